// Sound-effect synthesis: lengths and first samples of known parameter sets,
// noise draws, out-of-range parameters, digests of each preset's samples and
// the WAV it writes, read back by sox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/samples/wav.h"
#include "support/sha256.h"
#include "tests/engine/sound/outside_tool.h"

namespace {

using namespace klu::sound;

// Draws taken between two generator states: each adds the same odd step.
uint64_t drawsBetween(uint64_t before, uint64_t after) {
  uint64_t inverse = 0x9e3779b97f4a7c15ull;  // Newton's iteration for the inverse mod 2^64
  // An odd number times itself is 1 modulo 8, so the step starts as its own inverse in the lowest
  // 3 bits. Each round doubles the correct bits: 6, 12, 24, 48, 96, which passes 64 after five.
  for (int i = 0; i < 5; i++) inverse *= 2 - 0x9e3779b97f4a7c15ull * inverse;
  // The states differ by draws times step, so multiplying by the inverse leaves the draw count.
  // Unsigned wrapping keeps this right when the state has passed 2^64.
  return (after - before) * inverse;
}

// The seed is a copy, so the state renderSfx moves is dropped. Tests that count draws call
// renderSfx with a variable of their own.
std::vector<float> render(const SfxParams& p, uint64_t seed = 0) { return renderSfx(p, seed); }

}  // namespace

TEST(SfxSynth, TheDefaultEffectLasts25003SamplesWithAnySeed) {
  for (uint64_t seed : {0ull, 5ull, ~0ull}) {
    std::vector<float> s = render(SfxParams{}, seed);
    // The length fits squared times of 100000 samples: sustain 0.3 gives 9000 and decay 0.4 gives
    // 16000, with 3 samples after them.
    ASSERT_EQ(s.size(), 25003u);
    EXPECT_NEAR(s[0], 0.49998, 0.0001);
    // Of the last three samples, the first still sounds and the other two are silent.
    EXPECT_EQ(s[25001], 0.0f);
    EXPECT_EQ(s[25002], 0.0f);
    EXPECT_NE(s[25000], 0.0f);
  }
  SfxParams attack;
  attack.attackTime = 0.1f;
  std::vector<float> s = render(attack);
  // An attack of 0.1 adds 0.1 squared times 100000, or 1000 samples, to the 25003 of the default
  // effect.
  ASSERT_EQ(s.size(), 26003u);
  EXPECT_NEAR(s[0], 0.0005, 0.00005);
  auto loudest = [&](size_t from) {
    float m = 0;
    for (size_t i = from; i < from + 200; i++) m = std::max(m, std::fabs(s[i]));
    return m;
  };
  EXPECT_LT(loudest(0), loudest(2000));
  EXPECT_LT(loudest(2000), loudest(4000));
}

TEST(SfxSynth, NoiseBeginsWithItsKnownSamples) {
  SfxParams p;
  p.waveform = 3;
  std::vector<float> s = render(p, 0);
  // The first draw from state 0 is 0.883311, and 2 * 0.883311 - 1 is 0.766622, just above the
  // first sample. A noise value lasts 1098 / 32, about 34 sub-samples, so it fills four samples of
  // eight. The fifth sample has two sub-samples of the old value and six of the next, about 0.25 *
  // 0.7664 - 0.75 * 0.1372 = 0.0887.
  const float expected[] = {0.766587f, 0.766525f, 0.766464f, 0.766402f, 0.088691f, -0.137191f};
  ASSERT_GE(s.size(), 6u);
  for (int i = 0; i < 6; i++) EXPECT_NEAR(s[i], expected[i], 5e-7) << i;
}

TEST(SfxSynth, LengthsFollowThePitchAndTheEnvelope) {
  struct Case {
    const char* what;
    float SfxParams::*field;
    float value;
    float SfxParams::*field2;
    float value2;
    size_t samples;
  };
  // With minFrequency 0 a pitch that falls too low ends the sound, at once or after 1290 samples,
  // while a floor of 0.2 holds the pitch and the full length remains. Sustain and decay of 1 would
  // ask for 200000 samples and are cut at 4 * 44100 = 176400. Negative times give the default
  // length because squaring removes the sign.
  const Case cases[] = {
      {"start below the lowest pitch", &SfxParams::baseFrequency, 0.1f, &SfxParams::minFrequency, 0.0f, 0},
      {"falling pitch", &SfxParams::frequencySlide, -0.5f, &SfxParams::minFrequency, 0.0f, 1290},
      {"falling pitch held at its floor", &SfxParams::frequencySlide, -0.5f, &SfxParams::minFrequency, 0.2f, 25003},
      {"four seconds at most", &SfxParams::sustainTime, 1.0f, &SfxParams::decayTime, 1.0f, 176400},
      {"arpeggio speed 1 never jumps", &SfxParams::arpeggioSpeed, 1.0f, &SfxParams::arpeggioMod, 0.9f, 25003},
      {"negative times square", &SfxParams::sustainTime, -0.3f, &SfxParams::decayTime, -0.4f, 25003},
  };
  for (const Case& c : cases) {
    SfxParams p;
    p.*c.field = c.value;
    p.*c.field2 = c.value2;
    EXPECT_EQ(render(p).size(), c.samples) << c.what;
  }
}

TEST(SfxSynth, NoiseDrawsThirtyTwoAtStartAndAtEachWrap) {
  for (uint8_t wave = 0; wave < 3; wave++) {
    SfxParams p;
    p.waveform = wave;
    uint64_t state = 11;
    renderSfx(p, state);
    // Waveforms other than noise fill the 32 noise values at the start as well, so they move the
    // state by the same amount, but they do not refill them.
    EXPECT_EQ(drawsBetween(11, state), 32u) << int(wave);
  }
  SfxParams p;
  p.waveform = 3;
  uint64_t state = 11;
  std::vector<float> s = renderSfx(p, state);
  // The period of the defaults is 1098 sub-samples, eight to a sample.
  uint64_t wraps = s.size() * 8 / 1098;
  // For the default 25003 samples, 200024 / 1098 gives 182 whole periods, so 32 + 32 * 182 = 5856
  // draws are expected.
  EXPECT_EQ(drawsBetween(11, state), 32 + 32 * wraps);
}

TEST(SfxSynth, ParametersFarOutsideTheirRangesRenderBounded) {
  const float extremes[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3.0f,
                            -3.0f};
  for (uint32_t row = 0; row < kSfxParamCount; row++) {
    for (float x : extremes) {
      SfxParams p;
      // One parameter goes out of range at a time while the others keep their defaults, so a
      // failure points at its row.
      p.*sfxParamInfo(row).field = x;
      // Waveform 200 names no known wave and still has to give bounded samples.
      for (uint8_t wave : {uint8_t(0), uint8_t(3), uint8_t(200)}) {
        p.waveform = wave;
        std::vector<float> s = render(p, 3);
        ASSERT_LE(s.size(), kSfxMaxSamples);
        // Written as two comparisons joined by "and" so that a NaN sample fails: both are false
        // for NaN.
        for (float v : s) ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << sfxParamInfo(row).key << " " << x;
      }
    }
  }
}

// Each preset with fixed seeds, as a digest of its sample bits. A deliberate
// change of the renderer regenerates these by copying the printed digests.
TEST(SfxSynth, EachPresetRendersItsKnownSamples) {
  const char* digests[kPresetCount] = {
      "69fedad947b35dde7e995412b4f78f21dbcd5f7231bfb0946aa42c4232b7210b",  // pickup
      "e3f077efc875e0ba7db57c9ddc43f4d3e907eb76d991fcc906d6f57ac4996f3a",  // laser
      "be2119cfebe83cd4b212c3d19483309395d16cd1a22d3a1a2d20b7a42b620d70",  // explosion
      "35e44003828dbc6b7d064831a330b79781bcde60b23f172c9b3980692e6ba9c9",  // powerup
      "a6d0dfaf924356ce4e99bbe036a23fe8c1f8177996275a3a33b51e7adb51aac0",  // hit
      "0738eeacd1815cce1e2128d38a7908a64d7c9923e8c99eda0fb519f79e8915d7",  // jump
      "fb27545ec76d9345890da08e42517d7f00dfa62b1e15b9e1b50a26426e46b2ca",  // blip
      "784b648d4c5798776551ca0851821575977534ac37fb4fc117c9318830c93a8f",  // random
  };
  for (uint32_t preset = 0; preset < kPresetCount; preset++) {
    // The parameters come from this state and the noise from the fixed seed given to render, so a
    // change in how many draws a preset takes cannot shift the noise.
    uint64_t state = 1000 + preset;
    SfxParams p = presetParams(preset, state);
    std::vector<float> s = render(p, 424242);
    EXPECT_FALSE(s.empty()) << presetId(preset);
    // The digest covers the raw bytes of the floats, so a difference in the last bit of one sample
    // changes it.
    EXPECT_EQ(klu::sha256Hex(s.data(), s.size() * sizeof(float)), digests[preset]) << presetId(preset);
  }
}

// The hundred sounds the synthesis benchmark makes, as one digest of their
// WAV bytes: a faster renderer must still write these very files.
TEST(SfxSynth, TheHundredBenchmarkSoundsKeepTheirBytes) {
  std::vector<uint8_t> all;
  for (uint32_t i = 0; i < 100; i++) {
    uint64_t seed = 1000 + i;
    // The presets take turns, each sound with its own parameter seed and noise seed. The order
    // matters, because the files are joined before they are hashed.
    std::vector<uint8_t> wav = renderSfxWav(presetParams(i % kPresetCount, seed), 77 + i);
    all.insert(all.end(), wav.begin(), wav.end());
  }
  // Checked ahead of the digest, so a changed length can be told from changed sample values.
  EXPECT_EQ(all.size(), 3022288u);
  EXPECT_EQ(klu::sha256Hex(all.data(), all.size()),
            "c5294c304206d07fcb64143af9b7fd75dbcb444e0af83027b6e013809891ee61");
}

TEST(SfxSynth, TheWavHoldsTheSamplesAndSoxReadsIt) {
  uint64_t state = 5;
  SfxParams p = presetParams(1, state);
  std::vector<float> s = render(p, 9);
  std::vector<uint8_t> wav = renderSfxWav(p, 9);
  // A 44-byte header, then two bytes for each mono sample.
  ASSERT_EQ(wav.size(), 44 + 2 * s.size());
  SampleBuffer back;
  ASSERT_TRUE(decodeWav(wav.data(), wav.size(), back));
  EXPECT_EQ(back.sampleRate, 44100);
  EXPECT_EQ(back.channels, 1);
  ASSERT_EQ(back.samples.size(), s.size());
  // Writing scales by 32767 and drops the fraction, while reading divides by 32768, so the result
  // is slightly smaller than the input. For example 0.5 becomes 16383, which reads back as about
  // 0.49997.
  for (size_t i = 0; i < s.size(); i++) ASSERT_EQ(back.samples[i], std::trunc(s[i] * 32767.0f) / 32768.0f) << i;

  // A missing tool fails the test instead of skipping it, so a run without sox cannot look like a
  // pass.
  if (std::system("command -v soxi > /dev/null 2>&1") != 0) GTEST_FAIL() << "sox is not installed";
  std::string path = fixtures::writeTempFile("sfx_laser.wav", wav);
  ASSERT_FALSE(path.empty());
  // Each call prints one property on its own line, so the order here has to match the expected
  // text below: type, rate, channels, bits, encoding, sample count.
  std::string command = "soxi -t '" + path + "' && soxi -r '" + path + "' && soxi -c '" + path + "' && soxi -b '" +
                        path + "' && soxi -e '" + path + "' && soxi -s '" + path + "'";
  std::string text;
  EXPECT_TRUE(fixtures::commandOutput(command, text));
  EXPECT_EQ(text, "wav\n44100\n1\n16\nSigned Integer PCM\n" + std::to_string(s.size()) + "\n");
  std::remove(path.c_str());
}
