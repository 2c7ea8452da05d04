// The roaming tick: the cursor steered by the arrow keys, the characters wandering, fleeing and
// coming, and the two ways a character is caught.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"

namespace marovane {

namespace {
constexpr int kNearBox = 90;           // |dx| < 90 and |dy| < 90: the character flees
constexpr int kSteerRadius2 = 28900;   // 170 squared: inside it a wall is run along
constexpr int kCatchRadius2 = 625;     // 25 squared
constexpr int kKeepHeading2 = 16;      // within 4 pixels a fleeing character keeps its heading
constexpr int kForm3Lift = 28;         // the ready catch holds the character above the cursor

int Abs(int v) { return v < 0 ? -v : v; }
}  // namespace

// Intended: the keys are polled once a tick, so a key pressed and released between two ticks
// is not seen.
int TMarovaneFm::ReadArrowKeys() {
  int sum = 0;
  if (Input.Held(PolledKey::Left)) sum -= 1;
  if (Input.Held(PolledKey::Right)) sum += 1;
  if (Input.Held(PolledKey::Up)) sum -= 10;
  if (Input.Held(PolledKey::Down)) sum += 10;
  if (!GameHasFocus()) return -1;
  switch (sum) {  // opposite keys cancel
    case -11: return 7;
    case -10: return 0;
    case -9: return 1;
    case -1: return 6;
    case 1: return 2;
    case 9: return 5;
    case 10: return 4;
    case 11: return 3;
    default: return -1;
  }
}

void TMarovaneFm::RoamTick() {
  // 1. Put back what last tick's sprites covered.
  for (int s = 0; s <= CharCount; ++s) RestoreUnder(s);

  // 2. Intended: the cursor freezes on frame 0 while the ready character is coming.
  if (IdleTicks < IdleLimit) {
    if (++ObjAnim[0] > 3) ObjAnim[0] = 0;
  } else {
    ObjAnim[0] = 0;
  }

  // 3.-4. The keys and the cursor's step; still ticks count only while someone is ready.
  ObjDir[0] = ReadArrowKeys();
  if (ObjDir[0] != -1) {
    StepObject(0, ObjDir[0]);
    IdleTicks = 0;
  } else if (ReadyChar > 0 && IdleTicks < IdleLimit) {
    ++IdleTicks;
  }

  // 5.
  FollowCamera();

  // 6. The characters, each seeing the cursor where it now stands.
  for (int c = 1; c <= CharCount; ++c) {
    if (++ObjAnim[c] > 1) ObjAnim[c] = 0;
    const int dx = ObjX[0] - ObjX[c];
    const int dy = ObjY[0] - ObjY[c];
    const int adx = Abs(dx), ady = Abs(dy);
    const int d2 = dx * dx + dy * dy;
    if (IdleTicks >= IdleLimit && c == ReadyChar) {
      // Intended: ChaseTicks is not reset when the coming ends; the next coming goes on counting.
      if (++ChaseTicks >= ReaimPeriod) {
        ObjDir[c] = (HeadingAway(dx, dy) + 4) % 8;
        ChaseTicks = 0;
      }
      StepObject(c, ObjDir[c]);
      ClampToWorld(ObjX[c], ObjY[c]);
    } else if (adx < kNearBox && ady < kNearBox) {
      StepObject(c, ObjDir[c]);
      const bool met = EvadeAtEdge(ObjX[c], ObjY[c], ObjDir[c]);
      if (!met && d2 > kKeepHeading2) ObjDir[c] = HeadingAway(dx, dy);
    } else {
      StepObject(c, ObjDir[c]);
      MaybeTurn(c);
      if (d2 < kSteerRadius2)
        SteerAtEdge(ObjX[c], ObjY[c], ObjDir[c], adx, ady);
      else
        ReflectAtEdge(ObjX[c], ObjY[c], ObjDir[c]);
    }
  }

  // 7.
  for (int s = 0; s <= CharCount; ++s) SaveUnder(s);

  // 8. Intended: the tick that fills gauge B catches nothing; the next one can.
  if (GaugeB < kGaugeBBound) {
    SetGaugeB(1, Window());
    return;
  }
  if (ObjDir[0] >= 0) {
    // Moving: the first character near the point just ahead of the cursor. A wall that held
    // the cursor in place does not stop the catch.
    const Vec2 ahead = DirVec[static_cast<size_t>(ObjDir[0])];
    const int px = ObjX[0] + ahead.dx;
    const int py = ObjY[0] + ahead.dy;
    for (int c = 1; c <= CharCount; ++c) {
      const int ex = ObjX[c] - px, ey = ObjY[c] - py;
      if (ex * ex + ey * ey < kCatchRadius2) {
        CatchForm1(c);
        return;
      }
    }
  } else if (IdleTicks >= IdleLimit && ReadyChar > 0) {
    const int r = ReadyChar;
    const int ex = ObjX[r] - ObjX[0], ey = ObjY[r] - ObjY[0];
    if (ex * ex + ey * ey < kCatchRadius2) CatchForm3(r);
  }
}

void TMarovaneFm::CatchForm1(int c) {
  const int s = CarriedSlot(c, 1);
  SelChar = c;
  Active = s;
  CarryTicks = 0;
  ObjAnim[s] = 0;
  ObjX[s] = ObjX[c];
  ObjY[s] = ObjY[c];
  ObjDir[s] = ObjDir[0];
  SaveUnder(s);
  if (CharFresh[c]) {
    Mood = 0;
    PlayVoice(Voice::FreshCatch);
  } else {
    Mood = 1;
    PlayVoice(Voice::Catch);
  }
}

void TMarovaneFm::CatchForm3(int r) {
  const int s = CarriedSlot(r, 3);
  SelChar = r;
  Active = s;
  CarryTicks = 0;
  ObjAnim[s] = 0;
  ObjX[s] = ObjX[0];
  ObjY[s] = ObjY[0] - kForm3Lift;
  ClampToWorld(ObjX[s], ObjY[s]);
  ObjDir[s] = 6;
  SaveUnder(s);
  PlayState = 1;
  ChaseTicks = 0;
  StateTicks = 0;
  Mood = 1;
}

}  // namespace marovane
