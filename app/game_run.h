// The game's run, one sequence for every platform: start-up, the first paint, the deferred
// start-up, the loop (the pending events, the idle handler with at most one tick and the
// presentation, then a wait until the next tick falls due or an event comes) and the
// destruction. Each entry only parses its arguments, builds its platform and runs this: the
// desktop (shell/sdl/main_sdl.cpp) and Windows (shell/win32/main_win32.cpp) through Run, which
// blocks; the page (shell/web/main_web.cpp) a turn at a time from its timer; the headless
// driver (testkit/headless.cpp) a tick at a time on its own clock.
#pragma once

#include <cstdint>

#include "app/lunko_u.h"

namespace marovane {

// For measuring only: told of the moments a platform takes its figures at (the desktop's tick
// and first-frame logs, shell/sdl/sdl_measure.h). The game runs the same without one.
class RunWatcher {
 public:
  virtual ~RunWatcher() = default;
  // The first frame has been presented.
  virtual void FirstFramePresented() {}
  // A turn ran the tick that fell due at counter reading `dueAt`, and presented it.
  virtual void TickPresented(uint32_t dueAt) { (void)dueAt; }
};

// The run of one form, over the form's platform.
class GameRun {
 public:
  explicit GameRun(TMarovaneFm& form, RunWatcher* watcher = nullptr)
      : plat_(form.Plat), fm_(form), watcher_(watcher) {}
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool Quit() const { return fm_.QuitRequested; }
  bool Destroyed() const { return destroyed_; }

  // Start-up, then the window shown, painted and presented: the first frame. What that frame
  // does not show is left for FinishStartup. `paint` false leaves the paint to a recorded paint
  // event (a replay). False when start-up failed; its message has been shown.
  bool Start(uint64_t seed, bool paint = true);
  // The rest of the start-up, once; the first turn runs it when nobody did.
  void FinishStartup();
  // The pending events, in their order. False once the game has quit.
  bool HandleEvents();
  // The idle handler (at most one tick), then the presentation.
  void Idle();
  // One turn of the loop: the pending events, then Idle. False once the game has quit.
  bool Turn();
  // Milliseconds until the next tick falls due; 0 when it is due now.
  uint32_t MsUntilNextTick() { return fm_.MsUntilNextTick(); }
  // Sleeps until the next tick falls due or an event comes.
  void WaitForNextTick();
  // Turns and waits until the game quits.
  void Loop();
  // The form's destruction (the records are saved), once.
  void Destroy();

  // The whole run, on a platform that can wait: Start, FinishStartup, Loop, Destroy. The exit status: 0, or 1 when start-up failed.
  int Run(uint64_t seed);

 private:
  Platform& plat_;
  TMarovaneFm& fm_;
  RunWatcher* watcher_;
  bool startupPending_ = false;
  bool destroyed_ = false;
};

}  // namespace marovane
