// Bitmap and JPEG readers, the resource lookup, and sprite sheets with their masks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <set>

#include "app/slot_sheets.h"
#include "gfx/bmp_file.h"
#include "gfx/jpeg_file.h"
#include "testkit/bmp_builder.h"
#include "testkit/jpeg_builder.h"
#include "support/form_fixture.h"

namespace marovane {
namespace {

using testing::FixtureCatalogue;
using testing::FormFixture;
using testing::MakeBmp;
using testing::MakeJpeg;

// The index moves by one per pixel and by three per row, so two colours give a checkerboard, and
// with five colours row 1 starts at colours[3]. The list must not be empty, because its size is
// the divisor.
Bitmap Pattern(int w, int h, std::vector<uint32_t> colours) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, colours[(x + 3 * y) % colours.size()]);
  return b;
}

TEST(BmpReader, DecodesEveryUncompressedForm) {
  // BMP rows are padded to a multiple of four bytes, and width 13 needs that padding at each
  // depth: 7 bytes stored as 8 at 4 bits, 13 as 16 at 8 bits, 39 as 40 at 24 bits. White and
  // 0xFEFFFF differ by one step of red, so a reader that rounded colours would fail.
  const Bitmap sixteen = Pattern(13, 5, {0x102030, 0xFFFFFF, 0xFEFFFF, 0x00FF00, 0x800000});
  for (int bpp : {4, 8, 24}) {
    Bitmap out;
    ASSERT_TRUE(DecodeBmp(MakeBmp(sixteen, bpp), out)) << bpp;
    EXPECT_TRUE(out.SamePixels(sixteen)) << bpp;
  }
  const Bitmap mono = Pattern(19, 3, {kBlack, kWhite});
  Bitmap out;
  ASSERT_TRUE(DecodeBmp(MakeBmp(mono, 1), out));
  EXPECT_TRUE(out.SamePixels(mono));
}

TEST(BmpReader, RoundTripsItsOwnWriter) {
  const Bitmap b = Pattern(7, 4, {0x123456, 0xABCDEF, 0x000001});
  const std::string file = EncodeBmp24(b);
  Bitmap out;
  ASSERT_TRUE(DecodeBmp({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, out));
  EXPECT_TRUE(out.SamePixels(b));
}

TEST(BmpReader, RejectsMalformedFilesSafely) {
  // Apart from the empty file, each case spoils this valid file in one place, so a refusal can be
  // put down to that one change.
  const std::vector<uint8_t> good = MakeBmp(Pattern(8, 8, {1, 2, 3}), 4);
  // Returns a patched copy, so good stays intact for the next case. Multi-byte fields are
  // little-endian. Nothing checks the range: the offset plus the number of bytes must stay inside
  // the file.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    auto f = good;
    for (size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // Some values strain the size arithmetic. A height of 0x40000000 rows at 4 bytes each makes 2^32
  // bytes, which wraps to 0 in 32 bits; 0x80000000 is -2^31, whose negation does not fit a 32-bit
  // int.
  const Case cases[] = {
      {"empty", {}},
      {"no magic", with(0, {'X', 'M'})},
      {"info header too large", with(14, {0xFF, 0xFF, 0, 0})},
      {"zero width", with(18, {0, 0, 0, 0})},
      {"negative width", with(18, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"huge height", with(22, {0, 0, 0, 0x40})},
      {"most negative height", with(22, {0, 0, 0, 0x80})},
      {"compressed", with(30, {1, 0, 0, 0})},
      {"odd depth", with(28, {3, 0})},
      {"too many colours", with(46, {0xFF, 0, 0, 0})},
      {"pixels past the end", with(10, {0xF0, 0xFF, 0, 0})},
      {"truncated rows", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
  };
  for (const auto& c : cases) {
    // The target starts with a picture in it, so the emptiness check below shows that a failed
    // decode clears the old content.
    Bitmap out(3, 3);
    EXPECT_FALSE(DecodeBmp(c.file, out)) << c.what;
    EXPECT_TRUE(out.IsEmpty()) << c.what;
  }
}

// The highest index a row may use is the last entry of the declared table: one more fails,
// whether it sits in a whole byte or in the last, partly used one.
TEST(BmpReader, AcceptsIndicesUpToTheLastTableEntryAndNoFurther) {
  // The high half of a byte is the left pixel: 0x10 holds indices 1 and 0, 0x01 holds 0 and 1.
  // With two declared colours index 1 is accepted and 2 refused. At width 3 the second byte
  // carries one pixel, so 0x0F there means index 0 plus an unused half.
  struct Case {
    const char* what;
    int width;
    uint8_t first, second;  // the row's two bytes, four bits a pixel
    uint32_t colours;
    bool ok;
  };
  const Case cases[] = {
      {"the last entry, first pixel", 2, 0x10, 0, 2, true},
      {"one past it, first pixel", 2, 0x20, 0, 2, false},
      {"the last entry, second pixel", 2, 0x01, 0, 2, true},
      {"one past it, second pixel", 2, 0x02, 0, 2, false},
      {"the last entry, partly used byte", 3, 0x00, 0x10, 2, true},
      {"one past it, partly used byte", 3, 0x00, 0x20, 2, false},
      {"the unused half of a partly used byte is ignored", 3, 0x00, 0x0F, 2, true},
      {"a full table takes every index", 2, 0xFF, 0, 16, true},
  };
  for (const Case& c : cases) {
    auto f = MakeBmp(Bitmap(c.width, 1), 4);
    f[46] = static_cast<uint8_t>(c.colours);
    // A single row of 2 or 3 pixels needs 1 or 2 bytes and is padded to 4, so it begins four bytes
    // before the end.
    const size_t row = f.size() - 4;
    f[row] = c.first;
    f[row + 1] = c.second;
    Bitmap out;
    EXPECT_EQ(DecodeBmp(f, out), c.ok) << c.what;
  }
}

TEST(JpegReader, DecodesFullSizeRgb) {
  // The three channels have clearly different values, so swapped red and blue would miss the
  // tolerance of 4 that the lossy format needs.
  const Bitmap b(40, 24, 0x3080C0);
  Bitmap out;
  ASSERT_TRUE(DecodeJpeg(MakeJpeg(b), out));
  ASSERT_EQ(out.Width(), 40);
  ASSERT_EQ(out.Height(), 24);
  const uint32_t p = out.Pixel(20, 12);
  EXPECT_NEAR(int(p >> 16), 0x30, 4);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 0x80, 4);
  EXPECT_NEAR(int(p & 0xFF), 0xC0, 4);
}

TEST(JpegReader, GreyPicturesComeOutAsRgb) {
  Bitmap out;
  ASSERT_TRUE(DecodeJpeg(MakeJpeg(Bitmap(16, 16, 0x808080), true), out));
  const uint32_t p = out.Pixel(3, 3);
  EXPECT_EQ(p >> 16, p & 0xFF);
}

TEST(JpegReader, BrokenDataReturnsInsteadOfExiting) {
  const auto good = MakeJpeg(Bitmap(32, 32, 0x224466));
  // Each length must not exceed the size of good, since the cut is made by moving an iterator that
  // far. Below 100 bytes no picture may come out; for the longer cuts only a normal return is
  // required.
  for (size_t len : {size_t{0}, size_t{1}, size_t{2}, size_t{10}, size_t{100}, good.size() / 2}) {
    Bitmap out;
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
    DecodeJpeg(cut, out);  // a cut stream may still decode with grey fill; it must not crash
    if (len < 100) {
      EXPECT_TRUE(out.IsEmpty()) << len;
    }
  }
  std::vector<uint8_t> garbage(500, 0x5A);
  Bitmap out;
  EXPECT_FALSE(DecodeJpeg(garbage, out));
  auto badMarker = good;
  badMarker[1] = 0x00;  // no start-of-image marker
  EXPECT_FALSE(DecodeJpeg(badMarker, out));
}

TEST(Resources, LookupIgnoresLetterCaseAndNamesWhatIsMissing) {
  FixtureCatalogue cat;
  cat.Add("BMP", "BASE", {1, 2, 3});
  const ResourceStore store = cat.Store();
  for (const char* name : {"base", "BASE", "Base"}) EXPECT_EQ(store.Find("bmp", name).size(), 3u);
  try {
    store.Find("WAV", "z105");
    // Reached only if Find returns for an absent name; it has to throw instead.
    FAIL() << "no error";
  } catch (const MissingResource& e) {
    EXPECT_NE(std::string(e.what()).find("z105"), std::string::npos);
  }
  // BASE exists as a BMP only, so the type is part of the key, and Has answers false where Find
  // would throw.
  EXPECT_FALSE(store.Has("JPG", "base"));
}

struct SheetCase {
  const char* what;
  int w, h, cols, rows;
  int frameW, frameH, hotX, hotY;
};

// Frame size is the sheet size divided by the grid, rounded down, and the hot spot is half a
// frame, rounded down again. For 103 x 30 in a 4 x 4 grid that gives frames of 25 x 7 and a hot
// spot at (12, 3); 3 columns and 2 rows are left over.
TEST(LoadSheet, FramesHotSpotsAndBuffersFollowTheGrid) {
  const SheetCase cases[] = {
      {"cursor", 100, 25, 4, 1, 25, 25, 12, 12},
      {"roaming character", 412, 280, 4, 2, 103, 140, 51, 70},
      {"carried form 1", 436, 436, 4, 4, 109, 109, 54, 54},
      {"carried form 2", 508, 508, 4, 4, 127, 127, 63, 63},
      {"stamp", 284, 71, 4, 1, 71, 71, 35, 35},
      {"not dividing exactly", 103, 30, 4, 4, 25, 7, 12, 3},
  };
  for (const auto& c : cases) {
    FixtureCatalogue cat;
    cat.Add("BMP", "SHEET", MakeBmp(Pattern(c.w, c.h, {kWhite, 0x112233}), 4));
    const ResourceStore store = cat.Store();
    FormFixture f(store);
    f->LoadSheet(1, "sheet", c.cols, c.rows);
    EXPECT_EQ(f->ObjFrameW[1], c.frameW) << c.what;
    EXPECT_EQ(f->ObjFrameH[1], c.frameH) << c.what;
    EXPECT_EQ(f->ObjHotX[1], c.hotX) << c.what;
    EXPECT_EQ(f->ObjHotY[1], c.hotY) << c.what;
    EXPECT_EQ(f->ObjUnder[1].Width(), c.frameW) << c.what;
    EXPECT_EQ(f->ObjUnder[1].Height(), c.frameH) << c.what;
    // The mask covers the whole grid without the leftover edge, 100 x 28 in the last case, while
    // ObjUnder above has the size of one frame.
    EXPECT_EQ(f->ObjMask[1].Width(), c.cols * c.frameW) << c.what;
    EXPECT_EQ(f->ObjMask[1].Height(), c.rows * c.frameH) << c.what;
  }
}

TEST(SlotTable, EverySlotHasOneRowAndTheCarriedSlotsNameCharacterAndForm) {
  std::set<int> slots;
  for (const SlotSheet& s : kSlotSheets) {
    EXPECT_TRUE(slots.insert(s.slot).second) << "slot " << s.slot << " twice";
    // Comparing addresses shows that the lookup returns the table's own row, not merely one with
    // equal content.
    EXPECT_EQ(&SheetOfSlot(s.slot), &s) << s.name;
  }
  // The slots are distinct integers, so this count together with the lowest and highest value
  // leaves no room for a gap.
  EXPECT_EQ(slots.size(), size_t{kMaxSlot - kMinSlot + 1});
  EXPECT_EQ(*slots.begin(), kMinSlot);
  EXPECT_EQ(*slots.rbegin(), kMaxSlot);
  // Form 1 is -c, form 2 -(3 + c), form 3 -(6 + c); each slot gives back its character and form.
  std::set<int> carried;
  for (int m = 1; m <= kCarriedForms; ++m)
    for (int c = 1; c <= CharCount; ++c) {
      // For example, character 3 in form 2 has slot -(3 * 1 + 3) = -6, which must give back 3 and
      // 2 and name the sheet "jiki23".
      const int s = CarriedSlot(c, m);
      EXPECT_EQ(s, -(3 * (m - 1) + c));
      EXPECT_EQ(CarriedChar(s), c) << s;
      EXPECT_EQ(CarriedForm(s), m) << s;
      EXPECT_EQ(SheetOfSlot(s).name, "jiki" + std::to_string(m) + std::to_string(c));
      carried.insert(s);
    }
  EXPECT_EQ(carried.size(), 9u);
}

TEST(SlotTable, TheBuiltInSheetsAreCutExactlyIntoTheTablesFrames) {
  const ResourceStore& art = EmbeddedResources();
  if (!art.Has("BMP", "jiki0")) GTEST_SKIP() << "needs the game's art";
  for (const SlotSheet& s : kSlotSheets) {
    Bitmap sheet;
    ASSERT_TRUE(DecodeBmp(art.Find("BMP", s.name), sheet)) << s.name;
    // LoadSheet would silently drop a remainder, so an exact product is required here.
    EXPECT_EQ(sheet.Width(), s.cols * s.frameW) << s.name;
    EXPECT_EQ(sheet.Height(), s.rows * s.frameH) << s.name;
  }
}

TEST(LoadSheet, MaskIsWhiteExactlyWhereTheSheetIsNotPureWhite) {
  Bitmap sheet(4, 1);
  // Two of the colours are a single step away from white in one channel; a mask made by brightness
  // instead of exact equality would lose them.
  const uint32_t colours[] = {kWhite, 0xFEFFFF, kBlack, 0xFFFFFE};
  for (int x = 0; x < 4; ++x) sheet.SetPixel(x, 0, colours[x]);
  FixtureCatalogue cat;
  cat.Add("BMP", "S", MakeBmp(sheet, 4));
  const ResourceStore store = cat.Store();
  FormFixture f(store);
  f->LoadSheet(0, "s", 1, 1);
  const MaskBitmap& mask = f->ObjMask[0];
  EXPECT_TRUE(mask.IsMono());
  EXPECT_EQ(mask.Pixel(0, 0), kBlack);  // pure white is background
  EXPECT_EQ(mask.Pixel(1, 0), kWhite);  // (254, 255, 255) is drawn
  EXPECT_EQ(mask.Pixel(2, 0), kWhite);
  EXPECT_EQ(mask.Pixel(3, 0), kWhite);
}

TEST(LoadSheet, UndecodablePictureGivesEmptyFrames) {
  FixtureCatalogue cat;
  // The magic is right but the headers are cut off, so the resource is found and the decoding
  // fails. That empties the target and gives zero frame sizes, without an exception.
  cat.Add("BMP", "BROKEN", {'B', 'M', 0, 0});
  const ResourceStore store = cat.Store();
  FormFixture f(store);
  Bitmap target(5, 5);
  EXPECT_FALSE(f->LoadBmpRes("broken", target));
  EXPECT_TRUE(target.IsEmpty());
  f->LoadSheet(2, "broken", 4, 2);
  EXPECT_EQ(f->ObjFrameW[2], 0);
  EXPECT_EQ(f->ObjFrameH[2], 0);
}

TEST(LoadSheet, MissingResourceLeavesTheTargetAlone) {
  FixtureCatalogue cat;
  const ResourceStore store = cat.Store();
  FormFixture f(store);
  Bitmap target(5, 5, 0x123456);
  // Unlike an undecodable picture, a missing one throws, and the target keeps its old size.
  EXPECT_THROW(f->LoadJpgRes("a1", target), MissingResource);
  EXPECT_EQ(target.Width(), 5);
}

}  // namespace
}  // namespace marovane

namespace marovane {
namespace {

// The mask built in one pass equals the step-by-step construction: plain copy, brush copy of
// white to black, then (NOT sheet) OR mask, reduced to 1 bit.
TEST(LoadSheet, DirectMaskEqualsTheStepByStepConstruction) {
  Pcg32 rng;
  rng.Seed(5);
  const uint32_t colours[] = {kWhite, kBlack, 0xFEFFFF, 0xFFFFFE, 0x808080, 0x102030};
  Bitmap sheet(37, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) sheet.SetPixel(x, y, colours[rng.Below(6)]);
  // 37 / 4 = 9 and 23 / 4 = 5, so the frames are 9 x 5 and the last column and the last three rows
  // of the sheet fall away.
  Bitmap steps(36, 20);  // cut to whole frames of a 4 x 4 grid
  const Rect whole{0, 0, 36, 20};
  CopyRect(steps, 0, 0, sheet, whole);
  steps.brush = kBlack;
  BrushCopy(steps, 0, 0, sheet, whole, kWhite);
  // White pixels are black in steps by now, and NOT white is 0, so they stay black. Any other
  // colour is ORed with its own complement and turns white: 0x010000 | 0xFEFFFF = 0xFFFFFF.
  // Reducing to one bit then loses nothing.
  steps.mode = CopyMode::MergePaint;
  CopyRect(steps, 0, 0, sheet, whole);
  steps.ReduceToMono();
  const MaskBitmap direct = SpriteMask(sheet, 36, 20);
  EXPECT_TRUE(direct.IsMono());
  EXPECT_TRUE(direct.SamePixels(steps));
}

}  // namespace
}  // namespace marovane
