// The window's shape and place on the screen, the parked pointer and window dragging.
#include "app/lunko_u.h"
#include "hud/skin_layout.h"

namespace marovane {

void TMarovaneFm::BuildWindowShape() { Plat.SetWindowShape(WindowOutline()); }

void TMarovaneFm::CentreOnScreen() {
  const Point screen = Plat.ScreenSize();
  const Bitmap& surface = Plat.Surface();
  // Division truncates toward zero, also on a screen smaller than the window.
  const int left = (screen.x - surface.Width()) / 2;
  const int top = (screen.y - 28 - surface.Height()) / 2;
  Plat.SetWindowPos(left, top);
}

void TMarovaneFm::ParkMouse() {
  const Point w = Plat.WindowPos();
  Plat.SetPointer(w.x + skin::kParkPoint.x, w.y + skin::kParkPoint.y);
}

void TMarovaneFm::FormMouseMove(int x, int y) {
  if (Closing || PressedItem != kPressDrag) return;
  const Point w = Plat.WindowPos();
  Plat.SetWindowPos(w.x + x - DragX, w.y + y - DragY);
}

}  // namespace marovane
