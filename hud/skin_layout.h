// The skin's layout: where every element the game draws on the 788 x 567 window stands, the
// controls' hit boxes, and the window's outline. Read by start-up (the window's size, its
// shape, the scan picture), by the drawing of the HUD, gauges and ready marks in ticks and in
// paint, by the mouse and key handlers (hit boxes), and by the speed editor.
#pragma once

#include <vector>

#include "gfx/raster.h"

namespace marovane {

// A box (left, top) w x h covers left <= x < left + w and top <= y < top + h; the form's
// PointInBox tests a point against it.
struct SkinBox {
  int left, top, w, h;
};

struct SkinPoint {
  int x, y;
};

namespace skin {

constexpr int kWidth = 788, kHeight = 567;

// The controls, in the order a press tests them (the character labels come last): three
// painted on the skin itself, then the stage buttons, drawn in their looks.
constexpr SkinBox kMinimise{749, 9, 15, 13};
constexpr SkinBox kClose{766, 5, 17, 17};
constexpr SkinBox kManual{660, 33, 125, 33};  // the title plate
constexpr SkinBox kNextBtn{716, 77, 26, 11};
constexpr SkinBox kPrevBtn{716, 89, 26, 11};

// The stage panel: the current and the highest stage digit, the covered-cells gauge and the
// next mark beside it.
constexpr SkinBox kStageDigit{745, 80, 12, 16};
constexpr SkinBox kMaxStageDigit{768, 80, 12, 16};
constexpr SkinBox kCellsGauge{667, 106, 75, 3};
constexpr SkinBox kNextMark{748, 104, 33, 7};

// The gauge panel.
constexpr SkinBox kGaugeB{701, 130, 79, 6};
constexpr SkinBox kGaugeA{716, 143, 62, 2};

// The three character panels, one row of the same layout per character, 46 pixels apart.
constexpr int kRowPitch = 46;
constexpr int RowTop(int c) { return kRowPitch * c; }
constexpr SkinBox ReadyMark(int c) { return {671, RowTop(c) + 138, 13, 14}; }
// The label is also the character's button.
constexpr SkinBox Label(int c) { return {737, RowTop(c) + 134, 43, 11}; }
constexpr SkinBox HeartBar(int c) { return {691, RowTop(c) + 139, 42, 3}; }
// Numbers are right-aligned: the units digit here, each further digit 7 pixels to its left.
constexpr SkinPoint ScoreUnits(int c) { return {764, RowTop(c) + 146}; }
constexpr SkinPoint TotalUnits(int c) { return {769, RowTop(c) + 156}; }
constexpr int kDigitAdvance = 7;

// The scan panel: the still picture drawn into the skin once, and the portrait strip over it.
constexpr SkinPoint kScanPicture{677, 436};
constexpr SkinBox kPortrait{710, 436, 25, 112};

// The speed editor, hidden until the middle button shows it.
constexpr SkinBox kSpinEdit{680, 336, 65, 21};

// Where the mouse pointer is parked: at start-up and by key A.
constexpr SkinPoint kParkPoint{734, 4};

}  // namespace skin

// The window's outline as a list of boxes whose union is the window. Start-up sets the
// window's shape from it; the window tests compare the real shape with it.
std::vector<Rect> WindowOutline();

}  // namespace marovane
