// The replay platform: the fake platform answering the polled keys and the focus from an
// input script, tick by tick.
#include "testkit/replay_platform.h"

#include <algorithm>

namespace marovane {

namespace {

// The answer to give for the query at `at` from a recorded sequence; past its end, its last.
bool SeqAnswer(const std::vector<bool>& seq, size_t& at) {
  const bool b = seq[std::min(at, seq.size() - 1)];
  ++at;
  return b;
}

}  // namespace

ReplayPlatform::ReplayPlatform(const InputScript& script) : script_(script) {
  if (script_.musicOpens) musicOpens = *script_.musicOpens;
  // What tick 0 says holds from the start, so that start-up sees it too.
  if (auto it = script_.ticks.find(0); it != script_.ticks.end()) Apply(it->second);
}

void ReplayPlatform::Apply(const TickInput& in) {
  if (in.hold) {
    held.clear();
    for (PolledKey k : *in.hold) held[k] = true;
  }
  if (in.focus) focus = *in.focus;
  keySeq_ = in.keySeq;
  keyAt_.clear();
  focusSeq_ = in.focusSeq;
  focusAt_ = 0;
}

void ReplayPlatform::TickStarted() {
  if (auto it = script_.ticks.find(started_); it != script_.ticks.end())
    Apply(it->second);
  else
    Apply(TickInput{});
  ++started_;
}

bool ReplayPlatform::KeyHeld(PolledKey k) {
  if (auto it = keySeq_.find(k); it != keySeq_.end()) return SeqAnswer(it->second, keyAt_[k]);
  return FakePlatform::KeyHeld(k);
}

bool ReplayPlatform::HasFocus() {
  if (!focusSeq_.empty()) return SeqAnswer(focusSeq_, focusAt_);
  return FakePlatform::HasFocus();
}

}  // namespace marovane
