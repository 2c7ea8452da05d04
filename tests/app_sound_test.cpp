// The voice bank, the clip cut-off, PlayVoiceOr's draws and the music loop, over the fake
// platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/bmp_builder.h"
#include "support/form_fixture.h"

namespace marovane {
namespace {

using testing::Notice;

namespace fs = std::filesystem;

using Sound = std::vector<std::string>;

TEST(Voices, OpenVoiceHandsTheWholeClipToTheSoundLayer) {
  // The catalogue holds the name in capitals and the form asks in small letters, so the lookup has
  // to ignore case. The seven bytes are no playable clip: the test needs them only to arrive
  // unchanged and in full.
  testing::FixtureCatalogue cat;
  cat.Add("WAV", "Z107", {'R', 'I', 'F', 'F', 1, 2, 3});
  const ResourceStore store = cat.Store();
  testing::FormFixture f(store);
  f->OpenVoice("z107", 7);
  EXPECT_TRUE(f->Voices[7]);
  EXPECT_EQ(f.plat.clips[7], (std::vector<uint8_t>{'R', 'I', 'F', 'F', 1, 2, 3}));
}

TEST(Voices, AMissingClipRaisesAnErrorNamingIt) {
  testing::FixtureCatalogue cat;
  const ResourceStore store = cat.Store();
  testing::FormFixture f(store);
  // Caught by hand instead of with EXPECT_THROW, because the message must be read too: it has to
  // carry the name as the caller wrote it.
  try {
    f->OpenVoice("z113", 13);
    FAIL() << "no error";
  } catch (const MissingResource& e) {
    EXPECT_NE(std::string(e.what()).find("z113"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(f->Voices[13]);
}

// Stopping comes first even when nothing sounds yet, so two plays and a final stop record five
// calls, not four.
TEST(Voices, EachClipStopsTheOneThatSoundsBeforeItStarts) {
  testing::FormFixture f;
  f->PlayVoice(Voice::Catch);
  f->PlayVoice(Voice::FreshCatch);
  f->StopVoice();
  EXPECT_EQ(f.plat.sound, (Sound{"stop", "play 5", "stop", "play 16", "stop"}));
}

TEST(Voices, PlayVoiceOrDrawsOnlyWithTheFlagClear) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    testing::FormFixture f;
    f->Rng.Seed(seed);
    // A copy taken after seeding foretells the draw without moving the form's own generator. One
    // Below(2) on the copy stands for both calls together, so the closing state comparison fails
    // if the call with the flag set also draws.
    Pcg32 expected = f->Rng;
    const Voice a = Voice::EarlyFreshCounted, b = Voice::EarlyFresh, c = Voice::EarlyFreshAlt;
    f->PlayVoiceOr(true, a, b, c);   // no draw
    f->PlayVoiceOr(false, a, b, c);  // one Random(2): 0 plays b, 1 plays c
    const int want = expected.Below(2) == 0 ? 3 : 4;
    EXPECT_EQ(f.plat.clipsPlayed, (std::vector<int>{2, want})) << "seed " << seed;
    EXPECT_EQ(f->Rng.state, expected.state) << "seed " << seed;
  }
}

// A folder for the music file, removed afterwards.
struct MusicFixture : ::testing::Test {
  testing::FormFixture f;
  fs::path dir;
  // The test's name in the path keeps tests of this fixture out of each other's folders. ExeDir
  // ends in a slash because the music's file name is joined straight onto it.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("marovane-music-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    f->ExeDir = dir.string() + "/";
  }
  void TearDown() override {
    std::error_code ec;  // Windows cannot remove paths past MAX_PATH this way; leave them
    fs::remove_all(dir, ec);
  }
  void PutMusic(const fs::path& where) {
    fs::create_directories(where.parent_path());
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before a test calls StartMusic.
    std::ofstream(where) << "MThd";
  }
};

TEST_F(MusicFixture, NoMusicFileMeansNoMusicAndNoMessage) {
  f->StartMusic(MidiBase);
  EXPECT_FALSE(f->MidiPresent);
  EXPECT_TRUE(f.plat.sound.empty());
  EXPECT_TRUE(f.plat.warnings.empty());
  EXPECT_TRUE(f.plat.messages.empty());
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  EXPECT_EQ(f.plat.musicPlays, 0);
}

TEST_F(MusicFixture, TheMusicBesideTheExecutablePlaysAndRestartsAfterEachEnd) {
  PutMusic(dir / "Lunko.mid");
  f->StartMusic(MidiBase);
  EXPECT_TRUE(f->MidiPresent);
  EXPECT_EQ(f.plat.sound, (Sound{"music open " + f->ExeDir + "Lunko.mid", "music play"}));
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  // One play from StartMusic and one for each of the two end notices.
  EXPECT_EQ(f.plat.musicPlays, 3);
}

TEST_F(MusicFixture, AnEndNoticeOnceClosingNeverRestartsIt) {
  PutMusic(dir / "Lunko.mid");
  f->StartMusic(MidiBase);
  // Destroying the form must come before the notice: the count then stays at the single play from
  // StartMusic.
  f->FormDestroy();
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  EXPECT_EQ(f.plat.musicPlays, 1);
}

TEST_F(MusicFixture, AnUnplayableFileGivesOneWarningAndNoMusic) {
  PutMusic(dir / "Lunko.mid");
  // The file is there, but the fake platform refuses to open it, which sets this case apart from a
  // missing file, where no warning is given.
  f.plat.musicOpens = false;
  f->StartMusic(MidiBase);
  EXPECT_FALSE(f->MidiPresent);
  EXPECT_EQ(f.plat.musicPlays, 0);
  ASSERT_EQ(f.plat.warnings.size(), 1u);
  EXPECT_NE(f.plat.warnings[0].find("Lunko.mid"), std::string::npos) << f.plat.warnings[0];
  EXPECT_NE(f.plat.warnings[0].find(f.plat.musicError), std::string::npos) << f.plat.warnings[0];
  EXPECT_TRUE(f.plat.messages.empty());  // no dialog: the game goes on
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  EXPECT_EQ(f.plat.musicPlays, 0);
}

TEST_F(MusicFixture, AFolderPathLongerThan255CharactersStillFindsTheMusic) {
  // The three folder names alone make 120 + 1 + 120 + 1 + 60 = 302 characters, so the path passes
  // 255 wherever the temporary folder lies, while each single name stays well below that.
  const fs::path deep = dir / std::string(120, 'a') / std::string(120, 'b') / std::string(60, 'c');
  PutMusic(deep / "Lunko.mid");
  f->ExeDir = deep.string() + "/";
  ASSERT_GT(f->ExeDir.size(), 255u);
  f->StartMusic(MidiBase);
  EXPECT_TRUE(f->MidiPresent);
  EXPECT_EQ(f.plat.musicPlays, 1);
}

TEST_F(MusicFixture, AFileAddedAfterStartUpIsNeverPlayed) {
  // Whether there is music is settled here, while the folder is still empty; the later end notice
  // does not look for the file again.
  f->StartMusic(MidiBase);
  PutMusic(dir / "Lunko.mid");
  f->HandleEvent(Notice(Event::Type::MusicEnded));
  EXPECT_EQ(f.plat.musicPlays, 0);
}

}  // namespace
}  // namespace marovane
