// The ready sequence's states, timers and voices, the exhausted carry, and the release.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "support/carry_rig.h"

namespace marovane {
namespace {

using testing::CarryRig;
using testing::kPortraitTag;
using testing::PlaceOf;

using Clips = std::vector<int>;

// The portrait strip's top-left pixel on the window, as its place in the portrait sheet.
Point PortraitShown(TMarovaneFm& fm) {
  // The test art writes each pixel's sheet position into its colour, so one pixel tells which
  // frame was drawn. A window pixel that does not come from the portrait sheet gives (-1, -1), and
  // the mood cases rely on that for steps that draw no portrait.
  return PlaceOf(fm.Window().Pixel(710, 436), kPortraitTag);
}

// What one tick of a carry did.
struct TickRecord {
  int tick;
  int stateBefore, stateAfter;
  int beatsBefore, beatsAfter;  // StateTicks
  Clips clips;
};

// Ends early when Active becomes 0, so a released carry gives fewer records than ticks asked for.
// The caller therefore checks Active before it trusts the length of the run.
std::vector<TickRecord> RunReady(CarryRig& rig, int ticks) {
  auto& fm = rig.fm;
  std::vector<TickRecord> run;
  for (int t = 1; t <= ticks && fm.Active != 0; ++t) {
    TickRecord r{t, fm.PlayState, 0, fm.StateTicks, 0, {}};
    // clipsPlayed grows over the whole run, so its size before the tick marks where this tick's
    // own clips begin.
    const size_t clipsBefore = rig.plat.clipsPlayed.size();
    fm.GameTick();
    r.stateAfter = fm.PlayState;
    r.beatsAfter = fm.StateTicks;
    r.clips.assign(rig.plat.clipsPlayed.begin() + static_cast<long>(clipsBefore),
                   rig.plat.clipsPlayed.end());
    run.push_back(r);
  }
  return run;
}

// Exactly one clip must have played. Silence fails, and so do two voices in the same tick, even if
// both are allowed.
bool OneOf(const Clips& clips, std::initializer_list<int> allowed) {
  return clips.size() == 1 &&
         std::find(allowed.begin(), allowed.end(), clips[0]) != allowed.end();
}

TEST(CarryReady, EveryStepPlaysTheVoicesOfItsOccasions) {
  std::set<int> stateOneVoices, turnVoices, awardVoices;
  int silentLateBeats = 0, cycles = 0;
  // The voices and the lengths of the steps are drawn at random. Six seeds give every choice a
  // chance to turn up, which the set comparisons after the loop depend on.
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    CarryRig rig(seed);
    auto& fm = rig.fm;
    rig.CatchReady(2, 800, 300);
    const int slot = fm.Active;
    const auto run = RunReady(rig, 4000);
    ASSERT_EQ(fm.Active, slot) << "a ready sequence ends only by a key or a release";
    for (const TickRecord& r : run) {
      const auto what = ::testing::Message() << "seed " << seed << " tick " << r.tick << " state "
                                             << r.stateBefore << "->" << r.stateAfter;
      // A beat is a tick that moved StateTicks or changed the state. The second half is needed
      // because a change of state resets StateTicks to 0, which could equal its value before. All
      // other ticks must be silent.
      const bool beat = r.beatsAfter != r.beatsBefore || r.stateAfter != r.stateBefore;
      if (!beat) {
        EXPECT_TRUE(r.clips.empty()) << what;
        continue;
      }
      // Packs the step into one number, the old state times 100 plus the new one: 3 to 50 gives
      // 350, 50 to 50 gives 5050 and 50 to 1 gives 5001. States stay below 100, so two different
      // steps cannot share a number.
      switch (r.stateBefore * 100 + r.stateAfter) {
        case 101:  // a beat of state 1 that stays in it
          if (r.beatsAfter == 1) {
            EXPECT_TRUE(r.clips.empty()) << what;
          } else if (r.beatsAfter == 2) {
            EXPECT_EQ(r.clips, Clips{20}) << what;
          } else {
            EXPECT_TRUE(r.clips.empty() || OneOf(r.clips, {20, 5, 6})) << what;
            // Later beats may be silent by chance. Counting the silent ones lets the end of the
            // test prove that silence does occur and is not merely tolerated.
            if (r.clips.empty()) ++silentLateBeats;
            else stateOneVoices.insert(r.clips[0]);
          }
          break;
        case 102:
          EXPECT_EQ(r.clips, Clips{17}) << what;
          // The beat that leaves a state has already reset StateTicks, so its number is the old
          // count plus one. A count of 9 before the tick makes this the tenth beat, the earliest
          // that may leave state 1. The limits of 4 and 32 below are read the same way.
          EXPECT_GE(r.beatsBefore + 1, 10) << what;
          break;
        case 203:
          EXPECT_TRUE(OneOf(r.clips, {12, 13})) << what;
          // The check above does not stop the test, so an empty list must not be indexed. The -1
          // also makes the set comparison at the end fail.
          turnVoices.insert(r.clips.empty() ? -1 : r.clips[0]);
          break;
        case 303: EXPECT_EQ(r.clips, Clips{17}) << what; break;
        case 350:
          EXPECT_TRUE(r.clips.empty()) << what;
          EXPECT_GE(r.beatsBefore + 1, 4) << what;
          break;
        case 5050:
          EXPECT_TRUE(OneOf(r.clips, {19, 21, 18})) << what;
          EXPECT_EQ(r.beatsAfter, r.beatsBefore + 1) << what;
          if (!r.clips.empty()) awardVoices.insert(r.clips[0]);
          break;
        case 5001:  // the last award, then back to state 1
          EXPECT_TRUE(OneOf(r.clips, {19, 21, 18})) << what;
          EXPECT_GE(r.beatsBefore + 1, 32) << what;
          ++cycles;
          break;
        default: ADD_FAILURE() << what << ": no such step";
      }
    }
  }
  // The sets are compared whole, so a voice that was not heard in any of the six runs fails just
  // as a wrong one does.
  EXPECT_EQ(stateOneVoices, (std::set<int>{5, 6, 20}));
  EXPECT_GT(silentLateBeats, 0);
  EXPECT_EQ(turnVoices, (std::set<int>{12, 13}));
  EXPECT_EQ(awardVoices, (std::set<int>{18, 19, 21}));
  EXPECT_GT(cycles, 3);
}

// The look each step sets when it begins, and what it leaves of the carry's counters.
TEST(CarryReady, StepsSetHeadingMoodAndCountersAndTheFormStays) {
  CarryRig rig(5);
  auto& fm = rig.fm;
  fm.GaugeA = 62;
  rig.CatchReady(1, 800, 300);
  const int slot = -7;
  ASSERT_EQ(fm.Active, slot);
  std::set<int> seen;
  int last = 1;
  // The set should stop at four kinds of change, so a good run uses all 8000 ticks and keeps
  // checking position and gauge through later cycles. A fifth kind would end the loop and fail the
  // count below.
  for (int t = 0; t < 8000 && seen.size() < 5; ++t) {
    fm.GameTick();
    ASSERT_EQ(fm.Active, slot);
    ASSERT_EQ(fm.ObjX[slot], 800);
    ASSERT_EQ(fm.ObjY[slot], 300);
    ASSERT_EQ(fm.GaugeA, 62) << "gauge A does not drain in the ready sequence";
    if (fm.PlayState == last) continue;
    const int now = fm.PlayState;
    switch (now) {
      case 2: EXPECT_EQ(fm.ObjDir[slot], 4); EXPECT_EQ(fm.StateTicks, 0); break;
      case 3: EXPECT_EQ(fm.ObjDir[slot], 2); EXPECT_EQ(fm.StateTicks, 0); break;
      case 50:
        EXPECT_EQ(fm.ObjDir[slot], 0);
        EXPECT_EQ(fm.CarryTicks, 13);
        EXPECT_EQ(fm.StateTicks, 0);
        break;
      case 1:
        EXPECT_EQ(fm.ObjDir[slot], 6);
        // A carried portrait takes its block from the mood, so mood 1 would lie at x 100 to 175.
        // The strip expected next lies at 375, in the block at 300, so the mood and the picture
        // have to be checked separately.
        EXPECT_EQ(fm.Mood, 1);
        // The idle strip, frame 3: the awards gave the character points.
        EXPECT_EQ(PortraitShown(fm), (Point{300 + 25 * 3, 0}));
        EXPECT_EQ(fm.CarryTicks, 0);
        EXPECT_EQ(fm.StateTicks, 0);
        break;
      default: ADD_FAILURE() << "state " << now;
    }
    // The key is the new state times ten plus the old one: 21, 32, 503 and 60 for the four
    // changes. They differ, so repeated cycles add nothing to the set.
    seen.insert(now * 10 + last);
    last = now;
  }
  EXPECT_EQ(seen.size(), 4u) << "1->2, 2->3, 3->50 and 50->1";
}

TEST(CarryReady, TimersSpaceTheEventsOfEachStep) {
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    CarryRig rig(seed);
    auto& fm = rig.fm;
    rig.CatchReady(3, 500, 400);
    // The catch counts as an event at tick 0, so the first gap is measured from there.
    int lastEvent = 0, lastState = 1;
    for (int t = 1; t <= 4000; ++t) {
      const int stateBefore = fm.PlayState;
      fm.GameTick();
      // A counter that is not 0 after the tick means that no event happened, so the gap keeps
      // growing.
      if (fm.ObjAnim[fm.Active] != 0) continue;
      const int gap = t - lastEvent;
      // An event resets the pacing counter: seven ticks without keys, then ready ticks.
      switch (lastState) {
        // The gap belongs to the state entered or kept at the last event, hence the switch on
        // lastState. Seven ticks pass before the first ready one, so 15 to 22 means the 8th to
        // 15th ready tick, and 16 to 23 in state 3 means the 9th to 16th.
        case 1: EXPECT_TRUE(gap >= 15 && gap <= 22) << "state 1 gap " << gap; break;
        case 2: EXPECT_EQ(gap, 8) << "state 2 turns on its first ready tick"; break;
        case 3: EXPECT_TRUE(gap >= 16 && gap <= 23) << "state 3 gap " << gap; break;
        case 50: EXPECT_EQ(gap, 9) << "an award on every second ready tick"; break;
      }
      // The state may change only together with an event, so it must still be what the last event
      // left.
      EXPECT_EQ(stateBefore, lastState);
      lastEvent = t;
      lastState = fm.PlayState;
    }
  }
}

TEST(CarryReady, IdleReadyTicksSometimesRaiseGaugeB) {
  CarryRig rig(11);
  auto& fm = rig.fm;
  rig.CatchReady(2, 800, 300);
  fm.GaugeB = 4;
  int rises = 0, readyTicks = 0;
  // Stops at 20, the full gauge, because ready ticks after that could not show a rise and would
  // distort the ratio.
  for (int t = 0; t < 3000 && fm.GaugeB < 20; ++t) {
    const int before = fm.GaugeB;
    fm.GameTick();
    // The rise comes only on ready ticks, which leave the counter at 8 or reset it to 0.
    const int anim = fm.ObjAnim[fm.Active];
    const bool ready = anim == 8 || anim == 0;
    readyTicks += ready;
    // The gauge may climb by one on a ready tick. It must not fall, jump by two or move on any
    // other tick.
    ASSERT_TRUE(fm.GaugeB == before || (ready && fm.GaugeB == before + 1));
    rises += fm.GaugeB - before;
  }
  EXPECT_GT(rises, 0);
  // A loose bound: at one rise in 25, sixteen rises take about 400 ready ticks, and 160 is well
  // below 400. It fails once a tenth of the ready ticks raise the gauge.
  EXPECT_LT(rises * 10, readyTicks);  // about one in 25
}

// ---- exhaustion and release ----

TEST(CarryRelease, StandingStillEmptiesGaugeAAndReleasesAtTheEndOfTheSixtySecondTick) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchPlain(1, 700, 300, 3);
  // Gauge A loses one each tick, so it reads 61 after the first tick and 1 after the 61st. The
  // next tick takes it to 0, releases the character and fills the gauge again.
  for (int t = 1; t <= 61; ++t) {
    fm.GameTick();
    ASSERT_EQ(fm.Active, -1) << "tick " << t;
    ASSERT_EQ(fm.GaugeA, 62 - t);
  }
  EXPECT_TRUE(rig.plat.clipsPlayed.empty());
  fm.GameTick();
  EXPECT_EQ(fm.Active, 0);
  EXPECT_EQ(rig.plat.clipsPlayed, Clips{14});
  EXPECT_EQ(fm.GaugeA, 62);
  EXPECT_EQ(fm.PlayState, 0);
  EXPECT_EQ(fm.ObjDir[1], 3);
  // Slot 0 is the cursor. It turns to the opposite heading, (3 + 4) % 8 = 7, while the character
  // keeps the 3 it was carried with.
  EXPECT_EQ(fm.ObjDir[0], 7);
}

TEST(CarryRelease, ExhaustedCarryWaitsForTheCounterToReachEight) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchPlain(2, 700, 300, 2);
  fm.GaugeB = 0;  // as after the stamp that emptied it
  // The pacing counter starts at 0 and gains one each tick without keys, so it reaches 8 on the
  // eighth tick. Gauge A would last 62 ticks, so it cannot be what ends this carry.
  for (int t = 1; t <= 7; ++t) {
    fm.GameTick();
    ASSERT_EQ(fm.Active, -2) << "tick " << t;
  }
  fm.GameTick();
  EXPECT_EQ(fm.Active, 0);
}

struct GaugeBReleaseCase {
  int before, after;
};

// The release clamps gauge B to 10..18. The cases sit on both sides of each limit: 9 rises to 10
// and 19 drops to 18, while 10 and 18 stay.
TEST(CarryRelease, GaugeBEndsBetweenTenAndEighteen) {
  const GaugeBReleaseCase cases[] = {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {12, 12},
                                     {17, 17}, {18, 18}, {19, 18}, {20, 18}};
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    rig.CatchPlain(1, 700, 300, 0);
    fm.GaugeB = c.before;
    // Space forces the release on the first tick. Without it, the case that starts at 0 would wait
    // for the counter to reach 8, and the others would go on being carried.
    rig.plat.Hold(PolledKey::Space);
    fm.GameTick();
    ASSERT_EQ(fm.Active, 0);
    EXPECT_EQ(fm.GaugeB, c.after) << "from " << c.before;
  }
}

struct SpaceCase {
  const char* what;
  int playState;  // 0: a plain carry
  int anim;       // the pacing counter before the tick
};

TEST(CarryRelease, SpaceReleasesAtTheEndOfAnyTick) {
  const SpaceCase cases[] = {
      {"first tick of a carry", 0, 0}, {"in the five steps", 0, 2}, {"waiting", 0, 8},
      {"ready step 1", 1, 3},          {"ready step 2", 2, 8},       {"ready step 3", 3, 0},
      {"ready step 50", 50, 5},
  };
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    if (c.playState == 0) {
      rig.CatchPlain(3, 640, 320, 5);
    } else {
      rig.CatchReady(3, 640, 320);
      // The rig catches in state 1, so the later steps are set by hand instead of being played
      // through.
      fm.PlayState = c.playState;
      // Neither the 0 expected after a ready release nor its opposite 4, so a heading left unset
      // by the release shows up.
      fm.ObjDir[fm.Active] = 2;
    }
    fm.ObjAnim[fm.Active] = c.anim;
    rig.plat.Hold(PolledKey::Space);
    fm.GameTick();
    EXPECT_EQ(fm.Active, 0) << c.what;
    EXPECT_EQ(fm.PlayState, 0) << c.what;
    // Looks at the last clip because a ready tick may play its own voice before the release in the
    // same tick.
    EXPECT_EQ(rig.plat.clipsPlayed.back(), 14) << c.what;
    EXPECT_EQ(fm.IdleTicks, 0) << c.what;
    // A ready release faces up with the cursor facing down; otherwise the heading is kept.
    const int heading = c.playState == 0 ? 5 : 0;
    EXPECT_EQ(fm.ObjDir[3], heading) << c.what;
    // The cursor faces the other way: 5 gives (5 + 4) % 8 = 1 for a plain carry, and 0 gives 4 for
    // a ready one.
    EXPECT_EQ(fm.ObjDir[0], (heading + 4) % 8) << c.what;
    // The idle strip: mood block 3, top row, frame 2 while the character has no points.
    EXPECT_EQ(PortraitShown(fm), (Point{300 + 25 * 2, 0})) << c.what;
  }
}

TEST(CarryRelease, IdleStripShowsFrameThreeOnceTheCharacterHasPoints) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchPlain(1, 700, 300, 0);
  fm.Score[1] = 120;
  rig.plat.Hold(PolledKey::Space);
  fm.GameTick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_EQ(PortraitShown(fm), (Point{300 + 25 * 3, 0}));
}

TEST(CarryRelease, SpaceWithoutTheFocusDoesNothing) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchPlain(1, 700, 300, 0);
  rig.plat.Hold(PolledKey::Space);
  // The key stays held, so the focus is the one thing that differs from a tick that would release.
  rig.plat.focus = false;
  fm.GameTick();
  EXPECT_EQ(fm.Active, -1);
  EXPECT_TRUE(rig.plat.clipsPlayed.empty());
}

TEST(CarryRelease, KeepsTheCarryCountersForTheNextCatch) {
  CarryRig rig;
  auto& fm = rig.fm;
  rig.CatchReady(2, 640, 320);
  // The four values are not 0, so a release that cleared any of them would fail. One tick after
  // the catch is too early for a beat of state 1, so StateTicks has no other reason to move.
  fm.CarryTicks = 13;
  fm.Mood = 3;
  fm.StateTicks = 7;
  fm.ChaseTicks = 4;
  rig.plat.Hold(PolledKey::Space);
  fm.GameTick();
  ASSERT_EQ(fm.Active, 0);
  EXPECT_EQ(fm.SelChar, 2);
  EXPECT_EQ(fm.CarryTicks, 13);
  EXPECT_EQ(fm.Mood, 3);
  EXPECT_EQ(fm.StateTicks, 7);
  EXPECT_EQ(fm.ChaseTicks, 4);
}

// ---- the carried portrait's mood ----

struct MoodCase {
  int playState, score, moodBefore, moodAfter;
};

TEST(CarryDrawing, HappyFaceWithoutPointsShowsForOneDrawingOnly) {
  const MoodCase cases[] = {
      {0, 0, 3, 1},  {0, 25, 3, 3}, {50, 0, 3, 1}, {50, 40, 3, 3},
      {0, 0, 2, 2},  {3, 0, 3, 3},  {1, 0, 3, 3},  // no portrait in steps 1, 2, 3
  };
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    rig.CatchPlain(1, 700, 300, 2);
    fm.PlayState = c.playState;
    fm.Score[1] = c.score;
    fm.Mood = c.moodBefore;
    fm.ObjAnim[-1] = 5;  // column 2
    // The portrait is drawn with the old mood before the mood drops to 1. With state 0, no points
    // and mood 3, the window shows (350, 0) while Mood already reads 1, which is why the expected
    // place uses moodBefore.
    fm.DrawCarrySprites();
    EXPECT_EQ(fm.Mood, c.moodAfter) << "state " << c.playState << " score " << c.score;
    // Steps 0 and 50 show the carried portrait: the row by points, the block by mood.
    const Point want = c.playState == 0 || c.playState == 50
                           ? Point{100 * c.moodBefore + 25 * 2, c.score == 0 ? 0 : 112}
                           : Point{-1, -1};
    EXPECT_EQ(PortraitShown(fm), want) << "state " << c.playState << " score " << c.score;
  }
}

struct FrameCase {
  int anim, heading, col, row;
};

// The column is half the counter, wrapped at four, so 5 gives 2 and 8 gives 0. The row groups the
// headings: 0 is row 0, 1 to 3 row 1, 4 row 2, and 5 to 7 row 3.
TEST(CarryDrawing, CarriedFrameFollowsTheCounterAndTheFacingGroup) {
  const FrameCase cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 2, 1, 1}, {3, 1, 1, 1}, {4, 4, 2, 2},
      {5, 3, 2, 1}, {6, 6, 3, 3}, {7, 7, 3, 3}, {8, 5, 0, 3},  // waiting at 8 shows column 0
  };
  for (const auto& c : cases) {
    CarryRig rig;
    auto& fm = rig.fm;
    rig.CatchPlain(1, 700, 300, 2);
    fm.ObjAnim[-1] = c.anim;
    fm.ObjDir[-1] = c.heading;
    fm.DrawCarrySprites();
    // Frames are numbered along the rows, four to a row, and the number is added to the base
    // colour. Counter 5 with heading 3 is column 2, row 1, so frame 6 and colour 0x101006.
    const uint32_t want = 0x101000u + static_cast<uint32_t>(c.col + 4 * c.row);
    EXPECT_EQ(fm.WorldBmp.Pixel(700, 300), want) << "counter " << c.anim << " heading "
                                                 << c.heading;
  }
}

// ---- the voice chooser ----

TEST(CarryVoices, PlayVoiceOrDrawsOnceWithItsFlagClearAndNeverWithItSet) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    CarryRig rig(seed);
    auto& fm = rig.fm;
    // A copy of the generator predicts the game's draws. Equal states afterwards prove that the
    // same number of draws was made: none with the flag set, one with it clear.
    Pcg32 rng = fm.Rng;
    fm.PlayVoiceOr(true, Voice::MidCounted, Voice::Mid, Voice::MidAlt);
    EXPECT_EQ(fm.Rng.state, rng.state);
    EXPECT_EQ(rig.plat.clipsPlayed.back(), 8);
    const int pick = static_cast<int>(rng.Below(2));
    fm.PlayVoiceOr(false, Voice::MidCounted, Voice::Mid, Voice::MidAlt);
    EXPECT_EQ(fm.Rng.state, rng.state);
    EXPECT_EQ(rig.plat.clipsPlayed.back(), pick == 0 ? 9 : 10);
  }
}

}  // namespace
}  // namespace marovane
