// A fresh directory under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "shell/host_files.h"

namespace marovane::testing {

struct TempDir {
  std::string path;  // ends with '/'
  TempDir() {
    char pattern[] = "/tmp/marovane-test-XXXXXX";
    path = std::string(::mkdtemp(pattern)) + "/";
  }
  // Never throws: a leftover folder must not end the whole run (Windows refuses to remove
  // paths longer than MAX_PATH through the C runtime).
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string operator/(const std::string& name) const { return path + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path + name, std::ios::binary) << bytes;
  }
};

// A whole file's bytes from the real file system; nothing when it cannot be read.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
  FileRead r = host::ReadFile(path, size_t{1} << 30);
  if (r.status != FileRead::Status::Ok) return std::nullopt;
  return std::move(r.bytes);
}

// Sets a file's modification time `secondsAgo` into the past.
inline void SetAge(const std::string& path, int secondsAgo) {
  std::filesystem::last_write_time(
      path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

}  // namespace marovane::testing
