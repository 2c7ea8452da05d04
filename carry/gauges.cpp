// Gauges A and B, the heart bars and the ready state, and the burst of dots.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"

namespace marovane {

namespace {

constexpr int kGaugeABound = 62;
constexpr int kGaugeAStripTop = 3;
constexpr int kGaugeAX = 716, kGaugeAY = 143, kGaugeAH = 2;

constexpr int kGaugeBBound = 20;
constexpr int kGaugeBStripTop = 5;
constexpr int kGaugeBUnlitStart = 80;  // where the unlit half of the strip begins
constexpr int kGaugeBSegment = 4;      // lit pixels per unit
constexpr int kGaugeBX = 701, kGaugeBY = 130, kGaugeBW = 79, kGaugeBH = 6;

constexpr int kHeartFull = 42;
constexpr int kHeartPullBack = 32;  // no other heart stays above this once one rises
constexpr int kHeartRowsPerChar = 3;
constexpr int kHeartX = 691, kHeartH = 3;

constexpr int kMarkX = 671, kMarkW = 13, kMarkH = 14;
constexpr int kMarkBandH = 14, kMarkBandOffset = 5;  // band of c starts at row 14 c - 5

constexpr int kRowPitch = 46;  // the character panels are 46 pixels apart
constexpr int kHeartRowTop = 139, kMarkRowTop = 138;

constexpr int kDotX = 148, kDotY = 14;

}  // namespace

void TMarovaneFm::SetGaugeA(int value, Bitmap& target) {
  ApplyGaugeValue(GaugeA, value, kGaugeABound);
  CopyRect(target, kGaugeAX, kGaugeAY, PartsBmp,
           BoxRect(kGaugeABound - GaugeA, kGaugeAStripTop, kGaugeABound, kGaugeAH));
}

void TMarovaneFm::SetGaugeB(int value, Bitmap& target) {
  ApplyGaugeValue(GaugeB, value, kGaugeBBound);
  CopyRect(target, kGaugeBX, kGaugeBY, PartsBmp,
           BoxRect(kGaugeBUnlitStart - kGaugeBSegment * GaugeB, kGaugeBStripTop, kGaugeBW,
                   kGaugeBH));
}

void TMarovaneFm::DrawHeart(Bitmap& target, int c) {
  CopyRect(target, kHeartX, kRowPitch * c + kHeartRowTop, Parts2Bmp,
           BoxRect(kHeartFull - Heart[c], kHeartRowsPerChar * (c - 1), kHeartFull, kHeartH));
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
    const int y = kRowPitch * c + kMarkRowTop;
    CopyRect(Window(), kMarkX, y, SkinBmp, BoxRect(kMarkX, y, kMarkW, kMarkH));
  }
}

void TMarovaneFm::DrawReadyMark(int frame) {
  CopyRect(Window(), kMarkX, kRowPitch * ReadyChar + kMarkRowTop, Parts2Bmp,
           BoxRect(kMarkW * frame, kMarkBandH * ReadyChar - kMarkBandOffset, kMarkW, kMarkH));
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
