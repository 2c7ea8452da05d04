// Sprites drawn straight into the world picture: the save and restore of the pixels under them,
// the masked frame copy, the camera, and the copy of the view to a target.
#include <algorithm>

#include "app/lunko_u.h"

namespace marovane {

namespace {
// Where a parked save rectangle sits: off the picture, so its next restore paints nothing.
constexpr Rect kParkedRect{-200, -200, -199, -199};
constexpr int kMaxScrollX = WorldMaxX - ViewW;  // 895
constexpr int kMaxScrollY = WorldMaxY - ViewH;  // 127
// Past this many changed rectangles the whole view is copied instead.
constexpr size_t kMaxViewPatches = 64;

Rect Whole(const Bitmap& b) { return {0, 0, b.Width(), b.Height()}; }

// Keeps one axis of the view so that p lies at least ScrollMargin from either view edge,
// except where the view already stands at a border of the picture.
void FollowAxis(int p, int view, int maxScroll, int32_t& scroll) {
  if (p - scroll <= ScrollMargin) {
    scroll = p - ScrollMargin;
    if (scroll < 0) scroll = 0;
  } else if (p - scroll >= view - ScrollMargin) {
    scroll = p + ScrollMargin - view;
    if (scroll > maxScroll) scroll = maxScroll;
  }
}
}  // namespace

void TMarovaneFm::SaveUnder(int slot) {
  ObjRect[slot] = BoxRect(ObjX[slot] - ObjHotX[slot], ObjY[slot] - ObjHotY[slot],
                          ObjFrameW[slot], ObjFrameH[slot]);
  CopyRect(ObjUnder[slot], 0, 0, WorldBmp, ObjRect[slot]);
}

void TMarovaneFm::RestoreUnder(int slot) {
  CopyRect(WorldBmp, ObjRect[slot].left, ObjRect[slot].top, ObjUnder[slot],
           Whole(ObjUnder[slot]));
}

void TMarovaneFm::ParkSaveRects() {
  for (int s = kMinSlot; s <= CharCount; ++s) ObjRect[s] = kParkedRect;
}

// OR the mask, then AND the sheet: the sprite's pixels replace the picture's, and where the
// sheet is pure white the picture stays as it was.
void TMarovaneFm::MaskedFrameCopy(int slot, const Rect& frame) {
  MaskedCopy(WorldBmp, ObjRect[slot].left, ObjRect[slot].top, ObjMask[slot], ObjSheet[slot],
             frame);
}

void TMarovaneFm::DrawCursor() {
  MaskedFrameCopy(0, BoxRect(ObjFrameW[0] * ObjAnim[0], 0, ObjFrameW[0], ObjFrameH[0]));
}

// Column: the heading's facing group; row: the walking frame.
void TMarovaneFm::DrawCharacter(int c) {
  const int column = DirRow[static_cast<size_t>(ObjDir[c])];
  MaskedFrameCopy(c, BoxRect(ObjFrameW[c] * column, ObjFrameH[c] * ObjAnim[c], ObjFrameW[c],
                             ObjFrameH[c]));
}

// Higher slots over lower ones, the cursor over all.
void TMarovaneFm::DrawRoamSprites() {
  for (int c = 1; c <= CharCount; ++c) DrawCharacter(c);
  DrawCursor();
}

// Intended: the view jumps by whatever the object moved; there is no easing.
void TMarovaneFm::FollowCamera() {
  ClampToWorld(ObjX[Active], ObjY[Active]);
  FollowAxis(ObjX[Active], ViewW, kMaxScrollX, ScrollX);
  FollowAxis(ObjY[Active], ViewH, kMaxScrollY, ScrollY);
}

// Every presentation, whatever its target, advances the sparks by one step.
void TMarovaneFm::PresentView(Bitmap& target) {
  UpdateSparks();
  const CopyMode mode = target.mode;
  target.mode = CopyMode::SrcCopy;
  const Rect view = BoxRect(ScrollX, ScrollY, ViewW, ViewH);
  if (&target == &Window())
    PresentViewToWindow(view);
  else
    CopyRect(target, ViewLeft, ViewTop, WorldBmp, view);
  target.mode = mode;
  EraseSparks();
}

// The result is the same plain copy of the whole view; where the window already shows the
// same pixels, they are not copied (and not pushed to the screen) again.
void TMarovaneFm::PresentViewToWindow(const Rect& view) {
  Bitmap& window = Window();
  const bool sameView = viewShown_ && shownScrollX_ == ScrollX && shownScrollY_ == ScrollY &&
                        worldDamage_.size() <= kMaxViewPatches;
  if (!sameView) {
    CopyRect(window, ViewLeft, ViewTop, WorldBmp, view);
  } else {
    for (const Rect& d : worldDamage_) {
      const Rect r{std::max(d.left, view.left), std::max(d.top, view.top),
                   std::min(d.right, view.right), std::min(d.bottom, view.bottom)};
      if (!r.Empty())
        CopyRect(window, ViewLeft + r.left - ScrollX, ViewTop + r.top - ScrollY, WorldBmp, r);
    }
  }
  // The sparks' erase that follows is damage again, and so copied at the next presentation.
  worldDamage_.clear();
  viewShown_ = true;
  shownScrollX_ = ScrollX;
  shownScrollY_ = ScrollY;
}

}  // namespace marovane
