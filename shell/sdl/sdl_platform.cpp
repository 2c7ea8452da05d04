// The Platform interface over SDL2 and SDL_mixer.
#include "shell/sdl/sdl_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace marovane {

namespace {

constexpr int kClipChannel = 0;
// The clips are 22050 Hz; the music synthesiser costs half as much at this rate as at 44100.
constexpr int kAudioRate = 22050;
constexpr int kDragPollMs = 5;     // the longest sleep while the pointer drives a drag
constexpr int kDialogPollMs = 50;  // the longest sleep while the save dialog is open
constexpr uint8_t kShapeCutoff = 128;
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

// The soundfonts to use: those named by SDL_SOUNDFONTS when it is set, else the first of
// Debian's that exists. Empty when there is none.
std::string FindSoundFonts() {
  std::string found;
  auto add = [&found](const std::string& p) {
    if (!FileExists(p)) return;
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

// A file:// URL for an absolute path, every byte outside the unreserved set percent-encoded.
std::string FileUrl(const std::string& path) {
  std::error_code ec;
  std::string abs = std::filesystem::absolute(path, ec).string();
  if (ec) abs = path;
  static const char* kHex = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char ch : abs) {
    if (std::isalnum(ch) || ch == '/' || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      url += static_cast<char>(ch);
    } else {
      url += '%';
      url += kHex[ch >> 4];
      url += kHex[ch & 15];
    }
  }
  return url;
}

int VirtualKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_KP_0: return '0';
    case SDLK_BACKSPACE: return vk::kBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vk::kReturn;
    case SDLK_ESCAPE: return vk::kEscape;
    case SDLK_SPACE: return vk::kSpace;
    case SDLK_LEFT: return vk::kLeft;
    case SDLK_UP: return vk::kUp;
    case SDLK_RIGHT: return vk::kRight;
    case SDLK_DOWN: return vk::kDown;
    case SDLK_DELETE: return vk::kDelete;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return vk::kMinus;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::kShift;
    default: return 0;
  }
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

bool ShiftHeld() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

// The user's pictures folder: XDG_PICTURES_DIR, else ~/Pictures when it exists; empty if none.
std::string PicturesDir() {
  std::error_code ec;
  if (const char* d = std::getenv("XDG_PICTURES_DIR");
      d && *d && std::filesystem::is_directory(d, ec))
    return std::string(d) + "/";
  if (const char* home = std::getenv("HOME"); home && *home) {
    const std::string p = std::string(home) + "/Pictures";
    if (std::filesystem::is_directory(p, ec)) return p + "/";
  }
  return {};
}

// `dir` + the file name of `suggested`, numbered "-2", "-3", ... until no file has the name.
std::string FreeNameIn(const std::string& dir, const std::string& suggested) {
  const std::filesystem::path name = std::filesystem::path(suggested).filename();
  std::string stem = name.stem().string(), ext = name.extension().string();
  if (stem.empty()) stem = "Marovane";
  if (ext.empty()) ext = ".bmp";
  std::error_code ec;
  std::string candidate = dir + stem + ext;
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = dir + stem + "-" + std::to_string(n) + ext;
  return candidate;
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {
  surface_.damage = &damage_;
  musicEndedEvent_ = SDL_RegisterEvents(1);
  gMusicEndedEvent = musicEndedEvent_;
  OpenAudio();
}

SdlPlatform::~SdlPlatform() {
  if (dialogPid_ > 0) {
    kill(dialogPid_, SIGTERM);
    waitpid(dialogPid_, nullptr, 0);
  }
  if (dialogFd_ >= 0) close(dialogFd_);
  if (audio_) {
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* c : clips_)
      if (c) Mix_FreeChunk(c);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (window_) SDL_DestroyWindow(window_);
}

// --- main window ---

void SdlPlatform::CreateWindow(int w, int h, const std::string& title) {
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateShapedWindow(title.c_str(), 0, 0, static_cast<unsigned>(w),
                                   static_cast<unsigned>(h), flags);
  shaped_ = window_ != nullptr;
  if (!window_) {
    Warn("Marovane: this display has no shaped windows; the window stays rectangular.");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags);
  }
  if (!window_)
    throw std::runtime_error(std::string("Cannot create the window: ") + SDL_GetError());
  surface_.SetSize(w, h);
}

void SdlPlatform::ShowWindow() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  SDL_SetWindowPosition(window_, pos_.x, pos_.y);
}

void SdlPlatform::Present() {
  if (damage_.empty() || !window_) {
    damage_.clear();
    return;
  }
  SDL_Surface* win = SDL_GetWindowSurface(window_);
  if (!win) {
    if (!surfaceWarned_)
      Warn(std::string("Marovane: the window cannot be drawn: ") + SDL_GetError());
    surfaceWarned_ = true;
    damage_.clear();
    return;
  }
  // Clip to the window and drop rectangles that an earlier one already covers.
  std::vector<SDL_Rect> rects;
  for (Rect r : damage_) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min({r.right, surface_.Width(), win->w});
    r.bottom = std::min({r.bottom, surface_.Height(), win->h});
    if (r.Empty()) continue;
    const bool covered = std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& o) {
      return o.x <= r.left && o.y <= r.top && o.x + o.w >= r.right && o.y + o.h >= r.bottom;
    });
    if (!covered) rects.push_back({r.left, r.top, r.Width(), r.Height()});
  }
  damage_.clear();
  if (rects.empty()) return;
  if (SDL_MUSTLOCK(win)) SDL_LockSurface(win);
  const int srcPitch = surface_.Width() * 4;
  for (const SDL_Rect& r : rects) {
    const uint32_t* src = surface_.Row(r.y) + r.x;
    auto* dst =
        static_cast<uint8_t*>(win->pixels) + r.y * win->pitch + r.x * win->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, src, srcPitch, win->format->format, dst,
                      win->pitch);
  }
  if (SDL_MUSTLOCK(win)) SDL_UnlockSurface(win);
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SdlPlatform::SetWindowShape(const std::vector<Rect>& boxes) {
  if (!window_ || !shaped_) return;
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, surface_.Width(), surface_.Height(), 32,
                                                     SDL_PIXELFORMAT_RGBA32);
  if (!mask) return;
  SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
  const Uint32 inside = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
  for (const Rect& b : boxes) {
    const SDL_Rect r{b.left, b.top, b.Width(), b.Height()};
    SDL_FillRect(mask, &r, inside);
  }
  SDL_WindowShapeMode mode{};
  mode.mode = ShapeModeBinarizeAlpha;
  mode.parameters.binarizationCutoff = kShapeCutoff;
  if (SDL_SetWindowShape(window_, mask, &mode) == 0)
    hasShape_ = true;
  else
    Warn(std::string("Marovane: the window shape could not be set: ") + SDL_GetError());
  SDL_FreeSurface(mask);
  // A shaped window starts off screen and the shape does not move it: place it again.
  SDL_SetWindowPosition(window_, pos_.x, pos_.y);
}

Point SdlPlatform::WindowPos() {
  if (!window_ || (shaped_ && !hasShape_)) return pos_;
  Point p;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  return p;
}

void SdlPlatform::SetWindowPos(int left, int top) {
  pos_ = {left, top};
  if (window_) SDL_SetWindowPosition(window_, left, top);
}

void SdlPlatform::Minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

Point SdlPlatform::ScreenSize() {
  SDL_Rect r;
  if (SDL_GetDisplayBounds(0, &r) != 0) return {0, 0};
  return {r.w, r.h};
}

void SdlPlatform::SetPointer(int screenX, int screenY) { SDL_WarpMouseGlobal(screenX, screenY); }

// --- input and time ---

bool SdlPlatform::Translate(const SDL_Event& ev, Event& e) {
  e = Event{};
  switch (ev.type) {
    case SDL_QUIT: e.type = Event::Type::Close; return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      switch (ev.button.button) {
        case SDL_BUTTON_LEFT: e.button = MouseButton::Left; break;
        case SDL_BUTTON_RIGHT: e.button = MouseButton::Right; break;
        case SDL_BUTTON_MIDDLE: e.button = MouseButton::Middle; break;
        default: return false;
      }
      if (e.button == MouseButton::Left) {
        leftHeld_ = down;
        // The drag polls the pointer from the press point on.
        const Point w = WindowPos();
        lastGlobal_ = {w.x + ev.button.x, w.y + ev.button.y};
      }
      e.type = down ? Event::Type::MouseDown : Event::Type::MouseUp;
      e.shift = ShiftHeld();
      e.x = ev.button.x;
      e.y = ev.button.y;
      return true;
    }
    case SDL_MOUSEMOTION:
      // While the left button is held the polled pointer drives the moves: window-relative
      // motion is unreliable while the window itself moves under the pointer.
      if (leftHeld_) return false;
      e.type = Event::Type::MouseMove;
      e.x = ev.motion.x;
      e.y = ev.motion.y;
      return true;
    case SDL_KEYDOWN:
      e.key = VirtualKey(ev.key.keysym.sym);
      if (e.key == 0) return false;
      e.type = Event::Type::KeyDown;
      e.shift = ShiftHeld();
      return true;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: e.type = Event::Type::Paint; return true;
        case SDL_WINDOWEVENT_CLOSE: e.type = Event::Type::Close; return true;
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; return false;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          // Some window managers report the return from the task bar as a restore, others
          // only as the window being shown again: either counts once.
          if (!minimised_) return false;
          minimised_ = false;
          e.type = Event::Type::Restored;
          return true;
        default: return false;
      }
    default:
      if (ev.type == musicEndedEvent_) return MusicEnded(e);
      return false;
  }
}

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

bool SdlPlatform::SynthesizeDragMove(Event& e) {
  if (!leftHeld_) return false;
  Point g;
  SDL_GetGlobalMouseState(&g.x, &g.y);
  if (g == lastGlobal_) return false;
  lastGlobal_ = g;
  const Point w = WindowPos();
  e = Event{};
  e.type = Event::Type::MouseMove;
  e.x = g.x - w.x;
  e.y = g.y - w.y;
  return true;
}

bool SdlPlatform::PollEvent(Event& e) {
  if (!pending_.empty()) {
    e = pending_.front();
    pending_.pop_front();
    return true;
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev))
    if (Translate(ev, e)) return true;
  return SynthesizeDragMove(e) || PollDialog(e);
}

void SdlPlatform::WaitEvent(uint32_t ms) {
  if (!pending_.empty()) return;
  if (leftHeld_) ms = std::min<uint32_t>(ms, kDragPollMs);
  if (dialogPid_ > 0) ms = std::min<uint32_t>(ms, kDialogPollMs);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(ms, 1u << 30)));
}

uint32_t SdlPlatform::TickCount() { return static_cast<uint32_t>(SDL_GetTicks64()); }

bool SdlPlatform::KeyHeld(PolledKey k) {
  SDL_PumpEvents();
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  switch (k) {
    case PolledKey::Left: return keys[SDL_SCANCODE_LEFT] != 0;
    case PolledKey::Right: return keys[SDL_SCANCODE_RIGHT] != 0;
    case PolledKey::Up: return keys[SDL_SCANCODE_UP] != 0;
    case PolledKey::Down: return keys[SDL_SCANCODE_DOWN] != 0;
    case PolledKey::Space: return keys[SDL_SCANCODE_SPACE] != 0;
  }
  return false;
}

bool SdlPlatform::HasFocus() { return window_ && SDL_GetKeyboardFocus() == window_; }

// --- sound ---

void SdlPlatform::OpenAudio() {
  soundFont_ = FindSoundFonts();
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
    error = kSoundFontHint;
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

// --- the desktop ---

void SdlPlatform::OpenDocument(const std::string& path) {
  if (SDL_OpenURL(FileUrl(path).c_str()) != 0)
    Warn("Marovane: cannot open " + path + ": " + SDL_GetError());
}

bool SdlPlatform::SpawnDialog(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  dialogPid_ = pid;
  dialogFd_ = fds[0];
  dialogEof_ = false;
  dialogOut_.clear();
  return true;
}

void SdlPlatform::StartSaveDialog(const std::string& suggestedPath) {
  if (dialogPid_ > 0) return;  // one dialog at a time
  if (SpawnDialog({"zenity", "--file-selection", "--save", "--confirm-overwrite",
                   "--title=Save the picture", "--filename=" + suggestedPath,
                   "--file-filter=Bitmap pictures (*.bmp) | *.bmp"}))
    return;
  if (SpawnDialog({"kdialog", "--title", "Save the picture", "--getsavefilename", suggestedPath,
                   "*.bmp|Bitmap pictures"}))
    return;
  FinishDialogWithoutProgram(suggestedPath);
}

// Mended: with no dialog program the picture still gets saved, under a name that overwrites
// nothing, and the player is told where.
void SdlPlatform::FinishDialogWithoutProgram(const std::string& suggestedPath) {
  std::string dir = PicturesDir();
  if (dir.empty()) dir = UserDataDir();
  if (dir.empty()) dir = ExecutableDir();
  const std::string path = FreeNameIn(dir, suggestedPath);
  ShowMessage("No file dialog (zenity or kdialog) is installed, so the picture is saved as\n" +
              path);
  Event e;
  e.type = Event::Type::DialogClosed;
  e.text = path;
  pending_.push_back(e);
}

bool SdlPlatform::PollDialog(Event& e) {
  if (dialogPid_ <= 0) return false;
  char buf[512];
  while (!dialogEof_) {
    const ssize_t n = read(dialogFd_, buf, sizeof buf);
    if (n > 0) {
      dialogOut_.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      dialogEof_ = true;
    } else {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      dialogEof_ = true;
    }
  }
  int status = 0;
  if (waitpid(dialogPid_, &status, WNOHANG) != dialogPid_) return false;
  close(dialogFd_);
  dialogFd_ = -1;
  dialogPid_ = -1;
  // The answer is the first line; a cancel (or any failure) gives none.
  std::string path = dialogOut_.substr(0, dialogOut_.find('\n'));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) path.clear();
  // The dialog adds no extension of its own: a name without one gets ".bmp". The dialog asked
  // about the bare name only, so a picture that already has the full name is kept and a free
  // name beside it is taken instead.
  if (!path.empty() && std::filesystem::path(path).extension().empty()) {
    std::error_code ec;
    if (std::filesystem::exists(path + ".bmp", ec)) {
      const std::filesystem::path bare(path);
      std::string dir = bare.parent_path().string();
      if (!dir.empty() && dir.back() != '/') dir += '/';
      path = FreeNameIn(dir, bare.filename().string() + ".bmp");
      ShowMessage("A picture of that name already exists, so this one is saved as\n" + path);
    } else {
      path += ".bmp";
    }
  }
  e = Event{};
  e.type = Event::Type::DialogClosed;
  e.text = path;
  return true;
}

void SdlPlatform::ShowMessage(const std::string& text) {
  SDL_Window* parent =
      window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) ? window_ : nullptr;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Marovane", text.c_str(), parent) != 0)
    std::fprintf(stderr, "Marovane: %s\n", text.c_str());
}

void SdlPlatform::Warn(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

std::string SdlPlatform::ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  return dir;
}

std::string SdlPlatform::UserDataDir() {
  char* pref = SDL_GetPrefPath("", "Marovane");
  if (!pref) return {};
  std::string dir = pref;
  SDL_free(pref);
  return dir;
}

}  // namespace marovane
