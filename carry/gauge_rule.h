// The setter rule the three HUD gauges share: small values add, larger ones set.
#pragma once

#include <algorithm>
#include <cstdint>

namespace marovane {

// Callers set a gauge to n with the value n + 100.
constexpr int kGaugeSetOffset = 100;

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
