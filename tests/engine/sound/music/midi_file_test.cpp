// The MIDI file reader: formats, running status, meta events, time
// signatures, tempo order, durations and the files it refuses.
#include <gtest/gtest.h>

#include "engine/sound/music/midi_file.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Assembles Standard MIDI Files in memory from the fixture helpers, parses them with readMidiFile
// and checks the song that comes back. read() only turns a byte string into the pointer and length
// the reader takes and hands on its success flag, which the tests check before they look at
// events, tempos or beats. Every parse gets a fresh MidiSong, so nothing carries over from one
// file to the next.
bool read(const std::string& bytes, MidiSong& song) {
  return readMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), song);
}

}  // namespace

TEST(MidiFile, AFormatTwoFileWithThreeTracksPlaysThemAtOnce) {
  // Deltas count within their own track, so the ticks are 0 and 96, then 0, then 48. Merged by
  // tick this gives 0x90, 0x91, 0x92 and the note-off; the end-of-track events are not stored.
  const std::string file = smf(2, 96, {ev(0, {0x90, 60, 100}) + ev(96, {0x80, 60, 0}) + endOfTrack(),
                                       ev(0, {0x91, 64, 90}) + endOfTrack(), ev(48, {0x92, 67, 80}) + endOfTrack()});
  MidiSong song;
  ASSERT_TRUE(read(file, song));
  ASSERT_EQ(song.events.size(), 4u);
  EXPECT_EQ(song.events[0].status, 0x90);
  EXPECT_EQ(song.events[1].status, 0x91);  // same tick: file order, track by track
  EXPECT_EQ(song.events[2].status, 0x92);
  EXPECT_EQ(song.events[2].tick, 48u);
  EXPECT_EQ(song.events[3].tick, 96u);
  EXPECT_EQ(song.division, 96);
}

TEST(MidiFile, RunningStatusCarriesAcrossMetaAndSysex) {
  // {62, 90} and {64, 0} carry no status byte and must take 0x90 from before the meta event and
  // the sysex. {7} likewise repeats 0xC3, which takes one data byte, not two.
  const std::string t = ev(0, {0x90, 60, 100}) + ev(0, {0xFF, 0x01, 2, 'h', 'i'}) + ev(10, {62, 90}) +
                        ev(0, {0xF0, 2, 1, 0xF7}) + ev(10, {64, 0}) + ev(0, {0xC3, 5}) + ev(1, {7}) + endOfTrack();
  MidiSong song;
  ASSERT_TRUE(read(smf(0, 480, {t}), song));
  ASSERT_EQ(song.events.size(), 5u);
  EXPECT_EQ(song.events[1].status, 0x90);
  EXPECT_EQ(song.events[1].data1, 62);
  EXPECT_EQ(song.events[2].data2, 0);  // a note-on of velocity 0 stays a note-on
  EXPECT_EQ(song.events[2].status, 0x90);
  EXPECT_EQ(song.events[4].status, 0xC3);  // one data byte under running status
  EXPECT_EQ(song.events[4].data1, 7);
  EXPECT_EQ(song.programsUsed(), (std::vector<uint8_t>{5, 7}));
  EXPECT_FALSE(song.usesDrums());
}

TEST(MidiFile, TheFirstTimeSignatureGivesTheBeatsOfABar) {
  struct Case {
    int numerator, power, beats;
  };
  // The power is the exponent of the denominator and a beat is a quarter: 6/8 gives 6 * 4 / 8 = 3
  // and 2/2 gives 4. 3/16 holds less than one whole quarter and ends as 4; a power of 31 gives the
  // numerator back.
  const Case cases[] = {{6, 3, 3}, {2, 1, 4}, {12, 3, 6}, {3, 4, 4}, {5, 31, 5}, {4, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numerator * 100 + c.power);
    const std::string t = ev(0, {0xFF, 0x58, 4, 0, 2, 24, 8}) +  // numerator 0: ignored, not taken
                          ev(0, {0xFF, 0x58, 4, c.numerator, c.power, 24, 8}) +
                          ev(0, {0xFF, 0x58, 4, 7, 2, 24, 8}) + endOfTrack();
    MidiSong song;
    // Rows that expect 3, 5 or 6 can pass only if the reader overwrites this 4. The later 7/4
    // signature would show as 7 if the last one won.
    song.beatsPerBar = 4;
    ASSERT_TRUE(read(smf(0, 480, {t}), song));
    EXPECT_EQ(song.beatsPerBar, c.beats);
  }
}

TEST(MidiFile, TemposKeepFileOrderAndDurationsFollowThem) {
  MidiSong song;
  // Both tempos sit at tick 0, so the later one governs: 384 / 96 = 4 quarters of 0.25 s each.
  // They are in the first track but time the event of the second.
  ASSERT_TRUE(read(smf(1, 96, {tempo(0, 400000) + tempo(0, 250000) + endOfTrack(),
                                ev(384, {0x99, 36, 100}) + endOfTrack()}),
                   song));
  ASSERT_EQ(song.tempos.size(), 3u);
  EXPECT_EQ(song.tempos[0].microsecondsPerQuarter, 500000u);  // the default stays first
  EXPECT_EQ(song.tempos[1].microsecondsPerQuarter, 400000u);
  EXPECT_EQ(song.tempos[2].microsecondsPerQuarter, 250000u);
  EXPECT_FLOAT_EQ(song.durationSeconds(), 1.0f);  // 4 beats at 250000
  EXPECT_TRUE(song.usesDrums());
  MidiSong plain;
  ASSERT_TRUE(read(smf(0, 96, {ev(384, {0x80, 60, 0}) + endOfTrack()}), plain));
  EXPECT_FLOAT_EQ(plain.durationSeconds(), 2.0f);
  MidiSong change;
  // The first 480 ticks last 0.5 s at the default tempo, and the next 480 last 1 s at the new one.
  ASSERT_TRUE(read(smf(0, 480, {tempo(480, 1000000) + ev(480, {0x80, 60, 0})}), change));
  EXPECT_FLOAT_EQ(change.durationSeconds(), 1.5f);
}

TEST(MidiFile, RefusedFiles) {
  const std::string one = ev(0, {0x90, 60, 100}) + endOfTrack();
  std::string shortHeader = smf(0, 480, {one});
  // Byte 7 is the low byte of the big-endian header length, normally 6. Byte 14, changed below, is
  // the first letter of the track tag that follows the 14 header bytes.
  shortHeader[7] = 5;
  std::string notTrack = smf(0, 480, {one});
  notTrack[14] = 'X';
  const std::string cases[] = {
      "MThd" + be32(6),                         // fewer than 14 bytes
      "MTHD" + be32(6) + be16(0) + be16(1) + be16(480) + track(one),
      shortHeader,
      smf(0, 0xE250, {one}),                    // a time code division
      smf(1, 480, {one}, 2),                    // declares 2, holds 1
      notTrack,
      smf(0, 480, {ev(0, {60, 100})}),          // data before any status
      "MThd" + be32(6) + be16(0) + be16(1) + be16(480) + "MTrk" + be32(100) + one,  // runs past the file
  };
  for (const std::string& bytes : cases) {
    MidiSong song;
    EXPECT_FALSE(read(bytes, song));
  }
  MidiSong extra;
  // A track beyond the declared count is left unread rather than refused, hence one event and not
  // two.
  EXPECT_TRUE(read(smf(0, 480, {one, one}, 1), extra));
  EXPECT_EQ(extra.events.size(), 1u);
}

TEST(MidiFile, AMessageCutByItsChunkEndsTheTrackWithoutReadingPastIt) {
  // The last note-on lacks its velocity; the next chunk's bytes are not taken for it.
  const std::string cut = ev(0, {0x90, 60, 100}) + ev(0, {0x90, 62});
  MidiSong song;
  // Neither track has an end-of-track event. The incomplete message is dropped, while the complete
  // note before it and the following track are kept.
  ASSERT_TRUE(read(smf(0, 480, {cut, ev(0, {0x91, 1, 2})}), song));
  ASSERT_EQ(song.events.size(), 2u);
  EXPECT_EQ(song.events[1].status, 0x91);
}
