// Picture loaders and sprite sheets: frames, hot spots, save-under buffers and masks.
#include "app/lunko_u.h"
#include "app/slot_sheets.h"
#include "gfx/bmp_file.h"
#include "gfx/jpeg_file.h"

namespace marovane {

bool TMarovaneFm::LoadBmpRes(const std::string& name, Bitmap& target) {
  const auto data = Res.Find("BMP", name);  // a missing resource throws, naming it
  target = Bitmap();
  return DecodeBmp(data, target);
}

bool TMarovaneFm::LoadJpgRes(const std::string& name, Bitmap& target) {
  const auto data = Res.Find("JPG", name);
  target = Bitmap();
  return DecodeJpeg(data, target);
}

void TMarovaneFm::LoadSheet(int slot, const std::string& name, int cols, int rows) {
  // Only the start-up loads sheets, and no start-up step reads them: while it defers, the
  // lookup (which fails for a missing resource) happens here and the rest before the first tick.
  if (deferUnseen_) {
    Res.Find("BMP", name);
    deferred_.emplace_back([this, slot, name, cols, rows] {
      deferUnseen_ = false;
      LoadSheet(slot, name, cols, rows);
      deferUnseen_ = true;
    });
    return;
  }
  ObjSheet[slot].Release();
  LoadBmpRes(name, ObjSheet[slot]);
  const Bitmap& sheet = ObjSheet[slot];
  ObjFrameW[slot] = sheet.Width() / cols;
  ObjHotX[slot] = ObjFrameW[slot] / 2;
  ObjFrameH[slot] = sheet.Height() / rows;
  ObjHotY[slot] = ObjFrameH[slot] / 2;
  ObjUnder[slot] = Bitmap(ObjFrameW[slot], ObjFrameH[slot]);

  // The mask is white where the sheet holds a sprite pixel and black where it is pure white,
  // cut to the whole frames. (Built directly by that rule: the same result as a plain copy, a
  // brush copy of white to black and a (NOT sheet) OR mask copy, in one pass.)
  ObjMask[slot] = SpriteMask(sheet, cols * ObjFrameW[slot], rows * ObjFrameH[slot]);
}

void TMarovaneFm::LoadSlotSheet(int slot) {
  const SlotSheet& sheet = SheetOfSlot(slot);
  ObjStep[slot] = sheet.step;
  ObjDiagStep[slot] = sheet.diagStep;
  LoadSheet(slot, sheet.name, sheet.cols, sheet.rows);
}

}  // namespace marovane
