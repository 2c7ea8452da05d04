// Steps, the clamp, random turns, the heading away from the cursor and the three edge rules.
#include <gtest/gtest.h>

#include "support/form_fixture.h"
#include "testkit/bmp_builder.h"

namespace marovane {
namespace {

using testing::FormFixture;

// The store is static because a reference to it is handed out: it is built on the first call and
// outlives each test's fixture.
const ResourceStore& NoResources() {
  static const ResourceStore store({});
  return store;
}

// Gives the slots distinct straight and diagonal steps, so a step taken from the wrong slot or
// table shows up as a wrong distance. The fixed seed makes the random tests repeatable.
struct EdgeFixture : ::testing::Test {
  FormFixture f{NoResources()};
  void SetUp() override {
    f->Rng.Seed(7);
    f->ObjStep[0] = 12;
    f->ObjDiagStep[0] = 8;
    for (int c = 1; c <= CharCount; ++c) {
      f->ObjStep[c] = 6;
      f->ObjDiagStep[c] = 4;
    }
    for (int s = -9; s <= -1; ++s) f->ObjStep[s] = f->ObjDiagStep[s] = 2;
  }
};

struct StepCase {
  int slot, heading, dx, dy;
};

TEST_F(EdgeFixture, StepObjectMovesBySlotStepsAndHeadingZeroUsesTheDiagonalStep) {
  // Y grows downwards, so heading 0 is up and the numbers run clockwise. Slot 0 moves 8 up but 12
  // down, as heading 0 takes the diagonal step. Headings outside 0 to 7 move nothing, and neither
  // does slot 4, which SetUp gives no steps.
  const StepCase cases[] = {
      {0, 0, 0, -8},  {0, 1, 8, -8},  {0, 2, 12, 0},  {0, 3, 8, 8},   {0, 4, 0, 12},
      {0, 5, -8, 8},  {0, 6, -12, 0}, {0, 7, -8, -8}, {0, -1, 0, 0},  {0, 8, 0, 0},
      {2, 0, 0, -4},  {2, 2, 6, 0},   {2, 4, 0, 6},   {2, 5, -4, 4},  {2, 6, -6, 0},
      {-5, 0, 0, -2}, {-5, 3, 2, 2},  {-5, 4, 0, 2},  {-9, 6, -2, 0}, {-1, 7, -2, -2},
      {4, 0, 0, 0},   {4, 2, 0, 0},   {4, 5, 0, 0},   {1, -1, 0, 0},  {1, 9, 0, 0},
  };
  for (const StepCase& c : cases) {
    f->ObjX[c.slot] = 100;
    f->ObjY[c.slot] = 200;
    f->StepObject(c.slot, c.heading);
    EXPECT_EQ(f->ObjX[c.slot], 100 + c.dx) << "slot " << c.slot << " heading " << c.heading;
    EXPECT_EQ(f->ObjY[c.slot], 200 + c.dy) << "slot " << c.slot << " heading " << c.heading;
  }
}

TEST(ClampToWorld, KeepsBothEndsAndBringsBackOnePast) {
  struct Case {
    int x, y, ex, ey;
  };
  const Case cases[] = {
      {1538, 686, 1538, 686}, {1539, 686, 1538, 686}, {1538, 687, 1538, 686},
      {0, 0, 0, 0},           {-1, 0, 0, 0},          {0, -1, 0, 0},
      {-6, 700, 0, 686},      {2000, -8, 1538, 0},    {700, 300, 700, 300},
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    // Both coordinates are changed in place and independently of each other: -6, 700 becomes 0,
    // 686. The limits themselves are valid positions.
    TMarovaneFm::ClampToWorld(x, y);
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
  }
}

TEST_F(EdgeFixture, MaybeTurnDrawsOneIn30ThenTheDirection) {
  int clockwise = 0, counter = 0;
  for (int i = 0; i < 30000; ++i) {
    // A copy of the generator foretells the draws that MaybeTurn will take from the original.
    Pcg32 probe = f->Rng;
    const int start = i % 8;
    f->ObjDir[1] = start;
    f->MaybeTurn(1);
    int expected = start;
    // The second draw happens only when the first gives 0, so most calls use one draw. Adding 7
    // modulo 8 turns one step back without going negative: from heading 0 it gives 7.
    if (probe.Below(30) == 0) expected = probe.Below(2) == 0 ? (start + 1) % 8 : (start + 7) % 8;
    ASSERT_EQ(f->ObjDir[1], expected) << "call " << i;
    // Equal states prove that the method took just the foretold draws. One draw more or less would
    // shift every later random choice.
    ASSERT_EQ(f->Rng.state, probe.state) << "call " << i << " took other draws";
    if (expected == (start + 1) % 8) ++clockwise;
    if (expected == (start + 7) % 8) ++counter;
  }
  // 30000 calls at one in 30 give about 1000 turns. The tolerance is near four standard
  // deviations, each being about 31.
  EXPECT_NEAR(clockwise + counter, 1000, 120);
  EXPECT_NEAR(clockwise, counter, 150);
}

TEST(HeadingAway, DiagonalOnlyPastTwoThirdsOfTheLargerOffset) {
  struct Case {
    int dx, dy, h;
  };
  // A diagonal needs three times the smaller offset to exceed twice the larger. For 90, 60 both
  // sides are 180, so the heading stays straight at 6; for 90, 61 it is 183 against 180, which
  // gives 7. Zero offsets give heading 4.
  const Case cases[] = {
      {10, 0, 6},  {3, 2, 6},   {3, 3, 7},    {-5, 4, 1},   {0, 0, 4},   {-10, 0, 2},
      {0, 5, 0},   {0, -5, 4},  {2, 3, 0},    {-2, -3, 4},  {3, -2, 6},  {-3, 2, 2},
      {4, 3, 7},   {4, -3, 5},  {-4, 3, 1},   {-4, -3, 3},  {3, 4, 7},   {-3, 4, 1},
      {3, -4, 5},  {-3, -4, 3}, {-3, -3, 3},  {3, -3, 5},   {-3, 3, 1},  {90, 60, 6},
      {90, 61, 7}, {60, 90, 0}, {61, -90, 5}, {-89, -89, 3}, {1, 0, 6},  {0, 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TMarovaneFm::HeadingAway(c.dx, c.dy), c.h) << c.dx << "," << c.dy;
}

TEST(HeadingAway, AlwaysLeadsAwayFromTheCursor) {
  for (int dx = -60; dx <= 60; ++dx)
    for (int dy = -60; dy <= 60; ++dy) {
      // With no offset there is no direction to lead away from, and the product below would be 0.
      if (dx == 0 && dy == 0) continue;
      const int h = TMarovaneFm::HeadingAway(dx, dy);
      const Vec2 v = DirVec[static_cast<size_t>(h)];
      // A negative dot product means the heading points more than a right angle away from the
      // offset, so a step along it cannot run towards the cursor.
      ASSERT_LT(v.dx * dx + v.dy * dy, 0) << dx << "," << dy << " gave " << h;
    }
}

struct EdgeCase {
  int x, y, h, ex, ey, eh;
  bool met;
};

TEST_F(EdgeFixture, EvadeAtEdgeRunsAlongTheWallAwayFromTheCursor) {
  // EvadeAtEdge takes no cursor argument, so slot 0 must be placed first. The ties below depend on
  // this point: at 1538, 300 the heights are equal and the result is up, while one pixel lower
  // gives down.
  f->ObjX[0] = 700;
  f->ObjY[0] = 300;
  const EdgeCase cases[] = {
      // corners
      {0, 0, 3, 0, 0, 6, true},
      {1538, 0, 3, 1538, 0, 2, true},
      {0, 686, 3, 0, 686, 4, true},
      {1538, 686, 3, 1538, 686, 4, true},
      {-4, -4, 1, 0, 0, 6, true},
      {1544, 690, 1, 1538, 686, 4, true},
      // side walls: down when below the cursor, else up
      {1538, 301, 2, 1538, 301, 4, true},
      {1538, 300, 2, 1538, 300, 0, true},
      {1542, 200, 3, 1538, 200, 0, true},
      {0, 500, 6, 0, 500, 4, true},
      {-6, 299, 6, 0, 299, 0, true},
      // top and bottom walls: right when right of the cursor, else left
      {800, 0, 0, 800, 0, 2, true},
      {700, 0, 0, 700, 0, 6, true},
      {600, -4, 0, 600, 0, 6, true},
      {701, 686, 4, 701, 686, 2, true},
      {600, 692, 4, 600, 686, 6, true},
      // strictly inside
      {1, 1, 5, 1, 1, 5, false},
      {1537, 685, 3, 1537, 685, 3, false},
      {700, 300, 7, 700, 300, 7, false},
  };
  for (const EdgeCase& c : cases) {
    int32_t x = c.x, y = c.y, h = c.h;
    const Pcg32 before = f->Rng;
    // The result tells whether a border was met, and standing exactly on one counts. Without a
    // meeting, position and heading must come back unchanged.
    EXPECT_EQ(f->EvadeAtEdge(x, y, h), c.met) << c.x << "," << c.y;
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
    EXPECT_EQ(h, c.eh) << c.x << "," << c.y;
    EXPECT_EQ(f->Rng.state, before.state) << "no draws";
  }
}

// When a wall is met head-on the rule picks one of two headings by one draw of Random(2).
struct SteerCase {
  int x, y, h, adx, ady, ex, ey, ifZero, ifOne;
  bool draws;
};

TEST_F(EdgeFixture, SteerAtEdgeTurnsAlongTheWall) {
  // A slanting heading keeps its part along the wall: at the right wall 1 becomes 0 and 3 becomes
  // 4, while 0 and 6 stay. The side walls act on the border itself, but the top and bottom walls
  // only past it, so 700, 686 with heading 4 is left alone.
  const SteerCase cases[] = {
      // bottom-right corner: up when the cursor is farther away horizontally, else left
      {1538, 686, 3, 10, 5, 1538, 686, 0, 0, false},
      {1540, 690, 3, 5, 10, 1538, 686, 6, 6, false},
      {1538, 686, 3, 7, 7, 1538, 686, 6, 6, false},
      // top-right
      {1538, 0, 1, 10, 5, 1538, 0, 4, 4, false},
      {1542, -2, 1, 5, 10, 1538, 0, 6, 6, false},
      // right wall
      {1538, 300, 1, 9, 9, 1538, 300, 0, 0, false},
      {1541, 300, 2, 9, 9, 1538, 300, 0, 4, true},
      {1538, 300, 3, 9, 9, 1538, 300, 4, 4, false},
      {1538, 300, 0, 9, 9, 1538, 300, 0, 0, false},
      {1538, 300, 6, 9, 9, 1538, 300, 6, 6, false},
      // bottom-left and top-left
      {0, 686, 5, 10, 5, 0, 686, 0, 0, false},
      {-3, 688, 5, 5, 10, 0, 686, 2, 2, false},
      {0, 0, 7, 10, 5, 0, 0, 4, 4, false},
      {0, 0, 7, 5, 5, 0, 0, 2, 2, false},
      // left wall
      {0, 300, 5, 9, 9, 0, 300, 4, 4, false},
      {-6, 300, 6, 9, 9, 0, 300, 0, 4, true},
      {0, 300, 7, 9, 9, 0, 300, 0, 0, false},
      {0, 300, 1, 9, 9, 0, 300, 1, 1, false},
      // bottom wall, strict
      {700, 687, 3, 9, 9, 700, 686, 2, 2, false},
      {700, 690, 4, 9, 9, 700, 686, 2, 6, true},
      {700, 687, 5, 9, 9, 700, 686, 6, 6, false},
      {700, 687, 0, 9, 9, 700, 686, 0, 0, false},
      {700, 686, 4, 9, 9, 700, 686, 4, 4, false},
      // top wall, strict
      {700, -1, 0, 9, 9, 700, 0, 2, 6, true},
      {700, -4, 1, 9, 9, 700, 0, 2, 2, false},
      {700, -4, 7, 9, 9, 700, 0, 6, 6, false},
      {700, -4, 4, 9, 9, 700, 0, 4, 4, false},
      {700, 0, 0, 9, 9, 700, 0, 0, 0, false},
      // inside
      {1537, 685, 2, 9, 9, 1537, 685, 2, 2, false},
      {1, 1, 6, 9, 9, 1, 1, 6, 6, false},
  };
  // Four rows take a draw, so eight seeds give 32 draws to exercise both outcomes.
  for (int seed = 0; seed < 8; ++seed) {
    f->Rng.Seed(static_cast<uint64_t>(seed));
    for (const SteerCase& c : cases) {
      Pcg32 probe = f->Rng;
      // The short circuit leaves the probe untouched in rows without a draw, so the state
      // comparison below also proves that those rows drew nothing.
      const int expected = c.draws && probe.Below(2) != 0 ? c.ifOne : c.ifZero;
      int32_t x = c.x, y = c.y, h = c.h;
      f->SteerAtEdge(x, y, h, c.adx, c.ady);
      EXPECT_EQ(x, c.ex) << c.x << "," << c.y << " h " << c.h;
      EXPECT_EQ(y, c.ey) << c.x << "," << c.y << " h " << c.h;
      EXPECT_EQ(h, expected) << c.x << "," << c.y << " h " << c.h;
      EXPECT_EQ(f->Rng.state, probe.state) << c.x << "," << c.y << " h " << c.h;
    }
  }
}

TEST(ReflectAtEdge, TurnsAwayFromEachWall) {
  struct Wall {
    int x, y, ex, ey;
    std::array<int, 8> turned;  // the new heading for each old heading 0..7
  };
  // Each result points away from the wall or along it. Past the right wall 3 is mirrored to 5, and
  // even the straight headings 0 and 4 gain a leftward part, becoming 7 and 5.
  const Wall walls[] = {
      {1539, 300, 1538, 300, {7, 7, 6, 5, 5, 5, 6, 7}},
      {-1, 300, 0, 300, {1, 1, 2, 3, 3, 3, 2, 1}},
      {700, 687, 700, 686, {0, 1, 1, 1, 0, 7, 7, 7}},
      {700, -1, 700, 0, {4, 3, 3, 3, 4, 5, 5, 5}},
      // on the border itself nothing happens: the tests are strict
      {1538, 686, 1538, 686, {0, 1, 2, 3, 4, 5, 6, 7}},
      {0, 0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
      {700, 300, 700, 300, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Wall& w : walls)
    for (int h0 = 0; h0 < 8; ++h0) {
      int32_t x = w.x, y = w.y, h = h0;
      TMarovaneFm::ReflectAtEdge(x, y, h);
      EXPECT_EQ(x, w.ex);
      EXPECT_EQ(y, w.ey);
      EXPECT_EQ(h, w.turned[static_cast<size_t>(h0)]) << w.x << "," << w.y << " h " << h0;
    }
}

TEST(ReflectAtEdge, EveryHeadingLeavesACornerByItsDiagonal) {
  struct Corner {
    int x, y, ex, ey, out;
  };
  // Past a corner both rules apply in turn, and the first narrows the choice. The right wall
  // leaves only 5, 6 or 7, and the bottom wall turns each of these into 7, so the old heading no
  // longer matters.
  const Corner corners[] = {
      {1539, 687, 1538, 686, 7},
      {1539, -1, 1538, 0, 5},
      {-1, -1, 0, 0, 3},
      {-6, 690, 0, 686, 1},
  };
  for (const Corner& c : corners)
    for (int h0 = 0; h0 < 8; ++h0) {
      int32_t x = c.x, y = c.y, h = h0;
      TMarovaneFm::ReflectAtEdge(x, y, h);
      EXPECT_EQ(x, c.ex);
      EXPECT_EQ(y, c.ey);
      EXPECT_EQ(h, c.out) << c.x << "," << c.y << " h " << h0;
    }
  int32_t x = 1539, y = 687, h = 3;  // 3 -> 5 by the x rule, then 5 -> 7 by the y rule
  TMarovaneFm::ReflectAtEdge(x, y, h);
  EXPECT_EQ(h, 7);
}

}  // namespace
}  // namespace marovane
