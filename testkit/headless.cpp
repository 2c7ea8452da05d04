// Driving the form without a window.
#include "testkit/headless.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/tick_timing.h"

namespace marovane {

// Runs the real form through a scripted session. Start builds the platform chain, form and run;
// each Step then queues that tick's events, moves the clock and lets the run idle once; Finish
// delivers the leftover events and closes the recording. The script is held by reference, so it
// must outlive the game.
HeadlessGame::HeadlessGame(const ResourceStore& res, const InputScript& script,
                           const std::string& exeDir, const std::string& recordPath)
    : script_(script), res_(res), recordPath_(recordPath), plat_(script) {
  if (!exeDir.empty()) plat_.exeDir = exeDir.back() == '/' ? exeDir : exeDir + "/";
}

bool HeadlessGame::Start(uint64_t seed) {
  Platform* p = &plat_;
  if (!recordPath_.empty()) {
    recorder_ = std::make_unique<RecordingPlatform>(plat_, recordPath_, seed, IniName,
                                                    std::string(MidiBase) + ".mid");
    // The form talks to the recorder, while events and clock are still set on plat_ behind it.
    p = recorder_.get();
  }
  fm_ = std::make_unique<TMarovaneFm>(*p, res_);
  run_ = std::make_unique<GameRun>(*fm_);
  if (!run_->Start(seed, script_.initialPaint)) {
    error_ = "start-up failed";
    return false;
  }
  run_->FinishStartup();
  return true;
}

bool HeadlessGame::HandleEventsOf(int tick) {
  if (auto it = script_.ticks.find(tick); it != script_.ticks.end())
    for (const Event& e : it->second.events) plat_.events.push_back(e);
  return run_->HandleEvents();
}

bool HeadlessGame::Step() {
  if (run_->Destroyed() || run_->Quit()) return false;
  if (!HandleEventsOf(ticks_)) return false;
  auto it = script_.ticks.find(ticks_);
  // Set after the events, so their handlers still see the previous tick's clock.
  if (it != script_.ticks.end() && it->second.clock)
    plat_.now = *it->second.clock;
  else
    plat_.now += MsUntilTickDue(plat_.now, Form().LastTick, Form().Speed);
  const int before = plat_.TicksStarted();
  run_->Idle();
  // The count rises only when the form samples input, so no change means Idle started no tick.
  // ticks_ then stays put, in step with the platform's own count.
  if (plat_.TicksStarted() == before) {
    error_ = "tick " + std::to_string(ticks_) + " did not run at clock " +
             std::to_string(plat_.now);
    return false;
  }
  ++ticks_;
  return true;
}

void HeadlessGame::HandleTrailingEvents() {
  if (trailingDone_ || run_->Destroyed() || run_->Quit()) return;
  trailingDone_ = true;
  // ticks_ is already one past the last tick run: after ticks 0 to 4, this delivers the entry for
  // 5.
  HandleEventsOf(ticks_);
}

void HeadlessGame::Finish() {
  HandleTrailingEvents();
  DestroyOnQuit();
  if (recorder_) recorder_->Finish();
}

void HeadlessGame::DestroyOnQuit() {
  // Without a quit the form stays alive and its state can still be read.
  if (run_->Destroyed() || !run_->Quit()) return;
  if (recorder_) recorder_->Finish();
  run_->Destroy();
}

bool PlaceScriptFiles(const InputScript& script, const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& [name, text] : script.files) {
    const auto path = std::filesystem::path(dir) / name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

int ScriptTicks(const InputScript& script) {
  int n = std::max(script.LastTick(), 0);
  // A clock marks a tick that ran: a last entry at 5 gives 5 ticks, or 6 if it has a clock.
  for (const auto& [tick, in] : script.ticks)
    if (in.clock) n = std::max(n, tick + 1);
  return n;
}

}  // namespace marovane
