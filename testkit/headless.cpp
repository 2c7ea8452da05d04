// Driving the form without a window.
#include "testkit/headless.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/tick_timing.h"

namespace marovane {

// Runs the form through a scripted session: Start builds it, each Step feeds one tick's events,
// sets the clock and calls the idle handler, and Finish handles the events left over and destroys
// the form if it has quit. Start has to come first, since the stepping calls use the form it
// creates. The script and resources are held by reference and must outlive the object.
HeadlessGame::HeadlessGame(const ResourceStore& res, const InputScript& script,
                           const std::string& exeDir, const std::string& recordPath)
    : script_(script), res_(res), recordPath_(recordPath), plat_(script) {
  if (!exeDir.empty()) plat_.exeDir = exeDir.back() == '/' ? exeDir : exeDir + "/";
}

bool HeadlessGame::Start(uint64_t seed) {
  Platform* p = &plat_;
  // The recorder wraps plat_ and the form is given the wrapper, so its platform calls go through
  // the recorder; queued events and the clock are still set on plat_ underneath.
  if (!recordPath_.empty()) {
    recorder_ = std::make_unique<RecordingPlatform>(plat_, recordPath_, seed, IniName,
                                                    std::string(MidiBase) + ".mid");
    p = recorder_.get();
  }
  fm_ = std::make_unique<TMarovaneFm>(*p, res_);
  if (!fm_->FormCreate(seed)) {
    error_ = "start-up failed";
    return false;
  }
  // As the program does: show the window and paint it once before the loop starts.
  p->ShowWindow();
  if (script_.initialPaint) fm_->FormPaint();
  return true;
}

void HeadlessGame::HandleEventsOf(int tick) {
  if (auto it = script_.ticks.find(tick); it != script_.ticks.end())
    for (const Event& e : it->second.events) plat_.events.push_back(e);
  Platform& p = fm_->Plat;
  Event e;
  while (!fm_->QuitRequested && p.PollEvent(e)) fm_->HandleEvent(e);
}

bool HeadlessGame::Step() {
  if (destroyed_ || fm_->QuitRequested) return false;
  HandleEventsOf(ticks_);
  if (fm_->QuitRequested) return false;
  auto it = script_.ticks.find(ticks_);
  if (it != script_.ticks.end() && it->second.clock)
    plat_.now = *it->second.clock;
  else
    plat_.now += MsUntilTickDue(plat_.now, fm_->LastTick, fm_->Speed);
  // The replay platform counts a tick when input is sampled, so a count unchanged after AppEvIdle
  // means no tick began, and ticks_ then stays put.
  const int before = plat_.TicksStarted();
  fm_->AppEvIdle();
  fm_->Plat.Present();
  if (plat_.TicksStarted() == before) {
    error_ = "tick " + std::to_string(ticks_) + " did not run at clock " +
             std::to_string(plat_.now);
    return false;
  }
  ++ticks_;
  return true;
}

void HeadlessGame::HandleTrailingEvents() {
  if (trailingDone_ || destroyed_ || fm_->QuitRequested) return;
  // ticks_ already numbers the tick after the last one run, so its events are handled without
  // running it; the flag keeps a repeat call from queueing them twice.
  trailingDone_ = true;
  HandleEventsOf(ticks_);
}

void HeadlessGame::Finish() {
  HandleTrailingEvents();
  DestroyOnQuit();
  if (recorder_) recorder_->Finish();
}

void HeadlessGame::DestroyOnQuit() {
  if (destroyed_ || !fm_->QuitRequested) return;
  if (recorder_) recorder_->Finish();
  fm_->FormDestroy();
  destroyed_ = true;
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
  // Ticks count from 0, so a clock recorded for tick 9 asks for 10 ticks: with a last entry of 5
  // the result is max(5, 10) = 10.
  for (const auto& [tick, in] : script.ticks)
    if (in.clock) n = std::max(n, tick + 1);
  return n;
}

}  // namespace marovane
