// The setter rule the HUD gauges share (their bounds are in app/game_state.h): small values
// add, larger ones set.
// The carry and roaming ticks, start-up, the stage set-up and the paint handler change the
// gauges through SetGaugeA, SetGaugeB and SetCellsGauge, which apply this rule.
#pragma once

#include <algorithm>
#include <cstdint>

#include "app/game_state.h"

namespace marovane {

constexpr int kGaugeSetOffset = 100;

// The gauge value that sets a gauge to n (0..bound) rather than adding to it.
constexpr int GaugeSetTo(int n) { return n + kGaugeSetOffset; }

// A value within -bound..bound is added to the gauge; any other value sets the gauge to its
// remainder by 100, with the value's sign. The result is clamped to 0..bound. A value of 0
// changes nothing, which lets callers redraw a gauge as it stands.
inline void ApplyGaugeValue(int32_t& gauge, int value, int bound) {
  if (-bound <= value && value <= bound)
    gauge += value;
  else
    gauge = value % kGaugeSetOffset;
  gauge = std::clamp(gauge, int32_t{0}, static_cast<int32_t>(bound));
}

}  // namespace marovane
