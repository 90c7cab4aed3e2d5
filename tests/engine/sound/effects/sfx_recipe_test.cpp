// Sound-effect recipes: the parameter table, preset ids, the seeded preset
// generator against known values, and the recipe's JSON reading and writing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/sound/effects/sfx_recipe.h"
#include "support/json/json_reader.h"

namespace {

using namespace klu::sound;

// Checks recipes from the parameter rows up to the JSON text. The preset generator takes its
// 64-bit state by reference and moves it with each draw, so the tests compare the state left
// behind as well as the parameters, which catches a draw too many or too few. Drawn values are
// held to six known decimals, while repeated runs and written recipes must agree bit for bit. The
// helpers turn text into a JSON value, advance a state by a number of draws and compare parameters
// or recipes.
JsonValue parse(const std::string& text) {
  JsonValue v;
  EXPECT_TRUE(klu::parseJson(text.data(), text.size(), v)) << text;
  return v;
}

// Works on its own copy of the state, so a test can keep the seed and ask where it stands after a
// given number of draws. An equal state then proves the draw count: stepped(1, 5) is 1 plus five
// times the generator's step, modulo 2^64.
uint64_t stepped(uint64_t state, int draws) {
  for (int i = 0; i < draws; i++) splitMix64(state);
  return state;
}

// Field by field: the struct has padding after the waveform.
bool sameBits(const SfxParams& a, const SfxParams& b) {
  // The waveform has no row in the parameter table, so the loop below would miss a difference in
  // it.
  if (a.waveform != b.waveform) return false;
  for (uint32_t i = 0; i < kSfxParamCount; i++) {
    const SfxParamInfo& row = sfxParamInfo(i);
    // Bits are compared instead of values: 0 and -0 count as different, and a NaN equals itself
    // when its bits do.
    if (std::memcmp(&(a.*row.field), &(b.*row.field), sizeof(float)) != 0) return false;
  }
  return true;
}

// The fields are compared even when neither recipe is valid, so a recipe that was reset equals a
// new one only if its preset, seeds and parameters went back to their defaults too.
bool sameBits(const Recipe& a, const Recipe& b) {
  return a.valid == b.valid && a.preset == b.preset && a.presetSeed == b.presetSeed && a.noiseSeed == b.noiseSeed &&
         sameBits(a.params, b.params);
}

}  // namespace

TEST(SfxRecipe, PresetIdsMatchExactly) {
  const char* ids[] = {"pickup", "laser", "explosion", "powerup", "hit", "jump", "blip", "random"};
  for (int32_t i = 0; i < 8; i++) {
    EXPECT_STREQ(presetId(uint32_t(i)), ids[i]);
    EXPECT_EQ(presetFromId(ids[i]), i);
  }
  EXPECT_STREQ(presetId(8), "");
  // The lookup takes exact ids: another case, a trailing space or a longer word gives -1, not the
  // nearest preset.
  for (const char* other : {"Laser", "", "random ", "blips"}) EXPECT_EQ(presetFromId(other), -1) << other;
}

TEST(SfxRecipe, TheTableHoldsTheRowsInTheirOrder) {
  struct Row {
    uint32_t index;
    const char* key;
    float min;
    float max;
  };
  // The table has 23 rows, 0 to 22. Indices 23 and 1000 lie past its end and give the first row,
  // so a bad index still yields a usable reference.
  const Row rows[] = {{0, "attackTime", 0, 1},       {6, "frequencySlide", -1, 1}, {13, "dutySweep", -1, 1},
                      {14, "lpFilterCutoff", 0, 1},  {19, "flangerOffset", -1, 1}, {21, "repeatSpeed", 0, 1},
                      {22, "masterVolume", 0, 1},    {23, "attackTime", 0, 1},     {1000, "attackTime", 0, 1}};
  for (const Row& row : rows) {
    const SfxParamInfo& info = sfxParamInfo(row.index);
    EXPECT_STREQ(info.key, row.key) << row.index;
    EXPECT_EQ(info.min, row.min);
    EXPECT_EQ(info.max, row.max);
  }
  // Every row names a field of its own.
  SfxParams p;
  // The writing loop must finish before the reading loop starts. If two rows named the same field,
  // the later write would replace the earlier value, and reading the earlier row back would show
  // it.
  for (uint32_t i = 0; i < kSfxParamCount; i++) p.*sfxParamInfo(i).field = float(i + 100);
  for (uint32_t i = 0; i < kSfxParamCount; i++) EXPECT_EQ(p.*sfxParamInfo(i).field, float(i + 100));
  // Ties the row numbers to the named members: masterVolume is row 22, so it holds 22 + 100.
  EXPECT_EQ(p.masterVolume, 122.0f);
  EXPECT_EQ(p.repeatSpeed, 121.0f);
}

TEST(SfxRecipe, TheGeneratorDrawsItsKnownNumbers) {
  uint64_t state = 0;
  // The tolerance is half a unit in the sixth decimal, as far as the known values are written out.
  EXPECT_NEAR(uniformDraw(state), 0.883311, 5e-7);
  EXPECT_NEAR(uniformDraw(state), 0.431528, 5e-7);
  // Two draws from state 0 leave twice the step, wrapped modulo 2^64.
  EXPECT_EQ(state, 2 * 0x9e3779b97f4a7c15ull);
}

TEST(SfxRecipe, PickupAndLaserFromStateOne) {
  uint64_t state = 1;
  SfxParams pickup = presetParams(0, state);
  EXPECT_NEAR(pickup.baseFrequency, 0.683281, 5e-7);
  EXPECT_NEAR(pickup.sustainTime, 0.074578, 5e-7);
  EXPECT_NEAR(pickup.decayTime, 0.488401, 5e-7);
  EXPECT_NEAR(pickup.sustainPunch, 0.433308, 5e-7);
  EXPECT_EQ(pickup.attackTime, 0.0f);
  EXPECT_EQ(pickup.arpeggioSpeed, 0.0f);
  EXPECT_EQ(pickup.arpeggioMod, 0.0f);
  // A pickup without an arpeggio takes five draws. The arpeggio fields above are exactly 0 because
  // this seed gives none.
  EXPECT_EQ(state, stepped(1, 5));

  // Starting again from 1 keeps the laser's numbers independent of how many draws the pickup took.
  state = 1;
  SfxParams laser = presetParams(1, state);
  EXPECT_EQ(laser.waveform, 2);
  EXPECT_NEAR(laser.baseFrequency, 0.872891, 5e-7);
  EXPECT_EQ(laser.minFrequency, 0.2f);
  EXPECT_NEAR(laser.frequencySlide, -0.238872, 5e-7);
  EXPECT_NEAR(laser.dutyCycle, 0.438674, 5e-7);
  EXPECT_NEAR(laser.dutySweep, 0.104613, 5e-7);
  EXPECT_NEAR(laser.sustainTime, 0.157102, 5e-7);
  EXPECT_NEAR(laser.decayTime, 0.317599, 5e-7);
  EXPECT_NEAR(laser.flangerOffset, 0.090988, 5e-7);
  EXPECT_NEAR(laser.flangerSweep, -0.106016, 5e-7);
}

TEST(SfxRecipe, PickupTakesSevenDrawsWithItsArpeggio) {
  uint64_t seed = 1;
  SfxParams p;
  uint64_t state = 0;
  for (; seed < 100; seed++) {
    // Each try needs its state set afresh, since presetParams moves it. When the loop breaks, p
    // and state both belong to the seed that gave an arpeggio.
    state = seed;
    p = presetParams(0, state);
    if (p.arpeggioSpeed != 0) break;
  }
  // Without a hit the loop ends with seed at 100 while p and state come from 99, so the checks
  // below would mean nothing.
  ASSERT_LT(seed, 100u);
  // Two draws more than the five of a plain pickup, matching the two arpeggio fields that are now
  // filled.
  EXPECT_EQ(state, stepped(seed, 7));
  EXPECT_GE(p.arpeggioSpeed, 0.5f);
  EXPECT_LE(p.arpeggioSpeed, 0.7f);
  EXPECT_GE(p.arpeggioMod, 0.2f);
}

TEST(SfxRecipe, EveryPresetIsRepeatableAndNineIsRandom) {
  for (uint32_t preset = 0; preset < 10; preset++) {
    for (uint64_t seed : {0ull, 1ull, 77ull, 0xffffffffull}) {
      uint64_t a = seed, b = seed;
      SfxParams pa = presetParams(preset, a);
      SfxParams pb = presetParams(preset, b);
      EXPECT_TRUE(sameBits(pa, pb)) << preset;
      EXPECT_EQ(a, b);
      // Even the shortest preset has to draw at least once, so the state cannot stay at the seed.
      EXPECT_NE(a, seed);
      // Numbers 8 and 9 have no preset of their own and must act as 7 does, in their parameters
      // and in the draws they take.
      if (preset >= 7) {
        uint64_t r = seed;
        SfxParams random = presetParams(7, r);
        EXPECT_TRUE(sameBits(pa, random)) << preset;
        EXPECT_EQ(a, r);
      }
    }
  }
}

TEST(SfxRecipe, ReadingTakesEachMemberAsItsRowSays) {
  struct Case {
    const char* json;
    int32_t preset;
    uint32_t presetSeed;
    uint32_t noiseSeed;
    int waveform;
    float masterVolume;
  };
  // Waveforms lose their fraction (3.7 gives 3), and numbers outside 0 to 3 give 0. Seeds keep
  // their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, while -1 gives 0xffffffff. The huge
  // values fit holding at the 64-bit limits first, whose low halves are 0xffffffff and 0. A volume
  // of 2.5 stays although its row ends at 1, and 1e300 becomes the largest float.
  const Case cases[] = {
      {R"({"waveform":3.7})", -1, 0, 0, 3, 0.5f},
      {R"({"waveform":4})", -1, 0, 0, 0, 0.5f},
      {R"({"waveform":-1})", -1, 0, 0, 0, 0.5f},
      {R"({"waveform":true})", -1, 0, 0, 1, 0.5f},
      {R"({"waveform":"2"})", -1, 0, 0, 0, 0.5f},
      {R"({"presetSeed":4294967297,"preset":"hit"})", 4, 1, 0, 0, 0.5f},
      {R"({"presetSeed":-1,"noiseSeed":12.9})", -1, 0xffffffffu, 12, 0, 0.5f},
      {R"({"presetSeed":1e300,"noiseSeed":-1e300})", -1, 0xffffffffu, 0, 0, 0.5f},
      {R"({"preset":"Laser","masterVolume":2.5})", -1, 0, 0, 0, 2.5f},
      {R"({"preset":7,"masterVolume":1e300})", -1, 0, 0, 0, 3.40282347e38f},
  };
  for (const Case& c : cases) {
    Recipe r;
    readRecipe(r, parse(c.json));
    EXPECT_TRUE(r.valid) << c.json;
    EXPECT_EQ(r.preset, c.preset) << c.json;
    EXPECT_EQ(r.presetSeed, c.presetSeed) << c.json;
    EXPECT_EQ(r.noiseSeed, c.noiseSeed) << c.json;
    EXPECT_EQ(r.params.waveform, c.waveform) << c.json;
    EXPECT_EQ(r.params.masterVolume, c.masterVolume) << c.json;
    // Members absent from the JSON keep their defaults, and their absence does not make the recipe
    // invalid.
    EXPECT_EQ(r.params.sustainTime, 0.3f) << c.json;
    EXPECT_EQ(r.params.lpFilterCutoff, 1.0f) << c.json;
  }
}

TEST(SfxRecipe, WhatIsNoObjectGivesNoRecipe) {
  for (const char* json : {R"("blip")", "[1,2]", "3", "null"}) {
    Recipe r;
    // The recipe starts out filled, so the comparison shows that reading clears old contents
    // instead of leaving them in place.
    r.valid = true;
    r.preset = 3;
    r.params.masterVolume = 0.9f;
    readRecipe(r, parse(json));
    EXPECT_TRUE(sameBits(r, Recipe{})) << json;
  }
}

TEST(SfxRecipe, TheBlipRecipeWritesItsText) {
  Recipe r;
  r.valid = true;
  r.preset = 6;
  r.presetSeed = 7;
  r.noiseSeed = 9;
  r.params.waveform = 1;
  r.params.attackTime = 0;
  // Fractions such as 0.125 and 0.25 are exact in binary, so their decimal text is short and
  // beyond doubt.
  r.params.sustainTime = 0.125f;
  r.params.decayTime = 0.25f;
  r.params.baseFrequency = 0.5f;
  r.params.hpFilterCutoff = 0.125f;
  // The order is part of the format: preset, the two seeds, the waveform, then the 23 rows in
  // table order.
  EXPECT_EQ(writeRecipe(r),
            R"({"preset":"blip","presetSeed":7,"noiseSeed":9,"waveform":1,"attackTime":0,"sustainTime":0.125,)"
            R"("sustainPunch":0,"decayTime":0.25,"baseFrequency":0.5,"minFrequency":0,"frequencySlide":0,)"
            R"("frequencySlideAccel":0,"vibratoDepth":0,"vibratoSpeed":0,"arpeggioMod":0,"arpeggioSpeed":0,)"
            R"("dutyCycle":0.5,"dutySweep":0,"lpFilterCutoff":1,"lpFilterSweep":0,"lpFilterResonance":0,)"
            R"("hpFilterCutoff":0.125,"hpFilterSweep":0,"flangerOffset":0,"flangerSweep":0,"repeatSpeed":0,)"
            R"("masterVolume":0.5})");
  // With no preset the member is left out, so the text starts at presetSeed. Searching backwards
  // from position 0 can match only at the start.
  r.preset = -1;
  EXPECT_EQ(writeRecipe(r).rfind(R"({"presetSeed":7,)", 0), 0u);
}

TEST(SfxRecipe, WrittenRecipesReadBackBitForBit) {
  for (int32_t preset = -1; preset < 8; preset++) {
    Recipe r;
    r.valid = true;
    r.preset = preset;
    // Both seeds lie at or above 2^31, so writing or reading them as signed 32-bit numbers would
    // show.
    r.presetSeed = 0x80000000u + uint32_t(preset + 1);
    r.noiseSeed = 0xfffffffeu;
    uint64_t state = uint64_t(preset + 40);
    // Preset -1 has no generator of its own and borrows the random one, so its parameters are
    // still arbitrary fractions. These come back bit for bit only if enough digits are written.
    r.params = presetParams(preset < 0 ? 7 : uint32_t(preset), state);
    Recipe back;
    readRecipe(back, parse(writeRecipe(r)));
    EXPECT_TRUE(sameBits(r, back)) << writeRecipe(r);
  }
}
