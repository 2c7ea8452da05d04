// Reading and writing Windows bitmap files (uncompressed 1, 4, 8 and 24 bits per pixel).
// The form's loader decodes the "BMP" resources at start-up; saving the world picture (after
// the save dialog closes) and the simulator's picture captures encode.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gfx/raster.h"

namespace marovane {

// Decodes a complete bitmap file. Returns false (and leaves `out` empty) on any malformed
// header, unsupported form or truncated data; never reads past `data`.
bool DecodeBmp(std::span<const uint8_t> data, Bitmap& out);

// Encodes `bmp` as a 24-bit bottom-up bitmap file.
std::string EncodeBmp24(const Bitmap& bmp);

}  // namespace marovane
