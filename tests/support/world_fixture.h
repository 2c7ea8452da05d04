// A form with small made-up sprite sheets of the catalogue's frame sizes and a noise world
// picture, set up as the start-up sequence leaves it, for the world tests and benchmarks.
#pragma once

#include <string>
#include <vector>

#include "app/slot_sheets.h"
#include "gfx/random.h"
#include "testkit/bmp_builder.h"
#include "support/form_fixture.h"

namespace marovane::testing {

constexpr uint32_t kSparkPink = 0x00FF1759;
constexpr int kSkinW = 788, kSkinH = 567;

// Every pixel of frame (col, row) of slot's sheet, at (x, y) inside the frame: a diamond that
// touches the frame's edges, coloured by slot, column and row, never pure white; white around.
inline uint32_t SpritePixel(int slot, int col, int row, int w, int h, int x, int y) {
  const int hx = w / 2, hy = h / 2, r = (w < h ? w : h) / 2;
  const int ax = x < hx ? hx - x : x - hx, ay = y < hy ? hy - y : y - hy;
  if (ax + ay > r) return kWhite;
  const uint32_t red = 0x20u + 8u * static_cast<uint32_t>(slot + 10);
  const uint32_t green = 0x10u + 0x20u * static_cast<uint32_t>(col);
  const uint32_t blue = 0x10u + 0x20u * static_cast<uint32_t>(row) +
                        static_cast<uint32_t>((x * 7 + y * 13) & 0x0F);
  return (red << 16) | (green << 8) | blue;
}
// The pixel at the centre of a frame, which tells which frame was drawn.
inline uint32_t FrameCentre(int slot, int col, int row, int w, int h) {
  return SpritePixel(slot, col, row, w, h, w / 2, h / 2);
}

inline uint32_t Parts2Pixel(int x, int y) {
  return 0x00100000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
}

inline Bitmap MakeSheet(int slot, int cols, int rows, int w, int h) {
  Bitmap b(cols * w, rows * h, kWhite);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          b.SetPixel(c * w + x, r * h + y, SpritePixel(slot, c, r, w, h, x, y));
  return b;
}

inline Bitmap NoisePicture(uint64_t seed, int w, int h) {
  Pcg32 rng;
  rng.Seed(seed, 7);
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, rng.Next() & 0x00FFFFFF);
  return b;
}

// The sheets of every slot but the stamp, in the slot table's order.
inline std::vector<SlotSheet> WorldSheetSpecs() {
  std::vector<SlotSheet> sheets;
  for (const SlotSheet& s : kSlotSheets)
    if (s.slot != kStampSlot) sheets.push_back(s);
  return sheets;
}

// The slot table's sheet of `s`, made of frames that tell which one was drawn.
inline std::vector<uint8_t> MadeSheetFile(const SlotSheet& s) {
  return MakeBmp(MakeSheet(s.slot, s.cols, s.rows, s.frameW, s.frameH), 24);
}

inline const ResourceStore& WorldSheetStore() {
  static const FixtureCatalogue cat = [] {
    FixtureCatalogue c;
    for (const SlotSheet& s : WorldSheetSpecs()) c.Add("BMP", s.name, MadeSheetFile(s));
    return c;
  }();
  static const ResourceStore store = cat.Store();
  return store;
}

// The second parts sheet: the spark colour at (1, 14) and around it; elsewhere each pixel
// tells its own place (0x10xxyy), so that a copy from the wrong place shows.
inline Bitmap MakeParts2() {
  Bitmap b(60, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x) b.SetPixel(x, y, Parts2Pixel(x, y));
  for (int y = 14; y < 20; ++y)
    for (int x = 1; x < 10; ++x) b.SetPixel(x, y, kSparkPink);
  return b;
}

struct WorldFixture : FormFixture {
  Bitmap bare;  // the world picture without sprites

  explicit WorldFixture(uint64_t seed = 1) : FormFixture(WorldSheetStore()) {
    TMarovaneFm& f = *fm;
    plat.CreateWindow(kSkinW, kSkinH, "Marovane");
    f.Rng.Seed(seed);
    f.SkinBmp = Bitmap(kSkinW, kSkinH, 0x00404040);
    f.Parts2Bmp = MakeParts2();
    for (auto& under : f.SparkUnder) under.SetSize(kSparkBlock, kSparkBlock);
    bare = NoisePicture(seed, WorldMaxX, WorldMaxY);
    f.WorldBmp = bare;
    f.ParkSaveRects();
    for (const SlotSheet& s : WorldSheetSpecs()) f.LoadSlotSheet(s.slot);
    f.ObjX[0] = ViewW / 2 + f.ScrollX;
    f.ObjY[0] = ViewH / 2 + f.ScrollY;
    for (int c = 1; c <= CharCount; ++c) {
      const int dx = f.Random(250) + 100;
      f.ObjX[c] = f.ObjX[0] + dx * (2 * f.Random(2) - 1);
      const int dy = f.Random(250) + 100;
      f.ObjY[c] = f.ObjY[0] + dy * (2 * f.Random(2) - 1);
      f.ObjDir[c] = f.Random(8);
    }
  }

  // Restores every roaming sprite, as the next roaming tick starts by doing.
  void RestoreRoaming() {
    for (int s = 0; s <= CharCount; ++s) fm->RestoreUnder(s);
  }
  // Puts the slots where they are and draws them, as a roaming tick ends.
  void SaveAndDrawRoaming() {
    for (int s = 0; s <= CharCount; ++s) fm->SaveUnder(s);
    fm->DrawRoamSprites();
  }
};

}  // namespace marovane::testing
