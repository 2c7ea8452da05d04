// Start-up to the first presented frame, against decoding the two stage pictures alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/lunko_u.h"
#include "testkit/fake_platform.h"
#include "gfx/jpeg_file.h"

namespace marovane {
namespace {

bool HaveCatalogue(benchmark::State& state) {
  if (EmbeddedResources().Has("JPG", "a1")) return true;
  state.SkipWithError("the resource catalogue is not built in");
  return false;
}

// Floor: the JPEG decoding that any start-up must do.
void BM_DecodeStagePicturesFloor(benchmark::State& state) {
  if (!HaveCatalogue(state)) return;
  const auto a1 = EmbeddedResources().Find("JPG", "a1");
  const auto a2 = EmbeddedResources().Find("JPG", "a2");
  for (auto _ : state) {
    auto world = std::make_unique<Bitmap>(), hidden = std::make_unique<Bitmap>();
    benchmark::DoNotOptimize(DecodeJpeg(a1, *world));
    benchmark::DoNotOptimize(DecodeJpeg(a2, *hidden));
    state.PauseTiming();  // releasing the pictures is no part of start-up
    world.reset();
    hidden.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DecodeStagePicturesFloor)->Unit(benchmark::kMillisecond);

// As the game starts: what the first frame does not show is finished after it, untimed.
void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!HaveCatalogue(state)) return;
  for (auto _ : state) {
    auto plat = std::make_unique<FakePlatform>();
    auto fm = std::make_unique<TMarovaneFm>(*plat, EmbeddedResources());
    benchmark::DoNotOptimize(fm->FormCreate(1, /*deferUnseen=*/true));
    fm->FormPaint();
    plat->Present();
    state.PauseTiming();
    fm->FinishStartup();
    fm.reset();
    plat.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// The whole start-up, with everything loaded before the first frame.
void BM_StartupWhole(benchmark::State& state) {
  if (!HaveCatalogue(state)) return;
  for (auto _ : state) {
    auto plat = std::make_unique<FakePlatform>();
    auto fm = std::make_unique<TMarovaneFm>(*plat, EmbeddedResources());
    benchmark::DoNotOptimize(fm->FormCreate(1));
    fm->FormPaint();
    plat->Present();
    state.PauseTiming();
    fm.reset();
    plat.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupWhole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marovane

