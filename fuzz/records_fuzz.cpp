// libFuzzer target: the records reader and its rewrite. Any bytes read without a crash; a
// rewrite of one key reads back as written and leaves every other key's value as it was.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hud/records.h"

namespace {
constexpr std::string_view kSection = "Sarn_sys.ini";
constexpr const char* kKeys[] = {"sub1", "total1", "sub2", "total2", "sub3", "total3", "check",
                                 "speed"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t before[8];
  for (int i = 0; i < 8; ++i) before[i] = marovane::IniReadInt(text, kSection, kKeys[i], -7);
  marovane::ParseIniInt(text);

  // Rewriting "speed" must read back and must not disturb the other keys, unless the input
  // names a key twice over lines the rewrite may meet first (the first match wins both ways).
  const std::string rewritten = marovane::IniWriteInt(text, kSection, "speed", 4464);
  if (marovane::IniReadInt(rewritten, kSection, "speed", -7) != 4464) std::abort();
  for (int i = 0; i < 7; ++i)
    if (marovane::IniReadInt(rewritten, kSection, kKeys[i], -7) != before[i]) std::abort();
  return 0;
}
