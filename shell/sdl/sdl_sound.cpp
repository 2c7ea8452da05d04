// Voice clips and the music over SDL_mixer (the music through fluidsynth).
#include "shell/sdl/sdl_platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace marovane {

namespace {

constexpr int kClipChannel = 0;
// The clips are 22050 Hz; the music synthesiser costs half as much at this rate as at 44100.
constexpr int kAudioRate = 22050;
constexpr uint64_t kMinMusicMs = 250;  // a shorter play means the piece cannot be played

// The General MIDI soundfonts Debian installs, in order of preference.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};
constexpr const char* kSoundFontHint =
    "no General MIDI soundfont found (install one with: apt-get install timgm6mb-soundfont)";

// The music-finished hook runs on the audio thread: it only queues an event for the loop.
std::atomic<uint32_t> gMusicEndedEvent{0};
void OnMusicFinished() {
  SDL_Event ev{};
  ev.type = gMusicEndedEvent.load();
  SDL_PushEvent(&ev);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool IsStandardMidi(const std::string& path) {
  char magic[4] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t n = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  return n == sizeof magic && std::memcmp(magic, "MThd", 4) == 0;
}

// Why a soundfont cannot be used, or empty when it looks whole: a RIFF file of the soundfont
// (or DLS) form whose size field matches the file. A damaged one would make the synthesiser
// print a screenful and then play silence.
std::string SoundFontFault(const std::string& path) {
  unsigned char head[12] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::strerror(errno);
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  if (n < sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      (std::memcmp(head + 8, "sfbk", 4) != 0 && std::memcmp(head + 8, "DLS ", 4) != 0))
    return "not a soundfont";
  const unsigned long riff = head[4] | head[5] << 8 | head[6] << 16 | static_cast<unsigned long>(head[7]) << 24;
  if (size < 0 || riff + 8 != static_cast<unsigned long>(size)) return "damaged: its size is wrong";
  return {};
}

// The soundfonts to use: those named by SDL_SOUNDFONTS when it is set, else the first of
// Debian's that exists. Empty when there is none; `problem` then says why when one was found
// damaged.
std::string FindSoundFonts(std::string& problem) {
  std::string found;
  auto add = [&found, &problem](const std::string& p) {
    if (!FileExists(p)) return;
    if (const std::string fault = SoundFontFault(p); !fault.empty()) {
      if (problem.empty()) problem = "the soundfont " + p + " cannot be used (" + fault + ")";
      return;
    }
    if (!found.empty()) found += ';';
    found += p;
  };
  if (const char* env = std::getenv("SDL_SOUNDFONTS"); env && *env) {
    std::string list = env;
    size_t start = 0;
    while (start <= list.size()) {
      const size_t end = list.find_first_of(":;", start);
      add(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return found;
  }
  for (const char* p : kSoundFonts) {
    add(p);
    if (!found.empty()) break;
  }
  return found;
}

// Keeps the sound libraries' own diagnostics (ALSA prints a dozen lines when there is no sound
// card) off the terminal while it lives; the game says what matters in one line.
class StderrMuted {
 public:
  StderrMuted() : saved_(dup(2)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~StderrMuted() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  StderrMuted(const StderrMuted&) = delete;
  StderrMuted& operator=(const StderrMuted&) = delete;

 private:
  int saved_;
};

}  // namespace

bool SdlPlatform::MusicEnded(Event& e) {
  if (!music_) return false;
  // Mended: a piece that ends as soon as it starts cannot be played; restarting it would
  // loop without pause, so the music stops for good.
  if (SDL_GetTicks64() - musicStarted_ < kMinMusicMs) {
    Warn("Marovane: the music ended as soon as it started; it is not played again.");
    Mix_FreeMusic(music_);
    music_ = nullptr;
    return false;
  }
  e.type = Event::Type::MusicEnded;
  return true;
}

// --- sound ---

void SdlPlatform::OpenAudio() {
  musicEndedEvent_ = SDL_RegisterEvents(1);
  gMusicEndedEvent = musicEndedEvent_;
  soundFont_ = FindSoundFonts(soundFontProblem_);
  // The soundfont must be chosen before the device opens, or Debian's default wins.
  if (!soundFont_.empty()) Mix_SetSoundFonts(soundFont_.c_str());
  std::string failure;
  {
    StderrMuted quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (Mix_OpenAudio(kAudioRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  // Mended: no device means a silent game, said once on stderr.
  if (!failure.empty()) {
    Warn("Marovane: no audio device (" + failure + "); the game runs without sound.");
    return;
  }
  Mix_Init(MIX_INIT_MID);
  Mix_AllocateChannels(1);
  Mix_HookMusicFinished(&OnMusicFinished);
  audio_ = true;
}

void SdlPlatform::LoadClip(int i, std::span<const uint8_t> wav) {
  if (!audio_ || i < 0) return;
  if (clips_.size() <= static_cast<size_t>(i)) clips_.resize(static_cast<size_t>(i) + 1);
  if (clips_[i]) Mix_FreeChunk(clips_[i]);
  // Decoded once, converted to the device's format; a clip that cannot be read stays silent.
  clips_[i] = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

void SdlPlatform::PlayClip(int i) {
  if (!audio_ || i < 0 || static_cast<size_t>(i) >= clips_.size() || !clips_[i]) return;
  Mix_PlayChannel(kClipChannel, clips_[i], 0);  // replaces whatever the channel played
}

void SdlPlatform::StopClip() {
  if (audio_) Mix_HaltChannel(kClipChannel);
}

bool SdlPlatform::OpenMusic(const std::string& path, std::string& error) {
  // Without a device the game is silent throughout; that was said once already.
  if (!audio_) return true;
  if (soundFont_.empty()) {
    error = soundFontProblem_.empty() ? kSoundFontHint : soundFontProblem_;
    return false;
  }
  // The MIDI decoder takes any bytes and then ends at once: ask for a standard MIDI file.
  if (!IsStandardMidi(path)) {
    error = "not a standard MIDI file";
    return false;
  }
  if (music_) Mix_FreeMusic(music_);
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    error = Mix_GetError();
    return false;
  }
  return true;
}

void SdlPlatform::PlayMusic() {
  if (!music_) return;
  musicStarted_ = SDL_GetTicks64();
  Mix_PlayMusic(music_, 1);
}

}  // namespace marovane
