// Building, restarting and revealing a stage, and returning a character to its fresh state.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"

namespace marovane {

namespace {

// The hidden picture "a2" sits on a copy of "a1" at this point.
constexpr int kHiddenX = 280, kHiddenY = 115;

}  // namespace

void TMarovaneFm::SetStage(int s) {
  Stage = s;
  const int m = s >= 0 ? s : 0;
  if (Stage < 1) Stage = 1;
  if (Stage > MaxStage) Stage = MaxStage;
  DrawStage();

  if (m > MaxStage) {
    // Past the last stage: the whole hidden picture; the covered cells stay as they are.
    DrawPicture(WorldBmp, 0, 0, RevealBmp);
    NextEnabled = false;
    PrevEnabled = true;
  } else {
    if (m == 0) {
      WorldBmp.Release();
      LoadJpgRes("a1", WorldBmp);
      if (Unlock10)
        for (int c = 1; c <= CharCount; ++c) ResetChar(c);
    }
    if (m == 1) {
      WorldBmp.Release();
      RevealBmp.Release();
      LoadJpgRes("a1", WorldBmp);
      // Only stamping and the last stage show the hidden picture: at start-up it may be made
      // after the first frame (a missing resource still fails here). Nothing draws into the
      // world picture before the first tick, so it is still the one just loaded.
      Res.Find("JPG", "a2");
      StartupWork([this] {
        // A plain copy of the whole world picture onto a new picture of its size.
        RevealBmp = WorldBmp;
        RevealBmp.mode = CopyMode::SrcCopy;
        RevealBmp.brush = kWhite;
        Bitmap hidden;
        LoadJpgRes("a2", hidden);
        DrawPicture(RevealBmp, kHiddenX, kHiddenY, hidden);
      });
    }
    SetCellsGauge(GaugeSetTo(0), Window());
    CellGrid.fill(0);
    NextEnabled = Unlock1000;
    PrevEnabled = true;
  }

  // Every sprite's next restore paints its old save-under off the picture.
  ParkSaveRects();
}

void TMarovaneFm::ResetChar(int c) {
  if (Active == 0 || c != SelChar) {
    Score[c] = 0;
    CharFresh[c] = true;
    DrawCharLabel(c);
    EraseCharScore(c, SkinBmp);
    DrawCharNumbers(c, SkinBmp);
    EraseCharScore(c, Window());
    DrawCharNumbers(c, Window());
  }
  if (Active == 0 && c == SelChar) DrawPortraitIdle(Window());
}

}  // namespace marovane
