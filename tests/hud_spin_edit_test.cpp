// The speed editor: shown and hidden by the middle button, focused by a click into it,
// editing Speed.
#include <gtest/gtest.h>

#include "support/hud_fixture.h"

namespace marovane {
namespace {

using testing::HudForm;
using testing::SameRect;

constexpr int kBoxX = 680, kBoxY = 336, kBoxW = 65, kBoxH = 21;

void Middle(HudForm& h) {
  h->FormMouseDown(MouseButton::Middle, false, 100, 100);
  h->FormMouseUp(MouseButton::Middle, false, 100, 100);
}

// A left click into the editor's number field.
void ClickIntoField(HudForm& h) {
  h->HandleEvent({Event::Type::MouseDown, MouseButton::Left, false, 700, 346, 0, ""});
  h->HandleEvent({Event::Type::MouseUp, MouseButton::Left, false, 700, 346, 0, ""});
}

// Shows the editor and gives it the focus, as a player does before typing.
void ShowAndFocus(HudForm& h) {
  Middle(h);
  ClickIntoField(h);
}

Event Key(int key, bool shift = false) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = key;
  e.shift = shift;
  return e;
}

// What the polled keys of a tick starting now would see.
bool Focused(HudForm& h) {
  h->Input = h.f.plat.SampleInput();
  return h->GameHasFocus();
}
int ArrowKeys(HudForm& h) {
  h->Input = h.f.plat.SampleInput();
  return h->ReadArrowKeys();
}

TEST(HudSpinEdit, MiddleButtonShowsItWithTheSpeedAndLeavesTheFocusWithTheGame) {
  HudForm h;
  h->Speed = 70;
  EXPECT_TRUE(Focused(h));
  Middle(h);
  EXPECT_TRUE(h->SpinEdit1.Visible);
  EXPECT_EQ(h->SpinEdit1.Text, "70");
  EXPECT_EQ(h->SpinEdit1.Value, 70);
  EXPECT_TRUE(Focused(h));  // shown is not focused: the arrows still steer
  EXPECT_FALSE(h->SpinEdit1.Focused);
  EXPECT_EQ(h.f.plat.clipsPlayed, std::vector<int>{0});
  EXPECT_EQ(h->PressedItem, kPressNone);
  // It is drawn over the skin, and only there.
  EXPECT_FALSE(SameRect(h.Window(), h->SkinBmp, kBoxX, kBoxY, kBoxW, kBoxH));
  const Bitmap unfocused = h.Window();
  Bitmap outside = h.Window();
  CopyRect(outside, kBoxX, kBoxY, h->SkinBmp, BoxRect(kBoxX, kBoxY, kBoxW, kBoxH));
  EXPECT_TRUE(outside.SamePixels(h->SkinBmp));

  // A click into it gives it the focus, and its caret shows.
  ClickIntoField(h);
  EXPECT_TRUE(h->SpinEdit1.Focused);
  EXPECT_FALSE(Focused(h));
  EXPECT_FALSE(SameRect(h.Window(), unfocused, kBoxX, kBoxY, kBoxW, kBoxH));
  const Bitmap shown = h.Window();

  // A repaint keeps it on top.
  h->FormPaint();
  EXPECT_TRUE(SameRect(h.Window(), shown, kBoxX, kBoxY, kBoxW, kBoxH));

  Middle(h);
  EXPECT_FALSE(h->SpinEdit1.Visible);
  EXPECT_FALSE(h->SpinEdit1.Focused);
  EXPECT_TRUE(Focused(h));
  EXPECT_TRUE(h.Window().SamePixels(h->SkinBmp));  // the skin under it is back

  // Shown again, it starts without the focus once more.
  Middle(h);
  EXPECT_TRUE(Focused(h));
}

TEST(HudSpinEdit, TypingChangesSpeedOnEveryChange) {
  struct Step {
    int key;
    bool shift;
    const char* text;
    uint16_t speed;
  };
  const Step steps[] = {
      {vk::kBack, false, "5", 5},        {vk::kBack, false, "", 0},
      {vk::kBack, false, "", 0},         {'7', false, "7", 7},
      {'0', false, "70", 70},            {'0', false, "700", 700},
      {'0', false, "7000", 7000},        {'0', false, "70000", 4464},
      {vk::kUp, false, "70001", 4465},   {vk::kDown, false, "70000", 4464},
      {'1', true, "70000", 4464},        // shift+1 is not a digit
      {vk::kBack, false, "7000", 7000},  {vk::kMinus, false, "7000-", 0},
      {vk::kBack, false, "7000", 7000},
  };
  HudForm h;
  h->Speed = 55;
  ShowAndFocus(h);
  for (const auto& s : steps) {
    h->HandleEvent(Key(s.key, s.shift));
    EXPECT_EQ(h->SpinEdit1.Text, s.text) << s.text;
    EXPECT_EQ(h->Speed, s.speed) << s.text;
  }
}

TEST(HudSpinEdit, NegativeValuesAndArrowsWrapIntoSixteenBits) {
  HudForm h;
  h->Speed = 0;
  ShowAndFocus(h);
  h->HandleEvent(Key(vk::kBack));
  h->HandleEvent(Key(vk::kMinus));
  EXPECT_EQ(h->Speed, 0);  // "-" alone is not an integer
  h->HandleEvent(Key('1'));
  EXPECT_EQ(h->SpinEdit1.Text, "-1");
  EXPECT_EQ(h->Speed, 65535);
  h->HandleEvent(Key(vk::kUp));
  h->HandleEvent(Key(vk::kUp));
  EXPECT_EQ(h->SpinEdit1.Text, "1");
  EXPECT_EQ(h->Speed, 1);
}

TEST(HudSpinEdit, ItsDrawnArrowsStepTheValue) {
  HudForm h;
  h->Speed = 55;
  Middle(h);
  h->HandleEvent({Event::Type::MouseDown, MouseButton::Left, false, 740, 340, 0, ""});
  EXPECT_EQ(h->Speed, 56);
  h->HandleEvent({Event::Type::MouseUp, MouseButton::Left, false, 740, 340, 0, ""});
  h->HandleEvent({Event::Type::MouseDown, MouseButton::Left, false, 740, 352, 0, ""});
  h->HandleEvent({Event::Type::MouseDown, MouseButton::Left, false, 740, 352, 0, ""});
  EXPECT_EQ(h->Speed, 54);
  EXPECT_EQ(h->PressedItem, kPressNone);  // presses on the editor are not the form's
  // A press outside it is the form's.
  h->HandleEvent({Event::Type::MouseDown, MouseButton::Left, false, 300, 300, 0, ""});
  EXPECT_EQ(h->PressedItem, kPressDrag);
}

TEST(HudSpinEdit, WhileFocusedLetterKeysGoToItAndNotToTheForm) {
  HudForm h;
  h->Unlock1000 = true;
  h->NextEnabled = true;
  h->PrevEnabled = true;
  ShowAndFocus(h);
  for (int key : {'R', 'A', 'F', 'G'}) h->HandleEvent(Key(key, true));
  EXPECT_TRUE(h->NextEnabled);  // R did not click next
  EXPECT_TRUE(h.f.plat.pointerMoves.empty());
  EXPECT_EQ(h->SpinEdit1.Text, "55");
  // The polled keys see no focus either.
  h.f.plat.Hold(PolledKey::Left);
  EXPECT_EQ(ArrowKeys(h), -1);
  Middle(h);
  EXPECT_NE(ArrowKeys(h), -1);
  h->HandleEvent(Key('R'));
  EXPECT_FALSE(h->NextEnabled);
}

TEST(HudSpinEdit, ShownWithoutTheFocusKeysAndArrowsStayTheGames) {
  HudForm h;
  h->Unlock1000 = true;
  h->NextEnabled = true;
  Middle(h);
  h.f.plat.Hold(PolledKey::Left);
  EXPECT_NE(ArrowKeys(h), -1);
  h->HandleEvent(Key('7'));
  h->HandleEvent(Key(vk::kUp));
  EXPECT_EQ(h->SpinEdit1.Text, "55");  // digits and arrows did not edit it
  EXPECT_EQ(h->Speed, 55);
  h->HandleEvent(Key('A'));
  EXPECT_EQ(h.f.plat.pointerMoves.size(), 1u);  // A parked the pointer
  h->HandleEvent(Key('R'));
  EXPECT_FALSE(h->NextEnabled);  // R clicked next
}

TEST(HudSpinEdit, MiddleButtonSetsTheValueFromSpeedBeforeHiding) {
  HudForm h;
  h->Speed = 30;
  ShowAndFocus(h);
  h->HandleEvent(Key(vk::kBack));
  h->HandleEvent(Key(vk::kBack));
  h->HandleEvent(Key('X'));  // a letter: ignored
  EXPECT_EQ(h->Speed, 0);
  Middle(h);  // "" becomes the value of Speed, 0
  EXPECT_EQ(h->SpinEdit1.Text, "0");
  EXPECT_EQ(h->Speed, 0);
}

}  // namespace
}  // namespace marovane
