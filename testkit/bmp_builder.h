// Builds bitmap files in memory for test fixtures, and resource stores that hold them. Test
// fixtures and benchmarks build their catalogues with it as they are set up.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "gfx/raster.h"
#include "gfx/resources.h"

namespace marovane::testing {

// Encodes `bmp` as an uncompressed bitmap file of 1, 4, 8 or 24 bits per pixel. For the
// palette forms the colours of the picture become the colour table in order of appearance
// (1 bit: black first, then white).
inline std::vector<uint8_t> MakeBmp(const Bitmap& bmp, int bpp) {
  std::vector<uint32_t> palette;
  if (bpp == 1) palette = {kBlack, kWhite};
  if (bpp <= 8 && bpp != 1)
    for (uint32_t p : bmp.Pixels())
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
  const uint32_t w = bmp.Width(), h = bmp.Height();
  const uint32_t stride = ((w * bpp + 31) / 32) * 4;
  const uint32_t tableSize = bpp <= 8 ? 4u * (1u << bpp) : 0;
  const uint32_t offset = 54 + tableSize;
  std::vector<uint8_t> f(offset + stride * h, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(2, uint32_t(f.size()), 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, w, 4);
  put(22, h, 4);
  put(26, 1, 2);
  put(28, uint32_t(bpp), 2);
  put(46, bpp <= 8 ? (1u << bpp) : 0, 4);
  for (size_t i = 0; i < palette.size() && bpp <= 8; ++i) {
    f[54 + 4 * i] = uint8_t(palette[i]);
    f[54 + 4 * i + 1] = uint8_t(palette[i] >> 8);
    f[54 + 4 * i + 2] = uint8_t(palette[i] >> 16);
  }
  auto indexOf = [&](uint32_t p) {
    if (bpp == 1) return uint32_t(p == kWhite ? 1 : 0);
    return uint32_t(std::find(palette.begin(), palette.end(), p) - palette.begin());
  };
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = f.data() + offset + stride * (h - 1 - y);
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t p = bmp.Pixel(int(x), int(y));
      switch (bpp) {
        case 1: row[x / 8] |= uint8_t(indexOf(p) << (7 - x % 8)); break;
        case 4: row[x / 2] |= uint8_t(indexOf(p) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = uint8_t(indexOf(p)); break;
        default:
          row[3 * x] = uint8_t(p);
          row[3 * x + 1] = uint8_t(p >> 8);
          row[3 * x + 2] = uint8_t(p >> 16);
      }
    }
  }
  return f;
}

// A catalogue made of in-memory files; keep it alive as long as the store is used.
struct FixtureCatalogue {
  std::map<std::string, std::vector<uint8_t>> files;  // key "TYPE/NAME"
  void Add(const std::string& type, const std::string& name, std::vector<uint8_t> data) {
    files[type + "/" + name] = std::move(data);
  }
  ResourceStore Store() const {
    std::vector<ResourceEntry> entries;
    for (const auto& [key, data] : files) {
      const auto slash = key.find('/');
      const std::string& type = names_.emplace_back(key.substr(0, slash));
      const std::string& name = names_.emplace_back(key.substr(slash + 1));
      entries.push_back({type.c_str(), name.c_str(), data.data(), data.size()});
    }
    return ResourceStore(std::move(entries));
  }

 private:
  mutable std::deque<std::string> names_;  // stable addresses for the entries
};

}  // namespace marovane::testing
