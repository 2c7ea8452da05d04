// The window's shape and place on the screen, the parked pointer and dragging, over the fake
// platform.
#include <gtest/gtest.h>

#include <vector>

#include "hud/skin_layout.h"
#include "support/form_fixture.h"

namespace marovane {
namespace {

using testing::Notice;

// Each test sets state directly on the form or the fake platform, makes one or more form calls,
// and reads the result from the platform's records or the return value. The centring tests create
// a window of kW by kH first, because its size enters the result. The drag tests share a fixture
// that starts with a press already in progress.
constexpr int kW = 788, kH = 567;

TEST(WindowShape, BuildWindowShapeGivesThePlatformTheOutline) {
  testing::FormFixture f;
  f->BuildWindowShape();
  EXPECT_EQ(f.plat.shape, WindowOutline());
}

TEST(PointInBox, LowerBoundsInclusiveUpperBoundsExclusive) {
  struct Case {
    int x, y;
    bool in;
  };
  // The box covers x 749 to 763 and y 9 to 21; each failing point misses by one pixel on one axis.
  const Case cases[] = {{749, 9, true},   {763, 21, true}, {764, 9, false},
                        {749, 22, false}, {748, 9, false}, {749, 8, false}};
  for (const Case& c : cases)
    EXPECT_EQ(TMarovaneFm::PointInBox(749, 9, 15, 13, c.x, c.y), c.in) << c.x << ", " << c.y;
}

TEST(CentreOnScreen, KeepsTwentyEightPixelsFreeAndTruncatesTowardZero) {
  struct Case {
    Point screen, want;
  };
  // The 28 comes off the height only: 1024 x 768 gives (1024 - 788) / 2 = 118 and (768 - 28 - 567)
  // / 2 = 86.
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
  // A fatal check, since the next line indexes the vector.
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
  // The offset counts from the window's current place: 105 + 200 - 300 = 5 and 97 + 250 - 200 =
  // 147.
  f->FormMouseMove(200, 250);  // and back past the start
  EXPECT_EQ(f.plat.windowPos, (Point{5, 147}));
}

TEST_F(DragFixture, NothingMovesDuringOtherPressesOrOnceClosing) {
  for (int item : std::initializer_list<int>{kPressNone, kPressMinimise, kPressClose, kPressNext,
                                             kPressChar + 2}) {
    f->PressedItem = item;
    // As a drag this would move the window to (150, 150).
    f->FormMouseMove(350, 250);
    EXPECT_EQ(f.plat.windowPos, (Point{100, 100})) << "press " << item;
  }
  // With the drag press back, only Closing can hold the window still.
  f->PressedItem = kPressDrag;
  f->Closing = true;
  f->FormMouseMove(350, 250);
  EXPECT_EQ(f.plat.windowPos, (Point{100, 100}));
}

}  // namespace
}  // namespace marovane
