// Whole carries from the catch to the release, tick by tick, compared with stored state dumps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testkit/headless.h"
#include "testkit/state_dump.h"
#include "support/carry_rig.h"
#include "testkit/stand_in_catalogue.h"
#include "support/golden.h"

namespace marovane {
namespace {

using testing::CarryRig;
using testing::MatchesGoldenDump;

// Runs ticks and keeps what a dump of the state alone would not show.
struct Scenario {
  CarryRig rig;
  int tick = 0;
  int stamps = 0;
  std::vector<int> stampTicks;

  explicit Scenario(uint64_t seed) : rig(seed) {}

  void Keys(std::initializer_list<PolledKey> keys) {
    rig.plat.ReleaseAll();
    for (PolledKey k : keys) rig.plat.Hold(k);
  }
  // One game tick; counts the stamps it made (a rising stamp count, or points once it holds).
  void Tick() {
    auto& fm = rig.fm;
    const bool carrying = fm.Active != 0;
    const int carryTicks = fm.CarryTicks;
    const int32_t score = fm.Score[fm.SelChar];
    const int state = fm.PlayState;
    ++tick;
    fm.GameTick();
    rig.plat.Present();
    if (!carrying) return;
    const bool steered = state == 0 || fm.PlayState == 0;
    if (steered && (fm.CarryTicks > carryTicks || (fm.CarryTicks == 13 && fm.Score[fm.SelChar] > score))) {
      ++stamps;
      stampTicks.push_back(tick);
    }
  }
  std::string Dump() const {
    std::string d = DumpState(rig.fm);
    d += "Ticks=" + std::to_string(tick) + "\n";
    d += "Stamps=" + std::to_string(stamps) + "\n";
    d += "Clips=";
    for (size_t i = 0; i < rig.plat.clipsPlayed.size(); ++i)
      // Appended, not "literal" + string: GCC 12 takes that for an overlapping copy (-Wrestrict).
      d.append(i ? "," : "").append(std::to_string(rig.plat.clipsPlayed[i]));
    return d + "\n";
  }
};

// The cursor just left of a roaming character, with the catch gauge full.
void StartBeside(Scenario& s, int c) {
  auto& fm = s.rig.fm;
  fm.ObjX[0] = 650;
  fm.ObjY[0] = 300;
  fm.ObjX[c] = 680;
  fm.ObjY[c] = 300;
  fm.ObjDir[c] = 2;
  for (int i = 0; i <= CharCount; ++i) fm.SaveUnder(i);
  fm.GaugeB = 20;
}

TEST(CarryScenario, CatchTwentyStampsAndRelease) {
  Scenario s(21);
  auto& fm = s.rig.fm;
  StartBeside(s, 1);
  s.Keys({PolledKey::Right});
  s.Tick();
  ASSERT_EQ(fm.Active, -1) << "the moving cursor catches the character ahead of it";
  // Right, down, back left (form 2), up; then let go of the keys and press space.
  while (s.stamps < 20 && s.tick < 400) {
    if (s.stamps == 6) s.Keys({PolledKey::Down});
    if (s.stamps == 12) s.Keys({PolledKey::Left});
    if (s.stamps == 16) s.Keys({PolledKey::Up});
    s.Tick();
    ASSERT_NE(fm.Active, 0) << "tick " << s.tick;
  }
  ASSERT_EQ(s.stamps, 20);
  s.Keys({});
  s.Tick();
  s.Tick();
  s.Keys({PolledKey::Space});
  s.Tick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_EQ(fm.CarryTicks, 13);
  EXPECT_EQ(fm.CharFresh[1], 0);
  EXPECT_GT(fm.Score[1], 0);
  EXPECT_EQ(s.rig.plat.clipsPlayed.front(), 16) << "the fresh character's catch";
  EXPECT_EQ(s.rig.plat.clipsPlayed.back(), 14);
  EXPECT_TRUE(MatchesGoldenDump(s.Dump(), "carry_twenty_stamps.dump"));
}

TEST(CarryScenario, ReadySequenceRunsThroughEveryStateAndBack) {
  Scenario s(5);
  auto& fm = s.rig.fm;
  fm.CharFresh[2] = 0;
  fm.Heart[2] = 42;
  fm.ReadyChar = 2;
  fm.IdleTicks = IdleLimit;  // the cursor has stood still long enough: character 2 comes
  fm.ObjX[0] = 700;
  fm.ObjY[0] = 300;
  fm.ObjX[2] = 800;
  fm.ObjY[2] = 330;
  for (int i = 0; i <= CharCount; ++i) fm.SaveUnder(i);
  fm.GaugeB = 20;
  while (fm.Active == 0 && s.tick < 500) s.Tick();
  ASSERT_EQ(fm.Active, -8) << "caught in form 3";
  ASSERT_EQ(fm.PlayState, 1);
  std::vector<int> states{1};
  while (s.tick < 6000 && !(states.size() == 5 && states.back() == 1)) {
    s.Tick();
    if (fm.PlayState != states.back()) states.push_back(fm.PlayState);
  }
  ASSERT_EQ(states, (std::vector<int>{1, 2, 3, 50, 1}));
  // A direction key on the next ready tick takes over in form 1 and stamps at once.
  s.Keys({PolledKey::Left});
  while (fm.PlayState != 0 && s.tick < 7000) s.Tick();
  ASSERT_EQ(fm.Active, -2);
  EXPECT_EQ(s.stamps, 1);
  s.Tick();
  s.Tick();
  s.Keys({PolledKey::Space});
  s.Tick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_TRUE(MatchesGoldenDump(s.Dump(), "carry_ready_sequence.dump"));
}

TEST(CarryScenario, GaugeARunsEmptyOnceTheKeysAreLetGo) {
  Scenario s(33);
  auto& fm = s.rig.fm;
  StartBeside(s, 3);
  s.Keys({PolledKey::Right});
  s.Tick();
  ASSERT_EQ(fm.Active, -3);
  while (s.stamps < 3) s.Tick();
  s.Keys({});
  const int lastStamp = s.stampTicks.back();
  while (fm.Active != 0 && s.tick < lastStamp + 100) s.Tick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_EQ(s.tick - lastStamp, 62) << "gauge A, full after the stamp, empties in 62 ticks";
  EXPECT_EQ(fm.GaugeA, 62);
  EXPECT_TRUE(MatchesGoldenDump(s.Dump(), "carry_gauge_a_empty.dump"));
}

TEST(CarryScenario, GaugeBRunsEmptyAndTheCarryEndsEightTicksLater) {
  Scenario s(47);
  auto& fm = s.rig.fm;
  fm.CharFresh[1] = 0;
  StartBeside(s, 1);
  s.Keys({PolledKey::Right});
  s.Tick();
  ASSERT_EQ(fm.Active, -1);
  int emptiedAt = 0;
  bool goingLeft = false;
  while (fm.Active != 0 && s.tick < 2000) {
    // Back and forth between the ends of the picture.
    if (!goingLeft && fm.ObjX[fm.Active] > 1400) {
      s.Keys({PolledKey::Left});
      goingLeft = true;
    } else if (goingLeft && fm.ObjX[fm.Active] < 200) {
      s.Keys({PolledKey::Right});
      goingLeft = false;
    }
    const int before = fm.GaugeB;
    s.Tick();
    if (before > 0 && fm.GaugeB == 0) emptiedAt = s.tick;
  }
  ASSERT_EQ(fm.Active, 0);
  ASSERT_GT(emptiedAt, 0);
  EXPECT_EQ(s.stampTicks.back(), emptiedAt) << "gauge B empties at a stamp";
  EXPECT_EQ(s.tick - emptiedAt, 8);
  EXPECT_EQ(fm.GaugeB, 10);
  EXPECT_EQ(s.rig.plat.clipsPlayed.front(), 5) << "the catch of a character that is not fresh";
  EXPECT_TRUE(MatchesGoldenDump(s.Dump(), "carry_gauge_b_empty.dump"));
}

// The whole game from its start-up, with stand-in art: the player steers the cursor onto
// character 1, carries it for twenty stamps, lets go with space and roams on a little. The
// keys of each tick are chosen from the state the previous tick left, and go through the
// input script as a recorded session's would.
TEST(CarryScenario, WholeGameCatchCarryAndRelease) {
  const testing::FixtureCatalogue catalogue = testing::FullCatalogue();
  const ResourceStore store = catalogue.Store();
  InputScript script;
  HeadlessGame game(store, script, "");
  ASSERT_TRUE(game.Start(2024));
  TMarovaneFm& fm = game.Form();
  auto hold = [&](std::set<PolledKey> keys) { script.ticks[game.Ticks()].hold = keys; };
  auto towards = [](int d, PolledKey less, PolledKey more) -> std::set<PolledKey> {
    if (d < -4) return {less};
    if (d > 4) return {more};
    return {};
  };
  // Roam until the catch.
  while (fm.Active == 0 && game.Ticks() < 3000) {
    std::set<PolledKey> keys = towards(fm.ObjX[1] - fm.ObjX[0], PolledKey::Left, PolledKey::Right);
    for (PolledKey k : towards(fm.ObjY[1] - fm.ObjY[0], PolledKey::Up, PolledKey::Down)) keys.insert(k);
    hold(keys);
    ASSERT_TRUE(game.Step()) << game.Error();
  }
  ASSERT_EQ(fm.Active, -1) << "caught character 1 by tick " << game.Ticks();
  const int caughtAt = game.Ticks();
  // Twenty stamps: towards the middle of the picture, then around.
  const PolledKey legs[] = {PolledKey::Down, PolledKey::Right, PolledKey::Up, PolledKey::Left};
  int stamps = 0;
  while (stamps < 20 && fm.Active != 0 && game.Ticks() < caughtAt + 400) {
    hold({legs[(stamps / 5) % 4]});
    const int before = fm.CarryTicks;
    const int32_t score = fm.Score[1];
    ASSERT_TRUE(game.Step()) << game.Error();
    if (fm.CarryTicks > before || (fm.CarryTicks == 13 && fm.Score[1] > score)) ++stamps;
  }
  ASSERT_EQ(stamps, 20);
  hold({PolledKey::Space});
  ASSERT_TRUE(game.Step()) << game.Error();
  ASSERT_EQ(fm.Active, 0);
  hold({});
  for (int t = 0; t < 20; ++t) ASSERT_TRUE(game.Step()) << game.Error();
  EXPECT_EQ(fm.GaugeA, 62);
  EXPECT_GT(fm.Score[1], 0);
  EXPECT_EQ(fm.CharFresh[1], 0);
  std::string dump = DumpState(fm);
  dump += "CaughtAt=" + std::to_string(caughtAt) + "\n";
  dump += "Ticks=" + std::to_string(game.Ticks()) + "\n";
  EXPECT_TRUE(MatchesGoldenDump(dump, "carry_whole_game.dump"));
}

}  // namespace
}  // namespace marovane
