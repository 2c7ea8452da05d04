// A text dump of the whole GameState and of the pictures' sizes, one `name=value` per line,
// and a field-by-field diff of two dumps: scenario tests and the simulator compare states
// through it, after any tick or event they choose.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_pictures.h"
#include "app/game_state.h"
#include "app/lunko_u.h"

namespace marovane {

// Every named value of the state in a fixed order. Pictures appear as their size only
// (`WorldBmp=1538x686`); the world picture's pixels also as a hash (`WorldHash=`), so paint
// left behind by a sprite shows up.
std::string DumpState(const GameState& s, const GamePictures& p);
inline std::string DumpState(const TMarovaneFm& fm) { return DumpState(fm, fm); }

// FNV-1a over a picture's size and pixels.
uint64_t HashPixels(const Bitmap& b);

// One line per name whose value differs (`ObjX[-3]: 5 -> 7`), in the order of `a`, then names
// found only in `b`. Empty when the dumps agree.
std::string DiffDumps(const std::string& a, const std::string& b);

}  // namespace marovane
