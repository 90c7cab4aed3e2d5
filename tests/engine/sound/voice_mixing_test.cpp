// One sound voice mixed into a stereo block: gains of the equal-power pan,
// the delay's untouched frames, pitch by copying or interpolating, and the
// ends of looping and finishing voices.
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
  for (int i = 0; i < frames; ++i) s.samples.push_back(float(i + 1));
  return s;
}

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
  const Case cases[] = {{-1, 1, 0}, {0, 0.70710677f, 0.70710677f}, {1, std::cos(float(1.0 * M_PI * 0.5)), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    SoundComponent v = voiceAt(c.pan);
    std::vector<float> out(8, 0.0f);
    mixSoundVoice(v, sound, out.data(), 4);
    EXPECT_FLOAT_EQ(out[0], 1 * c.left);
    EXPECT_FLOAT_EQ(out[1], 1 * c.right);
    EXPECT_FLOAT_EQ(out[6], 4 * c.left);
  }
}

TEST(VoiceMixing, TheDelayLeavesItsFramesUntouchedAndTheVoiceAddsAfter) {
  const SoundData sound = ramp(2000);
  SoundComponent v = voiceAt(-1);
  v.delay = 100;
  std::vector<float> out(2 * 1470, 0.5f);
  mixSoundVoice(v, sound, out.data(), 1470);
  EXPECT_EQ(out[2 * 99], 0.5f);
  EXPECT_EQ(out[2 * 100], 0.5f + 1.0f);
  EXPECT_EQ(out[2 * 1469], 0.5f + 1370.0f);
  EXPECT_EQ(v.delay, 0u);
  EXPECT_EQ(v.position, 1370u);
  SoundComponent waiting = voiceAt(-1);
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
    EXPECT_EQ(once.fraction, 0.0f);
  }
  SoundComponent looping = voiceAt(-1);
  looping.loop = 1;
  std::vector<float> out(2 * 25, 0.0f);
  mixSoundVoice(looping, sound, out.data(), 25);
  EXPECT_EQ(looping.finished, 0);
  EXPECT_EQ(out[2 * 10], 1.0f);  // wrapped to the first frame
  EXPECT_EQ(out[2 * 24], 5.0f);
  EXPECT_EQ(looping.position, 5u);
}

TEST(VoiceMixing, PitchTwoSkipsFramesAndOneAndAHalfInterpolates) {
  const SoundData sound = ramp(100);
  SoundComponent two = voiceAt(-1);
  two.pitch = 2;
  std::vector<float> out(2 * 4, 0.0f);
  mixSoundVoice(two, sound, out.data(), 4);
  EXPECT_EQ(out, (std::vector<float>{1, 0, 3, 0, 5, 0, 7, 0}));
  EXPECT_EQ(two.fraction, 0.0f);
  EXPECT_EQ(two.position, 8u);

  SoundComponent half = voiceAt(-1);
  half.pitch = 1.5f;
  std::fill(out.begin(), out.end(), 0.0f);
  mixSoundVoice(half, sound, out.data(), 4);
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

TEST(VoiceMixing, StereoSoundsUseTheirFirstTwoChannels) {
  SoundData sound;
  sound.channels = 3;
  sound.samples = {1, 2, 9, 3, 4, 9};
  SoundComponent v = voiceAt(0);
  v.volume = 2;
  std::vector<float> out(4, 0.0f);
  mixSoundVoice(v, sound, out.data(), 2);
  const float g = 2 * 0.70710677f;
  EXPECT_FLOAT_EQ(out[0], 1 * g);
  EXPECT_FLOAT_EQ(out[1], 2 * g);
  EXPECT_FLOAT_EQ(out[3], 4 * g);
  EXPECT_EQ(v.finished, 1);
}

}  // namespace
