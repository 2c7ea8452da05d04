// The view on the window is always the world picture with the shown sparks, however little of
// it a presentation copies again: over seeded play with carries, sparks, repaints and stage
// changes.
#include <gtest/gtest.h>

#include "support/form_fixture.h"

namespace marovane {
namespace {

using testing::FormFixture;

// The world's view as the window must show it after a presentation: the sparks still flying
// are drawn over it (the world picture itself has them erased again).
Bitmap ExpectedView(const TMarovaneFm& fm) {
  Bitmap view(ViewW, ViewH);
  CopyRect(view, 0, 0, fm.WorldBmp, BoxRect(fm.ScrollX, fm.ScrollY, ViewW, ViewH));
  struct Piece {
    int w, dx, dy;
  };
  constexpr Piece kHeart[] = {{7, -3, -1}, {7, -3, 0}, {7, -3, 1}, {2, -2, -2},
                              {2, 1, -2},  {5, -2, 2}, {3, -1, 3}, {1, 0, 4}};
  if (fm.ReadyChar > 0)
    for (int k = 0; k <= SparkLast; ++k) {
      if (fm.SparkAge[k] == 0) continue;
      for (const Piece& p : kHeart)
        CopyRect(view, fm.SparkX[k] + p.dx - fm.ScrollX, fm.SparkY[k] + p.dy - fm.ScrollY,
                 fm.Parts2Bmp, BoxRect(1, 14 + (p.dy >= -1 && p.dy <= 1 ? p.dy + 1 : 0), p.w, 1));
    }
  return view;
}

Bitmap WindowView(FakePlatform& plat) {
  Bitmap view(ViewW, ViewH);
  CopyRect(view, 0, 0, plat.Surface(), BoxRect(ViewLeft, ViewTop, ViewW, ViewH));
  return view;
}

TEST(ViewPresentation, WindowAlwaysShowsTheWholeCurrentView) {
  if (!EmbeddedResources().Has("JPG", "a1")) GTEST_SKIP() << "needs the built-in pictures";
  for (uint64_t seed : {3u, 8u}) {
    FormFixture f;
    ASSERT_TRUE(f->FormCreate(seed));
    f->FormPaint();
    f->Heart[2] = 41;
    f->RaiseHeart(2);  // a ready character, so sparks fly
    Pcg32 input;
    input.Seed(seed + 100);
    const PolledKey keys[] = {PolledKey::Left, PolledKey::Right, PolledKey::Up,
                              PolledKey::Down};
    for (int tick = 0; tick < 1500; ++tick) {
      if (tick % 9 == 0) {
        f.plat.ReleaseAll();
        for (PolledKey k : keys)
          if (input.Below(3) == 0) f.plat.Hold(k);
        f.plat.Hold(PolledKey::Space, input.Below(40) == 0);
      }
      if (input.Below(150) == 0) f->FormPaint();
      if (input.Below(400) == 0) {  // the prev button starts the stage again
        f->FormMouseDown(MouseButton::Left, false, 720, 92);
        f->FormMouseUp(MouseButton::Left, false, 720, 92);
      }
      f.plat.now += f->MsUntilNextTick();
      f->AppEvIdle();
      ASSERT_TRUE(WindowView(f.plat).SamePixels(ExpectedView(*f)))
          << "seed " << seed << ", tick " << tick;
    }
  }
}

}  // namespace
}  // namespace marovane
