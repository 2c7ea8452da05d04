// A form with small fixture pictures for the carry tests: HUD sheets whose every pixel names
// its own place, a 1-bit stamp sheet, sprite sheets of every slot, world and hidden pictures.
#pragma once

#include <cstdint>
#include <string>

#include "app/slot_sheets.h"
#include "testkit/bmp_builder.h"
#include "support/form_fixture.h"

namespace marovane::testing {

// Pixel colours that name their place: tag in the top bits, x and y below. Never pure white.
constexpr uint32_t kPartsTag = 0x100000, kParts2Tag = 0x200000, kSkinTag = 0x300000,
                   kPortraitTag = 0x400000;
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
constexpr int kStampFrameSize = SheetOfSlot(kStampSlot).frameW;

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

// A sprite sheet of cols x rows frames of w x h: a filled box in each frame, inset by a
// tenth, in a colour that names the frame; white around it.
inline Bitmap SpriteSheet(int cols, int rows, int w, int h, uint32_t colour) {
  Bitmap b(cols * w, rows * h, kWhite);
  for (int y = 0; y < rows * h; ++y)
    for (int x = 0; x < cols * w; ++x)
      if (x % w >= w / 10 && x % w < w - w / 10 && y % h >= h / 10 && y % h < h - h / 10)
        b.SetPixel(x, y, colour + static_cast<uint32_t>(x / w + 4 * (y / h)));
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
      : store(Catalogue().Store()), form(store), fm(*form), plat(form.plat) {
    plat.CreateWindow(788, 567, "test");
    // A cleared stage saves the records: into memory, never into the folder the tests run in.
    plat.onDisk = false;
    static_cast<GameState&>(fm) = Prototype().state;
    static_cast<GamePictures&>(fm) = Prototype().pictures;
    fm.Rng.Seed(seed);
  }

  // A plain catch of character c standing at (x, y) by the cursor moving with heading h.
  // The catch's own voice is left out of the record.
  void CatchPlain(int c, int x, int y, int h) {
    fm.ObjX[c] = x;
    fm.ObjY[c] = y;
    fm.ObjDir[0] = h;
    fm.CatchForm1(c);
    plat.clipsPlayed.clear();
  }
  // A ready catch of character r, carried form at (x, y): the still cursor 28 pixels below.
  void CatchReady(int r, int x, int y) {
    fm.ReadyChar = r;
    fm.ObjX[0] = x;
    fm.ObjY[0] = y + 28;
    fm.CatchForm3(r);
    plat.clipsPlayed.clear();
  }

 private:
  // The state and pictures every rig starts from, built once through the game's own sheet
  // loader.
  struct Start {
    GameState state;
    GamePictures pictures;
  };
  static const Start& Prototype() {
    static const Start proto = [] {
      ResourceStore protoStore = Catalogue().Store();
      FormFixture fixture(protoStore);
      TMarovaneFm& game = *fixture;
      game.PartsBmp = PlacePicture(160, 67, kPartsTag);
      for (int y = 14; y < 17; ++y)
        for (int x = 148; x < 151; ++x) game.PartsBmp.SetPixel(x, y, kDotRed);
      game.Parts2Bmp = PlacePicture(84, 51, kParts2Tag);
      game.SkinBmp = PlacePicture(788, 567, kSkinTag);
      game.PortraitBmp = PlacePicture(400, 224, kPortraitTag);
      game.WorldBmp = Pictures().world;
      game.RevealBmp = Pictures().reveal;
      for (const SlotSheet& s : kSlotSheets) game.LoadSlotSheet(s.slot);
      game.ObjSheet[kStampSlot].ReduceToMono();
      for (int c = 1; c <= CharCount; ++c) {
        game.ObjX[c] = 200 * c;
        game.ObjY[c] = 100 * c;
        game.ObjDir[c] = 2 * c;
      }
      game.Stage = 1;
      game.GaugeB = 20;
      return Start{game, game};
    }();
    return proto;
  }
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
    for (const SlotSheet& s : kSlotSheets) {
      if (s.slot == kStampSlot) {
        cat.Add("BMP", s.name, MakeBmp(StampSheet(), 1));
        continue;
      }
      uint32_t colour = 0x202020;  // the cursor
      if (s.slot > 0)
        colour = 0x100000 * static_cast<uint32_t>(s.slot) + 0x80;
      else if (s.slot < 0)
        colour = 0x100000 * static_cast<uint32_t>(CarriedChar(s.slot)) +
                 0x1000u * static_cast<uint32_t>(CarriedForm(s.slot));
      cat.Add("BMP", s.name,
              MakeBmp(SpriteSheet(s.cols, s.rows, s.frameW, s.frameH, colour), 24));
    }
    return cat;
  }
};

}  // namespace marovane::testing
