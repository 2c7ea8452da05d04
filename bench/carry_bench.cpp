// A carry tick with its drawing and presentation, against a plain copy of the view alone.
#include <benchmark/benchmark.h>

#include "support/carry_rig.h"

namespace marovane {
namespace {

using testing::CarryRig;

// Floor: the copy of the 643 x 559 view onto the window that every tick makes anyway.
void BM_ViewCopyFloor(benchmark::State& state) {
  CarryRig rig;
  auto& fm = rig.fm;
  for (auto _ : state) {
    CopyRect(fm.Window(), ViewLeft, ViewTop, fm.WorldBmp,
             BoxRect(fm.ScrollX, fm.ScrollY, ViewW, ViewH));
    rig.plat.Present();
    benchmark::DoNotOptimize(fm.Window().Row(ViewTop));
  }
}
BENCHMARK(BM_ViewCopyFloor)->Unit(benchmark::kMicrosecond);

// A carry steered right and left in turn, stamping every eighth tick, with the gauges kept
// from running out so that it never ends.
void BM_CarryTick(benchmark::State& state) {
  constexpr int kLegTicks = 400;  // ticks before the key changes side
  CarryRig rig;
  auto& fm = rig.fm;
  fm.CharFresh[1] = 0;
  rig.CatchPlain(1, 700, 300, 2);
  int tick = 0;
  for (auto _ : state) {
    const bool right = (tick++ / kLegTicks) % 2 == 0;
    rig.plat.Hold(PolledKey::Right, right);
    rig.plat.Hold(PolledKey::Left, !right);
    fm.GaugeB = 20;
    fm.GameTick();
    rig.plat.Present();
    if (fm.Active == 0) {
      state.SkipWithError("the carry ended");
      break;
    }
  }
}
BENCHMARK(BM_CarryTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marovane
