// The roaming tick: the polled arrow keys, the still-cursor count, the characters' rules near
// and far from the cursor, the ready character's coming, and the two forms of catch.
#include <gtest/gtest.h>

#include "support/world_fixture.h"

namespace marovane {
namespace {

using testing::WorldFixture;

struct Roam : ::testing::Test {
  WorldFixture f{5};

  void SetUp() override {
    PlaceCursor(1000, 339);
    // Out of the way, far from the cursor and from each other.
    Place(1, 200, 100, 0);
    Place(2, 200, 600, 0);
    Place(3, 1400, 600, 0);
  }
  void PlaceCursor(int x, int y) {
    f->ObjX[0] = x;
    f->ObjY[0] = y;
  }
  void Place(int c, int x, int y, int h) {
    f->ObjX[c] = x;
    f->ObjY[c] = y;
    f->ObjDir[c] = h;
  }
  // Characters that do not move, so that catch distances are exact.
  void StillCharacters() {
    for (int c = 1; c <= CharCount; ++c) f->ObjStep[c] = f->ObjDiagStep[c] = 0;
  }
  // A roaming tick over the input as it is now, sampled as a game tick samples it.
  void RoamTick() {
    f->Input = f.plat.SampleInput();
    f->RoamTick();
  }
  void Hold(std::initializer_list<PolledKey> keys) {
    f.plat.ReleaseAll();
    for (PolledKey k : keys) f.plat.Hold(k);
  }
};

using K = PolledKey;

TEST_F(Roam, ArrowKeysSumToAHeadingAndOppositeKeysCancel) {
  struct Case {
    std::vector<PolledKey> keys;
    int heading, dx, dy;
  };
  const Case cases[] = {
      {{}, -1, 0, 0},
      {{K::Up, K::Left}, 7, -8, -8},
      {{K::Up}, 0, 0, -8},
      {{K::Up, K::Left, K::Right}, 0, 0, -8},
      {{K::Up, K::Right}, 1, 8, -8},
      {{K::Left}, 6, -12, 0},
      {{K::Up, K::Down, K::Left}, 6, -12, 0},
      {{K::Left, K::Right}, -1, 0, 0},
      {{K::Up, K::Down}, -1, 0, 0},
      {{K::Up, K::Down, K::Left, K::Right}, -1, 0, 0},
      {{K::Right}, 2, 12, 0},
      {{K::Up, K::Down, K::Right}, 2, 12, 0},
      {{K::Down, K::Left}, 5, -8, 8},
      {{K::Down}, 4, 0, 12},
      {{K::Down, K::Left, K::Right}, 4, 0, 12},
      {{K::Down, K::Right}, 3, 8, 8},
      {{K::Space, K::Right}, 2, 12, 0},
  };
  for (const Case& c : cases) {
    f.plat.ReleaseAll();
    for (PolledKey k : c.keys) f.plat.Hold(k);
    PlaceCursor(1000, 339);
    RoamTick();
    EXPECT_EQ(f->ObjDir[0], c.heading) << c.keys.size() << " keys, want " << c.heading;
    EXPECT_EQ(f->ObjX[0], 1000 + c.dx) << "heading " << c.heading;
    EXPECT_EQ(f->ObjY[0], 339 + c.dy) << "heading " << c.heading;
  }
}

TEST_F(Roam, KeysCountOnlyWithTheFocusButTheCharactersGoOn) {
  Hold({K::Right});
  f.plat.focus = false;
  const int x1 = f->ObjX[1], y1 = f->ObjY[1];
  for (int i = 0; i < 3; ++i) RoamTick();
  EXPECT_EQ(f->ObjDir[0], -1);
  EXPECT_EQ(f->ObjX[0], 1000);
  EXPECT_TRUE(f->ObjX[1] != x1 || f->ObjY[1] != y1);
  f.plat.focus = true;
  RoamTick();
  EXPECT_EQ(f->ObjX[0], 1012);
}

// Intended: the keys are polled, so a press and release between two ticks is not seen.
TEST_F(Roam, AKeyTappedBetweenTwoTicksIsNotSeen) {
  f.plat.Hold(K::Right);
  f.plat.Hold(K::Right, false);
  Event down;
  down.type = Event::Type::KeyDown;
  down.key = vk::kRight;
  f->HandleEvent(down);
  RoamTick();
  EXPECT_EQ(f->ObjDir[0], -1);
  EXPECT_EQ(f->ObjX[0], 1000);
  EXPECT_EQ(f->ObjY[0], 339);
}

TEST_F(Roam, StillTicksCountOnlyWithAReadyCharacterAndStopAt25) {
  for (int i = 0; i < 30; ++i) RoamTick();
  EXPECT_EQ(f->IdleTicks, 0);

  f->ReadyChar = 3;
  f->ObjAnim[0] = 0;
  Hold({K::Left, K::Right});  // cancelled: counts as still
  std::vector<int> anim;
  for (int i = 0; i < 27; ++i) {
    RoamTick();
    anim.push_back(f->ObjAnim[0]);
    EXPECT_EQ(f->IdleTicks, std::min(i + 1, 25)) << i;
  }
  // The cursor cycles its four frames, then stands on frame 0 once the count is full.
  EXPECT_EQ(std::vector<int>(anim.begin(), anim.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(anim[24], 1);  // the tick that brings the count to 25 still animates
  EXPECT_EQ(anim[25], 0);
  EXPECT_EQ(anim[26], 0);
  EXPECT_EQ(f->ObjX[0], 1000);

  Hold({K::Down});
  RoamTick();
  EXPECT_EQ(f->IdleTicks, 0);
  EXPECT_EQ(f->ObjY[0], 351);
}

TEST_F(Roam, NearCharactersFleeAndKeepTheirHeadingWithinFourPixels) {
  struct Case {
    int dx, dy, h, eh;  // offset of character 1 from the cursor, heading before and after
  };
  const Case cases[] = {
      {0, 0, 3, 3},      // d2 = 0
      {4, 0, 6, 6},      // d2 = 16
      {4, 1, 6, 2},      // d2 = 17: away from the cursor
      {89, 89, 0, 3},    // inside the box
      {-89, 30, 2, 6},
      {0, -89, 4, 0},
  };
  for (const Case& c : cases) {
    PlaceCursor(700, 339);
    f->ScrollX = 400;
    Place(1, 700 + c.dx, 339 + c.dy, c.h);
    RoamTick();
    EXPECT_EQ(f->ObjDir[1], c.eh) << c.dx << "," << c.dy;
  }
}

TEST_F(Roam, AtNinetyPixelsTheFarRulesApply) {
  for (uint64_t seed = 0; seed < 40; ++seed) {
    f->Rng.Seed(seed);
    PlaceCursor(700, 339);
    f->ScrollX = 400;
    Place(1, 790, 339, 0);  // HeadingAway would give 2
    Place(2, 700, 339, 0);  // on the cursor: no draws
    Place(3, 700, 339, 0);
    Pcg32 probe = f->Rng;
    int expected = 0;
    if (probe.Below(30) == 0) expected = probe.Below(2) == 0 ? 1 : 7;
    RoamTick();
    EXPECT_EQ(f->ObjDir[1], expected) << "seed " << seed;
    EXPECT_EQ(f->ObjY[1], expected == 0 ? 335 : 339 - 4) << "seed " << seed;
  }
}

// A wall met 169 pixels from the cursor is run along; at 170 the character bounces off.
TEST_F(Roam, WallWithin170PixelsIsRunAlongBeyondItBouncedOff) {
  for (uint64_t seed = 0; seed < 20; ++seed)
    for (int distance : {169, 170}) {
      f->Rng.Seed(seed);
      Pcg32 probe = f->Rng;
      if (probe.Below(30) == 0) continue;  // a random turn first: another case
      const int along = probe.Below(2) == 0 ? 0 : 4;
      PlaceCursor(1536 - distance, 339);
      Place(1, 1536, 339, 2);
      Place(2, 1536 - distance, 339, 0);
      Place(3, 1536 - distance, 339, 0);
      RoamTick();
      EXPECT_EQ(f->ObjX[1], 1538);
      EXPECT_EQ(f->ObjDir[1], distance == 169 ? along : 6) << "seed " << seed;
    }
}

TEST_F(Roam, TheReadyCharacterComesAndReaimsEveryNinthTick) {
  f->ReadyChar = 2;
  f->IdleTicks = 25;
  PlaceCursor(1000, 339);
  Place(2, 1300, 339, 0);
  Place(1, 1000, 339, 0);  // on the cursor: no draws
  Place(3, 1000, 339, 0);
  f->ChaseTicks = 0;
  const Pcg32 before = f->Rng;
  RoamTick();
  EXPECT_EQ(f->ChaseTicks, 1);
  EXPECT_EQ(f->ObjDir[2], 0);
  EXPECT_EQ(f->ObjY[2], 335);
  EXPECT_EQ(f->Rng.state, before.state) << "no random turn while coming";

  f->ChaseTicks = 8;
  RoamTick();
  EXPECT_EQ(f->ChaseTicks, 0);
  EXPECT_EQ(f->ObjDir[2], 6);  // towards the cursor
  EXPECT_EQ(f->ObjX[2], 1294);

  // No edge rule: the clamp alone, with the heading kept.
  Place(2, 1536, 339, 2);
  RoamTick();
  EXPECT_EQ(f->ObjX[2], 1538);
  EXPECT_EQ(f->ObjDir[2], 2);

  // Intended: a key ends the coming but the re-aim count goes on from where it was.
  f->ChaseTicks = 5;
  Hold({K::Up});
  RoamTick();
  EXPECT_EQ(f->IdleTicks, 0);
  EXPECT_EQ(f->ChaseTicks, 5);
}

TEST_F(Roam, MovingCursorCatchesNearThePointAheadOfIt) {
  struct Case {
    int dx, dy;  // character 1 relative to the probe point, 15 pixels right of the cursor
    bool caught;
  };
  const Case cases[] = {
      {0, 0, true},    {24, 0, true},   {25, 0, false}, {0, -24, true}, {0, 25, false},
      {14, 20, true},  {15, 20, false}, {-27, 0, false},  // 12 pixels behind the cursor
  };
  StillCharacters();
  for (const Case& c : cases) {
    f->Active = 0;
    f->GaugeB = 20;
    PlaceCursor(1000, 339);
    Place(1, 1012 + 15 + c.dx, 339 + c.dy, 0);
    Hold({K::Right});
    RoamTick();
    EXPECT_EQ(f->Active, c.caught ? -1 : 0) << c.dx << "," << c.dy;
  }
}

TEST_F(Roam, CatchAheadWhenMovingUpAndWhenAWallHoldsTheCursor) {
  StillCharacters();
  f->GaugeB = 20;
  Place(2, 1000, 331 - 15 + 24, 0);  // the cursor goes 8 up; the probe is 15 above it
  Hold({K::Up});
  RoamTick();
  EXPECT_EQ(f->Active, -2);

  f->Active = 0;
  PlaceCursor(1538, 339);
  Place(2, 200, 600, 0);
  Place(3, 1538 + 15 - 24, 339, 0);
  Hold({K::Right});
  RoamTick();
  EXPECT_EQ(f->ObjX[0], 1538);
  EXPECT_EQ(f->Active, -3);
}

TEST_F(Roam, OfTwoCharactersInReachTheLowerNumberIsCaught) {
  StillCharacters();
  f->GaugeB = 20;
  Place(3, 1027, 339, 0);       // right on the probe point
  Place(2, 1027 + 20, 339, 0);  // farther, but a lower number
  Hold({K::Right});
  RoamTick();
  EXPECT_EQ(f->Active, -2);
  EXPECT_EQ(f->SelChar, 2);
}

TEST_F(Roam, TheTickThatFillsTheGaugeCatchesNothing) {
  StillCharacters();
  f->GaugeB = 19;
  Place(1, 1027, 339, 0);
  Hold({K::Right});
  RoamTick();
  EXPECT_EQ(f->Active, 0);
  EXPECT_EQ(f->GaugeB, 20);
  PlaceCursor(1000, 339);
  RoamTick();
  EXPECT_EQ(f->Active, -1);
}

TEST_F(Roam, CatchInForm1TakesOverTheCharacterAndPicksTheVoice) {
  StillCharacters();
  for (bool fresh : {true, false}) {
    f->Active = 0;
    f->GaugeB = 20;
    f->CarryTicks = 7;
    f->PlayState = 0;
    f->ChaseTicks = 4;
    f->StateTicks = 3;
    f->ObjAnim[-2] = 5;
    f->CharFresh[2] = fresh ? 1 : 0;
    f.plat.clipsPlayed.clear();
    PlaceCursor(1000, 339);
    Place(2, 1020, 335, 5);
    Hold({K::Down, K::Right});  // heading 3: the cursor goes to (1008, 347), the probe (1019, 358)
    f.RestoreRoaming();
    RoamTick();
    ASSERT_EQ(f->Active, -2);
    EXPECT_EQ(f->SelChar, 2);
    EXPECT_EQ(f->CarryTicks, 0);
    EXPECT_EQ(f->ObjAnim[-2], 0);
    EXPECT_EQ(f->ObjX[-2], 1020);
    EXPECT_EQ(f->ObjY[-2], 335);
    EXPECT_EQ(f->ObjDir[-2], 3);
    // The roaming slot keeps its place and the heading it took fleeing this tick.
    EXPECT_EQ(f->ObjX[2], 1020);
    EXPECT_EQ(f->ObjDir[2], TMarovaneFm::HeadingAway(1008 - 1020, 347 - 335));
    EXPECT_EQ(f->ObjX[0], 1008);
    EXPECT_EQ(f->ObjRect[-2], BoxRect(1020 - 54, 335 - 54, 109, 109));
    EXPECT_EQ(f->PlayState, 0);
    EXPECT_EQ(f->ChaseTicks, 4);
    EXPECT_EQ(f->StateTicks, 3);
    EXPECT_EQ(f->Mood, fresh ? 0 : 1);
    EXPECT_EQ(f.plat.clipsPlayed, std::vector<int>{fresh ? 16 : 5});
    // The carried form's save holds the bare picture: no sprite was drawn yet.
    for (int y = 0; y < 109; y += 9)
      for (int x = 0; x < 109; x += 9)
        ASSERT_EQ(f->ObjUnder[-2].Pixel(x, y), f.bare.Pixel(1020 - 54 + x, 335 - 54 + y));
  }
}

TEST_F(Roam, TheReadyCharacterNearAMovingCursorIsCaughtInForm1) {
  StillCharacters();
  f->GaugeB = 20;
  f->ReadyChar = 1;
  f->IdleTicks = 25;
  Place(1, 1027, 339, 0);
  Hold({K::Right});
  RoamTick();
  EXPECT_EQ(f->Active, -1);
  EXPECT_EQ(f->PlayState, 0);
}

TEST_F(Roam, AStillCursorCatchesTheReadyCharacterInForm3After25Ticks) {
  StillCharacters();
  f->GaugeB = 20;
  f->ReadyChar = 2;
  f->ChaseTicks = 3;
  f->StateTicks = 9;
  f->Mood = 0;
  Place(1, 1000, 339, 0);  // a character on the cursor that is not ready is not caught
  Place(2, 1000 + 24, 339, 0);
  for (int tick = 1; tick <= 24; ++tick) {
    RoamTick();
    ASSERT_EQ(f->Active, 0) << tick;
  }
  f.plat.clipsPlayed.clear();
  RoamTick();
  ASSERT_EQ(f->Active, -8);
  EXPECT_EQ(f->SelChar, 2);
  EXPECT_EQ(f->CarryTicks, 0);
  EXPECT_EQ(f->ObjX[-8], 1000);
  EXPECT_EQ(f->ObjY[-8], 339 - 28);
  EXPECT_EQ(f->ObjDir[-8], 6);
  EXPECT_EQ(f->ObjAnim[-8], 0);
  EXPECT_EQ(f->ObjRect[-8], BoxRect(1000 - 54, 311 - 54, 109, 109));
  EXPECT_EQ(f->PlayState, 1);
  EXPECT_EQ(f->ChaseTicks, 0);
  EXPECT_EQ(f->StateTicks, 0);
  EXPECT_EQ(f->Mood, 1);
  EXPECT_TRUE(f.plat.clipsPlayed.empty());
}

TEST_F(Roam, Form3NeedsTheReadyCharacterWithin25Pixels) {
  StillCharacters();
  f->GaugeB = 20;
  f->ReadyChar = 3;
  f->IdleTicks = 25;
  Place(3, 1000, 339 + 25, 0);
  RoamTick();
  EXPECT_EQ(f->Active, 0);
  Place(3, 1000 - 15, 339 + 19, 0);
  RoamTick();
  EXPECT_EQ(f->Active, -9);
}

TEST_F(Roam, Form3NearTheTopPutsTheCarriedFormInsideTheWorld) {
  struct Case {
    int cursorY, carriedY;
  };
  for (const Case c : {Case{10, 0}, Case{28, 0}, Case{29, 1}, Case{0, 0}}) {
    StillCharacters();
    f->Active = 0;
    f->GaugeB = 20;
    f->ReadyChar = 1;
    f->IdleTicks = 25;
    PlaceCursor(600, c.cursorY);
    Place(1, 600, c.cursorY, 0);
    RoamTick();
    ASSERT_EQ(f->Active, -7) << c.cursorY;
    EXPECT_EQ(f->ObjY[-7], c.carriedY) << c.cursorY;
  }
}

TEST_F(Roam, NoReadyCharacterMeansNoForm3) {
  StillCharacters();
  f->GaugeB = 20;
  Place(1, 1000, 339, 0);
  for (int tick = 0; tick < 40; ++tick) RoamTick();
  EXPECT_EQ(f->Active, 0);
  EXPECT_EQ(f->IdleTicks, 0);
}

TEST_F(Roam, TheCameraStopsAtBothEndsOfTheWorld) {
  Hold({K::Right});
  for (int tick = 0; tick < 60; ++tick) f->GameTick();
  EXPECT_EQ(f->ObjX[0], 1538);
  EXPECT_EQ(f->ScrollX, 895);
  Hold({K::Left, K::Up});
  for (int tick = 0; tick < 200; ++tick) f->GameTick();
  EXPECT_EQ(f->ObjX[0], 0);
  EXPECT_EQ(f->ObjY[0], 0);
  EXPECT_EQ(f->ScrollX, 0);
  EXPECT_EQ(f->ScrollY, 0);
  Hold({K::Down});
  for (int tick = 0; tick < 60; ++tick) f->GameTick();
  EXPECT_EQ(f->ObjY[0], 686);
  EXPECT_EQ(f->ScrollY, 127);
}

}  // namespace
}  // namespace marovane
