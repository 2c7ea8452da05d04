/*
 * Exercises CoalesceDamage in two ways: a table pins exact results for small inputs, then random
 * lists are checked only for properties that must hold whatever merges are chosen. The second test
 * clips the input itself and compares summed areas and single pixels, so it needs no expected
 * list.
 */
#include "shell/damage.h"

#include <gtest/gtest.h>

#include <random>

namespace marovane {
namespace {

struct Case {
  const char* name;
  std::vector<Rect> damage;
  // Compared as a vector, so the order of the rectangles matters as well as their edges.
  std::vector<Rect> expected;
};

TEST(Damage, CoalescesAsAPresentationNeedsIt) {
  // In the chain case the outer two stay apart alone, as their box costs 300 against 200. The
  // third bridges them: 100 + 140 against a box of 220, then 220 + 100 against 300.
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"empty and outside rectangles go", {{5, 5, 5, 9}, {-20, -20, -1, -1}, {100, 0, 120, 9}}, {}},
      {"clipped to the window", {{-4, -4, 10, 10}, {90, 50, 140, 70}}, {{0, 0, 10, 10}, {90, 50, 100, 60}}},
      {"a repeat is sent once", {{1, 1, 5, 5}, {1, 1, 5, 5}}, {{1, 1, 5, 5}}},
      {"a covered one goes, whichever comes first", {{2, 2, 4, 4}, {0, 0, 50, 50}, {3, 3, 9, 9}},
       {{0, 0, 50, 50}}},
      {"a sprite's old and new place become one", {{10, 10, 30, 40}, {12, 10, 32, 40}},
       {{10, 10, 32, 40}}},
      {"far apart stay apart", {{0, 0, 10, 10}, {80, 50, 90, 60}}, {{0, 0, 10, 10}, {80, 50, 90, 60}}},
      {"merges chain", {{0, 0, 10, 10}, {20, 0, 30, 10}, {8, 0, 22, 10}}, {{0, 0, 30, 10}}},
      // The box of two side by side costs exactly their sum: one rectangle; a column apart,
      // the box costs one column more: two.
      {"side by side, the box costs their sum", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"one above the other, the box costs their sum", {{5, 0, 9, 3}, {5, 3, 9, 8}}, {{5, 0, 9, 8}}},
      {"a column apart, the box costs more", {{0, 0, 10, 10}, {11, 0, 21, 10}},
       {{0, 0, 10, 10}, {11, 0, 21, 10}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CoalesceDamage(c.damage, 100, 60), c.expected) << c.name;
}

// Random damage: every damaged pixel inside the window is still sent, nothing outside it, and
// never more pixels than the damage had.
TEST(Damage, KeepsEveryDamagedPixelAndCostsNoMore) {
  constexpr int W = 64, H = 48;
  std::mt19937 rng(7);
  // Coordinates run past the 64 by 48 window on both sides and sizes include 0, so clipped,
  // outside and empty rectangles turn up too.
  std::uniform_int_distribution<int> coord(-10, 70), size(0, 30), count(1, 12);
  for (int round = 0; round < 300; ++round) {
    std::vector<Rect> damage;
    for (int i = count(rng); i > 0; --i) damage.push_back(BoxRect(coord(rng), coord(rng), size(rng), size(rng)));
    const std::vector<Rect> sent = CoalesceDamage(damage, W, H);
    long long before = 0, after = 0;
    for (const Rect& d : damage) {
      const Rect c{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, W), std::min(d.bottom, H)};
      // Overlaps count once per rectangle, so the limit is the sum of the clipped areas, not of
      // their union.
      before += RectArea(c);
    }
    for (const Rect& s : sent) {
      after += RectArea(s);
      ASSERT_FALSE(s.Empty());
      ASSERT_TRUE(RectCovers({0, 0, W, H}, s)) << "round " << round;
    }
    ASSERT_LE(after, before) << "round " << round;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        auto inside = [&](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
        // Checked one way only: a merged box may also cover undamaged pixels.
        if (std::any_of(damage.begin(), damage.end(), inside)) {
          ASSERT_TRUE(std::any_of(sent.begin(), sent.end(), inside))
              << "round " << round << " pixel " << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace marovane
