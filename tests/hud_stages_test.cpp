// Building, restarting and revealing a stage; a stage change during a carry; resetting a
// character.
#include <gtest/gtest.h>

#include "support/hud_fixture.h"

namespace marovane {
namespace {

using testing::CarryStageForm;
using testing::HudForm;
using testing::ShowsRect;

// True when the right and bottom edges are both at or below 0, so that nothing of the rectangle
// reaches the window. An empty rectangle at 0, 0 passes too.
bool Parked(const Rect& r) { return r.right <= 0 && r.bottom <= 0; }

TEST(HudStages, BuildRestartAndReveal) {
  struct Case {
    int s;
    bool unlock1000;
    const char* world;  // "a1", "reveal" or "stamped"
    bool cellsCleared;
    bool nextEnabled;
  };
  // A stage of 1 or less restarts: -7 acts as 1 does, and Next then follows the unlock. A stage
  // above 1 reveals and turns Next off, even with the unlock set, as the row for 2 shows.
  const Case cases[] = {
      {1, false, "a1", true, false},     {1, true, "a1", true, true},
      {0, false, "a1", true, false},     {0, true, "a1", true, true},
      {-7, false, "a1", true, false},    {2, true, "reveal", false, false},
      {9, false, "reveal", false, false},
  };
  for (const auto& c : cases) {
    HudForm h;
    h->SetStage(1);
    const Bitmap a1 = h.Decoded("a1"), a2 = h.Decoded("a2");
    Bitmap reveal = a1;
    DrawPicture(reveal, 280, 115, a2);
    ASSERT_TRUE(h->RevealBmp.SamePixels(reveal));
    // Stamps and covered cells of a stage in play.
    h->WorldBmp = Bitmap(WorldMaxX, WorldMaxY, 0x00123456);
    h->CellGrid[6 * kCellCols + 1] = 1;
    h->CellsDone = 4;
    // Both flags start against the expected result: Next is on so that a reveal must turn it off,
    // Prev is off so that every row must turn it on.
    h->NextEnabled = true;
    h->PrevEnabled = false;
    // Slot -9 is the last carried slot, character 3 in form 3: -(3 * 2 + 3). Slot 3 is a character
    // that is not carried.
    h->ObjRect[-9] = h->ObjRect[3] = BoxRect(100, 100, 10, 10);
    h->ObjRect[4] = BoxRect(50, 50, 71, 71);
    h->Unlock1000 = c.unlock1000;

    h->SetStage(c.s);
    EXPECT_EQ(h->Stage, 1) << c.s;
    const std::string world = c.world;
    EXPECT_TRUE(h->WorldBmp.SamePixels(world == "a1" ? a1 : reveal)) << c.s;
    EXPECT_TRUE(h->RevealBmp.SamePixels(reveal)) << c.s;
    EXPECT_EQ(h->CellGrid[6 * kCellCols + 1] == 0, c.cellsCleared) << c.s;
    EXPECT_EQ(h->CellsDone, c.cellsCleared ? 0 : 4) << c.s;
    EXPECT_EQ(h->NextEnabled, c.nextEnabled) << c.s;
    EXPECT_TRUE(h->PrevEnabled) << c.s;
    EXPECT_TRUE(Parked(h->ObjRect[-9]) && Parked(h->ObjRect[3])) << c.s;
    EXPECT_EQ(h->ObjRect[4], BoxRect(50, 50, 71, 71)) << "the stamp keeps its rectangle";
    for (Bitmap* b : {&h->SkinBmp, &h.Window()})
      EXPECT_TRUE(ShowsRect(*b, 745, 80, h->PartsBmp, 17, 37, 12, 16)) << c.s;
  }
}

TEST(HudStages, RestartWithUnlock10ResetsEveryCharacterButTheCarriedOne) {
  for (int32_t active : {0, -5}) {  // -5: character 2 carried in form 2
    HudForm h;
    h->SetStage(1);
    h->Unlock10 = true;
    h->SelChar = 2;
    h->Active = active;
    h->Score = {{10, 20, 30}};
    h->Total = {{1, 2, 3}};
    h->CharFresh = {{0, 0, 0}};
    h->SetStage(0);
    // Entries count from 1, so the middle one is character 2. With -5 active its 20 survives the
    // restart, while with nothing carried all three become 0.
    EXPECT_EQ(h->Score, (CharArray<int32_t>{{0, active ? 20 : 0, 0}})) << active;
    EXPECT_EQ(h->CharFresh[2], active == 0) << active;
    EXPECT_EQ(h->Total, (CharArray<int32_t>{{1, 2, 3}})) << active;
  }
  // On a form where the test does not set Unlock10, the same restart leaves every score as it was.
  HudForm h;
  h->SetStage(1);
  h->Score = {{10, 20, 30}};
  h->SetStage(0);
  EXPECT_EQ(h->Score, (CharArray<int32_t>{{10, 20, 30}}));
}

TEST(HudStages, ResetCharLeavesTheCarriedCharacterAlone) {
  struct Case {
    const char* what;
    int32_t active;
    int c;
    bool reset, idlePortrait;
  };
  // Active -2 is character 2 in form 1. Only that character is protected, so character 3 is still
  // reset during the carry. The idle portrait is expected only when the character being reset is
  // also the selected one, 2.
  const Case cases[] = {{"selected, nothing carried", 0, 2, true, true},
                        {"other, nothing carried", 0, 1, true, false},
                        {"carried one", -2, 2, false, false},
                        {"other while carrying", -2, 3, true, false}};
  for (const auto& c : cases) {
    HudForm h;
    h->SelChar = 2;
    h->Active = c.active;
    h->Score = {{10, 20, 30}};
    h->Sub = {{4, 5, 6}};
    h->Total = {{7, 8, 9}};
    h->CharFresh = {{0, 0, 0}};
    h->HeartInit = {{true, true, true}};
    h->Heart = {{30, 30, 30}};
    h->ResetChar(c.c);
    EXPECT_EQ(h->Score[c.c] == 0, c.reset) << c.what;
    EXPECT_EQ(bool(h->CharFresh[c.c]), c.reset) << c.what;
    EXPECT_EQ(h->Heart[c.c] == 0, c.reset) << c.what;  // a later label redraw empties the heart
    EXPECT_EQ(h->Sub, (CharArray<int32_t>{{4, 5, 6}})) << c.what;
    EXPECT_EQ(h->Total, (CharArray<int32_t>{{7, 8, 9}})) << c.what;
    // The rows lie 46 pixels apart: 180, 226 and 272 for characters 1, 2 and 3.
    const int top = 46 * c.c + 134;
    EXPECT_EQ(ShowsRect(h.Window(), 737, top, h->PartsBmp, 0, 56, 43, 11), c.reset) << c.what;
    EXPECT_EQ(ShowsRect(h.Window(), 710, 436, h->PortraitBmp, 350, 0, 25, 112), c.idlePortrait)
        << c.what;
  }
}

// ---- a stage change during a carry ----

TEST(HudStages, StageChangeDuringACarryLeavesNoSquareOfTheOldPicture) {
  for (int m = 1; m <= 3; ++m)
    for (int s : {0, 2}) {
      CarryStageForm t;
      TMarovaneFm& fm = *t.f;
      const int slot = -(3 * (m - 1) + 2);
      fm.SelChar = 2;
      fm.Active = slot;
      fm.ObjX[slot] = 700;
      fm.ObjY[slot] = 400;
      for (int c : {1, 3}) {
        // Character 1 lands at 700 and character 3 at 820. The first shares its x with the carried
        // sprite, 20 pixels lower, so their squares overlap.
        fm.ObjX[c] = 640 + 60 * c;
        fm.ObjY[c] = 420;
      }
      // The old picture: stamped all over, so any of its pixels stands out.
      fm.WorldBmp = Bitmap(WorldMaxX, WorldMaxY, 0x00FF00FF);
      // Every square is saved before any sprite is drawn. Saving after drawing would put parts of
      // one sprite into the saved square of an overlapping one, and restoring would then leave
      // them in the picture.
      const auto saveAndDraw = [&] {
        fm.SaveUnder(slot);
        for (int c : {1, 3}) fm.SaveUnder(c);
        fm.DrawCarrySprites();
      };
      const auto restore = [&] {
        fm.RestoreUnder(slot);
        for (int c : {1, 3}) fm.RestoreUnder(c);
      };
      // From here the saved squares hold the old picture's colour. The stage change must replace
      // them, or the first restore below would paint that colour onto the new picture.
      saveAndDraw();
      fm.SetStage(s);
      const Bitmap fresh = fm.WorldBmp;
      // Two carry ticks on the new picture: the carried sprite moves on.
      for (int tick = 0; tick < 2; ++tick) {
        restore();
        // The carried sprite goes from 700 to 704 over the two ticks, so a leftover would no
        // longer lie under its current square.
        fm.ObjX[slot] += 2;
        saveAndDraw();
      }
      restore();
      EXPECT_TRUE(fm.WorldBmp.SamePixels(fresh)) << "form " << m << ", stage " << s;
    }
}

}  // namespace
}  // namespace marovane
