// A stored replay of a long mixed session plays back to the stored state, keeps every
// invariant on the way, and its close writes records that the next start reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "testkit/headless.h"
#include "testkit/state_dump.h"
#include "support/golden.h"
#include "tools/sim/soak.h"

namespace marovane {
namespace {

// The dump without the lines that name the (temporary) directory.
std::string WithoutPaths(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("ExeDir=", 0) != 0 && line.rfind("RecordsPath=", 0) != 0 &&
        line.rfind("RecordsTargets[", 0) != 0)
      out += line + "\n";
  return out;
}

int CountEvents(const InputScript& s, Event::Type type, int x = -1) {
  int n = 0;
  for (const auto& [tick, in] : s.ticks)
    for (const Event& e : in.events) n += e.type == type && (x < 0 || e.x == x);
  return n;
}

TEST(SessionReplay, LongMixedSessionReplaysToTheStoredState) {
  if (!EmbeddedResources().Has("JPG", "a1")) GTEST_SKIP() << "needs the game's art";
  std::string text;
  ASSERT_TRUE(testing::ReadWholeFile(testing::GoldenPath("session.replay"), text));
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, script, error)) << error;
  ASSERT_TRUE(script.seed);
  // What the session holds besides the play: repaints, resets (label clicks), stage buttons.
  EXPECT_GE(CountEvents(script, Event::Type::Paint), 1);
  EXPECT_GE(CountEvents(script, Event::Type::MouseDown, 740), 1);
  EXPECT_GE(CountEvents(script, Event::Type::MouseDown, 720), 1);

  const auto dir = std::filesystem::temp_directory_path() /
                   ("marovane_session_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(WriteUnlockingRecords(dir.string(), error)) << error;

  HeadlessGame game(EmbeddedResources(), script, dir.string());
  ASSERT_TRUE(game.Start(*script.seed));
  SoakChecker checker;
  checker.Sync(game.Form(), false);
  const int ticks = ScriptTicks(script);
  while (game.Ticks() < ticks) {
    const int t = game.Ticks();
    const bool events = script.ticks.count(t) && !script.ticks.at(t).events.empty();
    ASSERT_TRUE(game.Step()) << "tick " << t << ": " << game.Error();
    ASSERT_EQ(checker.AfterTick(game.Form(), events), "") << "tick " << t;
  }
  const SoakStats& st = checker.stats;
  EXPECT_GE(st.catches, 20) << st.Text();
  EXPECT_GE(st.releases, 20) << st.Text();
  EXPECT_GE(st.readySequences, 1) << st.Text();
  EXPECT_GE(st.stageChanges, 1) << st.Text();

  game.HandleTrailingEvents();
  EXPECT_TRUE(game.Quit());
  EXPECT_TRUE(testing::MatchesGoldenDump(WithoutPaths(DumpState(game.Form())), "session.dump"));
  const CharArray<int32_t> totals = game.Form().Total;

  // The close writes the records; the next start reads the same totals.
  game.Finish();
  ASSERT_TRUE(game.Destroyed());
  InputScript none;
  HeadlessGame next(EmbeddedResources(), none, dir.string());
  ASSERT_TRUE(next.Start(1));
  for (int c = 1; c <= CharCount; ++c) EXPECT_EQ(next.Form().Total[c], totals[c]) << c;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace marovane
