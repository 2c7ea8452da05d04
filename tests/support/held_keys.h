// The polled keys an input sample holds, as letters for tables of cases: L, R, U, D, and _
// for space.
#pragma once

#include <string>

#include "shell/platform.h"

namespace marovane {

inline std::string Held(const InputSample& in) {
  std::string s;
  if (in.left) s += "L";
  if (in.right) s += "R";
  if (in.up) s += "U";
  if (in.down) s += "D";
  if (in.space) s += "_";
  return s;
}

}  // namespace marovane
