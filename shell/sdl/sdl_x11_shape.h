// The window's outline given to the X server directly, as rectangles (the shaped window's
// SetWindowShape calls it). Kept in a file of its own: X11's headers define macros (None,
// Status, Bool, ...) that must not reach the rest of the backend.
#pragma once

#include <SDL.h>

#include <vector>

#include "gfx/raster.h"

namespace marovane {

// Sets the window's bounding shape to the union of `screenBoxes` (screen pixels, relative to
// the window). False when the window is not an X11 one or the server has no shape extension;
// the caller then takes SDL's own way.
bool SetX11WindowShape(SDL_Window* window, const std::vector<Rect>& screenBoxes);

}  // namespace marovane
