// Movement along the eight headings, the clamp to the world, random turns, the heading away
// from the cursor, and the three rules for a character that meets the picture's border.
#include "app/lunko_u.h"

namespace marovane {

namespace {
constexpr int kTurnOdds = 30;  // one call in 30 turns
}  // namespace

// Intended: heading 0 moves by the diagonal step, so the cursor goes 8 up but 12 down and a
// character 4 up but 6 down.
void TMarovaneFm::StepObject(int slot, int heading) {
  const int s = ObjStep[slot];
  const int d = ObjDiagStep[slot];
  int dx = 0, dy = 0;
  switch (heading) {
    case 0: dy = -d; break;
    case 1: dx = d; dy = -d; break;
    case 2: dx = s; break;
    case 3: dx = d; dy = d; break;
    case 4: dy = s; break;
    case 5: dx = -d; dy = d; break;
    case 6: dx = -s; break;
    case 7: dx = -d; dy = -d; break;
    default: return;  // no direction
  }
  ObjX[slot] += dx;
  ObjY[slot] += dy;
}

void TMarovaneFm::ClampToWorld(int32_t& x, int32_t& y) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x > WorldMaxX) x = WorldMaxX;
  if (y > WorldMaxY) y = WorldMaxY;
}

void TMarovaneFm::MaybeTurn(int slot) {
  if (Random(kTurnOdds) != 0) return;
  if (Random(2) == 0)
    TurnClockwise(ObjDir[slot]);
  else
    TurnCounterClockwise(ObjDir[slot]);
}

// The heading of (-dx, -dy). A diagonal only when the smaller offset is more than two thirds of
// the larger one; ties between the axes count as vertical.
int TMarovaneFm::HeadingAway(int dx, int dy) {
  const int ax = dx < 0 ? -dx : dx;
  const int ay = dy < 0 ? -dy : dy;
  if (ay < ax) {
    if (ay > (2 * ax) / 3) {
      if (dx > 0) return dy > 0 ? 7 : 5;
      return dy > 0 ? 1 : 3;
    }
    return dx > 0 ? 6 : 2;
  }
  if (ax > (2 * ay) / 3) {
    if (dy > 0) return dx > 0 ? 7 : 1;
    return dx > 0 ? 5 : 3;
  }
  return dy > 0 ? 0 : 4;
}

// Near the cursor: run along the wall away from it.
// Intended: in a corner the character faces into a wall and stays pressed into the corner for
// as long as it stays near the cursor.
bool TMarovaneFm::EvadeAtEdge(int32_t& x, int32_t& y, int32_t& h) {
  const int cx = ObjX[0];
  const int cy = ObjY[0];
  bool met = false;
  if (x >= WorldMaxX) {
    h = y > cy ? 4 : 0;
    x = WorldMaxX;
    met = true;
  } else if (x <= 0) {
    h = y > cy ? 4 : 0;
    x = 0;
    met = true;
  }
  if (y >= WorldMaxY) {
    if (met)
      h = 4;
    else
      h = x > cx ? 2 : 6;
    y = WorldMaxY;
    return true;
  }
  if (y <= 0) {
    if (met)
      h = x == 0 ? 6 : 2;
    else
      h = x > cx ? 2 : 6;
    y = 0;
    return true;
  }
  return met;
}

// At middle distance: turn to run along the wall; straight at it, either way with even odds.
void TMarovaneFm::SteerAtEdge(int32_t& x, int32_t& y, int32_t& h, int adx, int ady) {
  if (x >= WorldMaxX) {
    x = WorldMaxX;
    if (y >= WorldMaxY) {
      y = WorldMaxY;
      h = adx > ady ? 0 : 6;
    } else if (y <= 0) {
      y = 0;
      h = adx > ady ? 4 : 6;
    } else if (h == 1) {
      h = 0;
    } else if (h == 2) {
      h = Random(2) == 0 ? 0 : 4;
    } else if (h == 3) {
      h = 4;
    }
  } else if (x <= 0) {
    x = 0;
    if (y >= WorldMaxY) {
      y = WorldMaxY;
      h = adx > ady ? 0 : 2;
    } else if (y <= 0) {
      y = 0;
      h = adx > ady ? 4 : 2;
    } else if (h == 5) {
      h = 4;
    } else if (h == 6) {
      h = Random(2) == 0 ? 0 : 4;
    } else if (h == 7) {
      h = 0;
    }
  } else if (y > WorldMaxY) {
    y = WorldMaxY;
    if (h == 3)
      h = 2;
    else if (h == 4)
      h = Random(2) == 0 ? 2 : 6;
    else if (h == 5)
      h = 6;
  } else if (y < 0) {
    y = 0;
    if (h == 0)
      h = Random(2) == 0 ? 2 : 6;
    else if (h == 1)
      h = 2;
    else if (h == 7)
      h = 6;
  }
}

// Far from the cursor: put back on the border and turned away from the wall; the y rule sees
// the heading the x rule left.
void TMarovaneFm::ReflectAtEdge(int32_t& x, int32_t& y, int32_t& h) {
  static constexpr std::array<int, 8> kOffRight = {7, 7, 6, 5, 5, 5, 6, 7};
  static constexpr std::array<int, 8> kOffLeft = {1, 1, 2, 3, 3, 3, 2, 1};
  static constexpr std::array<int, 8> kOffBottom = {0, 1, 1, 1, 0, 7, 7, 7};
  static constexpr std::array<int, 8> kOffTop = {4, 3, 3, 3, 4, 5, 5, 5};
  auto turn = [&h](const std::array<int, 8>& table) {
    if (h >= 0 && h < 8) h = table[static_cast<size_t>(h)];
  };
  if (x > WorldMaxX) {
    x = WorldMaxX;
    turn(kOffRight);
  } else if (x < 0) {
    x = 0;
    turn(kOffLeft);
  }
  if (y > WorldMaxY) {
    y = WorldMaxY;
    turn(kOffBottom);
  } else if (y < 0) {
    y = 0;
    turn(kOffTop);
  }
}

}  // namespace marovane
