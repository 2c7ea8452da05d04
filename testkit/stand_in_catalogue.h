// A complete catalogue of simple stand-in resources with the real sizes and grids, so that
// the whole start-up can run in tests without the game's art. Tests and the simulator
// (--stand-in-art) build it before the form is made; its sheets follow the slot table.
#pragma once

#include <cctype>
#include <string>

#include "app/slot_sheets.h"
#include "hud/skin_layout.h"
#include "testkit/bmp_builder.h"
#include "testkit/jpeg_builder.h"

namespace marovane::testing {

// A sheet of cols x rows frames on white, each frame holding a filled box of `colour` inset by
// a quarter of the frame on every side.
inline Bitmap SheetPicture(int w, int h, int cols, int rows, uint32_t colour) {
  Bitmap b(w, h, kWhite);
  const int fw = w / cols, fh = h / rows;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i)
      for (int y = fh / 4; y < fh - fh / 4; ++y)
        for (int x = fw / 4; x < fw - fw / 4; ++x)
          b.SetPixel(i * fw + x, j * fh + y, colour + uint32_t(i + 4 * j));
  return b;
}

// A mono WAV file of `samples` 16-bit samples at 22050 Hz.
inline std::vector<uint8_t> MakeWav(uint32_t samples) {
  std::vector<uint8_t> f(44 + 2 * samples, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
  const size_t at[] = {0, 8, 12, 36};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) f[at[i] + k] = uint8_t(tags[i][k]);
  put(4, uint32_t(f.size() - 8), 4);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 1, 2);
  put(24, 22050, 4);
  put(28, 44100, 4);
  put(32, 2, 2);
  put(34, 16, 2);
  put(40, 2 * samples, 4);
  return f;
}

inline FixtureCatalogue FullCatalogue() {
  FixtureCatalogue cat;
  cat.Add("BMP", "BASE", MakeBmp(Bitmap(skin::kWidth, skin::kHeight, 0x404050), 4));
  cat.Add("JPG", "PENIS", MakeJpeg(Bitmap(91, 112, 0x205020)));
  cat.Add("JPG", "PENIA", MakeJpeg(Bitmap(400, 224, 0x502020)));
  cat.Add("BMP", "BUHIN", MakeBmp(SheetPicture(160, 67, 1, 1, 0x800000), 4));
  cat.Add("BMP", "BUHIN2", MakeBmp(SheetPicture(84, 51, 1, 1, 0x008000), 4));
  // The sprite sheets of the slot table, stored under upper-case names as the game's are.
  for (const SlotSheet& s : kSlotSheets) {
    std::string name = s.name;
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    uint32_t colour = 0x101010;  // the cursor
    if (s.slot == kStampSlot)
      colour = kBlack;
    else if (s.slot > 0)
      colour = 0x200000u * uint32_t(s.slot);
    else if (s.slot < 0)
      colour = 0x002000u * uint32_t(CarriedForm(s.slot) + 3 * CarriedChar(s.slot));
    const Bitmap sheet =
        SheetPicture(s.cols * s.frameW, s.rows * s.frameH, s.cols, s.rows, colour);
    cat.Add("BMP", name, MakeBmp(sheet, s.slot == kStampSlot ? 1 : 4));
  }
  cat.Add("JPG", "A1", MakeJpeg(Bitmap(1538, 686, 0x808080)));
  cat.Add("JPG", "A2", MakeJpeg(Bitmap(1059, 571, 0xC04020)));
  // Appended, not "literal" + string: GCC 12 takes that for an overlapping copy (-Wrestrict).
  for (int i = 0; i < 22; ++i) cat.Add("WAV", std::string("Z").append(std::to_string(100 + i)), MakeWav(100));
  return cat;
}

}  // namespace marovane::testing
