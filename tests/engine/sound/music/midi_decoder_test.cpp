// The MIDI decoder: song length and frames, events timed by the tempo map,
// beats, bars, BPM and seeking, speed, channel volumes, and per-program
// synthesisers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/sound/music/midi_decoder.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Drives the MIDI decoder with tiny songs whose timing can be computed by hand, mostly at 480
// ticks per beat and the default 120 BPM, so that a beat lasts 22050 frames. song() parses the
// bytes of a generated file, font() builds a one-preset synthesiser, and the tests read blocks
// from a decoder made of the two, then look at its beat counters and its synthesisers' voices.
MidiSong song(const std::string& bytes) {
  MidiSong s;
  s.division = 480;
  s.beatsPerBar = 4;
  EXPECT_TRUE(readMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), s));
  return s;
}

SoundFont* font(uint16_t preset = 0, uint16_t bank = 0) {
  // These bytes are gone once the function returns, so the font must not depend on them
  // afterwards.
  const std::string bytes = simpleFont(2000, 16000, preset, bank).bytes();
  return SoundFont::fromMemory(bytes.data(), int(bytes.size()));
}

// Frames read until the decoder gives fewer than asked.
uint64_t drain(KlMusicDecoder& d, int block = 4096) {
  std::vector<float> out(size_t(block) * 2);
  uint64_t total = 0;
  for (;;) {
    const int n = d.read(out.data(), block);
    total += uint64_t(n);
    // A short read marks the end. 132300 frames come as 32 full blocks of 4096 and one of 1228.
    if (n < block) return total;
  }
}

}  // namespace

TEST(MidiDecoder, ASongEndingAtTwoSecondsPlaysThreeSecondsOfFrames) {
  // The last event at tick 1920 is beat 4, or 2 s; one more second of tail makes 3 * 44100 =
  // 132300 frames, while duration() leaves the tail out.
  KlMidiDecoder d(font(), song(smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(1920, {0x80, 60, 0}) + endOfTrack()})));
  EXPECT_FLOAT_EQ(d.duration(), 2.0f);
  EXPECT_EQ(d.totalFrames(), 132300u);
  EXPECT_EQ(drain(d), 132300u);
  std::vector<float> out(20);
  EXPECT_EQ(d.read(out.data(), 10), 0);
}

TEST(MidiDecoder, TicksBecomeFramesAndBeatsAtAnySpeed) {
  KlMidiDecoder d(font(), song(smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(960, {0x80, 60, 0}) + ev(3840, {0x80, 1, 0})})));
  // Tick 960 is 2 beats, or 1 s. At double speed below, 22050 output frames cover that same second
  // and land on beat 2.
  EXPECT_EQ(d.timedEvents()[1].frame, 44100u);
  EXPECT_EQ(d.beat(), 0);
  EXPECT_EQ(d.bpm(), 120);
  std::vector<float> out(2 * 22050);
  d.setTempo(2.0f);
  EXPECT_EQ(d.read(out.data(), 22050), 22050);
  EXPECT_EQ(d.beat(), 2);
  EXPECT_EQ(d.bar(), 0);
  EXPECT_NEAR(d.phase(), 0.0f, 1e-6);
  // 0.25 s at 30 frames a second is 7.5, which comes out as 8.
  EXPECT_EQ(d.framesToBeat(30), 8);  // half a second at double speed: 0.25 s
  d.setTempo(20);
  EXPECT_EQ(d.tempo(), 8.0f);
  d.setTempo(0);
  EXPECT_EQ(d.tempo(), 0.05f);
}

TEST(MidiDecoder, ANoteAtTickZeroSoundsOnceAfterConstructionAndRewind) {
  KlMidiDecoder d(font(), song(smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(480, {0x80, 60, 0})})));
  // The note starts during construction, before any read, so the first read must not start it
  // again.
  EXPECT_EQ(d.sharedSynth()->activeVoiceCount(), 1);
  std::vector<float> out(2 * 64);
  d.read(out.data(), 64);
  EXPECT_EQ(d.sharedSynth()->activeVoiceCount(), 1);
  EXPECT_GT(std::fabs(out[0]), 0.01f);
  d.rewind();
  d.read(out.data(), 64);
  int sounding = 0;
  // The rewind may leave the old voice fading out, so voices in release are left out;
  // activeVoiceCount() could count both.
  for (const SoundFontVoice& v : d.sharedSynth()->voices) sounding += v.playingPreset >= 0 && v.ampEnv.segment < kEnvRelease;
  EXPECT_EQ(sounding, 1);
}

TEST(MidiDecoder, SeekingPastTheSongWrapsAndBeatsCountOn) {
  // Last event at beat 10: 5 s, with the tail 12 beats, so 3 bars.
  KlMidiDecoder d(font(), song(smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(4800, {0x80, 60, 0})})));
  // Beat 13 lies past the 12 beats of the song, yet beat() reports 13 and not the wrapped 1.
  // Negative bars stop at 0.
  d.seekBeat(13);
  EXPECT_EQ(d.beat(), 13);
  d.seekBar(-3);
  EXPECT_EQ(d.beat(), 0);
  d.seekBar(2);
  EXPECT_EQ(d.beat(), 8);
  // Rewinding after beat 8 counts on from the next whole bar.
  std::vector<float> out(2 * 100);
  d.read(out.data(), 100);
  d.rewind();
  EXPECT_EQ(d.beat(), 12);
}

TEST(MidiDecoder, BpmRoundsAndChannelVolumesGateNotes) {
  // The tempo is in microseconds per beat: 60000000 / 400000 = 150, and 700000 gives 85.7, rounded
  // to 86.
  KlMidiDecoder fast(font(), song(smf(0, 480, {tempo(0, 400000) + ev(0, {0x93, 60, 100}) + ev(480, {0x93, 62, 100})})));
  EXPECT_EQ(fast.bpm(), 150);
  KlMidiDecoder slow(font(), song(smf(0, 480, {tempo(0, 700000) + ev(480, {0x80, 60, 0})})));
  EXPECT_EQ(slow.bpm(), 86);
  EXPECT_EQ(fast.sharedSynth()->activeVoiceCount(), 1);
  fast.setChannelVolume(3, 0);
  EXPECT_EQ(fast.channelVolume(3), 0.0f);
  // Muting a channel releases its sounding note instead of cutting it, so the voice needs the next
  // read to fade out.
  EXPECT_EQ(fast.sharedSynth()->voices[0].ampEnv.segment, kEnvRelease);
  std::vector<float> out(2 * 30000);
  // At 150 BPM the second note falls on frame 17640, well inside these 30000.
  fast.read(out.data(), 30000);
  EXPECT_EQ(fast.sharedSynth()->activeVoiceCount(), 0);  // the later note-on is dropped
  // Channels run from 0 to 15: setting 16 has no effect and it reads as 0.
  fast.setChannelVolume(16, 0.5f);
  EXPECT_EQ(fast.channelVolume(16), 0.0f);
  fast.setChannelVolume(2, 3.0f);
  EXPECT_EQ(fast.channelVolume(2), 1.0f);
}

TEST(MidiDecoder, PerProgramModeKeepsTheOldSynthForAProgramWithoutAFont) {
  std::map<uint8_t, SoundFont*> instruments{{0, font()}, {kMidiDrumKit, font(0, 128)}};
  // Channel 1 starts on program 33 (its last change), which has no font.
  KlMidiDecoder d(std::move(instruments),
                  song(smf(0, 480, {ev(0, {0x99, 36, 100}) + ev(0, {0x90, 60, 100}) + ev(480, {0xC1, 0}) +
                                        ev(480, {0xC1, 33}) + ev(0, {0x91, 62, 100}) + ev(0, {0xC1, 33})})));
  ASSERT_NE(d.channelSynth(0), nullptr);
  ASSERT_NE(d.channelSynth(9), nullptr);
  EXPECT_EQ(d.channelSynth(1), nullptr);
  std::vector<float> out(2 * 30000);
  // The change to program 0 comes at tick 480, frame 22050, within this read. The next read passes
  // frame 44100, where program 33 has no font and the note must sound on the share already held.
  d.read(out.data(), 30000);
  SoundFont* given = d.channelSynth(1);
  ASSERT_NE(given, nullptr);  // the change to program 0 gave it a share
  d.read(out.data(), 30000);
  EXPECT_EQ(d.channelSynth(1), given);
  // One voice shows that the share keeps its own notes, apart from the one channel 0 plays on the
  // same font.
  EXPECT_EQ(given->activeVoiceCount(), 1);
  EXPECT_EQ(d.channelSynth(9)->activeVoiceCount(), 1);
}
