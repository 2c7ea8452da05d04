// The window's outline, its placement, the parked pointer and dragging, over the fake platform.
#include <gtest/gtest.h>

#include <vector>

#include "hud/skin_layout.h"
#include "shell/outline_rows.h"
#include "shell/screen_scale.h"
#include "support/form_fixture.h"

namespace marovane {
namespace {

Event Notice(Event::Type t) {
  Event e;
  e.type = t;
  return e;
}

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

// The runs a window with an alpha channel clears: exactly the pixels outside the outline, for
// whole rows and for the parts of rows a damaged rectangle covers, at scale 1 and 2.
TEST(WindowOutline, OutsideRunsAreExactlyThePixelsOutsideTheOutline) {
  const std::vector<char> want = ExpectedOutline();
  for (int n : {1, 2}) {
    std::vector<Rect> boxes;
    for (const Rect& b : WindowOutline()) boxes.push_back(ScreenScale(n).ToScreen(b));
    const int w = kW * n, h = kH * n;
    const OutlineRows rows(boxes, w, h);
    struct Span {
      int x0, x1;
    };
    for (const Span span : {Span{0, w}, Span{640 * n, 700 * n + 1}, Span{5, 6}, Span{-4, 3}}) {
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        std::vector<char> out(w, 0);
        rows.ForOutside(y, span.x0, span.x1, [&](int x, int count) {
          for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(x + i >= std::max(span.x0, 0) && x + i < span.x1) << "beyond the span";
            ASSERT_EQ(out[x + i], 0) << "a pixel reported twice";
            out[x + i] = 1;
          }
        });
        for (int x = std::max(span.x0, 0); x < std::min(span.x1, w); ++x)
          if ((out[x] != 0) == (want[(y / n) * kW + x / n] != 0) && ++wrong <= 5)
            ADD_FAILURE() << "scale " << n << ": pixel (" << x << ", " << y << ") "
                          << (out[x] ? "cleared inside" : "kept outside") << " the outline";
      }
      EXPECT_EQ(wrong, 0) << "scale " << n << ", span " << span.x0 << ".." << span.x1;
    }
  }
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

TEST(WindowOutline, BuildWindowShapeGivesThePlatformTheOutline) {
  testing::FormFixture f;
  f->BuildWindowShape();
  EXPECT_EQ(f.plat.shape, WindowOutline());
}

TEST(PointInBox, LowerBoundsInclusiveUpperBoundsExclusive) {
  struct Case {
    int x, y;
    bool in;
  };
  const Case cases[] = {{749, 9, true},   {763, 21, true}, {764, 9, false},
                        {749, 22, false}, {748, 9, false}, {749, 8, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TMarovaneFm::PointInBox(749, 9, 15, 13, c.x, c.y), c.in) << c.x << ", " << c.y;
}

TEST(CentreOnScreen, KeepsTwentyEightPixelsFreeAndTruncatesTowardZero) {
  struct Case {
    Point screen, want;
  };
  const Case cases[] = {
      {{1024, 768}, {118, 86}},
      {{800, 600}, {6, 2}},
      {{785, 594}, {-1, 0}},     // (785 - 788) / 2 = -1, (594 - 28 - 567) / 2 = 0
      {{700, 500}, {-44, -47}},  // -95 / 2 = -47, not -48
  };
  for (const Case& c : cases) {
    testing::FormFixture f;
    f.plat.CreateWindow(kW, kH, "Marovane");
    f.plat.screen = c.screen;
    f->CentreOnScreen();
    EXPECT_EQ(f.plat.windowPos, c.want) << c.screen.x << " x " << c.screen.y;
  }
}

TEST(CentreOnScreen, ARestoreCentresADraggedWindowAgain) {
  testing::FormFixture f;
  f.plat.CreateWindow(kW, kH, "Marovane");
  f.plat.windowPos = {400, -20};
  f->HandleEvent(Notice(Event::Type::Restored));
  EXPECT_EQ(f.plat.windowPos, (Point{118, 86}));
}

TEST(ParkMouse, PutsThePointerOnTheTopTab) {
  testing::FormFixture f;
  f.plat.windowPos = {118, 86};
  f->ParkMouse();
  ASSERT_EQ(f.plat.pointerMoves.size(), 1u);
  EXPECT_EQ(f.plat.pointerMoves[0], (Point{118 + 734, 86 + 4}));
}

// A drag pressed at client (300, 200) of a window at (100, 100).
struct DragFixture : ::testing::Test {
  testing::FormFixture f;
  void SetUp() override {
    f.plat.windowPos = {100, 100};
    f->PressedItem = kPressDrag;
    f->DragX = 300;
    f->DragY = 200;
  }
};

TEST_F(DragFixture, TheWindowFollowsThePointerAndStopsWhenItStops) {
  f->FormMouseMove(305, 197);  // the pointer moved 5 right and 3 up
  EXPECT_EQ(f.plat.windowPos, (Point{105, 97}));
  // The same screen point, now seen from the moved window, is the press point again.
  f->FormMouseMove(405 - 105, 297 - 97);
  EXPECT_EQ(f.plat.windowPos, (Point{105, 97}));
  f->FormMouseMove(200, 250);  // and back past the start
  EXPECT_EQ(f.plat.windowPos, (Point{5, 147}));
}

TEST_F(DragFixture, NothingMovesDuringOtherPressesOrOnceClosing) {
  for (int item : std::initializer_list<int>{kPressNone, kPressMinimise, kPressClose, kPressNext,
                                             kPressChar + 2}) {
    f->PressedItem = item;
    f->FormMouseMove(350, 250);
    EXPECT_EQ(f.plat.windowPos, (Point{100, 100})) << "press " << item;
  }
  f->PressedItem = kPressDrag;
  f->Closing = true;
  f->FormMouseMove(350, 250);
  EXPECT_EQ(f.plat.windowPos, (Point{100, 100}));
}

}  // namespace
}  // namespace marovane
