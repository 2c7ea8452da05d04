// Mouse presses and releases on the skin's controls, the letter keys, and saving the picture.
#include "app/lunko_u.h"
#include "hud/records.h"
#include "hud/skin_layout.h"
#include "gfx/bmp_file.h"

namespace marovane {

namespace {

bool Hit(const SkinBox& b, int x, int y) {
  return TMarovaneFm::PointInBox(b.left, b.top, b.w, b.h, x, y);
}

// The manual-box shortcut: more points per scoring step for the rest of the run.
constexpr int32_t kBoostedGainBase = 400, kBoostedGainRange = 80;
constexpr int kHeartShortcut = 40;

constexpr int kKeyZero = 0x30, kKeyA = 0x41, kKeyF = 0x46, kKeyG = 0x47, kKeyR = 0x52, kKeyV = 0x56;

constexpr const char* kManualName = "Manual.txt";
constexpr const char* kPictureName = "Marovane.bmp";

}  // namespace

void TMarovaneFm::FormMouseDown(MouseButton button, bool shift, int x, int y) {
  if (Closing || PressedItem != kPressNone) return;
  if (button == MouseButton::Right) {
    if (Unlock10000) PressedItem = kPressSave;
    return;
  }
  if (button == MouseButton::Middle) {
    PlayVoice(Voice::Click);
    SpinEdit1.Text = std::to_string(Speed);
    SpinEdit1Change();
    SpinEdit1.Visible = !SpinEdit1.Visible;
    // Mended: showing the editor leaves the keyboard with the game (a click into the editor
    // gives it the focus); hiding it gives the focus back to the form.
    SpinEdit1.Focused = false;
    DrawSpinEdit();
    return;
  }

  const int item = LeftPressItem(x, y);
  switch (item) {
    case kPressMinimise:
    case kPressClose: PlayVoice(Voice::Click); break;
    case kPressManual:
      PlayVoice(Voice::Click);
      if (shift) {
        // Intended: the shortcut boosts scoring for the rest of the run and covers the
        // targets; the gauge follows at the carry's next count.
        GainBase = kBoostedGainBase;
        GainRange = kBoostedGainRange;
        for (const Cell& cell : TargetCells[Stage - 1])
          CellGrid[cell.col * kCellCols + cell.row] = 1;
      } else {
        // Mended: the manual's path goes to the desktop's opener as one argument, never
        // through a shell; whether it opens is the desktop's business.
        Plat.OpenDocument(ExeDir + kManualName);
      }
      break;
    case kPressNext:
      if (!NextEnabled) return;
      PlayVoice(Voice::Click);
      DrawNextBtn(2, Window());
      SetStage(Stage + 1);
      break;
    case kPressPrev:
      if (!PrevEnabled) return;
      PlayVoice(Voice::Click);
      DrawPrevBtn(2, Window());
      SetStage(Stage - 1);
      break;
    case kPressDrag:
      DragX = x;
      DragY = y;
      break;
    default:  // a character's label
      PlayVoice(Voice::Click);
      ResetChar(item - kPressChar);
      break;
  }
  PressedItem = item;
}

int TMarovaneFm::LeftPressItem(int x, int y) const {
  if (Hit(skin::kMinimise, x, y)) return kPressMinimise;
  if (Hit(skin::kClose, x, y)) return kPressClose;
  if (Hit(skin::kManual, x, y)) return kPressManual;
  if (Hit(skin::kNextBtn, x, y)) return kPressNext;
  if (Hit(skin::kPrevBtn, x, y)) return kPressPrev;
  if (Unlock100) {
    for (int c = 1; c <= CharCount; ++c) {
      if ((Active != 0 && c == SelChar) || CharFresh[c]) continue;
      if (Hit(skin::Label(c), x, y)) return kPressChar + c;
    }
  }
  return kPressDrag;
}

bool TMarovaneFm::LeftPressDrags(int x, int y) const {
  if (Closing || PressedItem != kPressNone || SpinEditHit(x, y)) return false;
  return LeftPressItem(x, y) == kPressDrag;
}

void TMarovaneFm::FormMouseUp(MouseButton, bool, int, int) {
  if (Closing) return;
  switch (PressedItem) {
    case kPressMinimise: Plat.Minimize(); break;
    case kPressClose: QuitRequested = true; break;
    case kPressNext:
    case kPressPrev: DrawStageBtns(Window()); break;
    case kPressSave:
      // The sprites come out of the picture and the view shows it bare while the dialog is up.
      RestoreSprites();
      PresentView(SkinBmp);
      PresentView(Window());
      // Mended: the dialog runs beside the game and asks before replacing a file; a second
      // save is not started while one dialog is open.
      if (!SaveDialogOpen) {
        SaveDialogOpen = true;
        Plat.StartSaveDialog(kPictureName);
      }
      break;
    default: break;
  }
  PressedItem = kPressNone;
}

void TMarovaneFm::RestoreSprites() {
  if (Active == 0) {
    for (int s = 0; s <= CharCount; ++s) RestoreUnder(s);
    return;
  }
  RestoreUnder(Active);
  for (int c = 1; c <= CharCount; ++c)
    if (c != SelChar) RestoreUnder(c);
}

void TMarovaneFm::SavePictureTo(const std::string& path) {
  // Ticks went on while the dialog was open and drew the sprites again.
  RestoreSprites();
  // Mended: written beside the target and renamed into place, so a failed write never
  // destroys an existing file; a failure is told and play goes on.
  std::string error;
  if (!Plat.ReplaceFile(path, EncodeBmp24(WorldBmp), error))
    Plat.ShowMessage("The picture could not be saved to " + path + " (" + error + ").");
}

void TMarovaneFm::FormKeyDown(int key, bool shift) {
  if (Closing || PressedItem != kPressNone) return;
  switch (key) {
    case kKeyZero:
    case kKeyG:
      if (shift && !CharFresh[SelChar] && Heart[SelChar] < kHeartShortcut) {
        Heart[SelChar] = kHeartShortcut;
        DrawHeart(Window(), SelChar);
      }
      break;
    case kKeyA: ParkMouse(); break;
    // Intended: on a fresh selected character this makes a press that does nothing.
    case kKeyF:
      if (Active == 0 && Unlock100) {
        const SkinBox label = skin::Label(SelChar);
        ClickAt(label.left, label.top, shift);
      }
      break;
    case kKeyR:
      if (Unlock1000) ClickAt(skin::kNextBtn.left, skin::kNextBtn.top, shift);
      break;
    case kKeyV:
      if (Unlock1000) ClickAt(skin::kPrevBtn.left, skin::kPrevBtn.top, shift);
      break;
    default: break;
  }
}

void TMarovaneFm::ClickAt(int x, int y, bool shift) {
  FormMouseDown(MouseButton::Left, shift, x, y);
  FormMouseUp(MouseButton::Left, shift, x, y);
}

bool TMarovaneFm::GameHasFocus() {
  return Input.focus && !(SpinEdit1.Visible && SpinEdit1.Focused);
}

}  // namespace marovane
