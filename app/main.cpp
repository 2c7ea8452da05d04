// The program entry: SDL start-up, the main form's life and the message loop.
#include <SDL.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/lunko_u.h"
#include "app/main_loop.h"
#include "app/tick_timing.h"
#include "shell/replay_recorder.h"
#include "gfx/resources.h"
#include "shell/sdl/sdl_platform.h"

namespace {

using marovane::SdlPlatform;
using marovane::TMarovaneFm;
using Clock = std::chrono::steady_clock;

// For measuring only: with MAROVANE_TICKLOG=FILE set, each tick's start (the counter reading
// that started it) is compared with the moment it fell due on the counter's own clock, and
// the tick's work is timed from that reading to the end of its presentation; one line per tick
// ("due_ms lateness_us work_us", due_ms counted from the first tick's) is written to FILE at
// exit.
class TickLogPlatform : public SdlPlatform {
 public:
  TickLogPlatform(std::string path, const marovane::Options& options)
      : SdlPlatform(options), path_(std::move(path)) {}
  ~TickLogPlatform() override {
    if (FILE* f = std::fopen(path_.c_str(), "w")) {
      for (const Entry& e : log_) std::fprintf(f, "%u %lld %lld\n", e.due, e.late, e.work);
      std::fclose(f);
    }
  }
  void Watch(const TMarovaneFm* fm) { fm_ = fm; }

  uint32_t TickCount() override {
    lastRead_ = ClockNs();
    return static_cast<uint32_t>(lastRead_ / 1000000u);
  }
  // The loop presents after every idle call: a changed LastTick means the idle call ticked,
  // and the reading that started the tick was the last one made.
  void Present() override {
    bool logged = false;
    if (fm_ && fm_->LastTick != seenTick_) {
      if (ticked_) {
        // The due moment on the counter's clock: the reading was made this long after it.
        const uint32_t due = marovane::TickDueAt(seenTick_, fm_->Speed);
        const uint64_t readMs = lastRead_ / 1000000u;
        const uint64_t dueMs = readMs - static_cast<uint32_t>(static_cast<uint32_t>(readMs) - due);
        if (firstDueMs_ == 0) firstDueMs_ = dueMs;
        log_.push_back({static_cast<uint32_t>(dueMs - firstDueMs_),
                        (static_cast<long long>(lastRead_) -
                         static_cast<long long>(dueMs * 1000000u)) / 1000, 0});
        logged = true;
      }
      ticked_ = true;
      seenTick_ = fm_->LastTick;
    }
    SdlPlatform::Present();
    if (logged) log_.back().work = static_cast<long long>(ClockNs() - lastRead_) / 1000;
  }

 private:
  std::string path_;
  const TMarovaneFm* fm_ = nullptr;
  uint64_t lastRead_ = 0;    // nanoseconds, of the last counter reading
  uint64_t firstDueMs_ = 0;  // the log counts from the first due moment
  uint32_t seenTick_ = 0;
  bool ticked_ = false;
  struct Entry {
    uint32_t due;
    long long late, work;  // microseconds
  };
  std::vector<Entry> log_;
};

constexpr const char* kNoDisplay =
    "marovane: no display found: run it on an X11 or Wayland desktop (DISPLAY or "
    "WAYLAND_DISPLAY must name one)";

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// Whether SDL may look for a display at all. Unless a driver is chosen explicitly, the
// display variables must name one: without them SDL would fall back to a window that
// nobody sees.
bool DisplayNamed() { return Env("SDL_VIDEODRIVER") || Env("DISPLAY") || Env("WAYLAND_DISPLAY"); }

// Whether SDL tries its X11 driver first: it does with an X display named, unless a driver
// list that starts otherwise is chosen.
bool X11First() {
  const char* d = Env("SDL_VIDEODRIVER");
  return Env("DISPLAY") && (!d || std::strncmp(d, "x11", 3) == 0);
}

// What start-up tries to open, for the message when it cannot: "the X display :0".
std::string DisplayTried() {
  if (const char* d = Env("SDL_VIDEODRIVER")) return std::string("the video driver ") + d;
  const char* x = Env("DISPLAY");
  const char* w = Env("WAYLAND_DISPLAY");
  std::string t;
  if (w) t = std::string("the Wayland display ") + w;
  if (w && x) t += " or ";
  if (x) t += std::string("the X display ") + x;
  return t;
}

// An invisible fallback driver that nobody asked for means there is no display.
bool OnlyInvisibleDriver() {
  if (Env("SDL_VIDEODRIVER")) return false;
  const char* d = SDL_GetCurrentVideoDriver();
  return !d || std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0;
}

// For measuring only: with MAROVANE_FIRST_FRAME_LOG=FILE set, "first-frame NS" (the monotonic
// clock in nanoseconds) is appended to FILE once the first frame has been handed to the display.
void NoteFirstFrame() {
  const char* log = std::getenv("MAROVANE_FIRST_FRAME_LOG");
  if (!log || !*log) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "first-frame %lld\n",
                 static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fclose(f);
  }
}

// Starts SDL's video on the named display. A busy X server now and then refuses a new
// connection (SDL's probe then reports "x11 not available"), so a failed start is tried again
// for about a second before the game gives up with SDL's own reason in `reason`.
bool StartVideo(std::string& reason) {
  constexpr int kAttempts = 8;
  constexpr auto kPause = std::chrono::milliseconds(150);
  for (int attempt = 1;; ++attempt) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
      if (!OnlyInvisibleDriver()) return true;
      const char* d = SDL_GetCurrentVideoDriver();
      reason = std::string("only the invisible ") + (d ? d : "fallback") + " driver started";
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    } else {
      reason = SDL_GetError();
    }
    if (attempt == kAttempts) return false;
    std::this_thread::sleep_for(kPause);
  }
}

uint64_t SeedFromClock() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto mono = Clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(mono) << 17);
}

// Help and version go to stdout; a failed write (a full disk, a closed pipe) is a failure.
int Print(const std::string& text) {
  return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The options come first: help, version and mistakes need no display.
  const marovane::CommandLine cmd =
      marovane::ParseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (cmd.action) {
    case marovane::CommandLine::Action::Help: return Print(marovane::HelpText());
    case marovane::CommandLine::Action::Version: return Print(marovane::VersionText());
    case marovane::CommandLine::Action::Misuse:
      std::fputs(marovane::MisuseText(cmd).c_str(), stderr);
      return marovane::kMisuseStatus;
    case marovane::CommandLine::Action::Run: break;
  }
  if (!DisplayNamed()) {
    std::fprintf(stderr, "%s\n", kNoDisplay);
    return 1;
  }
  // With only an X display named, SDL need not probe for Wayland (which complains on stderr
  // when it finds none).
  if (!Env("SDL_VIDEODRIVER") && !Env("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // The platform turns the close signals into an unattended close itself (SdlPlatform).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SdlPlatform::PrepareVideo();
  // The game reads no composed text, but libX11 would parse the locale's whole Compose table
  // when SDL opens its input method: unless one is chosen, give it an empty one. Programs
  // started later (the save dialog) get the environment as it was.
  // Under Wayland the variable is xkbcommon's, which takes the empty file for a broken one.
  const bool composeChosen = std::getenv("XCOMPOSEFILE") != nullptr || !X11First();
  if (!composeChosen) setenv("XCOMPOSEFILE", "/dev/null", 1);
  std::string reason;
  const bool videoUp = StartVideo(reason);
  if (!composeChosen) unsetenv("XCOMPOSEFILE");
  if (!videoUp) {
    std::fprintf(stderr, "marovane: cannot open %s (%s)\n", DisplayTried().c_str(),
                 reason.c_str());
    SDL_Quit();
    return 1;
  }
  int status = 0;
  SdlPlatform::CatchCloseSignals();
  {
    std::unique_ptr<SdlPlatform> plat;
    TickLogPlatform* tickLog = nullptr;
    if (const char* log = std::getenv("MAROVANE_TICKLOG"); log && *log) {
      auto p = std::make_unique<TickLogPlatform>(log, cmd.options);
      tickLog = p.get();
      plat = std::move(p);
    } else {
      plat = std::make_unique<SdlPlatform>(cmd.options);
    }
    // With MAROVANE_REPLAY_OUT=FILE the session's input is recorded for marovane-sim --replay.
    // MAROVANE_SEED=N fixes the random seed, for tests that compare two runs' pictures.
    uint64_t seed = SeedFromClock();
    if (const char* s = std::getenv("MAROVANE_SEED"); s && *s) seed = std::strtoull(s, nullptr, 10);
    std::unique_ptr<marovane::RecordingPlatform> recorder;
    marovane::Platform* game = plat.get();
    if (const char* out = std::getenv("MAROVANE_REPLAY_OUT"); out && *out) {
      recorder = std::make_unique<marovane::RecordingPlatform>(
          *plat, out, seed, marovane::IniName, std::string(marovane::MidiBase) + ".mid");
      game = recorder.get();
    }
    TMarovaneFm fm(*game, marovane::EmbeddedResources());
    if (tickLog) tickLog->Watch(&fm);
    // Without its display the game cannot go on: the run is saved before it ends.
    plat->OnDisplayLost([&fm] {
      fm.CloseUnattended = true;
      fm.Closing = true;
      fm.SaveRecords();
    });
    // What the first frame does not show is loaded after it, before the first tick.
    if (!fm.FormCreate(seed, /*deferUnseen=*/true)) {
      status = 1;  // the message has been shown
    } else {
      game->ShowWindow();
      fm.FormPaint();
      game->Present();
      NoteFirstFrame();
      fm.FinishStartup();
      // SIGINT, SIGTERM, SIGHUP and SIGQUIT reach the loop as an unattended close request, so
      // the records are saved and no dialog holds the end.
      marovane::RunMessageLoop(fm);
      fm.FormDestroy();
    }
  }
  SDL_Quit();
  return status;
}
