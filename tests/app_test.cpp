// The idle handler's timing, the message loop's waits, and the start-up sequence.
#include <gtest/gtest.h>

#include <cstring>

#include "app/game_run.h"
#include "testkit/stand_in_catalogue.h"
#include "testkit/state_dump.h"
#include "support/form_fixture.h"

namespace marovane {
namespace {

using testing::FixtureCatalogue;
using testing::FormFixture;
using testing::FullCatalogue;

struct FormWithStage : FormFixture {
  FormWithStage() {
    plat.CreateWindow(788, 567, "test");
    fm->WorldBmp.SetSize(WorldMaxX, WorldMaxY);
  }
  // Ticks run since the last call, counted by the catch gauge, which every roaming tick
  // raises by one while it is below full.
  int seen = 0;
  int TicksSeen() {
    const int n = fm->GaugeB - seen;
    seen = fm->GaugeB;
    return n;
  }
};

TEST(IdleTiming, FirstCallTicksAtOnce) {
  FormWithStage f;
  f.plat.now = 3600000;  // the counter runs from system start; LastTick starts at 0
  f->AppEvIdle();
  EXPECT_EQ(f.TicksSeen(), 1);
  EXPECT_EQ(f->LastTick, 3600000u);
}

TEST(IdleTiming, TicksWhenTheIntervalHasPassedAndNeverCatchesUp) {
  struct Step {
    uint32_t now;
    int ticks;
  };
  FormWithStage f;
  f->Speed = 55;
  f->LastTick = 1000;
  const Step steps[] = {
      {1054, 0},  // 54 ms: not yet
      {1055, 1},  // exactly Speed
      {1056, 0},
      {1500, 1},  // far late: one tick, not eight
      {1501, 0},
      {1555, 1},  // timed from the reading before the late tick
  };
  for (const auto& s : steps) {
    f.plat.now = s.now;
    f->AppEvIdle();
    EXPECT_EQ(f.TicksSeen(), s.ticks) << "at " << s.now;
  }
}

// A tick that takes time: the next one is timed from the reading before it, so a slow tick
// does not push the pace back.
TEST(IdleTiming, TheNextTickIsTimedFromTheReadingBeforeTheTick) {
  FormWithStage f;
  f->Speed = 55;
  f->LastTick = 1000;
  f.plat.tickCost = 30;
  f.plat.now = 1055;
  f->AppEvIdle();
  ASSERT_EQ(f.TicksSeen(), 1);
  EXPECT_EQ(f.plat.now, 1085u);
  EXPECT_EQ(f->LastTick, 1055u);
  EXPECT_EQ(f->MsUntilNextTick(), 25u);
}

TEST(IdleTiming, SpeedZeroTicksOnEveryCall) {
  FormWithStage f;
  f->Speed = 0;
  f->LastTick = 77;
  f.plat.now = 77;
  for (int i = 0; i < 3; ++i) f->AppEvIdle();
  EXPECT_EQ(f.TicksSeen(), 3);
  EXPECT_EQ(f->MsUntilNextTick(), 0u);
}

TEST(IdleTiming, CounterWrapKeepsTheTrueElapsedTime) {
  FormWithStage f;
  f->Speed = 55;
  f->LastTick = 0xFFFFFFF0u;
  f.plat.now = 0x26;  // 0x36 = 54 ms later, across the wrap
  f->AppEvIdle();
  EXPECT_EQ(f.TicksSeen(), 0);
  EXPECT_EQ(f->MsUntilNextTick(), 1u);
  f.plat.now = 0x27;
  f->AppEvIdle();
  EXPECT_EQ(f.TicksSeen(), 1);
}

TEST(MessageLoop, WaitsUntilTheNextTickIsDueAndHandlesEventsFirst) {
  FormWithStage f;
  f->Speed = 55;
  f->LastTick = 0;
  f.plat.now = 100;
  int polls = 0;
  f.plat.events.push_back({});  // a paint before the first tick
  f.plat.advanceClockOnWait = true;
  // Run the loop until the clock passes 250 ms, then close.
  for (int guard = 0; guard < 20 && f.plat.now < 250; ++guard) {
    Event e;
    while (f.plat.PollEvent(e)) f->HandleEvent(e), ++polls;
    f->AppEvIdle();
    f.plat.Present();
    if (const uint32_t wait = f->MsUntilNextTick(); wait > 0) f.plat.WaitEvent(wait);
  }
  EXPECT_EQ(polls, 1);
  ASSERT_FALSE(f.plat.waits.empty());
  for (uint32_t w : f.plat.waits) EXPECT_EQ(w, 55u);
  Event close;
  close.type = Event::Type::Close;
  f.plat.events.push_back(close);
  GameRun(*f).Loop();
  EXPECT_TRUE(f->QuitRequested);
}

// What a run tells its watcher, in order: "frame", then "tick DUE" for each tick.
struct RecordingWatcher : RunWatcher {
  std::vector<std::string> seen;
  void FirstFramePresented() override { seen.push_back("frame"); }
  void TickPresented(uint32_t dueAt) override { seen.push_back("tick " + std::to_string(dueAt)); }
};

TEST(GameRun, TheFirstFrameIsPresentedBeforeTheUnseenStartUpWork) {
  for (const bool finishByHand : {true, false}) {
    FormFixture f;
    RecordingWatcher w;
    GameRun run(*f, &w);
    ASSERT_TRUE(run.Start(5));
    EXPECT_TRUE(f.plat.shown);
    EXPECT_FALSE(f.plat.presented.empty()) << "no first frame";
    EXPECT_TRUE(f.plat.clips.empty()) << "the voice clips were decoded before the first frame";
    EXPECT_EQ(w.seen, std::vector<std::string>{"frame"});
    // The rest of the start-up, by hand or by the first turn, before any event is handled.
    if (finishByHand) run.FinishStartup();
    f.plat.events.push_back({});
    run.Turn();
    EXPECT_FALSE(f.plat.clips.empty()) << (finishByHand ? "by hand" : "by the first turn");
  }
}

TEST(GameRun, TheWatcherHearsOfEachTickWithTheMomentItFellDue) {
  FormFixture f;
  RecordingWatcher w;
  GameRun run(*f, &w);
  ASSERT_TRUE(run.Start(5));
  run.FinishStartup();
  f->Speed = 55;
  f->LastTick = 1000;
  f.plat.now = 1054;  // not yet due: no tick
  run.Turn();
  f.plat.now = 1058;  // 3 ms late: the tick that fell due at 1055
  run.Turn();
  f.plat.now = 1113;  // on time, 55 ms after the last tick began
  run.Turn();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"frame", "tick 1055", "tick 1113"}));
}

TEST(GameRun, RunEndsAtTheCloseWithTheFormDestroyedOrSaysStartUpFailed) {
  FormFixture f;
  Event close;
  close.type = Event::Type::Close;
  f.plat.events.push_back(close);
  EXPECT_EQ(GameRun(*f).Run(5), 0);
  EXPECT_TRUE(f->QuitRequested);
  EXPECT_TRUE(f->Closing) << "the form was not destroyed";

  FixtureCatalogue cat = FullCatalogue();
  cat.files.erase("BMP/BUHIN2");
  const ResourceStore store = cat.Store();
  FormFixture broken(store);
  EXPECT_EQ(GameRun(*broken).Run(5), 1);
  EXPECT_FALSE(broken.plat.shown);
}

TEST(StartUp, RunsEveryStepWithTheFullCatalogue) {
  const FixtureCatalogue cat = FullCatalogue();
  const ResourceStore store = cat.Store();
  FormFixture f(store);
  f.plat.screen = {1024, 768};
  ASSERT_TRUE(f->FormCreate(1)) << (f.plat.messages.empty() ? "" : f.plat.messages[0]);
  EXPECT_TRUE(f.plat.messages.empty());
  EXPECT_EQ(f.plat.title, "Marovane");
  EXPECT_EQ(f.plat.Surface().Width(), 788);
  EXPECT_EQ(f.plat.Surface().Height(), 567);
  EXPECT_EQ(f.plat.windowPos, (Point{118, 86}));
  EXPECT_EQ(f.plat.shape.size(), 78u);
  ASSERT_EQ(f.plat.pointerMoves.size(), 1u);
  EXPECT_EQ(f.plat.pointerMoves[0], (Point{118 + 734, 86 + 4}));
  EXPECT_EQ(f.plat.clips.size(), 22u);
  EXPECT_EQ(f->ObjX[0], 1131);
  EXPECT_EQ(f->ObjY[0], 339);
  for (int c = 1; c <= CharCount; ++c) {
    const int ax = std::abs(f->ObjX[c] - 1131), ay = std::abs(f->ObjY[c] - 339);
    EXPECT_TRUE(ax >= 100 && ax <= 349) << c;
    EXPECT_TRUE(ay >= 100 && ay <= 349) << c;
    EXPECT_EQ(f->ObjStep[c], 6);
    EXPECT_EQ(f->ObjDiagStep[c], 4);
  }
  EXPECT_EQ(f->ObjStep[0], 12);
  EXPECT_EQ(f->ObjDiagStep[0], 8);
  for (int s = -9; s <= -1; ++s) EXPECT_EQ(f->ObjStep[s], 2) << s;
  EXPECT_EQ(f->ObjFrameW[-5], 127);
  EXPECT_EQ(f->ObjFrameW[-8], 109);
  EXPECT_TRUE(f->ObjSheet[kStampSlot].IsMono());
  EXPECT_EQ(f->SparkUnder[2].Width(), 7);
}

TEST(StartUp, SameSeedSameStart) {
  const FixtureCatalogue cat = FullCatalogue();
  const ResourceStore store = cat.Store();
  FormFixture a(store), b(store);
  ASSERT_TRUE(a->FormCreate(42));
  ASSERT_TRUE(b->FormCreate(42));
  for (int c = 1; c <= CharCount; ++c) {
    EXPECT_EQ(a->ObjX[c], b->ObjX[c]);
    EXPECT_EQ(a->ObjY[c], b->ObjY[c]);
    EXPECT_EQ(a->ObjDir[c], b->ObjDir[c]);
  }
}

struct MissingCase {
  const char* type;
  const char* name;
  bool windowMade, shapeSet;
};

TEST(StartUp, AMissingResourceStopsTheSequenceWithAMessageNamingIt) {
  const MissingCase cases[] = {
      {"WAV", "Z105", false, false},   // the voice bank comes before the window
      {"BMP", "BUHIN2", true, false},  // after the window is made, before the shape
      {"BMP", "JIKI23", true, false},  // the carried forms come before the shape
  };
  for (const auto& c : cases) {
    FixtureCatalogue cat = FullCatalogue();
    cat.files.erase(std::string(c.type) + "/" + c.name);
    const ResourceStore store = cat.Store();
    FormFixture f(store);
    EXPECT_FALSE(f->FormCreate(1)) << c.name;
    ASSERT_EQ(f.plat.messages.size(), 1u) << c.name;
    std::string lower = c.name;
    for (auto& ch : lower) ch = char(std::tolower(ch));
    EXPECT_NE(f.plat.messages[0].find(lower), std::string::npos) << f.plat.messages[0];
    EXPECT_EQ(f.plat.created, c.windowMade) << c.name;
    EXPECT_EQ(!f.plat.shape.empty(), c.shapeSet) << c.name;
    EXPECT_TRUE(f.plat.pointerMoves.empty()) << c.name;
  }
}

// A start-up that leaves what the first frame does not show until after it: the first paint
// shows the same, and once the deferred work is done every state value, picture, sound call
// and message is as after the whole start-up, with or without music, playable or not.
TEST(StartUp, DeferredWorkEndsInTheSameStateAndOrder) {
  const FixtureCatalogue cat = FullCatalogue();
  const ResourceStore store = cat.Store();
  for (const int music : {0, 1, 2}) {  // none, playable, unplayable
    auto setUp = [&](FormFixture& f) {
      f.plat.onDisk = false;
      if (music > 0) f.plat.memFiles[f.plat.exeDir + "Lunko.mid"] = "MThd";
      f.plat.musicOpens = music == 1;
    };
    FormFixture whole(store), deferred(store);
    setUp(whole);
    setUp(deferred);
    ASSERT_TRUE(whole->FormCreate(9));
    whole->FormPaint();
    ASSERT_TRUE(deferred->FormCreate(9, /*deferUnseen=*/true));
    deferred->FormPaint();
    EXPECT_TRUE(deferred.plat.Surface().SamePixels(whole.plat.Surface())) << music;
    EXPECT_TRUE(deferred.plat.clips.empty()) << music;  // not yet decoded
    // A warning the platform gives before the deferred work is done (the window's shape, the
    // first presentation) still follows the music's own.
    deferred.plat.Warn("later");
    deferred->FinishStartup();
    whole.plat.Warn("later");

    EXPECT_EQ(DiffDumps(DumpState(*whole), DumpState(*deferred)), "") << music;
    EXPECT_EQ(deferred.plat.warnings, whole.plat.warnings) << music;
    EXPECT_EQ(deferred.plat.sound, whole.plat.sound) << music;
    EXPECT_EQ(deferred.plat.clips, whole.plat.clips) << music;
    EXPECT_TRUE(deferred.plat.messages.empty()) << music;
    EXPECT_TRUE(deferred->RevealBmp.SamePixels(whole->RevealBmp)) << music;
    EXPECT_TRUE(deferred->WorldBmp.SamePixels(whole->WorldBmp)) << music;
    for (int s = kMinSlot; s <= kMaxSlot; ++s) {
      EXPECT_TRUE(deferred->ObjSheet[s].SamePixels(whole->ObjSheet[s])) << s;
      EXPECT_EQ(deferred->ObjSheet[s].IsMono(), whole->ObjSheet[s].IsMono()) << s;
      EXPECT_TRUE(deferred->ObjUnder[s].SamePixels(whole->ObjUnder[s])) << s;
      const MaskBitmap& a = deferred->ObjMask[s];
      const MaskBitmap& b = whole->ObjMask[s];
      ASSERT_EQ(a.Width(), b.Width()) << s;
      ASSERT_EQ(a.Height(), b.Height()) << s;
      for (int y = 0; y < a.Height(); ++y)
        ASSERT_EQ(std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.Width())), 0) << s;
    }
  }
}

// With deferred work, a missing resource still stops the start-up at the same step with the
// same message, and what was done before it is finished first.
TEST(StartUp, DeferredWorkKeepsWhereAMissingResourceStops) {
  for (const char* name : {"WAV/Z105", "BMP/YP", "JPG/A2", "BMP/JIKI23"}) {
    FixtureCatalogue cat = FullCatalogue();
    cat.files.erase(name);
    const ResourceStore store = cat.Store();
    FormFixture whole(store), deferred(store);
    EXPECT_FALSE(whole->FormCreate(3)) << name;
    EXPECT_FALSE(deferred->FormCreate(3, /*deferUnseen=*/true)) << name;
    EXPECT_EQ(deferred.plat.messages, whole.plat.messages) << name;
    EXPECT_EQ(deferred.plat.clips, whole.plat.clips) << name;
    EXPECT_EQ(DiffDumps(DumpState(*whole), DumpState(*deferred)), "") << name;
    EXPECT_EQ(deferred.plat.shape.size(), whole.plat.shape.size()) << name;
  }
}

TEST(StartUp, AnUndecodablePictureIsNoError) {
  FixtureCatalogue cat = FullCatalogue();
  cat.Add("JPG", "PENIA", {0xFF, 0xD8, 0x00});
  const ResourceStore store = cat.Store();
  FormFixture f(store);
  EXPECT_TRUE(f->FormCreate(1));
  EXPECT_TRUE(f->PortraitBmp.IsEmpty());
  EXPECT_TRUE(f.plat.messages.empty());
}

}  // namespace
}  // namespace marovane
