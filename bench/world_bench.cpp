// A roaming tick with its drawing and presentation, against the floor of one plain copy of the
// 643 x 559 view rectangle, measured in the same run.
#include <benchmark/benchmark.h>

#include "support/world_fixture.h"

namespace marovane {
namespace {

using testing::WorldFixture;

// The cursor sweeps right and left so that the camera scrolls; the gauge never fills.
void HoldSweepKeys(WorldFixture& f, int tick) {
  const bool right = (tick / 120) % 2 == 0;
  f.plat.Hold(PolledKey::Right, right);
  f.plat.Hold(PolledKey::Left, !right);
  f->GaugeB = 0;
}

void BM_ViewCopy(benchmark::State& state) {
  WorldFixture f;
  f->Window().damage = nullptr;
  for (auto _ : state) {
    CopyRect(f->Window(), ViewLeft, ViewTop, f->WorldBmp,
             BoxRect(f->ScrollX, f->ScrollY, ViewW, ViewH));
    benchmark::DoNotOptimize(f->Window().Row(ViewTop));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewCopy);

// range(0): 1 with a ready character, so that the sparks and its coming take part.
void BM_RoamingTick(benchmark::State& state) {
  WorldFixture f;
  f->Window().damage = nullptr;
  f->ReadyChar = static_cast<int32_t>(state.range(0));
  int tick = 0;
  for (auto _ : state) {
    HoldSweepKeys(f, tick++);
    f->GameTick();
    benchmark::DoNotOptimize(f->Window().Row(ViewTop));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RoamingTick)->Arg(0)->Arg(1);

// The same tick without the presentation: what the sprites and the logic cost on their own.
void BM_RoamingTickWithoutView(benchmark::State& state) {
  WorldFixture f;
  int tick = 0;
  for (auto _ : state) {
    HoldSweepKeys(f, tick++);
    f->RoamTick();
    f->DrawRoamSprites();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RoamingTickWithoutView);

}  // namespace
}  // namespace marovane
