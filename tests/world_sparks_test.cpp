// Sparks: launched from the ready character with draws in a fixed order, moved, drawn as a
// small heart, erased in reverse order so the world picture never keeps one.
#include <gtest/gtest.h>

#include <set>

#include "support/world_fixture.h"

namespace marovane {
namespace {

using testing::kSparkPink;
using testing::WorldFixture;

// Character 1 is ready at (1100, 300) before each test. Launch positions below are worked out from
// that point, and both it and the sparks near it lie well inside the view when the scroll is (810,
// 60).
struct Sparks : ::testing::Test {
  WorldFixture f{11};
  void SetUp() override {
    f->ReadyChar = 1;
    f->ObjX[1] = 1100;
    f->ObjY[1] = 300;
  }
};

// Spark 1 is put in mid-flight to show that it freezes: with no ready character a presentation
// neither ages it, nor steps the phase, nor takes a random draw.
TEST_F(Sparks, WithoutAReadyCharacterNothingHappens) {
  f->ReadyChar = 0;
  f->SparkAge = {0, 3, 0};
  f->SparkPhase = 2;
  const Pcg32 before = f->Rng;
  f->PresentView(f->Window());
  EXPECT_EQ(f->SparkPhase, 2);
  EXPECT_EQ(f->SparkAge, (std::array<int32_t, 3>{0, 3, 0}));
  EXPECT_EQ(f->Rng.state, before.state);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

// The launch, spark by spark, with every draw in the order the game takes them.
TEST_F(Sparks, LaunchDrawsInOrderAndStartsOutAlongTheFlight) {
  for (uint64_t seed = 0; seed < 50; ++seed) {
    f->Rng.Seed(seed);
    f->SparkAge = {0, 0, 0};
    // The copy starts from the same state as the game's generator, so repeating the draws on it
    // predicts each value.
    Pcg32 probe = f->Rng;
    f->UpdateSparks();
    for (size_t k = 0; k < 3; ++k) {
      // The short circuit is part of the order: a draw is taken only if those before it failed,
      // and the one in six is for spark 0 alone. Reordering the terms would shift every later
      // draw.
      const bool launched =
          probe.Below(4) == 0 || (k == 0 && probe.Below(6) == 0) || probe.Below(2) == 0;
      if (!launched) {
        EXPECT_EQ(f->SparkAge[k], 0) << "seed " << seed << " spark " << k;
        continue;
      }
      // One axis moves 2 pixels and the other 1, then each sign is drawn separately, so a flight
      // is never straight or exactly diagonal.
      int dx = 1, dy = 1;
      if (probe.Below(2) == 0)
        dx = 2;
      else
        dy = 2;
      if (probe.Below(2) == 0) dx = -dx;
      if (probe.Below(2) == 0) dy = -dy;
      // The distance is 3 to 19 steps and the scatter -5 to 5. With dx = 2, 19 steps and a scatter
      // draw of 0, x is 1100 + 38 + 5 + 2 = 1145.
      const int g = probe.Below(17) + 3;
      const int x = 1100 + dx * g + 5 - probe.Below(11) + dx;  // launched, then one move
      const int y = 300 + dy * g + 5 - probe.Below(11) + dy;
      EXPECT_EQ(f->SparkAge[k], 1) << "seed " << seed << " spark " << k;
      EXPECT_EQ(f->SparkDX[k], dx) << "seed " << seed << " spark " << k;
      EXPECT_EQ(f->SparkDY[k], dy) << "seed " << seed << " spark " << k;
      EXPECT_EQ(f->SparkX[k], x) << "seed " << seed << " spark " << k;
      EXPECT_EQ(f->SparkY[k], y) << "seed " << seed << " spark " << k;
    }
    // Equal states show that the game took no draw beyond those repeated here.
    EXPECT_EQ(f->Rng.state, probe.state) << "seed " << seed;
    f->EraseSparks();
    ASSERT_TRUE(f->WorldBmp.SamePixels(f.bare));
  }
}

// Ages 1 to 7 are the flight, each with one move. The presentation after age 7 only sets the age
// to 0, so a new launch comes one presentation later at the earliest.
TEST_F(Sparks, AFlightLastsSevenPresentationsThenRests) {
  std::vector<int> ages;
  for (int i = 0; i < 400; ++i) {
    const int age = f->SparkAge[1];
    const int x = f->SparkX[1], y = f->SparkY[1];
    f->PresentView(f->Window());
    const int now = f->SparkAge[1];
    if (age == 0) {
      ASSERT_TRUE(now == 0 || now == 1);
    } else if (age < 7) {
      ASSERT_EQ(now, age + 1);
      ASSERT_EQ(f->SparkX[1], x + f->SparkDX[1]);
      ASSERT_EQ(f->SparkY[1], y + f->SparkDY[1]);
    } else {
      ASSERT_EQ(now, 0);
    }
    ages.push_back(now);
  }
  // Without this the loop would also pass if the spark stayed at rest throughout.
  EXPECT_NE(std::find(ages.begin(), ages.end(), 7), ages.end()) << "never flew";
}

// The mark is drawn on the window from the second parts sheet, frame f from column 13 x f.
TEST_F(Sparks, TheReadyMarkPulsesThroughSixPhases) {
  f->ReadyChar = 2;
  f->ObjX[2] = 1100;
  f->ObjY[2] = 300;
  auto shownFrame = [&] {
    const uint32_t p = f->Window().Pixel(671, 46 * 2 + 138);
    return p == kBlack ? -1 : static_cast<int>((p >> 8) & 0xFF) / 13;
  };
  std::vector<int> phases, frames;
  for (int i = 0; i < 8; ++i) {
    // The view goes to the skin while the mark is read from the window, so the mark must reach the
    // window whatever the target is.
    f->PresentView(f->SkinBmp);
    phases.push_back(f->SparkPhase);
    frames.push_back(shownFrame());
  }
  EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(frames, (std::vector<int>{2, 1, 0, 0, 0, 1, 2, 1}));
  EXPECT_EQ(f->Window().Pixel(671, 46 * 2 + 138), testing::Parts2Pixel(13, 14 * 2 - 5));
}

TEST_F(Sparks, TheDotIsAHeartPointingDown) {
  // A plain white picture makes any pixel painted outside the heart show up in the full scan
  // below.
  f->WorldBmp = Bitmap(40, 40, kWhite);
  f->DrawSparkDot(20, 20);
  const std::set<std::pair<int, int>> heart = [] {
    std::set<std::pair<int, int>> s;
    for (int dx : {-2, -1, 1, 2}) s.insert({dx, -2});
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -3; dx <= 3; ++dx) s.insert({dx, dy});
    for (int dx = -2; dx <= 2; ++dx) s.insert({dx, 2});
    for (int dx = -1; dx <= 1; ++dx) s.insert({dx, 3});
    s.insert({0, 4});
    return s;
  }();
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = heart.count({x - 20, y - 20}) > 0;
      ASSERT_EQ(f->WorldBmp.Pixel(x, y), in ? kSparkPink : kWhite) << x - 20 << "," << y - 20;
    }
}

TEST_F(Sparks, ShownOnTheTargetButNeverLeftInTheWorldPicture) {
  f->ScrollX = 810;
  f->ScrollY = 60;
  int shown = 0;
  for (int i = 0; i < 300; ++i) {
    f->PresentView(f->Window());
    ASSERT_TRUE(f->WorldBmp.SamePixels(f.bare)) << "presentation " << i;
    bool differs = false;
    // The scan stops at the first pixel that differs from the bare picture; it must be spark pink,
    // and the presentation then counts once.
    for (int y = 0; y < ViewH && !differs; ++y)
      for (int x = 0; x < ViewW; ++x)
        if (f->Window().Pixel(ViewLeft + x, ViewTop + y) != f.bare.Pixel(810 + x, 60 + y)) {
          ASSERT_EQ(f->Window().Pixel(ViewLeft + x, ViewTop + y), kSparkPink);
          differs = true;
          break;
        }
    shown += differs;
  }
  EXPECT_GT(shown, 100);
}

// Overlapping sparks save each other's dots; only the reverse order gives the picture back.
TEST_F(Sparks, OverlappingSparksAreErasedExactly) {
  f->SparkAge = {1, 1, 1};
  f->SparkX = {500, 501, 499};
  f->SparkY = {300, 301, 302};
  f->SparkDX = {1, -1, 2};
  f->SparkDY = {2, 1, -1};
  // The moves bring the centres to (501, 302), (500, 302) and (501, 301), so all three hearts
  // cover the pixel checked next.
  f->UpdateSparks();
  EXPECT_EQ(f->WorldBmp.Pixel(501, 302), kSparkPink);
  f->EraseSparks();
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST_F(Sparks, SparksAtThePicturesEdgesAreClippedAndErasedExactly) {
  struct Spot {
    int x, y;
  };
  const Spot spots[] = {{1, 1}, {1536, 684}, {-2, 686}, {1539, 3}, {700, -3}};
  for (const Spot s : spots) {
    f->SparkAge = {2, 0, 0};
    f->SparkX = {s.x, 0, 0};
    f->SparkY = {s.y, 0, 0};
    f->SparkDX = {1, 1, 1};
    f->SparkDY = {2, 2, 2};
    // Sparks 1 and 2 are at rest and may launch during the update; the fixed seed makes that the
    // same for each spot.
    f->Rng.Seed(3);
    f->UpdateSparks();
    f->EraseSparks();
    EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare)) << s.x << "," << s.y;
  }
  f->SparkAge = {1, 0, 0};
  f->SparkX = {0, 0, 0};
  f->SparkY = {0, 0, 0};
  f->SparkDX = {-1, 1, 1};
  f->SparkDY = {-2, 1, 1};
  f->UpdateSparks();  // moves to (-1, -2): only the lower right of the heart is in the picture
  // From the centre (-1, -2), pixel (0, 0) is offset (1, 2) and (0, 1) is (1, 3), both in the
  // heart. Pixels (1, 1) and (0, 2) are offsets (2, 3) and (1, 4), just outside it.
  EXPECT_EQ(f->WorldBmp.Pixel(0, 0), kSparkPink);
  EXPECT_EQ(f->WorldBmp.Pixel(0, 1), kSparkPink);
  EXPECT_EQ(f->WorldBmp.Pixel(1, 1), f.bare.Pixel(1, 1));
  EXPECT_EQ(f->WorldBmp.Pixel(0, 2), f.bare.Pixel(0, 2));
  f->EraseSparks();
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST_F(Sparks, APresentationToTheSkinAdvancesThemToo) {
  f->SparkAge = {3, 0, 0};
  f->SparkX = {900, 0, 0};
  f->SparkY = {200, 0, 0};
  f->SparkDX = {-2, 1, 1};
  f->SparkDY = {1, 1, 1};
  f.plat.Present();
  // Clearing the list leaves only what the next presentation sends to the window.
  f.plat.presented.clear();
  f->PresentView(f->SkinBmp);
  EXPECT_EQ(f->SparkAge[0], 4);
  EXPECT_EQ(f->SparkX[0], 898);
  EXPECT_EQ(f->SparkPhase, 1);
  // The spark has moved to (898, 201), so this pixel is one row above its centre, in the heart's
  // seven-pixel-wide part.
  EXPECT_EQ(f->SkinBmp.Pixel(ViewLeft + 898 - 810, ViewTop + 200 - 60), kSparkPink);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
  // The window gets the ready mark, beside the view, and not the view itself.
  f.plat.Present();
  for (const Rect& r : f.plat.presented) EXPECT_GE(r.left, ViewLeft + ViewW);
}

// Spark age, position and phase count presentations, not game ticks, so a paint event alone moves
// them on.
TEST_F(Sparks, ARepaintBetweenTicksAdvancesThemAsATickDoes) {
  f->SparkAge = {5, 0, 0};
  f->SparkX = {900, 0, 0};
  f->SparkY = {200, 0, 0};
  f->SparkDX = {1, 1, 1};
  f->SparkDY = {-2, 1, 1};
  Event paint;
  paint.type = Event::Type::Paint;
  f->HandleEvent(paint);
  EXPECT_EQ(f->SparkAge[0], 6);
  EXPECT_EQ(f->SparkY[0], 198);
  EXPECT_EQ(f->SparkPhase, 1);
  EXPECT_TRUE(f->WorldBmp.SamePixels(f.bare));
}

TEST_F(Sparks, CarriedReadyCharacterStoppedAtFrame8LaunchesOnlySparkZero) {
  f->Active = -1;
  f->SelChar = 1;
  f->ObjX[-1] = 800;
  f->ObjY[-1] = 400;
  f->ObjAnim[-1] = 8;
  int launches = 0;
  for (int i = 0; i < 600; ++i) {
    const int before = f->SparkAge[0];
    f->PresentView(f->Window());
    ASSERT_EQ(f->SparkAge[1], 0);
    ASSERT_EQ(f->SparkAge[2], 0);
    // A change from 0 to 1 marks a launch; the position then already includes the first move,
    // hence the final 2 in the bounds.
    if (before == 0 && f->SparkAge[0] == 1) {
      ++launches;
      // From the carried form, not from the roaming slot at (1100, 300).
      EXPECT_LE(std::abs(f->SparkX[0] - 800), 2 * 19 + 5 + 2);
      EXPECT_LE(std::abs(f->SparkY[0] - 400), 2 * 19 + 5 + 2);
    }
  }
  // About one rest presentation in six, with a rest after every flight of seven.
  EXPECT_GT(launches, 25);
  // A flight and its return to rest take 7 presentations and the wait for a one in six draw about
  // 6 more, so 600 presentations give about 600 / 13 = 46 launches.
  EXPECT_LT(launches, 70);
  // Once the carried form moves again, every spark can fly.
  f->ObjAnim[-1] = 3;
  // Only the ages after the last presentation are checked, so the result depends on the run of
  // draws up to there.
  for (int i = 0; i < 40; ++i) f->PresentView(f->Window());
  EXPECT_TRUE(f->SparkAge[1] != 0 || f->SparkAge[2] != 0);
}

}  // namespace
}  // namespace marovane
