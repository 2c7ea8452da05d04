// When a game tick is due: once `speed` milliseconds have passed since the last tick began,
// by the platform's millisecond counter. The idle handler (AppEvIdle) runs a tick when it is
// due, the message loop waits until it is (MsUntilNextTick), and the headless driver moves its
// clock on to that moment.
#pragma once

#include <cstdint>

namespace marovane {

// The counter reading at which the tick after one begun at `lastTick` falls due.
constexpr uint32_t TickDueAt(uint32_t lastTick, uint16_t speed) { return lastTick + speed; }

// The unsigned difference stays right across the counter's wrap.
constexpr bool TickDue(uint32_t now, uint32_t lastTick, uint16_t speed) {
  return static_cast<uint32_t>(now - lastTick) >= speed;
}

// Milliseconds from `now` until the next tick is due; 0 when it is due now.
constexpr uint32_t MsUntilTickDue(uint32_t now, uint32_t lastTick, uint16_t speed) {
  return TickDue(now, lastTick, speed) ? 0 : TickDueAt(lastTick, speed) - now;
}

}  // namespace marovane
