// The host system's file operations behind the platforms' file services: the desktop
// backends use them, and so does the fake platform when a test or the simulator works on
// real folders. POSIX and Windows each have their own implementation.
#pragma once

#include <functional>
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

// Writes `bytes` to a temporary file beside `path` (named `path` + ".tmp" + a number), flushes
// it to disk and renames it over `path`. On failure the temporary file is removed, `error`
// says why, and false is returned.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error,
                 const WriteHook& hook = {});

bool FileExists(const std::string& path);

// Whether a new file can be created in `dir` (a probe file is made and removed at once).
bool DirAcceptsWrites(const std::string& dir, const WriteHook& hook = {});

}  // namespace host
}  // namespace marovane
