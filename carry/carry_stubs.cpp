// Placeholders until the carry subsystem lands; each does nothing.
#include "app/lunko_u.h"

namespace marovane {

void TMarovaneFm::CarryTick() {}
void TMarovaneFm::DrawCarrySprites() {}
void TMarovaneFm::DrawCarried() {}
// False is the uncounted answer: a caller passing it to PlayVoiceOr gets the second or third clip,
// and gauge B is not drained.
bool TMarovaneFm::CellCheckOrDrain() { return false; }
// Active keeps its slot, so the carry does not end here.
void TMarovaneFm::ReleaseCarried() {}
void TMarovaneFm::StampAt(int, int) {}
void TMarovaneFm::CountCells() {}
void TMarovaneFm::SetCellsGauge(int, Bitmap&) {}
void TMarovaneFm::SetGaugeA(int, Bitmap&) {}
void TMarovaneFm::SetGaugeB(int, Bitmap&) {}
void TMarovaneFm::DrawHeart(Bitmap&, int) {}
// False means the heart is not full, so a scoring stamp does not choose HeartFull.
bool TMarovaneFm::RaiseHeart(int) { return false; }
void TMarovaneFm::ClearReady() {}
void TMarovaneFm::DrawReadyMark(int) {}
void TMarovaneFm::DrawDot(int, int, int) {}
void TMarovaneFm::Burst() {}

}  // namespace marovane
