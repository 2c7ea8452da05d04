// Replays: what the recorder writes plays back to the same answers, and a recorded session of
// the real message loop replays headless to the same state.
#include "shell/replay_recorder.h"
#include "testkit/replay_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "testkit/headless.h"
#include "app/game_run.h"
#include "testkit/state_dump.h"
#include "testkit/stand_in_catalogue.h"
#include "tools/sim/soak.h"

namespace marovane {
namespace {

std::string TempPath(const std::string& stem) {
  return (std::filesystem::temp_directory_path() /
          (stem + "_" + std::to_string(getpid()) + ".txt"))
      .string();
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

constexpr PolledKey kKeys[] = {PolledKey::Left, PolledKey::Right, PolledKey::Up, PolledKey::Down,
                               PolledKey::Space};

Event RandomEvent(Pcg32& r) {
  Event e;
  switch (r.Below(5)) {
    case 0: e.type = Event::Type::MouseDown; break;
    case 1: e.type = Event::Type::MouseUp; break;
    case 2: e.type = Event::Type::KeyDown; break;
    case 3: e.type = Event::Type::Paint; break;
    default: e.type = Event::Type::DialogClosed; e.text = r.Below(2) ? "/tmp/a b.bmp" : "";
  }
  e.button = static_cast<MouseButton>(r.Below(3));
  e.shift = r.Below(2) == 1;
  if (e.type == Event::Type::MouseDown || e.type == Event::Type::MouseUp) {
    e.x = r.Below(788);
    e.y = r.Below(567);
  }
  if (e.type == Event::Type::KeyDown) e.key = "AFGRV0"[r.Below(6)];
  if (e.type != Event::Type::MouseDown && e.type != Event::Type::MouseUp) e.button = {};
  if (e.type != Event::Type::MouseDown && e.type != Event::Type::MouseUp &&
      e.type != Event::Type::KeyDown)
    e.shift = false;
  return e;
}

// One query as the game might make it: a key (0..4) or the focus (5), and its answer.
// Random ticks of events, clock readings and queries, with keys changing between ticks and
// now and then within one: the replay gives every query the recorded answer.
TEST(Replay, EverySampleEventAndClockComesBackAlike) {
  const std::string path = TempPath("marovane_replay_answers");
  Pcg32 r;
  r.Seed(2024);
  constexpr int kTicks = 400;
  std::vector<std::vector<std::string>> events(kTicks + 1);
  std::vector<InputSample> samples(kTicks);
  std::vector<uint32_t> clocks(kTicks);
  {
    FakePlatform inner;
    RecordingPlatform rec(inner, path, 4242, IniName, "Lunko.mid");
    ASSERT_TRUE(rec.Recording());
    uint32_t now = 4294960000u;  // crosses the counter's wrap
    for (int t = 0; t <= kTicks; ++t) {
      for (int n = r.Below(4) == 0 ? r.Below(3) + 1 : 0; n > 0; --n) {
        inner.events.push_back(RandomEvent(r));
        Event got;
        ASSERT_TRUE(rec.PollEvent(got));
        events[t].push_back(EventText(got));
      }
      Event none;
      EXPECT_FALSE(rec.PollEvent(none));
      if (t == kTicks) break;
      if (r.Below(8) == 0) inner.held[kKeys[r.Below(5)]] ^= true;
      if (r.Below(30) == 0) inner.focus = !inner.focus;
      now += 55 + static_cast<uint32_t>(r.Below(5));
      inner.now = now;
      clocks[t] = rec.TickCount();
      samples[t] = rec.SampleInput();
    }
  }
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(ReadText(path), script, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(script.seed, 4242u);
  EXPECT_EQ(ScriptTicks(script), kTicks);

  ReplayPlatform replay(script);
  for (int t = 0; t <= kTicks; ++t) {
    std::vector<std::string> got;
    if (script.ticks.count(t))
      for (const Event& e : script.ticks[t].events) got.push_back(EventText(e));
    EXPECT_EQ(got, events[t]) << "events before tick " << t;
    if (t == kTicks) break;
    ASSERT_TRUE(script.ticks.count(t) && script.ticks[t].clock) << "tick " << t;
    EXPECT_EQ(*script.ticks[t].clock, clocks[t]) << "tick " << t;
    EXPECT_EQ(replay.SampleInput(), samples[t]) << "tick " << t;
  }
}

// A fake with a life of its own: held keys change with the clock, events arrive at set times,
// and waits overrun a little, as on a real desktop. Its clock moves only while the loop waits:
// a loop that stops waiting (a tick rule whose wait and whose tick disagree) would spin for
// ever, so after many looks at the queue without a wait it closes the game and says so.
class LivePlatform : public FakePlatform {
 public:
  std::vector<std::pair<uint32_t, Event>> timed;  // in time order
  std::optional<uint32_t> spunAt;                 // when the loop stopped waiting

  bool PollEvent(Event& e) override {
    if (++pollsSinceWait_ == kMaxPollsWithoutWait && !spunAt) {
      spunAt = now;
      Event close;
      close.type = Event::Type::Close;
      events.push_front(close);
    }
    while (next_ < timed.size() && timed[next_].first <= now) events.push_back(timed[next_++].second);
    return FakePlatform::PollEvent(e);
  }
  void WaitEvent(uint32_t ms) override {
    pollsSinceWait_ = 0;
    uint32_t until = now + ms + static_cast<uint32_t>(jitter_.Below(4));
    if (next_ < timed.size() && timed[next_].first < until) until = timed[next_].first;
    now = std::max(now, until);
  }
  InputSample SampleInput() override {
    const uint32_t phase = (now / 700) % 6;
    InputSample in;
    in.left = phase == 1 || phase == 2;
    in.up = phase == 2 || phase == 4;
    in.right = phase == 3;
    in.down = phase == 5;
    in.space = (now / 1900) % 3 == 2;
    in.focus = (now / 5000) % 4 != 3;
    return in;
  }

 private:
  static constexpr int kMaxPollsWithoutWait = 10000;
  size_t next_ = 0;
  int pollsSinceWait_ = 0;
  Pcg32 jitter_;
};

Event MakeEvent(Event::Type type, int x = 0, int y = 0, MouseButton b = MouseButton::Left,
                bool shift = false, int key = 0) {
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = b;
  e.shift = shift;
  e.key = key;
  return e;
}

// The dump without the lines that name the executable's directory.
std::string WithoutPaths(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("ExeDir=", 0) != 0 && line.rfind("RecordsPath=", 0) != 0 &&
        line.rfind("RecordsTargets[", 0) != 0)
      out += line + "\n";
  return out;
}

TEST(Replay, RecordedLoopSessionReplaysHeadlessToTheSameState) {
  const auto cat = testing::FullCatalogue();
  const ResourceStore res = cat.Store();
  const std::string path = TempPath("marovane_replay_session");
  const std::filesystem::path liveDir = TempPath("marovane_replay_live_dir");
  const std::filesystem::path replayDir = TempPath("marovane_replay_dir");
  std::filesystem::create_directories(liveDir);
  std::string error;
  // Records that unlock the controls, and a music file the platform cannot play.
  ASSERT_TRUE(WriteUnlockingRecords(liveDir.string(), error)) << error;
  std::ofstream(liveDir / "Lunko.mid") << "MThd";
  constexpr uint64_t kSeed = 31337;
  std::string liveDump, liveFinal;
  {
    LivePlatform live;
    live.exeDir = liveDir.string() + "/";
    live.musicOpens = false;
    live.now = 100000;
    using T = Event::Type;
    live.timed = {
        {101000, MakeEvent(T::MouseDown, 300, 300)},
        {101100, MakeEvent(T::MouseMove, 310, 305)},
        {101200, MakeEvent(T::MouseUp, 310, 305)},
        {103000, MakeEvent(T::MouseDown, 700, 200, MouseButton::Middle)},
        {103050, MakeEvent(T::MouseUp, 700, 200, MouseButton::Middle)},
        {104000, MakeEvent(T::KeyDown, 0, 0, MouseButton::Left, true, 'G')},
        {106000, MakeEvent(T::Paint)},
        {108000, MakeEvent(T::MouseDown, 700, 40, MouseButton::Left, true)},
        {108100, MakeEvent(T::MouseUp, 700, 40, MouseButton::Left, true)},
        {112000, MakeEvent(T::Restored)},
        {125000, MakeEvent(T::Close)},
    };
    RecordingPlatform rec(live, path, kSeed, IniName, "Lunko.mid");
    TMarovaneFm fm(rec, res);
    // The program's run, with the dumps taken before its destruction and after.
    GameRun run(fm);
    ASSERT_TRUE(run.Start(kSeed));
    run.FinishStartup();
    run.Loop();
    ASSERT_FALSE(live.spunAt) << "the loop stopped waiting at " << *live.spunAt;
    liveDump = DumpState(fm);
    rec.Finish();
    run.Destroy();
    liveFinal = DumpState(fm);
  }
  InputScript script;
  ASSERT_TRUE(ParseInputScript(ReadText(path), script, error)) << error;
  std::filesystem::remove(path);
  EXPECT_GT(ScriptTicks(script), 400);  // 25 s at about 55 ms a tick
  EXPECT_EQ(script.files.count("Sarn_sys.ini"), 1u);
  EXPECT_EQ(script.musicOpens, false);
  ASSERT_TRUE(PlaceScriptFiles(script, replayDir.string(), error)) << error;

  HeadlessGame game(res, script, replayDir.string());
  ASSERT_TRUE(game.Start(*script.seed));
  while (game.Ticks() < ScriptTicks(script) && game.Step()) {
  }
  EXPECT_EQ(game.Error(), "");
  game.HandleTrailingEvents();
  EXPECT_TRUE(game.Quit());
  EXPECT_EQ(DiffDumps(WithoutPaths(liveDump), WithoutPaths(DumpState(game.Form()))), "");
  EXPECT_EQ(game.Form().Total[1], 12000);  // the records the session began with
  EXPECT_TRUE(game.Form().Unlock10000);
  game.Finish();
  EXPECT_TRUE(game.Destroyed());
  EXPECT_EQ(DiffDumps(WithoutPaths(liveFinal), WithoutPaths(DumpState(game.Form()))), "");
  EXPECT_EQ(ReadText((liveDir / "Sarn_sys.ini").string()),
            ReadText((replayDir / "Sarn_sys.ini").string()));
  // Every tick started on the window pixels the live session showed then.
  EXPECT_EQ(game.Plat().FrameMismatch(), "");
  EXPECT_EQ(game.Plat().FramesChecked(), game.Ticks());

  // A replay that draws something else at one tick is caught there.
  ASSERT_TRUE(script.ticks[200].frame);
  *script.ticks[200].frame ^= 1;
  ASSERT_TRUE(PlaceScriptFiles(script, replayDir.string(), error)) << error;
  HeadlessGame astray(res, script, replayDir.string());
  ASSERT_TRUE(astray.Start(*script.seed));
  while (astray.Ticks() < ScriptTicks(script) && astray.Step()) {
  }
  EXPECT_EQ(astray.Plat().FrameMismatch().rfind("tick 200 starts on another window", 0), 0u)
      << astray.Plat().FrameMismatch();
  std::filesystem::remove_all(liveDir);
  std::filesystem::remove_all(replayDir);
}

}  // namespace
}  // namespace marovane
