// The window's outline from the skin's layout: its boxes against the layout's elements rebuilt
// pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "hud/skin_layout.h"
#include "support/expected_outline.h"

namespace marovane {
namespace {

using testing::ExpectedOutline;
constexpr int kW = testing::kWindowW, kH = testing::kWindowH;

std::vector<char> Rasterise(const std::vector<Rect>& boxes) {
  std::vector<char> mask(kW * kH, 0);
  for (const Rect& b : boxes)
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) {
        EXPECT_TRUE(x >= 0 && y >= 0 && x < kW && y < kH) << "box pixel outside the window";
        if (x >= 0 && y >= 0 && x < kW && y < kH) mask[y * kW + x] = 1;
      }
  return mask;
}

TEST(WindowOutline, IsExactlyTheUnionOfTheSkinsBoxes) {
  const std::vector<Rect> boxes = WindowOutline();
  EXPECT_EQ(boxes.size(), 78u);
  const std::vector<char> got = Rasterise(boxes), want = ExpectedOutline();
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (got[y * kW + x] != want[y * kW + x] && ++wrong <= 10)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                      << (got[y * kW + x] ? "inside" : "outside") << " the outline";
  EXPECT_EQ(wrong, 0);
}

TEST(WindowOutline, MatchesTheLayoutsExamples) {
  const std::vector<char> m = Rasterise(WindowOutline());
  auto in = [&m](int x, int y) { return m[y * kW + x] != 0; };
  // Each chamfered row of the main panel: its first and last pixel inside, the next ones out.
  struct Row {
    int y, first, last;
  };
  const Row rows[] = {{0, 3, 647},   {1, 2, 648},   {2, 1, 649},
                      {564, 1, 649}, {565, 2, 648}, {566, 3, 647}};
  for (const Row& r : rows) {
    EXPECT_TRUE(in(r.first, r.y) && in(r.last, r.y)) << "row " << r.y;
    EXPECT_FALSE(in(r.first - 1, r.y)) << "row " << r.y;
    EXPECT_FALSE(in(r.last + 1, r.y)) << "row " << r.y;
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 651; x <= 656; ++x) EXPECT_FALSE(in(x, y)) << x << ", " << y;
  EXPECT_TRUE(in(728, 0) && in(784, 0));
  EXPECT_FALSE(in(727, 0) || in(785, 0));
  EXPECT_FALSE(in(653, 300));  // a click there reaches the window beneath
}

}  // namespace
}  // namespace marovane
