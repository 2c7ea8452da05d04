// The window's outline as runs of pixels per row. A backend whose window has an alpha channel
// (a compositing desktop) clears the pixels outside the outline with it, so the desktop shows
// through there even where the compositor draws the whole window.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/raster.h"

namespace marovane {

class OutlineRows {
 public:
  OutlineRows() = default;
  // The union of `boxes` over a w x h area; what lies beyond the area is dropped.
  OutlineRows(const std::vector<Rect>& boxes, int w, int h) : rows_(h > 0 ? h : 0), w_(w) {
    for (const Rect& b : boxes) {
      const int x0 = std::max(b.left, 0), x1 = std::min(b.right, w);
      if (x0 >= x1) continue;
      for (int y = std::max(b.top, 0); y < std::min(b.bottom, h); ++y) rows_[y].push_back({x0, x1});
    }
    for (auto& row : rows_) {
      std::sort(row.begin(), row.end());
      std::vector<std::pair<int, int>> merged;
      for (const auto& r : row) {
        if (!merged.empty() && r.first <= merged.back().second)
          merged.back().second = std::max(merged.back().second, r.second);
        else
          merged.push_back(r);
      }
      row = std::move(merged);
    }
  }

  bool Empty() const { return rows_.empty(); }

  // Calls outside(x, n) for every run of n pixels from x of row y within [x0, x1) that lies
  // outside the outline.
  template <class F>
  void ForOutside(int y, int x0, int x1, F&& outside) const {
    if (y < 0 || y >= static_cast<int>(rows_.size())) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w_);
    int x = x0;
    for (const auto& [in0, in1] : rows_[y]) {
      if (in1 <= x) continue;
      if (in0 >= x1) break;
      if (in0 > x) outside(x, in0 - x);
      x = std::max(x, in1);
    }
    if (x < x1) outside(x, x1 - x);
  }

 private:
  std::vector<std::vector<std::pair<int, int>>> rows_;  // per row: [first, last) inside
  int w_ = 0;
};

}  // namespace marovane
