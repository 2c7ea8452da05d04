// Placeholders until the world subsystem lands; each does nothing.
#include "app/lunko_u.h"

namespace marovane {

// Lets callers run against a still world: movement, drawing, catches and sparks change nothing,
// while a presentation still copies the scrolled view to its target.
void TMarovaneFm::StepObject(int, int) {}
void TMarovaneFm::ClampToWorld(int32_t&, int32_t&) {}
void TMarovaneFm::MaybeTurn(int) {}
// Straight down whatever the offsets; a real heading, so its opposite, (4 + 4) % 8 = 0, is one
// too.
int TMarovaneFm::HeadingAway(int, int) { return 4; }
bool TMarovaneFm::EvadeAtEdge(int32_t&, int32_t&, int32_t&) { return false; }
void TMarovaneFm::SteerAtEdge(int32_t&, int32_t&, int32_t&, int, int) {}
void TMarovaneFm::ReflectAtEdge(int32_t&, int32_t&, int32_t&) {}
void TMarovaneFm::SaveUnder(int) {}
void TMarovaneFm::RestoreUnder(int) {}
void TMarovaneFm::MaskedFrameCopy(int, const Rect&) {}
void TMarovaneFm::DrawCursor() {}
void TMarovaneFm::DrawCharacter(int) {}
void TMarovaneFm::DrawRoamSprites() {}
void TMarovaneFm::FollowCamera() {}
void TMarovaneFm::PresentView(Bitmap& target) {
  // No spark is drawn into WorldBmp beforehand, so nothing has to be erased after the copy.
  CopyRect(target, ViewLeft, ViewTop, WorldBmp, BoxRect(ScrollX, ScrollY, ViewW, ViewH));
}
void TMarovaneFm::RoamTick() {}
// -1 means no direction; 0 would be a step up.
int TMarovaneFm::ReadArrowKeys() { return -1; }
void TMarovaneFm::CatchForm1(int) {}
void TMarovaneFm::CatchForm3(int) {}
void TMarovaneFm::UpdateSparks() {}
void TMarovaneFm::EraseSparks() {}
void TMarovaneFm::MoveSpark(int) {}
void TMarovaneFm::DrawSparkDot(int, int) {}

}  // namespace marovane
