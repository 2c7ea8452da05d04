// Picture loaders and sprite sheets: frames, hot spots, save-under buffers and masks.
#include "app/lunko_u.h"
#include "shell/bmp_file.h"
#include "shell/jpeg_file.h"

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
  ObjSheet[slot].Release();
  LoadBmpRes(name, ObjSheet[slot]);
  const Bitmap& sheet = ObjSheet[slot];
  ObjFrameW[slot] = sheet.Width() / cols;
  ObjHotX[slot] = ObjFrameW[slot] / 2;
  ObjFrameH[slot] = sheet.Height() / rows;
  ObjHotY[slot] = ObjFrameH[slot] / 2;
  ObjUnder[slot] = Bitmap(ObjFrameW[slot], ObjFrameH[slot]);

  // The mask is white where the sheet holds a sprite pixel and black where it is pure white:
  // plain copy, brush copy of white to black, then (NOT sheet) OR mask.
  Bitmap& mask = ObjMask[slot];
  mask = Bitmap(cols * ObjFrameW[slot], rows * ObjFrameH[slot]);
  const Rect whole{0, 0, mask.Width(), mask.Height()};
  CopyRect(mask, 0, 0, sheet, whole);
  mask.brush = kBlack;
  BrushCopy(mask, 0, 0, sheet, whole, kWhite);
  mask.mode = CopyMode::MergePaint;
  CopyRect(mask, 0, 0, sheet, whole);
  mask.mode = CopyMode::SrcCopy;
  mask.ReduceToMono();
}

}  // namespace marovane
