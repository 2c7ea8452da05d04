// libFuzzer target: the bitmap reader. A refused file leaves an empty picture; an accepted one
// has the size it claims and survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>

#include "gfx/bmp_file.h"

using marovane::Bitmap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bitmap out;
  if (!marovane::DecodeBmp({data, size}, out)) {
    if (!out.IsEmpty()) std::abort();
    return 0;
  }
  if (out.IsEmpty() ||
      out.Pixels().size() != static_cast<size_t>(out.Width()) * static_cast<size_t>(out.Height()))
    std::abort();
  for (uint32_t p : out.Pixels())
    if (p > 0x00FFFFFF) std::abort();
  const std::string again = marovane::EncodeBmp24(out);
  Bitmap back;
  if (!marovane::DecodeBmp({reinterpret_cast<const uint8_t*>(again.data()), again.size()}, back) ||
      !back.SamePixels(out))
    std::abort();
  return 0;
}
