// Sound-effect synthesis: 100 recipe sounds of the eight presets, drawn and
// rendered to WAV bytes, as the sound-effect maker does on the window thread.
#include <benchmark/benchmark.h>

#include "engine/sound/effects/sfx_synth.h"

namespace {

void BM_Synthesise100PresetSounds(benchmark::State& state) {
  for (auto _ : state) {
    size_t bytes = 0;
    for (uint32_t i = 0; i < 100; i++) {
      uint64_t seed = 1000 + i;
      klu::sound::SfxParams params = klu::sound::presetParams(i % klu::sound::kPresetCount, seed);
      bytes += klu::sound::renderSfxWav(params, 77 + i).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_Synthesise100PresetSounds)->Unit(benchmark::kMillisecond);

}  // namespace
