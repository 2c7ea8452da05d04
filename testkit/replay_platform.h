// The replay platform: the fake one fed by an input script (shell/input_script.h). The
// driver (testkit/headless.h) owns it and feeds the events and the clock; the form's input
// sample at each tick's start takes that tick's keys and focus from the script.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "shell/input_script.h"
#include "testkit/fake_platform.h"

namespace marovane {

// The fake platform answering the input samples from an input script, tick by tick. The
// driver (app/headless.h) feeds the events and the clock.
class ReplayPlatform : public FakePlatform {
 public:
  explicit ReplayPlatform(const InputScript& script);
  InputSample SampleInput() override;
  int TicksStarted() const { return started_; }
  // Empty while every recorded frame was drawn alike; else names the first tick that was not.
  const std::string& FrameMismatch() const { return frameMismatch_; }
  int FramesChecked() const { return framesChecked_; }

 private:
  void Apply(const TickInput& in);

  const InputScript& script_;
  int started_ = 0;
  std::string frameMismatch_;
  int framesChecked_ = 0;
};

}  // namespace marovane
