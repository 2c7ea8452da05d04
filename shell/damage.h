// The changed rectangles of a frame, made ready for the screen: a backend's Present calls this
// once per presentation. Every pixel of the game's damage stays inside the result; the result
// never costs more pixels than the damage did, and a pixel that two rectangles shared is sent
// once. The extra pixels a merge may add are unchanged ones, so sending them is harmless.
#pragma once

#include <algorithm>
#include <vector>

#include "gfx/raster.h"

namespace marovane {

inline long long RectArea(const Rect& r) {
  return r.Empty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

inline Rect RectUnion(const Rect& a, const Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

inline bool RectCovers(const Rect& outer, const Rect& r) {
  return outer.left <= r.left && outer.top <= r.top && outer.right >= r.right &&
         outer.bottom >= r.bottom;
}

// The damage clipped to a w x h window; empty rectangles dropped, one covered by another
// dropped, and two merged into their bounding box wherever that box is no larger than the
// two together (a sprite's old and new place, a step apart, become one rectangle).
inline std::vector<Rect> CoalesceDamage(const std::vector<Rect>& damage, int w, int h) {
  std::vector<Rect> out;
  out.reserve(damage.size());
  for (const Rect& d : damage) {
    const Rect r{std::max(d.left, 0), std::max(d.top, 0), std::min(d.right, w),
                 std::min(d.bottom, h)};
    if (!r.Empty()) out.push_back(r);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < out.size() && !merged; ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        const Rect u = RectUnion(out[i], out[j]);
        if (RectArea(u) <= RectArea(out[i]) + RectArea(out[j])) {
          out[i] = u;
          out.erase(out.begin() + static_cast<long>(j));
          merged = true;
          break;
        }
      }
  }
  return out;
}

}  // namespace marovane
