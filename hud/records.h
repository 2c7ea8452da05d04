// The records file's text format (INI reading and line-keeping rewrite) and the atomic file
// replace used for the records and the saved picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace marovane {

// The raw text after the '=' of `key` in `section` (both matched without regard to case),
// trimmed of blanks; nothing when the section or key is missing.
std::optional<std::string> IniReadString(std::string_view text, std::string_view section,
                                         std::string_view key);

// A signed decimal integer, or hexadecimal after 0x / 0X (more than two characters); the
// 32-bit pattern of a hexadecimal value is taken as it is. Nothing when it is not an integer
// that fits in 32 bits.
std::optional<int32_t> ParseIniInt(std::string_view value);

int32_t IniReadInt(std::string_view text, std::string_view section, std::string_view key,
                   int32_t fallback);

// Returns `text` with the key's line in the section replaced (or added at the end of the
// section); every other line stays byte for byte. A missing section is added at the end.
std::string IniWriteString(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view value);
std::string IniWriteInt(std::string_view text, std::string_view section, std::string_view key,
                        int32_t value);

// The steps of an atomic replace, in order.
enum class WriteStep { Open, Write, Sync, Close, Rename, SyncDir };

// Called before each step with the final path; returning false makes that step fail as the
// system call would (a failed Write has written half of the bytes first). Tests use it to
// simulate failures and interruptions; the game passes none.
using WriteHook = std::function<bool(const std::string& path, WriteStep step)>;

// Writes `bytes` to a temporary file beside `path`, flushes it to disk and renames it over
// `path`, so that `path` always holds either its old or its new content in whole. On failure
// the temporary file is removed, `error` says why, and false is returned.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     const WriteHook& hook = {});

// Whole file as bytes; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Whether a new file can be created in `dir` (a probe file is made and removed at once).
bool DirAcceptsWrites(const std::string& dir, const WriteHook& hook = {});

// The hook used by the records and the picture save; empty in the game.
extern WriteHook g_fileWriteHook;

}  // namespace marovane
