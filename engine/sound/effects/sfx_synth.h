// Sound-effect synthesis: a recipe's parameters and noise seed rendered,
// bit for bit the same on every run, to mono 44100 Hz samples or a WAV file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/effects/sfx_recipe.h"

namespace klu::sound {

constexpr int32_t kSfxSampleRate = 44100;
constexpr uint32_t kSfxMaxSamples = 176400;  // four seconds

// Samples in [-1, 1]; `noiseState` is advanced by every noise draw.
std::vector<float> renderSfx(const SfxParams& params, uint64_t& noiseState);

// Renders with a copy of the seed and writes mono 16-bit WAV bytes.
std::vector<uint8_t> renderSfxWav(const SfxParams& params, uint64_t noiseSeed);

}  // namespace klu::sound
