// The HUD on the skin: digits and counters, stage digits and buttons, labels, the portrait.
#include <string>

#include "app/lunko_u.h"

namespace marovane {

namespace {

// Small digits in PartsBmp: digit d at (79 + 7d, 20), 6 x 7; glyph 10 is the blank.
constexpr int kDigitLeft = 79, kDigitTop = 20, kDigitPitch = 7, kDigitW = 6, kDigitH = 7;
constexpr int kBlankGlyph = 10;
// Stage digits: d at (2 + 15d, 37), 12 x 16.
constexpr int kStageDigitLeft = 2, kStageDigitTop = 37, kStageDigitPitch = 15;
constexpr int kStageDigitW = 12, kStageDigitH = 16;
constexpr int kStageX = 745, kMaxStageX = 768, kStageDigitY = 80;
// Stage buttons: look l at (26l, 11) for next and (26l, 23) for prev, 26 x 11.
constexpr int kBtnW = 26, kBtnH = 11, kNextSrcTop = 11, kPrevSrcTop = 23;
constexpr int kBtnX = 716, kNextY = 77, kPrevY = 89;
// The rows of character c.
constexpr int kScoreUnitsX = 764, kTotalUnitsX = 769;
constexpr int RowTop(int c) { return 46 * c; }
constexpr int kScoreDy = 146, kTotalDy = 156, kLabelDy = 134;
// Labels: fresh at (0, 56), used at (44, 56), 43 x 11, drawn at (737, 46c + 134).
constexpr int kLabelFreshLeft = 0, kLabelUsedLeft = 44, kLabelTop = 56, kLabelW = 43, kLabelH = 11;
constexpr int kLabelX = 737;
// Portrait: mood block 100 px, frame 25 px, rows 112 px; drawn at (710, 436).
constexpr int kMoodW = 100, kFrameW = 25, kPortraitH = 112, kPortraitX = 710, kPortraitY = 436;
constexpr int kIdleMood = 3;

int DigitCount(int32_t n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

void TMarovaneFm::DrawDigit(int x, int y, int d, Bitmap& target) {
  CopyRect(target, x, y, PartsBmp,
           BoxRect(kDigitLeft + kDigitPitch * d, kDigitTop, kDigitW, kDigitH));
}

// Intended: only the number's own cells are drawn; callers that shrink a number erase first.
void TMarovaneFm::DrawNumber(int x, int y, int32_t n, Bitmap& target) {
  const std::string text = std::to_string(n);
  for (int k = 1; k <= static_cast<int>(text.size()); ++k)
    DrawDigit(x - kDigitPitch * (k - 1), y, text[text.size() - k] - '0', target);
}

void TMarovaneFm::EraseNumber(int x, int y, int32_t n, Bitmap& target) {
  for (int k = 1; k <= DigitCount(n); ++k) DrawDigit(x - kDigitPitch * (k - 1), y, kBlankGlyph, target);
}

void TMarovaneFm::DrawCharNumbers(int c, Bitmap& target) {
  DrawNumber(kScoreUnitsX, RowTop(c) + kScoreDy, Score[c], target);
  DrawNumber(kTotalUnitsX, RowTop(c) + kTotalDy, Total[c], target);
}

void TMarovaneFm::EraseCharScore(int c, Bitmap& target) {
  EraseNumber(kScoreUnitsX, RowTop(c) + kScoreDy, ScoreCap, target);
}

void TMarovaneFm::DrawStageDigit(int x, int y, int d) {
  const Rect src = BoxRect(kStageDigitLeft + kStageDigitPitch * d, kStageDigitTop, kStageDigitW,
                           kStageDigitH);
  CopyRect(SkinBmp, x, y, PartsBmp, src);
  CopyRect(Window(), x, y, PartsBmp, src);
}

void TMarovaneFm::DrawMaxStage() { DrawStageDigit(kMaxStageX, kStageDigitY, MaxStage); }

void TMarovaneFm::DrawStage() { DrawStageDigit(kStageX, kStageDigitY, Stage); }

void TMarovaneFm::DrawNextBtn(int look, Bitmap& target) {
  NextBtnState = look;
  CopyRect(target, kBtnX, kNextY, PartsBmp, BoxRect(kBtnW * look, kNextSrcTop, kBtnW, kBtnH));
}

void TMarovaneFm::DrawPrevBtn(int look, Bitmap& target) {
  PrevBtnState = look;
  CopyRect(target, kBtnX, kPrevY, PartsBmp, BoxRect(kBtnW * look, kPrevSrcTop, kBtnW, kBtnH));
}

void TMarovaneFm::DrawStageBtns(Bitmap& target) {
  DrawNextBtn(NextEnabled ? 1 : 0, target);
  DrawPrevBtn(PrevEnabled ? 1 : 0, target);
}

void TMarovaneFm::DrawCharLabel(int c) {
  const Rect src = BoxRect(CharFresh[c] ? kLabelFreshLeft : kLabelUsedLeft, kLabelTop, kLabelW,
                           kLabelH);
  CopyRect(SkinBmp, kLabelX, RowTop(c) + kLabelDy, PartsBmp, src);
  CopyRect(Window(), kLabelX, RowTop(c) + kLabelDy, PartsBmp, src);
  // Intended: the first label redraw after start-up keeps the heart the total earned; every
  // later one empties it.
  if (HeartInit[c])
    Heart[c] = 0;
  else
    HeartInit[c] = true;
  DrawHeart(Window(), c);
  if (c == ReadyChar) ClearReady();
}

void TMarovaneFm::DrawPortrait(bool top, int mood, int frame, Bitmap& target) {
  CopyRect(target, kPortraitX, kPortraitY, PortraitBmp,
           BoxRect(kMoodW * mood + kFrameW * frame, top ? 0 : kPortraitH, kFrameW, kPortraitH));
}

void TMarovaneFm::DrawPortraitIdle(Bitmap& target) {
  DrawPortrait(true, kIdleMood, Score[SelChar] == 0 ? 2 : 3, target);
}

}  // namespace marovane
