// Loading a sound bank of 100 synthesised sounds: unpacking, the manifest,
// each sound's decode, peaks and preview buffer.
#include <benchmark/benchmark.h>

#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"

namespace {

std::vector<uint8_t> hundredSoundBank() {
  klu::sound::SoundBank bank;
  for (uint32_t i = 0; i < 100; i++) {
    klu::sound::BankSound s;
    s.id = i + 1;
    s.name = "sound " + std::to_string(i + 1);
    s.recipe.valid = true;
    s.recipe.preset = int32_t(i % klu::sound::kPresetCount);
    s.recipe.presetSeed = 1000 + i;
    s.recipe.noiseSeed = 77 + i;
    // Passing a copy keeps recipe.presetSeed at 1000 + i whatever presetParams does with its
    // argument.
    uint64_t seed = s.recipe.presetSeed;
    s.recipe.params = klu::sound::presetParams(uint32_t(s.recipe.preset), seed);
    // Rendered from the recipe's own parameters and noise seed, so the stored WAV and recipe
    // agree.
    s.wav = klu::sound::renderSfxWav(s.recipe.params, s.recipe.noiseSeed);
    bank.sounds.push_back(std::move(s));
  }
  return bank.save(1700000000);
}

void BM_Load100SoundBank(benchmark::State& state) {
  // Synthesis and saving happen once, before the loop, so neither is timed.
  const std::vector<uint8_t> bytes = hundredSoundBank();
  for (auto _ : state) {
    // A new bank each pass makes load start from empty; destroying it falls inside the timed loop
    // too.
    klu::sound::SoundBank bank;
    benchmark::DoNotOptimize(bank.load(bytes.data(), bytes.size(), "sounds/sfx.soundbank"));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Load100SoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
