// The replay platform: the fake one fed by an input script (shell/input_script.h). The
// driver (testkit/headless.h) feeds the events and the clock.
#pragma once

#include <map>
#include <vector>

#include "shell/input_script.h"
#include "testkit/fake_platform.h"

namespace marovane {

// The fake platform answering KeyHeld and HasFocus from an input script, tick by tick. The
// driver (app/headless.h) feeds the events and the clock.
class ReplayPlatform : public FakePlatform {
 public:
  explicit ReplayPlatform(const InputScript& script);
  void TickStarted() override;
  bool KeyHeld(PolledKey k) override;
  bool HasFocus() override;
  int TicksStarted() const { return started_; }

 private:
  void Apply(const TickInput& in);

  const InputScript& script_;
  int started_ = 0;
  std::map<PolledKey, std::vector<bool>> keySeq_;
  std::map<PolledKey, size_t> keyAt_;
  std::vector<bool> focusSeq_;
  size_t focusAt_ = 0;
};

}  // namespace marovane
