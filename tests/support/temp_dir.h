// A fresh directory under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace marovane::testing
