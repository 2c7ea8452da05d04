// The replay platform: the fake platform answering the polled keys and the focus from an
// input script, tick by tick.
#include "testkit/replay_platform.h"

namespace marovane {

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
}

InputSample ReplayPlatform::SampleInput() {
  if (auto it = script_.ticks.find(started_); it != script_.ticks.end()) {
    Apply(it->second);
    if (const auto& want = it->second.frame) {
      ++framesChecked_;
      const uint64_t got = FrameHash(Surface());
      if (got != *want && frameMismatch_.empty())
        frameMismatch_ = "tick " + std::to_string(started_) + " starts on another window than " +
                         "the recording's (frame " + FrameText(got) + ", recorded " +
                         FrameText(*want) + ")";
    }
  }
  ++started_;
  return FakePlatform::SampleInput();
}

}  // namespace marovane
