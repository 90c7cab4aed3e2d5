// The parameter table, the preset ids, the generator and the recipe's JSON
// reading and writing.
#include "engine/sound/effects/sfx_recipe.h"

#include <cfloat>

#include "support/json/json_text.h"

namespace klu::sound {

namespace {

// Row order sets both the index for sfxParamInfo and the order of keys in written JSON; reading
// goes by key. The ranges are not applied on reading. The waveform has no row because it is not a
// float. A row too few would still compile and leave a null key at the end.
constexpr SfxParamInfo kParamTable[kSfxParamCount] = {
    {"attackTime", 0, 1, &SfxParams::attackTime},
    {"sustainTime", 0, 1, &SfxParams::sustainTime},
    {"sustainPunch", 0, 1, &SfxParams::sustainPunch},
    {"decayTime", 0, 1, &SfxParams::decayTime},
    {"baseFrequency", 0, 1, &SfxParams::baseFrequency},
    {"minFrequency", 0, 1, &SfxParams::minFrequency},
    {"frequencySlide", -1, 1, &SfxParams::frequencySlide},
    {"frequencySlideAccel", -1, 1, &SfxParams::frequencySlideAccel},
    {"vibratoDepth", 0, 1, &SfxParams::vibratoDepth},
    {"vibratoSpeed", 0, 1, &SfxParams::vibratoSpeed},
    {"arpeggioMod", -1, 1, &SfxParams::arpeggioMod},
    {"arpeggioSpeed", 0, 1, &SfxParams::arpeggioSpeed},
    {"dutyCycle", 0, 1, &SfxParams::dutyCycle},
    {"dutySweep", -1, 1, &SfxParams::dutySweep},
    {"lpFilterCutoff", 0, 1, &SfxParams::lpFilterCutoff},
    {"lpFilterSweep", -1, 1, &SfxParams::lpFilterSweep},
    {"lpFilterResonance", 0, 1, &SfxParams::lpFilterResonance},
    {"hpFilterCutoff", 0, 1, &SfxParams::hpFilterCutoff},
    {"hpFilterSweep", -1, 1, &SfxParams::hpFilterSweep},
    {"flangerOffset", -1, 1, &SfxParams::flangerOffset},
    {"flangerSweep", -1, 1, &SfxParams::flangerSweep},
    {"repeatSpeed", 0, 1, &SfxParams::repeatSpeed},
    {"masterVolume", 0, 1, &SfxParams::masterVolume},
};

constexpr const char* kPresetIds[kPresetCount] = {"pickup", "laser", "explosion", "powerup",
                                                   "hit",    "jump",  "blip",      "random"};

// A seed member: truncated toward zero to 64 bits (saturating, NaN as 0),
// of which the low 32 bits are kept.
uint32_t seedFrom(double d) {
  // Casting NaN or an out-of-range double to an integer is undefined, so these cases are settled
  // before the cast.
  if (!(d == d)) return 0;
  // As a double this literal is 2^63, the first value too large for int64_t. The low half is then
  // 4294967295, while the negative limit below gives 0.
  if (d >= 9223372036854775807.0) return uint32_t(uint64_t(INT64_MAX));
  if (d <= -9223372036854775808.0) return uint32_t(uint64_t(INT64_MIN));
  // Negative and large values wrap: -1 becomes 4294967295 and 4294967297.5 becomes 1.
  return uint32_t(uint64_t(int64_t(d)));
}

// A number beyond the float range becomes the largest float of its sign.
float floatFrom(double d) {
  if (d > FLT_MAX) return FLT_MAX;
  if (d < -FLT_MAX) return -FLT_MAX;
  return float(d);
}

}  // namespace

const SfxParamInfo& sfxParamInfo(uint32_t index) { return kParamTable[index < kSfxParamCount ? index : 0]; }

const char* presetId(uint32_t index) { return index < kPresetCount ? kPresetIds[index] : ""; }

int32_t presetFromId(const std::string& id) {
  for (uint32_t i = 0; i < kPresetCount; i++) {
    if (id == kPresetIds[i]) return int32_t(i);
  }
  return -1;
}

uint64_t splitMix64(uint64_t& state) {
  // Only this addition changes the state; the mixing below shapes the returned value alone.
  // Changing any constant or shift would make stored preset and noise seeds yield different
  // sounds.
  state += 0x9e3779b97f4a7c15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// 53 bits fit a double exactly, but narrowing to float rounds the values nearest the top up to
// 1.0, so callers must allow for 1 itself.
float uniformDraw(uint64_t& state) { return float(double(splitMix64(state) >> 11) * 0x1p-53); }

void readRecipe(Recipe& out, const JsonValue& json) {
  // The reset clears what a reused recipe held and also supplies the defaults that the loop below
  // falls back on.
  out = Recipe{};
  if (json.type != JsonValue::kObject) return;
  out.valid = true;
  out.preset = presetFromId(klu::jsonString(json, "preset", ""));
  out.presetSeed = seedFrom(klu::jsonNumber(json, "presetSeed", 0));
  out.noiseSeed = seedFrom(klu::jsonNumber(json, "noiseSeed", 0));
  double wave = klu::jsonNumber(json, "waveform", 0);
  // 3.7 truncates to 3; 4 and beyond are no waveform.
  out.params.waveform = wave >= 0 && wave < 4 ? uint8_t(wave) : 0;
  for (const SfxParamInfo& row : kParamTable) {
    float& field = out.params.*row.field;
    // The field's current value is the fallback, so a missing masterVolume reads as 0.5 rather
    // than 0.
    field = floatFrom(klu::jsonNumber(json, row.key, field));
  }
}

std::string writeRecipe(const Recipe& recipe) {
  std::string text = "{";
  // A recipe without a preset omits the key, and readRecipe turns the absence back into -1.
  if (recipe.preset >= 0) {
    text += "\"preset\":" + klu::jsonQuote(presetId(uint32_t(recipe.preset))) + ",";
  }
  // Any 32-bit seed fits a double exactly, so seedFrom can restore it unchanged.
  text += "\"presetSeed\":" + std::to_string(recipe.presetSeed);
  text += ",\"noiseSeed\":" + std::to_string(recipe.noiseSeed);
  text += ",\"waveform\":" + std::to_string(unsigned(recipe.params.waveform));
  for (const SfxParamInfo& row : kParamTable) {
    text += ",\"";
    text += row.key;
    text += "\":" + klu::jsonFloatText(recipe.params.*row.field);
  }
  text += "}";
  return text;
}

}  // namespace klu::sound
