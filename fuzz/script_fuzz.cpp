// libFuzzer target: the input-script reader (replay files come from outside). A script that
// reads back is written out and read again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  marovane::InputScript s;
  std::string error;
  if (!marovane::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), s,
                                  error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string once = marovane::WriteInputScript(s);
  marovane::InputScript again;
  if (!marovane::ParseInputScript(once, again, error)) std::abort();
  if (marovane::WriteInputScript(again) != once) std::abort();
  return 0;
}
