// A minimal PNG writer: one IHDR, one zlib-compressed IDAT, IEND.
#include "tools/sim/png_file.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace marovane {

namespace {

// Builds a whole PNG in a string: pixels are laid out as raw rows, deflated in one go, then
// wrapped between header and end chunks. Every chunk goes through one helper that adds length and
// checksum, and numbers are written high byte first, as PNG requires; 258 becomes 00 00 01 02.
void Put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  // The checksum covers the type and the data but not the length, which is why those two are
  // joined first.
  Put32(out, static_cast<uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodePng(const Bitmap& bmp) {
  const int w = bmp.Width(), h = bmp.Height();
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t p = bmp.Pixel(x, y);
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  // An upper bound for the buffer; compress2 replaces it with the real size, to which the string
  // is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(),
            static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);

  std::string out = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, static_cast<uint32_t>(w));
  Put32(ihdr, static_cast<uint32_t>(h));
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", "");
  return out;
}

}  // namespace marovane
