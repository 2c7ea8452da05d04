// Raster pictures: true-colour bitmaps, the copy modes the game draws with, and 1-bit reduction.
// Everything that draws uses them: start-up building the sheets and masks, every tick, the
// paint handler, the input handlers, and the platforms' window surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace marovane {

// Pixels are 0x00RRGGBB. Pure white is the transparent colour of every sprite sheet.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

// A rectangle with exclusive right and bottom edges.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

inline Rect BoxRect(int left, int top, int w, int h) { return {left, top, left + w, top + h}; }

// How a copy combines source and destination, bit by bit over the three channels.
enum class CopyMode {
  SrcCopy,     // dst := src
  SrcPaint,    // dst := dst OR src
  SrcAnd,      // dst := dst AND src
  MergePaint,  // dst := (NOT src) OR dst
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int w, int h, uint32_t fill = kBlack) { SetSize(w, h, fill); }
  // A copy takes the pixels, not the damage list: that belongs to the picture it was set on.
  // A picture that is assigned new pixels keeps its own list and counts as damaged whole.
  Bitmap(const Bitmap& o) : mode(o.mode), brush(o.brush), w_(o.w_), h_(o.h_), mono_(o.mono_),
                            px_(o.px_) {}
  Bitmap(Bitmap&& o) noexcept
      : mode(o.mode), brush(o.brush), w_(o.w_), h_(o.h_), mono_(o.mono_),
        px_(std::move(o.px_)) {
    o.Emptied();
  }
  Bitmap& operator=(const Bitmap& o) {
    if (this != &o) Take(o.mode, o.brush, o.w_, o.h_, o.mono_, std::vector<uint32_t>(o.px_));
    return *this;
  }
  Bitmap& operator=(Bitmap&& o) noexcept {
    if (this != &o) {
      Take(o.mode, o.brush, o.w_, o.h_, o.mono_, std::move(o.px_));
      o.Emptied();
    }
    return *this;
  }

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool IsEmpty() const { return w_ == 0 || h_ == 0; }
  // Sizing keeps no old pixels; the game writes every pixel of a sized picture before reading it.
  // It damages the whole picture.
  void SetSize(int w, int h, uint32_t fill = kBlack);
  void Release() { SetSize(0, 0); mono_ = false; }

  uint32_t Pixel(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  // Single pixels are written only while a picture is being made; they are not damage.
  void SetPixel(int x, int y, uint32_t c) { px_[static_cast<size_t>(y) * w_ + x] = c; }
  uint32_t* Row(int y) { return px_.data() + static_cast<size_t>(y) * w_; }
  const uint32_t* Row(int y) const { return px_.data() + static_cast<size_t>(y) * w_; }
  const std::vector<uint32_t>& Pixels() const { return px_; }

  // The copy mode is a property of the destination; callers set it back to SrcCopy after use.
  CopyMode mode = CopyMode::SrcCopy;
  // Colour that a brush copy puts in place of the key colour.
  uint32_t brush = kWhite;

  // A reduced picture holds only black and white, and stays so under later copies.
  bool IsMono() const { return mono_; }
  void ReduceToMono();

  // When set, every copy onto this picture appends its clipped destination rectangle here
  // (the window surface pushes only what changed; the view copies again only what changed in
  // the world picture).
  std::vector<Rect>* damage = nullptr;
  void DamageAll() {
    if (damage) damage->push_back({0, 0, w_, h_});
  }

  bool SamePixels(const Bitmap& o) const { return w_ == o.w_ && h_ == o.h_ && px_ == o.px_; }

 private:
  int w_ = 0, h_ = 0;
  bool mono_ = false;
  std::vector<uint32_t> px_;

  // A picture whose pixels were moved away is an empty one (0 x 0), not one of stale size.
  void Emptied() {
    w_ = h_ = 0;
    mono_ = false;
    px_.clear();
  }
  void Take(CopyMode m, uint32_t b, int w, int h, bool mono, std::vector<uint32_t>&& px) {
    mode = m;
    brush = b;
    w_ = w;
    h_ = h;
    mono_ = mono;
    px_ = std::move(px);
    DamageAll();
  }
};

// A black-and-white picture, as a sprite mask is once reduced to one bit per pixel: held one
// byte a pixel (1 white, 0 black), a quarter of a true-colour picture's memory. As a copy
// source it gives all bits set for white and all clear for black.
class MaskBitmap {
 public:
  MaskBitmap() = default;
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool IsEmpty() const { return w_ == 0 || h_ == 0; }
  // Made by SpriteMask, a mask counts as reduced; an empty or released one does not.
  bool IsMono() const { return mono_; }
  void Release() { *this = MaskBitmap(); }
  uint32_t Pixel(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x] ? kWhite : kBlack; }
  const uint8_t* Row(int y) const { return px_.data() + static_cast<size_t>(y) * w_; }
  // The same picture as a true-colour one.
  bool SamePixels(const Bitmap& o) const;

 private:
  friend MaskBitmap SpriteMask(const Bitmap& sheet, int w, int h);
  int w_ = 0, h_ = 0;
  bool mono_ = false;
  std::vector<uint8_t> px_;
};

// Copies `src` rectangle `s` onto `dst` at (dx, dy) with dst.mode. Nothing is scaled.
// Pixels whose destination falls outside `dst` are dropped; pixels whose source falls outside
// `src` leave the destination as it was.
void CopyRect(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& s);
void CopyRect(Bitmap& dst, int dx, int dy, const MaskBitmap& src, const Rect& s);
// Draws the whole of `src` at (x, y) with dst.mode.
void DrawPicture(Bitmap& dst, int x, int y, const Bitmap& src);
// The masked copy of a sprite frame in one pass: OR the rectangle `s` of `mask`, then AND the
// same rectangle of `sheet`, onto `dst` at (dx, dy). Where the mask is black and the sheet
// white the destination stays as it was; where the mask is white it takes the sheet's pixel.
// The mask is the sheet cut to whole frames (no larger than the sheet).
void MaskedCopy(Bitmap& dst, int dx, int dy, const MaskBitmap& mask, const Bitmap& sheet,
                const Rect& s);
// The 1-bit mask of a sprite sheet, w x h from its top-left corner: white where the sheet
// holds a sprite pixel, black where it is pure white (the transparent colour).
MaskBitmap SpriteMask(const Bitmap& sheet, int w, int h);
// Plain copy in which every source pixel of exactly `key` becomes dst.brush.
void BrushCopy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& s, uint32_t key);

}  // namespace marovane
