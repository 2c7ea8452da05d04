// The skin's outline: the boxes whose union is the window.
#include "hud/skin_layout.h"

namespace marovane {

namespace {

struct OutlineBox {
  int left, top, w, h;
  bool above, below;  // chamfered rows added above and below
};

constexpr OutlineBox kOutline[] = {
    {0, 3, 651, 561, true, true},     // main panel, frames the view
    {657, 14, 131, 10, true, true},   // top bar
    {725, 3, 63, 11, true, false},    // top tab with the minimise and close marks
    {704, 29, 37, 1, false, false},   // strip between top bar and title plate
    {657, 33, 131, 33, true, true},   // title plate
    {684, 69, 77, 1, false, false},   // strip between title plate and stage panel
    {657, 75, 131, 49, true, true},   // stage panel
    {708, 124, 80, 30, false, true},  // gauge panel
    {657, 163, 131, 401, true, true}, // character panels and the scan panel
};

}  // namespace

std::vector<Rect> WindowOutline() {
  std::vector<Rect> boxes;
  for (const auto& b : kOutline) {
    boxes.push_back(BoxRect(b.left, b.top, b.w, b.h));
    for (int i = 1; i <= 3; ++i) {
      if (b.above) boxes.push_back(BoxRect(b.left + i, b.top - i, b.w - 2 * i, 1));
      if (b.below) boxes.push_back(BoxRect(b.left + i, b.top + b.h - 1 + i, b.w - 2 * i, 1));
    }
  }
  for (int i = 1; i <= 7; ++i) boxes.push_back(BoxRect(717 + i, 11 - i, 8 - i, 1));  // slope
  for (int i = 0; i <= 25; ++i) boxes.push_back(BoxRect(682 + i, 127 + i, 26 - i, 1));  // slant
  return boxes;
}

}  // namespace marovane
