// UTF-8 inside the game, UTF-16 at the Windows API: conversions at the boundary.
#pragma once

#include <string>
#include <string_view>

namespace marovane::win32 {

// Invalid UTF-8 becomes U+FFFD; invalid UTF-16 (a lone surrogate) becomes U+FFFD too.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace marovane::win32
