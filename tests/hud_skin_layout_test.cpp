// The window's outline from the skin's layout: its boxes against the layout's elements rebuilt
// pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "hud/skin_layout.h"

namespace marovane {
namespace {

constexpr int kW = 788, kH = 567;

// The outline as the skin's layout describes it, rebuilt here pixel by pixel from the element
// table, without the code's box list.
std::vector<char> ExpectedOutline() {
  struct Element {
    int left, top, w, h;
    bool above, below;
  };
  const Element elements[] = {
      {0, 3, 651, 561, true, true},     {657, 14, 131, 10, true, true},
      {725, 3, 63, 11, true, false},    {704, 29, 37, 1, false, false},
      {657, 33, 131, 33, true, true},   {684, 69, 77, 1, false, false},
      {657, 75, 131, 49, true, true},   {708, 124, 80, 30, false, true},
      {657, 163, 131, 401, true, true},
  };
  std::vector<char> mask(kW * kH, 0);
  auto set = [&mask](int x, int y) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) mask[y * kW + x] = 1;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      for (const Element& e : elements) {
        if (x >= e.left && x < e.left + e.w && y >= e.top && y < e.top + e.h) set(x, y);
        // Chamfer rows: i pixels above the top (or below the bottom), i narrower each side.
        for (int i = 1; i <= 3; ++i) {
          const bool inRow = x >= e.left + i && x < e.left + e.w - i;
          if (e.above && y == e.top - i && inRow) set(x, y);
          if (e.below && y == e.top + e.h - 1 + i && inRow) set(x, y);
        }
      }
      // The slope to the top tab and the gauge panel's slanted edge.
      for (int i = 1; i <= 7; ++i)
        if (y == 11 - i && x >= 717 + i && x < 725) set(x, y);
      for (int i = 0; i <= 25; ++i)
        if (y == 127 + i && x >= 682 + i && x < 708) set(x, y);
    }
  return mask;
}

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
