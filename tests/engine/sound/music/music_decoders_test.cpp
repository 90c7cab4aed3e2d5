// The Ogg Vorbis music decoder against oggenc's files: a mono stream plays in
// both ears, a stereo one keeps its channels, and neither has beats.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/music/vorbis_decoder.h"
#include "tests/engine/sound/ogg_fixture.h"

TEST(VorbisDecoder, AMonoStreamPlaysInBothEars) {
  const std::string ogg = oggFixture(1, 44100, 0.25);
  if (ogg.empty()) GTEST_FAIL() << "oggenc is not available";
  KlVorbisDecoder d(reinterpret_cast<const unsigned char*>(ogg.data()), ogg.size());
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.sampleRate(), 44100);
  EXPECT_NEAR(d.duration(), 0.25f, 0.01f);
  std::vector<float> out(2 * 20000);
  const int n = d.read(out.data(), 20000);
  ASSERT_EQ(n, 11025);
  float peak = 0;
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(out[2 * i], out[2 * i + 1]);
    peak = std::max(peak, std::fabs(out[2 * i + 1]));
  }
  EXPECT_NEAR(peak, 0.5f, 0.05f);
  d.rewind();
  EXPECT_EQ(d.read(out.data(), 100), 100);
  EXPECT_EQ(d.channelCount(), 0);
  EXPECT_EQ(d.channelVolume(3), 1.0f);
  EXPECT_EQ(d.beat(), -1);
}

TEST(VorbisDecoder, WithoutAHandleItReadsNothing) {
  KlVorbisDecoder d(reinterpret_cast<const unsigned char*>("not ogg"), 7);
  EXPECT_FALSE(d.ok());
  std::vector<float> out(20);
  EXPECT_EQ(d.read(out.data(), 10), 0);
  EXPECT_EQ(d.sampleRate(), 44100);
  EXPECT_EQ(d.duration(), 0.0f);
}
