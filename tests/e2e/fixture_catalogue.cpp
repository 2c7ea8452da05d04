// A stand-in resource catalogue for the window tests while the real art and sounds are absent:
// every picture and clip the start-up asks for, made in code at its real size.
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "shell/bmp_file.h"
#include "shell/resources.h"

namespace marovane {

namespace {

// A picture of bands and a checker, so that a screenshot shows where it landed.
Bitmap Pattern(int w, int h, uint32_t tint) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The band is a left-to-right ramp from 0 to 255, so a column's brightness tells its x. The
      // divisor is held at 1 or more, because a picture one pixel wide would otherwise divide by
      // zero.
      const uint32_t band = static_cast<uint32_t>((x * 255) / std::max(w - 1, 1)) & 0xFF;
      const uint32_t check = ((x / 16 + y / 16) % 2) ? 0x40 : 0x00;
      // Position shows up in green alone, with the checker toggling bit 0x40 of the ramp. Red and
      // blue come straight from the tint and its green byte is masked out: 0x206020 contributes
      // red 0x20 and blue 0x20.
      b.SetPixel(x, y, (tint & 0xFF0000) | ((band ^ check) << 8) | (tint & 0xFF));
    }
  return b;
}

// A sprite sheet: a dark disc in each frame on pure white.
Bitmap Sheet(int cols, int rows, int frame) {
  Bitmap b(cols * frame, rows * frame, kWhite);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const int dx = x % frame - frame / 2, dy = y % frame - frame / 2;
      // The disc's radius is a third of the frame: for 48-pixel frames the limit is 2304 / 9 =
      // 256, which means 16 pixels from the centre. It therefore stays clear of the neighbouring
      // frames.
      if (dx * dx + dy * dy < frame * frame / 9) b.SetPixel(x, y, 0x00202080);
    }
  return b;
}

std::vector<uint8_t> Bmp(const Bitmap& b) {
  const std::string s = EncodeBmp24(b);
  return {s.begin(), s.end()};
}

std::vector<uint8_t> Jpeg(const Bitmap& b) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The compressor keeps a pointer to err, so err has to live as long as c. The standard handler
  // ends the process on a fatal error, hence no return values are checked below.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates one itself. The pointer and size are final after
  // jpeg_finish_compress, so they are read after that call.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(b.Width());
  c.image_height = static_cast<JDIMENSION>(b.Height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults are derived from the input colour space, so that must be set first; the quality
  // comes afterwards because this call would overwrite it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(b.Width()) * 3);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.Pixel(x, y);
      row[3 * x] = uint8_t(p >> 16);
      row[3 * x + 1] = uint8_t(p >> 8);
      row[3 * x + 2] = uint8_t(p);
    }
    JSAMPROW r = row.data();
    // Writing a row advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> data(out, out + size);
  // Destroying the compressor does not release the memory destination's buffer; it belongs to the
  // caller and comes from malloc.
  std::free(out);
  return data;
}

// A short 22050 Hz mono 16-bit tone.
std::vector<uint8_t> Wav(int i) {
  const int rate = 22050, n = rate / 10;
  std::vector<uint8_t> f(44 + 2 * n);
  auto put = [&f](size_t at, uint32_t v, int bytes) {
    // WAV fields are little-endian, so the lowest byte goes first whatever the host's byte order.
    for (int k = 0; k < bytes; ++k) f[at + k] = uint8_t(v >> (8 * k));
  };
  std::memcpy(f.data(), "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 2205 samples make 44 + 4410 bytes, so 4446 is
  // stored.
  put(4, uint32_t(f.size() - 8), 4);
  std::memcpy(f.data() + 8, "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 1, 2);
  put(24, rate, 4);
  put(28, rate * 2, 4);
  put(32, 2, 2);
  put(34, 16, 2);
  std::memcpy(f.data() + 36, "data", 4);
  put(40, uint32_t(2 * n), 4);
  // The pitch rises with the clip number, from 200 Hz for clip 0 to 620 Hz for clip 21, so the
  // clips differ in content.
  for (int s = 0; s < n; ++s)
    put(44 + 2 * s, uint16_t(int16_t(3000 * std::sin(s * (200.0 + 20 * i) * 6.2832 / rate))), 2);
  return f;
}

// Owns the bytes behind the entries. Deques are used because appending leaves existing elements
// where they are, so pointers taken by earlier Add calls stay valid; a growing vector of strings
// could move short names.
struct Catalogue {
  std::deque<std::string> names;
  std::deque<std::vector<uint8_t>> data;
  std::vector<ResourceEntry> entries;
  void Add(const char* type, const std::string& name, std::vector<uint8_t> bytes) {
    const std::string& n = names.emplace_back(name);
    const auto& d = data.emplace_back(std::move(bytes));
    entries.push_back({type, n.c_str(), d.data(), d.size()});
  }
};

Catalogue Build() {
  Catalogue c;
  c.Add("BMP", "BASE", Bmp(Pattern(788, 567, 0x300060)));
  c.Add("JPG", "PENIS", Jpeg(Pattern(91, 112, 0xC00000)));
  c.Add("JPG", "PENIA", Jpeg(Pattern(400, 224, 0x0000C0)));
  c.Add("BMP", "BUHIN", Bmp(Pattern(160, 67, 0x808000)));
  c.Add("BMP", "BUHIN2", Bmp(Pattern(84, 51, 0x008080)));
  c.Add("BMP", "YP", Bmp(Sheet(4, 1, 71)));
  c.Add("BMP", "JIKI0", Bmp(Sheet(4, 1, 32)));
  for (int ch = 1; ch <= 3; ++ch) {
    c.Add("BMP", "JIKI" + std::to_string(ch), Bmp(Sheet(4, 2, 40)));
    for (int m = 1; m <= 3; ++m)
      c.Add("BMP", "JIKI" + std::to_string(m) + std::to_string(ch), Bmp(Sheet(4, 4, 48)));
  }
  c.Add("JPG", "A1", Jpeg(Pattern(1538, 686, 0x206020)));
  c.Add("JPG", "A2", Jpeg(Pattern(978, 456, 0xA02020)));
  for (int i = 0; i < 22; ++i) c.Add("WAV", "Z" + std::to_string(100 + i), Wav(i));
  return c;
}

}  // namespace

const ResourceStore& EmbeddedResources() {
  // Both objects are built once, on the first call. The catalogue comes first because the store is
  // made from its entries, and statics are destroyed in reverse order, so the catalogue outlives
  // the store.
  static const Catalogue catalogue = Build();
  static const ResourceStore store(catalogue.entries);
  return store;
}

}  // namespace marovane
