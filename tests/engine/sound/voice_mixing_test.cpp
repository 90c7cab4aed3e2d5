// One sound voice mixed into a stereo block: gains of the equal-power pan,
// the delay's untouched frames, pitch by copying or interpolating, and the
// ends of looping and finishing voices.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sound/sound.h"

namespace {

// A mono ramp: frame i holds i + 1.
SoundData ramp(int frames) {
  SoundData s;
  s.channels = 1;
  s.sampleRate = 44100;
  // Starting at 1 instead of 0 lets a mixed first frame be told from silence, and a value read
  // back names its frame: 4 came from frame 3.
  for (int i = 0; i < frames; ++i) s.samples.push_back(float(i + 1));
  return s;
}

// Fields other than pan keep the component's defaults, and the tests count on those giving unit
// volume and pitch one. Pan -1 is the usual choice because the left gain is then 1, so left
// samples can be compared with the sound's own values.
SoundComponent voiceAt(float pan) {
  SoundComponent v;
  v.pan = pan;
  return v;
}

TEST(VoiceMixing, PanGainsAreEqualPower) {
  const SoundData sound = ramp(4);
  struct Case {
    float pan;
    float left, right;
  };
  // The cosine is written out because a float cannot hold pi / 2 exactly: the left gain at pan 1
  // is a tiny nonzero number, and EXPECT_FLOAT_EQ against a plain 0 would fail.
  const Case cases[] = {{-1, 1, 0}, {0, 0.70710677f, 0.70710677f}, {1, std::cos(float(1.0 * M_PI * 0.5)), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    SoundComponent v = voiceAt(c.pan);
    std::vector<float> out(8, 0.0f);
    mixSoundVoice(v, sound, out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 1 * c.left);
    EXPECT_FLOAT_EQ(out[1], 1 * c.right);
    // Output is interleaved left and right, so index 6 is the left side of frame 3, whose sample
    // is 4.
    EXPECT_FLOAT_EQ(out[6], 4 * c.left);
  }
}

TEST(VoiceMixing, TheDelayLeavesItsFramesUntouchedAndTheVoiceAddsAfter) {
  const SoundData sound = ramp(2000);
  SoundComponent v = voiceAt(-1);
  v.delay = 100;
  // Starting from 0.5 tells adding from overwriting: frame 100 must become 0.5 + 1, not 1.
  std::vector<float> out(2 * 1470, 0.5f);
  mixSoundVoice(v, sound, out.data(), 1470);
  EXPECT_EQ(out[2 * 99], 0.5f);
  EXPECT_EQ(out[2 * 100], 0.5f + 1.0f);
  // Frame 1469 is the 1370th after the 100 delayed ones, so it plays sample index 1369, which
  // holds 1370.
  EXPECT_EQ(out[2 * 1469], 0.5f + 1370.0f);
  EXPECT_EQ(v.delay, 0u);
  EXPECT_EQ(v.position, 1370u);
  SoundComponent waiting = voiceAt(-1);
  // A delay longer than the block only counts down, here from 5000 to 3530, and the sound's
  // position must not start moving.
  waiting.delay = 5000;
  mixSoundVoice(waiting, sound, out.data(), 1470);
  EXPECT_EQ(waiting.delay, 5000u - 1470u);
  EXPECT_EQ(waiting.position, 0u);
}

TEST(VoiceMixing, AVoiceThatEndsMidBlockFinishesOrWraps) {
  const SoundData sound = ramp(10);
  for (float pitch : {1.0f, 1.5f}) {
    SCOPED_TRACE(pitch);
    SoundComponent once = voiceAt(-1);
    once.pitch = pitch;
    std::vector<float> out(2 * 30, -1.0f);
    mixSoundVoice(once, sound, out.data(), 30);
    EXPECT_EQ(once.finished, 1);
    EXPECT_EQ(out[2 * 29], -1.0f);  // nothing added after the end
    // At pitch 1.5 the seventh step reaches 10.5, past the 10 frames. The half left over must be
    // cleared when the voice finishes; pitch 1 alone would never leave one.
    EXPECT_EQ(once.fraction, 0.0f);
  }
  SoundComponent looping = voiceAt(-1);
  looping.loop = 1;
  std::vector<float> out(2 * 25, 0.0f);
  mixSoundVoice(looping, sound, out.data(), 25);
  EXPECT_EQ(looping.finished, 0);
  EXPECT_EQ(out[2 * 10], 1.0f);  // wrapped to the first frame
  EXPECT_EQ(out[2 * 24], 5.0f);
  // 25 frames over a 10-frame loop go round twice and stop at 25 - 20 = 5.
  EXPECT_EQ(looping.position, 5u);
}

TEST(VoiceMixing, PitchTwoSkipsFramesAndOneAndAHalfInterpolates) {
  const SoundData sound = ramp(100);
  SoundComponent two = voiceAt(-1);
  two.pitch = 2;
  std::vector<float> out(2 * 4, 0.0f);
  mixSoundVoice(two, sound, out.data(), 4);
  // Positions 0, 2, 4 and 6 are read, giving 1, 3, 5 and 7; the zeros between them are the silent
  // right side.
  EXPECT_EQ(out, (std::vector<float>{1, 0, 3, 0, 5, 0, 7, 0}));
  EXPECT_EQ(two.fraction, 0.0f);
  EXPECT_EQ(two.position, 8u);

  SoundComponent half = voiceAt(-1);
  half.pitch = 1.5f;
  // The mixer adds to the buffer, so the earlier voice has to be cleared first.
  std::fill(out.begin(), out.end(), 0.0f);
  mixSoundVoice(half, sound, out.data(), 4);
  // Positions 0, 1.5, 3 and 4.5 are read; 1.5 lies halfway between samples 2 and 3 and gives 2.5.
  // The fourth step lands on 6 exactly, so no fraction remains.
  EXPECT_EQ(out, (std::vector<float>{1, 0, 2.5f, 0, 4, 0, 5.5f, 0}));
  EXPECT_EQ(half.position, 6u);
  EXPECT_EQ(half.fraction, 0.0f);
}

TEST(VoiceMixing, PitchOutsideItsRangeIsClampedAndNaNPlaysAtOne) {
  const SoundData sound = ramp(10000);
  struct Case {
    float pitch;
    uint32_t position;
  };
  // Zero, negative and NaN pitches advance one frame per output frame instead of being clamped to
  // the lower limit. 10 is held to 4, giving 4 * 1470 = 5880, and 0.1 is raised to 0.25, giving
  // 367.5, whose half stays out of the whole position.
  const Case cases[] = {{0, 1470}, {-2, 1470}, {std::nanf(""), 1470}, {10, 5880}, {0.1f, 367}, {4, 5880}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    SoundComponent v = voiceAt(0);
    v.pitch = c.pitch;
    std::vector<float> out(2 * 1470, 0.0f);
    mixSoundVoice(v, sound, out.data(), 1470);
    EXPECT_EQ(v.position, c.position);
  }
}

// The interpolated steps one frame after another, as the mixer documents
// them, for mono sounds: what the mixer must give whatever way it takes.
void referenceMix(SoundComponent& v, const SoundData& sound, float* out, int frames, float gain) {
  // The sample count equals the frame count only for mono. Pitches passed in must be positive
  // numbers, since this rule has no case for zero or NaN.
  const size_t length = sound.samples.size();
  size_t position = v.position;
  double fraction = v.fraction;
  for (int i = 0; i < frames; ++i) {
    if (position >= length) {
      if (!v.loop) {
        v.finished = 1;
        fraction = 0;
        break;
      }
      position %= length;
    }
    // Past the last frame a loop interpolates towards its first sample, while a voice that ends
    // holds its last one.
    const size_t next = position + 1 < length ? position + 1 : (v.loop ? 0 : position);
    // The fraction is narrowed to float on each frame, just as it is when stored in the voice, so
    // splitting the same frames into different blocks does not change the result.
    const float f = float(fraction);
    const float a = sound.samples[position], b = sound.samples[next];
    out[2 * i] += (a + f * (b - a)) * gain;
    const double step = double(f) + double(std::clamp(v.pitch, 0.25f, 4.0f));
    position += size_t(std::trunc(step));
    fraction = step - std::trunc(step);
  }
  v.position = uint32_t(position);
  v.fraction = float(fraction);
}

TEST(VoiceMixing, EveryPitchStepsAsTheFrameByFrameRuleDoes) {
  SoundData sound = ramp(3000);
  // A sine makes the differences between neighbouring samples uneven, so interpolating from the
  // wrong pair shows up.
  for (float& x : sound.samples) x = std::sin(x * 0.37f);
  for (float pitch : {0.3f, 0.333333f, 0.5f, 0.75f, 1.1f, 1.37f, 2.5f, 3.999f, 0.2500001f}) {
    for (uint8_t loop : {0, 1}) {
      SCOPED_TRACE(testing::Message() << pitch << " loop " << int(loop));
      SoundComponent mixed = voiceAt(-1);
      mixed.pitch = pitch;
      mixed.loop = loop;
      SoundComponent reference = mixed;
      std::vector<float> got(2 * 1470), want(2 * 1470);
      // State carries over four blocks, so a rounding difference would add up. A voice that does
      // not loop is also mixed again after finishing: pitch 2.5 uses up 3000 frames within the
      // first block, and the later blocks must stay silent.
      for (int block = 0; block < 4; ++block) {
        std::fill(got.begin(), got.end(), 0.0f);
        std::fill(want.begin(), want.end(), 0.0f);
        mixSoundVoice(mixed, sound, got.data(), 1470);
        referenceMix(reference, sound, want.data(), 1470, 1.0f);
        ASSERT_EQ(got, want) << "block " << block;
        ASSERT_EQ(mixed.position, reference.position);
        ASSERT_EQ(mixed.fraction, reference.fraction);
        ASSERT_EQ(mixed.finished, reference.finished);
      }
    }
  }
}

TEST(VoiceMixing, StereoSoundsUseTheirFirstTwoChannels) {
  SoundData sound;
  sound.channels = 3;
  // Two frames of three channels; the 9s are the third channel and would stand out if they were
  // read.
  sound.samples = {1, 2, 9, 3, 4, 9};
  SoundComponent v = voiceAt(0);
  v.volume = 2;
  std::vector<float> out(4, 0.0f);
  mixSoundVoice(v, sound, out.data(), 2);
  const float g = 2 * 0.70710677f;
  EXPECT_FLOAT_EQ(out[0], 1 * g);
  EXPECT_FLOAT_EQ(out[1], 2 * g);
  EXPECT_FLOAT_EQ(out[3], 4 * g);
  // The block is exactly as long as the sound, and the voice must be marked finished in that same
  // call.
  EXPECT_EQ(v.finished, 1);
}

TEST(VoiceMixing, StereoLoopsCopyAndInterpolateBothChannelsAcrossTheEnd) {
  SoundData sound;
  sound.channels = 2;
  for (int i = 0; i < 7; ++i) {
    sound.samples.push_back(float(i + 1));
    sound.samples.push_back(float(-10 * (i + 1)));
  }
  struct Case {
    float pitch;
    std::vector<float> left;  // the first 10 frames; the right channel is -10 times the left
  };
  // At pitch 1.5 the sixth frame reads 7.5, which wraps to 0.5 and gives 1.5. The tenth reads 6.5,
  // halfway between the last sample 7 and the first sample 1, and gives 4.
  const Case cases[] = {
      {1.0f, {1, 2, 3, 4, 5, 6, 7, 1, 2, 3}},
      {1.5f, {1, 2.5f, 4, 5.5f, 7, 1.5f, 3, 4.5f, 6, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    SoundComponent v = voiceAt(-1);
    v.loop = 1;
    v.pitch = c.pitch;
    std::vector<float> out(2 * 10, 0.0f);
    mixSoundVoice(v, sound, out.data(), 4);
    // The second call starts 8 floats on, after four stereo frames, so the voice must resume where
    // the first call left it.
    mixSoundVoice(v, sound, out.data() + 8, 6);
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_FLOAT_EQ(out[2 * i], c.left[i]) << i;
      EXPECT_NEAR(out[2 * i + 1], 0.0f, 1e-5f) << i;  // pan -1: the right gain is about 0
    }
  }
  // Pan 1 plays the right channel.
  SoundComponent v = voiceAt(1);
  v.loop = 1;
  std::vector<float> out(2 * 9, 0.0f);
  mixSoundVoice(v, sound, out.data(), 9);
  // Frame 8 wraps to frame 1 of the seven, whose right sample is -20.
  EXPECT_FLOAT_EQ(out[2 * 8 + 1], -20.0f);
  EXPECT_EQ(v.position, 2u);
}

}  // namespace
