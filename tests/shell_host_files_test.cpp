// The host's file operations on a real file system: the atomic replace under failures and
// crashes at every step, modes, links and owners, and the removal of stale temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/host_files.h"
#include "support/temp_dir.h"

namespace marovane {
namespace {

using testing::ReadWholeFile;
using testing::SetAge;
using testing::TempDir;

TEST(HostFiles, InterruptionAtAnyStepLeavesTheOldOrTheNewFileWhole) {
  const WriteStep steps[] = {WriteStep::Open,  WriteStep::Write,  WriteStep::Sync,
                             WriteStep::Close, WriteStep::Rename, WriteStep::SyncDir};
  const std::string oldBytes = "old content\n", newBytes(100000, 'n');
  struct Crash : std::runtime_error {
    Crash() : std::runtime_error("killed") {}
  };
  for (WriteStep at : steps) {
    for (bool crash : {false, true}) {
      TempDir dir;
      dir.Write("f", oldBytes);
      std::string error;
      const WriteHook hook = [&](const std::string&, WriteStep s) {
        if (s != at) return true;
        if (crash) throw Crash();  // the process dies here: no clean-up runs
        return false;              // the system call fails
      };
      bool ok = false;
      try {
        ok = host::ReplaceFile(dir / "f", newBytes, error, hook);
      } catch (const Crash&) {
      }
      const std::string now = ReadWholeFile(dir / "f").value_or("<missing>");
      const bool replaced = at == WriteStep::SyncDir;  // the rename has happened by then
      EXPECT_EQ(now, replaced ? newBytes : oldBytes)
          << "step " << int(at) << (crash ? " crash" : " failure");
      if (!crash) {
        EXPECT_EQ(ok, replaced) << "step " << int(at);
        // A reported failure cleans up its temporary file.
        int files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path))
          ++files;
        EXPECT_EQ(files, 1) << "step " << int(at);
        if (!ok) {
          EXPECT_FALSE(error.empty());
        }
      }
    }
  }
}

#ifndef _WIN32
// What the replace asked of the system, in order: "flush file N", "flush folder N" (N the
// inode) and "rename".
std::vector<std::string> syncLog;

int LoggedFsync(int fd) {
  struct stat st;
  if (::fstat(fd, &st) == 0)
    syncLog.push_back((S_ISDIR(st.st_mode) ? "flush folder " : "flush file ") +
                      std::to_string(st.st_ino));
  return ::fsync(fd);
}

int LoggedRename(const char* from, const char* to) {
  syncLog.push_back("rename");
  return ::rename(from, to);
}

std::string Inode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? std::to_string(st.st_ino) : "none";
}

#endif

// The new bytes are on the disk before the rename puts them in place, and the folder is
// flushed after it: a power cut at any moment leaves the old or the new file whole.
TEST(HostFiles, TheNewFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
#ifdef _WIN32
  GTEST_SKIP() << "the order is seen through the POSIX calls; Windows flushes with FlushFileBuffers";
#else
  TempDir dir;
  dir.Write("f", "old");
  host::SyncCalls& calls = host::ReplaceSyncCalls();
  const host::SyncCalls real = calls;
  calls = {LoggedFsync, LoggedRename};
  syncLog.clear();
  std::string error;
  const bool ok = host::ReplaceFile(dir / "f", "new", error);
  calls = real;
  ASSERT_TRUE(ok) << error;
  const std::string folder = dir.path.substr(0, dir.path.size() - 1);
  EXPECT_EQ(syncLog, (std::vector<std::string>{"flush file " + Inode(dir / "f"), "rename",
                                               "flush folder " + Inode(folder)}));
#endif
}

TEST(HostFiles, CreatesAMissingFileAndReplacesAnExistingOneKeepingItsMode) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(host::ReplaceFile(dir / "f", "one", error));
  EXPECT_EQ(ReadWholeFile(dir / "f"), "one");
  std::filesystem::permissions(dir / "f", std::filesystem::perms(0640));
  // As the system keeps them: Windows keeps no such bits, only its own attributes.
  const auto mode = std::filesystem::status(dir / "f").permissions();
  ASSERT_TRUE(host::ReplaceFile(dir / "f", "two!", error));
  EXPECT_EQ(ReadWholeFile(dir / "f"), "two!");
  EXPECT_EQ(std::filesystem::status(dir / "f").permissions(), mode);
  EXPECT_FALSE(host::ReplaceFile(dir / "no/such/dir/f", "x", error));
  EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
}

TEST(HostFiles, ALinkedFileIsReplacedWhereTheLinkPoints) {
#ifdef _WIN32
  GTEST_SKIP() << "std::filesystem makes no symbolic links on Windows with this compiler";
#endif
  TempDir dir;
  std::string error;
  ASSERT_TRUE(host::ReplaceFile(dir / "real", "old", error));
  std::filesystem::create_symlink(dir / "real", dir / "link");
  ASSERT_TRUE(host::ReplaceFile(dir / "link", "new", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadWholeFile(dir / "real"), "new");
}

TEST(HostFiles, StaleTemporaryFilesOfTheGameAreRemovedAndNothingElse) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the wasm build's file system keeps no real modification times or processes";
#endif
  TempDir dir;
  dir.Write("Sarn_sys.ini", "records\n");
  const std::string own = std::to_string(::getpid());
  struct Case {
    std::string name;
    int ageSeconds;
    bool removed;
  };
  const Case cases[] = {
      {"Sarn_sys.ini.tmp999999999-0", 0, true},   // its process is gone
      {"Sarn_sys.ini.tmp99999999999999999-1", 0, true},  // no process can have that id
      {"Sarn_sys.ini.tmp" + own + "-7", 0, false},  // a live process, fresh: a save under way
      {"Sarn_sys.ini.tmp" + own + "-8", 120, true}, // a live process but old
      {"Sarn_sys.ini.tmp", 120, false},
      {"Sarn_sys.ini.tmp12-x", 120, false},
      {"Sarn_sys.ini.tmp12", 120, false},
      {"Sarn_sys.ini.tmpx-1", 120, false},
      {"Sarn_sys.ini.bak", 120, false},
      {"Other.ini.tmp999999999-0", 120, false},
  };
  for (const Case& c : cases) {
    dir.Write(c.name, "partial");
    if (c.ageSeconds) SetAge(dir / c.name, c.ageSeconds);
  }
  EXPECT_EQ(host::RemoveStaleTemps(dir / "Sarn_sys.ini"), 3);
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_EQ(ReadWholeFile(dir / "Sarn_sys.ini"), "records\n");
}

TEST(HostFiles, AReplacedFileKeepsItsOwner) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows keeps the owner and access rights with ReplaceFileW";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  dir.Write("real", "old");
  ASSERT_EQ(::chown((dir / "real").c_str(), 65534, 65534), 0);
  std::filesystem::create_symlink(dir / "real", dir / "link");
  std::string error;
  ASSERT_TRUE(host::ReplaceFile(dir / "link", "new", error)) << error;
  struct stat st;
  ASSERT_EQ(::stat((dir / "real").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(ReadWholeFile(dir / "real"), "new");
#endif
}

}  // namespace
}  // namespace marovane
