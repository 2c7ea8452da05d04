// Moves of a carry: pacing, steps, the form swap, the stamp table's voices and rewards, the
// release's placing, and a direction key that ends the ready sequence.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/carry_rig.h"

namespace marovane {
namespace {

using testing::CarryRig;
using testing::kDotRed;
using testing::kPartsTag;
using testing::PlaceOf;

using Clips = std::vector<int>;

void HoldOnly(CarryRig& rig, PolledKey k) {
  rig.plat.ReleaseAll();
  rig.plat.Hold(k);
}

TEST(CarryMoves, KeyHeldStampsEveryEighthTickEachFollowedByFiveSteps) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.CharFresh[1] = 0;
  rig.CatchPlain(1, 700, 300, 2);
  HoldOnly(rig, PolledKey::Right);
  // After the catch: five steps along the cursor's heading, two still ticks, then a stamp.
  const int expectX[] = {702, 704, 706, 708, 710, 710, 710, 710};
  for (int t = 1; t <= 8; ++t) {
    fm.GameTick();
    ASSERT_EQ(fm.Active, -1);
    EXPECT_EQ(fm.ObjX[-1], expectX[t - 1]) << "tick " << t;
    EXPECT_EQ(fm.CarryTicks, t == 8 ? 1 : 0) << "tick " << t;
  }
  EXPECT_EQ(fm.ObjX[kStampSlot], 710);
  EXPECT_EQ(fm.ObjY[kStampSlot], 300);
  for (int move = 2; move <= 4; ++move)
    for (int t = 1; t <= 8; ++t) {
      fm.GameTick();
      const int base = 710 + 10 * (move - 2);
      EXPECT_EQ(fm.ObjX[-1], base + 2 * std::min(t, 5)) << "move " << move << " tick " << t;
      EXPECT_EQ(fm.CarryTicks, t == 8 ? move : move - 1);
      if (t == 8) {
        EXPECT_EQ(fm.ObjX[kStampSlot], base + 10);
      }
    }
  // Gauge A: minus one a tick, plus 40 a move, capped at 62.
  EXPECT_EQ(fm.GaugeA, 62);
  // The selected character's roaming slot stays where it was caught.
  EXPECT_EQ(fm.ObjX[1], 700);
}

TEST(CarryMoves, ReversalSwapsFormsOneAndTwoInPlaceAndQuarterTurnsKeepTheForm) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.CharFresh[2] = 0;
  rig.CatchPlain(2, 700, 300, 2);
  HoldOnly(rig, PolledKey::Right);
  for (int t = 0; t < 8; ++t) fm.GameTick();  // first stamp, at (710, 300)
  ASSERT_EQ(fm.CarryTicks, 1);
  for (int t = 0; t < 7; ++t) fm.GameTick();
  ASSERT_EQ(fm.ObjX[-2], 720);

  HoldOnly(rig, PolledKey::Left);
  fm.GameTick();  // stamp where it stands, then the swap to form 2
  EXPECT_EQ(fm.CarryTicks, 2);
  EXPECT_EQ(fm.ObjX[kStampSlot], 720);
  EXPECT_EQ(fm.Active, -5);
  EXPECT_EQ(fm.ObjX[-5], 720);
  EXPECT_EQ(fm.ObjY[-5], 300);
  EXPECT_EQ(fm.ObjDir[-5], 6);
  EXPECT_EQ(fm.ObjAnim[-5], 0);
  for (int t = 0; t < 8; ++t) fm.GameTick();
  EXPECT_EQ(fm.ObjX[-5], 710) << "five steps of 2 to the left";
  EXPECT_EQ(fm.Active, -5);

  HoldOnly(rig, PolledKey::Up);  // a quarter turn keeps form 2
  for (int t = 0; t < 8; ++t) fm.GameTick();
  EXPECT_EQ(fm.Active, -5);
  EXPECT_EQ(fm.ObjDir[-5], 0);

  HoldOnly(rig, PolledKey::Down);  // and a reversal from form 2 goes back to form 1
  for (int t = 0; t < 8; ++t) fm.GameTick();
  EXPECT_EQ(fm.Active, -2);
  EXPECT_EQ(fm.ObjDir[-2], 4);
}

// ---- the stamp table ----

struct StampVoiceCase {
  const char* what;
  bool fresh;
  int carryTicksBefore;
  int gaugeB;
  int heart;
  std::set<int> counted, uncounted;  // the clips allowed when the check counts, and when not
};

TEST(CarryMoves, EveryStampOccasionPlaysItsClip) {
  const StampVoiceCase cases[] = {
      {"stamps 1..6, fresh", true, 0, 20, 0, {2}, {3, 4}},
      {"stamp 6, fresh", true, 5, 20, 0, {2}, {3, 4}},
      {"stamps 1..6, not fresh", false, 0, 20, 0, {5}, {6, 7}},
      {"stamp 7, fresh: no longer fresh", true, 6, 20, 0, {15}, {15}},
      {"stamp 12, fresh", true, 11, 20, 0, {15}, {15}},
      {"stamps 7..12, not fresh", false, 6, 20, 0, {8}, {9, 10}},
      {"stamp 13, gauge B below 3", false, 12, 2, 10, {1}, {1}},
      {"stamp 13, gauge B below 3, heart full", false, 12, 2, 41, {19}, {19}},
      {"scoring stamp, heart full", false, 13, 10, 41, {19}, {19}},
      {"scoring stamp", false, 13, 10, 10, {11}, {12, 13}},
      {"scoring stamp, gauge B at 3", false, 12, 3, 10, {11}, {12, 13}},
  };
  for (const auto& c : cases) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      CarryRig rig(seed);
      auto& fm = rig.fm;
      fm.CharFresh[3] = c.fresh;
      fm.Heart[3] = c.heart;
      rig.CatchPlain(3, 700, 300, 2);
      fm.CarryTicks = c.carryTicksBefore;
      fm.GaugeB = c.gaugeB;
      fm.ObjAnim[-3] = 7;  // the next tick is ready
      HoldOnly(rig, PolledKey::Right);
      fm.GameTick();
      ASSERT_EQ(fm.CarryTicks, std::min(c.carryTicksBefore + 1, 13)) << c.what;
      ASSERT_EQ(rig.plat.clipsPlayed.size(), 1u) << c.what << " seed " << seed;
      const int clip = rig.plat.clipsPlayed[0];
      const bool counted = fm.GaugeB == c.gaugeB;  // an uncounted check drains gauge B by 1
      const auto& allowed = counted ? c.counted : c.uncounted;
      EXPECT_TRUE(allowed.count(clip)) << c.what << " seed " << seed << " clip " << clip;
      seen.insert(clip);
    }
    std::set<int> all = c.counted;
    all.insert(c.uncounted.begin(), c.uncounted.end());
    EXPECT_EQ(seen, all) << c.what;
  }
}

// The stamp that fills the heart still draws the voice choice when its check does not count,
// as every other scoring stamp does: the random source ends the tick in the same state.
TEST(CarryMoves, HeartFillingStampDrawsLikeAnyOtherScoringStamp) {
  int compared = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    Pcg32 after[2];
    bool counted[2];
    for (int full = 0; full < 2; ++full) {
      CarryRig rig(seed);
      auto& fm = rig.fm;
      fm.CharFresh[1] = 0;
      fm.Heart[1] = full ? 41 : 10;
      rig.CatchPlain(1, 700, 300, 2);
      fm.CarryTicks = 13;
      fm.GaugeB = 10;
      fm.ObjAnim[-1] = 7;
      HoldOnly(rig, PolledKey::Right);
      fm.Input = rig.plat.SampleInput();
      fm.CarryTick();
      after[full] = fm.Rng;
      counted[full] = fm.GaugeB == 10;
    }
    ASSERT_EQ(counted[0], counted[1]);
    if (counted[0]) continue;
    ++compared;
    EXPECT_EQ(after[0].state, after[1].state) << "seed " << seed;
  }
  EXPECT_GT(compared, 3);
}

TEST(CarryMoves, SeventhStampOfAFreshCharacterEndsFreshnessWithABurstBehindIt) {
  CarryRig rig(3);
  auto& fm = rig.fm;
  rig.CatchPlain(1, 700, 300, 2);
  fm.CarryTicks = 6;
  fm.ObjAnim[-1] = 7;
  HoldOnly(rig, PolledKey::Right);
  fm.GameTick();
  EXPECT_EQ(fm.CharFresh[1], 0);
  EXPECT_EQ(fm.Mood, 1) << "mood 3, shown once without points, then back to 1";
  // The label takes its used look, on the skin and on the window.
  EXPECT_EQ(PlaceOf(fm.Window().Pixel(737, 46 + 134), kPartsTag), (Point{44, 56}));
  EXPECT_EQ(PlaceOf(fm.SkinBmp.Pixel(737, 46 + 134), kPartsTag), (Point{44, 56}));
  // The bare picture, without the sprites drawn over the dots.
  fm.RestoreUnder(fm.Active);
  fm.RestoreUnder(2);
  fm.RestoreUnder(3);
  int red = 0, redBehind = 0;
  for (int y = 250; y < 350; ++y)
    for (int x = 600; x < 720; ++x)
      if (fm.WorldBmp.Pixel(x, y) == kDotRed) {
        ++red;
        redBehind += x < 700 - 20;
      }
  EXPECT_GT(red, 9);
  EXPECT_EQ(red, redBehind) << "the burst trails behind a character heading right";

  // The next stamps of the carry take the not-fresh column: no second burst.
  fm.SaveUnder(2);
  fm.SaveUnder(3);
  fm.SaveUnder(fm.Active);
  rig.plat.clipsPlayed.clear();
  for (int t = 0; t < 8; ++t) fm.GameTick();
  EXPECT_EQ(fm.CarryTicks, 8);
  ASSERT_EQ(rig.plat.clipsPlayed.size(), 1u);
  EXPECT_TRUE(std::set<int>({8, 9, 10}).count(rig.plat.clipsPlayed[0]));
  EXPECT_EQ(fm.Mood, 2);
}

TEST(CarryMoves, FreshCharacterReleasedEarlyStaysFreshAndCountsAgainFromZero) {
  CarryRig rig(6);
  auto& fm = rig.fm;
  rig.CatchPlain(1, 700, 300, 2);
  HoldOnly(rig, PolledKey::Right);
  for (int t = 0; t < 8 * 6; ++t) fm.GameTick();
  ASSERT_EQ(fm.CarryTicks, 6);
  rig.plat.Hold(PolledKey::Space);
  fm.GameTick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_EQ(fm.CharFresh[1], 1);

  rig.CatchPlain(1, 700, 300, 2);
  EXPECT_EQ(fm.CarryTicks, 0);
  HoldOnly(rig, PolledKey::Right);
  for (int t = 0; t < 8 * 6; ++t) fm.GameTick();
  EXPECT_EQ(fm.CharFresh[1], 1) << "six stamps of the new carry";
  for (int t = 0; t < 8; ++t) fm.GameTick();
  EXPECT_EQ(fm.CarryTicks, 7);
  EXPECT_EQ(fm.CharFresh[1], 0) << "the seventh stamp of one carry";
}

TEST(CarryMoves, ScoringStampsAddPointsAndRaiseTheHeart) {
  CarryRig rig(4);
  auto& fm = rig.fm;
  fm.CharFresh[2] = 0;
  fm.Heart[2] = 20;
  rig.CatchPlain(2, 700, 300, 2);
  fm.CarryTicks = 12;
  fm.ObjAnim[-2] = 7;
  HoldOnly(rig, PolledKey::Right);
  for (int stamp = 1; stamp <= 3; ++stamp) {
    const int32_t before = fm.Score[2];
    for (int t = 0; t < (stamp == 1 ? 1 : 8); ++t) fm.GameTick();
    EXPECT_EQ(fm.CarryTicks, 13);
    EXPECT_EQ(fm.Heart[2], 20 + stamp);
    EXPECT_GE(fm.Score[2] - before, 16);
    EXPECT_LE(fm.Score[2] - before, 32);
    EXPECT_EQ(fm.Mood, 3);
  }
}

TEST(CarryMoves, EarlyStampsNeitherScoreNorRaiseTheHeart) {
  CarryRig rig(4);
  auto& fm = rig.fm;
  fm.Heart[2] = 20;
  rig.CatchPlain(2, 700, 300, 2);
  HoldOnly(rig, PolledKey::Right);
  for (int t = 0; t < 8 * 12; ++t) fm.GameTick();
  EXPECT_EQ(fm.CarryTicks, 12);
  EXPECT_EQ(fm.Heart[2], 20);
  EXPECT_EQ(fm.Score[2], 0);
}

// ---- ending the ready sequence with a key ----

TEST(CarryMoves, DirectionKeyInTheReadySequenceTakesOverInFormOneAndStampsAtOnce) {
  struct Case {
    int state;
    bool scores;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{50, true}}) {
    CarryRig rig(8);
    auto& fm = rig.fm;
    fm.CharFresh[1] = 0;
    rig.CatchReady(1, 640, 320);
    fm.PlayState = c.state;
    if (c.state == 50) fm.CarryTicks = 13;
    fm.ObjAnim[-7] = 8;
    HoldOnly(rig, PolledKey::Down);
    fm.GameTick();
    EXPECT_EQ(fm.PlayState, 0) << c.state;
    EXPECT_EQ(fm.Active, -1) << c.state;
    EXPECT_EQ(fm.ObjX[-1], 640) << c.state;
    EXPECT_EQ(fm.ObjY[-1], 320) << c.state;
    EXPECT_EQ(fm.ObjDir[-1], 4) << c.state;
    EXPECT_EQ(fm.ObjAnim[-1], 0) << c.state;
    EXPECT_EQ(fm.ObjX[kStampSlot], 640) << c.state;
    EXPECT_EQ(fm.ObjY[kStampSlot], 320) << c.state;
    EXPECT_EQ(fm.Score[1] > 0, c.scores) << c.state;
    EXPECT_EQ(fm.CarryTicks, c.scores ? 13 : 1) << c.state;
    // From now on the carry steers: the next ticks step down.
    fm.GameTick();
    EXPECT_EQ(fm.ObjY[-1], 322) << c.state;
  }
}

// Mended: the takeover uses the carried character's slot even if the ready state was cleared.
TEST(CarryMoves, TakeoverFromTheReadySequenceKeepsTheCarriedCharacter) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchReady(3, 640, 320);
  fm.ReadyChar = 0;
  fm.ObjAnim[-9] = 8;
  HoldOnly(rig, PolledKey::Right);
  fm.GameTick();
  EXPECT_EQ(fm.Active, -3);
  EXPECT_EQ(fm.ObjX[-3], 640);
  EXPECT_EQ(fm.ObjX[0], 640) << "the cursor stays where it stood";
}

// ---- where the release puts things ----

struct ReleaseCase {
  const char* what;
  bool ready;
  int heading, x, y;  // the carried form's heading and place at the release
  int charDir, cursorDir, cursorX, cursorY;
};

TEST(CarryMoves, ReleasePlacesTheCharacterAndTheCursorTwoStepsAway) {
  const ReleaseCase cases[] = {
      {"heading right: cursor two steps of 12 left", false, 2, 700, 300, 2, 6, 676, 300},
      {"heading down: cursor two steps of 8 up", false, 4, 700, 300, 4, 0, 700, 284},
      {"heading up: cursor two steps of 12 down", false, 0, 700, 300, 0, 4, 700, 324},
      {"heading down-left: cursor up-right", false, 5, 700, 300, 5, 1, 716, 284},
      {"near the left edge: the cursor is not clamped", false, 2, 10, 300, 2, 6, -14, 300},
      {"ready sequence: up, cursor 4 below facing down", true, 6, 700, 300, 0, 4, 700, 328},
  };
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    if (c.ready) {
      rig.CatchReady(2, c.x, c.y);
    } else {
      fm.CharFresh[2] = 0;
      rig.CatchPlain(2, c.x, c.y, c.heading);
      fm.ObjAnim[-2] = 8;  // standing still: this tick takes no step
    }
    fm.ObjDir[fm.Active] = c.heading;
    rig.plat.Hold(PolledKey::Space);
    fm.IdleTicks = 9;
    fm.GameTick();
    ASSERT_EQ(fm.Active, 0) << c.what;
    EXPECT_EQ(fm.ObjX[2], c.x) << c.what;
    EXPECT_EQ(fm.ObjY[2], c.y) << c.what;
    EXPECT_EQ(fm.ObjDir[2], c.charDir) << c.what;
    EXPECT_EQ(fm.ObjDir[0], c.cursorDir) << c.what;
    EXPECT_EQ(fm.ObjX[0], c.cursorX) << c.what;
    EXPECT_EQ(fm.ObjY[0], c.cursorY) << c.what;
    EXPECT_EQ(fm.IdleTicks, 0) << c.what;
    // The roaming sprites saved their new places: the next restore takes nothing away.
    EXPECT_EQ(fm.ObjRect[2], BoxRect(c.x - 51, c.y - 70, 103, 140)) << c.what;
    EXPECT_EQ(fm.ObjRect[0], BoxRect(c.cursorX - 12, c.cursorY - 12, 25, 25)) << c.what;
  }
}

TEST(CarryMoves, SpaceDuringTheStepsReleasesAfterThatTicksStep) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.CharFresh[1] = 0;
  rig.CatchPlain(1, 700, 300, 2);
  HoldOnly(rig, PolledKey::Right);
  for (int t = 0; t < 10; ++t) fm.GameTick();  // a stamp at tick 8, then two steps
  ASSERT_EQ(fm.ObjX[-1], 714);
  rig.plat.Hold(PolledKey::Space);
  fm.GameTick();
  EXPECT_EQ(fm.Active, 0);
  EXPECT_EQ(fm.ObjX[1], 716);
}

TEST(CarryMoves, SpaceOnAReadyTickStampsFirst) {
  CarryRig rig;
  auto& fm = rig.fm;
  fm.CharFresh[1] = 0;
  rig.CatchPlain(1, 700, 300, 2);
  fm.ObjAnim[-1] = 7;
  HoldOnly(rig, PolledKey::Right);
  rig.plat.Hold(PolledKey::Space);
  fm.GameTick();
  EXPECT_EQ(fm.Active, 0);
  EXPECT_EQ(fm.CarryTicks, 1);
  EXPECT_EQ(fm.ObjX[kStampSlot], 700);
  ASSERT_EQ(rig.plat.clipsPlayed.size(), 2u);
  EXPECT_EQ(rig.plat.clipsPlayed[1], 14) << "the stamp's voice, then the release's";
}

TEST(CarryMoves, StampThatEmptiesGaugeBReleasesOnTheEighthTickAfterIt) {
  int found = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    CarryRig rig(seed);
    auto& fm = rig.fm;
    fm.CharFresh[1] = 0;
    rig.CatchPlain(1, 700, 300, 2);
    fm.GaugeB = 1;
    fm.ObjAnim[-1] = 7;
    HoldOnly(rig, PolledKey::Right);
    fm.GameTick();
    if (fm.GaugeB != 0) continue;  // this stamp's check counted
    ++found;
    for (int t = 1; t <= 7; ++t) {
      fm.GameTick();
      ASSERT_EQ(fm.Active, -1) << "tick " << t << " after the stamp";
    }
    EXPECT_EQ(fm.ObjX[-1], 710) << "the five steps were taken";
    EXPECT_EQ(fm.CarryTicks, 1) << "no further stamp while exhausted";
    fm.GameTick();
    EXPECT_EQ(fm.Active, 0);
    EXPECT_EQ(fm.GaugeB, 10);
  }
  EXPECT_GT(found, 5);
}

}  // namespace
}  // namespace marovane
