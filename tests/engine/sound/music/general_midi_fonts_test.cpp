// Debian's General MIDI SoundFonts (TimGM6mb's SF2 and MuseScore's SF3 with
// Ogg samples) render a generated song with chords and drums audibly, and
// every one of their presets sounds its middle C.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/sound/music/midi_decoder.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

constexpr const char* kSf2 = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kSf3 = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

// Two seconds: a piano chord, a string note and a few drum hits.
std::string shortSong() {
  std::string t = ev(0, {0xC0, 0}) + ev(0, {0xC1, 48});
  t += ev(0, {0x90, 60, 100}) + ev(0, {0x90, 64, 100}) + ev(0, {0x90, 67, 100}) + ev(0, {0x91, 55, 90});
  for (int i = 0; i < 4; ++i) t += ev(i == 0 ? 0 : 240, {0x99, 36, 110}) + ev(0, {0x99, 42, 90});
  t += ev(240, {0x80, 60, 0}) + ev(0, {0x80, 64, 0}) + ev(0, {0x80, 67, 0}) + ev(0, {0x81, 55, 0}) + endOfTrack();
  return smf(0, 480, {t});
}

struct Listening {
  float peak = 0;
  double rms = 0;
};

// Each font is loaded once for the suite: the SF3 decodes for seconds.
class GeneralMidiFonts : public testing::Test {
 protected:
  static std::map<std::string, SoundFont*>& fonts() {
    static std::map<std::string, SoundFont*> loaded;
    return loaded;
  }
  static void TearDownTestSuite() {
    for (auto& [path, font] : fonts()) SoundFont::close(font);
    fonts().clear();
  }
  static SoundFont* font(const char* path) {
    auto found = fonts().find(path);
    if (found != fonts().end()) return found->second;
    const std::string bytes = readFileBytes(path);
    SoundFont* loaded = bytes.empty() ? nullptr : SoundFont::fromMemory(bytes.data(), int(bytes.size()));
    return fonts()[path] = loaded;
  }
};

Listening listen(SoundFont* font) {
  EXPECT_NE(font, nullptr);
  if (!font) return {};
  EXPECT_GT(font->presetCount(), 100);
  SoundFont* own = SoundFont::share(font);
  MidiSong song;
  const std::string file = shortSong();
  EXPECT_TRUE(readMidiFile(reinterpret_cast<const uint8_t*>(file.data()), file.size(), song));
  KlMidiDecoder decoder(own, song);
  std::vector<float> block(1470 * 2);
  Listening l;
  double sum = 0;
  uint64_t count = 0;
  for (int n; (n = decoder.read(block.data(), 1470)) > 0;) {
    for (int i = 0; i < 2 * n; ++i) {
      l.peak = std::max(l.peak, std::fabs(block[size_t(i)]));
      sum += double(block[size_t(i)]) * block[size_t(i)];
    }
    count += uint64_t(2 * n);
  }
  l.rms = count ? std::sqrt(sum / double(count)) : 0;
  return l;
}

// Middle C, or for a preset whose keys leave it out (marching kits, the
// metronome) the key nearest it that the preset holds.
int keyToPlay(const SoundFontPreset& preset) {
  int best = -1;
  for (const SoundFontRegion& r : preset.regions)
    for (int key = r.loKey; key <= r.hiKey; ++key)
      if (best < 0 || std::abs(key - 60) < std::abs(best - 60)) best = key;
  return best;
}

}  // namespace

TEST_F(GeneralMidiFonts, TheSoundFont2IsHeard) {
  const Listening l = listen(font(kSf2));
  EXPECT_GT(l.peak, 0.05f);
  EXPECT_GT(l.rms, 0.005);
  EXPECT_LT(l.peak, 4.0f);
}

TEST_F(GeneralMidiFonts, TheSoundFont3WithOggSamplesIsHeard) {
  const Listening l = listen(font(kSf3));
  EXPECT_GT(l.peak, 0.05f);
  EXPECT_GT(l.rms, 0.005);
  EXPECT_LT(l.peak, 4.0f);
}


// Middle C of each preset, a tenth of a second at full velocity.
TEST_F(GeneralMidiFonts, EveryPresetOfBothFontsSoundsMiddleC) {
  for (const char* path : {kSf2, kSf3}) {
    SoundFont* bank = font(path);
    ASSERT_NE(bank, nullptr) << path;
    SoundFont* synth = SoundFont::share(bank);
    std::vector<float> block(4410 * 2);
    int silent = 0;
    for (int p = 0; p < synth->presetCount(); ++p) {
      const SoundFontPreset& preset = synth->presets()[size_t(p)];
      const int key = keyToPlay(preset);
      synth->reset();
      synth->noteOn(p, key, 1.0f);
      synth->render(block.data(), 4410, false);
      float peak = 0;
      for (float s : block) peak = std::max(peak, std::fabs(s));
      if (!(peak > 0.001f)) {
        ++silent;
        ADD_FAILURE() << path << ": preset " << p << " '" << preset.name << "' is silent at key " << key;
      }
    }
    EXPECT_EQ(silent, 0) << path;
    SoundFont::close(synth);
  }
}
