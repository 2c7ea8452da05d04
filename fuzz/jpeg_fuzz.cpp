// libFuzzer target: the JPEG loader. Broken data returns false with an empty picture and never
// ends the process; an accepted picture has the size it claims.
#include <cstdint>
#include <cstdlib>

#include "gfx/jpeg_file.h"

using marovane::Bitmap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bitmap out;
  if (!marovane::DecodeJpeg({data, size}, out)) {
    if (!out.IsEmpty()) std::abort();
    return 0;
  }
  if (out.IsEmpty() ||
      out.Pixels().size() != static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()))
    std::abort();
  for (uint32_t p : out.Pixels())
    if (p > 0x00FFFFFF) std::abort();
  return 0;
}
