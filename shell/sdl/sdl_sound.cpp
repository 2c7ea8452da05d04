// Voice clips over SDL_mixer; the shipped tune streamed from its rendered loop, any other music
// through fluidsynth, driven from SDL_mixer's music hook. The audio device is open only while
// something sounds: an open device costs its thread's wakeups, and a sound server's, even when
// it plays silence.
#include "shell/sdl/sdl_platform.h"

#include "shell/tune_loop.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace marovane {

namespace {

constexpr int kClipChannel = 0;
// The clips are 22050 Hz; the music synthesiser costs half as much at this rate as at 44100,
// and the rendered loop is made at this rate.
constexpr int kAudioRate = 22050;
// The device's buffer, chosen when it opens. A clip that opens the device reaches the server at
// once (its stream starts empty); one on an open device waits behind what is buffered, about
// two buffers: 256 frames (12 ms) keep that within 30 ms. The music doubles the cost of each
// wakeup, so while it plays the buffer is 512 frames (23 ms).
constexpr int kClipFrames = 256;
constexpr int kMusicFrames = 512;
// Without music the device closes once nothing has sounded for this long; a carry's clips
// come closer together than this, so it is not opened for each.
constexpr uint64_t kDeviceIdleMs = 3000;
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

// The end of the music is seen on the audio thread: it only queues an event for the loop.
std::atomic<uint32_t> gMusicEndedEvent{0};
void OnMusicFinished() {
  SDL_Event ev{};
  ev.type = gMusicEndedEvent.load();
  SDL_PushEvent(&ev);
}

// The synthesiser's settings. A background loop needs neither reverb nor chorus, and linear
// interpolation is indistinguishable from the fourth-order kind at 22050 Hz on this
// soundfont's samples; together they halve the synthesis. One thread, and only the samples that
// the piece's instruments use are loaded. The gain is the one SDL_mixer gave its fluidsynth
// music at full volume, so the music is as loud as before.
constexpr double kMusicGain = 1.2;
// Voices that may sound at once: the game's piece needs 16 at most; 256 (the default) cost 2 MB.
constexpr int kMusicVoices = 64;

// fluidsynth's own messages: kept while a piece is being opened (the last error explains a
// failure), dropped otherwise, so that they never reach the terminal.
std::atomic<bool> gKeepSynthMessages{false};
std::string gSynthMessage;
void OnSynthMessage(int level, const char* message, void*) {
  if (gKeepSynthMessages && message && (level == FLUID_PANIC || level == FLUID_ERR))
    gSynthMessage = message;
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

// fluidsynth's player and synthesiser for one piece. The audio thread renders through Hook;
// Play, on the main thread, restarts the piece. A lock keeps the two apart.
class MidiMusic {
 public:
  MidiMusic() = default;
  MidiMusic(const MidiMusic&) = delete;
  MidiMusic& operator=(const MidiMusic&) = delete;
  ~MidiMusic() {
    if (player_) delete_fluid_player(player_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  // Loads the soundfonts (a ';'-separated list) and the piece for a device of `rate` Hz with
  // `channels` 16-bit channels; false with a message.
  bool Open(const std::string& soundFonts, const std::string& path, int rate, int channels,
            std::string& error) {
    channels_ = channels;
    settings_ = new_fluid_settings();
    if (!settings_) return Fail("the synthesiser has no settings", error);
    fluid_settings_setnum(settings_, "synth.sample-rate", rate);
    fluid_settings_setnum(settings_, "synth.gain", kMusicGain);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_, "synth.polyphony", kMusicVoices);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return Fail("the synthesiser cannot start", error);
    fluid_synth_set_interp_method(synth_, -1, FLUID_INTERP_LINEAR);
    size_t start = 0;
    while (start < soundFonts.size()) {
      const size_t end = std::min(soundFonts.find(';', start), soundFonts.size());
      const std::string font = soundFonts.substr(start, end - start);
      if (fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED)
        return Fail("the soundfont " + font + " cannot be loaded", error);
      start = end + 1;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open()) return Fail("the file cannot be read", error);
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, bytes.data(), bytes.size()) != FLUID_OK)
      return Fail("not a playable MIDI file", error);
    return true;
  }

  // Plays the piece once from its start.
  void Play() {
    std::lock_guard<std::mutex> hold(lock_);
    fluid_player_set_loop(player_, 1);
    fluid_player_seek(player_, 0);
    fluid_player_play(player_);
    playing_ = true;
  }

  // SDL_mixer's music hook: fills the device's buffer with the next stretch of the piece, and
  // reports once that it has ended.
  static void Hook(void* self, Uint8* stream, int len) {
    static_cast<MidiMusic*>(self)->Render(reinterpret_cast<int16_t*>(stream),
                                          len / static_cast<int>(sizeof(int16_t)));
  }

 private:
  bool Fail(const std::string& what, std::string& error) {
    error = what;
    if (!gSynthMessage.empty()) error += " (" + gSynthMessage + ")";
    return false;
  }

  void Render(int16_t* out, int samples) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!playing_) {
      std::memset(out, 0, sizeof(int16_t) * static_cast<size_t>(samples));
      return;
    }
    const int frames = samples / channels_;
    if (channels_ == 2) {
      fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
    } else {
      // Stereo into the first two channels (both halves into a mono one), the rest silent.
      stereo_.resize(2 * static_cast<size_t>(frames));
      fluid_synth_write_s16(synth_, frames, stereo_.data(), 0, 2, stereo_.data(), 1, 2);
      for (int f = 0; f < frames; ++f) {
        int16_t* o = out + static_cast<ptrdiff_t>(f) * channels_;
        const int l = stereo_[2 * f], r = stereo_[2 * f + 1];
        if (channels_ == 1) {
          o[0] = static_cast<int16_t>((l + r) / 2);
          continue;
        }
        o[0] = static_cast<int16_t>(l);
        o[1] = static_cast<int16_t>(r);
        for (int c = 2; c < channels_; ++c) o[c] = 0;
      }
    }
    if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
      playing_ = false;
      OnMusicFinished();
    }
  }

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  int channels_ = 2;
  std::mutex lock_;
  bool playing_ = false;
  std::vector<int16_t> stereo_;
};

void MidiMusicDeleter::operator()(MidiMusic* m) const { delete m; }

bool SdlPlatform::MusicEnded(Event& e) {
  if (!music_ && !loop_) return false;
  // Mended: a piece that ends as soon as it starts cannot be played; restarting it would
  // loop without pause, so the music stops for good.
  if (SDL_GetTicks64() - musicStarted_ < kMinMusicMs) {
    Warn("Marovane: the music ended as soon as it started; it is not played again.");
    Mix_HookMusic(nullptr, nullptr);  // returns once the hook has finished its last call
    music_.reset();
    if (loop_) Mix_FreeMusic(loop_);
    loop_ = nullptr;
    return false;
  }
  e.type = Event::Type::MusicEnded;
  return true;
}

// --- sound ---

// Opens the device at the one format the clips are converted for: SDL converts for the
// hardware, so each reopening gives the same format and the clips stay right.
bool SdlPlatform::OpenDevice(std::string& failure, bool forMusic) {
  StderrMuted quiet;
  const int frames = forMusic ? kMusicFrames : kClipFrames;
  if (Mix_OpenAudioDevice(kAudioRate, MIX_DEFAULT_FORMAT, 2, frames, nullptr, 0) != 0) {
    failure = Mix_GetError();
    return false;
  }
  Mix_AllocateChannels(1);
  deviceOpen_ = true;
  deviceForMusic_ = forMusic;
  lastSoundMs_ = SDL_GetTicks64();
  return true;
}

void SdlPlatform::OpenAudio() {
  musicEndedEvent_ = SDL_RegisterEvents(1);
  gMusicEndedEvent = musicEndedEvent_;
  soundFont_ = FindSoundFonts(soundFontProblem_);
  std::string failure;
  {
    StderrMuted quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) failure = SDL_GetError();
  }
  // The clips are converted for the device at start-up: it is open until they have been, and
  // until it has been idle for a while.
  if (failure.empty() && !OpenDevice(failure, false)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Mended: no device means a silent game, said once on stderr.
  if (!failure.empty()) {
    Warn("Marovane: no audio device (" + failure + "); the game runs without sound.");
    return;
  }
  fluid_set_log_function(FLUID_PANIC, OnSynthMessage, nullptr);
  fluid_set_log_function(FLUID_ERR, OnSynthMessage, nullptr);
  fluid_set_log_function(FLUID_WARN, OnSynthMessage, nullptr);
  fluid_set_log_function(FLUID_INFO, OnSynthMessage, nullptr);
  fluid_set_log_function(FLUID_DBG, OnSynthMessage, nullptr);
  audio_ = true;
}

void SdlPlatform::CloseAudio() {
  if (!audio_) return;
  if (deviceOpen_) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  music_.reset();
  if (loop_) Mix_FreeMusic(loop_);
  loop_ = nullptr;
  for (Mix_Chunk* c : clips_)
    if (c) Mix_FreeChunk(c);
  clips_.clear();
  if (deviceOpen_) Mix_CloseAudio();
  deviceOpen_ = false;
  Mix_Quit();
  audio_ = false;
}

// Opens the device again when it was closed for being idle; false when it cannot be (said
// once, and tried again at the next sound).
bool SdlPlatform::EnsureDevice() {
  if (!audio_) return false;
  if (deviceOpen_) return true;
  std::string failure;
  if (OpenDevice(failure, music_ || loop_)) return true;
  if (!reopenTold_) Warn("Marovane: the audio device cannot be opened (" + failure + ").");
  reopenTold_ = true;
  return false;
}

// Called before each wait: closes the device once nothing has sounded for kDeviceIdleMs. The
// music, once it plays, keeps it open.
void SdlPlatform::CloseIdleDevice() {
  if (!deviceOpen_ || music_ || loop_) return;
  const uint64_t now = SDL_GetTicks64();
  if (now - lastSoundMs_ < kDeviceIdleMs) return;
  if (Mix_Playing(kClipChannel)) {
    lastSoundMs_ = now;
    return;
  }
  Mix_CloseAudio();
  deviceOpen_ = false;
}

void SdlPlatform::LoadClip(int i, std::span<const uint8_t> wav) {
  if (!EnsureDevice() || i < 0) return;
  if (clips_.size() <= static_cast<size_t>(i)) clips_.resize(static_cast<size_t>(i) + 1);
  if (clips_[i]) Mix_FreeChunk(clips_[i]);
  // Decoded once, converted to the device's format; a clip that cannot be read stays silent.
  clips_[i] = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

void SdlPlatform::PlayClip(int i) {
  if (!audio_ || i < 0 || static_cast<size_t>(i) >= clips_.size() || !clips_[i]) return;
  if (!EnsureDevice()) return;
  Mix_PlayChannel(kClipChannel, clips_[i], 0);  // replaces whatever the channel played
  lastSoundMs_ = SDL_GetTicks64();
}

void SdlPlatform::StopClip() {
  if (deviceOpen_) Mix_HaltChannel(kClipChannel);
}

// The shipped tune's loop, decoded while it plays; false when it cannot be opened (the tune is
// then synthesised).
bool SdlPlatform::OpenRenderedLoop(const std::string& loopPath) {
  Mix_Music* loop = Mix_LoadMUS(loopPath.c_str());
  if (!loop) return false;
  loop_ = loop;
  Mix_HookMusicFinished(&OnMusicFinished);
  return true;
}

bool SdlPlatform::OpenMusic(const std::string& path, std::string& error) {
  // Without a device the game is silent throughout; that was said once already.
  if (!audio_) return true;
  if (!EnsureDevice()) return true;
  Mix_HookMusic(nullptr, nullptr);
  music_.reset();
  if (loop_) Mix_FreeMusic(loop_);
  loop_ = nullptr;
  // The music keeps the device open: it is reopened with the music's larger buffer, unless a
  // clip sounds now (cutting it would be heard; the music then plays on the small buffer).
  if (!deviceForMusic_ && !Mix_Playing(kClipChannel)) {
    Mix_CloseAudio();
    deviceOpen_ = false;
    std::string failure;
    if (!OpenDevice(failure, true) && !OpenDevice(failure, false)) {
      if (!reopenTold_) Warn("Marovane: the audio device cannot be opened (" + failure + ").");
      reopenTold_ = true;
      return true;
    }
  }
  if (const std::string loop = ChooseRenderedLoop(path, ShippedTune());
      !loop.empty() && OpenRenderedLoop(loop))
    return true;
  if (soundFont_.empty()) {
    error = soundFontProblem_.empty() ? kSoundFontHint : soundFontProblem_;
    return false;
  }
  // The MIDI decoder takes any bytes and then ends at once: ask for a standard MIDI file.
  if (!IsStandardMidi(path)) {
    error = "not a standard MIDI file";
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  std::unique_ptr<MidiMusic, MidiMusicDeleter> music(new MidiMusic);
  gSynthMessage.clear();
  gKeepSynthMessages = true;
  const bool ok = music->Open(soundFont_, path, rate, channels, error);
  gKeepSynthMessages = false;
  if (!ok) return false;
  music_ = std::move(music);
  Mix_HookMusic(&MidiMusic::Hook, music_.get());
  return true;
}

void SdlPlatform::PlayMusic() {
  if (!music_ && !loop_) return;
  if (!EnsureDevice()) return;
  musicStarted_ = SDL_GetTicks64();
  if (loop_)
    Mix_PlayMusic(loop_, 1);  // once: its end is told, and the game starts it again
  else
    music_->Play();
}

}  // namespace marovane
