// The voice clips by the occasions that play them. Clip i is the "WAV" resource "z" + (100 + i),
// opened at start-up; the controls, the catch, the carry's stamps, the ready sequence and the
// release play them through PlayVoice and PlayVoiceOr. Several occasions share a clip, so some
// values have more than one name.
#pragma once

namespace marovane {

enum class Voice : int {
  // A press on a control that acts, any middle-button press, and the keys that click.
  Click = 0,

  // Catching a character with the moving cursor.
  FreshCatch = 16,
  Catch = 5,

  // Stamps 1..6 of a carry: the first clip when the stamp's check counted the cells, else one
  // of the other two.
  EarlyFreshCounted = 2,
  EarlyFresh = 3,
  EarlyFreshAlt = 4,
  EarlyCounted = 5,
  Early = 6,
  EarlyAlt = 7,
  // Stamps 7..12: a fresh character stops being fresh, or the same three-way choice.
  NoLongerFresh = 15,
  MidCounted = 8,
  Mid = 9,
  MidAlt = 10,
  // Stamps from the 13th on, which score.
  ScoreLowGauge = 1,
  HeartFull = 19,
  ScoreCounted = 11,
  Score = 12,
  ScoreAlt = 13,

  // The ready sequence: the beats while facing left, the turns, the beats facing right, the
  // awards facing up.
  ReadySecondBeat = 20,
  ReadyBeatRare = 20,
  ReadyBeat = 5,
  ReadyBeatAlt = 6,
  ReadyTurnDown = 17,
  ReadyTurnRightRare = 12,
  ReadyTurnRight = 13,
  ReadyRightBeat = 17,
  ReadyAwardRare = 19,
  ReadyAward = 21,
  ReadyAwardAlt = 18,

  // The carried character is let go.
  Release = 14,
};

}  // namespace marovane
