// Audio FX: one effect at a time (trim, normalize, fades, pitch, reverb,
// distortion, bitcrush) applied to a 16-bit WAV, giving a mono 16-bit WAV at
// the same rate, or the input itself when the effect cannot apply.
#pragma once

#include <cstdint>
#include <vector>

namespace klu::sound {

constexpr uint32_t kFxKindCount = 8;
constexpr uint32_t kFxParamCount = 10;

struct FxParams {
  float trimStart = 0;     // fraction of the length
  float trimEnd = 1;
  float fadeIn = 0.1f;     // fraction of the length
  float fadeOut = 0.1f;
  float semitones = 0;
  float roomSize = 0.5f;
  float mix = 0.3f;
  float drive = 1;
  float bits = 16;
  float downsample = 1;    // hold length in samples
};

struct FxParamInfo {
  uint32_t kind;  // the effect it belongs to
  const char* key;
  const char* label;
  float min;
  float max;
  float FxParams::*field;
};

// Row 0 for a row of 10 or more.
const FxParamInfo& fxParamInfo(uint32_t row);
// "" above kind 7.
const char* fxKindId(uint32_t kind);
const char* fxKindLabel(uint32_t kind);

// 16-bit PCM only, every frame the mean of its channels; false for what it
// cannot take.
bool readWavMono16(const std::vector<uint8_t>& wav, std::vector<float>& mono, int& rate);

// Four combs and two all-passes over the sound and a tail of half the room.
std::vector<float> reverb(const std::vector<float>& mono, float room, float mix);

std::vector<uint8_t> applyAudioFx(const std::vector<uint8_t>& wav, unsigned kind, const FxParams& params);

}  // namespace klu::sound
