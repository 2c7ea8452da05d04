// Every picture the main form owns: the skin, the HUD sheets, the world and hidden pictures,
// the sprite sheets with their masks and save-under buffers, and the sparks' save-unders.
// Start-up loads them (FormCreate), a stage change replaces the world pictures (SetStage),
// ticks and paint draw into them, and the form's destruction releases them. They are kept
// apart from GameState so that a copy or comparison of the state leaves the pixels alone.
#pragma once

#include <array>

#include "app/game_state.h"
#include "gfx/raster.h"

namespace marovane {

struct GamePictures {
  // --- the main form ---
  Bitmap SkinBmp, PortraitBmp, PartsBmp, Parts2Bmp, WorldBmp, RevealBmp;

  // --- object slots: the sheet as loaded, its 1-bit mask, the pixels under the sprite ---
  SlotArray<Bitmap> ObjSheet, ObjMask, ObjUnder;

  // --- sparks: the pixels under each spark while it is drawn ---
  std::array<Bitmap, SparkLast + 1> SparkUnder;
};

}  // namespace marovane
