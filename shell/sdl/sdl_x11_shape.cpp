// SDL's shaped window turns a mask picture into the server's bitmap one pixel at a time, which
// costs several milliseconds before the first frame; the outline is a handful of boxes, and
// the shape extension takes those as they are.
#include "shell/sdl/sdl_x11_shape.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>

namespace marovane {

bool SetX11WindowShape(SDL_Window* window, const std::vector<Rect>& screenBoxes) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  int eventBase = 0, errorBase = 0;
  if (!display || !XShapeQueryExtension(display, &eventBase, &errorBase)) return false;
  std::vector<XRectangle> rects;
  for (const Rect& b : screenBoxes) {
    const Rect r{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, SHRT_MAX),
                 std::min(b.bottom, SHRT_MAX)};
    if (r.Empty()) continue;
    rects.push_back({static_cast<short>(r.left), static_cast<short>(r.top),
                     static_cast<unsigned short>(r.Width()),
                     static_cast<unsigned short>(r.Height())});
  }
  XShapeCombineRectangles(display, info.info.x11.window, ShapeBounding, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, Unsorted);
  XFlush(display);
  return true;
}

}  // namespace marovane
