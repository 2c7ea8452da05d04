// The stamina (gauge A) and the catch gauge (B), the heart bars and the ready state, and the
// burst of dots.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"
#include "hud/skin_layout.h"

namespace marovane {

namespace {

// The strips in the sheets, read through a window of the gauge's size on the skin.
constexpr int kGaugeAStripTop = 3;  // the full colour, then the empty one, in PartsBmp
constexpr int kGaugeBStripTop = 5;
constexpr int kGaugeBUnlitStart = 80;  // where the unlit half of the strip begins
constexpr int kGaugeBSegment = 4;      // lit pixels per unit

constexpr int kHeartPullBack = 32;  // no other heart stays above this once one rises
constexpr int kHeartRowsPerChar = 3;  // in Parts2Bmp

constexpr int kMarkBandH = 14, kMarkBandOffset = 5;  // band of c starts at row 14 c - 5

constexpr int kDotX = 148, kDotY = 14;

}  // namespace

void TMarovaneFm::SetGaugeA(int value, Bitmap& target) {
  ApplyGaugeValue(GaugeA, value, kGaugeABound);
  const SkinBox& g = skin::kGaugeA;
  CopyRect(target, g.left, g.top, PartsBmp,
           BoxRect(kGaugeABound - GaugeA, kGaugeAStripTop, g.w, g.h));
}

void TMarovaneFm::SetGaugeB(int value, Bitmap& target) {
  ApplyGaugeValue(GaugeB, value, kGaugeBBound);
  const SkinBox& g = skin::kGaugeB;
  CopyRect(target, g.left, g.top, PartsBmp,
           BoxRect(kGaugeBUnlitStart - kGaugeBSegment * GaugeB, kGaugeBStripTop, g.w, g.h));
}

void TMarovaneFm::DrawHeart(Bitmap& target, int c) {
  const SkinBox bar = skin::HeartBar(c);
  CopyRect(target, bar.left, bar.top, Parts2Bmp,
           BoxRect(kHeartFull - Heart[c], kHeartRowsPerChar * (c - 1), bar.w, bar.h));
}

bool TMarovaneFm::RaiseHeart(int c) {
  // Only the heart being raised may stand above the pull-back level.
  for (int i = 1; i <= CharCount; ++i) {
    if (i == c || Heart[i] <= kHeartPullBack) continue;
    if (i == ReadyChar) ClearReady();
    Heart[i] = kHeartPullBack;
    DrawHeart(Window(), i);
  }
  if (Heart[c] >= kHeartFull) return false;
  ++Heart[c];
  DrawHeart(Window(), c);
  if (Heart[c] < kHeartFull) return false;
  ReadyChar = c;
  return true;
}

void TMarovaneFm::ClearReady() {
  ReadyChar = 0;
  for (auto& age : SparkAge) age = 0;
  for (int c = 1; c <= CharCount; ++c) {
    const SkinBox mark = skin::ReadyMark(c);
    CopyRect(Window(), mark.left, mark.top, SkinBmp,
             BoxRect(mark.left, mark.top, mark.w, mark.h));
  }
}

void TMarovaneFm::DrawReadyMark(int frame) {
  const SkinBox mark = skin::ReadyMark(ReadyChar);
  CopyRect(Window(), mark.left, mark.top, Parts2Bmp,
           BoxRect(mark.w * frame, kMarkBandH * ReadyChar - kMarkBandOffset, mark.w, mark.h));
}

void TMarovaneFm::DrawDot(int x, int y, int size) {
  CopyRect(WorldBmp, x - size / 2, y - size / 2, PartsBmp, BoxRect(kDotX, kDotY, size, size));
}

void TMarovaneFm::Burst() {
  constexpr int kSpread = 5;       // sideways scatter of a straight heading's trail
  constexpr int kJitter = 2;       // wobble of the start and of every drift
  constexpr int kSpray = 3;        // reach of the single pixels around the trail's end
  constexpr int kTrailDots = 5;    // dots of 1 or 2 pixels between the first and the big one
  constexpr int kSprayDots = 5;
  constexpr int kBigDot = 3;

  const int h = ObjDir[Active];
  int dx = -DirVec[h].dx;
  if (dx == 0) dx = RandomSpread(kSpread);
  int dy = -DirVec[h].dy;
  if (dy == 0) dy = RandomSpread(kSpread);
  int px = ObjX[Active] + 2 * dx + RandomSpread(kJitter);
  int py = ObjY[Active] + 2 * dy + RandomSpread(kJitter);
  dx /= 3;  // truncates towards zero
  dy /= 3;
  auto drift = [&] {
    px += dx + RandomSpread(kJitter);
    py += dy + RandomSpread(kJitter);
  };

  drift();
  DrawDot(px, py, 1);
  for (int i = 0; i < kTrailDots; ++i) {
    drift();
    DrawDot(px, py, 1 + Random(2));
  }
  drift();
  DrawDot(px, py, kBigDot);
  for (int i = 0; i < kSprayDots; ++i) {
    const int ry = RandomSpread(kSpray);
    const int rx = RandomSpread(kSpray);
    DrawDot(px + rx, py + ry, 1);
  }
}

}  // namespace marovane
