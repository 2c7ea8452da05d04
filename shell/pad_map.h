// A game pad plays like the keyboard: the d-pad and the left stick are the arrow keys, A is
// the space key, and a few buttons are letter keys. Backends read their pads into PadState
// and merge it into the tick's input sample; button presses become key events.
#pragma once

#include <cstdint>

#include "shell/platform.h"

namespace marovane {

// The buttons, named after their place on the common pad layout.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
};

// One pad's held controls. Stick axes run -32768..32767, x to the right, y downwards.
struct PadState {
  int leftX = 0, leftY = 0;
  bool up = false, down = false, left = false, right = false;  // the d-pad
  bool a = false;
};

// A stick this close to the middle counts as released (XInput's recommended left dead zone).
constexpr int kStickDeadZone = 7849;

// The arrows a stick position holds: none inside the dead zone, otherwise the one or two of
// the eight headings whose 45-degree sector the stick points into.
inline void StickArrows(int x, int y, bool& left, bool& right, bool& up, bool& down) {
  const int64_t xx = int64_t{x} * x, yy = int64_t{y} * y, mag = xx + yy;
  left = right = up = down = false;
  if (mag <= int64_t{kStickDeadZone} * kStickDeadZone) return;
  // An axis counts when the stick is within 67.5 degrees of it: cos^2(67.5) = 0.1464.
  const bool alongX = xx * 10000 > mag * 1464, alongY = yy * 10000 > mag * 1464;
  left = alongX && x < 0;
  right = alongX && x > 0;
  up = alongY && y < 0;
  down = alongY && y > 0;
}

// Adds what the pad holds to the sample's arrows and space; the keyboard's stay held.
inline void MergePad(const PadState& pad, InputSample& in) {
  bool l, r, u, d;
  StickArrows(pad.leftX, pad.leftY, l, r, u, d);
  in.left = in.left || pad.left || l;
  in.right = in.right || pad.right || r;
  in.up = in.up || pad.up || u;
  in.down = in.down || pad.down || d;
  in.space = in.space || pad.a;
}

// A pad's buttons as a bit set, bit n for PadButton n.
constexpr unsigned PadBit(PadButton b) { return 1u << static_cast<unsigned>(b); }

// The held controls of a pad read as a button bit set (PadBit) and its left stick.
inline PadState PadFromButtons(unsigned buttons, int leftX, int leftY) {
  PadState s;
  s.leftX = leftX;
  s.leftY = leftY;
  s.up = (buttons & PadBit(PadButton::DpadUp)) != 0;
  s.down = (buttons & PadBit(PadButton::DpadDown)) != 0;
  s.left = (buttons & PadBit(PadButton::DpadLeft)) != 0;
  s.right = (buttons & PadBit(PadButton::DpadRight)) != 0;
  s.a = (buttons & PadBit(PadButton::A)) != 0;
  return s;
}

// The key a button press sends, as a virtual key code; 0 for buttons that send none.
// X selects the character (F), the right shoulder is the next stage (R), the left one the
// previous (V), Back brings the pointer home (A).
constexpr int PadButtonKey(PadButton b) {
  switch (b) {
    case PadButton::X: return 'F';
    case PadButton::RightShoulder: return 'R';
    case PadButton::LeftShoulder: return 'V';
    case PadButton::Back: return 'A';
    default: return 0;
  }
}

// Calls key(code) for each button held in `now` but not in `before` that sends a key, in
// PadButton order.
template <typename KeyFn>
void PadPressedKeys(unsigned before, unsigned now, KeyFn&& key) {
  const unsigned pressed = now & ~before;
  for (int b = 0; b <= static_cast<int>(PadButton::DpadRight); ++b)
    if (pressed & (1u << b))
      if (const int code = PadButtonKey(static_cast<PadButton>(b))) key(code);
}

}  // namespace marovane
