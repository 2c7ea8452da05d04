// A small bitmap reader of our own: the forms the game's resources use, checked strictly.
#include "gfx/bmp_file.h"

#include <cstring>

namespace marovane {

namespace {

// Assembles the value byte by byte, low byte first, so neither the host's byte order nor the
// alignment of p matters.
uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  // The top byte is widened to unsigned before its shift, because as an int a value of 0x80 or
  // more would run into the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// With both sides held to this, width times height is at most 2^28 and still fits an int.
constexpr int kMaxSide = 16384;  // far above any picture of the game

// Unpacks one row of Bpp-bit colour indices through the 256-entry table; false when an index
// lies past the file's `colours` entries.
template <int Bpp>
bool UnpackRow(const uint8_t* src, uint32_t* dst, int32_t width, const uint32_t* palette,
               uint32_t colours) {
  constexpr int kPerByte = 8 / Bpp;
  constexpr uint32_t kBits = (1u << Bpp) - 1;
  // The range check waits until the row is done. An index is at most 255, so the lookups stay
  // inside the 256-entry table even for a bad index.
  uint32_t highest = 0;
  int32_t x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {  // whole bytes
    const uint32_t byte = *src++;
    for (int i = 0; i < kPerByte; ++i) {
      // The leftmost pixel sits in the highest bits: at 4 bits, byte 0x2F gives index 2, then 15.
      const uint32_t index = (byte >> (8 - Bpp - Bpp * i)) & kBits;
      highest = index > highest ? index : highest;
      dst[x + i] = palette[index];
    }
  }
  // At 1 bit and width 10, pixels 8 and 9 come from the top two bits of the second byte. When the
  // width fills whole bytes, src is not read again.
  for (int i = 0; x < width; ++x, ++i) {  // the pixels of a last, partly used byte
    const uint32_t index = (uint32_t{*src} >> (8 - Bpp - Bpp * i)) & kBits;
    highest = index > highest ? index : highest;
    dst[x] = palette[index];
  }
  return highest < colours;
}

}  // namespace

bool DecodeBmp(std::span<const uint8_t> data, Bitmap& out) {
  // Emptied first, and assigned only at the very end, so every early return leaves it empty.
  out.Release();
  constexpr size_t kFileHeader = 14, kInfoHeader = 40;
  if (data.size() < kFileHeader + kInfoHeader) return false;
  const uint8_t* d = data.data();
  if (d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t pixelOffset = U32(d + 10);
  const uint32_t infoSize = U32(d + 14);
  // Subtracting from the size, already known to be at least 54, avoids a sum that could wrap.
  if (infoSize < kInfoHeader || infoSize > data.size() - kFileHeader) return false;
  const int32_t width = S32(d + 18);
  int32_t height = S32(d + 22);
  const uint32_t planes = U16(d + 26), bpp = U16(d + 28), compression = U32(d + 30);
  uint32_t colours = U32(d + 46);
  if (planes != 1 || compression != 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
  // A negative height marks rows stored from the top down. INT32_MIN has no positive counterpart,
  // so it is refused before the negation.
  const bool topDown = height < 0;
  if (topDown) {
    if (height == INT32_MIN) return false;
    height = -height;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;

  uint32_t palette[256] = {};
  if (bpp <= 8) {
    const uint32_t maxColours = 1u << bpp;
    // A count of zero stands for the full table, 16 entries at 4 bits.
    if (colours == 0) colours = maxColours;
    if (colours > maxColours) return false;
    const size_t tableAt = kFileHeader + infoSize;
    if (tableAt + 4ull * colours > data.size()) return false;
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* e = d + tableAt + 4 * i;  // blue, green, red, reserved
      palette[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
    }
  }
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
  const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  // The whole pixel area is checked before any memory is taken for the picture, so the row loop
  // needs no bounds checks.
  if (pixelOffset > data.size() || stride * height > data.size() - pixelOffset) return false;

  Bitmap bmp(width, height);
  for (int32_t row = 0; row < height; ++row) {
    const uint8_t* src = d + pixelOffset + stride * row;
    uint32_t* dst = bmp.Row(topDown ? row : height - 1 - row);
    bool ok = true;
    switch (bpp) {
      case 1: ok = UnpackRow<1>(src, dst, width, palette, colours); break;
      case 4: ok = UnpackRow<4>(src, dst, width, palette, colours); break;
      case 8: ok = UnpackRow<8>(src, dst, width, palette, colours); break;
      default:
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = src + 3 * x;
          dst[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
    }
    // One index past the colour table refuses the whole file; the rows unpacked so far are dropped
    // with bmp.
    if (!ok) return false;
  }
  out = std::move(bmp);
  return true;
}

std::string EncodeBmp24(const Bitmap& bmp) {
  const uint32_t w = bmp.Width(), h = bmp.Height();
  const uint32_t stride = (w * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * h, offset = 54;
  // Zero filling supplies the row padding and the header fields not written below, among them
  // compression and the colour count.
  std::string file(offset + imageSize, '\0');
  auto put16 = [&](size_t at, uint32_t v) { file[at] = char(v); file[at + 1] = char(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, offset + imageSize);
  put32(10, offset);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  put32(38, 2835);  // 72 dpi
  put32(42, 2835);
  // The height is written as positive, so the file's first row is the picture's last.
  for (uint32_t y = 0; y < h; ++y) {
    const uint32_t* src = bmp.Row(static_cast<int>(h - 1 - y));
    char* row = file.data() + offset + static_cast<size_t>(stride) * y;
    for (uint32_t x = 0; x < w; ++x) {
      row[3 * x] = char(src[x] & 0xFF);
      row[3 * x + 1] = char((src[x] >> 8) & 0xFF);
      row[3 * x + 2] = char((src[x] >> 16) & 0xFF);
    }
  }
  return file;
}

}  // namespace marovane
