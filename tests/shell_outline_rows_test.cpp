// The runs of a row outside the window's outline (shell/outline_rows.h), against the outline
// rebuilt from the skin's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hud/skin_layout.h"
#include "shell/outline_rows.h"
#include "shell/screen_scale.h"
#include "support/expected_outline.h"

namespace marovane {
namespace {

using testing::ExpectedOutline;
constexpr int kW = testing::kWindowW, kH = testing::kWindowH;

// The runs a window with an alpha channel clears: exactly the pixels outside the outline, for
// whole rows and for the parts of rows a damaged rectangle covers, at scale 1 and 2.
TEST(OutlineRows, OutsideRunsAreExactlyThePixelsOutsideTheOutline) {
  const std::vector<char> want = ExpectedOutline();
  for (int n : {1, 2}) {
    std::vector<Rect> boxes;
    for (const Rect& b : WindowOutline()) boxes.push_back(ScreenScale(n).ToScreen(b));
    const int w = kW * n, h = kH * n;
    const OutlineRows rows(boxes, w, h);
    struct Span {
      int x0, x1;
    };
    for (const Span span : {Span{0, w}, Span{640 * n, 700 * n + 1}, Span{5, 6}, Span{-4, 3}}) {
      int wrong = 0;
      for (int y = 0; y < h; ++y) {
        std::vector<char> out(w, 0);
        rows.ForOutside(y, span.x0, span.x1, [&](int x, int count) {
          for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(x + i >= std::max(span.x0, 0) && x + i < span.x1) << "beyond the span";
            ASSERT_EQ(out[x + i], 0) << "a pixel reported twice";
            out[x + i] = 1;
          }
        });
        for (int x = std::max(span.x0, 0); x < std::min(span.x1, w); ++x)
          if ((out[x] != 0) == (want[(y / n) * kW + x / n] != 0) && ++wrong <= 5)
            ADD_FAILURE() << "scale " << n << ": pixel (" << x << ", " << y << ") "
                          << (out[x] ? "cleared inside" : "kept outside") << " the outline";
      }
      EXPECT_EQ(wrong, 0) << "scale " << n << ", span " << span.x0 << ".." << span.x1;
    }
  }
}

}  // namespace
}  // namespace marovane
