// The audio pane over a WAV, an Ogg, a tracker module and a MIDI file: its
// waveform against python3's peaks, its facts, and the transport (play,
// pause, the end of the file, scrubbing and stepping by keys).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/music/soundfont.h"
#include "tests/engine/sound/ogg_fixture.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tests/ui/sound/sound_pane_fixture.h"
#include "ui/sound/audio_view.h"

namespace klu::test {
namespace {

using sound::AudioView;

// Drives an AudioView through a pane 600 wide and 420 high, checking its peaks against ones python
// works out, the facts it prints and its transport. open() hands over the bytes and runs frames,
// since decoding advances inside frame(), until decodeDone catches up with decodeRequest; tests
// that look at a half-done decode call view.open() themselves. Playback runs through the session's
// preview player, so a test mixes frames there and then runs a view frame to let the view follow.
// The session is declared before the view, which is given a pointer to it, and so is destroyed
// after it.
struct AudioPane {
  game::Session session;
  AudioView view;
  AudioPane() { readySoundPane(view, &session, 600, 420); }
  void open(const char* name, const std::string& bytes) {
    view.open(name, bytes.data(), unsigned(bytes.size()));
    // The cap of 40 frames makes a decode that does not finish fail the caller's ready() check
    // instead of hanging the test run.
    for (int i = 0; i < 40 && !(view.decodeDone == view.decodeRequest); ++i) view.frame(0);
    // The counters may meet in the middle of a frame, so one more is run for the elements and
    // texts to come from after the decode.
    view.frame(0);
  }
};

// Two channels sound, status bytes 0x90 and 0x99, which is where "2 used" in the expected format
// line comes from.
std::string walkingSong() {
  using namespace fixtures;
  // At 480 ticks a quarter note, 2880 ticks are 6 quarters. With no tempo event MIDI's default of
  // 120 BPM holds, so the notes span 3 seconds.
  return smf(0, 480, {ev(0, {0x90, 60, 100}) + ev(0, {0x99, 36, 100}) + ev(2880, {0x80, 60, 0})});
}

std::string tune() {
  std::vector<fixtures::ModNote> notes;
  // A note on each fourth row gives 16 notes, and row / 4 % 4 moves them round the four channels:
  // row 0 is on channel 0, row 12 on channel 3, row 16 on channel 0 again.
  for (int row = 0; row < 64; row += 4) notes.push_back({row, row / 4 % 4, 428, 1, 0, 0});
  return fixtures::modFile({notes}, {0});
}

// Channel c runs at c + 1 times the first one's frequency, so mixing up the channels changes the
// peaks. The linear fade to silence makes early and late peaks differ, so a shifted or reversed
// waveform does not match either.
std::string sineWav(uint32_t channels, uint32_t rate, double seconds) {
  std::vector<int16_t> samples;
  for (uint32_t i = 0; i < uint32_t(rate * seconds); ++i)
    for (uint32_t c = 0; c < channels; ++c)
      samples.push_back(int16_t(12000 * std::sin(i * 0.01 * (c + 1)) * (1.0 - double(i) / (rate * seconds))));
  return fixtures::wav16(channels, rate, samples);
}

// An ASSERT here leaves only this helper, and the calling test goes on. Empty python output is
// refused first, because two empty lists would otherwise agree; the size check then keeps the
// index within both lists.
void expectPeaksNear(const std::vector<float>& ours, const std::vector<float>& python) {
  ASSERT_FALSE(python.empty());
  ASSERT_EQ(ours.size(), python.size());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_NEAR(ours[i], python[i], 1e-4) << "peak " << i;
}

TEST(AudioView, AWavFileShowsPeaksPythonReadsFromTheFile) {
  AudioPane pane;
  std::string wav = sineWav(2, 22050, 1.5);
  pane.open("sounds/tone.wav", wav);
  ASSERT_TRUE(pane.view.ready());
  // Python's wave module needs a file, so the same bytes the view was given go to disk.
  std::string path = fixtures::writeTempFile("tone.wav", std::vector<uint8_t>(wav.begin(), wav.end()));
  // The script has to leave the interleaved samples in s, scaled to -1 to 1, and the channel count
  // in ch. The other peaks test sets the same two names.
  std::vector<float> python = pythonPeaks(
      "import wave, struct\n"
      "w = wave.open('" + path + "')\n"
      "ch = w.getnchannels()\n"
      "raw = w.readframes(w.getnframes())\n"
      "s = [v / 32768.0 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]\n",
      300);
  expectPeaksNear(pane.view.peaks, python);
  // The bytes C2 B7 are a middle dot in UTF-8. The time drops the fraction: 1.5 seconds reads
  // 0:01.
  EXPECT_EQ(pane.view.formatLine(), "WAV \xC2\xB7 0:01 \xC2\xB7 stereo");
  std::string shown = texts(*pane.view.frame(0));
  // The facts give the file's own rate, although the buffer made for the player has another.
  EXPECT_NE(shown.find("22050 Hz"), std::string::npos);
  EXPECT_NE(shown.find("Stereo"), std::string::npos);
  // The stereo buffer the player gets is at 44100 Hz.
  ASSERT_NE(pane.view.stereo, nullptr);
  // Two floats make one stereo frame, so the size is halved: 66150 frames here, against 33075 in
  // the file.
  EXPECT_EQ(pane.view.stereo->size() / 2, size_t(1.5 * 44100));
}

struct Decoded {
  const char* name;
  std::string bytes;
  int kind;
  const char* label;
  // Compared only with the start of the format line, so a row can leave out the part that follows.
  const char* linePrefix;
};

TEST(AudioView, OggModuleAndMidiPeaksMatchPythonOverTheDecodedSamples) {
  std::string ogg = oggFixture(1, 44100, 1.0);
  // Without the encoder the fixture is empty, and the test fails outright instead of passing with
  // the Ogg case left out.
  if (ogg.empty()) GTEST_FAIL() << "oggenc is not installed";
  const Decoded cases[] = {
      {"music/sine.ogg", ogg, sound::kSourceOgg, "OGG Vorbis", "OGG \xC2\xB7 0:01 \xC2\xB7 mono"},
      {"music/tune.mod", tune(), sound::kSourceTracker, "Tracker", "MOD \xC2\xB7 4 channels \xC2\xB7 "},
      {"music/walk.mid", walkingSong(), sound::kSourceMidi, "MIDI", "MIDI \xC2\xB7 16 channels, 2 used \xC2\xB7 120 BPM"},
  };
  for (const Decoded& c : cases) {
    SCOPED_TRACE(c.name);
    AudioPane pane;
    // The sound font is in the session before the file is opened, so it is there when the MIDI row
    // starts decoding. The lambda copies the font's string into the byte vector putFile is given.
    pane.session.putFile("GeneralUser_GS.sf2", [] {
      std::string b = fixtures::simpleFont().bytes();
      return std::vector<uint8_t>(b.begin(), b.end());
    }());
    pane.open(c.name, c.bytes);
    ASSERT_TRUE(pane.view.ready()) << pane.view.source->error;
    EXPECT_EQ(pane.view.source->kind, c.kind);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(pane.view.formatLine().rfind(c.linePrefix, 0), 0u) << pane.view.formatLine();
    // Python gets the samples the view decoded, not the original file, so this comparison covers
    // the peak arithmetic and not the decoders.
    const sound::SampleBuffer& b = pane.view.source->samples;
    std::string path = floatFile(b.samples, "decoded.f32");
    // The file holds bare 32-bit floats with no header, so the sample count is its length over 4
    // and the channel count is written into the script.
    std::vector<float> python = pythonPeaks("import struct\nraw = open('" + path + "', 'rb').read()\n"
                                            "s = struct.unpack('<%df' % (len(raw) // 4), raw)\nch = " +
                                                std::to_string(b.channels) + "\n",
                                            300);
    expectPeaksNear(pane.view.peaks, python);
    // A decoder that gave silence would still agree with python, zero for zero, so some peak has
    // to rise above 0.01.
    EXPECT_GT(*std::max_element(pane.view.peaks.begin(), pane.view.peaks.end()), 0.01f);
    std::string shown = texts(*pane.view.frame(0));
    EXPECT_NE(shown.find(pane.view.source->label), std::string::npos);
    // The tracker and MIDI rows are stereo at 44100 Hz and show beat facts. The Ogg row has no
    // beats to offer, and the pane says so.
    if (c.kind != sound::kSourceOgg) {
      EXPECT_NE(shown.find("44100 Hz"), std::string::npos);
      EXPECT_NE(shown.find("Stereo"), std::string::npos);
      EXPECT_NE(shown.find("music.beats_per_bar"), std::string::npos);
    } else {
      EXPECT_NE(shown.find("music.beat reads -1"), std::string::npos);
    }
  }
}

TEST(AudioView, AMidiFileIsDecodedAFewSecondsPerFrame) {
  AudioPane pane;
  std::string b = fixtures::simpleFont().bytes();
  pane.session.putFile("GeneralUser_GS.sf2", std::vector<uint8_t>(b.begin(), b.end()));
  std::string song = walkingSong();
  // Opened directly, as pane.open() would run the frames this test wants to count.
  pane.view.open("walk.mid", song.data(), unsigned(song.size()));
  EXPECT_TRUE(pane.view.wantsFrame());
  // The first frame opens it and decodes three seconds of four.
  std::string shown = texts(*pane.view.frame(0));
  EXPECT_FALSE(pane.view.ready());
  EXPECT_NE(shown.find("Decoding audio\xE2\x80\xA6 75 %"), std::string::npos) << shown;
  // The second frame has one second left, less than a frame's share of three, so it finishes the
  // decode and the view stops asking for frames.
  pane.view.frame(0);
  EXPECT_TRUE(pane.view.ready());
  EXPECT_FALSE(pane.view.wantsFrame());
}

TEST(AudioView, FailuresShowTheirCards) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  };
  // The first is not a kind of file the pane plays; the second carries the RIFF and WAVE marks but
  // ends before any chunk.
  const Case cases[] = {
      {"notes.txt", "hello", "Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI."},
      {"broken.wav", "RIFFxxxxWAVE", "It is not a WAV file Kelto can read."},
  };
  for (const Case& c : cases) {
    AudioPane pane;
    pane.open(c.name, c.bytes);
    EXPECT_FALSE(pane.view.ready());
    std::string shown = texts(*pane.view.frame(0));
    EXPECT_NE(shown.find("Kelto can't play this file"), std::string::npos) << c.name;
    EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
  }
  // A pane that was given no file shows a card of its own, not the failure card.
  AudioPane none;
  EXPECT_NE(texts(*none.view.frame(0)).find("No sound open"), std::string::npos);
}

TEST(AudioView, ASecondOpenWhileDecodingShowsOnlyTheSecondFile) {
  AudioPane pane;
  std::string b = fixtures::simpleFont().bytes();
  pane.session.putFile("GeneralUser_GS.sf2", std::vector<uint8_t>(b.begin(), b.end()));
  std::string song = walkingSong();
  pane.view.open("walk.mid", song.data(), unsigned(song.size()));
  // One frame leaves the MIDI decode under way at three of its four seconds, so the next open has
  // to displace unfinished work.
  pane.view.frame(0);
  pane.open("tone.wav", sineWav(1, 44100, 0.5));
  ASSERT_TRUE(pane.view.ready());
  EXPECT_EQ(pane.view.source->kind, sound::kSourceWav);
  EXPECT_EQ(pane.view.fileName, "tone.wav");
  // 0.5 is the WAV's length; anything left of the song would show about 4 seconds.
  EXPECT_NEAR(pane.view.source->duration, 0.5f, 1e-4);
}

TEST(AudioView, PlayPauseAndTheEndOfTheFile) {
  AudioPane pane;
  pane.open("tone.wav", sineWav(1, 44100, 2.0));
  AudioView& v = pane.view;
  clickNamed(v, "audio.play");
  ASSERT_TRUE(v.isPreviewing());
  v.frame(0);
  EXPECT_STREQ(v.elements.text(elementNamed(v, "audio.play")->label), "Pause");
  mixFrames(pane.session, 44100);  // one second played
  clickNamed(v, "audio.play");
  EXPECT_FALSE(v.isPreviewing());
  EXPECT_NEAR(v.position, 1.0f, 0.01f);  // a pause keeps the position
  v.frame(0);
  EXPECT_NEAR(v.position, 1.0f, 0.01f);
  clickNamed(v, "audio.play");
  // Exact, unlike the checks on position: one second at 44100 Hz is frame 44100, so a resume
  // neither skips nor repeats a sample.
  EXPECT_EQ(pane.session.previewPlayer().position(), 44100u);  // resumed where it paused
  v.frame(0);
  // This plays the remaining second exactly, and the 10 frames after it carry the player past the
  // end.
  mixFrames(pane.session, 44100);
  mixFrames(pane.session, 10);
  v.frame(0);
  EXPECT_FALSE(v.isPreviewing());
  // The first frame finds that playback has stopped; the rewound position and the button's label
  // are read after another.
  v.frame(0);
  EXPECT_EQ(v.position, 0.0f);  // playing to the end rewinds
  EXPECT_STREQ(v.elements.text(elementNamed(v, "audio.play")->label), "Play");

  // Play within 0.01 s of the end plays from the start.
  v.position = 2.0f - 0.005f;
  v.togglePlay();
  EXPECT_EQ(pane.session.previewPlayer().position(), 0u);
  // The second toggle pauses again, so the test does not end with the preview playing.
  v.togglePlay();
}

TEST(AudioView, ScrubbingKeysAndTheWaveBand) {
  AudioPane pane;
  pane.open("tone.wav", sineWav(1, 44100, 10.0));
  AudioView& v = pane.view;
  float t = v.waveTop();
  // A press above the band does not scrub.
  KLUEvent down = pointerEvent(0, 300, t - 2);
  v.handleEvent(&down);
  KLUEvent up = pointerEvent(2, 300, t - 2);
  v.handleEvent(&up);
  EXPECT_EQ(v.position, 0.0f);
  // A press and drag inside it does: x 20 + 560 * 0.5 is the middle.
  down = pointerEvent(0, 300, t + 60);
  v.handleEvent(&down);
  EXPECT_TRUE(v.scrubbing);
  EXPECT_NEAR(v.position, 5.0f, 1e-4);
  // x is 440 here, and (440 - 20) / 560 = 0.75 of ten seconds gives 7.5.
  KLUEvent move = pointerEvent(1, 20 + 560 * 0.75f, t + 60);
  v.handleEvent(&move);
  EXPECT_NEAR(v.position, 7.5f, 1e-4);
  up = pointerEvent(2, 20 + 560 * 0.75f, t + 60);
  v.handleEvent(&up);
  EXPECT_FALSE(v.scrubbing);
  v.frame(0);
  // Keys on the focused position slider step by five seconds and stop at 0.
  v.focusId = elementId("audio.position");
  KLUEvent left = keyEvent(kKeyLeft);
  v.handleEvent(&left);
  // The scrub left the position at 7.5, and one step back of 5 gives 2.5.
  EXPECT_NEAR(v.position, 2.5f, 1e-4);
  v.position = 3;
  v.handleEvent(&left);
  EXPECT_EQ(v.position, 0.0f);
  KLUEvent right = keyEvent(kKeyRight);
  // From 0 the three steps go to 5, to 10, and then stay at 10, the file's length.
  for (int i = 0; i < 3; ++i) v.handleEvent(&right);
  EXPECT_EQ(v.position, 10.0f);
  // Space on the slider plays from there; without focus it pauses again.
  v.position = 4;
  KLUEvent space = keyEvent(kKeySpace);
  v.handleEvent(&space);
  EXPECT_TRUE(v.isPreviewing());
  EXPECT_EQ(pane.session.previewPlayer().position(), 4u * 44100);
  // 0 stands for no focused element, so the key has to be taken by the pane itself.
  v.focusId = 0;
  v.handleEvent(&space);
  EXPECT_FALSE(v.isPreviewing());
}

}  // namespace
}  // namespace klu::test
