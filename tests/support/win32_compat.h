// The few POSIX calls the tests make, for the Windows build of the suite (force-included there).
#pragma once
#ifdef _WIN32

#include <direct.h>
#include <errno.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && getenv(name)) return 0;
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

// A fresh directory from a "/tmp/...XXXXXX" pattern; Windows has no /tmp, so such a pattern
// is made under the user's temporary folder.
inline char* mkdtemp(char* pattern) {
  static thread_local std::string made;
  std::string p = pattern;
  if (p.rfind("XXXXXX") == std::string::npos) return nullptr;
  if (p.rfind("/tmp/", 0) == 0) {
    const char* base = getenv("TEMP");
    if (!base || !*base) base = getenv("TMP");
    if (!base || !*base) return nullptr;
    p = std::string(base) + "\\" + p.substr(5);
  }
  const size_t at = p.rfind("XXXXXX");
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tail[7];
    snprintf(tail, sizeof tail, "%06u", (static_cast<unsigned>(_getpid()) * 131u + serial++) % 1000000u);
    p.replace(at, 6, tail);
    if (_mkdir(p.c_str()) == 0) {
      made = p;
      return made.data();
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

#endif  // _WIN32
