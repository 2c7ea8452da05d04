// The native benchmark's roaming tick (bench/world_bench.cpp, BM_RoamingTick/1) as a plain
// program, so that the same code can be timed as wasm under node: the game's share of a
// page's tick, apart from the page's presentation. Prints the mean microseconds per tick.
#include <chrono>
#include <cstdio>

#include "support/world_fixture.h"

int main() {
  using namespace marovane;
  testing::WorldFixture f;
  f->Window().damage = nullptr;
  f->ReadyChar = 1;
  const auto sweep = [&f](int tick) {
    const bool right = (tick / 120) % 2 == 0;
    f.plat.Hold(PolledKey::Right, right);
    f.plat.Hold(PolledKey::Left, !right);
    f->GaugeB = 0;
  };
  int tick = 0;
  for (; tick < 500; ++tick) {
    sweep(tick);
    f->GameTick();
  }
  constexpr int kTicks = 20000;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i, ++tick) {
    sweep(tick);
    f->GameTick();
  }
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%.3f\n", us / kTicks);
  return 0;
}
