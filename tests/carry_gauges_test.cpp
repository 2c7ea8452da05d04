// Gauges A, B and the covered-cells gauge, hearts and the ready state, and the burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "support/carry_rig.h"

namespace marovane {
namespace {

using testing::CarryRig;
using testing::kDotRed;
using testing::kParts2Tag;
using testing::kPartsTag;
using testing::kSkinTag;
using testing::PlaceOf;
using testing::WorldColour;

enum class Gauge { A, B, Cells };

struct GaugeCase {
  Gauge gauge;
  int start, value, want;
};

// Where each gauge is drawn, and which left edge of its strip a value shows.
struct GaugePlace {
  int x, y, w, h, stripTop;
  int (*stripLeft)(int);
};
GaugePlace PlaceOfGauge(Gauge g) {
  switch (g) {
    case Gauge::A: return {716, 143, 62, 2, 3, [](int v) { return 62 - v; }};
    case Gauge::B: return {701, 130, 79, 6, 5, [](int v) { return 80 - 4 * v; }};
    default: return {667, 106, 75, 3, 0, [](int v) { return 75 - 5 * v; }};
  }
}

TEST(CarryGauges, SetterRuleAddsSmallValuesSetsOthersAndClamps) {
  const GaugeCase cases[] = {
      // gauge A, bound 62
      {Gauge::A, 10, 99, 62},    // full
      {Gauge::A, 30, 40, 62},    // a move's gain is capped
      {Gauge::A, 10, 40, 50},
      {Gauge::A, 0, -1, 0},      // stays empty
      {Gauge::A, 30, 0, 30},     // redraw only
      {Gauge::A, 30, 62, 62},    // the bound itself still adds
      {Gauge::A, 30, -62, 0},
      {Gauge::A, 30, 63, 62},    // a setting: 63 clamps
      {Gauge::A, 30, 120, 20},   // n + 100 sets n
      {Gauge::A, 30, -150, 0},   // the remainder keeps the sign, then clamps
      // gauge B, bound 20
      {Gauge::B, 5, 110, 10},
      {Gauge::B, 19, 118, 18},
      {Gauge::B, 7, 100, 0},
      {Gauge::B, 3, 21, 20},     // 21 is a setting (21), clamped to 20
      {Gauge::B, 3, 20, 20},     // 20 adds
      {Gauge::B, 19, 1, 20},
      {Gauge::B, 20, 1, 20},
      {Gauge::B, 1, -1, 0},
      {Gauge::B, 0, -1, 0},
      {Gauge::B, 12, 0, 12},
      // covered cells, bound 15
      {Gauge::Cells, 3, 16, 15},  // a setting of 16, clamped
      {Gauge::Cells, 0, -1, 0},
      {Gauge::Cells, 9, 100, 0},
      {Gauge::Cells, 4, 115, 15},
      {Gauge::Cells, 4, 15, 15},
      {Gauge::Cells, 4, 2, 6},
      {Gauge::Cells, 4, 0, 4},
  };
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    Bitmap& target = fm.Window();
    int32_t* gauge = nullptr;
    switch (c.gauge) {
      case Gauge::A: gauge = &fm.GaugeA; break;
      case Gauge::B: gauge = &fm.GaugeB; break;
      case Gauge::Cells: gauge = &fm.CellsDone; break;
    }
    *gauge = c.start;
    switch (c.gauge) {
      case Gauge::A: fm.SetGaugeA(c.value, target); break;
      case Gauge::B: fm.SetGaugeB(c.value, target); break;
      case Gauge::Cells: fm.SetCellsGauge(c.value, target); break;
    }
    const auto what = ::testing::Message() << "gauge " << static_cast<int>(c.gauge) << " at "
                                           << c.start << " with " << c.value;
    EXPECT_EQ(*gauge, c.want) << what;
    // The whole bar shows the strip from the value's left edge, on the given target.
    const GaugePlace p = PlaceOfGauge(c.gauge);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const Point src = PlaceOf(target.Pixel(p.x + x, p.y + y), kPartsTag);
        ASSERT_EQ(src, (Point{p.stripLeft(c.want) + x, p.stripTop + y}))
            << what << " at bar pixel " << x << "," << y;
      }
    // Nothing beside the bar is drawn, apart from the next mark of the cells gauge.
    EXPECT_EQ(PlaceOf(target.Pixel(p.x - 1, p.y), kPartsTag), (Point{-1, -1})) << what;
    EXPECT_EQ(PlaceOf(target.Pixel(p.x + p.w, p.y + p.h - 1), kPartsTag), (Point{-1, -1}))
        << what;
  }
}

TEST(CarryGauges, SettersDrawOnTheTargetTheyAreGiven) {
  CarryRig rig;
  auto& fm = rig.fm;
  const Bitmap windowBefore = fm.Window();
  fm.GaugeA = 10;
  fm.SetGaugeA(99, fm.SkinBmp);
  fm.SetGaugeB(100, fm.SkinBmp);
  EXPECT_TRUE(fm.Window().SamePixels(windowBefore));
  EXPECT_EQ(PlaceOf(fm.SkinBmp.Pixel(716, 143), kPartsTag), (Point{0, 3}));
  EXPECT_EQ(PlaceOf(fm.SkinBmp.Pixel(701, 130), kPartsTag), (Point{80, 5}));
}

TEST(CarryGauges, NextMarkLightsOnlyAtFifteen) {
  for (int n : {0, 14, 15}) {
    CarryRig rig;
    rig.fm.SetCellsGauge(n + 100, rig.fm.Window());
    const int markX = n == 15 ? 112 : 79;
    EXPECT_EQ(PlaceOf(rig.fm.Window().Pixel(748, 104), kPartsTag), (Point{markX, 12})) << n;
    EXPECT_EQ(PlaceOf(rig.fm.Window().Pixel(780, 110), kPartsTag), (Point{markX + 32, 18}))
        << n;
  }
}

// ---- hearts and the ready state ----

Point HeartBarSource(TMarovaneFm& fm, int c) {
  return PlaceOf(fm.Window().Pixel(691, 46 * c + 139), kParts2Tag);
}

TEST(CarryHearts, FortyFirstRaiseMakesReadyAndFurtherRaisesHoldTheTop) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.Heart[2] = 41;
  EXPECT_TRUE(fm.RaiseHeart(2));
  EXPECT_EQ(fm.Heart[2], 42);
  EXPECT_EQ(fm.ReadyChar, 2);
  EXPECT_EQ(HeartBarSource(fm, 2), (Point{0, 3}));  // the full bar of character 2

  // At the top: no change to c, but the others are still pulled back.
  fm.Heart[1] = 40;
  fm.Heart[3] = 33;
  const Bitmap before = fm.Window();
  EXPECT_FALSE(fm.RaiseHeart(2));
  EXPECT_EQ(fm.Heart[2], 42);
  EXPECT_EQ(fm.ReadyChar, 2);
  EXPECT_EQ(fm.Heart[1], 32);
  EXPECT_EQ(fm.Heart[3], 32);
  EXPECT_EQ(HeartBarSource(fm, 1), (Point{10, 0}));
  EXPECT_EQ(HeartBarSource(fm, 3), (Point{10, 6}));
  EXPECT_EQ(fm.Window().Pixel(691, 46 * 2 + 139), before.Pixel(691, 46 * 2 + 139));
}

TEST(CarryHearts, RaiseBelowTheTopRedrawsAndReturnsFalse) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.Heart[3] = 12;
  fm.Heart[1] = 32;  // exactly 32 is left alone
  EXPECT_FALSE(fm.RaiseHeart(3));
  EXPECT_EQ(fm.Heart[3], 13);
  EXPECT_EQ(fm.Heart[1], 32);
  EXPECT_EQ(fm.ReadyChar, 0);
  EXPECT_EQ(HeartBarSource(fm, 3), (Point{29, 6}));
  EXPECT_EQ(HeartBarSource(fm, 1), (Point{-1, -1}));  // not drawn
}

TEST(CarryHearts, RaisingAnotherPullsTheReadyOneBackAndClearsItsMarkFirst) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.Heart[2] = 42;
  fm.ReadyChar = 2;
  fm.SparkAge = {3, 4, 5};
  fm.DrawReadyMark(1);
  EXPECT_EQ(PlaceOf(fm.Window().Pixel(671, 46 * 2 + 138), kParts2Tag), (Point{13, 23}));
  fm.Heart[1] = 41;
  EXPECT_TRUE(fm.RaiseHeart(1));
  EXPECT_EQ(fm.Heart[2], 32);
  EXPECT_EQ(fm.Heart[1], 42);
  EXPECT_EQ(fm.ReadyChar, 1);  // cleared for 2, then set for 1
  EXPECT_EQ(fm.SparkAge, (std::array<int32_t, 3>{0, 0, 0}));
  // The mark of 2 is the skin again.
  EXPECT_EQ(PlaceOf(fm.Window().Pixel(671, 46 * 2 + 138), kSkinTag), (Point{671, 230}));
  EXPECT_EQ(HeartBarSource(fm, 2), (Point{10, 3}));
}

TEST(CarryHearts, ClearReadyRestoresEveryMarkAreaFromTheSkin) {
  CarryRig rig;
  auto& fm = rig.fm;
  for (int c = 1; c <= 3; ++c) {
    fm.ReadyChar = c;
    fm.DrawReadyMark(c - 1);
  }
  fm.ReadyChar = 3;
  fm.SparkAge = {1, 1, 1};
  fm.ClearReady();
  EXPECT_EQ(fm.ReadyChar, 0);
  EXPECT_EQ(fm.SparkAge, (std::array<int32_t, 3>{0, 0, 0}));
  for (int c = 1; c <= 3; ++c)
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 13; ++x) {
        const int wx = 671 + x, wy = 46 * c + 138 + y;
        ASSERT_EQ(PlaceOf(fm.Window().Pixel(wx, wy), kSkinTag), (Point{wx, wy})) << c;
      }
  // Just the 13 x 14 areas: the pixel beside the mark was never touched.
  EXPECT_EQ(fm.Window().Pixel(684, 46 + 138), kBlack);
}

TEST(CarryHearts, ReadyMarkFramesComeFromTheCharactersBand) {
  CarryRig rig;
  auto& fm = rig.fm;
  for (int c = 1; c <= 3; ++c)
    for (int frame = 0; frame < 3; ++frame) {
      fm.ReadyChar = c;
      fm.DrawReadyMark(frame);
      EXPECT_EQ(PlaceOf(fm.Window().Pixel(671, 46 * c + 138), kParts2Tag),
                (Point{13 * frame, 14 * c - 5}));
      EXPECT_EQ(PlaceOf(fm.Window().Pixel(683, 46 * c + 151), kParts2Tag),
                (Point{13 * frame + 12, 14 * c + 8}));
    }
}

// ---- the burst ----

// The dots (centre, size) a burst of heading h at (x, y) paints, drawn from `rng`.
std::vector<std::pair<Point, int>> ExpectedDots(Pcg32& rng, int h, int x, int y) {
  auto spread = [&](int n) { return rng.Below(2 * n + 1) - n; };
  int dx = -DirVec[h].dx;
  if (dx == 0) dx = spread(5);
  int dy = -DirVec[h].dy;
  if (dy == 0) dy = spread(5);
  int px = x + 2 * dx;
  px += spread(2);
  int py = y + 2 * dy;
  py += spread(2);
  dx /= 3;
  dy /= 3;
  std::vector<std::pair<Point, int>> dots;
  auto drift = [&] {
    px += dx;
    px += spread(2);
    py += dy;
    py += spread(2);
  };
  drift();
  dots.push_back({{px, py}, 1});
  for (int i = 0; i < 5; ++i) {
    drift();
    const int size = 1 + static_cast<int>(rng.Below(2));
    dots.push_back({{px, py}, size});
  }
  drift();
  dots.push_back({{px, py}, 3});
  for (int i = 0; i < 5; ++i) {
    const int ry = spread(3);
    const int rx = spread(3);
    dots.push_back({{px + rx, py + ry}, 1});
  }
  return dots;
}

struct BurstCase {
  const char* what;
  int heading, x, y;
};

TEST(CarryBurst, TwelveDotsWhereTheSeededDrawPutsThemClippedAtTheEdge) {
  const BurstCase cases[] = {
      {"right, mid picture", 2, 700, 300},
      {"up-right, mid picture", 1, 700, 300},
      {"up, trail down", 0, 400, 100},
      {"left at the right edge: the trail runs past it", 6, 1530, 300},
      {"down at the top edge: the trail runs above it", 4, 200, 2},
      {"up-left in the bottom-right corner", 7, WorldMaxX, WorldMaxY},
  };
  for (uint64_t seed : {1u, 7u, 99u})
    for (const auto& c : cases) {
      CarryRig rig(seed);
      auto& fm = rig.fm;
      fm.Active = -1;
      fm.ObjDir[-1] = c.heading;
      fm.ObjX[-1] = c.x;
      fm.ObjY[-1] = c.y;
      Pcg32 rng = fm.Rng;
      const auto dots = ExpectedDots(rng, c.heading, c.x, c.y);
      ASSERT_EQ(dots.size(), 12u);
      std::set<std::pair<int, int>> red;
      for (const auto& [p, size] : dots)
        for (int y = p.y - size / 2; y < p.y - size / 2 + size; ++y)
          for (int x = p.x - size / 2; x < p.x - size / 2 + size; ++x)
            if (0 <= x && x < WorldMaxX && 0 <= y && y < WorldMaxY) red.insert({x, y});
      fm.Burst();
      EXPECT_EQ(fm.Rng.state, rng.state) << c.what << ": the burst took other draws";
      int changed = 0;
      for (int y = 0; y < WorldMaxY; ++y)
        for (int x = 0; x < WorldMaxX; ++x) {
          const uint32_t p = fm.WorldBmp.Pixel(x, y);
          if (p == WorldColour(x, y)) continue;
          ++changed;
          ASSERT_EQ(p, kDotRed) << c.what << " at " << x << "," << y;
          ASSERT_TRUE(red.count({x, y})) << c.what << " stray dot at " << x << "," << y;
        }
      EXPECT_EQ(changed, static_cast<int>(red.size())) << c.what << " seed " << seed;
    }
}

TEST(CarryBurst, RightHeadingTrailRunsLeftFromAboutThirtyPixelsBehind) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    CarryRig rig(seed);
    auto& fm = rig.fm;
    fm.Active = -2;
    fm.ObjDir[-2] = 2;
    fm.ObjX[-2] = 700;
    fm.ObjY[-2] = 300;
    fm.Burst();
    // Start 30 (+-2) left, a drift of 5 (+-2) before each of the first seven dots, and the
    // spray at most 3 around the end; vertically a spread of 5 per drift at most.
    int minX = WorldMaxX, maxX = 0, minY = WorldMaxY, maxY = 0, red = 0;
    for (int y = 0; y < WorldMaxY; ++y)
      for (int x = 0; x < WorldMaxX; ++x)
        if (fm.WorldBmp.Pixel(x, y) == kDotRed) {
          ++red;
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_LE(maxX, 700 - 30 + 2 - 5 + 2) << seed;
    EXPECT_GE(minX, 700 - 30 - 2 - 7 * 7 - 3 - 1) << seed;
    EXPECT_LE(maxX - minX, 7 * 7 + 3 + 4) << seed;
    EXPECT_GE(minY, 300 - 2 - 7 * (1 + 2) - 3 - 1) << seed;
    EXPECT_LE(maxY, 300 + 2 + 7 * (1 + 2) + 3 + 1) << seed;
    EXPECT_GE(red, 9) << seed;  // the 3 x 3 end dot alone
  }
}

}  // namespace
}  // namespace marovane
