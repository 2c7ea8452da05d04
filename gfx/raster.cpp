// Rectangle copies with the four copy modes, clipped at both pictures.
#include "gfx/raster.h"

#include <algorithm>
#include <cstring>

namespace marovane {

namespace {

// White starts at a channel average of 128: grey 128 sums to 384 and turns white, while pure red
// sums to 255 and turns black.
uint32_t MonoOf(uint32_t c) {
  const uint32_t sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
  return sum >= 384 ? kWhite : kBlack;
}

// Clips a copy of size w x h from (sx, sy) to (dx, dy) against both pictures.
// Returns false when nothing is left.
bool Clip(const Bitmap& dst, int& dx, int& dy, const Bitmap& src, int& sx, int& sy, int& w,
          int& h) {
  // Works on one axis, moving both starts together so that each pixel keeps its partner. With d =
  // -3, s = 0 and len = 10 the result is d = 0, s = 3 and len = 7. The far edges are cut last,
  // once both starts are zero or more.
  auto clipAxis = [](int& d, int& s, int& len, int dLimit, int sLimit) {
    if (d < 0) { s -= d; len += d; d = 0; }
    if (s < 0) { d -= s; len += s; s = 0; }
    len = std::min({len, dLimit - d, sLimit - s});
    return len > 0;
  };
  return clipAxis(dx, sx, w, dst.Width(), src.Width()) &&
         clipAxis(dy, sy, h, dst.Height(), src.Height());
}

}  // namespace

void Bitmap::SetSize(int w, int h, uint32_t fill) {
  // Negative sizes count as zero. A picture already reduced stays so, which is why the fill is
  // reduced too.
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  px_.assign(static_cast<size_t>(w_) * h_, mono_ ? MonoOf(fill) : fill);
  DamageAll();
}

void Bitmap::ReduceToMono() {
  // Black and white map to themselves, so reducing twice changes nothing.
  for (auto& p : px_) p = MonoOf(p);
  mono_ = true;
}

void CopyRect(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& s) {
  int sx = s.left, sy = s.top, w = s.Width(), h = s.Height();
  if (!Clip(dst, dx, dy, src, sx, sy, w, h)) return;
  for (int y = 0; y < h; ++y) {
    uint32_t* d = dst.Row(dy + y) + dx;
    const uint32_t* p = src.Row(sy + y) + sx;
    // Only the destination's mode counts; the source's is ignored.
    switch (dst.mode) {
      case CopyMode::SrcCopy: std::memcpy(d, p, sizeof(uint32_t) * w); break;
      case CopyMode::SrcPaint: for (int x = 0; x < w; ++x) d[x] |= p[x]; break;
      case CopyMode::SrcAnd: for (int x = 0; x < w; ++x) d[x] &= p[x]; break;
      case CopyMode::MergePaint:
        // The mask keeps the unused top byte clear after the inversion, as comparisons with kWhite
        // need. A white source pixel leaves the destination alone, a black one turns it white.
        for (int x = 0; x < w; ++x) d[x] = (~p[x] & kWhite) | d[x];
        break;
    }
    // Reduction follows the combining, since a colour source can leave values other than black and
    // white.
    if (dst.IsMono())
      for (int x = 0; x < w; ++x) d[x] = MonoOf(d[x]);
  }
  // Records the clipped rectangle; a copy that is clipped away entirely has returned earlier and
  // adds nothing.
  if (dst.damage) dst.damage->push_back({dx, dy, dx + w, dy + h});
}

void DrawPicture(Bitmap& dst, int x, int y, const Bitmap& src) {
  CopyRect(dst, x, y, src, {0, 0, src.Width(), src.Height()});
}

void MaskedCopy(Bitmap& dst, int dx, int dy, const Bitmap& mask, const Bitmap& sheet,
                const Rect& s) {
  int sx = s.left, sy = s.top, w = s.Width(), h = s.Height();
  // A mask is the sheet cut to whole frames, never larger: clipping at it clips at both.
  if (sheet.Width() < mask.Width() || sheet.Height() < mask.Height()) return;
  if (!Clip(dst, dx, dy, mask, sx, sy, w, h)) return;
  for (int y = 0; y < h; ++y) {
    uint32_t* d = dst.Row(dy + y) + dx;
    const uint32_t* m = mask.Row(sy + y) + sx;
    const uint32_t* p = sheet.Row(sy + y) + sx;
    // Both steps are written out here, so dst.mode is neither read nor changed.
    for (int x = 0; x < w; ++x) d[x] = (d[x] | m[x]) & p[x];
    if (dst.IsMono())
      for (int x = 0; x < w; ++x) d[x] = MonoOf(d[x]);
  }
  if (dst.damage) dst.damage->push_back({dx, dy, dx + w, dy + h});
}

Bitmap SpriteMask(const Bitmap& sheet, int w, int h) {
  // Starts all black, so any part reaching beyond the sheet counts as transparent.
  Bitmap mask(w, h);
  const int rows = std::min(h, sheet.Height()), cols = std::min(w, sheet.Width());
  for (int y = 0; y < rows; ++y) {
    const uint32_t* src = sheet.Row(y);
    uint32_t* dst = mask.Row(y);
    // Only exact white is transparent; 0x00FEFEFE already counts as a sprite pixel.
    for (int x = 0; x < cols; ++x) dst[x] = src[x] == kWhite ? kBlack : kWhite;
  }
  // The pixels are black or white by now, so this just marks the mask as reduced.
  mask.ReduceToMono();
  return mask;
}

void BrushCopy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& s, uint32_t key) {
  int sx = s.left, sy = s.top, w = s.Width(), h = s.Height();
  if (!Clip(dst, dx, dy, src, sx, sy, w, h)) return;
  const uint32_t brush = dst.IsMono() ? MonoOf(dst.brush) : dst.brush;
  for (int y = 0; y < h; ++y) {
    uint32_t* d = dst.Row(dy + y) + dx;
    const uint32_t* p = src.Row(sy + y) + sx;
    for (int x = 0; x < w; ++x) {
      // The key is compared with the source pixel before any reduction, so a near match is copied
      // as it is. The copy mode plays no part.
      const uint32_t c = p[x] == key ? brush : p[x];
      d[x] = dst.IsMono() ? MonoOf(c) : c;
    }
  }
  if (dst.damage) dst.damage->push_back({dx, dy, dx + w, dy + h});
}

}  // namespace marovane
