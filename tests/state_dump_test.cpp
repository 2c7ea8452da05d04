// The state dump names every field; the diff names exactly the fields that changed.
#include "testkit/state_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "support/golden.h"
#include "testkit/field_count.h"

namespace marovane {
namespace {

// Checks the text dump of the game state, the diff of two dumps and the golden-file comparison
// that uses them. DumpState turns a state and its pictures into name=value lines, and HasLine
// looks for one whole line: the newline on both sides, or the start of the dump, keeps ObjX[4]=9
// from matching ObjX[4]=90. The golden tests depend on the process environment, where
// MAROVANE_UPDATE_GOLDEN decides whether a comparison reads or rewrites its file, so they clear it
// before comparing and put a 1 back afterwards.
bool HasLine(const std::string& dump, const std::string& line) {
  return dump.find("\n" + line + "\n") != std::string::npos || dump.rfind(line + "\n", 0) == 0;
}

TEST(StateDump, NamesSlotsCharsSparksAndPictures) {
  GameState s;
  GamePictures p;
  s.ObjX[-3] = 517;
  s.ObjX[4] = 9;
  s.ObjRect[-9] = {1, 2, 30, 40};
  s.Heart[1] = 7;
  s.SparkX[0] = 123;
  p.WorldBmp.SetSize(1538, 686, kWhite);
  p.ObjSheet[4].SetSize(8, 2);
  p.ObjSheet[4].ReduceToMono();
  s.CellGrid[0] = 1;
  s.CellGrid[36] = 1;
  s.CellGrid[1224] = 2;
  s.SpinEdit1.Text = "60";
  const std::string d = DumpState(s, p);
  // Speed, ScrollX and CharFresh[2] are not set above, so their lines pin the defaults of a fresh
  // GameState. In CellGrid a cell holding 1 shows as its bare index and the 2 in cell 1224 as
  // 1224:2; zero cells are left out.
  for (const char* line : {"ObjX[-3]=517", "ObjX[4]=9", "ObjX[-9]=0", "ObjRect[-9]=1,2,30,40",
                           "Heart[1]=7", "Heart[3]=0", "SparkX[0]=123", "SparkX[2]=0",
                           "WorldBmp=1538x686", "ObjSheet[4]=8x2 mono", "SkinBmp=0x0",
                           "CellGrid=0 36 1224:2", "SpinEdit1.Text=60", "Speed=55",
                           "ScrollX=810", "Voices[21]=0", "CharFresh[2]=1"})
    EXPECT_TRUE(HasLine(d, line)) << line;
  EXPECT_FALSE(HasLine(d, "ObjX[5]=0"));
  EXPECT_NE(d.find("\nWorldHash="), std::string::npos);
}

TEST(StateDump, EveryLineIsOneNamedValue) {
  const std::string d = DumpState(GameState{}, GamePictures{});
  size_t lines = 0, start = 0;
  std::set<std::string> names;
  while (start < d.size()) {
    // The last line needs its newline too, or this search fails and the test stops.
    const size_t end = d.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = d.substr(start, end - start);
    // The first '=' ends the name, so a value may be empty, as CellGrid's is in a fresh state.
    const size_t eq = line.find('=');
    ASSERT_NE(eq, std::string::npos) << line;
    EXPECT_TRUE(names.insert(line.substr(0, eq)).second) << "twice: " << line;
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(names.size(), lines);
}

// The dump's list of fields is checked against this count at compile time; the count must see
// through strings, arrays and nested structs without taking their elements for fields.
struct Pair {
  int a, b;
};
struct Mixed {
  std::string text;
  bool flag = true;
  Pair pair;
  std::array<int32_t, 3> three{};
  SlotArray<int32_t> slots;
  CharArray<uint8_t> chars{{1, 1, 1}};
  Rect rect;
  Pcg32 rng;
};
struct Nothing {};
static_assert(FieldCount<Nothing>() == 0);
static_assert(FieldCount<Pair>() == 2);
// Pair and the three-element array count once each; taking their elements for fields would give
// 11.
static_assert(FieldCount<Mixed>() == 8);
static_assert(FieldCount<SpinEditState>() == 4);

TEST(StateDump, WorldHashSeesOnePixel) {
  const GameState s;
  GamePictures a;
  a.WorldBmp.SetSize(40, 30, kWhite);
  GamePictures b = a;
  EXPECT_EQ(DumpState(s, a), DumpState(s, b));
  // The last pixel, one bit away from white: a hash that stops short or drops the low bit would
  // miss it.
  b.WorldBmp.SetPixel(39, 29, 0x00FFFFFE);
  EXPECT_EQ(DiffDumps(DumpState(s, a), DumpState(s, b)).find("WorldHash: "), 0u);
  // A picture of another shape with the same pixel count hashes differently too.
  GamePictures c;
  c.WorldBmp.SetSize(30, 40, kWhite);
  EXPECT_NE(HashPixels(a.WorldBmp), HashPixels(c.WorldBmp));
}

TEST(DiffDumps, NamesEachChangedFieldOnly) {
  const GamePictures p;
  GameState a;
  GameState b = a;
  b.ObjY[-2] = 44;
  b.Score[3] = 1000;
  b.CellGrid[5] = 1;
  const std::string diff = DiffDumps(DumpState(a, p), DumpState(b, p));
  // Lines follow the dump's order, not the order of assignment, so CellGrid precedes Score. Its
  // old value is empty, hence the two spaces.
  EXPECT_EQ(diff, "ObjY[-2]: 0 -> 44\nCellGrid:  -> 5\nScore[3]: 0 -> 1000\n");
  EXPECT_EQ(DiffDumps(DumpState(a, p), DumpState(a, p)), "");
}

TEST(DiffDumps, ReportsLinesPresentOnOneSideOnly) {
  EXPECT_EQ(DiffDumps("A=1\nB=2\n", "B=2\nC=3\n"), "A: 1 -> (absent)\nC: (absent) -> 3\n");
}

TEST(Golden, ComparesRewritesAndReportsMissingFile) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("marovane_golden_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(path);
  // Read before the variable is cleared; left at 1, it would make the first comparison write the
  // file and succeed.
  const bool wasUpdating = testing::UpdatingGolden();
  unsetenv("MAROVANE_UPDATE_GOLDEN");
  EXPECT_FALSE(testing::MatchesGoldenDumpFile("A=1\n", path));
  setenv("MAROVANE_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(testing::MatchesGoldenDumpFile("A=1\n", path));
  unsetenv("MAROVANE_UPDATE_GOLDEN");
  EXPECT_TRUE(testing::MatchesGoldenDumpFile("A=1\n", path));
  const auto r = testing::MatchesGoldenDumpFile("A=2\n", path);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("A: 1 -> 2"), std::string::npos) << r.message();
  std::filesystem::remove(path);
  if (wasUpdating) setenv("MAROVANE_UPDATE_GOLDEN", "1", 1);
}

TEST(Golden, PictureMismatchNamesThePixel) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("marovane_golden_" + std::to_string(getpid()) + ".bmp");
  // A row of 5 pixels takes 15 bytes and BMP pads it to 16, so the round trip covers padding as
  // well.
  Bitmap pic(5, 4, 0x00102030);
  ASSERT_TRUE(testing::WriteGolden(path, EncodeBmp24(pic)));
  const bool wasUpdating = testing::UpdatingGolden();
  unsetenv("MAROVANE_UPDATE_GOLDEN");
  EXPECT_TRUE(testing::MatchesGoldenPictureFile(pic, path));
  // Unequal coordinates, both valid when swapped, so a message with x and y exchanged would read
  // (2,3) and fail.
  pic.SetPixel(3, 2, 0);
  const auto r = testing::MatchesGoldenPictureFile(pic, path);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("(3,2)"), std::string::npos) << r.message();
  std::filesystem::remove(path);
  if (wasUpdating) setenv("MAROVANE_UPDATE_GOLDEN", "1", 1);
}

}  // namespace
}  // namespace marovane
