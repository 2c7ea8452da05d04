// The HUD gauges' bounds and the setter rule they share: small values add, larger ones set.
// The carry and roaming ticks, start-up, the stage set-up and the paint handler change the
// gauges through SetGaugeA, SetGaugeB and SetCellsGauge, which apply this rule.
#pragma once

#include <algorithm>
#include <cstdint>

#include "app/game_state.h"

namespace marovane {

// Each gauge runs 0..its bound: gauge A the carry's pace, gauge B the catch and stamp gauge,
// the cells gauge the stage's covered target cells.
constexpr int kGaugeABound = 62;
constexpr int kGaugeBBound = 20;
constexpr int kCellsGaugeBound = kTargetsPerStage;
// A heart bar's top: the character whose heart reaches it is the ready character.
constexpr int kHeartFull = 42;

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
