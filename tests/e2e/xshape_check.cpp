// Reads a window's X bounding shape back from the server (XShapeGetRectangles) and compares
// it pixel by pixel with the game's outline, enlarged SCALE times (default 1), over the whole
// window. Usage: xshape_check WINDOW-ID [SCALE]
// Prints the mismatches and exits 0 only when the shape is exactly the outline.
// xshape_check --outline FILE writes the outline as a PBM picture instead: white inside,
// black outside (for tests that read the window's pixels).
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hud/skin_layout.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--outline") {
    std::vector<char> in(788 * 567, 0);
    for (const auto& b : marovane::WindowOutline())
      for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) in[y * 788 + x] = 1;
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 2;
    std::fprintf(f, "P1\n788 567\n");
    for (int y = 0; y < 567; ++y) {
      for (int x = 0; x < 788; ++x) std::fputc(in[y * 788 + x] ? '0' : '1', f);
      std::fputc('\n', f);
    }
    return std::fclose(f) == 0 ? 0 : 2;
  }
  const int n = argc == 3 ? std::atoi(argv[2]) : 1;
  if ((argc != 2 && argc != 3) || n < 1) {
    std::fprintf(stderr, "usage: xshape_check WINDOW-ID [SCALE]\n");
    return 2;
  }
  const int kW = 788 * n, kH = 567 * n;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "xshape_check: no display\n");
    return 2;
  }
  const Window win = std::strtoul(argv[1], nullptr, 0);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(dpy, win, ShapeBounding, &count, &ordering);
  std::printf("X shape: %d rectangles\n", count);

  std::vector<char> got(kW * kH, 0), want(kW * kH, 0);
  int outside = 0;  // shape pixels beyond the window
  for (int i = 0; i < count; ++i)
    for (int y = rects[i].y; y < rects[i].y + rects[i].height; ++y)
      for (int x = rects[i].x; x < rects[i].x + rects[i].width; ++x) {
        if (x < 0 || y < 0 || x >= kW || y >= kH)
          ++outside;
        else
          got[y * kW + x] = 1;
      }
  for (const auto& b : marovane::WindowOutline())
    for (int y = b.top * n; y < b.bottom * n; ++y)
      for (int x = b.left * n; x < b.right * n; ++x) want[y * kW + x] = 1;

  int missing = 0, extra = 0, shown = 0, inside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const char g = got[y * kW + x], w = want[y * kW + x];
      inside += w;
      if (g == w) continue;
      (w ? missing : extra)++;
      if (shown++ < 10) std::printf("  (%d, %d): %s\n", x, y, w ? "missing" : "extra");
    }
  std::printf("outline pixels %d, missing %d, extra %d, beyond the window %d\n", inside, missing,
              extra, outside);
  if (rects) XFree(rects);
  XCloseDisplay(dpy);
  return (count > 0 && missing == 0 && extra == 0 && outside == 0) ? 0 : 1;
}
