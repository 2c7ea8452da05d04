// Encodes pictures as baseline JPEG files in memory for test fixtures, as they are set up.
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

#include "gfx/raster.h"

namespace marovane::testing {

// Compresses a bitmap with libjpeg, one row at a time, into a buffer the library allocates, then
// returns a copy of that buffer as a vector.
inline std::vector<uint8_t> MakeJpeg(const Bitmap& b, bool grey = false) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(b.Width());
  c.image_height = static_cast<JDIMENSION>(b.Height());
  c.input_components = grey ? 1 : 3;
  c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set beforehand, and they include a quality, so
  // the call that sets 95 has to follow.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(b.Width()) * 3);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < b.Width(); ++x) {
      const uint32_t p = b.Pixel(x, y);
      if (grey) {
        // Grey takes the low byte alone: a pixel of 0x205020 gives 0x20, or 32.
        row[x] = uint8_t(p);
      } else {
        row[3 * x] = uint8_t(p >> 16);
        row[3 * x + 1] = uint8_t(p >> 8);
        row[3 * x + 2] = uint8_t(p);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The pointer and size are final only after jpeg_finish_compress, and jpeg_destroy_compress does
  // not release this buffer, so it is copied and then freed here.
  std::vector<uint8_t> data(out, out + size);
  std::free(out);
  return data;
}

}  // namespace marovane::testing
