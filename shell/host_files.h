// The host system's file operations behind the platforms' file services: the desktop
// backends use them, and so does the fake platform when a test or the simulator works on
// real folders. POSIX and Windows each have their own implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/platform.h"

namespace marovane {

// The steps of an atomic replace, in order.
enum class WriteStep { Open, Write, Sync, Close, Rename, SyncDir };

// Called before each step with the final path; returning false makes that step fail as the
// system call would (a failed Write has written half of the bytes first). Tests pass one to
// simulate failures and interruptions on a real file system.
using WriteHook = std::function<bool(const std::string& path, WriteStep step)>;

namespace host {

FileRead ReadFile(const std::string& path, size_t maxBytes);

// Writes `bytes` to a temporary file beside `path` (named `path` + ".tmp" + the process id +
// "-" + a number), flushes it to disk and renames it over `path`. A replaced file keeps its
// mode, and its owner and group where the system lets the process give them. On failure the temporary file is removed, `error`
// says why, and false is returned.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 const WriteHook& hook = {});

// As Platform::UpdateFile: read, update and replace while holding a lock on the folder of the
// file (the one a link points to), which other copies of the game wait for up to a few
// seconds. A link is followed only to a regular file that belongs to this user; any other
// link makes the update fail before anything is read.
bool UpdateFile(const std::string& path, size_t maxBytes, const FileUpdate& update,
                std::string& error, const WriteHook& hook = {});

bool FileExists(const std::string& path);

// Whether a new file can be created in `dir` (a probe file is made and removed at once).
bool DirAcceptsWrites(const std::string& dir, const WriteHook& hook = {});

#ifndef _WIN32
// The calls that make a replace durable: flushing a file or folder and renaming over the old
// file. A test puts its own in to see their order.
struct SyncCalls {
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
};
SyncCalls& ReplaceSyncCalls();
#endif

// As Platform::ModifiedTime and Platform::RemoveStaleTemps.
std::optional<int64_t> ModifiedTime(const std::string& path);
int RemoveStaleTemps(const std::string& path);

// Whether `name` is a temporary name ReplaceFile makes for a file called `base`; `pid` gets
// the process that made it.
inline bool IsTempNameOf(const std::string& name, const std::string& base, unsigned long& pid) {
  const std::string prefix = base + ".tmp";
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(prefix.size());
  const size_t dash = rest.find('-');
  const auto digits = [](std::string_view s) {
    if (s.empty() || s.size() > 18) return false;
    for (char ch : s)
      if (ch < '0' || ch > '9') return false;
    return true;
  };
  if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) ||
      !digits(rest.substr(dash + 1)))
    return false;
  uint64_t n = 0;  // at most 18 digits: no overflow
  for (char ch : rest.substr(0, dash)) n = n * 10 + static_cast<uint64_t>(ch - '0');
  pid = n > 0xFFFFFFFFu ? 0 : static_cast<unsigned long>(n);  // 0: no such process
  return true;
}

}  // namespace host
}  // namespace marovane
