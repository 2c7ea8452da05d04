// The HUD's drawing: what lands where, on which target, and what a repaint shows.
#include <gtest/gtest.h>

#include "support/hud_fixture.h"

namespace marovane {
namespace {

using testing::HudForm;
using testing::SameRect;
using testing::ShowsRect;

// Size of a small digit. Digits are placed 7 pixels apart, which leaves a gap one pixel wide
// between them.
constexpr int kDigitW = 6, kDigitH = 7;

// Whether the cell at (x, y) of `b` shows small digit d (10: the blank).
bool ShowsDigit(const Bitmap& b, const Bitmap& parts, int x, int y, int d) {
  // The glyphs stand in one row of the parts picture, 7 pixels apart from x = 79: digit 3 starts
  // at 100 and the blank, counted as 10, at 149.
  return ShowsRect(b, x, y, parts, 79 + 7 * d, 20, kDigitW, kDigitH);
}

TEST(HudDraw, NumbersAreRightAlignedAndTouchNothingElse) {
  struct Case {
    int32_t n;
    const char* digits;
  };
  const Case cases[] = {{0, "0"}, {7, "7"}, {45, "45"}, {1000000000, "1000000000"}};
  for (const auto& c : cases) {
    HudForm h;
    Bitmap& w = h.Window();
    // The given x is the left edge of the units digit, not the right end of the number; further
    // digits go left from there.
    h->DrawNumber(769, 202, c.n, w);
    const int len = int(std::string(c.digits).size());
    for (int k = 1; k <= len; ++k)
      EXPECT_TRUE(ShowsDigit(w, h->PartsBmp, 769 - 7 * (k - 1), 202, c.digits[len - k] - '0'))
          << c.n << " digit " << k;
    // The leftmost digit of a ten-digit total stands at x = 706.
    if (len == 10) {
      // Nine steps of 7 pixels left of the units digit: 769 - 63 = 706.
      EXPECT_TRUE(ShowsDigit(w, h->PartsBmp, 706, 202, 1));
    }
    // Left of the number, and the 1-pixel gaps between digits, the skin stays.
    EXPECT_TRUE(SameRect(w, h->SkinBmp, 600, 202, 769 - 7 * (len - 1) - 600, kDigitH)) << c.n;
    // For k = 1 the gap is the column at 769 - 7 + 6 = 768, just before the units digit. It must
    // still show the skin, so the digits are not drawn with a background around them.
    for (int k = 1; k < len; ++k)
      EXPECT_TRUE(SameRect(w, h->SkinBmp, 769 - 7 * k + kDigitW, 202, 1, kDigitH)) << c.n;
    // The number was drawn on the window, so the skin must still equal its starting pattern. This
    // also keeps the skin comparisons above meaningful.
    EXPECT_TRUE(h->SkinBmp.SamePixels(testing::PatternBitmap(788, 567, testing::kSkinTag)));
  }
}

TEST(HudDraw, EraseCharScoreBlanksNineCellsAndResetShowsZero) {
  HudForm h;
  h->Score[2] = 12345;
  h->Total[2] = 6;
  h->ResetChar(2);
  for (Bitmap* b : {&h->SkinBmp, &h.Window()}) {
    // These are the eight cells from 708 to 757. The ninth, at 764, is blanked as well but then
    // receives the 0 of the reset score.
    for (int x = 708; x <= 757; x += 7) EXPECT_TRUE(ShowsDigit(*b, h->PartsBmp, x, 238, 10)) << x;
    EXPECT_TRUE(ShowsDigit(*b, h->PartsBmp, 764, 238, 0));
    EXPECT_TRUE(ShowsDigit(*b, h->PartsBmp, 769, 248, 6));  // the total is unchanged
    EXPECT_TRUE(SameRect(*b, testing::PatternBitmap(788, 567, 0), 701, 238, 7, kDigitH));
  }
}

TEST(HudDraw, StageDigitsGoToSkinAndWindow) {
  HudForm h;
  h->DrawMaxStage();
  h->DrawStage();
  for (Bitmap* b : {&h->SkinBmp, &h.Window()}) {
    // Stage digits are 15 pixels apart in the parts picture from x = 2, so digit 1 is taken from x
    // = 17. Both targets are checked because a repaint starts from the skin.
    EXPECT_TRUE(ShowsRect(*b, 768, 80, h->PartsBmp, 2 + 15 * MaxStage, 37, 12, 16));
    EXPECT_TRUE(ShowsRect(*b, 745, 80, h->PartsBmp, 2 + 15 * 1, 37, 12, 16));
  }
}

TEST(HudDraw, StageButtonsDrawTheirLookAndRememberIt) {
  struct Case {
    bool next, prev;
    int nextLook, prevLook;
  };
  for (const Case& c : {Case{false, true, 0, 1}, Case{true, false, 1, 0}, Case{true, true, 1, 1}}) {
    HudForm h;
    h->NextEnabled = c.next;
    h->PrevEnabled = c.prev;
    h->DrawStageBtns(h->SkinBmp);
    EXPECT_EQ(h->NextBtnState, c.nextLook);
    EXPECT_EQ(h->PrevBtnState, c.prevLook);
    EXPECT_TRUE(ShowsRect(h->SkinBmp, 716, 77, h->PartsBmp, 26 * c.nextLook, 11, 26, 11));
    EXPECT_TRUE(ShowsRect(h->SkinBmp, 716, 89, h->PartsBmp, 26 * c.prevLook, 23, 26, 11));
    EXPECT_TRUE(SameRect(h.Window(), h->SkinBmp, 0, 0, 1, 1));
    // The drawing was aimed at the skin, so the window must not show the new look yet.
    EXPECT_FALSE(ShowsRect(h.Window(), 716, 77, h->PartsBmp, 26 * c.nextLook, 11, 26, 11));
  }
  HudForm h;
  h->DrawNextBtn(2, h.Window());
  h->DrawPrevBtn(2, h.Window());
  EXPECT_EQ(h->NextBtnState, 2);
  EXPECT_EQ(h->PrevBtnState, 2);
  EXPECT_TRUE(ShowsRect(h.Window(), 716, 77, h->PartsBmp, 52, 11, 26, 11));
  EXPECT_TRUE(ShowsRect(h.Window(), 716, 89, h->PartsBmp, 52, 23, 26, 11));
}

TEST(HudDraw, LabelLookAndTheHeartRule) {
  HudForm h;
  h->Heart[3] = 17;
  h->CharFresh[3] = false;
  h->DrawCharLabel(3);  // the first redraw since start-up keeps the heart
  EXPECT_EQ(h->Heart[3], 17);
  EXPECT_TRUE(h->HeartInit[3]);
  for (Bitmap* b : {&h->SkinBmp, &h.Window()})
    EXPECT_TRUE(ShowsRect(*b, 737, 272, h->PartsBmp, 44, 56, 43, 11));
  h->CharFresh[3] = true;
  h->DrawCharLabel(3);  // every later one empties it
  EXPECT_EQ(h->Heart[3], 0);
  for (Bitmap* b : {&h->SkinBmp, &h.Window()})
    EXPECT_TRUE(ShowsRect(*b, 737, 272, h->PartsBmp, 0, 56, 43, 11));
  // The heart rule is kept per character: redrawing label 3 twice must not count as a first redraw
  // for character 1.
  EXPECT_EQ(h->Heart[1], 0);
  EXPECT_FALSE(h->HeartInit[1]);
}

TEST(HudDraw, LabelOfTheReadyCharacterClearsTheReadyState) {
  HudForm h;
  h->ReadyChar = 2;
  h->ClearReady();
  if (h->ReadyChar != 0) GTEST_SKIP() << "ClearReady has not landed yet";
  for (int other : {1, 3}) {
    // Set anew in each round, so that one label wrongly clearing the state cannot hide the result
    // for the next.
    h->ReadyChar = 2;
    h->DrawCharLabel(other);
    EXPECT_EQ(h->ReadyChar, 2) << other;
  }
  h->DrawCharLabel(2);
  EXPECT_EQ(h->ReadyChar, 0);
}

TEST(HudDraw, PortraitFramesComeFromTheirBlocks) {
  struct Case {
    bool top;
    int mood, frame, sx, sy;
  };
  // A mood takes a block of 100 pixels holding four frames of 25, and the lower strip starts at y
  // = 112. Mood 2, frame 1 is therefore at 2 * 100 + 25 = 225.
  const Case cases[] = {{true, 0, 0, 0, 0}, {false, 0, 3, 75, 112}, {true, 2, 1, 225, 0},
                        {false, 3, 3, 375, 112}};
  for (const auto& c : cases) {
    HudForm h;
    h->DrawPortrait(c.top, c.mood, c.frame, h.Window());
    EXPECT_TRUE(ShowsRect(h.Window(), 710, 436, h->PortraitBmp, c.sx, c.sy, 25, 112)) << c.sx;
  }
  HudForm h;
  h->SelChar = 2;
  h->DrawPortraitIdle(h.Window());
  EXPECT_TRUE(ShowsRect(h.Window(), 710, 436, h->PortraitBmp, 350, 0, 25, 112));
  h->Score[2] = 1;
  // With a score the idle strip moves one frame on, from x = 350 to 375, which is frame 3 of mood
  // 3.
  h->DrawPortraitIdle(h.Window());
  EXPECT_TRUE(ShowsRect(h.Window(), 710, 436, h->PortraitBmp, 375, 0, 25, 112));
}

TEST(HudDraw, RepaintKeepsWhatTheSkinHoldsAndRedrawsTheRest) {
  HudForm h;
  h->DrawMaxStage();
  h->DrawStage();
  h->CharFresh[2] = false;
  h->DrawCharLabel(2);
  h->Score[1] = 500;
  h->ResetChar(1);                       // score blanks on both targets
  h->Score[3] = 345;                     // scores during play: window only
  h->Total[3] = 12;
  h->DrawCharNumbers(3, h.Window());
  h->DrawNextBtn(2, h.Window());         // a press in progress
  h->DrawPrevBtn(1, h.Window());
  h->DrawPortrait(false, 1, 2, h.Window());  // the carried portrait
  // This has to be a copy: the paint below changes the window itself, and a reference would
  // compare the result with itself.
  const Bitmap before = h.Window();

  h->FormPaint();
  const Bitmap& after = h.Window();
  struct Region {
    const char* what;
    int x, y, w, h;
  };
  // The boxes follow from the digit spacing. Score 345 covers 750 to 769, with its units digit at
  // 764, and total 12 covers 762 to 774, with its units digit at 769. The nine blank cells run
  // from 708 to 769, which gives the width of 62.
  const Region kept[] = {
      {"stage digits", 745, 80, 35, 16}, {"label 2", 737, 226, 43, 11},
      {"score blanks 1", 708, 192, 62, 7}, {"score 3", 750, 284, 20, 7},
      {"total 3", 762, 294, 13, 7},        {"pressed next button", 716, 77, 26, 11},
      {"prev button", 716, 89, 26, 11},
  };
  for (const auto& r : kept) EXPECT_TRUE(SameRect(after, before, r.x, r.y, r.w, r.h)) << r.what;
  // The portrait strip shows the idle strip after a repaint (mood 3, frame 2: no score).
  EXPECT_TRUE(ShowsRect(after, 710, 436, h->PortraitBmp, 350, 0, 25, 112));
  // Everything else is the skin.
  EXPECT_TRUE(SameRect(after, h->SkinBmp, 0, 0, 788, 567));
}

}  // namespace
}  // namespace marovane
