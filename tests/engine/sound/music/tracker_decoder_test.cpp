// Tracker modules through libxmp: a generated four-channel module's row
// table with its jump back, beats and seeking through passes of the song,
// tempo and channel limits, and the formats we refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <xmp.h>

#include "engine/sound/music/tracker_decoder.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Two patterns played 0, 1, then a position jump from pattern 1's row 15
// back to order 0. Pattern 0 sets speed 3 on row 0.
std::string jumpingModule() {
  std::vector<ModNote> p0 = {{0, 0, 428, 1, 0x0F, 3}, {16, 1, 428, 1, 0, 0}};
  std::vector<ModNote> p1 = {{0, 0, 320, 1, 0, 0}, {15, 2, 0, 0, 0x0B, 0}};
  return modFile({p0, p1}, {0, 1});
}

KlTrackerDecoder decoderOf(const std::string& bytes) { return KlTrackerDecoder(bytes.data(), int(bytes.size())); }

}  // namespace

TEST(TrackerDecoder, TheRowTableEndsAtTheJumpBack) {
  const std::string bytes = jumpingModule();
  KlTrackerDecoder d(bytes.data(), int(bytes.size()));
  ASSERT_TRUE(d.loaded);
  EXPECT_EQ(d.channelCount(), 4);
  const auto& rows = d.rowTable();
  ASSERT_EQ(rows.size(), 64u + 16u);
  EXPECT_EQ(rows[1].tick, 3);  // row 0 sets speed 3 and lasts with it
  EXPECT_EQ(rows[64].order, 1);
  EXPECT_EQ(rows[64].row, 0);
  EXPECT_EQ(rows[64].tick, 64 * 3);
  EXPECT_EQ(rows.back().row, 15);
  EXPECT_EQ(d.totalTicks(), 80 * 3);  // 10 beats
  EXPECT_GT(d.duration(), 0.0f);
}

TEST(TrackerDecoder, BeatsCountTicksAndSeekingWrapsIntoTheSong) {
  const std::string bytes = jumpingModule();
  KlTrackerDecoder d(bytes.data(), int(bytes.size()));
  ASSERT_TRUE(d.loaded);
  EXPECT_EQ(d.beat(), 0);
  EXPECT_EQ(d.phase(), 0.0f);
  std::vector<float> out(2 * 44100);
  ASSERT_EQ(d.read(out.data(), 44100), 44100);
  // 125 BPM: a tick is 882 frames, a second 50 ticks, just over 2 beats.
  EXPECT_EQ(d.beat(), 2);
  EXPECT_EQ(d.bpm(), 125);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.01f);
  d.seekBeat(23);  // beat 3 of the third pass
  EXPECT_EQ(d.beat(), 23);
  d.read(out.data(), 100);
  EXPECT_EQ(d.beat(), 23);
  d.seekBar(-3);
  EXPECT_EQ(d.beat(), 0);
  d.rewind();
  EXPECT_EQ(d.beat(), 0);
}

TEST(TrackerDecoder, TempoAndChannelVolumesAreClamped) {
  const std::string bytes = jumpingModule();
  KlTrackerDecoder d(bytes.data(), int(bytes.size()));
  ASSERT_TRUE(d.loaded);
  d.setTempo(20);
  EXPECT_EQ(d.tempo(), 8.0f);
  d.setTempo(0.5f);
  EXPECT_EQ(d.tempo(), 0.5f);
  // 0 becomes 0.05, a factor of 20 that this libxmp refuses: the speed stays.
  d.setTempo(0);
  EXPECT_EQ(d.tempo(), 0.5f);
  d.setChannelVolume(1, 0.5f);
  EXPECT_EQ(d.channelVolume(1), 0.5f);
  d.setChannelVolume(2, -1);
  EXPECT_EQ(d.channelVolume(2), 0.0f);
  d.setChannelVolume(70, 0.5f);
  EXPECT_EQ(d.channelVolume(70), 0.0f);
}

TEST(TrackerDecoder, OnlyTheFourFormatsAreAccepted) {
  std::string mod = jumpingModule();
  EXPECT_TRUE(isTrackerModule(mod.data(), mod.size()));
  std::string other = mod;
  other.replace(1080, 4, "ABCD");  // not a tag of the formats we play
  EXPECT_FALSE(isTrackerModule(other.data(), other.size()));
  EXPECT_FALSE(decoderOf(other).loaded);
  const std::string mtm = "MTM\x10" + std::string(2000, '\0');  // a format libxmp knows
  EXPECT_FALSE(decoderOf(mtm).loaded);
  EXPECT_TRUE(isTrackerModule("Extended Module: x", 18));
  EXPECT_TRUE(isTrackerModule("IMPM", 4));
  std::string s3m(48, '\0');
  s3m.replace(44, 4, "SCRM");
  EXPECT_TRUE(isTrackerModule(s3m.data(), s3m.size()));
  KlTrackerDecoder broken("Extended Module: but nothing more", 33);
  EXPECT_FALSE(broken.loaded);
  std::vector<float> out(20);
  EXPECT_EQ(broken.read(out.data(), 10), 0);
  EXPECT_EQ(broken.beat(), -1);
}

namespace {

// The song's length in frames at 44100 Hz as libxmp itself reports it.
int64_t libxmpLengthFrames(const std::string& bytes) {
  xmp_context c = xmp_create_context();
  int64_t frames = -1;
  if (xmp_load_module_from_memory(c, bytes.data(), long(bytes.size())) == 0) {
    if (xmp_start_player(c, 44100, 0) == 0) {
      xmp_frame_info fi;
      xmp_play_frame(c);
      xmp_get_frame_info(c, &fi);
      frames = int64_t(fi.total_time) * 44100 / 1000;
      xmp_end_player(c);
    }
    xmp_release_module(c);
  }
  xmp_free_context(c);
  return frames;
}

int64_t framesUntilTheEnd(KlTrackerDecoder& d) {
  std::vector<float> out(2 * 4096);
  int64_t total = 0;
  for (int n; (n = d.read(out.data(), 4096)) > 0 && total < 120 * 44100;) total += n;
  return total;
}

}  // namespace

TEST(TrackerDecoder, TheSongEndsAtItsRealEndWithinOneTick) {
  // One that jumps back to its start, and one that simply runs out of orders.
  std::vector<ModNote> p0 = {{0, 0, 428, 1, 0, 0}, {32, 1, 320, 1, 0, 0}};
  const std::string plain = modFile({p0, p0}, {0, 1});
  for (const std::string& bytes : {jumpingModule(), plain}) {
    const int64_t expected = libxmpLengthFrames(bytes);
    ASSERT_GT(expected, 44100);
    KlTrackerDecoder d(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(d.loaded);
    const int64_t played = framesUntilTheEnd(d);
    EXPECT_NEAR(double(played), double(expected), 882.0);  // a tick at 125 BPM
    // Rewound (as a looping owner does), it plays the same length again.
    d.rewind();
    EXPECT_EQ(d.beat(), 0);
    EXPECT_EQ(framesUntilTheEnd(d), played);
  }
}

TEST(TrackerDecoder, AModuleWithoutChannelsIsRefused) {
  // An extended module that libxmp loads with no channel and no tempo: it
  // plays its ticks as empty buffers and never counts a loop.
  const unsigned char bytes[] = {
      0x45, 0x78, 0x74, 0x65, 0x6e, 0x64, 0x65, 0x64, 0x20, 0x4d, 0x6f, 0x64, 0x75, 0x6c, 0x65, 0x3a,
      0x20, 0x00, 0x00, 0x00, 0x73, 0x24, 0x20, 0x00, 0x00, 0x00, 0x00, 0x81, 0x00, 0x01, 0x00, 0x00,
      0x4e, 0x2e, 0x54, 0x6b, 0x65, 0x6c, 0xff, 0x6f, 0x20, 0x74, 0x65, 0x73, 0x74, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x73, 0x71, 0x75, 0x61, 0x72, 0x65, 0x00, 0x00, 0x00,
      0x2b, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00,
      0x40, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x2e, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00};
  ASSERT_TRUE(isTrackerModule(bytes, sizeof bytes));
  KlTrackerDecoder d(bytes, int(sizeof bytes));
  EXPECT_FALSE(d.loaded);
  EXPECT_EQ(framesUntilTheEnd(d), 0);
  EXPECT_EQ(d.beat(), -1);
}
