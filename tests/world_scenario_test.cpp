// Seeded runs of the whole game over stand-in art with a scripted timeline of held keys; the
// state dump at chosen ticks is compared with a stored one under tests/data/.
#include <gtest/gtest.h>

#include <memory>

#include "testkit/headless.h"
#include "testkit/state_dump.h"
#include "testkit/stand_in_catalogue.h"
#include "support/golden.h"

namespace marovane {
namespace {

using testing::MatchesGoldenDump;

struct ScriptedRun {
  testing::FixtureCatalogue cat = testing::FullCatalogue();
  ResourceStore store = cat.Store();
  InputScript script;
  std::unique_ptr<HeadlessGame> game;

  ScriptedRun(const std::string& text, uint64_t seed) {
    std::string error;
    EXPECT_TRUE(ParseInputScript(text, script, error)) << error;
    game = std::make_unique<HeadlessGame>(store, script, "");
    EXPECT_TRUE(game->Start(seed));
  }
  TMarovaneFm& fm() { return game->Form(); }
  // Runs ticks until `ticks` have run in all.
  void To(int ticks) {
    while (game->Ticks() < ticks) ASSERT_TRUE(game->Step()) << game->Error();
  }
  std::string Dump() { return DumpState(fm()); }
};

// The cursor runs down and right into character 2, which flees too slowly: the tick after
// gauge B is full enough and the character lies within reach of the probe point, it is caught.
TEST(WorldScenario, PlainCatchInForm1) {
  ScriptedRun r("seed 9\n0 hold right down\n", 9);
  r.To(22);
  EXPECT_EQ(r.fm().Active, 0);
  EXPECT_EQ(r.fm().GaugeB, 20);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_catch_form1_tick22.txt"));
  r.To(23);
  EXPECT_EQ(r.fm().Active, -2);
  EXPECT_EQ(r.fm().SelChar, 2);
  EXPECT_EQ(r.fm().PlayState, 0);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_catch_form1_tick23.txt"));
  r.To(24);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_catch_form1_tick24.txt"));
}

// Character 2 is made ready after start-up and the first paint, and the cursor is never moved:
// after 25 still ticks the cursor freezes and the character comes, re-aiming every ninth tick,
// until it is caught.
TEST(WorldScenario, ReadyCharacterComesToAStillCursorAndIsCaughtInForm3) {
  ScriptedRun r("seed 2\n", 2);
  r.fm().Heart[2] = 41;
  ASSERT_TRUE(r.fm().RaiseHeart(2));
  ASSERT_EQ(r.fm().ReadyChar, 2);
  r.To(24);
  EXPECT_EQ(r.fm().IdleTicks, 24);
  r.To(25);
  EXPECT_EQ(r.fm().IdleTicks, 25);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_ready_form3_tick25.txt"));
  r.To(60);
  EXPECT_EQ(r.fm().Active, 0);
  EXPECT_EQ(r.fm().ObjAnim[0], 0);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_ready_form3_tick60.txt"));
  r.To(116);
  EXPECT_EQ(r.fm().Active, 0);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_ready_form3_tick116.txt"));
  r.To(117);
  EXPECT_EQ(r.fm().Active, -8);
  EXPECT_EQ(r.fm().PlayState, 1);
  EXPECT_EQ(r.fm().ObjY[-8], r.fm().ObjY[0] - 28);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_ready_form3_tick117.txt"));
}

// Right to the world's right end, then up and left to the top-left corner, then down to the
// bottom: the view stops at 895 and 0 across, at 0 and 127 down.
TEST(WorldScenario, CameraAtBothEndsOfTheWorld) {
  ScriptedRun r("seed 1\n0 hold right\n40 hold left up\n100 hold left\n200 hold down\n", 1);
  r.To(40);
  EXPECT_EQ(r.fm().ObjX[0], WorldMaxX);
  EXPECT_EQ(r.fm().ScrollX, WorldMaxX - ViewW);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_camera_tick40.txt"));
  r.To(200);
  EXPECT_EQ(r.fm().ObjX[0], 0);
  EXPECT_EQ(r.fm().ObjY[0], 0);
  EXPECT_EQ(r.fm().ScrollX, 0);
  EXPECT_EQ(r.fm().ScrollY, 0);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_camera_tick200.txt"));
  r.To(270);
  EXPECT_EQ(r.fm().ObjY[0], WorldMaxY);
  EXPECT_EQ(r.fm().ScrollY, WorldMaxY - ViewH);
  EXPECT_EQ(r.fm().Active, 0);
  EXPECT_TRUE(MatchesGoldenDump(r.Dump(), "world_camera_tick270.txt"));
}

}  // namespace
}  // namespace marovane
