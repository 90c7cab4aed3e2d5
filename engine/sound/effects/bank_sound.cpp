// One sound of a sound bank: what its WAV bytes give for drawing and
// previewing, and whether they are still what its recipe renders.
#include <cstring>

#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"

namespace klu::sound {

void BankSound::refresh() {
  duration = 0;
  sampleRate = 0;
  channels = 0;
  peaks.clear();
  preview.reset();
  SampleBuffer buffer;
  if (!decodeWav(wav.data(), wav.size(), buffer)) return;
  const uint32_t frames = uint32_t(buffer.frames());
  duration = buffer.sampleRate == 0 ? 0.0f : float(frames) / float(buffer.sampleRate);
  sampleRate = buffer.sampleRate;
  channels = buffer.channels;
  peaks = klu::sound::peaks(buffer.samples.data(), frames, channels, kBankPeakBuckets, true);
  preview = toStereo44k(buffer.samples.data(), frames, channels, uint32_t(buffer.sampleRate));
}

bool BankSound::matchesRecipe() {
  if (!recipe.valid) return false;
  if (recipeMatch == -1) recipeMatch = renderSfxWav(recipe.params, recipe.noiseSeed) == wav ? 1 : 0;
  return recipeMatch == 1;
}

int BankSound::origin() const {
  const std::string text = klu::jsonString(extra, "origin", "");
  if (text == "recorded") return 1;
  if (text == "imported") return 2;
  return 0;
}

}  // namespace klu::sound
