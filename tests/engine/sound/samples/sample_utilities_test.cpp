// Sample utilities: time labels, the preview player's stereo 44100 Hz
// buffer, waveform peaks, and whole Ogg files decoded against oggenc's
// encoding of a known WAV.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/sound/samples/sample_utilities.h"
#include "tests/engine/sound/ogg_fixture.h"

using klu::sound::clockText;
using klu::sound::durationText;
using klu::sound::peaks;
using klu::sound::toStereo44k;

TEST(SampleUtilities, TimeLabels) {
  EXPECT_EQ(durationText(0.25f), "250 ms");
  EXPECT_EQ(durationText(0.9996f), "1000 ms");
  EXPECT_EQ(durationText(1.0f), "1.0 s");
  EXPECT_EQ(durationText(12.34f), "12.3 s");
  EXPECT_EQ(clockText(75.97), "1:15.9");
  EXPECT_EQ(clockText(-3), "0:00.0");
  EXPECT_EQ(clockText(600), "10:00.0");
}

TEST(SampleUtilities, StereoAt44100) {
  const float mono[] = {0.25f, -0.5f};
  EXPECT_EQ(*toStereo44k(mono, 2, 1, 44100), (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}));
  const float three[] = {1, 2, 9, 3, 4, 9};  // a third channel is dropped
  EXPECT_EQ(*toStereo44k(three, 2, 3, 44100), (std::vector<float>{1, 2, 3, 4}));
  const float slow[] = {0.0f, 1.0f, 0.5f};
  const std::vector<float> up = *toStereo44k(slow, 3, 1, 22050);
  ASSERT_EQ(up.size(), 12u);
  EXPECT_EQ(up[2], 0.5f);   // halfway between the first two
  EXPECT_EQ(up[10], 0.5f);  // the last frame repeats the last input frame
  EXPECT_EQ(up[11], 0.5f);
  const float one[] = {1.0f};
  EXPECT_TRUE(toStereo44k(one, 1, 1, 48000)->empty());
  EXPECT_TRUE(toStereo44k(nullptr, 5, 1, 44100)->empty());
}

TEST(SampleUtilities, Peaks) {
  std::vector<float> samples(1000, 0.1f);
  samples[3] = -2.5f;
  samples[999] = 0.9f;  // in the frames no bucket looks at
  const std::vector<float> p = peaks(samples.data(), 1000, 1, 150, true);
  ASSERT_EQ(p.size(), 150u);
  EXPECT_EQ(p[0], 1.0f);
  EXPECT_FLOAT_EQ(p[149], 0.1f);
  EXPECT_EQ(peaks(samples.data(), 100, 1, 150, true).size(), 100u);
  const float stereo[] = {0.2f, -0.6f, 0.1f, 0.1f};
  EXPECT_FLOAT_EQ(peaks(stereo, 2, 2, 1, false)[0], 0.4f);
  EXPECT_FLOAT_EQ(peaks(stereo, 2, 2, 1, true)[0], 0.2f);
  EXPECT_TRUE(peaks(stereo, 2, 0, 1, true).empty());
}

// An Ogg page of the one stream: its header, lacing values and data; the
// checksum is left 0, which stb_vorbis does not check on opening.
static std::string oggPage(uint8_t flags, uint32_t sequence, const std::string& lacing, const std::string& data) {
  std::string page = "OggS";
  page += '\0';
  page += char(flags);
  page += std::string(8, '\0');
  for (uint32_t v : {0x7205fa8eu, sequence})
    for (int b = 0; b < 4; ++b) page += char((v >> (8 * b)) & 0xFF);
  page += std::string(4, '\0');
  page += char(lacing.size());
  return page + lacing + data;
}

TEST(SampleUtilities, DecodeOggRefusesACommentHeaderCutShortThatClaimsMore) {
  // Mono at 22050 Hz, blocks of 1024, then a comment packet of 68 bytes cut
  // off after 14 whose vendor text claims about 2.5 GB.
  const std::string ident = std::string("\x01vorbis\0\0\0\0\x01\x22\x56\0\0", 16) + std::string(12, '\0') + "\xaa\x01";
  const std::string cut = std::string("\x03vorbis\xc9\xff\xff\x97" "abc", 14);
  const std::string file = oggPage(2, 0, std::string(1, char(ident.size())), ident) +
                           oggPage(0, 1, std::string(1, char(68)), cut);
  klu::sound::SampleBuffer out;
  out.samples = {3.0f};
  EXPECT_FALSE(klu::sound::decodeOgg(file.data(), int32_t(file.size()), out));
  EXPECT_EQ(out.samples, std::vector<float>{3.0f});
}

TEST(SampleUtilities, DecodeOggRefusesOtherBytesAndReadsAnEncodedFile) {
  klu::sound::SampleBuffer out;
  out.samples = {3.0f};
  const std::string junk = "RIFF this is not an ogg stream at all";
  EXPECT_FALSE(klu::sound::decodeOgg(junk.data(), int32_t(junk.size()), out));
  EXPECT_FALSE(klu::sound::decodeOgg(nullptr, 10, out));
  EXPECT_EQ(out.samples, std::vector<float>{3.0f});
  const std::string ogg = oggFixture(1, 22050, 0.5);
  if (ogg.empty()) GTEST_FAIL() << "oggenc is not available";
  ASSERT_TRUE(klu::sound::decodeOgg(ogg.data(), int32_t(ogg.size()), out));
  EXPECT_EQ(out.channels, 1);
  EXPECT_EQ(out.sampleRate, 22050);
  EXPECT_EQ(out.samples.size(), 11025u);
  // The encoded tone is a sine of amplitude 0.5: lossy, but close.
  float peak = 0;
  for (float s : out.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(SampleUtilities, DecodeOggRefusesARatePastWhatAnIntHolds) {
  std::string ogg = oggFixture(1, 22050, 0.1);
  ASSERT_FALSE(ogg.empty());
  // The rate stands after the packet type, "vorbis", the version and the channel count.
  const size_t at = ogg.find(std::string("\x01vorbis", 7));
  ASSERT_NE(at, std::string::npos);
  const char rate[4] = {'\x22', '\x56', '\x00', '\xb0'};  // 2952812066 Hz
  ogg.replace(at + 12, 4, rate, 4);
  klu::sound::SampleBuffer out;
  out.samples = {3.0f};
  EXPECT_FALSE(klu::sound::decodeOgg(ogg.data(), int32_t(ogg.size()), out));
  EXPECT_EQ(out.samples, std::vector<float>{3.0f});
}
