// The HUD on the skin: digits and counters, stage digits and buttons, labels, the portrait.
#include <string>

#include "app/lunko_u.h"
#include "hud/skin_layout.h"

namespace marovane {

namespace {

// Where the pictures come from in the sheets; where they go is the skin's layout.
// Small digits in PartsBmp: digit d at (79 + 7d, 20), 6 x 7; glyph 10 is the blank.
constexpr int kDigitLeft = 79, kDigitTop = 20, kDigitPitch = 7, kDigitW = 6, kDigitH = 7;
constexpr int kBlankGlyph = 10;
// Stage digits: d at (2 + 15d, 37), 12 x 16.
constexpr int kStageDigitLeft = 2, kStageDigitTop = 37, kStageDigitPitch = 15;
// Stage buttons: look l at (26l, 11) for next and (26l, 23) for prev, 26 x 11.
constexpr int kNextSrcTop = 11, kPrevSrcTop = 23;
// Labels: fresh at (0, 56), used at (44, 56), 43 x 11.
constexpr int kLabelFreshLeft = 0, kLabelUsedLeft = 44, kLabelTop = 56;
// Portrait: mood block 100 px, frame 25 px, one row of 112 px for each look.
constexpr int kMoodW = 100;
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
    DrawDigit(x - skin::kDigitAdvance * (k - 1), y, text[text.size() - k] - '0', target);
}

void TMarovaneFm::EraseNumber(int x, int y, int32_t n, Bitmap& target) {
  for (int k = 1; k <= DigitCount(n); ++k)
    DrawDigit(x - skin::kDigitAdvance * (k - 1), y, kBlankGlyph, target);
}

void TMarovaneFm::DrawCharNumbers(int c, Bitmap& target) {
  const SkinPoint score = skin::ScoreUnits(c), total = skin::TotalUnits(c);
  DrawNumber(score.x, score.y, Score[c], target);
  DrawNumber(total.x, total.y, Total[c], target);
}

void TMarovaneFm::EraseCharScore(int c, Bitmap& target) {
  const SkinPoint score = skin::ScoreUnits(c);
  EraseNumber(score.x, score.y, ScoreCap, target);
}

void TMarovaneFm::DrawStageDigit(int x, int y, int d) {
  const Rect src = BoxRect(kStageDigitLeft + kStageDigitPitch * d, kStageDigitTop,
                           skin::kStageDigit.w, skin::kStageDigit.h);
  CopyRect(SkinBmp, x, y, PartsBmp, src);
  CopyRect(Window(), x, y, PartsBmp, src);
}

void TMarovaneFm::DrawMaxStage() {
  DrawStageDigit(skin::kMaxStageDigit.left, skin::kMaxStageDigit.top, MaxStage);
}

void TMarovaneFm::DrawStage() { DrawStageDigit(skin::kStageDigit.left, skin::kStageDigit.top, Stage); }

void TMarovaneFm::DrawNextBtn(int look, Bitmap& target) {
  NextBtnState = look;
  const SkinBox& b = skin::kNextBtn;
  CopyRect(target, b.left, b.top, PartsBmp, BoxRect(b.w * look, kNextSrcTop, b.w, b.h));
}

void TMarovaneFm::DrawPrevBtn(int look, Bitmap& target) {
  PrevBtnState = look;
  const SkinBox& b = skin::kPrevBtn;
  CopyRect(target, b.left, b.top, PartsBmp, BoxRect(b.w * look, kPrevSrcTop, b.w, b.h));
}

void TMarovaneFm::DrawStageBtns(Bitmap& target) {
  DrawNextBtn(NextEnabled ? 1 : 0, target);
  DrawPrevBtn(PrevEnabled ? 1 : 0, target);
}

void TMarovaneFm::DrawCharLabel(int c) {
  const SkinBox label = skin::Label(c);
  const Rect src =
      BoxRect(CharFresh[c] ? kLabelFreshLeft : kLabelUsedLeft, kLabelTop, label.w, label.h);
  CopyRect(SkinBmp, label.left, label.top, PartsBmp, src);
  CopyRect(Window(), label.left, label.top, PartsBmp, src);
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
  const SkinBox& p = skin::kPortrait;
  CopyRect(target, p.left, p.top, PortraitBmp,
           BoxRect(kMoodW * mood + p.w * frame, top ? 0 : p.h, p.w, p.h));
}

void TMarovaneFm::DrawPortraitIdle(Bitmap& target) {
  DrawPortrait(true, kIdleMood, Score[SelChar] == 0 ? 2 : 3, target);
}

}  // namespace marovane
