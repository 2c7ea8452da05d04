// The game pad as the keyboard: stick and d-pad as arrows, A as space, buttons as keys.
#include <gtest/gtest.h>

#include <string>

#include "shell/pad_map.h"
#include "support/held_keys.h"

namespace marovane {
namespace {

std::string Merged(const PadState& pad, InputSample in = {}) {
  MergePad(pad, in);
  return Held(in);
}

PadState Stick(int x, int y) {
  PadState p;
  p.leftX = x;
  p.leftY = y;
  return p;
}

TEST(PadMap, TheLeftStickHoldsTheArrowsOfItsSectorOutsideTheDeadZone) {
  struct Case {
    int x, y;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, ""},
      {7849, 0, ""},  // on the dead zone's edge
      {7850, 0, "R"},
      {-5500, -5500, ""},  // a diagonal inside it (radius 7778)
      {-5600, -5600, "LU"},  // and just outside (radius 7920)
      {-32768, 0, "L"},
      {0, 32767, "D"},  // y grows downwards
      {0, -32768, "U"},
      {23000, -23000, "RU"},
      {30000, -11000, "R"},  // 20 degrees above the x axis: within right's sector
      {30000, -13000, "RU"},  // 23 degrees: past 22.5, the diagonal's
      {-9000, 30000, "D"},   // 17 degrees off the y axis
      {-13000, 30000, "LD"},  // 23 degrees
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(Stick(c.x, c.y)), c.want) << c.x << ", " << c.y;
}

TEST(PadMap, DpadAndAAddToTheKeyboardsHeldKeys) {
  PadState pad;
  pad.up = true;
  pad.a = true;
  EXPECT_EQ(Merged(pad), "U_");
  InputSample keys;
  keys.left = true;
  keys.space = true;
  EXPECT_EQ(Merged(PadState{}, keys), "L_");  // a released pad takes nothing away
  pad = Stick(0, 20000);
  pad.right = true;
  EXPECT_EQ(Merged(pad, keys), "LRD_");
  InputSample focused;
  focused.focus = true;
  MergePad(pad, focused);
  EXPECT_TRUE(focused.focus);  // the focus stays the window's answer
  InputSample unfocused;
  MergePad(pad, unfocused);
  EXPECT_FALSE(unfocused.focus);
}

TEST(PadMap, ButtonsSendTheKeysOfTheirShortcuts) {
  const std::pair<PadButton, int> table[] = {
      {PadButton::X, 'F'},         {PadButton::RightShoulder, 'R'},
      {PadButton::LeftShoulder, 'V'}, {PadButton::Back, 'A'},
      {PadButton::A, 0},           {PadButton::B, 0},
      {PadButton::Y, 0},           {PadButton::Start, 0},
      {PadButton::Guide, 0},       {PadButton::DpadUp, 0},
  };
  for (auto [button, key] : table) EXPECT_EQ(PadButtonKey(button), key) << int(button);
}

}  // namespace
}  // namespace marovane
