// The game without a window: the real form over the replay platform, run by the game's own run
// sequence (app/game_run.h) a tick at a time, with the clock moved on to the moment the next
// tick is due, or set to the tick's recorded clock. Tests, the simulator and the soak create
// one, start it, and step it tick by tick.
#pragma once

#include <memory>
#include <string>

#include "app/game_run.h"
#include "shell/input_script.h"
#include "shell/replay_recorder.h"
#include "testkit/replay_platform.h"
#include "gfx/resources.h"

namespace marovane {

class HeadlessGame {
 public:
  // `exeDir` stands for the executable's directory; empty leaves the fake's, which does not
  // exist. With `recordPath` the session is also recorded there, as the game does.
  HeadlessGame(const ResourceStore& res, const InputScript& script, const std::string& exeDir,
               const std::string& recordPath = "");

  // Start-up, then the window is shown and, unless the script says otherwise, painted once;
  // then the rest of the start-up.
  bool Start(uint64_t seed);
  // Handles the events before the next tick and runs it. False once the game has quit (the
  // form is destroyed by Finish) or the tick did not run (then `Error()` says why).
  bool Step();
  // Handles the events after the last tick (once).
  void HandleTrailingEvents();
  // Those events, then, after a close, destroys the form as the program does at its end.
  void Finish();

  int Ticks() const { return ticks_; }
  bool Quit() const { return run_->Quit(); }
  bool Destroyed() const { return run_->Destroyed(); }
  // Whether the recording asked for has been written whole.
  bool Recorded() const { return recorder_ && recorder_->Written(); }
  const std::string& Error() const { return error_; }
  TMarovaneFm& Form() { return *fm_; }
  ReplayPlatform& Plat() { return plat_; }

 private:
  // The script's events of `tick`, then every pending one. False once the game has quit.
  bool HandleEventsOf(int tick);
  void DestroyOnQuit();

  const InputScript& script_;
  const ResourceStore& res_;
  std::string recordPath_;
  ReplayPlatform plat_;
  std::unique_ptr<RecordingPlatform> recorder_;
  std::unique_ptr<TMarovaneFm> fm_;
  std::unique_ptr<GameRun> run_;
  int ticks_ = 0;
  bool trailingDone_ = false;
  std::string error_;
};

// Writes the files a script carries (the records as the session began, the music) into
// `dir`; false with a message when one cannot be written.
bool PlaceScriptFiles(const InputScript& script, const std::string& dir, std::string& error);

// How many ticks a script asks for: up to its last entry, and past every recorded tick.
int ScriptTicks(const InputScript& script);

}  // namespace marovane
