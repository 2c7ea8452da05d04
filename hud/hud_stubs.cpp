// Placeholders until the HUD subsystem lands; each does nothing.
#include "app/lunko_u.h"

namespace marovane {

// Gives the form's drawing, input and stage methods empty bodies, so calling them touches no
// bitmap and changes no state, and the yes-or-no editor methods answer false. The same members
// have working bodies in hud/controls.cpp, hud/hud_draw.cpp and elsewhere, and a program can link
// only one definition of each.
void TMarovaneFm::DrawDigit(int, int, int, Bitmap&) {}
void TMarovaneFm::DrawNumber(int, int, int32_t, Bitmap&) {}
void TMarovaneFm::EraseNumber(int, int, int32_t, Bitmap&) {}
void TMarovaneFm::DrawCharNumbers(int, Bitmap&) {}
void TMarovaneFm::EraseCharScore(int, Bitmap&) {}
void TMarovaneFm::DrawStageDigit(int, int, int) {}
void TMarovaneFm::DrawMaxStage() {}
void TMarovaneFm::DrawStage() {}
void TMarovaneFm::DrawNextBtn(int, Bitmap&) {}
void TMarovaneFm::DrawPrevBtn(int, Bitmap&) {}
void TMarovaneFm::DrawStageBtns(Bitmap&) {}
void TMarovaneFm::DrawCharLabel(int) {}
void TMarovaneFm::DrawPortrait(bool, int, int, Bitmap&) {}
void TMarovaneFm::DrawPortraitIdle(Bitmap&) {}
void TMarovaneFm::FormMouseDown(MouseButton, bool, int, int) {}
void TMarovaneFm::FormMouseUp(MouseButton, bool, int, int) {}
void TMarovaneFm::FormKeyDown(int, bool) {}
void TMarovaneFm::SpinEdit1Change() {}
void TMarovaneFm::ClickAt(int, int, bool) {}
void TMarovaneFm::SavePictureTo(const std::string&) {}
// The one body that does something: it passes on the platform's answer and takes no account of the
// speed editor.
bool TMarovaneFm::GameHasFocus() { return Plat.HasFocus(); }
void TMarovaneFm::DrawSpinEdit() {}
bool TMarovaneFm::SpinEditKey(int, bool) { return false; }
bool TMarovaneFm::SpinEditMouseDown(MouseButton, int, int) { return false; }
void TMarovaneFm::SetStage(int) {}
void TMarovaneFm::ResetChar(int) {}

}  // namespace marovane
