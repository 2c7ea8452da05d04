// The sparks: three small hearts that fly out of the ready character, drawn into the world
// picture only for the moment of a presentation, and the pulse of its ready mark.
#include "app/lunko_u.h"

namespace marovane {

namespace {
constexpr int kDotLeft = 1, kDotTop = 14;  // the dot's colour in the second parts sheet
constexpr int kNoMark = -1;

// Ready-mark frame for each pulse phase; 4 and 5 leave the last frame standing.
constexpr std::array<int, SparkPhaseMax + 1> kMarkFrame = {1, 2, 1, 0, kNoMark, kNoMark};

struct DotCopy {
  int w, h, dx, dy;  // size taken from the dot's colour, and place relative to the centre
};
// Six strips that make a heart, point down, inside the saved block.
constexpr std::array<DotCopy, 6> kDotCopies = {{
    {7, 3, -3, -1},
    {2, 1, -2, -2},
    {2, 1, 1, -2},
    {5, 1, -2, 2},
    {3, 1, -1, 3},
    {1, 1, 0, 4},
}};
}  // namespace

void TMarovaneFm::UpdateSparks() {
  if (ReadyChar <= 0) return;
  if (++SparkPhase > SparkPhaseMax) SparkPhase = 0;
  if (const int frame = kMarkFrame[static_cast<size_t>(SparkPhase)]; frame != kNoMark)
    DrawReadyMark(frame);

  for (int k = 0; k <= SparkLast; ++k) {
    const size_t i = static_cast<size_t>(k);
    if (SparkAge[i] == 0) {
      // While the ready character is carried the sparks come from its carried form.
      const int o = (Active < 0 && SelChar == ReadyChar) ? Active : ReadyChar;
      const bool launch = (o > 0 && Random(4) == 0) || (k == 0 && Random(6) == 0) ||
                          (ObjAnim[Active] != kPaceReady && Random(2) == 0);
      if (!launch) continue;
      SparkX[i] = ObjX[o];
      SparkY[i] = ObjY[o];
      SparkDX[i] = 1;
      SparkDY[i] = 1;
      if (Random(2) == 0)
        SparkDX[i] = 2;
      else
        SparkDY[i] = 2;
      if (Random(2) == 0) SparkDX[i] = -SparkDX[i];
      if (Random(2) == 0) SparkDY[i] = -SparkDY[i];
      const int g = Random(17) + 3;
      SparkX[i] += SparkDX[i] * g + 5 - Random(11);
      SparkY[i] += SparkDY[i] * g + 5 - Random(11);
      MoveSpark(k);
      SparkAge[i] = 1;
    } else if (SparkAge[i] < kSparkFlight) {
      MoveSpark(k);
      ++SparkAge[i];
    } else {
      SparkAge[i] = 0;  // rests for this presentation
    }
  }
}

void TMarovaneFm::MoveSpark(int k) {
  const size_t i = static_cast<size_t>(k);
  SparkX[i] += SparkDX[i];
  SparkY[i] += SparkDY[i];
  CopyRect(SparkUnder[i], 0, 0, WorldBmp,
           BoxRect(SparkX[i] - kSparkBlockLeft, SparkY[i] - kSparkBlockTop, kSparkBlock, kSparkBlock));
  DrawSparkDot(SparkX[i], SparkY[i]);
}

void TMarovaneFm::DrawSparkDot(int x, int y) {
  for (const DotCopy& c : kDotCopies)
    CopyRect(WorldBmp, x + c.dx, y + c.dy, Parts2Bmp, BoxRect(kDotLeft, kDotTop, c.w, c.h));
}

// In the reverse of the drawing order, so that overlapping sparks give back the exact picture.
void TMarovaneFm::EraseSparks() {
  if (ReadyChar <= 0) return;
  for (int k = SparkLast; k >= 0; --k) {
    const size_t i = static_cast<size_t>(k);
    if (SparkAge[i] != 0)
      CopyRect(WorldBmp, SparkX[i] - kSparkBlockLeft, SparkY[i] - kSparkBlockTop, SparkUnder[i],
               BoxRect(0, 0, kSparkBlock, kSparkBlock));
  }
}

}  // namespace marovane
