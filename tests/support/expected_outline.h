// The window's outline rebuilt pixel by pixel from the skin layout's element table, without
// the code's box list: what the outline tests compare against.
#pragma once

#include <vector>

namespace marovane::testing {

inline constexpr int kWindowW = 788, kWindowH = 567;  // the window at scale 1

// The outline as the skin's layout describes it, rebuilt here pixel by pixel from the element
// table, without the code's box list.
inline std::vector<char> ExpectedOutline() {
  struct Element {
    int left, top, w, h;
    bool above, below;
  };
  const Element elements[] = {
      {0, 3, 651, 561, true, true},     {657, 14, 131, 10, true, true},
      {725, 3, 63, 11, true, false},    {704, 29, 37, 1, false, false},
      {657, 33, 131, 33, true, true},   {684, 69, 77, 1, false, false},
      {657, 75, 131, 49, true, true},   {708, 124, 80, 30, false, true},
      {657, 163, 131, 401, true, true},
  };
  std::vector<char> mask(kWindowW * kWindowH, 0);
  auto set = [&mask](int x, int y) {
    if (x >= 0 && y >= 0 && x < kWindowW && y < kWindowH) mask[y * kWindowW + x] = 1;
  };
  for (int y = 0; y < kWindowH; ++y)
    for (int x = 0; x < kWindowW; ++x) {
      for (const Element& e : elements) {
        if (x >= e.left && x < e.left + e.w && y >= e.top && y < e.top + e.h) set(x, y);
        // Chamfer rows: i pixels above the top (or below the bottom), i narrower each side.
        for (int i = 1; i <= 3; ++i) {
          const bool inRow = x >= e.left + i && x < e.left + e.w - i;
          if (e.above && y == e.top - i && inRow) set(x, y);
          if (e.below && y == e.top + e.h - 1 + i && inRow) set(x, y);
        }
      }
      // The slope to the top tab and the gauge panel's slanted edge.
      for (int i = 1; i <= 7; ++i)
        if (y == 11 - i && x >= 717 + i && x < 725) set(x, y);
      for (int i = 0; i <= 25; ++i)
        if (y == 127 + i && x >= 682 + i && x < 708) set(x, y);
    }
  return mask;
}

}  // namespace marovane::testing
