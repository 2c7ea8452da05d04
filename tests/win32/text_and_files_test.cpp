// UTF-8 at the boundary, and the records' file access with wide paths.
#include <gtest/gtest.h>

#include <windows.h>
#undef CreateWindow  // the platform interface's methods
#undef ReplaceFile

#include <filesystem>
#include <string>

#include "shell/host_files.h"
#include "shell/paths.h"
#include "shell/win32/wide.h"

namespace marovane::win32 {
namespace {

TEST(Wide, ConvertsBothWaysWithoutLoss) {
  struct Case {
    const char* utf8;
    std::wstring wide;
  };
  // The lengths differ between the two forms: the accented e is two bytes and one wchar_t, each
  // katakana three bytes and one wchar_t, and the last name's first character four bytes and two
  // wchar_t.
  const Case cases[] = {
      {"", L""},
      {"Sarn_sys.ini", L"Sarn_sys.ini"},
      {"caf\xC3\xA9", L"caf\u00E9"},
      {"\xE3\x83\x93\xE3\x83\x83\xE3\x83\x88", L"\u30D3\u30C3\u30C8"},
      {"\xF0\x9F\x8E\xB2.bmp", L"\U0001F3B2.bmp"},  // outside the BMP: a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWide(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.utf8;
  }
}

TEST(Wide, InvalidUtf8BecomesReplacementCharacter) {
  // The literal is split because a hex escape swallows every hex digit after it, and b is one. The
  // bad byte costs one replacement character and its neighbours stay.
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFD" L"b");
}

// Removes a folder and everything in it, by the "\\?\" form that reaches past MAX_PATH.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Without this skip, ".." would lead the deletion up into the parent folder. In a do-while,
      // continue still runs the condition, so the search moves on.
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(dir + L"\\" + name);
      else
        DeleteFileW((dir + L"\\" + name).c_str());
    } while (FindNextFileW(h, &found));
    // Closed before the folder is removed, as an open search can keep it in use. RemoveDirectoryW
    // takes only an empty folder, hence the contents go first.
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}

// A fresh folder with a name outside the ANSI code page, removed at the end.
struct WideTempDir {
  std::wstring wide;
  std::string utf8;
  WideTempDir() {
    wchar_t base[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, base);
    // The process id keeps runs at the same time apart. Tests within one run reuse the name one
    // after another, which works because the destructor removes the folder.
    wide = std::wstring(base) + L"marovane \u65E5\u672C " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(wide.c_str(), nullptr);
    wide += L"\\";
    utf8 = WideToUtf8(wide);
  }
  // Windows does not tidy up a path with this prefix, so the closing backslash is cut off:
  // RemoveTree adds its own.
  ~WideTempDir() { RemoveTree(L"\\\\?\\" + wide.substr(0, wide.size() - 1)); }
};

TEST(Files, AtomicReplaceUsesTheWideName) {
  WideTempDir dir;
  const std::string path = dir.utf8 + "\xC3\xA9t\xC3\xA9.ini";  // "été.ini"
  std::string error;
  ASSERT_TRUE(host::ReplaceFile(path, "one", error)) << error;
  // Looks the file up through the wide call itself, so a name written in the ANSI code page would
  // not be found.
  EXPECT_NE(GetFileAttributesW((dir.wide + L"\u00E9t\u00E9.ini").c_str()),
            INVALID_FILE_ATTRIBUTES);
  // A second write replaces the first: Windows renames do not replace by themselves.
  ASSERT_TRUE(host::ReplaceFile(path, "second", error)) << error;
  EXPECT_EQ(host::ReadFile(path, 1 << 20).bytes, "second");
  // Nothing but the file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.wide)) ++files;
  EXPECT_EQ(files, 1);
}

TEST(Files, ReportsAMissingFolderByName) {
  WideTempDir dir;
  std::string error;
  // Replacing a file does not create the folders above it; the error has to name the path.
  EXPECT_FALSE(host::ReplaceFile(dir.utf8 + "no\\such\\f", "x", error));
  EXPECT_NE(error.find("no\\such"), std::string::npos) << error;
  EXPECT_EQ(host::ReadFile(dir.utf8 + "absent", 1 << 20).status, FileRead::Status::Missing);
}

TEST(Files, ProbesAFolderWithoutLeavingTheProbe) {
  WideTempDir dir;
  EXPECT_TRUE(host::DirAcceptsWrites(dir.utf8));
  // A probe file left behind would make the folder non-empty.
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(dir.wide)));
  EXPECT_FALSE(host::DirAcceptsWrites(dir.utf8 + "absent\\"));
}

TEST(Files, GamePathsReachTheFileSystemAsUtf8) {
  WideTempDir dir;
  const std::wstring name = dir.wide + L"Lunko \u266A.mid";
  CloseHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  // On Windows a path built from a plain std::string is read in the ANSI code page, which may lack
  // the note sign; PathFromUtf8 avoids that.
  EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(WideToUtf8(name))));
}

TEST(Files, PathsLongerThanMaxPathWork) {
  WideTempDir dir;
  std::string deep = dir.utf8;
  while (deep.size() < 400) deep += std::string(60, 'd') + "\\";
  // The loop adds 61 characters at a time until there are at least 400, well past MAX_PATH (260),
  // where ordinary Win32 paths fail without the "\\?\" prefix.
  const std::filesystem::path deepPath = PathFromUtf8(deep);
  EXPECT_TRUE(deepPath.wstring().starts_with(L"\\\\?\\")) << deep;
  ASSERT_TRUE(std::filesystem::create_directories(deepPath));
  const std::string file = deep + "Sarn_sys.ini";
  std::string error;
  ASSERT_TRUE(host::ReplaceFile(file, "[records]\n", error)) << error;
  // The second write takes the replacing route, with the target already there, on a long path too.
  ASSERT_TRUE(host::ReplaceFile(file, "[records]\nspeed=55\n", error)) << error;
  EXPECT_EQ(host::ReadFile(file, 1 << 20).bytes, "[records]\nspeed=55\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(file)));
  EXPECT_TRUE(host::DirAcceptsWrites(deep));
}

}  // namespace
}  // namespace marovane::win32
