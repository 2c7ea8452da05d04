// The window's outline as a list of boxes whose union is the window.
#pragma once

#include <vector>

#include "shell/raster.h"

namespace marovane {

std::vector<Rect> WindowOutline();

}  // namespace marovane
