// The speed editor: a small number box with up and down arrows, drawn by the game itself.
#include <array>
#include <cstdint>

#include "app/lunko_u.h"
#include "hud/records.h"
#include "hud/skin_layout.h"

namespace marovane {

namespace {

constexpr Rect kBox = {skin::kSpinEdit.left, skin::kSpinEdit.top,
                       skin::kSpinEdit.left + skin::kSpinEdit.w,
                       skin::kSpinEdit.top + skin::kSpinEdit.h};
constexpr int kArrowW = 15;
constexpr int kArrowLeft = kBox.right - kArrowW;
constexpr int kArrowSplit = kBox.top + 10;  // up arrow above, down arrow below
constexpr size_t kMaxTextLength = 11;       // "-2147483648"

constexpr uint32_t kFrameColour = 0x404040, kFieldColour = 0xFFFFFF, kFaceColour = 0xD4D0C8;
constexpr uint32_t kInkColour = 0x000000;

// A 5 x 7 digit font of our own: one row per byte, bit 4 the leftmost pixel.
constexpr int kGlyphW = 5, kGlyphH = 7, kGlyphAdvance = 6, kTextLeft = kBox.left + 4;
constexpr int kTextTop = kBox.top + 7;
constexpr std::array<std::array<uint8_t, kGlyphH>, 11> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
}};
constexpr int kMinusGlyph = 10;
constexpr size_t kVisibleChars = (kArrowLeft - kTextLeft - 2) / kGlyphAdvance;

void Fill(Bitmap& b, const Rect& r, uint32_t colour) {
  Bitmap block(r.Width(), r.Height(), colour);
  CopyRect(b, r.left, r.top, block, {0, 0, r.Width(), r.Height()});
}

void DrawGlyph(Bitmap& b, int x, int y, int glyph) {
  for (int row = 0; row < kGlyphH; ++row)
    for (int col = 0; col < kGlyphW; ++col)
      if (kGlyphs[glyph][row] & (0x10 >> col)) Fill(b, {x + col, y + row, x + col + 1, y + row + 1}, kInkColour);
}

// A triangle of ink pointing up or down, centred in the arrow button.
void DrawArrow(Bitmap& b, int top, int bottom, bool up) {
  const int cx = kArrowLeft + kArrowW / 2, cy = (top + bottom) / 2;
  for (int i = 0; i < 3; ++i) {
    const int y = up ? cy - 1 + i : cy + 1 - i;
    Fill(b, {cx - i, y, cx + i + 1, y + 1}, kInkColour);
  }
}

int32_t Wrapped(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace

void TMarovaneFm::DrawSpinEdit() {
  Bitmap& w = Window();
  if (!SpinEdit1.Visible) {
    CopyRect(w, kBox.left, kBox.top, SkinBmp, kBox);
    return;
  }
  Fill(w, kBox, kFrameColour);
  Fill(w, {kBox.left + 1, kBox.top + 1, kArrowLeft, kBox.bottom - 1}, kFieldColour);
  Fill(w, {kArrowLeft + 1, kBox.top + 1, kBox.right - 1, kArrowSplit}, kFaceColour);
  Fill(w, {kArrowLeft + 1, kArrowSplit + 1, kBox.right - 1, kBox.bottom - 1}, kFaceColour);
  DrawArrow(w, kBox.top + 1, kArrowSplit, true);
  DrawArrow(w, kArrowSplit + 1, kBox.bottom - 1, false);
  // Like an edit box with its caret at the end: the text's last characters stay in sight.
  const std::string& text = SpinEdit1.Text;
  const size_t first = text.size() > kVisibleChars ? text.size() - kVisibleChars : 0;
  int x = kTextLeft;
  for (size_t i = first; i < text.size(); ++i, x += kGlyphAdvance)
    DrawGlyph(w, x, kTextTop, text[i] == '-' ? kMinusGlyph : text[i] - '0');
  if (SpinEdit1.Focused) Fill(w, {x, kTextTop - 1, x + 1, kTextTop + kGlyphH + 1}, kInkColour);
}

bool TMarovaneFm::SpinEditKey(int key, bool shift) {
  std::string& text = SpinEdit1.Text;
  const auto step = [&](int delta) {
    text = std::to_string(Wrapped(int64_t{SpinEdit1.Value} + delta));
  };
  if (key >= '0' && key <= '9' && !shift) {
    if (text.size() >= kMaxTextLength) return true;
    text += static_cast<char>(key);
  } else if (key == vk::kMinus) {
    if (text.size() >= kMaxTextLength) return true;
    text += '-';
  } else if (key == vk::kBack) {
    if (text.empty()) return true;
    text.pop_back();
  } else if (key == vk::kUp) {
    step(1);
  } else if (key == vk::kDown) {
    step(-1);
  } else {
    return false;
  }
  SpinEdit1Change();
  DrawSpinEdit();
  return true;
}

bool TMarovaneFm::SpinEditHit(int x, int y) const {
  return SpinEdit1.Visible && PointInBox(kBox.left, kBox.top, kBox.Width(), kBox.Height(), x, y);
}

bool TMarovaneFm::SpinEditMouseDown(MouseButton button, int x, int y) {
  if (!SpinEditHit(x, y)) return false;
  // Any press on the control is the control's, not the form's.
  if (button == MouseButton::Left) {
    SpinEdit1.Focused = true;
    if (x >= kArrowLeft) {
      const int delta = y < kArrowSplit ? 1 : -1;
      SpinEdit1.Text = std::to_string(Wrapped(int64_t{SpinEdit1.Value} + delta));
      SpinEdit1Change();
    }
    DrawSpinEdit();
  }
  return true;
}

void TMarovaneFm::SpinEdit1Change() {
  // Intended: text that is not an integer reads as 0, so a field being retyped ticks at full
  // speed for a moment.
  SpinEdit1.Value = ParseIniInt(SpinEdit1.Text).value_or(0);
  Speed = static_cast<uint16_t>(SpinEdit1.Value);
}

}  // namespace marovane
