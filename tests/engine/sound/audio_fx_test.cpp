// Audio FX: the effects' own WAV reader, each effect's known results, the
// table of parameters, and values beyond their rows held before use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/sound/audio_fx.h"
#include "engine/sound/samples/wav.h"

namespace {

using namespace klu::sound;

// The count passed on covers every float, both channels together: four floats at two channels make
// two frames.
std::vector<uint8_t> wavOf(const std::vector<float>& samples, int channels = 1, int rate = 22050) {
  return encodeWav(samples.data(), uint32_t(samples.size()), rate, channels);
}

std::vector<float> monoOf(const std::vector<uint8_t>& wav, int expectedRate = 22050) {
  std::vector<float> mono;
  int rate = 0;
  // EXPECT is used because ASSERT cannot return from a function that gives a value. After a failed
  // read the caller goes on with whatever mono holds.
  EXPECT_TRUE(readWavMono16(wav, mono, rate));
  EXPECT_EQ(rate, expectedRate);
  return mono;
}

// 16-bit values i / 1000 for i below n, so each sample is known exactly.
std::vector<float> ramp(size_t n) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; i++) x[i] = float(i % 1000) / 1000.0f;
  return x;
}

}  // namespace

TEST(AudioFx, KindsAndRowsHaveTheirIdsAndRanges) {
  EXPECT_STREQ(fxKindId(2), "fade-in");
  EXPECT_STREQ(fxKindLabel(2), "Fade In");
  // The kinds run from 0 to 7, so 8 is the first one outside and gets empty texts.
  EXPECT_STREQ(fxKindId(8), "");
  EXPECT_STREQ(fxKindLabel(8), "");
  EXPECT_STREQ(fxParamInfo(5).key, "reverb.room");
  EXPECT_STREQ(fxParamInfo(5).label, "Room Size");
  EXPECT_EQ(fxParamInfo(9).max, 32.0f);
  EXPECT_STREQ(fxParamInfo(10).key, "trim.start");
}

TEST(AudioFx, TheReaderMixesStereoAndRefusesOtherFormats) {
  std::vector<uint8_t> stereo = wavOf({0.5f, 0.25f, -1.0f, 0.0f}, 2);
  std::vector<float> mono = monoOf(stereo);
  ASSERT_EQ(mono.size(), 2u);
  // The writer multiplies by 32767 and drops the fraction: 0.5 becomes 16383 and 0.25 becomes
  // 8191. The reader averages the pair and divides by 32768.
  EXPECT_FLOAT_EQ(mono[0], (16383.0f + 8191.0f) / 2.0f / 32768.0f);
  EXPECT_FLOAT_EQ(mono[1], -32767.0f / 2.0f / 32768.0f);
  FxParams p;
  EXPECT_EQ(applyAudioFx(stereo, 6, p).size(), 44u + 4u);  // mono now
  std::vector<uint8_t> floatWav = wavOf({0.5f, 0.25f});
  // In this header, byte 20 holds the format tag, where 3 means float samples, and byte 34 the
  // bits per sample.
  floatWav[20] = 3;  // format tag
  floatWav[34] = 32;
  std::vector<uint8_t> noFormat = wavOf({0.5f, 0.25f});
  // The id of the format chunk is overwritten, so the samples are there but nothing describes
  // them.
  std::memcpy(noFormat.data() + 12, "junk", 4);
  for (const std::vector<uint8_t>& bad : {floatWav, noFormat, std::vector<uint8_t>(wavOf({}))}) {
    std::vector<float> out;
    int rate = 0;
    EXPECT_TRUE(bad.size() <= 44 || !readWavMono16(bad, out, rate));
    // What cannot be read, or holds no samples, comes back byte for byte. The loop goes up to 8,
    // so a kind outside the table is tried as well.
    for (unsigned kind = 0; kind < 9; kind++) EXPECT_EQ(applyAudioFx(bad, kind, p), bad);
  }
}

TEST(AudioFx, EachEffectGivesItsKnownResult) {
  const std::vector<uint8_t> input = wavOf(ramp(1000));
  const std::vector<float> x = monoOf(input);
  FxParams p;
  p.trimStart = 0.25f;
  p.trimEnd = 0.75f;
  std::vector<float> trimmed = monoOf(applyAudioFx(input, 0, p));
  ASSERT_EQ(trimmed.size(), 500u);
  // Trimming keeps samples 250 to 749. The result was written to 16 bits once more, so the
  // expected value repeats that scaling and truncation instead of using x[250] as it is.
  EXPECT_EQ(trimmed.front(), std::trunc(x[250] * 32767.0f) / 32768.0f);
  // The start now lies after the end, which would keep nothing, so the input is returned
  // unchanged.
  p.trimStart = 0.8f;
  p.trimEnd = 0.2f;
  EXPECT_EQ(applyAudioFx(input, 0, p), input);

  std::vector<uint8_t> half = wavOf({0.5f, -0.25f, 0.125f});
  std::vector<float> normalized = monoOf(applyAudioFx(half, 1, p));
  EXPECT_NEAR(normalized[0], 1.0f, 1e-4);
  EXPECT_NEAR(normalized[1], -0.5f, 1e-4);
  // Once written, the louder sample is a single 16-bit step, about 0.00003. Raising that to full
  // scale would only blow up rounding noise, so the file stays as it is.
  std::vector<uint8_t> quiet = wavOf({0.00005f, -0.00003f});
  EXPECT_EQ(applyAudioFx(quiet, 1, p), quiet);

  // The fade is a share of the length, not seconds: 0.1 of 1000 samples is 100. Sample 50 is at
  // half gain and 100 is the first at full gain; the fade out mirrors this from 900 on.
  p.fadeIn = 0.1f;
  std::vector<float> in = monoOf(applyAudioFx(input, 2, p));
  EXPECT_EQ(in[0], 0.0f);
  EXPECT_NEAR(in[50], x[50] * 0.5f, 1e-4);
  EXPECT_EQ(in[100], std::trunc(x[100] * 32767.0f) / 32768.0f);
  p.fadeOut = 0.1f;
  std::vector<float> out = monoOf(applyAudioFx(input, 3, p));
  EXPECT_NEAR(out[950], x[950] * 0.5f, 1e-4);
  EXPECT_EQ(out[899], std::trunc(x[899] * 32767.0f) / 32768.0f);

  p.semitones = 12;
  EXPECT_EQ(monoOf(applyAudioFx(input, 4, p)).size(), 500u);
  p.semitones = -12;
  std::vector<float> lower = monoOf(applyAudioFx(input, 4, p));
  ASSERT_EQ(lower.size(), 2000u);
  // An octave down reads the input at half speed, so output 201 falls at 100.5, midway between two
  // samples. Output 1999 falls at 999.5, where no next sample exists.
  EXPECT_NEAR(lower[201], (x[100] + x[101]) / 2.0f, 1e-4);
  EXPECT_NEAR(lower[1999], x[999], 1e-4);  // the last sample is held, not interpolated

  p.drive = 1;
  std::vector<float> driven = monoOf(applyAudioFx(wavOf({1.0f, -1.0f}), 6, p));
  EXPECT_NEAR(driven[0], 0.5f, 1e-4);
  EXPECT_NEAR(driven[1], -0.5f, 1e-4);

  p.bits = 1;
  p.downsample = 4;
  std::vector<float> crushed = monoOf(applyAudioFx(input, 7, p));
  ASSERT_EQ(crushed.size(), 1000u);
  for (size_t i = 0; i < crushed.size(); i++) {
    EXPECT_EQ(crushed[i], crushed[i - i % 4]);
    // Each group of four repeats its first sample, so index 6 takes the value of 4. One bit leaves
    // steps of a half: 0.3 doubles to 0.6, rounds to 1 and gives 0.5.
    const float expected = std::round(x[i - i % 4] * 2.0f) / 2.0f;
    EXPECT_NEAR(crushed[i], expected, 1e-4) << i;
  }
}

TEST(AudioFx, ReverbAddsHalfARoomOfTail) {
  std::vector<float> x = ramp(1000);
  // The last argument is the mix: 0 gives the input back exactly, followed by a silent tail, and 1
  // gives the effect alone.
  std::vector<float> dry = reverb(x, 1.0f, 0.0f);
  ASSERT_EQ(dry.size(), 1000u + 22050u);
  for (size_t i = 0; i < 1000; i++) ASSERT_EQ(dry[i], x[i]);
  for (size_t i = 1000; i < dry.size(); i++) ASSERT_EQ(dry[i], 0.0f);
  std::vector<float> wet = reverb(x, 1.0f, 1.0f);
  ASSERT_EQ(wet.size(), dry.size());
  EXPECT_EQ(wet[0], 0.0f);  // every comb starts with its silent delay line
  float tail = 0;
  for (size_t i = 1000; i < wet.size(); i++) tail = std::max(tail, std::fabs(wet[i]));
  EXPECT_GT(tail, 0.01f);
  // NaN fails both comparisons, so this catches it along with values out of range.
  for (float v : wet) ASSERT_TRUE(v >= -1.0f && v <= 1.0f);
}

TEST(AudioFx, ValuesBeyondTheirRowsAreHeld) {
  const std::vector<uint8_t> input = wavOf(ramp(200));
  const float huge = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    unsigned kind;
    // A pointer to member lets each row name the one field it spoils; the others keep their
    // defaults.
    float FxParams::*field;
    float value;
    size_t samples;
  };
  // The lengths show where values are held: semitones at -12 and 12 turn 200 samples into 400 and
  // 100. NaN goes to the lowest value, so the room gets a tenth of the full tail, 2205 samples.
  const Case cases[] = {
      {5, &FxParams::roomSize, huge, 200 + 22050}, {5, &FxParams::roomSize, nan, 200 + 2205},
      {5, &FxParams::roomSize, -huge, 200 + 2205}, {4, &FxParams::semitones, -huge, 400},
      {4, &FxParams::semitones, huge, 100},        {4, &FxParams::semitones, nan, 400},
      {0, &FxParams::trimEnd, huge, 200},          {0, &FxParams::trimStart, -huge, 200},
      {2, &FxParams::fadeIn, huge, 200},           {7, &FxParams::downsample, huge, 200},
      {7, &FxParams::bits, -huge, 200},            {6, &FxParams::drive, nan, 200},
  };
  for (const Case& c : cases) {
    FxParams p;
    p.*c.field = c.value;
    std::vector<uint8_t> out = applyAudioFx(input, c.kind, p);
    EXPECT_EQ((out.size() - 44) / 2, c.samples) << fxKindId(c.kind) << " " << c.value;
  }
}
