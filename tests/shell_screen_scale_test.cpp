// Integer window scaling: the factor a display gets, and the mapping of pointer, drag and
// window places between screen pixels and the game's pixels.
#include <gtest/gtest.h>

#include "shell/screen_scale.h"

namespace marovane {
namespace {

TEST(ScreenScale, FactorIsTheLargestWithinSixtyPercentOfTheUsableArea) {
  struct Case {
    int w, h, want;
  };
  const Case cases[] = {
      {1024, 768, 1},  {1920, 1080, 1}, {2560, 1440, 1}, {3840, 2160, 2},
      // 1576 x 1134 is 60 % of 2626.7 x 1890
      {2627, 1890, 2}, {2626, 1890, 1}, {3840, 1889, 1},
      {5120, 2880, 3}, {7680, 4320, 4}, {15360, 8640, 4}, {640, 480, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseScale(c.w, c.h, 788, 567), c.want) << c.w << " x " << c.h;
}

// An asked factor is kept while the whole window fits the usable area, and lowered to the
// largest that does when it does not.
TEST(ScreenScale, AnAskedFactorTooLargeForTheScreenBecomesTheLargestThatFits) {
  struct Case {
    int asked, w, h, want;
  };
  const Case cases[] = {
      {4, 3840, 2160, 3},  // 3152 x 2268 would not fit, 2364 x 1701 does
      {3, 3840, 2160, 3},  {2, 800, 600, 1},    {2, 1576, 1134, 2}, {2, 1575, 1134, 1},
      {2, 1576, 1133, 1},  {1, 640, 480, 1},    {4, 7680, 4320, 4}, {3, 1920, 1080, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitScale(c.asked, c.w, c.h, 788, 567), c.want)
        << c.asked << " on " << c.w << " x " << c.h;
}

TEST(ScreenScale, ClientPointsFallIntoTheirGamePixelOnBothSidesOfTheWindow) {
  const ScreenScale two(2), three(3);
  const std::pair<int, int> twos[] = {{0, 0}, {1, 0}, {2, 1}, {1575, 787}, {-1, -1}, {-2, -1},
                                      {-3, -2}};
  for (auto [px, game] : twos) EXPECT_EQ(two.ToGame(px), game) << px;
  EXPECT_EQ(three.ToGame(-4), -2);
  EXPECT_EQ(three.ToGame(8), 2);
  EXPECT_EQ(ScreenScale(1).ToGame(-7), -7);
}

// What the game does with a drag move (it moves the window by the pointer's offset from the
// press point), replayed over the mapping: the window must end up exactly where the pointer
// took the press point, for every factor, press point and motion.
TEST(ScreenScale, ADragMovesTheWindowExactlyByThePointersMotion) {
  for (int n = 1; n <= kMaxScale; ++n)
    for (Point start : {Point{1132, 484}, Point{1133, 485}, Point{-7, -3}})
      for (Point grab : {Point{600, 600}, Point{601, 3}, Point{0, 0}})
        for (Point step : {Point{1, 0}, Point{3, -5}, Point{-1, -1}, Point{25, 30}, Point{0, 2}}) {
          ScreenScale s(n);
          Point window = start;  // screen pixels
          s.BeginPress(grab);
          const Point press = s.ToGame(grab);  // DragX, DragY
          Point pointer{start.x + grab.x, start.y + grab.y};
          for (int i = 0; i < 4; ++i) {
            pointer = {pointer.x + step.x, pointer.y + step.y};
            const Point client = s.DragMove(pointer, window);
            const Point pos = s.ToGame(window);
            window = s.WindowToScreen({pos.x + client.x - press.x, pos.y + client.y - press.y});
            ASSERT_EQ(window, (Point{pointer.x - grab.x, pointer.y - grab.y}))
                << "n " << n << " grab " << grab.x << "," << grab.y << " step " << step.x << ","
                << step.y << " move " << i;
          }
          s.EndPress();
        }
}

TEST(ScreenScale, ThePointerIsParkedInTheMiddleOfItsGamePixel) {
  struct Case {
    int n;
    Point window;  // screen pixels
    Point want;    // for the skin point (734, 4)
  };
  const Case cases[] = {
      {1, {118, 86}, {852, 90}},
      {2, {1132, 484}, {1132 + 1469, 484 + 9}},
      {2, {1133, 485}, {1133 + 1469, 485 + 9}},  // a window off the even grid, after a drag
      {3, {-4, 10}, {-4 + 2203, 10 + 13}},
  };
  for (const Case& c : cases) {
    ScreenScale s(c.n);
    const Point game = s.ToGame(c.window);
    EXPECT_EQ(s.PointerToScreen({game.x + 734, game.y + 4}, c.window), c.want) << c.n;
  }
}

TEST(ScreenScale, AWindowPlacedByTheGameStandsOnTheScaledPlace) {
  ScreenScale s(2);
  EXPECT_EQ(s.WindowToScreen({566, 242}), (Point{1132, 484}));
  EXPECT_EQ(s.WindowToScreen({-3, 0}), (Point{-6, 0}));
  // After a drag that left the window on an odd pixel, the next placement (the restore's
  // centring) is on the grid again.
  s.BeginPress({10, 10});
  s.DragMove({1143, 495}, {1132, 484});
  s.EndPress();
  EXPECT_EQ(s.WindowToScreen({566, 242}), (Point{1132, 484}));
  EXPECT_EQ(s.ToScreen(Rect{657, 14, 788, 24}), (Rect{1314, 28, 1576, 48}));
}

}  // namespace
}  // namespace marovane
