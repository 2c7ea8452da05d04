// A form with small fixture pictures for the carry tests: HUD sheets whose every pixel names
// its own place, a 1-bit stamp sheet, carried-form sheets, and world and hidden pictures.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/bmp_builder.h"
#include "tests/support/form_fixture.h"

namespace marovane::testing {

// Pixel colours that name their place: tag in the top bits, x and y below. Never pure white.
constexpr uint32_t kPartsTag = 0x100000, kParts2Tag = 0x200000, kSkinTag = 0x300000;
inline uint32_t PlaceColour(uint32_t tag, int x, int y) {
  return tag | (static_cast<uint32_t>(x) << 10) | static_cast<uint32_t>(y);
}
inline Bitmap PlacePicture(int w, int h, uint32_t tag) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, PlaceColour(tag, x, y));
  return b;
}
// The source place a pixel was copied from, as (x, y); (-1, -1) when it bears another tag.
inline Point PlaceOf(uint32_t pixel, uint32_t tag) {
  if ((pixel & 0xF00000) != tag) return {-1, -1};
  return {static_cast<int>((pixel >> 10) & 0x3FF), static_cast<int>(pixel & 0x3FF)};
}

constexpr uint32_t kDotRed = 0xE01010;
constexpr int kStampFrameSize = 71;

// Frame f of the fixture stamp sheet: a disc of radius 12 + 6 f around the centre, plus a
// black bar along the top-left edge of length 10 (f + 1), so each frame has its own shape
// and reaches its frame's border.
inline bool StampFrameBlack(int f, int x, int y) {
  const int dx = x - 35, dy = y - 35, r = 12 + 6 * f;
  if (dx * dx + dy * dy <= r * r) return true;
  return y == 0 && x < 10 * (f + 1);
}
inline Bitmap StampSheet() {
  Bitmap b(4 * kStampFrameSize, kStampFrameSize, kWhite);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < kStampFrameSize; ++y)
      for (int x = 0; x < kStampFrameSize; ++x)
        if (StampFrameBlack(f, x, y)) b.SetPixel(kStampFrameSize * f + x, y, kBlack);
  return b;
}

// A carried-form sheet of 4 x 4 frames: a filled square in each frame, white around it.
inline Bitmap CarriedSheet(int frame, uint32_t colour) {
  Bitmap b(4 * frame, 4 * frame, kWhite);
  for (int y = 0; y < 4 * frame; ++y)
    for (int x = 0; x < 4 * frame; ++x)
      if (x % frame > 10 && x % frame < frame - 10 && y % frame > 10 && y % frame < frame - 10)
        b.SetPixel(x, y, colour + static_cast<uint32_t>(x / frame + 4 * (y / frame)));
  return b;
}

// World pictures: the world a pattern of greys, the hidden picture a pattern of colours.
inline uint32_t WorldColour(int x, int y) {
  return 0x404040 + static_cast<uint32_t>((x * 7 + y * 3) % 64);
}
inline uint32_t RevealColour(int x, int y) {
  return 0x008000 + (static_cast<uint32_t>((x * 5 + y * 11) % 200) << 16);
}

struct CarryRig {
  ResourceStore store;
  FormFixture form;
  TMarovaneFm& fm;
  FakePlatform& plat;

  explicit CarryRig(uint64_t seed = 1)
      : store(Catalogue().Store()), form(store), fm(*form),
        plat(form.plat) {
    fm.Rng.Seed(seed);
    plat.CreateWindow(788, 567, "test");
    fm.PartsBmp = PlacePicture(160, 67, kPartsTag);
    for (int y = 14; y < 17; ++y)
      for (int x = 148; x < 151; ++x) fm.PartsBmp.SetPixel(x, y, kDotRed);
    fm.Parts2Bmp = PlacePicture(84, 51, kParts2Tag);
    fm.SkinBmp = PlacePicture(788, 567, kSkinTag);
    fm.WorldBmp = Pictures().world;
    fm.RevealBmp = Pictures().reveal;
    fm.LoadSheet(kStampSlot, "yp", 4, 1);
    fm.ObjSheet[kStampSlot].ReduceToMono();
    for (int m = 1; m <= 3; ++m)
      for (int c = 1; c <= CharCount; ++c) {
        const int s = -(CharCount * (m - 1) + c);
        fm.ObjStep[s] = 2;
        fm.ObjDiagStep[s] = 2;
        fm.LoadSheet(s, "jiki" + std::to_string(m) + std::to_string(c), 4, 4);
      }
    for (int c = 1; c <= CharCount; ++c) {
      fm.ObjStep[c] = 6;
      fm.ObjDiagStep[c] = 4;
    }
    fm.ObjStep[0] = 12;
    fm.ObjDiagStep[0] = 8;
    fm.Stage = 1;
    fm.GaugeB = 20;
  }

  // A plain catch of character c at (x, y) heading h, as the roaming tick leaves it.
  void CatchPlain(int c, int x, int y, int h) {
    fm.SelChar = c;
    fm.Active = -c;
    fm.CarryTicks = 0;
    fm.ObjAnim[-c] = 0;
    fm.ObjX[-c] = x;
    fm.ObjY[-c] = y;
    fm.ObjDir[-c] = h;
    fm.Mood = fm.CharFresh[c] ? 0 : 1;
    fm.SaveUnder(-c);
  }
  // A ready catch of character r at (x, y), as the roaming tick leaves it.
  void CatchReady(int r, int x, int y) {
    const int s = -(2 * CharCount + r);
    fm.ReadyChar = r;
    fm.SelChar = r;
    fm.Active = s;
    fm.CarryTicks = 0;
    fm.ObjAnim[s] = 0;
    fm.ObjX[s] = x;
    fm.ObjY[s] = y;
    fm.ObjDir[s] = 6;
    fm.SaveUnder(s);
    fm.PlayState = 1;
    fm.ChaseTicks = 0;
    fm.StateTicks = 0;
    fm.Mood = 1;
  }
 private:
  struct WorldPictures {
    Bitmap world{WorldMaxX, WorldMaxY}, reveal{WorldMaxX, WorldMaxY};
    WorldPictures() {
      for (int y = 0; y < WorldMaxY; ++y)
        for (int x = 0; x < WorldMaxX; ++x) {
          world.SetPixel(x, y, WorldColour(x, y));
          reveal.SetPixel(x, y, RevealColour(x, y));
        }
    }
  };
  static const WorldPictures& Pictures() {
    static const WorldPictures pictures;
    return pictures;
  }
  // Built once: the files are the same for every rig.
  static const FixtureCatalogue& Catalogue() {
    static const FixtureCatalogue catalogue = MakeCatalogue();
    return catalogue;
  }
  static FixtureCatalogue MakeCatalogue() {
    FixtureCatalogue cat;
    cat.Add("BMP", "yp", MakeBmp(StampSheet(), 1));
    for (int m = 1; m <= 3; ++m)
      for (int c = 1; c <= CharCount; ++c) {
        const int frame = m == 2 ? 127 : 109;
        cat.Add("BMP", "jiki" + std::to_string(m) + std::to_string(c),
                MakeBmp(CarriedSheet(frame, 0x100000 * static_cast<uint32_t>(c) + 0x1000 * m), 24));
      }
    return cat;
  }
};

}  // namespace marovane::testing
