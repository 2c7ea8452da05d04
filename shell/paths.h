// File-system paths from the game's UTF-8 text, alike on every system.
#pragma once

#include <filesystem>
#include <string>

namespace marovane {

// A plain std::string is read in the system's narrow encoding, which on Windows is not UTF-8;
// the game's paths are UTF-8 everywhere, so they go through here.
#ifdef _WIN32
// Long paths there also get the "\\?\" form that lets them past MAX_PATH (shell/win32).
std::filesystem::path PathFromUtf8(const std::string& utf8);
#else
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
#endif

}  // namespace marovane
