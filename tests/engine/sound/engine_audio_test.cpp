// The frame's audio mix: silence without sources, sound voices with pan,
// pitch, delay, loop and end, and music tracks pulled from their decoders.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/test_platform.h"
#include "tests/engine/sound/test_decoder.h"

namespace {

// Checks the engine's audio mixing with inputs whose result can be worked out by hand. Mix holds a
// platform, an engine and one output block; its helpers put sounds, voices and tracks straight
// into the engine's tables, run() mixes one block, and the tests read back samples and component
// state. The helpers' sources hold the constant 1, so an output sample equals the gain applied to
// it. Output is interleaved: frame n has its left sample at 2 * n and its right one at 2 * n + 1.
constexpr float kHalfPower = 0.70710677f;  // cos(pi / 4)

// A decoder of a constant frame (1, 1) for `length` frames.
struct ConstantDecoder : TestDecoderBase {
  int length;
  int at = 0;
  int rewinds = 0;
  explicit ConstantDecoder(int frames) : length(frames) {}
  int read(float* out, int frames) override {
    // A short count signals the end: with length 1000 a request for 1470 frames returns 1000, and
    // further ones return 0 until rewind() resets the position.
    const int n = std::min(frames, length - at);
    for (int i = 0; i < 2 * n; ++i) out[i] = 1;
    at += n;
    return n;
  }
  void rewind() override {
    at = 0;
    ++rewinds;
  }
};

struct Mix {
  TestPlatform platform;
  // Declared after platform, so it is built later and destroyed earlier than the object it points
  // to.
  Engine engine{&platform};
  // Filled with 123 so that a sample the mixer leaves unwritten cannot pass for silence.
  std::vector<float> out = std::vector<float>(kAudioFramesPerUpdate * 2, 123.0f);
  void run() { engine.mixAudio(out.data(), kAudioFramesPerUpdate); }
  // A mono sound of `frames` samples of 1 cached under name id `id`.
  void sound(uint64_t id, size_t frames, int channels = 1) {
    Sound& s = engine.sounds[id];
    s.nameId = id;
    s.data.channels = channels;
    s.data.sampleRate = 44100;
    s.data.samples.assign(frames * size_t(channels), 1.0f);
  }
  SoundComponent& voice(Entity e, uint32_t id) {
    SoundComponent& v = engine.world.sounds()[e];
    v.soundId = id;
    return v;
  }
  ConstantDecoder* track(Entity e, int frames, bool loop, float pan = 0, float volume = 1) {
    MusicComponent& m = engine.world.music()[e];
    m.musicId = 1;
    m.loop = loop;
    m.pan = pan;
    m.volume = volume;
    auto decoder = std::make_unique<ConstantDecoder>(frames);
    // Taken before the move, which leaves decoder null; the engine's map then owns the object, so
    // the pointer holds while that entry stays.
    ConstantDecoder* raw = decoder.get();
    engine.decoders[e.bits()] = std::move(decoder);
    return raw;
  }
};

}  // namespace

TEST(EngineAudio, NoVoicesAndNoMusicGiveSilence) {
  Mix m;
  m.run();
  for (float s : m.out) ASSERT_EQ(s, 0.0f);
}

TEST(EngineAudio, TheUpdateMixesIntoTheGivenBlockOnly) {
  Mix m;
  m.engine.update(InputSnapshot{}, m.out.data());
  EXPECT_EQ(m.out[0], 0.0f);
  EXPECT_EQ(m.out.back(), 0.0f);
  m.engine.update(InputSnapshot{}, nullptr);  // nothing to write into
}

TEST(EngineAudio, MusicPansWithEqualPower) {
  struct Case {
    float pan;
    float left, right;
  };
  // Pan maps to the angle (pan + 1) * pi / 4, cosine for left and sine for right: pan 0 gives
  // 0.7071 on both sides, so the summed power stays 1.
  const Case cases[] = {{0, kHalfPower, kHalfPower}, {-1, 1, 0}, {1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    Mix m;
    m.track(Entity{2, 1}, 100000, false, c.pan);
    m.run();
    EXPECT_NEAR(m.out[0], c.left, 1e-6);
    EXPECT_NEAR(m.out[1], c.right, 1e-6);
    EXPECT_EQ(m.engine.world.music().at(Entity{2, 1}).framesPlayed, uint32_t(kAudioFramesPerUpdate));
  }
}

TEST(EngineAudio, ATrackThatEndsMidBlockFinishesUnlessItLoops) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    Mix m;
    const Entity e{3, 1};
    ConstantDecoder* d = m.track(e, 1000, loop, -1);
    m.run();
    const MusicComponent& music = m.engine.world.music().at(e);
    EXPECT_EQ(m.out[2 * 999], 1.0f);
    EXPECT_EQ(m.out[2 * 1000], loop ? 1.0f : 0.0f);
    EXPECT_EQ(music.finished, loop ? 0 : 1);
    // The looping track gives 1000 frames and then 470 more; its count restarts at the rewind,
    // which leaves 1470 - 1000 = 470.
    EXPECT_EQ(music.framesPlayed, loop ? uint32_t(kAudioFramesPerUpdate - 1000) : 1000u);
    EXPECT_EQ(d->rewinds, loop ? 1 : 0);
    // A finished track is not read again.
    m.run();
    EXPECT_EQ(m.out[0], loop ? 1.0f : 0.0f);
  }
}

TEST(EngineAudio, ALoopingTrackThatGivesNothingStillEndsTheBlock) {
  Mix m;
  // A rewind brings no frames here, so the mixer has to stop after one try or it would spin
  // forever inside the block.
  ConstantDecoder* d = m.track(Entity{5, 1}, 0, true);
  m.run();
  EXPECT_EQ(d->rewinds, 1);
  EXPECT_EQ(m.out[0], 0.0f);
}

TEST(EngineAudio, SoundVoicesPanWaitOutTheirDelayAndFinish) {
  Mix m;
  m.sound(1, 10);
  SoundComponent& v = m.voice(Entity{1, 1}, 1);
  // The delay counts output frames: 5 silent ones, the 10 samples on frames 5 to 14, then silence
  // from frame 15.
  v.delay = 5;
  v.pan = 0;
  m.run();
  EXPECT_EQ(m.out[0], 0.0f);
  EXPECT_EQ(m.out[2 * 4], 0.0f);
  EXPECT_NEAR(m.out[2 * 5], kHalfPower, 1e-6);
  EXPECT_NEAR(m.out[2 * 5 + 1], kHalfPower, 1e-6);
  EXPECT_NEAR(m.out[2 * 14], kHalfPower, 1e-6);
  EXPECT_EQ(m.out[2 * 15], 0.0f);
  EXPECT_EQ(m.engine.world.sounds().at(Entity{1, 1}).finished, 1);
}

TEST(EngineAudio, ALoopingVoiceWrapsAndAStereoOneKeepsItsChannels) {
  Mix m;
  m.sound(1, 4);
  SoundComponent& loop = m.voice(Entity{1, 1}, 1);
  loop.loop = 1;
  loop.pan = -1;
  Sound& stereo = m.engine.sounds[2];
  stereo.data.channels = 2;
  // One stereo frame, silent on the left. At pan 1 the right gain is 1 and the looping voice adds
  // nothing there, so out[1] is 0.5; swapped channels would give 0.
  stereo.data.samples = {0.0f, 0.5f};
  SoundComponent& two = m.voice(Entity{2, 1}, 2);
  two.pan = 1;
  m.run();
  EXPECT_EQ(m.out[2 * 1000], 1.0f);
  EXPECT_EQ(m.out[2 * 1000 + 1], 0.0f);
  EXPECT_NEAR(m.out[1], 0.5f, 1e-6);
  EXPECT_EQ(m.engine.world.sounds().at(Entity{1, 1}).finished, 0);
  EXPECT_EQ(m.engine.world.sounds().at(Entity{2, 1}).finished, 1);
}

TEST(EngineAudio, PitchIsClampedAndInterpolates) {
  struct Case {
    float pitch;
    uint32_t position;  // after one block of a long sound
  };
  // The positions after 1470 output frames show the limits: 10 acts as 4 (5880) and 0.1 as 0.25
  // (367.5, cut to 367), while 0 and -3 act as 1.
  const Case cases[] = {{1, 1470}, {2, 2940}, {0, 1470}, {-3, 1470}, {10, 5880}, {0.1f, 367}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Mix m;
    Sound& ramp = m.engine.sounds[1];
    ramp.data.channels = 1;
    // 10000 samples outlast the fastest case's 5880, so no voice ends within the block.
    for (int i = 0; i < 10000; ++i) ramp.data.samples.push_back(float(i) / 10000);
    SoundComponent& v = m.voice(Entity{1, 1}, 1);
    v.pitch = c.pitch;
    v.pan = -1;
    m.run();
    EXPECT_EQ(m.engine.world.sounds().at(Entity{1, 1}).position, c.position);
    if (c.pitch == 0.1f) {
      // At a step of 0.25 the second frame lies a quarter of the way from sample 0 (0) to sample 1
      // (1 / 10000).
      EXPECT_NEAR(m.out[2], 0.25f / 10000, 1e-7);
    }
  }
}

TEST(EngineAudio, ASoundWithoutSamplesPlaysNothing) {
  Mix m;
  m.voice(Entity{1, 1}, 9);
  m.run();
  EXPECT_EQ(m.out[0], 0.0f);
  EXPECT_EQ(m.engine.world.sounds().at(Entity{1, 1}).position, 0u);
}

TEST(EngineAudio, AVoiceAndATrackSumToHandComputedSamples) {
  Mix m;
  m.engine.sounds[9] = Sound{9, SoundData{{0.5f, -0.25f, 1.0f}, 44100, 1}};
  SoundComponent& v = m.voice(Entity{1, 1}, 9);
  v.volume = 0.5f;
  v.pan = 0.5f;  // angle 3/8 pi: cos 0.38268343, sin 0.92387953
  m.track(Entity{2, 1}, 4000, false, -1.0f);  // the left ear only
  m.run();
  // The voice's gains are 0.5 * 0.38268 = 0.19134 left and 0.46194 right. Its first sample 0.5
  // adds 0.09567 to the track's 1 on the left; the third gives 1.19134, so the sum is not cut at
  // 1. In the fourth frame the voice is over and the track is alone.
  const float want[8] = {1.0956709f, 0.23096988f, 0.95216457f, -0.11548494f, 1.1913417f, 0.46193977f, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(m.out[size_t(i)], want[i], 1e-6) << i;
  const Entity voiceEntity{1, 1}, trackEntity{2, 1};
  EXPECT_EQ(m.engine.world.sounds()[voiceEntity].finished, 1);
  EXPECT_EQ(m.engine.world.music()[trackEntity].framesPlayed, uint32_t(kAudioFramesPerUpdate));
}
