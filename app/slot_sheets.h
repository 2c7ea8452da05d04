// The sprite sheet of every object slot: its resource, the grid it is cut into, the frame size
// its art is drawn to, and the slot's steps. Start-up loads the sheets and sets the steps from
// this table (FormCreate); the tests and the stand-in catalogue make their pictures from it.
#pragma once

#include <array>
#include <cassert>

#include "app/game_state.h"

namespace marovane {

struct SlotSheet {
  int slot;
  const char* name;    // the "BMP" resource
  int cols, rows;      // the grid
  int frameW, frameH;  // so the stored picture is cols x frameW by rows x frameH
  int step, diagStep;  // ObjStep and ObjDiagStep; the stamp is never moved by heading
};

// In the order start-up loads them: the stamp, the cursor, the characters, the carried forms.
constexpr std::array<SlotSheet, kMaxSlot - kMinSlot + 1> kSlotSheets = {{
    {kStampSlot, "yp", 4, 1, 71, 71, 0, 0},
    {0, "jiki0", 4, 1, 25, 25, 12, 8},
    {1, "jiki1", 4, 2, 103, 140, 6, 4},
    {2, "jiki2", 4, 2, 103, 140, 6, 4},
    {3, "jiki3", 4, 2, 103, 140, 6, 4},
    {CarriedSlot(1, 1), "jiki11", 4, 4, 109, 109, 2, 2},
    {CarriedSlot(2, 1), "jiki12", 4, 4, 109, 109, 2, 2},
    {CarriedSlot(3, 1), "jiki13", 4, 4, 109, 109, 2, 2},
    {CarriedSlot(1, 2), "jiki21", 4, 4, 127, 127, 2, 2},
    {CarriedSlot(2, 2), "jiki22", 4, 4, 127, 127, 2, 2},
    {CarriedSlot(3, 2), "jiki23", 4, 4, 127, 127, 2, 2},
    {CarriedSlot(1, 3), "jiki31", 4, 4, 109, 109, 2, 2},
    {CarriedSlot(2, 3), "jiki32", 4, 4, 109, 109, 2, 2},
    {CarriedSlot(3, 3), "jiki33", 4, 4, 109, 109, 2, 2},
}};

// The row of `slot` (-9..4).
constexpr const SlotSheet& SheetOfSlot(int slot) {
  for (const SlotSheet& s : kSlotSheets)
    if (s.slot == slot) return s;
  assert(!"no such slot");
  return kSlotSheets[0];
}

}  // namespace marovane
