// The carry tick: paced moves that stamp, the ready sequence, the release, the carried sprite.
#include "app/lunko_u.h"
#include "carry/gauge_rule.h"

namespace marovane {

namespace {

// Play states: 0 the player steers; the others are the steps of the ready sequence.
constexpr int kSteer = 0;
constexpr int kReadyLeft = 1;
constexpr int kReadyDown = 2;
constexpr int kReadyRight = 3;
constexpr int kReadyScore = 50;

constexpr int kUp = 0, kRight = 2, kDown = 4, kLeft = 6;

// The pacing counter of the carried slot: a stamp resets it, it counts up to 7, then waits at 8.
constexpr int kPaceLast = 7;
constexpr int kWalkFirst = 1, kWalkLast = 5;  // the counter values that take a step

constexpr int kGaugeAMoveGain = 40;
constexpr int kGaugeBRiseChance = 25;
constexpr int kGaugeBFloor = 10;    // a release lifts gauge B to at least this ...
constexpr int kGaugeBCeiling = 18;  // ... and lowers it to at most this
constexpr int kGaugeBLowVoice = 3;  // below this a scoring stamp sounds its warning
constexpr int kCheckChance = 4;     // one stamp in four recounts the target cells

constexpr int kLastEarlyStamp = 6;  // stamps 1..6 of a carry
constexpr int kLastMidStamp = 12;   // stamps 7..12; from 13 on every stamp scores
constexpr int kScoringStamp = 13;

constexpr int kMoodCalm = 1, kMoodPleased = 2, kMoodHappy = 3;

constexpr int kReadyReleaseOffset = 4;  // the cursor starts this far below a ready release

// Ready-sequence timers: a threshold drawn afresh on every ready tick.
constexpr int kLeftBeatBase = 8, kLeftBeatRange = 8;
constexpr int kLeftMinBeats = 10, kLeftTurnChance = 6;
constexpr int kRightBeatBase = 9, kRightBeatRange = 8;
constexpr int kRightMinBeats = 4, kRightTurnChance = 3;
constexpr int kScoreBeat = 2;
constexpr int kScoreMinAwards = 32, kScoreEndChance = 24;

// The new slot of a form change takes over at the place of the old one.
void TakeOver(TMarovaneFm& fm, int from, int to, int heading) {
  fm.Active = to;
  fm.ObjAnim[to] = 0;
  fm.ObjDir[to] = heading;
  fm.ObjX[to] = fm.ObjX[from];
  fm.ObjY[to] = fm.ObjY[from];
}

// Every event of the ready sequence restarts its timer and the pacing counter.
void ReadyEvent(TMarovaneFm& fm) {
  fm.ChaseTicks = 0;
  fm.ObjAnim[fm.Active] = 0;
}

// The timer of a ready step: true when it fires on this ready tick.
bool ReadyTimerFires(TMarovaneFm& fm, int base, int range) {
  if (fm.ChaseTicks + 1 < base + fm.Random(range)) {
    ++fm.ChaseTicks;
    return false;
  }
  ReadyEvent(fm);
  return true;
}

void ReadyLeftTick(TMarovaneFm& fm) {
  if (!ReadyTimerFires(fm, kLeftBeatBase, kLeftBeatRange)) return;
  if (fm.StateTicks + 1 >= kLeftMinBeats && fm.Random(kLeftTurnChance) == 0) {
    fm.StateTicks = 0;
    fm.ObjDir[fm.Active] = kDown;
    fm.PlayVoice(Voice::ReadyTurnDown);
    fm.PlayState = kReadyDown;
    return;
  }
  ++fm.StateTicks;
  if (fm.StateTicks == 2) {
    fm.PlayVoice(Voice::ReadySecondBeat);
  } else if (fm.StateTicks >= 3 && fm.Random(2) == 0) {
    const bool rare = fm.Random(7) == 0;
    fm.PlayVoiceOr(rare, Voice::ReadyBeatRare, Voice::ReadyBeat, Voice::ReadyBeatAlt);
  }
}

void ReadyDownTick(TMarovaneFm& fm) {
  ReadyEvent(fm);
  fm.ObjDir[fm.Active] = kRight;
  fm.PlayVoice(fm.Random(4) == 0 ? Voice::ReadyTurnRightRare : Voice::ReadyTurnRight);
  fm.PlayState = kReadyRight;
}

void ReadyRightTick(TMarovaneFm& fm) {
  if (!ReadyTimerFires(fm, kRightBeatBase, kRightBeatRange)) return;
  if (fm.StateTicks + 1 >= kRightMinBeats && fm.Random(kRightTurnChance) == 0) {
    fm.StateTicks = 0;
    fm.ObjDir[fm.Active] = kUp;
    fm.Mood = kMoodHappy;
    fm.CarryTicks = kScoringStamp;
    fm.PlayState = kReadyScore;
    return;
  }
  ++fm.StateTicks;
  fm.PlayVoice(Voice::ReadyRightBeat);
}

void ReadyScoreTick(TMarovaneFm& fm) {
  if (fm.ChaseTicks + 1 < kScoreBeat) {
    ++fm.ChaseTicks;
    return;
  }
  ReadyEvent(fm);
  fm.AddPoints(fm.SelChar, fm.GainBase + fm.Random(fm.GainRange));
  fm.DrawCharNumbers(fm.SelChar, fm.Window());
  const bool rare = fm.Random(12) == 0;
  fm.PlayVoiceOr(rare, Voice::ReadyAwardRare, Voice::ReadyAward, Voice::ReadyAwardAlt);
  ++fm.StateTicks;
  if (fm.StateTicks >= kScoreMinAwards && fm.Random(kScoreEndChance) == 0) {
    fm.StateTicks = 0;
    fm.ObjDir[fm.Active] = kLeft;
    fm.Mood = kMoodCalm;
    fm.CarryTicks = 0;
    fm.DrawPortraitIdle(fm.Window());
    fm.PlayState = kReadyLeft;
  }
}

// 5. A ready tick without a direction key.
void IdleReadyTick(TMarovaneFm& fm) {
  if (fm.Random(kGaugeBRiseChance) == 0) fm.SetGaugeB(1, fm.Window());
  switch (fm.PlayState) {
    case kReadyLeft: ReadyLeftTick(fm); break;
    case kReadyDown: ReadyDownTick(fm); break;
    case kReadyRight: ReadyRightTick(fm); break;
    case kReadyScore: ReadyScoreTick(fm); break;
    default: break;
  }
}

// A stamp from the 13th of a carry on: points, the heart, and the voice.
void ScoringStamp(TMarovaneFm& fm) {
  const int c = fm.SelChar;
  fm.Mood = kMoodHappy;
  fm.CarryTicks = kScoringStamp;
  fm.AddPoints(c, fm.GainBase + fm.Random(fm.GainRange));
  fm.DrawCharNumbers(c, fm.Window());
  const bool full = fm.RaiseHeart(c);
  if (fm.GaugeB < kGaugeBLowVoice) {
    fm.CellCheckOrDrain();
    fm.PlayVoice(full ? Voice::HeartFull : Voice::ScoreLowGauge);
  } else if (full) {
    // Intended: all three choices are the same clip, but an uncounted check still draws
    // the choice, as every other stamp's voice does.
    const bool counted = fm.CellCheckOrDrain();
    fm.PlayVoiceOr(counted, Voice::HeartFull, Voice::HeartFull, Voice::HeartFull);
  } else {
    const bool counted = fm.CellCheckOrDrain();
    fm.PlayVoiceOr(counted, Voice::ScoreCounted, Voice::Score, Voice::ScoreAlt);
  }
}

// 4.5. What a stamp does, by the carry's stamp count and the character's freshness.
void ReactToStamp(TMarovaneFm& fm) {
  const int c = fm.SelChar;
  const bool fresh = fm.CharFresh[c] != 0;
  if (fm.CarryTicks <= kLastEarlyStamp) {
    const bool counted = fm.CellCheckOrDrain();
    if (fresh)
      fm.PlayVoiceOr(counted, Voice::EarlyFreshCounted, Voice::EarlyFresh, Voice::EarlyFreshAlt);
    else
      fm.PlayVoiceOr(counted, Voice::EarlyCounted, Voice::Early, Voice::EarlyAlt);
  } else if (fm.CarryTicks <= kLastMidStamp) {
    if (fresh) {
      fm.Mood = kMoodHappy;
      fm.CharFresh[c] = 0;
      fm.DrawCharLabel(c);
      fm.Burst();
      fm.CellCheckOrDrain();
      fm.PlayVoice(Voice::NoLongerFresh);
    } else {
      fm.Mood = kMoodPleased;
      const bool counted = fm.CellCheckOrDrain();
      fm.PlayVoiceOr(counted, Voice::MidCounted, Voice::Mid, Voice::MidAlt);
    }
  } else {
    ScoringStamp(fm);
  }
}

// 4. A move with heading d: leave the ready sequence if need be, then stamp.
void MoveAndStamp(TMarovaneFm& fm, int entry, int d, int& h0) {
  if (fm.PlayState > kSteer) {
    fm.PlayState = kSteer;
    // Mended: the form-1 slot is taken from SelChar, the character actually carried.
    // ReadyChar equals it throughout the sequence, but a cleared ready state would make
    // it 0 and hand the carry to the cursor's slot.
    TakeOver(fm, entry, CarriedSlot(fm.SelChar, 1), d);
    h0 = d;
  }
  fm.ObjAnim[fm.Active] = 0;
  fm.ObjDir[fm.Active] = d;
  fm.SetGaugeA(kGaugeAMoveGain, fm.Window());
  fm.StampAt(fm.ObjX[fm.Active], fm.ObjY[fm.Active]);
  ++fm.CarryTicks;
  ReactToStamp(fm);
}

// 6. The steps after a stamp, the camera, and the swap of forms 1 and 2 on a reversal.
void WalkCarried(TMarovaneFm& fm, int entry, int h0) {
  const int s = fm.Active;
  if (kWalkFirst <= fm.ObjAnim[s] && fm.ObjAnim[s] <= kWalkLast) fm.StepObject(s, fm.ObjDir[s]);
  fm.FollowCamera();
  if ((h0 + 8 - fm.ObjDir[s]) % 8 != 4) return;
  const int other = CarriedSlot(CarriedChar(s), CarriedForm(s) == 2 ? 1 : 2);
  TakeOver(fm, entry, other, fm.ObjDir[entry]);
}

// 7. The characters not carried wander on, neither fleeing nor approaching.
void MoveFreeCharacters(TMarovaneFm& fm) {
  for (int c = 1; c <= CharCount; ++c) {
    if (c == fm.SelChar) continue;
    if (++fm.ObjAnim[c] > 1) fm.ObjAnim[c] = 0;
    fm.StepObject(c, fm.ObjDir[c]);
    fm.MaybeTurn(c);
    fm.ReflectAtEdge(fm.ObjX[c], fm.ObjY[c], fm.ObjDir[c]);
  }
}

}  // namespace

void TMarovaneFm::CarryTick() {
  // 1.
  const int entry = Active;
  int h0 = ObjDir[Active];
  RestoreUnder(Active);
  for (int c = 1; c <= CharCount; ++c)
    if (c != SelChar) RestoreUnder(c);
  // 2. Gauge A drains only while the player steers.
  bool exhausted = false;
  if (PlayState == kSteer) {
    SetGaugeA(-1, Window());
    exhausted = GaugeA == 0 || GaugeB == 0;
  }
  // 3.-5. Keys count only on ready ticks.
  // Intended: a key tapped and let go between two ready ticks is never seen.
  if (++ObjAnim[Active] > kPaceLast) {
    ObjAnim[Active] = kPaceReady;
    if (!exhausted) {
      const int d = ReadArrowKeys();
      if (d >= 0)
        MoveAndStamp(*this, entry, d, h0);
      else
        IdleReadyTick(*this);
    }
  }
  // 6. In the ready sequence the carried form stands and the camera stays.
  if (PlayState == kSteer) WalkCarried(*this, entry, h0);
  // 7.-8.
  MoveFreeCharacters(*this);
  SaveUnder(Active);
  for (int c = 1; c <= CharCount; ++c)
    if (c != SelChar) SaveUnder(c);
  // 9. An exhausted carry ends once the character stands still; space ends any tick.
  const bool spaceHeld = GameHasFocus() && Input.Held(PolledKey::Space);
  if ((exhausted && ObjAnim[Active] == kPaceReady) || spaceHeld) ReleaseCarried();
}

bool TMarovaneFm::CellCheckOrDrain() {
  if (Random(kCheckChance) == 0) {
    CountCells();
    return true;
  }
  SetGaugeB(-1, Window());
  return false;
}

void TMarovaneFm::ReleaseCarried() {
  PlayVoice(Voice::Release);
  int offset = 0;
  if (PlayState > kSteer) {
    PlayState = kSteer;
    ObjDir[SelChar] = kUp;
    offset = kReadyReleaseOffset;
  } else {
    ObjDir[SelChar] = ObjDir[Active];
  }
  ObjX[SelChar] = ObjX[Active];
  ObjY[SelChar] = ObjY[Active];
  SaveUnder(SelChar);
  IdleTicks = 0;
  // The cursor starts beside the character, facing away from it, two of its steps off.
  // Intended: it is not clamped here; the next roaming tick's camera brings it inside.
  ObjX[0] = ObjX[Active];
  ObjY[0] = ObjY[Active] + offset;
  ObjDir[0] = (ObjDir[SelChar] + 4) % 8;
  StepObject(0, ObjDir[0]);
  StepObject(0, ObjDir[0]);
  SaveUnder(0);
  Active = 0;
  SetGaugeA(GaugeSetTo(kGaugeABound), Window());
  if (GaugeB < kGaugeBFloor)
    SetGaugeB(GaugeSetTo(kGaugeBFloor), Window());
  else if (GaugeB >= kGaugeBCeiling)
    SetGaugeB(GaugeSetTo(kGaugeBCeiling), Window());
  DrawPortraitIdle(Window());
}

void TMarovaneFm::DrawCarrySprites() {
  DrawCarried();
  for (int c = 1; c <= CharCount; ++c)
    if (c != SelChar) DrawCharacter(c);
}

void TMarovaneFm::DrawCarried() {
  const int s = Active;
  const int k = (ObjAnim[s] % 8) / 2;
  MaskedFrameCopy(s, BoxRect(ObjFrameW[s] * k, ObjFrameH[s] * DirRow[ObjDir[s]], ObjFrameW[s],
                             ObjFrameH[s]));
  if (PlayState != kSteer && PlayState != kReadyScore) return;
  // The portrait animates with the sprite; without points yet it shows its happy face once.
  const bool noScore = Score[SelChar] == 0;
  DrawPortrait(noScore, Mood, k, Window());
  if (noScore && Mood == kMoodHappy) Mood = kMoodCalm;
}

}  // namespace marovane
