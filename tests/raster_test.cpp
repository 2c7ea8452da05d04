/*
 * Checks the pixel copies between pictures, the reduction to black and white, and what a picture
 * holds after a move. The copy mode, the brush colour and the damage list are set on the
 * destination before a copy, and the copy call itself supplies only the position, the source and
 * its rectangle. Simple cases compare with values worked out by hand. The masked copy and the mask
 * as a source are instead compared with a longer route through plain copies that must give the
 * same pixels.
 */
#include "gfx/raster.h"

#include <gtest/gtest.h>

namespace marovane {
namespace {

struct CopyCase {
  const char* what;
  CopyMode mode;
  uint32_t dst, src, want;
};

// Merge paint is (NOT source) OR destination: the complement of 0xFFFF00 is 0x0000FF, and ORed
// with black it stays so. Black is neutral for OR and white for AND, which is what masked drawing
// relies on.
TEST(Raster, CopyModesCombineBitByBit) {
  const CopyCase cases[] = {
      {"plain copy", CopyMode::SrcCopy, 0x123456, 0xABCDEF, 0xABCDEF},
      {"or", CopyMode::SrcPaint, 0x0F0F00, 0x00F0F0, 0x0FFFF0},
      {"and", CopyMode::SrcAnd, 0x0FF0FF, 0xF0FF0F, 0x00F00F},
      {"merge paint", CopyMode::MergePaint, 0x000000, 0xFFFF00, 0x0000FF},
      {"or with black keeps", CopyMode::SrcPaint, 0x345678, kBlack, 0x345678},
      {"and with white keeps", CopyMode::SrcAnd, 0x345678, kWhite, 0x345678},
  };
  for (const auto& c : cases) {
    Bitmap dst(2, 1, c.dst), src(2, 1, c.src);
    dst.mode = c.mode;
    CopyRect(dst, 0, 0, src, {0, 0, 2, 1});
    EXPECT_EQ(dst.Pixel(0, 0), c.want) << c.what;
    EXPECT_EQ(dst.Pixel(1, 0), c.want) << c.what;
  }
}

// The right and bottom edges of src are exclusive, so {0, 0, 3, 3} is nine pixels.
struct ClipCase {
  const char* what;
  int dx, dy;
  Rect src;
  int changed;  // pixels of the 4x4 destination that change
};

// At (-2, -1) only source column 2 with rows 1 and 2 lands inside, so two pixels change. The
// rectangle {1, 1, 4, 4} is cut to the 2 x 2 pixels the source really has.
TEST(Raster, CopiesClipAtBothPictures) {
  // Source 3x3 of colour 1; destination 4x4 of colour 0.
  const ClipCase cases[] = {
      {"inside", 0, 0, {0, 0, 3, 3}, 9},
      {"past the right and bottom edge", 2, 2, {0, 0, 3, 3}, 4},
      {"past the left and top edge", -2, -1, {0, 0, 3, 3}, 2},
      {"wholly outside", 10, 0, {0, 0, 3, 3}, 0},
      {"source reaching past its picture", 0, 0, {1, 1, 4, 4}, 4},
      {"source left of its picture", 0, 0, {-2, 0, 1, 1}, 1},
      {"empty rectangle", 0, 0, {0, 0, 0, 3}, 0},
  };
  for (const auto& c : cases) {
    Bitmap dst(4, 4, 0), src(3, 3, 1);
    CopyRect(dst, c.dx, c.dy, src, c.src);
    int changed = 0;
    for (uint32_t p : dst.Pixels()) changed += p == 1;
    EXPECT_EQ(changed, c.changed) << c.what;
  }
}

TEST(Raster, SourceOutsideItsPictureLeavesDestinationAlone) {
  Bitmap dst(3, 1, 7), src(1, 1, 1);
  // Source column 0 is the second column of the rectangle, so it lands at x = 1. Cutting the
  // source on the left must shift the destination as well, or the pixel would land at 0.
  CopyRect(dst, 0, 0, src, {-1, 0, 2, 1});
  EXPECT_EQ(dst.Pixel(0, 0), 7u);
  EXPECT_EQ(dst.Pixel(1, 0), 1u);
  EXPECT_EQ(dst.Pixel(2, 0), 7u);
}

TEST(Raster, BrushCopyReplacesOnlyTheExactKey) {
  Bitmap src(3, 1);
  src.SetPixel(0, 0, kWhite);
  src.SetPixel(1, 0, 0xFEFFFF);
  src.SetPixel(2, 0, 0x102030);
  Bitmap dst(3, 1, 0x555555);
  dst.brush = kBlack;
  BrushCopy(dst, 0, 0, src, {0, 0, 3, 1}, kWhite);
  EXPECT_EQ(dst.Pixel(0, 0), kBlack);
  EXPECT_EQ(dst.Pixel(1, 0), 0xFEFFFFu);
  EXPECT_EQ(dst.Pixel(2, 0), 0x102030u);
}

TEST(Raster, MonoPictureStaysBlackAndWhite) {
  Bitmap b(2, 1);
  b.SetPixel(0, 0, kWhite);
  b.SetPixel(1, 0, kBlack);
  b.ReduceToMono();
  EXPECT_EQ(b.Pixel(0, 0), kWhite);
  EXPECT_EQ(b.Pixel(1, 0), kBlack);
  Bitmap grey(2, 1, 0x202020);
  // Black OR 0x202020 is 0x202020, whose channel sum of 96 is too dark for white, so the reduced
  // picture keeps its black pixel.
  b.mode = CopyMode::SrcPaint;
  CopyRect(b, 0, 0, grey, {0, 0, 2, 1});
  EXPECT_EQ(b.Pixel(0, 0), kWhite);
  EXPECT_EQ(b.Pixel(1, 0), kBlack);
}

// A pixel turns white from a channel sum of 384 (half of the brightest) up, however the sum
// is shared between the channels; the fill of a reduced picture follows the same rule.
TEST(Raster, MonoThresholdIsAChannelSumOf384) {
  struct Case {
    uint32_t colour;
    uint32_t mono;
  };
  // The sums sit on both sides of the limit: 0x808080 gives 3 * 128 = 384 and turns white,
  // 0x7F8080 gives 383 and turns black.
  const Case cases[] = {
      {0x808080, kWhite}, {0x7F8080, kBlack}, {0x80807F, kBlack}, {0xFF8100, kWhite},
      {0xFF8000, kBlack}, {0x0081FF, kWhite}, {0x0080FF, kBlack}, {0x81FF00, kWhite},
  };
  for (const Case& c : cases) {
    Bitmap b(1, 1, c.colour);
    b.ReduceToMono();
    EXPECT_EQ(b.Pixel(0, 0), c.mono) << std::hex << c.colour;
    // The picture stays reduced through SetSize, so the new fill colour is turned to black or
    // white too.
    b.SetSize(1, 1, c.colour);
    EXPECT_EQ(b.Pixel(0, 0), c.mono) << "fill " << std::hex << c.colour;
  }
}

TEST(Raster, DamageRecordsTheClippedDestination) {
  std::vector<Rect> damage;
  Bitmap dst(10, 10);
  dst.damage = &damage;
  Bitmap src(4, 4);
  // The copy would cover x 8 to 12 and y -1 to 3; cut to the 10 x 10 picture this is {8, 0, 10,
  // 3}. The next copy lies wholly outside and must add no entry.
  CopyRect(dst, 8, -1, src, {0, 0, 4, 4});
  CopyRect(dst, 20, 20, src, {0, 0, 4, 4});
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0], (Rect{8, 0, 10, 3}));
}

}  // namespace
}  // namespace marovane

namespace marovane {
namespace {

TEST(Raster, MaskedCopyEqualsOrThenAnd) {
  Bitmap sheet(4, 2), base(6, 3);
  const uint32_t sheetColours[] = {kWhite, 0x123456, 0xFEFFFF, kBlack};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) sheet.SetPixel(x, y, sheetColours[(x + y) % 4]);
  const MaskBitmap mask = SpriteMask(sheet, 4, 2);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) base.SetPixel(x, y, uint32_t(0x010203 * (x + 7 * y)));
  // The 3 x 2 source area lands once fully inside the 6 x 3 base and three times across an edge,
  // so both routes have to clip alike.
  for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 2}, {-2, -1}, {5, 0}}) {
    Bitmap fused = base, twoPass = base;
    MaskedCopy(fused, dx, dy, mask, sheet, {1, 0, 4, 2});
    // The OR must come first. It turns drawn pixels white, and the AND then puts the sheet's
    // colour there; background pixels meet black and then white and stay as they were. In the
    // other order drawn pixels would end up white.
    twoPass.mode = CopyMode::SrcPaint;
    CopyRect(twoPass, dx, dy, mask, {1, 0, 4, 2});
    twoPass.mode = CopyMode::SrcAnd;
    CopyRect(twoPass, dx, dy, sheet, {1, 0, 4, 2});
    EXPECT_TRUE(fused.SamePixels(twoPass)) << dx << "," << dy;
  }
}

// A mask as a copy source is the black-and-white true-colour picture it stands for, in every
// copy mode and onto a reduced picture too.
TEST(Raster, MaskCopiesAsItsTrueColourPicture) {
  Bitmap sheet(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) sheet.SetPixel(x, y, (x * y) % 3 == 0 ? kWhite : 0x3060C0);
  const MaskBitmap mask = SpriteMask(sheet, 5, 3);
  Bitmap asColour(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) asColour.SetPixel(x, y, sheet.Pixel(x, y) == kWhite ? kBlack : kWhite);
  // The copies below prove something only if both sources start out equal, so a difference here
  // ends the test.
  ASSERT_TRUE(mask.SamePixels(asColour));
  for (bool mono : {false, true})
    for (CopyMode m : {CopyMode::SrcCopy, CopyMode::SrcPaint, CopyMode::SrcAnd, CopyMode::MergePaint}) {
      Bitmap a(7, 4), b;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) a.SetPixel(x, y, uint32_t(0x0A1B2C * (x + 3 * y)));
      if (mono) a.ReduceToMono();
      b = a;
      a.mode = b.mode = m;
      CopyRect(a, 3, 2, mask, {1, 0, 5, 3});
      CopyRect(b, 3, 2, asColour, {1, 0, 5, 3});
      EXPECT_TRUE(a.SamePixels(b)) << int(m) << " mono " << mono;
    }
}

}  // namespace
}  // namespace marovane

namespace marovane {
namespace {

// Both the move constructor and the move assignment must leave the source empty, so that it does
// not claim a size for pixels it has handed over.
TEST(Raster, AMovedFromPictureIsEmpty) {
  Bitmap a(5, 3, 0x123456);
  Bitmap b(std::move(a));
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
  EXPECT_EQ(b.Width(), 5);
  Bitmap c;
  c = std::move(b);
  EXPECT_TRUE(b.IsEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(c.Pixel(4, 2), 0x123456u);
}

}  // namespace
}  // namespace marovane
