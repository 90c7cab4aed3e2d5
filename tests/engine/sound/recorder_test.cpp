// The microphone recorder: channels mixed down and resampled to 44100 Hz
// without seams between feeds, the ten-second limit, block peaks, the
// states and change count views follow, and the take as a WAV sox reads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sound/recorder.h"
#include "tests/engine/sound/outside_tool.h"

namespace {

using klu::sound::Recorder;

// Stereo frames whose left channel climbs from `from` and right stays at 0.1.
std::vector<float> stereoRamp(uint32_t frames, uint32_t from) {
  std::vector<float> out(size_t(frames) * 2);
  for (uint32_t i = 0; i < frames; i++) {
    out[i * 2] = float(from + i) * 1e-5f;
    out[i * 2 + 1] = 0.1f;
  }
  return out;
}

}  // namespace

TEST(Recorder, StereoAt48kBecomesMonoAt44kWithoutASeamBetweenFeeds) {
  const std::vector<float> second = stereoRamp(48000, 0);
  Recorder whole;
  whole.start();
  ASSERT_TRUE(whole.feed(second.data(), 48000, 2, 48000));
  Recorder pieces;
  pieces.start();
  for (uint32_t at = 0, size = 1; at < 48000; at += size, size = size * 3 % 977 + 1) {
    const uint32_t n = std::min(size, 48000 - at);
    ASSERT_TRUE(pieces.feed(second.data() + size_t(at) * 2, n, 2, 48000));
  }
  // The same samples whichever way the frames arrive (the phase is carried
  // in smaller numbers between feeds, so the last bits may differ).
  ASSERT_EQ(pieces.samples.size(), whole.samples.size());
  for (size_t n = 0; n < whole.samples.size(); n++) ASSERT_NEAR(pieces.samples[n], whole.samples[n], 1e-7) << n;
  // Output sample n lies at input frame n x 48000 / 44100; the ramp is linear,
  // so the interpolated mean of the two channels is known exactly.
  ASSERT_NEAR(double(whole.samples.size()), 44100.0, 1.0);
  for (size_t n = 0; n < whole.samples.size(); n += 997) {
    const double at = double(n) * 48000.0 / 44100.0;
    EXPECT_NEAR(whole.samples[n], (at * 1e-5 + 0.1) / 2, 1e-6) << n;
  }
}

TEST(Recorder, ANewRateRestartsTheResampler) {
  Recorder r;
  r.start();
  const std::vector<float> first = stereoRamp(4800, 0);
  ASSERT_TRUE(r.feed(first.data(), 4800, 2, 48000));
  const size_t before = r.samples.size();
  const std::vector<float> mono = {0.25f, 0.5f, 0.75f, 1.0f};
  ASSERT_TRUE(r.feed(mono.data(), 4, 1, 44100));
  // No carried frame: the new frames are taken as they are, the last one
  // when the take ends.
  ASSERT_EQ(r.samples.size(), before + 3);
  EXPECT_EQ(std::vector<float>(r.samples.end() - 3, r.samples.end()), (std::vector<float>{0.25f, 0.5f, 0.75f}));
  r.finish();
  EXPECT_EQ(r.samples.back(), 1.0f);
  EXPECT_EQ(r.state, Recorder::kTakeReady);
}

TEST(Recorder, TwelveSecondsEndTheTakeAtExactlyTenSeconds) {
  const std::vector<float> frames(44100 * 12, 0.5f);
  Recorder r;
  r.start();
  EXPECT_FALSE(r.feed(frames.data(), uint32_t(frames.size()), 1, 44100));
  EXPECT_EQ(r.samples.size(), Recorder::kMaxSamples);
  EXPECT_EQ(r.state, Recorder::kTakeReady);
  EXPECT_EQ(Recorder::convert(frames.data(), uint32_t(frames.size()), 1, 44100).size(), Recorder::kMaxSamples);
}

TEST(Recorder, EachBlockOf1024SamplesLeavesItsPeak) {
  struct Case {
    uint32_t samples;
    bool finish;
    size_t peaks;
  };
  const Case cases[] = {{2048, false, 2}, {2049, false, 2}, {2049, true, 3}, {1023, true, 1}, {200 * 1024, false, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    Recorder r;
    r.start();
    // Block b peaks at (b + 1) / 1000, negative on odd blocks.
    for (uint32_t i = 0; i < c.samples; i++) {
      const uint32_t block = i / 1024;
      const float peak = float(block + 1) / 1000.0f;
      r.addSample(i % 1024 == 0 ? (block % 2 ? -peak : peak) : 0.0f);
    }
    if (c.finish) r.finish();
    ASSERT_EQ(r.peaks.size(), c.peaks);
    const uint32_t newestBlock = (c.samples - 1) / 1024;
    const bool newestDone = c.finish || c.samples % 1024 == 0;
    if (newestDone) {
      EXPECT_FLOAT_EQ(r.peaks.back(), float(newestBlock + 1) / 1000.0f);
    }
  }
  Recorder r;
  r.start();
  for (uint32_t i = 0; i < 200 * 1024; i++) r.addSample(float(i / 1024) / 1000.0f);
  EXPECT_FLOAT_EQ(r.peaks.front(), 50.0f / 1000.0f);  // the oldest 50 dropped
  EXPECT_FLOAT_EQ(r.peaks.back(), 199.0f / 1000.0f);
}

TEST(Recorder, FeedingWhileNotRecordingChangesNothing) {
  const std::vector<float> frames(100, 0.5f);
  Recorder r;
  EXPECT_FALSE(r.feed(frames.data(), 100, 1, 44100));
  r.addSample(0.5f);
  EXPECT_TRUE(r.samples.empty());
  EXPECT_EQ(r.changeCount, 0);
  r.start();
  EXPECT_TRUE(r.feed(nullptr, 100, 1, 44100));
  EXPECT_TRUE(r.feed(frames.data(), 100, 0, 44100));
  EXPECT_TRUE(r.samples.empty());
  r.finish();
  EXPECT_FALSE(r.feed(frames.data(), 100, 1, 44100));
}

TEST(Recorder, StatesAndTheChangeCount) {
  const std::vector<float> frames(100, 0.5f);
  Recorder r;
  r.start();
  EXPECT_EQ(r.changeCount, 1);
  r.addSample(0.1f);
  EXPECT_EQ(r.changeCount, 1);  // a sample alone does not redraw
  r.feed(frames.data(), 100, 1, 44100);
  EXPECT_EQ(r.changeCount, 2);
  r.finish();
  EXPECT_EQ(r.changeCount, 3);
  EXPECT_EQ(r.state, Recorder::kTakeReady);
  r.finish();  // only while recording
  EXPECT_EQ(r.changeCount, 3);
  r.fail(true);
  EXPECT_EQ(r.state, Recorder::kDenied);
  EXPECT_TRUE(r.samples.empty());
  EXPECT_TRUE(r.takeWav().empty());
  r.fail(false);
  EXPECT_EQ(r.state, Recorder::kNoMicrophone);
  r.reset();
  EXPECT_EQ(r.state, Recorder::kIdle);
  EXPECT_EQ(r.changeCount, 6);
}

TEST(Recorder, TheTakeIsAMonoWavAt44100HzThatSoxReads) {
  const std::vector<float> frames = stereoRamp(22050, 0);
  Recorder r;
  r.start();
  r.feed(frames.data(), 22050, 2, 22050);
  r.finish();
  // 22050 frames at half the rate: two samples a frame, the last frame once.
  ASSERT_EQ(r.samples.size(), 44099u);
  const std::string path = fixtures::writeTempFile("recorder_take.wav", r.takeWav());
  ASSERT_FALSE(path.empty());
  std::string text;
  ASSERT_TRUE(fixtures::commandOutput("soxi -c '" + path + "' && soxi -r '" + path + "' && soxi -s '" + path + "'", text));
  EXPECT_EQ(text, "1\n44100\n44099\n");
}
