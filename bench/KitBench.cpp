// Measures what the kit does in every game tick: composing the 192 x 192 disc field from three
// picture rectangles (background, a mark frame and a disc frame, the last two see-through) into
// an 8-bit off-screen picture with the old renderer, and starting a sound (which must not block,
// also without an audio device). Also the one-bit copy that a picture button makes of its mask.
//
//   kit_bench [--benchmark_min_time=2]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/TempFolder.h"
#include "harness/WavBytes.h"
#include "platform/pictures/Graphics.h"
#include "platform/pictures/Picture.h"
#include "platform/windows/Runtime.h"
#include "platform/sound/Sound.h"

namespace mawarin {
namespace {

Ref<Picture> Pattern(std::int32_t width, std::int32_t height, std::int32_t step) {
  Ref<Picture> p = Picture::Create(width, height, 32);
  const Ref<Graphics> g = p->Graphics();
  for (std::int32_t x = 0; x < width; x += step) {
    g->SetForeColor(RGB((x * 7) % 256, (x * 3) % 256, 200));
    g->FillRect(x, x % height, step / 2 + 1, height / 2);
  }
  return p;
}

void ComposeField(benchmark::State& state) {
  const Ref<Picture> back = Pattern(192, 192, 6);
  const Ref<Picture> marks = Pattern(4096, 128, 10);
  const Ref<Picture> wheels = Pattern(3072, 192, 8);
  marks->SetTransparent(1);
  wheels->SetTransparent(1);
  const Ref<Picture> field = Picture::Create(192, 192, 8);
  const Ref<Graphics> g = field->Graphics();
  g->SetUseOldRenderer(true);

  std::int32_t position = 0;
  for (auto _ : state) {
    g->DrawPicture(back, 0, 0);
    g->DrawPicture(marks, 32, 32, 128, 128, 128 * position, 0, 128, 128);
    g->DrawPicture(wheels, 48, 48, 96, 96, 96 * position, 96, 96, 96);
    position = (position + 1) % 32;
    benchmark::DoNotOptimize(field.Get());
  }
}
BENCHMARK(ComposeField)->Unit(benchmark::kMicrosecond);

void OneBitMaskCopy(benchmark::State& state) {
  const Ref<Picture> mask = Pattern(80, 40, 4);
  for (auto _ : state) {
    Ref<Picture> copy = Picture::Create(80, 40, 1);
    copy->Graphics()->SetUseOldRenderer(true);
    copy->Graphics()->DrawPicture(mask, 0, 0);
    benchmark::DoNotOptimize(copy.Get());
  }
}
BENCHMARK(OneBitMaskCopy)->Unit(benchmark::kMicrosecond);

void PlaySound(benchmark::State& state) {
  // A mono 16-bit file of a tenth of a second.
  const harness::TempFolder folder("mawarin-kit-bench");
  const Ref<Sound> sound = Sound::Open(folder.Write("sound.wav", harness::wav::ShortMono(16, 1, 800)));
  if (!sound) {
    state.SkipWithError("the WAV file did not load");
    return;
  }
  for (auto _ : state) {
    sound->SetVolume(50);
    sound->Play();
  }
}
BENCHMARK(PlaySound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mawarin

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  mawarin::StartRuntime(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mawarin::StopRuntime();
  return 0;
}
