// The stamp that prints the hidden picture into the world, and the stage's target cells.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"
#include "hud/skin_layout.h"

namespace marovane {

namespace {

constexpr int kStampFrames = 4;

// The cells gauge's strip in PartsBmp is read through a window of the gauge's width.
constexpr int kCellsPerTarget = 5;  // covered pixels per counted cell
constexpr int kNextMarkDimX = 79, kNextMarkLitX = 112, kNextMarkTop = 12;
constexpr int kNextLookEnabled = 1;

int CellIndex(int col, int row) { return col * kCellCols + row; }

}  // namespace

void TMarovaneFm::StampAt(int x, int y) {
  // 1. The cell under the centre; the grid covers far more than the world, and a centre
  //    outside it marks nothing.
  const int col = x / kCellSize, row = y / kCellSize;
  if (0 <= col && col < kCellCols && 0 <= row && row < kCellCols)
    CellGrid[static_cast<size_t>(CellIndex(col, row))] = 1;
  // 2.-4. One of the four shapes, centred on (x, y).
  ObjX[kStampSlot] = x;
  ObjY[kStampSlot] = y;
  const int f = Random(kStampFrames);
  const int w = ObjFrameW[kStampSlot], h = ObjFrameH[kStampSlot];
  const Rect s = BoxRect(w * f, 0, w, h);
  const Rect d = BoxRect(x - ObjHotX[kStampSlot], y - ObjHotY[kStampSlot], w, h);
  ObjRect[kStampSlot] = d;
  // 5.-7. T: the hidden picture inside the shape, white outside it.
  Bitmap t(w, h);
  CopyRect(t, 0, 0, RevealBmp, d);
  t.mode = CopyMode::SrcPaint;
  CopyRect(t, 0, 0, ObjSheet[kStampSlot], s);
  // 8. The shape's area of the world turns white ...
  WorldBmp.mode = CopyMode::SrcPaint;
  CopyRect(WorldBmp, d.left, d.top, ObjMask[kStampSlot], s);
  // 9. ... and takes the hidden picture; outside the shape white AND world keeps the world.
  WorldBmp.mode = CopyMode::SrcAnd;
  CopyRect(WorldBmp, d.left, d.top, t, BoxRect(0, 0, w, h));
  // 10.
  WorldBmp.mode = CopyMode::SrcCopy;
}

void TMarovaneFm::CountCells() {
  // Stage is kept in 1..MaxStage by the stage set-up; any other value counts no row.
  if (Stage < 1 || Stage > static_cast<int>(TargetCells.size())) return;
  int n = 0;
  for (const Cell& cell : TargetCells[static_cast<size_t>(Stage - 1)])
    if (CellGrid[static_cast<size_t>(CellIndex(cell.col, cell.row))] != 0) ++n;
  if (n == CellsDone) return;
  SetCellsGauge(GaugeSetTo(n), Window());
  if (CellsDone == kCellsGaugeBound) {
    NextEnabled = true;
    DrawNextBtn(kNextLookEnabled, Window());
    // A cleared stage is a moment to keep the points: a crash later loses only the next ones.
    SaveRecords(false);
  }
}

void TMarovaneFm::SetCellsGauge(int value, Bitmap& target) {
  ApplyGaugeValue(CellsDone, value, kCellsGaugeBound);
  const SkinBox& g = skin::kCellsGauge;
  CopyRect(target, g.left, g.top, PartsBmp,
           BoxRect(g.w - kCellsPerTarget * CellsDone, 0, g.w, g.h));
  const SkinBox& m = skin::kNextMark;
  const int markX = CellsDone == kCellsGaugeBound ? kNextMarkLitX : kNextMarkDimX;
  CopyRect(target, m.left, m.top, PartsBmp, BoxRect(markX, kNextMarkTop, m.w, m.h));
}

}  // namespace marovane
