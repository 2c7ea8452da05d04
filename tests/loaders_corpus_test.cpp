// Broken picture files through the readers: cut at every length, with bad headers, with
// absurd sizes and with flipped bytes. They must be refused (or, for JPEG's tolerant
// decoder, give a picture of the declared size) and never crash or take long.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>

#include "gfx/bmp_file.h"
#include "gfx/jpeg_file.h"
#include "gfx/random.h"
#include "testkit/bmp_builder.h"
#include "testkit/jpeg_builder.h"

namespace marovane {
namespace {

using testing::MakeBmp;
using testing::MakeJpeg;

// A picture of `colours` distinct colours, which must be above 0 because it divides. Two colours
// give pure black and white, as a 1-bit file needs. Otherwise colour i is 0x102030 plus i steps of
// 0x010305, so colour 1 is 0x112335. The 12 colours used in most tests fit the 16 entries of a
// 4-bit file.
Bitmap Pattern(int w, int h, int colours) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t i = uint32_t((x * 7 + y * 3) % colours);
      b.SetPixel(x, y, colours == 2 ? (i ? kWhite : kBlack) : i * 0x010305u + 0x102030u);
    }
  return b;
}

// Writes the low byte first, as BMP headers store numbers. The file must already reach past `at` +
// 3; nothing is appended.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  f[at] = uint8_t(v);
  f[at + 1] = uint8_t(v >> 8);
}

// Uses the steady clock, so a change of the system time during a run cannot bend the result.
double SecondsOf(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(BmpCorpus, EveryCutFileIsRefused) {
  for (int bpp : {1, 4, 8, 24}) {
    const auto good = MakeBmp(Pattern(13, 7, bpp == 1 ? 2 : 12), bpp);
    Bitmap out;
    // The whole file must decode first, or the refusals below would prove nothing. It also leaves
    // a picture in `out`, so the first cut shows that a failed read empties it.
    ASSERT_TRUE(DecodeBmp(good, out)) << bpp;
    // The last cut drops a single byte. At 24 bits a row of 13 pixels is 39 bytes padded to 40, so
    // even a missing padding byte is refused.
    for (size_t len = 0; len < good.size(); ++len) {
      const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
      EXPECT_FALSE(DecodeBmp(cut, out)) << bpp << " bpp cut at " << len;
      EXPECT_TRUE(out.IsEmpty());
    }
  }
}

// One header field to overwrite: its offset in the file, its width of 2 or 4 bytes, and the bad
// value.
struct HeaderCase {
  const char* what;
  size_t at;
  int bytes;
  uint32_t value;
};

TEST(BmpCorpus, BadHeadersAreRefused) {
  const HeaderCase cases[] = {
      {"magic", 0, 2, 0x4D43},
      {"planes 0", 26, 2, 0},
      {"16 bits per pixel", 28, 2, 16},
      {"32 bits per pixel", 28, 2, 32},
      {"RLE compression", 30, 4, 1},
      {"bit fields", 30, 4, 3},
      {"width 0", 18, 4, 0},
      {"negative width", 18, 4, uint32_t(-13)},
      {"height 0", 22, 4, 0},
      {"height INT32_MIN", 22, 4, 0x80000000u},
      {"width 20000", 18, 4, 20000},
      {"core header size", 14, 4, 12},
      {"info size past the end", 14, 4, 0x7FFFFFFF},
      {"pixel offset past the end", 10, 4, 0xFFFFFF00u},
      {"more colours than 8 bits hold", 46, 4, 257},
  };
  const auto good = MakeBmp(Pattern(13, 7, 12), 8);
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so just one field is wrong and the refusal can be traced to
    // it.
    auto f = good;
    if (c.bytes == 2)
      Put16(f, c.at, c.value);
    else
      Put32(f, c.at, c.value);
    Bitmap out;
    EXPECT_FALSE(DecodeBmp(f, out)) << c.what;
    EXPECT_TRUE(out.IsEmpty()) << c.what;
  }
}

TEST(BmpCorpus, PaletteIndexBeyondTheTableIsRefused) {
  auto f = MakeBmp(Pattern(13, 7, 4), 8);
  // Offset 46 holds the number of colours used. The pixel offset is left alone, so the pixels
  // still begin behind 256 entries of 4 bytes, at 54 + 1024 = 1078.
  Put32(f, 46, 4);        // a table of 4 colours ...
  f[54 + 4 * 256] = 200;  // ... and a pixel of colour 200
  Bitmap out;
  EXPECT_FALSE(DecodeBmp(f, out));
}

TEST(BmpCorpus, HugeDeclaredSizesAreRefusedAtOnce) {
  const auto good = MakeBmp(Pattern(13, 7, 12), 24);
  // At 24 bits a side of 16384 needs 16384 * 3 * 16384, about 805 million bytes, and the largest
  // side overflows 32-bit sums. The reader has to compare sizes with the file's length before
  // doing work in proportion to them.
  for (uint32_t side : {16384u, 16385u, 0x7FFFFFFFu}) {
    auto f = good;
    Put32(f, 18, side);
    Put32(f, 22, side);
    Bitmap out;
    EXPECT_LT(SecondsOf([&] { EXPECT_FALSE(DecodeBmp(f, out)) << side; }), 0.5);
  }
}

TEST(BmpCorpus, FlippedBytesNeverBreakTheReader) {
  Pcg32 r;
  r.Seed(11);
  for (int bpp : {1, 4, 8, 24}) {
    const auto good = MakeBmp(Pattern(13, 7, bpp == 1 ? 2 : 12), bpp);
    for (int n = 0; n < 2000; ++n) {
      auto f = good;
      // Changes one to four bytes. A place may be hit twice or receive its old value, so some
      // files stay good; that is why both outcomes are accepted, each with its own check. The
      // fixed seed makes a failure repeatable.
      for (int k = r.Below(4) + 1; k > 0; --k)
        f[size_t(r.Below(int(f.size())))] = uint8_t(r.Below(256));
      Bitmap out;
      if (DecodeBmp(f, out)) {
        EXPECT_EQ(out.Pixels().size(), size_t(out.Width()) * size_t(out.Height()));
      } else {
        EXPECT_TRUE(out.IsEmpty());
      }
    }
  }
}

// A JPEG of `w` x `h` whose frame header claims other dimensions.
std::vector<uint8_t> JpegClaiming(uint16_t w, uint16_t h) {
  auto f = MakeJpeg(Pattern(16, 16, 12));
  // Looks for the frame header, marker C0 for baseline or C2 for progressive. Behind the marker
  // come two length bytes and one for precision, then height before width, each high byte first.
  // The bound keeps i + 8 inside the file.
  for (size_t i = 0; i + 8 < f.size(); ++i)
    if (f[i] == 0xFF && (f[i + 1] == 0xC0 || f[i + 1] == 0xC2)) {
      f[i + 5] = uint8_t(h >> 8);
      f[i + 6] = uint8_t(h);
      f[i + 7] = uint8_t(w >> 8);
      f[i + 8] = uint8_t(w);
      return f;
    }
  // Marks the test as failed but still returns the unchanged file, as the caller needs a value.
  ADD_FAILURE() << "no frame header";
  return f;
}

TEST(JpegCorpus, EveryCutFileIsRefused) {
  for (bool grey : {false, true}) {
    const auto good = MakeJpeg(Pattern(40, 24, 12), grey);
    Bitmap out;
    ASSERT_TRUE(DecodeJpeg(good, out));
    for (size_t len = 0; len < good.size(); ++len) {
      const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(len));
      EXPECT_FALSE(DecodeJpeg(cut, out)) << (grey ? "grey" : "colour") << " cut at " << len;
      EXPECT_TRUE(out.IsEmpty()) << len;
    }
  }
}

TEST(JpegCorpus, DeclaredSizesBeyondTheLimitAreRefused) {
  // The rows cover a zero side, a side above 16384, and an area above 4096 * 4096 = 16777216. 4097
  // x 4096 breaks only the last rule, with 16781312 pixels.
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{0, 16}, {16, 0}, {16385, 16}, {16, 16385},
                      {4097, 4096}, {65535, 65535}}) {
    Bitmap out;
    EXPECT_FALSE(DecodeJpeg(JpegClaiming(w, h), out)) << w << "x" << h;
    EXPECT_TRUE(out.IsEmpty());
  }
}

// A few hundred bytes claiming the largest accepted picture end long before it does: refused
// at the first missing row, not decoded as grey for seconds.
TEST(JpegCorpus, AHugeClaimOnATinyFileIsRefusedQuickly) {
  // Both shapes have exactly 16777216 pixels, the most that is accepted, so the size check lets
  // them through and the missing data must stop them.
  for (auto [w, h] : {std::pair<uint16_t, uint16_t>{4096, 4096}, {16384, 1024}}) {
    Bitmap out;
    const auto f = JpegClaiming(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const double s = SecondsOf([&] { EXPECT_FALSE(DecodeJpeg(f, out)) << size; });
    EXPECT_LT(s, 2.0) << w << "x" << h;
    EXPECT_TRUE(out.IsEmpty());
  }
}

TEST(JpegCorpus, FlippedBytesNeverBreakTheDecoder) {
  Pcg32 r;
  r.Seed(12);
  const auto good = MakeJpeg(Pattern(24, 16, 12));
  for (int n = 0; n < 1500; ++n) {
    auto f = good;
    for (int k = r.Below(4) + 1; k > 0; --k)
      f[size_t(r.Below(int(f.size())))] = uint8_t(r.Below(256));
    Bitmap out;
    if (DecodeJpeg(f, out)) {
      // Multiplied as size_t, since damaged dimensions could be large.
      EXPECT_EQ(out.Pixels().size(), size_t(out.Width()) * size_t(out.Height()));
    } else {
      EXPECT_TRUE(out.IsEmpty());
    }
  }
}

}  // namespace
}  // namespace marovane
