// The desktop's entry: the command line, SDL's start on the named display, the platform, then
// the game's run (app/game_run.h).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/game_run.h"
#include "gfx/resources.h"
#include "shell/replay_recorder.h"
#include "shell/sdl/sdl_measure.h"

namespace {

using marovane::SdlPlatform;
using Clock = std::chrono::steady_clock;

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
    const marovane::MeasuredSdl plat = marovane::MakeSdlPlatform(cmd.options);
    // With MAROVANE_REPLAY_OUT=FILE the session's input is recorded for marovane-sim --replay.
    // MAROVANE_SEED=N fixes the random seed, for tests that compare two runs' pictures.
    uint64_t seed = SeedFromClock();
    if (const char* s = std::getenv("MAROVANE_SEED"); s && *s) seed = std::strtoull(s, nullptr, 10);
    std::unique_ptr<marovane::RecordingPlatform> recorder;
    marovane::Platform* game = plat.platform.get();
    if (const char* out = std::getenv("MAROVANE_REPLAY_OUT"); out && *out) {
      recorder = std::make_unique<marovane::RecordingPlatform>(
          *plat.platform, out, seed, marovane::IniName, std::string(marovane::MidiBase) + ".mid");
      game = recorder.get();
    }
    marovane::TMarovaneFm fm(*game, marovane::EmbeddedResources());
    // Without its display the game cannot go on: the run is saved before it ends.
    plat.platform->OnDisplayLost([&fm] {
      fm.CloseUnattended = true;
      fm.Closing = true;
      fm.SaveRecords();
    });
    // SIGINT, SIGTERM, SIGHUP and SIGQUIT reach the loop as an unattended close request, so
    // the records are saved and no dialog holds the end.
    status = marovane::GameRun(fm, plat.watcher).Run(seed);
  }
  SDL_Quit();
  return status;
}
