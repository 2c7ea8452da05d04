// The skin's layout: the window's outline as a list of boxes whose union is the window.
// Start-up sets the window's shape from it; the window tests compare the real shape with it.
#pragma once

#include <vector>

#include "gfx/raster.h"

namespace marovane {

std::vector<Rect> WindowOutline();

}  // namespace marovane
