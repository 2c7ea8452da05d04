// A form with small fixture sheets, a patterned skin and stage pictures made in code, for the
// HUD, control and stage tests; and helpers that compare rectangles of pictures.
#pragma once

#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/jpeg_file.h"
#include "testkit/bmp_builder.h"
#include "support/form_fixture.h"
#include "support/world_fixture.h"

namespace marovane::testing {

// Encodes `bmp` as a baseline JPEG file.
inline std::vector<uint8_t> MakeJpeg(const Bitmap& bmp, int quality = 92) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(bmp.Width());
  cinfo.image_height = static_cast<JDIMENSION>(bmp.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(bmp.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t* src = bmp.Row(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < bmp.Width(); ++x) {
      row[3 * x] = uint8_t(src[x] >> 16);
      row[3 * x + 1] = uint8_t(src[x] >> 8);
      row[3 * x + 2] = uint8_t(src[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<uint8_t> file(out, out + size);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return file;
}

// A picture in which every pixel has its own colour: tag in the top bits, then x and y.
inline Bitmap PatternBitmap(int w, int h, uint32_t tag) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, tag | (uint32_t(x) << 10) | uint32_t(y));
  return b;
}

// A picture of broad blocks, smooth enough to survive JPEG coding recognisably.
inline Bitmap BlockBitmap(int w, int h, uint32_t base) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, base ^ (uint32_t((x / 64) * 37 % 256) << 8) ^ uint32_t((y / 64) * 53 % 256));
  return b;
}

// Whether `dst` at (dx, dy) shows the w x h rectangle of `src` at (sx, sy), pixel for pixel.
inline bool ShowsRect(const Bitmap& dst, int dx, int dy, const Bitmap& src, int sx, int sy, int w,
                      int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (dst.Pixel(dx + x, dy + y) != src.Pixel(sx + x, sy + y)) return false;
  return true;
}

// Whether two pictures agree on the w x h rectangle at (x, y).
inline bool SameRect(const Bitmap& a, const Bitmap& b, int x, int y, int w, int h) {
  return ShowsRect(a, x, y, b, x, y, w, h);
}

constexpr uint32_t kSkinTag = 0x000000, kPartsTag = 0x400000, kParts2Tag = 0x800000,
                   kPortraitTag = 0xC00000;

// The stage pictures "a1" and "a2" as a catalogue, and the form built over it.
struct HudForm {
  const FixtureCatalogue& catalogue;
  ResourceStore store;
  FormFixture f;

  // Coded once for all tests.
  static const FixtureCatalogue& StageCatalogue() {
    static const FixtureCatalogue c = [] {
      FixtureCatalogue made;
      made.Add("JPG", "a1", MakeJpeg(BlockBitmap(WorldMaxX, WorldMaxY, 0x305070)));
      made.Add("JPG", "a2", MakeJpeg(BlockBitmap(1059, 571, 0xC08020)));
      return made;
    }();
    return c;
  }

  HudForm() : catalogue(StageCatalogue()), store(catalogue.Store()), f(store) {
    f->PartsBmp = PatternBitmap(160, 67, kPartsTag);
    f->Parts2Bmp = PatternBitmap(84, 51, kParts2Tag);
    f->PortraitBmp = PatternBitmap(400, 224, kPortraitTag);
    f->SkinBmp = PatternBitmap(788, 567, kSkinTag);
    f.plat.CreateWindow(788, 567, "Marovane");
    DrawPicture(f->Window(), 0, 0, f->SkinBmp);
    f->Stage = 1;
  }
  TMarovaneFm& operator*() { return *f; }
  TMarovaneFm* operator->() { return f.fm.get(); }
  Bitmap& Window() { return f->Window(); }
  // The stage pictures as the game decodes them.
  Bitmap Decoded(const std::string& name) {
    Bitmap b;
    const auto& data = catalogue.files.at("JPG/" + name);
    DecodeJpeg(data, b);
    return b;
  }
};

// A form with the stage pictures and sprite sheets of the catalogue's frame sizes, stage 1 built.
struct CarryStageForm {
  FixtureCatalogue catalogue;
  ResourceStore store;
  FormFixture f;

  static FixtureCatalogue Catalogue() {
    FixtureCatalogue c = HudForm::StageCatalogue();
    for (const SlotSheet& s : WorldSheetSpecs()) c.Add("BMP", s.name, MadeSheetFile(s));
    return c;
  }
  CarryStageForm() : catalogue(Catalogue()), store(catalogue.Store()), f(store) {
    f.plat.CreateWindow(788, 567, "Marovane");
    f->SkinBmp = Bitmap(788, 567);
    f->PartsBmp = PatternBitmap(160, 67, kPartsTag);
    for (const SlotSheet& s : WorldSheetSpecs()) f->LoadSheet(s.slot, s.name, s.cols, s.rows);
    f->SetStage(1);
  }
};

}  // namespace marovane::testing
