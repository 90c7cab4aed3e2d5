// Debian's General MIDI SoundFonts (TimGM6mb's SF2 and MuseScore's SF3 with
// Ogg samples) render a generated song with chords and drums audibly.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sound/midi_decoder.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Plays a short generated song through fonts installed on the system and judges the result by
// loudness alone, since exact samples depend on the font. Each test skips if its font file cannot
// be read; otherwise listen() loads it, decodes the song to the end and returns the peak and RMS,
// which are held against wide bounds.
constexpr const char* kSf2 = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kSf3 = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

// Two seconds: a piano chord, a string note and a few drum hits.
std::string shortSong() {
  std::string t = ev(0, {0xC0, 0}) + ev(0, {0xC1, 48});
  t += ev(0, {0x90, 60, 100}) + ev(0, {0x90, 64, 100}) + ev(0, {0x90, 67, 100}) + ev(0, {0x91, 55, 90});
  // Drum hits fall on ticks 0, 240, 480 and 720; the note-offs follow at tick 960, two beats of
  // 480.
  for (int i = 0; i < 4; ++i) t += ev(i == 0 ? 0 : 240, {0x99, 36, 110}) + ev(0, {0x99, 42, 90});
  t += ev(240, {0x80, 60, 0}) + ev(0, {0x80, 64, 0}) + ev(0, {0x80, 67, 0}) + ev(0, {0x81, 55, 0}) + endOfTrack();
  return smf(0, 480, {t});
}

struct Listening {
  float peak = 0;
  double rms = 0;
};

Listening listen(const char* path) {
  const std::string bytes = readFileBytes(path);
  if (bytes.empty()) return {};
  SoundFont* font = SoundFont::fromMemory(bytes.data(), int(bytes.size()));
  EXPECT_NE(font, nullptr) << path;
  if (!font) return {};
  EXPECT_GT(font->presetCount(), 100);
  MidiSong song;
  const std::string file = shortSong();
  EXPECT_TRUE(readMidiFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), song));
  KlMidiDecoder decoder(font, song);
  std::vector<float> block(1470 * 2);
  Listening l;
  double sum = 0;
  uint64_t count = 0;
  // Reads until the decoder gives 0 frames. The last block may be short, so just the first 2 * n
  // samples count.
  for (int n; (n = decoder.read(block.data(), 1470)) > 0;) {
    for (int i = 0; i < 2 * n; ++i) {
      l.peak = std::max(l.peak, std::fabs(block[size_t(i)]));
      sum += double(block[size_t(i)]) * block[size_t(i)];
    }
    count += uint64_t(2 * n);
  }
  // With no samples the RMS stays 0 instead of dividing by zero, and the caller's lower bounds
  // then fail.
  l.rms = count ? std::sqrt(sum / double(count)) : 0;
  return l;
}

}  // namespace

TEST(GeneralMidiFonts, TheSoundFont2IsHeard) {
  if (readFileBytes(kSf2).empty()) GTEST_SKIP() << "timgm6mb-soundfont is not installed";
  const Listening l = listen(kSf2);
  // The RMS bound asks for sustained sound where a lone click could satisfy the peak; the upper
  // bound catches a runaway mix.
  EXPECT_GT(l.peak, 0.05f);
  EXPECT_GT(l.rms, 0.005);
  EXPECT_LT(l.peak, 4.0f);
}

TEST(GeneralMidiFonts, TheSoundFont3WithOggSamplesIsHeard) {
  if (readFileBytes(kSf3).empty()) GTEST_SKIP() << "musescore-general-soundfont-small is not installed";
  const Listening l = listen(kSf3);
  EXPECT_GT(l.peak, 0.05f);
  EXPECT_GT(l.rms, 0.005);
  EXPECT_LT(l.peak, 4.0f);
}
