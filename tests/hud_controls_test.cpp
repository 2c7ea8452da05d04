// Mouse presses and releases on the skin's controls, the press guard, and the letter keys.
#include <gtest/gtest.h>

#include "hud/skin_layout.h"
#include "support/hud_fixture.h"

namespace marovane {
namespace {

using testing::HudForm;
using testing::ShowsRect;

// A form with every unlock, both stage buttons enabled and no fresh character.
void Unlocked(HudForm& h) {
  // Every press and key condition is opened here, so a test that calls this can close one of them
  // and see that one alone. CharArray counts characters from 1, so the three zeros belong to
  // characters 1 to 3.
  h->Unlock10 = h->Unlock100 = h->Unlock1000 = h->Unlock10000 = true;
  h->NextEnabled = h->PrevEnabled = true;
  h->CharFresh = {{0, 0, 0}};
}

// Both edges of a box belong to it: the minimise mark answers at x 749 and 763 and at y 9 and 21,
// while 748, 764 and 22 already start a drag. The character labels repeat every 46 rows, at y 180,
// 226 and 272, and each gives kPressChar plus its character number.
TEST(HudControls, HitBoxesInOrderWithTheirEdges) {
  struct Case {
    int x, y;
    int32_t pressed;
  };
  const Case cases[] = {
      {749, 9, kPressMinimise},   {763, 21, kPressMinimise}, {748, 9, kPressDrag},
      {764, 9, kPressDrag},       {749, 22, kPressDrag},     {766, 5, kPressClose},
      {782, 21, kPressClose},     {783, 5, kPressDrag},      {766, 4, kPressDrag},
      {660, 33, kPressManual},    {784, 65, kPressManual},   {659, 40, kPressDrag},
      {700, 66, kPressDrag},      {716, 77, kPressNext},     {741, 87, kPressNext},
      {742, 80, kPressDrag},      {716, 88 + 0, kPressDrag}, {716, 89, kPressPrev},
      {741, 99, kPressPrev},      {716, 100, kPressDrag},    {737, 180, kPressChar + 1},
      {779, 190, kPressChar + 1}, {780, 180, kPressDrag},    {737, 191, kPressDrag},
      {737, 226, kPressChar + 2}, {737, 272, kPressChar + 3}, {779, 282, kPressChar + 3},
      {300, 300, kPressDrag},     {0, 0, kPressDrag},
  };
  // y = 88 lies between the next and prev buttons.
  for (const auto& c : cases) {
    // A new form for each point, because a press changes the form: PressedItem stays set until a
    // release and blocks the next press, and a press on a label or a stage button changes what
    // that place answers later.
    HudForm h;
    Unlocked(h);
    h->FormMouseDown(MouseButton::Left, false, c.x, c.y);
    EXPECT_EQ(h->PressedItem, c.pressed) << c.x << "," << c.y;
    // A drag has to keep the point where it began and stays silent. A press on a control plays
    // clip 0 exactly once, which the comparison with a one-element list checks.
    if (c.pressed == kPressDrag) {
      EXPECT_EQ(h->DragX, c.x);
      EXPECT_EQ(h->DragY, c.y);
      EXPECT_TRUE(h.f.plat.clipsPlayed.empty()) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(h.f.plat.clipsPlayed, std::vector<int>{0}) << c.x << "," << c.y;
    }
  }
}

// Without Unlocked both stage buttons start disabled here. Their boxes still take the press: the
// result is kPressNone and not kPressDrag, so the window can't be dragged by a greyed button.
TEST(HudControls, DisabledStageButtonsDoNothingAtAll) {
  for (const auto& [x, y] : {std::pair{716, 77}, std::pair{716, 89}}) {
    HudForm h;
    h->FormMouseDown(MouseButton::Left, false, x, y);
    EXPECT_EQ(h->PressedItem, kPressNone);
    EXPECT_TRUE(h.f.plat.clipsPlayed.empty());
    EXPECT_EQ(h->Stage, 1);
  }
}

// The point (740, 230) lies on the label of character 2. Each case breaks one condition for a
// reset, and the press must then fall through to a drag with the score left at 50.
TEST(HudControls, LabelsThatCannotBeResetStartADrag) {
  struct Case {
    const char* what;
    bool unlock100, fresh, carried;
  };
  const Case cases[] = {{"no unlock", false, false, false},
                        {"fresh character", true, true, false},
                        {"carried character", true, false, true}};
  for (const auto& c : cases) {
    HudForm h;
    h->Unlock100 = c.unlock100;
    h->CharFresh = {{0, c.fresh, 0}};
    h->SelChar = 2;
    // A negative Active with the selected character's number means that this character is being
    // carried, so -2 goes with SelChar 2.
    h->Active = c.carried ? -2 : 0;
    h->Score[2] = 50;
    h->FormMouseDown(MouseButton::Left, false, 740, 230);
    EXPECT_EQ(h->PressedItem, kPressDrag) << c.what;
    EXPECT_EQ(h->Score[2], 50) << c.what;
  }
  // The same press with every condition met. The reset happens at the press, before any release,
  // and it marks the character fresh, so a second press on this label would be a drag.
  HudForm h;
  Unlocked(h);
  h->Score[2] = 50;
  h->FormMouseDown(MouseButton::Left, false, 740, 230);
  EXPECT_EQ(h->PressedItem, kPressChar + 2);
  EXPECT_EQ(h->Score[2], 0);
  EXPECT_TRUE(h->CharFresh[2]);
}

TEST(HudControls, ReleaseActsOnThePressWhateverTheButton) {
  struct Case {
    int x, y;
    MouseButton up;
  };
  for (const Case& c : {Case{750, 10, MouseButton::Left}, Case{750, 10, MouseButton::Right}}) {
    HudForm h;
    h->FormMouseDown(MouseButton::Left, false, c.x, c.y);
    // While PressedItem holds kPressMinimise, further presses must neither replace it nor act
    // themselves. The point (300, 300) would otherwise give a press of its own, and the hidden
    // SpinEdit1 shows that the middle button did nothing either.
    h->FormMouseDown(MouseButton::Right, false, 300, 300);  // a second button is ignored
    h->FormMouseDown(MouseButton::Middle, false, 300, 300);
    EXPECT_EQ(h->PressedItem, kPressMinimise);
    EXPECT_FALSE(h->SpinEdit1.Visible);
    // The release comes at (1, 1), far from the minimise mark, and from either button: only the
    // stored PressedItem decides what happens.
    h->FormMouseUp(c.up, false, 1, 1);
    EXPECT_EQ(h.f.plat.minimised, 1);
    EXPECT_EQ(h->PressedItem, kPressNone);
    h->FormMouseUp(MouseButton::Left, false, 1, 1);  // the other release finds no press
    EXPECT_EQ(h.f.plat.minimised, 1);
  }
}

TEST(HudControls, CloseBoxEndsTheLoopAtRelease) {
  HudForm h;
  h->FormMouseDown(MouseButton::Left, false, 770, 10);
  EXPECT_FALSE(h->QuitRequested);
  // The release is at (0, 0), outside the close box, and still quits, because the press has
  // already chosen the action.
  h->FormMouseUp(MouseButton::Left, false, 0, 0);
  EXPECT_TRUE(h->QuitRequested);
}

TEST(HudControls, StageButtonPressDrawsPressedAndReleaseDrawsByTheFlags) {
  HudForm h;
  Unlocked(h);
  // A stage button acts at the press and not at the release, so NextEnabled is already false while
  // the button is still drawn in state 2, pressed.
  h->FormMouseDown(MouseButton::Left, false, 720, 80);  // next: reveals, disables next
  EXPECT_EQ(h->NextBtnState, 2);
  EXPECT_FALSE(h->NextEnabled);
  h->FormMouseUp(MouseButton::Left, false, 720, 80);
  EXPECT_EQ(h->NextBtnState, 0);
  EXPECT_EQ(h->PrevBtnState, 1);
  // Each picture is 26 by 11 pixels, the size of the hit boxes (x 716 to 741, y 77 to 87 for
  // next). After the release next shows its disabled picture and prev its enabled one, as states 0
  // and 1 ask.
  EXPECT_TRUE(ShowsRect(h.Window(), 716, 77, h->PartsBmp, 0, 11, 26, 11));
  EXPECT_TRUE(ShowsRect(h.Window(), 716, 89, h->PartsBmp, 26, 23, 26, 11));
}

TEST(HudControls, ManualBoxOpensTheManualOrWithShiftBoostsAndCoversTheTargets) {
  HudForm h;
  h->ExeDir = "/games/" + std::string(300, 'm') + "/";  // no path is cut
  h->FormMouseDown(MouseButton::Left, false, 700, 40);
  h->FormMouseUp(MouseButton::Left, false, 700, 40);
  EXPECT_EQ(h.f.plat.documents, std::vector<std::string>{h->ExeDir + "Manual.txt"});
  EXPECT_EQ(h->GainBase, 16);

  // A second form, since the shifted press must be seen without the effects of the plain one: it
  // opens no document and changes the gains instead.
  HudForm s;
  s->FormMouseDown(MouseButton::Left, true, 700, 40);
  EXPECT_TRUE(s.f.plat.documents.empty());
  EXPECT_EQ(s->GainBase, 400);
  EXPECT_EQ(s->GainRange, 80);
  int marked = 0;
  // The flags are 0 or 1, so their sum counts the marked cells. The sum of 15 rules out extra
  // cells, and the loop after it finds each target at index col * kCellCols + row.
  for (uint8_t flag : s->CellGrid) marked += flag;
  EXPECT_EQ(marked, 15);
  for (const Cell& cell : TargetCells[0]) EXPECT_EQ(s->CellGrid[cell.col * kCellCols + cell.row], 1);
  EXPECT_EQ(s->CellsDone, 0);  // the gauge follows at the carry's next count
}

TEST(HudControls, RightButtonSavesOnlyWithItsUnlock) {
  HudForm h;
  h->FormMouseDown(MouseButton::Right, false, 300, 300);
  EXPECT_EQ(h->PressedItem, kPressNone);
  h->FormMouseUp(MouseButton::Right, false, 300, 300);
  EXPECT_TRUE(h.f.plat.dialogs.empty());

  // Unlock10000 is the only change from the first half. The press only notes kPressSave; the
  // dialog is asked for at the release.
  h->Unlock10000 = true;
  h->FormMouseDown(MouseButton::Right, false, 300, 300);
  EXPECT_EQ(h->PressedItem, kPressSave);
  h->FormMouseUp(MouseButton::Right, false, 300, 300);
  EXPECT_EQ(h.f.plat.dialogs.size(), 1u);
  EXPECT_TRUE(h->SaveDialogOpen);
  EXPECT_EQ(h->PressedItem, kPressNone);
  // While that dialog is open a second save asks nothing.
  h->FormMouseDown(MouseButton::Right, false, 300, 300);
  // PressedItem is free again by now, so it can't be what stops the second save. SaveDialogOpen
  // has to do it, and the count of dialogs stays at 1.
  h->FormMouseUp(MouseButton::Right, false, 300, 300);
  EXPECT_EQ(h.f.plat.dialogs.size(), 1u);
}

TEST(HudControls, NothingActsWhileClosing) {
  HudForm h;
  Unlocked(h);
  h->Closing = true;
  h->FormMouseDown(MouseButton::Left, false, 750, 10);
  EXPECT_EQ(h->PressedItem, kPressNone);
  // Closing keeps a press from being stored, so it is set by hand here to test the release by
  // itself.
  h->PressedItem = kPressClose;
  h->FormMouseUp(MouseButton::Left, false, 0, 0);
  EXPECT_FALSE(h->QuitRequested);
  // Cleared again so that the press guard can't be what stops the key. With every unlock given and
  // next enabled, only Closing is left to hold R back.
  h->PressedItem = kPressNone;
  h->FormKeyDown('R', false);
  EXPECT_EQ(h->Stage, 1);
  EXPECT_TRUE(h->NextEnabled);
  EXPECT_TRUE(h.f.plat.clipsPlayed.empty());
}

// The question a desktop asks when it moves the window itself (is this press a drag?) has the
// answer the press itself gives, at every point of the skin, locked and unlocked, as labels
// are reset and stages change under the presses; and no while closing, while another press
// lasts, or on the shown speed editor.
TEST(HudControls, TheDragTestAnswersAsALeftPressWould) {
  // The sweep covers 189 rows by 74 columns, 13986 points, on one form for each lock state, so
  // that the answers are also compared after earlier presses have changed the form.
  for (const bool unlocked : {false, true}) {
    HudForm h;
    if (unlocked) Unlocked(h);
    int drags = 0, others = 0;
    for (int y = 0; y < 567; y += 3)
      for (int x = 640; x < 788; x += 2) {
        // The question must come before the press, because the press may change the answer: the
        // first press on an unlocked label resets the character, and from then on the same label
        // starts a drag.
        const bool said = h->LeftPressDrags(x, y);
        h->FormMouseDown(MouseButton::Left, false, x, y);
        EXPECT_EQ(said, h->PressedItem == kPressDrag) << x << "," << y << " unlocked " << unlocked;
        (said ? drags : others)++;
        // The press is wiped directly and not released, because a release would carry it out, for
        // example by minimising or quitting.
        h->PressedItem = kPressNone;
      }
    // Both answers must occur, or a test that always said the same thing could pass the
    // comparison.
    EXPECT_GT(drags, 0);
    EXPECT_GT(others, 0);
  }
  HudForm h;
  Unlocked(h);
  EXPECT_TRUE(h->LeftPressDrags(300, 300));
  EXPECT_FALSE(h->LeftPressDrags(750, 10));  // the minimise mark
  h->PressedItem = kPressSave;
  EXPECT_FALSE(h->LeftPressDrags(300, 300));
  h->PressedItem = kPressNone;
  h->Closing = true;
  EXPECT_FALSE(h->LeftPressDrags(300, 300));
  h->Closing = false;
  // The editor's box is ordinary skin while it is hidden and belongs to the editor once shown. Its
  // last pixel is left + w - 1 and top + h - 1, so both corners are tried.
  const SkinBox& spin = skin::kSpinEdit;
  EXPECT_TRUE(h->LeftPressDrags(spin.left, spin.top));
  h->SpinEdit1.Visible = true;
  EXPECT_FALSE(h->LeftPressDrags(spin.left, spin.top));
  EXPECT_FALSE(h->LeftPressDrags(spin.left + spin.w - 1, spin.top + spin.h - 1));
  EXPECT_TRUE(h->LeftPressDrags(300, 300));
}

// ---- keys ----

struct KeyCase {
  const char* what;
  int key;
  bool shift;
  bool fresh;
  int heart;
  int32_t active;
  bool unlock100, unlock1000, nextEnabled;
  int32_t pressedBefore;
  // expected
  int heartAfter;
  int scoreAfter;  // of character 2, the selected one (50 before)
  // Acting on next disables it, so the test reads this as NextEnabled falling from true to false.
  bool revealed;   // the next button acted
  size_t pointerMoves;
};

TEST(HudControls, EachKeyWithItsConditionsAndThePressGuard) {
  // The heart key lifts the value to 40 and never lowers it: 10 and 39 become 40, while 40 and 41
  // stay. Every other row fails one condition at a time, so the row's name tells which guard
  // broke.
  const KeyCase cases[] = {
      {"shift+G raises the heart", 'G', true, false, 10, 0, 0, 0, 0, 0, 40, 50, false, 0},
      {"shift+0 too", '0', true, false, 39, 0, 0, 0, 0, 0, 40, 50, false, 0},
      {"G without shift", 'G', false, false, 10, 0, 0, 0, 0, 0, 10, 50, false, 0},
      {"shift+G on a fresh character", 'G', true, true, 10, 0, 0, 0, 0, 0, 10, 50, false, 0},
      {"shift+G at 40 already", 'G', true, false, 40, 0, 0, 0, 0, 0, 40, 50, false, 0},
      {"shift+G at 41", 'G', true, false, 41, 0, 0, 0, 0, 0, 41, 50, false, 0},
      {"A parks the pointer", 'A', false, false, 0, 0, 0, 0, 0, 0, 0, 50, false, 1},
      {"F resets the selected character", 'F', false, false, 5, 0, 1, 0, 0, 0, 5, 0, false, 0},
      {"F without unlock", 'F', false, false, 5, 0, 0, 0, 0, 0, 5, 50, false, 0},
      {"F while carrying", 'F', false, false, 5, -2, 1, 0, 0, 0, 5, 50, false, 0},
      {"F on a fresh character", 'F', false, true, 5, 0, 1, 0, 0, 0, 5, 50, false, 0},
      {"R clicks next", 'R', false, false, 0, 0, 0, 1, 1, 0, 0, 50, true, 0},
      {"R without unlock", 'R', false, false, 0, 0, 0, 0, 1, 0, 0, 50, false, 0},
      {"R on a disabled next", 'R', false, false, 0, 0, 0, 1, 0, 0, 0, 50, false, 0},
      {"any key during a press", 'R', false, false, 0, 0, 0, 1, 1, kPressDrag, 0, 50, false, 0},
      {"shift+G during a press", 'G', true, false, 10, 0, 0, 0, 0, kPressDrag, 10, 50, false, 0},
      {"another letter", 'Q', true, false, 10, 0, 1, 1, 1, 0, 10, 50, false, 0},
  };
  for (const auto& c : cases) {
    HudForm h;
    h->SelChar = 2;
    h->Score[2] = 50;
    h->CharFresh[2] = c.fresh;
    h->Heart[2] = c.heart;
    h->Active = c.active;
    h->Unlock100 = c.unlock100;
    h->Unlock1000 = c.unlock1000;
    h->NextEnabled = c.nextEnabled;
    h->PrevEnabled = true;
    // A press already under way must block the shortcut. With 0 the key makes its own press and
    // ends it, so in both cases the value afterwards equals the one set here.
    h->PressedItem = c.pressedBefore;
    h->FormKeyDown(c.key, c.shift);
    EXPECT_EQ(h->Heart[2], c.heartAfter) << c.what;
    EXPECT_EQ(h->Score[2], c.scoreAfter) << c.what;
    EXPECT_EQ(h->NextEnabled, c.nextEnabled && !c.revealed) << c.what;
    EXPECT_EQ(h.f.plat.pointerMoves.size(), c.pointerMoves) << c.what;
    // Shortcuts make a whole press; a press under way stays as it was.
    EXPECT_EQ(h->PressedItem, c.pressedBefore) << c.what;
  }
}

TEST(HudControls, KeyVClicksPrevAndRestartsTheStage) {
  HudForm h;
  h->Unlock1000 = true;
  h->PrevEnabled = true;
  // The solid colour makes the restart visible: the world can match the decoded stage picture only
  // if the V key drew it anew.
  h->WorldBmp = Bitmap(WorldMaxX, WorldMaxY, 0x00FF0000);  // painted all over
  h->FormKeyDown('V', false);
  EXPECT_TRUE(h->WorldBmp.SamePixels(h.Decoded("a1")));
  EXPECT_EQ(h->PrevBtnState, 1);  // released: drawn by the flags again
  EXPECT_EQ(h->PressedItem, kPressNone);
}

}  // namespace
}  // namespace marovane
