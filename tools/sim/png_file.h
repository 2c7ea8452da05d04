// Writing a picture as a PNG file (8-bit RGB), for looking at simulator output.
#pragma once

#include <string>

#include "gfx/raster.h"

namespace marovane {

std::string EncodePng(const Bitmap& bmp);

}  // namespace marovane
