// The soak's checker: quiet on the real game, and it catches paint left behind by a restore
// that went wrong or did not happen, and values out of range.
#include "tools/sim/soak.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testkit/headless.h"

namespace marovane {
namespace {

// The real game (with its art) under soak input, checked after every tick.
struct SoakRun {
  InputScript script;
  HeadlessGame game{EmbeddedResources(), script, ""};
  SoakInput input{77};
  SoakChecker checker;
  bool started = false;

  SoakRun() {
    started = game.Start(3);
    if (started) checker.Sync(game.Form(), false);
  }
  TMarovaneFm& fm() { return game.Form(); }
  // Runs `n` ticks of soak input; the first fault, or empty.
  std::string Run(int n, bool events = true) {
    for (int i = 0; i < n; ++i) {
      const int t = game.Ticks();
      script.ticks[t] = input.Next(fm());
      if (!events) script.ticks[t].events.clear();
      const bool hadEvents = !script.ticks[t].events.empty();
      if (!game.Step()) return "the game stopped: " + game.Error();
      if (std::string f = checker.AfterTick(fm(), hadEvents); !f.empty())
        return "tick " + std::to_string(t) + ": " + f;
    }
    return "";
  }
  // One tick without events or keys; the fault it shows.
  std::string QuietTick() {
    script.ticks[game.Ticks()].hold = std::set<PolledKey>{};
    if (!game.Step()) return "the game stopped";
    return checker.AfterTick(fm());
  }
};

bool HaveArt() { return EmbeddedResources().Has("JPG", "a1"); }

TEST(Soak, TheRealGameKeepsEveryInvariant) {
  if (!HaveArt()) GTEST_SKIP() << "needs the game's art";
  SoakRun r;
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.Run(6000), "");
  // Stamps and bursts paint the world for good: they must not count as residue.
  EXPECT_GT(r.checker.stats.catches, 0) << r.checker.stats.Text();
  EXPECT_GT(r.checker.stats.stamps, 0) << r.checker.stats.Text();
  EXPECT_GT(r.checker.stats.bursts, 0) << r.checker.stats.Text();
}

TEST(Soak, ARestoreOfWrongPixelsShowsAsResidue) {
  if (!HaveArt()) GTEST_SKIP() << "needs the game's art";
  SoakRun r;
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.Run(40, false), "");
  // The saved pixels under character 2 go bad: its next restore paints them into the world.
  Bitmap& under = r.fm().ObjUnder[r.fm().Active == 0 ? 2 : r.fm().Active];
  for (int y = 0; y < under.Height(); ++y)
    for (int x = 0; x < under.Width(); ++x) under.SetPixel(x, y, 0x00123456);
  std::string fault;
  for (int i = 0; i < 5 && fault.empty(); ++i) fault = r.QuietTick();
  EXPECT_NE(fault.find("residue"), std::string::npos) << fault;
}

TEST(Soak, AMissedRestoreLeavesTheSpriteAsResidue) {
  if (!HaveArt()) GTEST_SKIP() << "needs the game's art";
  SoakRun r;
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.Run(40, false), "");
  ASSERT_EQ(r.fm().Active, 0);
  // The cursor's save rectangle is parked: its restore paints nothing, the sprite stays.
  r.fm().ObjRect[0] = {-200, -200, -199, -199};
  r.script.ticks[r.game.Ticks()].hold = std::set<PolledKey>{PolledKey::Right};
  ASSERT_TRUE(r.game.Step());
  const std::string fault = r.checker.AfterTick(r.fm());
  EXPECT_NE(fault.find("residue"), std::string::npos) << fault;
}

// A spark that was not put back after a presentation is residue.
TEST(Soak, ASparkLeftBehindIsResidue) {
  if (!HaveArt()) GTEST_SKIP() << "needs the game's art";
  SoakRun r;
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.Run(40, false), "");
  TMarovaneFm& f = r.fm();
  ASSERT_EQ(f.Active, 0);
  f.ReadyChar = 1;
  f.Heart[1] = 42;
  f.SparkAge[0] = 3;
  f.SparkX[0] = std::min(f.ObjX[0] + 60, WorldMaxX - 10);
  f.SparkY[0] = f.ObjY[0];
  f.WorldBmp.SetPixel(f.SparkX[0], f.SparkY[0], f.Parts2Bmp.Pixel(1, 14) ^ 0x000100);
  const std::string fault = r.checker.AfterTick(f);
  EXPECT_NE(fault.find("residue"), std::string::npos) << fault;
}

TEST(Soak, ValuesOutOfRangeAreNamed) {
  if (!HaveArt()) GTEST_SKIP() << "needs the game's art";
  struct Case {
    const char* name;
    void (*breakIt)(TMarovaneFm&);
  };
  const Case cases[] = {
      {"GaugeB", [](TMarovaneFm& f) { f.GaugeB = 21; }},
      {"GaugeA", [](TMarovaneFm& f) { f.GaugeA = -1; }},
      {"Heart[2]", [](TMarovaneFm& f) { f.Heart[2] = 43; }},
      {"Active", [](TMarovaneFm& f) { f.Active = -(f.SelChar % 3 + 1); }},
      {"ready character", [](TMarovaneFm& f) {
         f.ReadyChar = 1;
         f.Heart[1] = 5;
       }},
      {"outside the world", [](TMarovaneFm& f) { f.ObjX[3] = WorldMaxX + 1; }},
      {"view at", [](TMarovaneFm& f) { f.ScrollY = WorldMaxY; }},
  };
  for (const auto& c : cases) {
    SoakRun r;
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.Run(20, false), "") << c.name;
    c.breakIt(r.fm());
    const std::string fault = r.checker.AfterTick(r.fm());
    EXPECT_NE(fault.find(c.name), std::string::npos) << c.name << ": " << fault;
  }
}

}  // namespace
}  // namespace marovane
