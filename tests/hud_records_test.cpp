// Scoring, the records file (reading, rewriting, check value, atomic replace, fallback folder)
// and the level table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "hud/records.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace marovane {
namespace {

using testing::FormFixture;
using testing::ReadWholeFile;
using testing::SetAge;
using testing::TempDir;

constexpr const char* kSection = "Sarn_sys.ini";

std::string Records(const TempDir& dir) { return ReadWholeFile(dir / kSection).value_or("<none>"); }

// A records file written by the game itself for the given counters.
std::string SavedFile(const CharArray<int32_t>& sub, const CharArray<int32_t>& total,
                      int32_t speedValue) {
  // A folder of its own keeps lines from other tests out of the text. The folder is set on both
  // the platform and the form, as LoadRecords and SaveRecords are called here without FormCreate.
  TempDir dir;
  FormFixture f;
  f.plat.exeDir = f->ExeDir = dir.path;
  f->Sub = sub;
  f->Total = total;
  f->Speed = static_cast<uint16_t>(speedValue);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function without a value
  // and so can't be used in one that returns a string.
  EXPECT_TRUE(f->SaveRecords());
  return Records(dir);
}

struct Loaded {
  CharArray<int32_t> sub, total;
  uint16_t speed;
  bool u10, u100, u1000, u10000;
};

// Loads a text as the game would at start-up and copies out what came of it, so callers can
// compare results after the form and its folder have gone. Only the executable's folder is set.
Loaded LoadFrom(const std::string& fileText) {
  TempDir dir;
  dir.Write(kSection, fileText);
  FormFixture f;
  f.plat.exeDir = f->ExeDir = dir.path;
  f->LoadRecords();
  return {f->Sub, f->Total, f->Speed, f->Unlock10, f->Unlock100, f->Unlock1000, f->Unlock10000};
}

// ---- the INI reader ----

TEST(HudIni, ReadsValuesByTheRulesOfTheFormat) {
  // The default of 99 appears in no text, so 99 means that the reader refused the value or didn't
  // find it. Hex is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1, while a ninth digit, or
  // decimal 2147483648, is refused and not clamped.
  struct Case {
    const char* what;
    const char* text;
    int32_t want;
  };
  const Case cases[] = {
      {"plain", "[Sarn_sys.ini]\nspeed=40\n", 40},
      {"section in another case", "[SARN_SYS.INI]\nspeed=41\n", 41},
      {"key in another case", "[Sarn_sys.ini]\nSpEeD=42\n", 42},
      {"blanks around key and value", "[ Sarn_sys.ini ]\n  speed =  43 \n", 43},
      {"windows line endings", "[Sarn_sys.ini]\r\nspeed=44\r\n", 44},
      {"no final line ending", "[Sarn_sys.ini]\nspeed=45", 45},
      {"negative", "[Sarn_sys.ini]\nspeed=-46\n", -46},
      {"plus sign", "[Sarn_sys.ini]\nspeed=+47\n", 47},
      {"hex lower", "[Sarn_sys.ini]\nspeed=0x1f\n", 31},
      {"hex upper prefix", "[Sarn_sys.ini]\nspeed=0XFF\n", 255},
      {"hex full pattern is negative", "[Sarn_sys.ini]\nspeed=0xFFFFFFFF\n", -1},
      {"hex too long", "[Sarn_sys.ini]\nspeed=0x100000000\n", 99},
      {"bare 0x is not a number", "[Sarn_sys.ini]\nspeed=0x\n", 99},
      {"signed hex is not a number", "[Sarn_sys.ini]\nspeed=-0x10\n", 99},
      {"int32 max", "[Sarn_sys.ini]\nspeed=2147483647\n", 2147483647},
      {"int32 min", "[Sarn_sys.ini]\nspeed=-2147483648\n", INT32_MIN},
      {"overflow is not a number", "[Sarn_sys.ini]\nspeed=2147483648\n", 99},
      {"trailing text", "[Sarn_sys.ini]\nspeed=12ab\n", 99},
      {"empty value", "[Sarn_sys.ini]\nspeed=\n", 99},
      {"missing key", "[Sarn_sys.ini]\nsped=5\n", 99},
      {"key in another section", "[other]\nspeed=5\n[Sarn_sys.ini]\n", 99},
      {"section missing", "speed=5\n", 99},
      {"first of two keys", "[Sarn_sys.ini]\nspeed=1\nspeed=2\n", 1},
      {"after another section", "[a]\nspeed=3\n[Sarn_sys.ini]\nspeed=4\n[b]\nspeed=5\n", 4},
      {"empty file", "", 99},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IniReadInt(c.text, kSection, "speed", 99), c.want) << c.what;
}

// The changed line is written anew as key=value in the caller's spelling, so "  Speed = 70 "
// becomes "speed=55". A new key goes after the section's last line that isn't blank, and takes the
// line ending the file already uses.
TEST(HudIni, RewriteKeepsEveryOtherLineByteForByte) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"replace in place, other lines kept",
       "; my notes\n[Sarn_sys.ini]\nsub1=5\n  Speed = 70 \nextra=x y\n[Other]\nspeed=9\n",
       "; my notes\n[Sarn_sys.ini]\nsub1=5\nspeed=55\nextra=x y\n[Other]\nspeed=9\n"},
      {"line ending of the line kept", "[Sarn_sys.ini]\r\nspeed=1\r\nsub1=2\r\n",
       "[Sarn_sys.ini]\r\nspeed=55\r\nsub1=2\r\n"},
      {"added after the section's last line, blank lines and next section kept",
       "[sarn_sys.INI]\nsub1=5\n\n[Other]\nk=v\n",
       "[sarn_sys.INI]\nsub1=5\nspeed=55\n\n[Other]\nk=v\n"},
      {"added to an empty section at the end", "x=1\n[Sarn_sys.ini]",
       "x=1\n[Sarn_sys.ini]\nspeed=55\n"},
      {"section created, last line without ending", "[Other]\nk=v",
       "[Other]\nk=v\n[Sarn_sys.ini]\nspeed=55\n"},
      {"section created in a windows file", "[Other]\r\nk=v\r\n",
       "[Other]\r\nk=v\r\n[Sarn_sys.ini]\r\nspeed=55\r\n"},
      {"file created", "", "[Sarn_sys.ini]\nspeed=55\n"},
      {"replace the last line without ending", "[Sarn_sys.ini]\nspeed=1",
       "[Sarn_sys.ini]\nspeed=55\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(IniWriteInt(c.before, kSection, "speed", 55), c.after) << c.what;
}

TEST(HudIni, ReaderSurvivesArbitraryBytes) {
  // The fuzz target runs this far longer; here a quick sweep of random and hostile inputs.
  std::mt19937 gen(7);
  // These pieces are chosen to form near-valid files, with doubled headers, lone carriage returns
  // and unclosed brackets, which random bytes would seldom produce.
  const char* tokens[] = {"[Sarn_sys.ini]", "[SARN_SYS.INI]", "[other]", "speed", "sub1",
                          "check", "=", "\n", "\r\n", "\r", " ", "\t", "12", "0x1F", "-",
                          "[", "]", ";"};
  // Odd rounds use raw bytes and even rounds use the tokens, with 0 to 23 parts each. The fixed
  // seed makes a failing input number repeatable.
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const size_t parts = gen() % 24;
    for (size_t k = 0; k < parts; ++k) {
      if (i % 2)
        text += char(gen());
      else
        text += tokens[gen() % std::size(tokens)];
    }
    // The two other keys are read before the rewrite, and whatever they give, even the default,
    // must come back afterwards. The rewrite may therefore not change how any other line is
    // understood.
    const int32_t sub1 = IniReadInt(text, kSection, "sub1", 55);
    const int32_t check = IniReadInt(text, kSection, "check", 55);
    const std::string rewritten = IniWriteInt(text, kSection, "speed", 7);
    // The default of 55 differs from the written 7, so a rewrite that put the line where the
    // reader can't find it would show.
    EXPECT_EQ(IniReadInt(rewritten, kSection, "speed", 55), 7) << "input #" << i;
    EXPECT_EQ(IniReadInt(rewritten, kSection, "sub1", 55), sub1) << "input #" << i;
    EXPECT_EQ(IniReadInt(rewritten, kSection, "check", 55), check) << "input #" << i;
  }
}

// ---- scoring ----

TEST(HudRecords, AddPointsCarriesSubsIntoTotalsAndCapsTheScore) {
  // Subs run from 0 to 999 and pass one to the total at 1000: 990 + 20 = 1010 leaves sub 10 and
  // lifts the total from 5 to 6, while 979 + 20 = 999 carries nothing. The caps stop Score and
  // Total only; the sub still wraps, so 999 + 1 gives 0 even with a full total.
  struct Case {
    const char* what;
    int32_t score, sub, total, n;
    int32_t wantScore, wantSub, wantTotal;
  };
  const Case cases[] = {
      {"sub passes 999", 0, 990, 5, 20, 20, 10, 6},
      {"sub reaches 999 exactly", 0, 979, 5, 20, 20, 999, 5},
      {"score at its cap stays, sub and total go on", ScoreCap, 995, 3, 10, ScoreCap, 5, 4},
      {"score capped on the way", ScoreCap - 5, 0, 0, 10, ScoreCap, 10, 0},
      {"total at its cap stays", 0, 999, TotalCap, 1, 1, 0, TotalCap},
  };
  for (const auto& c : cases) {
    FormFixture f;
    f->Score[2] = c.score;
    f->Sub[2] = c.sub;
    f->Total[2] = c.total;
    f->AddPoints(2, c.n);
    EXPECT_EQ(f->Score[2], c.wantScore) << c.what;
    EXPECT_EQ(f->Sub[2], c.wantSub) << c.what;
    EXPECT_EQ(f->Total[2], c.wantTotal) << c.what;
    EXPECT_EQ(f->Total[1], 0) << c.what;  // other characters untouched
  }
}

// The width of a level grows with the total: 10 up to 99, 25 from 100, 50 from 150 and 100 from
// 400, then 1000 from 1000 on. The top level 32 begins at 10000, and negative totals also give 32.
TEST(HudRecords, RankOfAtEveryBoundary) {
  struct Case {
    int32_t t;
    int level;
  };
  const Case cases[] = {
      {0, 0},     {9, 0},      {10, 1},     {19, 1},     {20, 2},     {99, 9},
      {100, 10},  {124, 10},   {125, 11},   {149, 11},   {150, 12},   {199, 12},
      {200, 13},  {399, 16},   {400, 17},   {499, 17},   {500, 18},   {999, 22},
      {1000, 23}, {1999, 23},  {2000, 24},  {9999, 31},  {10000, 32}, {TotalCap, 32},
      {INT32_MAX, 32}, {-1, 32}, {INT32_MIN, 32},
  };
  for (const auto& c : cases) EXPECT_EQ(TMarovaneFm::RankOf(c.t), c.level) << "t=" << c.t;
}

// ---- the records file ----

TEST(HudRecords, FirstRunWithoutFileWritesZerosTheirCheckAndDefaultSpeed) {
  TempDir dir;
  FormFixture f;
  f.plat.exeDir = f->ExeDir = dir.path;
  f->LoadRecords();
  EXPECT_EQ(f->Speed, 55);
  // RecordsPath already names the place beside the executable although no file is there yet.
  EXPECT_EQ(f->RecordsPath, dir / kSection);
  ASSERT_TRUE(f->SaveRecords());
  const int32_t zeroCheck = f->RecordsCheck();
  // The check of all-zero counters is itself not zero, so the expected text has to take it from
  // the form.
  EXPECT_NE(zeroCheck, 0);
  // The whole text is compared, which fixes the order of the lines too: sub before total for each
  // character, then the check, and speed last.
  EXPECT_EQ(Records(dir), "[Sarn_sys.ini]\nsub1=0\ntotal1=0\nsub2=0\ntotal2=0\nsub3=0\ntotal3=0\n"
                          "check=" + std::to_string(zeroCheck) + "\nspeed=55\n");
  EXPECT_TRUE(f.plat.messages.empty());
}

TEST(HudRecords, RoundTripKeepsCountersSpeedAndForeignLines) {
  TempDir dir;
  // The [Other] section has a sub1 of its own. It must neither be read as the game's counter nor
  // be overwritten by it.
  dir.Write(kSection, "# kept\n[Sarn_sys.ini]\nnote=mine\n[Other]\nsub1=77\n");
  FormFixture a;
  a.plat.exeDir = a->ExeDir = dir.path;
  a->LoadRecords();
  a->Sub = {{12, 0, 999}};
  a->Total = {{1234, 0, TotalCap}};
  a->Speed = 30;
  ASSERT_TRUE(a->SaveRecords());
  const std::string file = Records(dir);
  // rfind with position 0 tests only the start of the text. The counters are new to this section,
  // so they are added after its last line, note=mine.
  EXPECT_EQ(file.rfind("# kept\n[Sarn_sys.ini]\nnote=mine\nsub1=12\n", 0), 0u) << file;
  EXPECT_NE(file.find("[Other]\nsub1=77\n"), std::string::npos) << file;

  FormFixture b;
  b.plat.exeDir = b->ExeDir = dir.path;
  b->LoadRecords();
  EXPECT_EQ(b->Sub, a->Sub);
  EXPECT_EQ(b->Total, a->Total);
  EXPECT_EQ(b->Speed, 30);
}

TEST(HudRecords, TamperingWithAnyCounterLosesAllCountersButKeepsSpeed) {
  const CharArray<int32_t> sub{{100, 200, 300}}, total{{10, 2000, 30000}};
  const std::string good = SavedFile(sub, total, 40);
  // The untouched text has to load first; otherwise the zeros expected below could come from a
  // file that never passed its check.
  const Loaded intact = LoadFrom(good);
  ASSERT_EQ(intact.total, total);
  ASSERT_EQ(intact.sub, sub);

  // Each edit changes a value and not just its spelling: 0x0A0 is 160 and not 10. The last one
  // puts a digit in front of the stored check itself.
  const char* edits[][2] = {
      {"sub1=100", "sub1=101"},     {"total1=10", "total1=11"},   {"sub2=200", "sub2=199"},
      {"total2=2000", "total2=20000"}, {"sub3=300", "sub3=0"},    {"total3=30000", "total3=30001"},
      {"total1=10", "total1=0x0A0"}, {"check=", "check=1"},
  };
  for (const auto& [from, to] : edits) {
    std::string bad = good;
    bad.replace(bad.find(from), std::string(from).size(), to);
    const Loaded l = LoadFrom(bad);
    EXPECT_EQ(l.total, (CharArray<int32_t>{})) << to;
    EXPECT_EQ(l.sub, (CharArray<int32_t>{})) << to;
    // Speed lies outside the check, so it survives an edit that costs all the counters. With the
    // totals at zero no unlock is given.
    EXPECT_EQ(l.speed, 40) << to;
    EXPECT_FALSE(l.u10) << to;
  }
}

TEST(HudRecords, CheckCatchesEveryEditWithNearCertainty) {
  // Random edits of one counter, of two counters, and swaps of two characters' totals.
  FormFixture f;
  std::mt19937 gen(2024);
  // The modulus is TotalCap + 1, so the cap itself can be drawn. Both operands are unsigned, as
  // the generator's values are.
  const auto anyTotal = [&] { return int32_t(gen() % (uint32_t(TotalCap) + 1u)); };
  const auto anySub = [&] { return int32_t(gen() % 1000u); };
  int edits = 0, collisions = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    for (int c = 1; c <= CharCount; ++c) {
      f->Total[c] = anyTotal();
      f->Sub[c] = anySub();
    }
    const int32_t before = f->RecordsCheck();
    // Copies are kept because the values, and not the kind of edit, decide whether the round
    // counts as an edit.
    const auto total = f->Total, sub = f->Sub;
    const int c = 1 + int(gen() % 3), d = 1 + int(gen() % 3);
    switch (trial % 4) {
      case 0: f->Total[c] = anyTotal(); break;
      case 1: f->Sub[c] = anySub(); break;
      case 2: f->Total[c] = anyTotal(), f->Sub[d] = anySub(); break;
      case 3: std::swap(f->Total[c], f->Total[d]); break;
    }
    // A swap with c equal to d changes nothing, which is a third of a quarter of the rounds, about
    // 16700 of 200000. A redrawn sub may also hit its old value. Such rounds would look like
    // collisions, and they explain why only 180000 edits are demanded below.
    if (f->Total.v == total.v && f->Sub.v == sub.v) continue;  // the draw changed nothing
    ++edits;
    if (f->RecordsCheck() == before) ++collisions;
  }
  EXPECT_GT(edits, 180000);
  EXPECT_EQ(collisions, 0);

  // Small and large changes of each single counter.
  // Powers of two up to 2^29 catch weights with factors of two, which would let such a
  // change wrap the sum around to the same value.
  const int32_t deltas[] = {1,      -1,       2,       7,         999,       1000,     1024,
                            65536,  1 << 20,  1 << 28, -(1 << 28), 1 << 29,  400000000,
                            -400000000};
  for (int c = 1; c <= CharCount; ++c)
    for (int32_t delta : deltas) {
      // RecordsCheck clamps the counters, so the start value leaves room below: 400000000 -
      // 400000000 lands on 0 and isn't pulled back, which would hide the size of the change.
      f->Total = {{400000000, 400000000, 400000000}};
      f->Sub = {{500, 500, 500}};
      const int32_t before = f->RecordsCheck();
      f->Total[c] += delta;
      EXPECT_NE(f->RecordsCheck(), before) << "total" << c << " by " << delta;
      f->Total[c] -= delta;
      // The remainder lies between -498 and 498, so a sub of 500 stays within 2 to 998 and is
      // never clamped. A remainder of 0 would be no change at all, so 1 is used. The total was put
      // back one line earlier, so only the sub differs now.
      f->Sub[c] += delta % 499 == 0 ? 1 : delta % 499;
      EXPECT_NE(f->RecordsCheck(), before) << "sub" << c << " by " << delta;
    }
}

TEST(HudRecords, ValuesOutOfRangeAreClampedBeforeTheCheck) {
  // A file whose check is that of the clamped values keeps them, clamped.
  FormFixture f;
  f->Total = {{-5, TotalCap + 7, 3}};
  f->Sub = {{1500, -2, 4}};
  // Computing the check also clamps the counters in place, as the next two lines show: -5 becomes
  // 0 and 1500 becomes 999. Callers must expect their counters to be changed by it.
  const int32_t check = f->RecordsCheck();
  EXPECT_EQ(f->Total, (CharArray<int32_t>{{0, TotalCap, 3}}));
  EXPECT_EQ(f->Sub, (CharArray<int32_t>{{999, 0, 4}}));
  // The file holds the raw values together with the check of the clamped ones. It can load only if
  // the clamping comes before the comparison.
  const Loaded l = LoadFrom("[Sarn_sys.ini]\nsub1=1500\ntotal1=-5\nsub2=-2\ntotal2=" +
                            std::to_string(TotalCap + 7) + "\nsub3=4\ntotal3=3\ncheck=" +
                            std::to_string(check) + "\n");
  EXPECT_EQ(l.total, (CharArray<int32_t>{{0, TotalCap, 3}}));
  EXPECT_EQ(l.sub, (CharArray<int32_t>{{999, 0, 4}}));
}

TEST(HudRecords, SpeedKeepsItsLow16Bits) {
  struct Case {
    const char* text;
    uint16_t want;
  };
  // Speed is cut to 16 bits and not clamped: 70000 - 65536 = 4464, -1 becomes 65535 and 65536
  // becomes 0. Text that isn't a number gives the default of 55. These files have no check value,
  // and the speed is still taken.
  const Case cases[] = {{"70000", 4464}, {"-1", 65535}, {"65535", 65535}, {"65536", 0},
                        {"0x10", 16},    {"0", 0},      {"fast", 55},     {"", 55}};
  for (const auto& c : cases)
    EXPECT_EQ(LoadFrom(std::string("[Sarn_sys.ini]\nspeed=") + c.text + "\n").speed, c.want)
        << c.text;
  EXPECT_EQ(LoadFrom("").speed, 55);
}

TEST(HudRecords, HexValuesPassTheCheckLikeDecimalOnes) {
  const std::string good = SavedFile({{0, 0, 0}}, {{255, 0, 0}}, 55);
  std::string hex = good;
  // The 10 is the length of "total1=255". The stored check stays as it was and still fits, because
  // it is computed from the values and not from their spelling.
  hex.replace(hex.find("total1=255"), 10, "total1=0xFF");
  EXPECT_EQ(LoadFrom(hex).total[1], 255);
}

TEST(HudRecords, UnlockFlagsFollowTheTotalsOnlyAtTheNextStart) {
  struct Case {
    int32_t total;
    bool u10, u100, u1000, u10000;
  };
  // The flags turn on at 10, 100, 1000 and 10000, each with its last value below. Only character 3
  // has points here, so the total of a single character is enough.
  const Case cases[] = {{9, 0, 0, 0, 0},     {10, 1, 0, 0, 0},    {99, 1, 0, 0, 0},
                        {100, 1, 1, 0, 0},   {999, 1, 1, 0, 0},   {1000, 1, 1, 1, 0},
                        {9999, 1, 1, 1, 0},  {10000, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    const Loaded l = LoadFrom(SavedFile({{0, 0, 0}}, {{0, 0, c.total}}, 55));
    EXPECT_EQ(l.u10, c.u10) << c.total;
    EXPECT_EQ(l.u100, c.u100) << c.total;
    EXPECT_EQ(l.u1000, c.u1000) << c.total;
    EXPECT_EQ(l.u10000, c.u10000) << c.total;
  }

  TempDir dir;
  FormFixture f;
  f.plat.exeDir = f->ExeDir = dir.path;
  f->LoadRecords();
  f->Total[1] = 9;
  f->Sub[1] = 990;
  // 990 + 20 = 1010 leaves sub 10 and carries one, so the total goes from 9 to 10. The flag stays
  // off because LoadRecords sets it, and that has already run; the second form, which loads the
  // saved 10, gets it.
  f->AddPoints(1, 20);  // the total reaches 10 during play
  ASSERT_EQ(f->Total[1], 10);
  EXPECT_FALSE(f->Unlock10);
  ASSERT_TRUE(f->SaveRecords());
  FormFixture next;
  next.plat.exeDir = next->ExeDir = dir.path;
  next->LoadRecords();
  EXPECT_TRUE(next->Unlock10);
  EXPECT_FALSE(next->Unlock100);
}

TEST(HudRecords, FailedSaveKeepsTheOldFileAndNamesItInTheMessage) {
  TempDir dir;
  const std::string old = SavedFile({{1, 2, 3}}, {{4, 5, 6}}, 55);
  dir.Write(kSection, old);
  FormFixture f;
  f.plat.exeDir = f->ExeDir = dir.path;
  f->LoadRecords();
  f->Total[1] = 999;
  // A hook returns false to make a step fail, so this one fails the writing of the content and
  // lets the other steps pass.
  f.plat.fault = [](const std::string&, WriteStep s) { return s != WriteStep::Write; };
  EXPECT_FALSE(f->SaveRecords());
  // The old text must still be whole, which holds only if the new content is written elsewhere
  // first and then put in place.
  EXPECT_EQ(Records(dir), old);
  ASSERT_EQ(f.plat.messages.size(), 1u);
  EXPECT_NE(f.plat.messages[0].find(dir / kSection), std::string::npos) << f.plat.messages[0];
}

// ---- where the records live ----

TEST(HudRecords, UnwritableExeFolderFallsBackToTheUserFolderAndReadsItNextTime) {
  TempDir base;
  base.Write("file", "a regular file, so no folder can be made under it");
  const std::string exeDir = base / "file/game/";  // writing there fails with ENOTDIR
  const std::string userDir = base / "user/";
  std::filesystem::create_directory(userDir);

  FormFixture a;
  a.plat.exeDir = a->ExeDir = exeDir;
  a.plat.userDataDir = userDir;
  a->LoadRecords();
  a->Total[2] = 150;
  a->Speed = 20;
  ASSERT_TRUE(a->SaveRecords());
  // RecordsPath moves to the place that took the save, and the second form below arrives at the
  // same place by reading.
  EXPECT_EQ(a->RecordsPath, userDir + kSection);
  EXPECT_TRUE(a.plat.messages.empty());

  FormFixture b;
  b.plat.exeDir = b->ExeDir = exeDir;
  b.plat.userDataDir = userDir;
  b->LoadRecords();
  EXPECT_EQ(b->Total[2], 150);
  EXPECT_EQ(b->Speed, 20);
  // The flag comes from the 150 found in the user's folder, so the unlocks too follow the copy
  // that was read.
  EXPECT_TRUE(b->Unlock100);
  EXPECT_EQ(b->RecordsPath, userDir + kSection);
}

TEST(HudRecords, WriteThatFailsEverywhereShowsTheMessageAndReturnsFalse) {
  TempDir base;
  base.Write("file", "x");
  FormFixture f;
  // Both places lie under a regular file, so neither can be created. The single message has to
  // name both full paths.
  f.plat.exeDir = f->ExeDir = base / "file/exe/";
  f.plat.userDataDir = base / "file/user/";
  f->LoadRecords();
  EXPECT_FALSE(f->SaveRecords());
  ASSERT_EQ(f.plat.messages.size(), 1u);
  EXPECT_NE(f.plat.messages[0].find(base / "file/exe/Sarn_sys.ini"), std::string::npos);
  EXPECT_NE(f.plat.messages[0].find(base / "file/user/Sarn_sys.ini"), std::string::npos);
}

// A form over `exeDir` and `userDir` (empty: none) that has read its records.
struct Started {
  FormFixture f;
  // The folders and the hook are set before LoadRecords, because loading chooses the copy to read
  // and may already write: an installed game carries its old file over at that moment.
  Started(const std::string& exeDir, const std::string& userDir, const WriteHook& fault = {}) {
    f.plat.exeDir = exeDir;
    f.plat.userDataDir = userDir;
    f.plat.fault = fault;
    f->ExeDir = exeDir;
    f->LoadRecords();
  }
};

// Fails every write under `dir`, as a full or read-only file system does.
WriteHook RefuseUnder(const std::string& dir) {
  // The folder name is captured by copy, since the hook outlives the argument. A path that starts
  // with it gets false, which is a refusal, whatever the step.
  return [dir](const std::string& path, WriteStep) { return path.rfind(dir, 0) != 0; };
}

TEST(HudRecords, TheCopyWrittenLastIsReadWhenBothPlacesHaveOne) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build's file system keeps no real modification times or processes";
#endif
  for (const bool userNewer : {false, true}) {
    TempDir exe, user;
    // The totals 11 and 22 mark the two copies, so the loaded total tells which file was read.
    exe.Write(kSection, SavedFile({{0, 0, 0}}, {{11, 0, 0}}, 55));
    user.Write(kSection, SavedFile({{0, 0, 0}}, {{22, 0, 0}}, 55));
    // A larger age means an older file: with userNewer true the executable's copy gets 100 and the
    // user's gets 10.
    SetAge(exe / kSection, userNewer ? 100 : 10);
    SetAge(user / kSection, userNewer ? 10 : 100);
    Started r(exe.path, user.path);
    EXPECT_EQ(r.f->Total[1], userNewer ? 22 : 11) << userNewer;
    EXPECT_TRUE(r.f.plat.messages.empty());
    // A save goes beside the executable first, which makes that copy the newest.
    r.f->Total[1] = 33;
    ASSERT_TRUE(r.f->SaveRecords());
    EXPECT_EQ(LoadFrom(Records(exe)).total[1], 33);
    // The save has made the executable's copy the newest even in the round where the user's copy
    // was newer before, so the next start must choose it.
    EXPECT_EQ(Started(exe.path, user.path).f->Total[1], 33);
  }
}

// The executable's folder cannot take the records, though it passes a test for new files:
// the run goes to the user's folder, the next start reads it back from there, and the
// player's copy is never written over by the stale one.
TEST(HudRecords, AUserCopyWrittenBecauseTheExeFolderFailedSurvivesTheNextStart) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build's file system keeps no real modification times or processes";
#endif
  // The folders exist only inside the loop, so each case gives functions: arrange puts the
  // obstacle in place, and fault builds the hook once the paths are known.
  struct Case {
    const char* what;
    std::function<void(TempDir& exe, TempDir& other)> arrange;
    std::function<WriteHook(TempDir& exe, TempDir& other)> fault;
  };
  const std::string stale = SavedFile({{0, 0, 0}}, {{5, 0, 0}}, 55);
  const Case cases[] = {
      {"a full disk (the write of the new content fails)",
       [&](TempDir& exe, TempDir&) { exe.Write(kSection, stale); },
       [](TempDir& exe, TempDir&) {
         // Only the step that writes content fails, and only in the executable's folder. That is
         // how a full disk behaves: a new file can be created, but nothing fits into it.
         const std::string dir = exe.path;
         return WriteHook([dir](const std::string& p, WriteStep s) {
           return p.rfind(dir, 0) != 0 || s != WriteStep::Write;
         });
       }},
      {"a link into a read-only place",
       [&](TempDir& exe, TempDir& other) {
         // The stale records lie in a third folder and the link leads to them. The hook refuses
         // that folder, so the link's own folder looks writable while the save through it fails.
         other.Write(kSection, stale);
         std::filesystem::create_symlink(other / kSection, exe / kSection);
       },
       [](TempDir&, TempDir& other) { return RefuseUnder(other.path); }},
      {"a folder at the records path",
       [&](TempDir& exe, TempDir&) { std::filesystem::create_directory(exe / kSection); },
       [](TempDir&, TempDir&) { return WriteHook(); }},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    if (std::string(c.what).find("link") != std::string::npos) continue;
#endif
    TempDir exe, other, user;
    c.arrange(exe, other);
    const WriteHook fault = c.fault(exe, other);
    // Taken before the first start, so the comparison at the end covers every save made by all the
    // forms in this case.
    const auto before = ReadWholeFile(exe / kSection);
    {
      Started r(exe.path, user.path, fault);
      EXPECT_TRUE(r.f.plat.DirAcceptsWrites(exe.path)) << c.what;  // the old test passes
      r.f->Total[1] = 150;
      r.f->Speed = 40;
      // The first save during play has to move to the user's folder by itself. The total rises to
      // 151 afterwards, which shows that the close wrote there again and didn't leave the earlier
      // 150.
      ASSERT_TRUE(r.f->SaveRecords(false)) << c.what;  // a save during play
      r.f->Total[1] = 151;
      ASSERT_TRUE(r.f->SaveRecords()) << c.what;       // the close
      EXPECT_EQ(r.f->RecordsPath, user / kSection) << c.what;
    }
    EXPECT_EQ(LoadFrom(Records(user)).total[1], 151) << c.what;
    // Each round also saves. If such a save touched the stale file, that file would become the
    // newer one and the next round would load it.
    for (int start = 0; start < 2; ++start) {  // and again after a start that changed nothing
      Started next(exe.path, user.path, fault);
      EXPECT_EQ(next.f->Total[1], 151) << c.what;
      EXPECT_EQ(next.f->Speed, 40) << c.what;
      EXPECT_TRUE(next.f->Unlock100) << c.what;
      ASSERT_TRUE(next.f->SaveRecords()) << c.what;
    }
    EXPECT_EQ(ReadWholeFile(exe / kSection), before) << c.what;  // the stale file untouched
  }
}

TEST(HudRecords, AFileThatCannotBeReadIsKeptToldOnceAndTheRunSavedElsewhere) {
  const std::string old = SavedFile({{1, 2, 3}}, {{400, 5, 6}}, 30);
  // With inMemory the platform keeps its files in memFiles and marks the path as unreadable, so
  // the result doesn't depend on the rights of the user who runs the tests. The other two cases
  // use real files.
  struct Case {
    const char* what;
    bool inMemory;
    std::string reason;  // in the message
  };
  const Case cases[] = {
      {"unreadable (no permission)", true, "Permission denied"},
      {"a folder at the path", false, "folder"},
      {"larger than any records file", false, "too large"},
  };
  for (const Case& c : cases) {
    for (const bool withUserDir : {true, false}) {
      const std::string what = std::string(c.what) + (withUserDir ? "" : ", no user folder");
      TempDir exe, user;
      FormFixture f;
      f.plat.exeDir = f->ExeDir = exe.path;
      if (withUserDir) f.plat.userDataDir = user.path;
      const std::string path = exe / kSection;
      std::optional<std::string> before;
      if (c.inMemory) {
        f.plat.onDisk = false;
        f.plat.memFiles[path] = old;
        f.plat.memUnreadable.insert(path);
      } else if (std::string(c.what).find("folder") != std::string::npos) {
        std::filesystem::create_directory(path);
        // The file inside keeps the folder from being empty, so it couldn't be taken away by a
        // plain removal.
        exe.Write(std::string(kSection) + "/inside", "x");
      } else {
        // The text is still a valid records file, only followed by 70000 empty lines, so its size
        // alone must be the reason for the refusal.
        exe.Write(kSection, old + std::string(70000, '\n'));
        before = ReadWholeFile(path);
      }
      f->LoadRecords();
      EXPECT_EQ(f->Total, (CharArray<int32_t>{})) << what;
      // The unreadable file says 30, so the default of 55 shows that nothing of it was used.
      EXPECT_EQ(f->Speed, 55) << what;
      // The player is told at the start, before any save, while it is still possible to put the
      // file right.
      ASSERT_EQ(f.plat.messages.size(), 1u) << what;
      const std::string& m = f.plat.messages[0];
      // The message may be wrapped: compare without its line breaks.
      std::string flat = m;
      for (char& ch : flat)
        if (ch == '\n') ch = ' ';
      EXPECT_NE(flat.find(path), std::string::npos) << m;
      EXPECT_NE(flat.find(c.reason), std::string::npos) << m;
      f->Total[1] = 77;
      // Its result isn't checked here because it depends on the user folder. What matters is that
      // it neither touches the old file nor shows a second message, which the counts below cover.
      f->SaveRecords(false);
      const bool saved = f->SaveRecords();
      // Without a user folder the save has nowhere to go and must return false; it may not replace
      // the file it couldn't read.
      EXPECT_EQ(saved, withUserDir) << what;
      EXPECT_EQ(f.plat.messages.size(), 1u) << what << ": told once";
      if (c.inMemory) {
        EXPECT_EQ(f.plat.memFiles[path], old) << what;
        EXPECT_TRUE(f.plat.memUnreadable.count(path)) << what;
        if (withUserDir) {
          EXPECT_EQ(LoadFrom(f.plat.memFiles[user / kSection]).total[1], 77) << what;
        }
      } else {
        if (before) {
          EXPECT_EQ(ReadWholeFile(path), before) << what;
        } else {
          EXPECT_TRUE(std::filesystem::is_directory(path)) << what;
        }
        if (withUserDir) {
          EXPECT_EQ(LoadFrom(Records(user)).total[1], 77) << what;
        }
      }
    }
  }
}

TEST(HudRecords, AnInstalledGameKeepsItsRecordsInTheUserFolderAndCarriesAnOldFileOver) {
  TempDir exe, user;
  // The presence of this empty file marks the folder as an installation. The records beside it are
  // then read once and never written.
  exe.Write("marovane.installed", "");
  const std::string old = SavedFile({{0, 0, 0}}, {{120, 0, 0}}, 44);
  exe.Write(kSection, old);
  {
    Started r(exe.path, user.path);
    EXPECT_EQ(r.f->Total[1], 120);
    EXPECT_EQ(r.f->Speed, 44);
    // Carried over at once, before any close.
    EXPECT_EQ(LoadFrom(Records(user)).total[1], 120);
    r.f->Total[1] = 121;
    ASSERT_TRUE(r.f->SaveRecords());
  }
  EXPECT_EQ(Records(exe), old);  // nothing written into the installation
  Started next(exe.path, user.path);
  // The user's copy now has 121 against 120 in the old file, so the number tells which one was
  // read.
  EXPECT_EQ(next.f->Total[1], 121);  // the user's copy wins from now on, however old
  {
    TempDir bare, userOnly;
    bare.Write("marovane.installed", "");
    // With the marker set and no user folder there is no place left. The save returns false and
    // may not fall back to the installation folder.
    Started none(bare.path, "");  // no user folder: the records are not kept
    EXPECT_FALSE(none.f->SaveRecords());
    EXPECT_FALSE(std::filesystem::exists(bare / kSection));
  }
}

// A byte-order mark, and what a stray byte before the header becomes in a decoded text
// (U+FFFD, as the page's storage gives it back).
TEST(HudRecords, AByteOrderMarkOrAReplacementCharacterIsReadPastAndKept) {
  // The byte-order mark, the replacement character, and both in a row. Each stands directly before
  // the header, so a reader that didn't skip them would miss the section.
  for (const std::string lead : {"\xEF\xBB\xBF", "\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBB\xBF"}) {
    SCOPED_TRACE(::testing::PrintToString(lead));
    const std::string saved = SavedFile({{7, 0, 0}}, {{250, 0, 0}}, 35);
    TempDir dir;
    dir.Write(kSection, lead + saved);
    Started r(dir.path, "");
    EXPECT_EQ(r.f->Total[1], 250);
    EXPECT_EQ(r.f->Speed, 35);
    // 7 + 1000 = 1007 leaves sub 7 and carries one, so the total goes from 250 to 251.
    r.f->AddPoints(1, 1000);
    ASSERT_TRUE(r.f->SaveRecords());
    const std::string now = Records(dir);
    EXPECT_EQ(now.rfind(lead + "[Sarn_sys.ini]\n", 0), 0u) << now;
    // The first and the last match are the same place only if there is one header. A writer that
    // missed the section behind the mark would have added a second.
    EXPECT_EQ(now.find("[Sarn_sys.ini]"), now.rfind("[Sarn_sys.ini]")) << "one section: " << now;
    EXPECT_EQ(LoadFrom(now).total[1], 251);
  }
}

TEST(HudRecords, SavesDuringPlayWriteWhatTheCloseWouldAndUnlockNothing) {
  TempDir dir;
  FormFixture f;
  f.plat.exeDir = dir.path;
  ASSERT_TRUE(f->FormCreate(3));
  // A start without a file writes none, so the file read below must come from the minimise event.
  ASSERT_FALSE(std::filesystem::exists(dir / kSection));
  f->Total[1] = 10;  // earned in play
  f->Speed = 44;
  // The window is minimised.
  Event minimised;
  minimised.type = Event::Type::Minimised;
  f->HandleEvent(minimised);
  EXPECT_EQ(LoadFrom(Records(dir)).total[1], 10);
  EXPECT_EQ(LoadFrom(Records(dir)).speed, 44);
  EXPECT_FALSE(f->Unlock10);
  // The stage's last target cell is covered.
  f->Total[1] = 11;
  // Every target of the first stage is marked straight in the grid. CountCells then finds the
  // stage complete, enables next and saves, with no dragging needed.
  for (const Cell& cell : TargetCells[0]) f->CellGrid[size_t(cell.col * kCellCols + cell.row)] = 1;
  f->CountCells();
  ASSERT_TRUE(f->NextEnabled);
  EXPECT_EQ(LoadFrom(Records(dir)).total[1], 11);
  EXPECT_FALSE(f->Unlock10);
  // What the close writes is the same file.
  const std::string inPlay = Records(dir);
  // The file must come out byte for byte the same, so the close neither counts the points a second
  // time nor writes a line that the saves during play leave out.
  f->FormDestroy();
  EXPECT_EQ(Records(dir), inPlay);
  EXPECT_TRUE(f.plat.messages.empty());
}

TEST(HudRecords, AFailedCloseIsWrappedForTheDialogOrGoesToStderrWhenUnattended) {
  for (const bool unattended : {false, true}) {
    TempDir base;
    base.Write("file", "x");
    FormFixture f;
    // Folder names of 120 and 90 letters have no blank to break at, so the wrapping has to cut
    // inside a path to keep its limit.
    f.plat.exeDir = f->ExeDir = base / "file/" + std::string(120, 'e') + "/";
    f.plat.userDataDir = base / "file/" + std::string(90, 'u') + "/";
    f->LoadRecords();
    Event close;
    close.type = Event::Type::Close;
    close.unattended = unattended;
    f->HandleEvent(close);
    // The close event only notes whether anyone is there to read a message; the save and its
    // failure come with FormDestroy.
    f->FormDestroy();
    if (unattended) {
      EXPECT_TRUE(f.plat.messages.empty());
      ASSERT_EQ(f.plat.warnings.size(), 1u);
      EXPECT_NE(f.plat.warnings[0].find(f->ExeDir + kSection), std::string::npos);
      // A warning for stderr stays on one line, so the full path can be searched for as it is.
      EXPECT_EQ(f.plat.warnings[0].find('\n'), std::string::npos);
    } else {
      ASSERT_EQ(f.plat.messages.size(), 1u);
      const std::string& m = f.plat.messages[0];
      size_t at = 0, lines = 0;
      while (at <= m.size()) {
        // When no line break is left, find gives npos and min turns it into the length of the
        // text. The last line is then measured as well, and at moves past the end, which ends the
        // loop.
        const size_t nl = std::min(m.find('\n', at), m.size());
        EXPECT_LE(nl - at, 64u) << m;
        ++lines;
        at = nl + 1;
      }
      EXPECT_GT(lines, 3u);
      std::string flat = m;
      flat.erase(std::remove(flat.begin(), flat.end(), '\n'), flat.end());
      EXPECT_NE(flat.find("could not be saved"), std::string::npos) << m;
    }
  }
}

// Start-up removes the temporary files a killed save left, in both places.
TEST(HudRecords, StartUpRemovesStaleTemporaryFilesInBothPlaces) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build's file system keeps no real processes";
#endif
  TempDir exe, user;
  // One leftover in each folder, and no save follows: loading alone must clear both, the place
  // that isn't used for the records included.
  exe.Write("Sarn_sys.ini.tmp999999999-3", "partial");
  user.Write("Sarn_sys.ini.tmp999999999-4", "partial");
  Started r(exe.path, user.path);
  EXPECT_FALSE(std::filesystem::exists(exe / "Sarn_sys.ini.tmp999999999-3"));
  EXPECT_FALSE(std::filesystem::exists(user / "Sarn_sys.ini.tmp999999999-4"));
}

TEST(HudRecords, PathsLongerThan255CharactersWork) {
  // Mended: nothing cuts the folder name, however long.
  TempDir base;
  // Each step adds 61 characters until the path has at least 400. Every single name stays at 60,
  // within what file systems allow for one name, so only the whole path is long.
  std::string dir = base.path;
  while (dir.size() < 400) dir += std::string(60, 'd') + "/";
  std::filesystem::create_directories(dir);
  FormFixture a;
  a.plat.exeDir = a->ExeDir = dir;
  a->LoadRecords();
  a->Total[3] = 77;
  ASSERT_TRUE(a->SaveRecords());
  ASSERT_TRUE(std::filesystem::exists(dir + kSection));
  FormFixture b;
  b.plat.exeDir = b->ExeDir = dir;
  b->LoadRecords();
  EXPECT_EQ(b->Total[3], 77);
}

// ---- two copies of the game on one file ----

// Points given to a character as play gives them, so subs carry into totals.
void Earn(FormFixture& f, int c, int points) {
  // Points go in by at most 32 at a time, so 280 becomes eight calls of 32 and one of 24.
  // AddPoints therefore sees each carry as it would in play.
  while (points > 0) {
    const int n = std::min(points, 32);
    f->AddPoints(c, n);
    points -= n;
  }
}

TEST(HudRecords, TwoCopiesOnOneFileKeepBothRunsPointsWhicheverClosesLast) {
  struct Case {
    const char* name;
    bool aClosesFirst;
    bool aSavesDuringPlay;  // a stage cleared or a minimise saves before the close
  };
  for (const Case& k : {Case{"A first", true, false}, Case{"B first", false, false},
                        Case{"A saved during play, then B, then A", false, true}}) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    dir.Write(kSection, SavedFile({{500, 10, 0}}, {{3, 7, 9}}, 55));
    // Both copies load before either saves, so they start from the same counters. Each must later
    // add only what it earned itself to what the file then holds.
    Started a(dir.path, ""), b(dir.path, "");
    Earn(a.f, 2, 280);
    Earn(b.f, 1, 900);
    Earn(b.f, 2, 30);
    if (k.aSavesDuringPlay) {
      // This save already puts the 280 points into the file. The close must then add only the 2500
      // earned since, or the 280 would count twice.
      ASSERT_TRUE(a.f->SaveRecords(false));
      Earn(a.f, 3, 2500);
    }
    FormFixture& first = k.aClosesFirst ? a.f : b.f;
    FormFixture& second = k.aClosesFirst ? b.f : a.f;
    ASSERT_TRUE(first->SaveRecords());
    ASSERT_TRUE(second->SaveRecords());

    const Loaded got = LoadFrom(Records(dir));  // a file failing its check would load zeros
    const int extra3 = k.aSavesDuringPlay ? 2500 : 0;
    // Total and sub are joined into one number of points, since a carry moves 1000 between them:
    // 3500 + 900 = 4400 is stored as total 4 and sub 400. For character 2 both runs count, 7010 +
    // 280 + 30 = 7320.
    EXPECT_EQ(got.total[1] * 1000 + got.sub[1], 3 * 1000 + 500 + 900);
    EXPECT_EQ(got.total[2] * 1000 + got.sub[2], 7 * 1000 + 10 + 280 + 30);
    EXPECT_EQ(got.total[3] * 1000 + got.sub[3], 9 * 1000 + extra3);
    // What a copy shows stays its own run's view; the unlocks wait for the next start.
    EXPECT_EQ(a.f->Total[1], 3);
    EXPECT_FALSE(a.f->Unlock10);
  }
}

TEST(HudRecords, ASpeedChangedInOneCopyIsNotUndoneByTheOther) {
  TempDir dir;
  dir.Write(kSection, SavedFile({{0, 0, 0}}, {{0, 0, 0}}, 55));
  Started a(dir.path, ""), b(dir.path, "");
  a.f->Speed = 30;
  ASSERT_TRUE(a.f->SaveRecords());
  // This copy still has the 55 it loaded. Its speed is written only if it differs from what it
  // last knew, so the 30 stays.
  ASSERT_TRUE(b.f->SaveRecords());  // b never changed its speed
  EXPECT_EQ(LoadFrom(Records(dir)).speed, 30);
  b.f->Speed = 70;
  ASSERT_TRUE(b.f->SaveRecords());
  EXPECT_EQ(LoadFrom(Records(dir)).speed, 70);
}

TEST(HudRecords, AFileThatFailsItsCheckMeanwhileGetsThisRunsOwnCounters) {
  TempDir dir;
  dir.Write(kSection, SavedFile({{1, 2, 3}}, {{40, 50, 60}}, 55));
  Started a(dir.path, "");
  Earn(a.f, 1, 100);
  // The text is replaced while the game runs, and its check doesn't fit. Its 999999 may not be
  // merged.
  dir.Write(kSection, "[Sarn_sys.ini]\ntotal1=999999\ncheck=1\n");  // edited by hand
  ASSERT_TRUE(a.f->SaveRecords());
  const Loaded got = LoadFrom(Records(dir));
  // The run writes its full counters and not just its gain: total 40, sub 1 + 100 = 101, and the
  // untouched 60 of character 3 as well. Adding the gain to zeros would have lost the 40.
  EXPECT_EQ(got.total[1], 40);
  EXPECT_EQ(got.sub[1], 101);
  EXPECT_EQ(got.total[3], 60);
}

TEST(HudRecords, CopiesSavingAtTheSameMomentLoseNothing) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build runs one thread";
#endif
  TempDir dir;
  dir.Write(kSection, SavedFile({{0, 0, 0}}, {{0, 0, 0}}, 55));
  constexpr int kCopies = 6, kSaves = 20;
  std::vector<std::unique_ptr<Started>> copies;
  // All copies load before the first thread starts, so each begins from zero. The vector doesn't
  // grow afterwards, which keeps the references taken by the threads valid.
  for (int i = 0; i < kCopies; ++i) copies.push_back(std::make_unique<Started>(dir.path, ""));
  std::vector<std::thread> threads;
  for (auto& copy : copies)
    threads.emplace_back([&copy] {
      for (int s = 0; s < kSaves; ++s) {
        Earn(copy->f, 1, 100);
        // Each thread works on a form of its own, and only the file is shared. Reading, adding and
        // replacing must be one locked step between copies, or a save made in between would be
        // lost.
        EXPECT_TRUE(copy->f->SaveRecords(false));
      }
    });
  for (std::thread& t : threads) t.join();
  const Loaded got = LoadFrom(Records(dir));
  // 6 copies times 20 saves times 100 points make 12000, so a single lost save would leave the sum
  // 100 short.
  EXPECT_EQ(got.total[1] * 1000 + got.sub[1], kCopies * kSaves * 100);
}

// ---- links at the records path ----

TEST(HudRecords, ALinkIsWrittenThroughOnlyToARecordsFileOfThePlayersOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "std::filesystem makes no symbolic links on Windows with this compiler";
#endif
  const std::string records = SavedFile({{1, 2, 3}}, {{4, 5, 6}}, 55);
  // The length is given because the text has zero bytes in it; without it the string would end at
  // the first one.
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  struct Case {
    const char* name;
    std::string target;  // what the link points to; empty: nothing
    bool writtenThrough;
  };
  // An empty file may take the records, since nothing in it can be lost. Text with an INI section
  // of another name may not, so looking like an INI file isn't enough. In the last case the link
  // points to a file that doesn't exist.
  for (const Case& k : {Case{"a records file", records, true}, Case{"an empty file", "", true},
                        Case{"notes", "shopping: milk, eggs\n[work]\nx=1\n", false},
                        Case{"a picture", png, false}, Case{"nothing", "<none>", false}}) {
    SCOPED_TRACE(k.name);
    TempDir exe, user, elsewhere;
    if (k.target != "<none>") elsewhere.Write("file", k.target);
    std::filesystem::create_symlink(elsewhere / "file", exe / kSection);
    Started s(exe.path, user.path);
    s.f->Total[2] = 77;
    ASSERT_TRUE(s.f->SaveRecords());
    // The link itself must survive. Renaming a finished file onto its path would put a plain file
    // there and leave the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(exe / kSection));
    if (k.writtenThrough) {
      EXPECT_EQ(LoadFrom(Records(exe)).total[2], 77);
      EXPECT_FALSE(std::filesystem::exists(user / kSection));
    } else {
      // The other file is as it was, the records went to the user's folder, and nothing of
      // the other file came with them.
      EXPECT_EQ(ReadWholeFile(elsewhere / "file").value_or("<none>"), k.target);
      const std::string saved = Records(user);
      EXPECT_EQ(LoadFrom(saved).total[2], 77);
      EXPECT_EQ(saved.find("shopping"), std::string::npos) << saved;
      EXPECT_EQ(saved.find("PNG"), std::string::npos) << saved;
      EXPECT_EQ(s.f->RecordsPath, user / kSection);
      // The next start reads the user's copy, not the link.
      Started next(exe.path, user.path);
      EXPECT_EQ(next.f->Total[2], 77);
    }
  }
}

TEST(HudRecords, ALinkToAnotherUsersFileLeavesItAlone) {
#ifdef _WIN32
  GTEST_SKIP() << "no owners to give on Windows here";
#else
  // Only root can hand a file to another user, so anyone else skips the test. Root could also
  // write to that file, so it is the owner that must stop the save and not a refusal by the
  // system.
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir exe, user, elsewhere;
  const std::string theirs = "root:x:0:0:root:/root:/bin/sh\n";
  elsewhere.Write("passwd", theirs);
  ASSERT_EQ(::chown((elsewhere / "passwd").c_str(), 65534, 65534), 0);
  std::filesystem::create_symlink(elsewhere / "passwd", exe / kSection);
  Started s(exe.path, user.path);
  s.f->Total[1] = 5;
  ASSERT_TRUE(s.f->SaveRecords());
  EXPECT_EQ(ReadWholeFile(elsewhere / "passwd"), theirs);
  // The save still succeeds, with the points in the user's folder.
  EXPECT_EQ(LoadFrom(Records(user)).total[1], 5);
#endif
}

// ---- the user's data folder ----

TEST(HudRecords, TheUserFolderIsMadeOnlyWhenSomethingIsWrittenThere) {
  TempDir base;
  // Neither share nor the folder in it exists, so a single stray creation would be seen in the
  // check for share.
  const std::string userDir = base / "share/Marovane/";
  {
    Started s(base.path, userDir);  // the folder beside the executable takes the records
    ASSERT_TRUE(s.f->SaveRecords());
    EXPECT_EQ(s.f.plat.userDataDirMade, 0);
    EXPECT_FALSE(std::filesystem::exists(base / "share"));
  }
  // The refused prefix is the path of the records file, which also covers names that begin with
  // it, such as its temporary files. Refusing the whole base folder would have blocked share as
  // well, because the user's folder lies inside it.
  Started s(base.path, userDir, RefuseUnder(base.path + kSection));
  ASSERT_TRUE(s.f->SaveRecords());
  // The counter stands at 1: the folder is made once, for the save that needs it.
  EXPECT_EQ(s.f.plat.userDataDirMade, 1);
  EXPECT_TRUE(std::filesystem::exists(userDir + kSection));
}

}  // namespace
}  // namespace marovane
