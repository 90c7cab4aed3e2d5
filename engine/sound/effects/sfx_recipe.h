// Sound-effect recipes: the synthesis parameters with their descriptor table,
// the recipe a synthesised sound keeps in its bank, the eight presets and
// their seeded generator, and the recipe's JSON form.
#pragma once

#include <cstdint>
#include <string>

#include "support/json/json_value.h"

namespace klu::sound {

struct SfxParams {
  uint8_t waveform = 0;  // 0 square, 1 sawtooth, 2 triangle, 3 noise
  float attackTime = 0;
  float sustainTime = 0.3f;
  float sustainPunch = 0;
  float decayTime = 0.4f;
  float baseFrequency = 0.3f;
  float minFrequency = 0;
  float frequencySlide = 0;
  float frequencySlideAccel = 0;
  float vibratoDepth = 0;
  float vibratoSpeed = 0;
  float arpeggioMod = 0;
  float arpeggioSpeed = 0;
  float dutyCycle = 0.5f;
  float dutySweep = 0;
  float repeatSpeed = 0;
  float flangerOffset = 0;
  float flangerSweep = 0;
  float lpFilterCutoff = 1.0f;  // 1.0 switches the low-pass off
  float lpFilterSweep = 0;
  float lpFilterResonance = 0;
  float hpFilterCutoff = 0;
  float hpFilterSweep = 0;
  float masterVolume = 0.5f;
};

// One float parameter: its JSON key, the range the editor offers, its field.
struct SfxParamInfo {
  const char* key;
  float min;
  float max;
  float SfxParams::*field;
};

constexpr uint32_t kSfxParamCount = 23;  // float rows; number 23 is the waveform
constexpr uint32_t kPresetCount = 8;

struct Recipe {
  bool valid = false;  // the sound was synthesised and this describes it
  int32_t preset = -1;
  uint32_t presetSeed = 0;
  uint32_t noiseSeed = 0;
  SfxParams params;
};

// Row 0 for an index of 23 or more.
const SfxParamInfo& sfxParamInfo(uint32_t index);

// "" for an index above 7.
const char* presetId(uint32_t index);

// Exact match only; -1 for any other text.
int32_t presetFromId(const std::string& id);

uint64_t splitMix64(uint64_t& state);

// A uniform draw in [0, 1]: the step's top 53 bits as a double, then a float.
float uniformDraw(uint64_t& state);

// Draws a preset's parameters from `state` and leaves it after the last draw;
// indexes above 6 are the random preset.
SfxParams presetParams(uint32_t preset, uint64_t& state);

// Anything but an object leaves every field at its default, not valid.
void readRecipe(Recipe& out, const JsonValue& json);

std::string writeRecipe(const Recipe& recipe);

}  // namespace klu::sound
