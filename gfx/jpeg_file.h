// Decoding JPEG pictures with libjpeg, full size, into RGB. The form's loader decodes the
// "JPG" resources at start-up and the stage pictures again at every stage change.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/raster.h"

namespace marovane {

// Returns false (and leaves `out` empty) when the data cannot be decoded. Errors inside the
// decoder return here; they never end the process.
bool DecodeJpeg(std::span<const uint8_t> data, Bitmap& out);

}  // namespace marovane
