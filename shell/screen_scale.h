// Integer scaling of the window for large screens. The game draws and thinks in its own
// pixels (788 x 567 of them); on the screen each one is n x n. A backend converts with this:
// client points and screen places go to the game divided by n, the game's window places and
// pointer positions come back multiplied by n.
#pragma once

#include <algorithm>

#include "gfx/raster.h"
#include "shell/platform.h"

namespace marovane {

constexpr int kMaxScale = 4;

// Rounds toward minus infinity, so that the points left of and above the window (negative
// while the mouse is captured) fall into the right game pixel too.
constexpr int FloorDiv(int a, int n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }
constexpr int FloorMod(int a, int n) { return a - FloorDiv(a, n) * n; }

// The largest factor 1..kMaxScale at which a winW x winH window takes at most 60 % of the
// usable width and of the usable height; 1 when even that is too large.
constexpr int ChooseScale(int usableW, int usableH, int winW, int winH) {
  int n = 1;
  while (n < kMaxScale && (n + 1) * winW * 5 <= usableW * 3 && (n + 1) * winH * 5 <= usableH * 3)
    ++n;
  return n;
}

// The factor for a window asked to stand at `asked`: the largest one up to it at which the
// whole winW x winH window fits in the usable area, at least 1.
constexpr int FitScale(int asked, int usableW, int usableH, int winW, int winH) {
  int n = std::clamp(asked, 1, kMaxScale);
  while (n > 1 && (n * winW > usableW || n * winH > usableH)) --n;
  return n;
}

class ScreenScale {
 public:
  explicit ScreenScale(int n = 1) : n_(std::clamp(n, 1, kMaxScale)) {}
  int n() const { return n_; }

  int ToGame(int px) const { return FloorDiv(px, n_); }
  Point ToGame(Point p) const { return {ToGame(p.x), ToGame(p.y)}; }
  Rect ToScreen(const Rect& r) const {
    return {r.left * n_, r.top * n_, r.right * n_, r.bottom * n_};
  }

  // Where the window goes on the screen when the game puts it at `game`. During a drag the
  // screen pixel within the game pixel follows the pointer, so the window moves exactly with
  // it; otherwise the window stands on a multiple of n.
  Point WindowToScreen(Point game) const {
    return {game.x * n_ + phase_.x, game.y * n_ + phase_.y};
  }
  // The screen point for the game's pointer position `game` (a window place plus a skin
  // point): the middle of that game pixel of the window standing at `window` on the screen.
  Point PointerToScreen(Point game, Point window) const {
    return {game.x * n_ + FloorMod(window.x, n_) + n_ / 2,
            game.y * n_ + FloorMod(window.y, n_) + n_ / 2};
  }

  // A left press at `client` screen pixels from the window's corner: a drag may follow.
  void BeginPress(Point client) { grab_ = client; }
  // The pointer moved to `pointer` (screen) with the button held and the window at `window`:
  // the client point, in game pixels, to report. A game that moves the window by the pointer's
  // offset from the press point then puts it, through WindowToScreen, exactly where the press
  // point lies under the pointer again.
  Point DragMove(Point pointer, Point window) {
    const Point target{pointer.x - grab_.x, pointer.y - grab_.y};
    phase_ = {FloorMod(target.x, n_), FloorMod(target.y, n_)};
    return {ToGame(grab_.x) + ToGame(target.x) - ToGame(window.x),
            ToGame(grab_.y) + ToGame(target.y) - ToGame(window.y)};
  }
  void EndPress() { phase_ = {0, 0}; }

 private:
  int n_ = 1;
  Point grab_{0, 0};
  Point phase_{0, 0};
};

}  // namespace marovane
