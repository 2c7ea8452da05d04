// The stamp through the four shapes, the cells it marks, and the covered-cells count.
#include <gtest/gtest.h>

#include <set>

#include "support/carry_rig.h"

namespace marovane {
namespace {

using testing::CarryRig;
using testing::kPartsTag;
using testing::PlaceOf;
using testing::RevealColour;
using testing::StampFrameBlack;
using testing::WorldColour;

struct StampCase {
  const char* what;
  int x, y;
};

// Compares every pixel of the world, so a stamp that spills outside its shape or wraps round an
// edge is found as surely as one that misses part of it.
TEST(CarryStamp, ChangesExactlyThePixelsUnderTheShapeInsideThePicture) {
  const StampCase cases[] = {
      {"mid picture", 700, 300},
      {"top-left corner", 0, 0},
      {"bottom-right corner, one past the last pixel", WorldMaxX, WorldMaxY},
      {"right edge", WorldMaxX, 300},
      {"bottom edge", 20, WorldMaxY},
      {"near the top", 600, 10},
  };
  for (const auto& c : cases) {
    std::set<int> shapes;  // every shape once, near every edge
    for (uint64_t seed = 1; seed <= 40 && shapes.size() < 4; ++seed) {
      CarryRig rig(seed);
      auto& fm = rig.fm;
      // Copied before the stamp so that the test can make the same draw and know which shape to
      // expect.
      Pcg32 rng = fm.Rng;
      const int f = static_cast<int>(rng.Below(4));
      // A shape already tried at this place is skipped before the stamp, which spares another
      // comparison of the whole picture.
      if (!shapes.insert(f).second) continue;
      fm.StampAt(c.x, c.y);
      EXPECT_EQ(fm.Rng.state, rng.state) << c.what << ": one draw, Random(4)";
      EXPECT_EQ(fm.ObjX[kStampSlot], c.x);
      EXPECT_EQ(fm.ObjY[kStampSlot], c.y);
      // The box is not clipped to the picture. It starts 35 pixels before the centre, so a stamp
      // at (0, 0) has its left and top at -35, and one at (700, 300) starts at (665, 265).
      EXPECT_EQ(fm.ObjRect[kStampSlot], BoxRect(c.x - 35, c.y - 35, 71, 71)) << c.what;
      // The stamp must leave the world bitmap in plain copy mode, or later drawing onto it would
      // combine pixels instead of replacing them.
      EXPECT_EQ(fm.WorldBmp.mode, CopyMode::SrcCopy) << c.what;
      int revealed = 0;
      for (int y = 0; y < WorldMaxY; ++y)
        for (int x = 0; x < WorldMaxX; ++x) {
          const int fx = x - (c.x - 35), fy = y - (c.y - 35);
          const bool inShape =
              0 <= fx && fx < 71 && 0 <= fy && fy < 71 && StampFrameBlack(f, fx, fy);
          const uint32_t want = inShape ? RevealColour(x, y) : WorldColour(x, y);
          ASSERT_EQ(fm.WorldBmp.Pixel(x, y), want)
              << c.what << " seed " << seed << " frame " << f << " at " << x << "," << y;
          revealed += inShape;
        }
      // Guards against an empty proof: if the shape missed the picture altogether, the pixel
      // comparison would pass without testing the reveal.
      EXPECT_GT(revealed, 0) << c.what;
    }
    EXPECT_EQ(shapes.size(), 4u) << c.what;
  }
}

TEST(CarryStamp, WhitePartsOfTheFrameLeaveTheWorldEvenWhereTheHiddenPictureDiffers) {
  CarryRig rig;
  auto& fm = rig.fm;
  // A full copy from before the stamp, to compare the untouched pixels with.
  const Bitmap world = fm.WorldBmp;
  fm.StampAt(400, 400);
  // The frame's corners are white in every shape; the hidden picture differs there.
  for (const Point p : {Point{365, 435}, Point{435, 435}, Point{435, 366}}) {
    // Checks the premise first. If the hidden picture had the same colour here, the next check
    // could not tell a white part from a revealed one.
    EXPECT_NE(fm.RevealBmp.Pixel(p.x, p.y), world.Pixel(p.x, p.y));
    EXPECT_EQ(fm.WorldBmp.Pixel(p.x, p.y), world.Pixel(p.x, p.y));
  }
}

struct CellCase {
  const char* what;
  int x, y, index;
};

// A cell is 100 pixels square and its index is column times 35 plus row, so (699, 150) is cell (6,
// 1) at 211. One pixel further right is cell (7, 1) at 246, although both shapes cover nearly the
// same pixels.
TEST(CarryStamp, MarksOnlyTheCellOfItsCentre) {
  const CellCase cases[] = {
      {"origin", 0, 0, 0},
      {"the far corner: column 15, row 6", WorldMaxX, WorldMaxY, 15 * 35 + 6},
      {"shape spills right, centre in (6, 1)", 699, 150, 6 * 35 + 1},
      {"centre in (7, 1)", 700, 150, 7 * 35 + 1},
      {"last pixel of (4, 2)", 499, 299, 4 * 35 + 2},
      {"column first, then row", 150, 650, 1 * 35 + 6},
  };
  for (const auto& c : cases) {
    CarryRig rig;
    rig.fm.StampAt(c.x, c.y);
    // Each case has a fresh rig, and all other indices must be 0. Swapping column and row would
    // therefore fail: (150, 650) belongs at 41, not at 211.
    for (int i = 0; i < kCellCols * kCellCols; ++i)
      ASSERT_EQ(rig.fm.CellGrid[static_cast<size_t>(i)], i == c.index ? 1 : 0)
          << c.what << " index " << i;
  }
}

// The centre of target cell k of stage 1.
Point TargetCentre(int k) {
  // Stages count from 1 and the rows of the table from 0, so row 0 holds the targets of stage 1.
  const Cell cell = TargetCells[0][static_cast<size_t>(k)];
  return {cell.col * 100 + 50, cell.row * 100 + 50};
}

Point CellsGaugeSource(TMarovaneFm& fm) {
  return PlaceOf(fm.Window().Pixel(667, 106), kPartsTag);
}

TEST(CarryCells, CountTakesTargetsOnlyAndEachOnce) {
  CarryRig rig;
  auto& fm = rig.fm;
  // Two stamps on one target cell, one on a cell that is no target of stage 1.
  fm.StampAt(TargetCentre(0).x, TargetCentre(0).y);
  // Moves the centre but stays in the same cell: from (650, 150) to (670, 130), still column 6,
  // row 1.
  fm.StampAt(TargetCentre(0).x + 20, TargetCentre(0).y - 20);
  fm.StampAt(50, 50);
  fm.CountCells();
  EXPECT_EQ(fm.CellsDone, 1);
  EXPECT_EQ(CellsGaugeSource(fm), (Point{70, 0}));
  EXPECT_EQ(PlaceOf(fm.Window().Pixel(748, 104), kPartsTag), (Point{79, 12}));
  EXPECT_FALSE(fm.NextEnabled);

  // An unchanged count draws nothing.
  fm.Window().SetSize(788, 567);
  fm.CountCells();
  // Black at the gauge's place shows that the second count did not draw it again.
  EXPECT_EQ(fm.Window().Pixel(667, 106), kBlack);
}

TEST(CarryCells, CountFollowsTheStageRow) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.Stage = 2;
  fm.StampAt(TargetCentre(0).x, TargetCentre(0).y);  // (6, 1): a target of stage 1 only
  fm.StampAt(950, 250);                              // (9, 2): a target of stage 2
  fm.StampAt(1250, 350);                             // (12, 3)
  fm.CountCells();
  // The stamp on the stage 1 target leaves its mark in the grid but is not counted, because the
  // count reads the row of the current stage.
  EXPECT_EQ(fm.CellsDone, 2);
}

TEST(CarryCells, FifteenthTargetLightsTheNextMarkAndEnablesNext) {
  CarryRig rig;
  auto& fm = rig.fm;
  // One short of the fifteen needed, so the next stamp tests the exact limit.
  for (int k = 0; k < 14; ++k) fm.StampAt(TargetCentre(k).x, TargetCentre(k).y);
  fm.CountCells();
  EXPECT_EQ(fm.CellsDone, 14);
  EXPECT_FALSE(fm.NextEnabled);
  fm.StampAt(TargetCentre(14).x, TargetCentre(14).y);
  EXPECT_EQ(fm.CellsDone, 14);  // the stamp itself does not count
  fm.CountCells();
  EXPECT_EQ(fm.CellsDone, 15);
  EXPECT_TRUE(fm.NextEnabled);
  EXPECT_EQ(CellsGaugeSource(fm), (Point{0, 0}));
  EXPECT_EQ(PlaceOf(fm.Window().Pixel(748, 104), kPartsTag), (Point{112, 12}));
}

TEST(CarryCells, CheckCountsOneStampInFourAndDrainsGaugeBOtherwise) {
  int counted = 0;
  CarryRig rig;
  auto& fm = rig.fm;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    fm.Rng.Seed(seed);
    fm.GaugeB = 10;
    // The grid keeps its marks from seed to seed, so the count is put back to 0 to show whether
    // this check counted again. The same cell is stamped each time, so the result is at most 1.
    fm.CellsDone = 0;
    fm.StampAt(TargetCentre(3).x, TargetCentre(3).y);
    // Copied after the stamp, which makes a draw of its own for the shape. A copy taken earlier
    // would be one draw behind.
    Pcg32 rng = fm.Rng;
    const bool wantCounted = rng.Below(4) == 0;
    const bool got = fm.CellCheckOrDrain();
    EXPECT_EQ(fm.Rng.state, rng.state) << seed;
    ASSERT_EQ(got, wantCounted) << seed;
    EXPECT_EQ(fm.CellsDone, got ? 1 : 0) << seed;
    EXPECT_EQ(fm.GaugeB, got ? 10 : 9) << seed;
    if (!got) {
      // A drain must also redraw gauge B in the window, not just lower its value.
      EXPECT_EQ(PlaceOf(fm.Window().Pixel(701, 130), kPartsTag), (Point{44, 5}));
    }
    counted += got;
  }
  // One in four of 200 seeds is about 50. The seeds are fixed, so the result is the same on every
  // run, and the wide limits leave room for chance in that one set.
  EXPECT_GT(counted, 30);
  EXPECT_LT(counted, 75);
}

}  // namespace
}  // namespace marovane
