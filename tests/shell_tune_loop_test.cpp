// The shipped tune's rendered loop is streamed only while the music file is the shipped tune,
// byte for byte, and the loop lies beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/tune_loop.h"

namespace marovane {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(TuneLoop, TheLoopIsTheMusicFilesNameWithOgg) {
  EXPECT_EQ(RenderedLoopPath("/games/m/Lunko.mid"), "/games/m/Lunko.ogg");
  EXPECT_EQ(RenderedLoopPath("/a.b/Lunko.mid"), "/a.b/Lunko.ogg");
}

TEST(TuneLoop, ChosenOnlyForTheShippedBytesWithTheLoopBeside) {
  const std::vector<uint8_t> shipped{'M', 'T', 'h', 'd', 0, 0, 0, 6, 1, 2, 3};
  std::vector<uint8_t> lastByte = shipped;
  lastByte.back() = 4;
  std::vector<uint8_t> longer = shipped;
  longer.push_back(0);
  const std::vector<uint8_t> shorter(shipped.begin(), shipped.end() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> midi;  // empty: no music file
    bool loop;                  // a loop beside it
    bool chosen;
  };
  const Case cases[] = {
      {"the shipped tune with its loop", shipped, true, true},
      {"the shipped tune without a loop", shipped, false, false},
      {"its last byte changed", lastByte, true, false},
      {"a byte longer", longer, true, false},
      {"a byte shorter", shorter, true, false},
      {"no music file", {}, true, false},
  };
  const fs::path dir = fs::temp_directory_path() /
                       ("marovane-tune-loop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path midi = dir / "Lunko.mid";
    if (!c.midi.empty()) Write(midi, c.midi);
    if (c.loop) Write(dir / "Lunko.ogg", {'O', 'g', 'g', 'S'});
    const std::string got = ChooseRenderedLoop(midi.string(), shipped);
    EXPECT_EQ(got, c.chosen ? (dir / "Lunko.ogg").string() : std::string()) << c.what;
  }
  // A build without the loop ships no tune to compare with.
  fs::remove_all(dir);
  fs::create_directories(dir);
  Write(dir / "Lunko.mid", {});
  Write(dir / "Lunko.ogg", {'O', 'g', 'g', 'S'});
  EXPECT_EQ(ChooseRenderedLoop((dir / "Lunko.mid").string(), {}), "") << "nothing shipped";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace marovane
