// Start-up to the first presented frame, against decoding the two stage pictures alone.
#include <benchmark/benchmark.h>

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
    Bitmap world, hidden;
    benchmark::DoNotOptimize(DecodeJpeg(a1, world));
    benchmark::DoNotOptimize(DecodeJpeg(a2, hidden));
  }
}
BENCHMARK(BM_DecodeStagePicturesFloor)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstFrame(benchmark::State& state) {
  if (!HaveCatalogue(state)) return;
  for (auto _ : state) {
    FakePlatform plat;
    TMarovaneFm fm(plat, EmbeddedResources());
    benchmark::DoNotOptimize(fm.FormCreate(1));
    fm.FormPaint();
    plat.Present();
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marovane

