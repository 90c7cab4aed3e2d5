// Audio sources for previews: the format by extension, each failure's
// message, SoundFonts found through the reader, and step-by-step decoding.
#include <gtest/gtest.h>

#include <map>

#include "engine/sound/audio_source.h"
#include "engine/sound/music/soundfont.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;
using klu::sound::AudioSource;

namespace {

// The reader keeps a pointer to this object, so it must outlive every use of the reader. Names are
// recorded before the lookup, so missing files appear in the list too.
struct Files {
  std::map<std::string, std::string> files;
  std::vector<std::string> asked;
  klu::sound::FileReader reader() {
    return [this](const char* name, std::vector<uint8_t>* out) {
      asked.push_back(name);
      auto found = files.find(name);
      if (found == files.end()) return false;
      out->assign(found->second.begin(), found->second.end());
      return true;
    };
  }
};

bool open(AudioSource& s, const std::string& name, const std::string& bytes, Files& files) {
  // The size goes along with the pointer because MIDI and WAV data contain zero bytes.
  return s.open(name, bytes.data(), bytes.size(), files.reader());
}

std::string threeSecondSong() {
  // At 480 ticks a beat and 120 beats a minute a second has 960 ticks, so the release after 2880
  // ticks comes at three seconds. The notes are on two channels, one of them the drum channel.
  return smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(0, {0x99, 36, 100}) + ev(2880, {0x80, 60, 0})});
}

}  // namespace

TEST(AudioSource, FormatsAndTheirMessages) {
  Files files;
  struct Case {
    const char* name;
    std::string bytes;
    int kind;
    const char* error;
  };
  // The extension alone picks the kind, in either case: WAV data named a.ogg fails as Ogg. The
  // last row is a good song that fails only because the reader has no files.
  const Case cases[] = {
      {"song", "x", 0, "Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"a.mp3", "x", 0, "Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"a.wav", "not a wav", 1, "It is not a WAV file Kelto can read."},
      {"a.ogg", wav16(1, 8000, {1, 2, 3}), 2, "It is not an Ogg Vorbis file Kelto can read."},
      {"a.xm", "Extended Module: broken", 3, "It is not a tracker module Kelto can read."},
      {"a.mid", "MThd", 4, "It is not a MIDI file Kelto can read."},
      {"Song.MID", threeSecondSong(), 4, "It is General MIDI and no SoundFont was found to play it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource s;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(open(s, c.name, c.bytes, files));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.error, c.error);
    // A failed source counts as done and has no decoder, so nothing is left to step through.
    EXPECT_TRUE(s.done);
    EXPECT_EQ(s.decoder, nullptr);
  }
}

TEST(AudioSource, AWavFileIsDecodedAtOnce) {
  Files files;
  AudioSource s;
  // Four samples on two channels are two frames. They are decoded within open, so progress is full
  // and decodeMore has nothing to add.
  ASSERT_TRUE(open(s, "beep.WAV", wav16(2, 22050, {16384, -16384, 0, 0}), files));
  EXPECT_EQ(s.label, "WAV PCM");
  EXPECT_EQ(s.rate, 22050);
  EXPECT_EQ(s.channels, 2);
  EXPECT_FLOAT_EQ(s.duration, 2.0f / 22050.0f);
  EXPECT_EQ(s.progress(), 1.0f);
  EXPECT_FALSE(s.decodeMore(100));
}

TEST(AudioSource, MidiWithTheGeneralMidiBankDecodesItsSongAndTail) {
  Files files;
  files.files["GeneralUser_GS.sf2"] = simpleFont().bytes();
  AudioSource s;
  ASSERT_TRUE(open(s, "theme.mid", threeSecondSong(), files));
  EXPECT_EQ(s.label, "MIDI");
  EXPECT_EQ(s.usedChannels, 2);
  EXPECT_EQ(s.channelCount, 16);
  EXPECT_EQ(s.bpm, 120);
  EXPECT_EQ(s.beatsPerBar, 4);
  // Three seconds of song are followed by one second for notes to die away.
  EXPECT_EQ(s.totalFrames, 3u * 44100 + 44100);
  EXPECT_FALSE(s.done);
  EXPECT_EQ(s.progress(), 0.0f);
  // decodeMore returns true while frames remain. Of 176400, the first call takes 132300; the
  // second takes the last 44100 and returns false, so one step is counted.
  int steps = 0;
  while (s.decodeMore(132300)) ++steps;
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(s.samples.frames(), 176400u);
  EXPECT_FLOAT_EQ(s.duration, 4.0f);
  EXPECT_EQ(s.decoder, nullptr);
  // The bank was enough, so no instrument file was asked for.
  EXPECT_EQ(files.asked, std::vector<std::string>{"GeneralUser_GS.sf2"});
}

TEST(AudioSource, ALongPieceTakesMemoryOnlyAsItDecodes) {
  Files files;
  files.files["GeneralUser_GS.sf2"] = simpleFont().bytes();
  // One note held for 35 minutes at 120 beats a minute, 960 ticks a second.
  const std::string song = smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(960 * 60 * 35, {0x80, 60, 0})});
  AudioSource s;
  ASSERT_TRUE(open(s, "long.mid", song, files));
  // The song lasts 2100 seconds but is cut to 1200, and 1200 * 44100 gives this count.
  EXPECT_EQ(s.totalFrames, 52920000u);  // twenty minutes
  EXPECT_EQ(s.samples.samples.capacity(), 0u);
  ASSERT_TRUE(s.decodeMore(132300));
  ASSERT_TRUE(s.decodeMore(132300));
  EXPECT_EQ(s.samples.frames(), 264600u);
  // Each frame holds two samples. The bound lets the buffer grow no further than what two steps
  // decoded, so reserving the whole length ahead would fail.
  EXPECT_LE(s.samples.samples.capacity(), 264600u * 2);
}

TEST(AudioSource, InstrumentFontsServeASongWithoutTheBank) {
  Files files;
  // Only a drum font is present, and the song also plays a note on another channel. One usable
  // font is enough for it to open.
  files.files["instruments/128.sf2"] = simpleFont(2000, 16000, 0, 128).bytes();
  AudioSource drumsOnly;
  ASSERT_TRUE(open(drumsOnly, "d.midi", threeSecondSong(), files));
  EXPECT_EQ(drumsOnly.kind, 4);
  std::vector<uint8_t> bytes;
  // The number is padded to three digits. An .sf2 that cannot be read does not end the search: the
  // .sf3 of the same number is tried next, and without it the result is null.
  files.files["instruments/001.sf2"] = "not a soundfont";
  files.files["instruments/001.sf3"] = simpleFont().bytes();
  SoundFont* one = klu::sound::loadInstrumentFont(files.reader(), 1);
  EXPECT_NE(one, nullptr);
  // The caller owns the loaded font and has to close it.
  SoundFont::close(one);
  files.files.erase("instruments/001.sf3");
  EXPECT_EQ(klu::sound::loadInstrumentFont(files.reader(), 1), nullptr);
  files.files["empty.sf2"] = "";
  EXPECT_EQ(klu::sound::loadSoundFontFile(files.reader(), "empty.sf2"), nullptr);
}

TEST(AudioSource, ATrackerModuleDecodesInSteps) {
  std::vector<ModNote> notes = {{0, 0, 428, 1, 0, 0}};
  const std::string mod = modFile({notes}, {0});
  Files files;
  AudioSource s;
  ASSERT_TRUE(open(s, "loop.mod", mod, files));
  EXPECT_EQ(s.label, "Tracker");
  EXPECT_EQ(s.channelCount, 4);
  EXPECT_EQ(s.beatsPerBar, 4);
  EXPECT_GT(s.totalFrames, 44100u);
  while (s.decodeMore(44100)) EXPECT_LT(s.progress(), 1.0f);
  // The total is worked out before decoding, so the real length may fall up to 882 frames short of
  // it. Progress must still end at exactly 1.
  EXPECT_GE(s.samples.frames() + 882, size_t(s.totalFrames));
  EXPECT_EQ(s.progress(), 1.0f);
}
