// SoundFont loading from generated SoundFont 2 files: samples converted in
// place, zones combined into regions, generators clamped, names and bad
// files; and the synthesiser's voices, channels and controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/sound/music/soundfont.h"
#include "engine/sound/music/soundfont_file.h"
#include "tests/engine/sound/sound_fixtures.h"

using namespace fixtures;

namespace {

// Builds small SoundFont 2 files with SoundFontFile, loads them through SoundFont::fromMemory and
// checks the resulting presets and regions, then plays notes on such fonts. load() lets its byte
// string die on return, so later checks read the font after its input is gone, and FontPtr closes
// the handle. The synthesiser tests send notes or channel messages, call render() to move time
// forward, and read the voices and channels directly. Envelope stages that take time therefore
// need enough rendered frames before they are checked.
struct Closer {
  void operator()(SoundFont* f) const { SoundFont::close(f); }
};
using FontPtr = std::unique_ptr<SoundFont, Closer>;

FontPtr load(const SoundFontFile& file) {
  const std::string bytes = file.bytes();
  return FontPtr(SoundFont::fromMemory(bytes.data(), int(bytes.size())));
}

}  // namespace

TEST(SoundFontLoad, SixteenBitSamplesConvertInPlaceAndKeepTheirPositions) {
  SoundFontFile f;
  std::vector<int16_t> data(1100, 0);
  // Floats are wider than 16-bit samples, so a conversion within one buffer can overwrite values
  // it has not read yet. Two full-scale markers far into the data reveal that, and show that 32767
  // maps to exactly 1.
  data[1000] = 32767;
  data[1001] = -32767;
  f.addSamples(data);
  f.samples.push_back({"a", 1000, 1050, 0, 0, 22050, 64, -5, 1});
  // Generator 53 names the sample of an instrument zone, and 41 in the preset zone below names the
  // instrument.
  f.instruments.push_back({"i", {SfZone{{{53, 0}}}}});
  f.presets.push_back({"p", 3, 0, {SfZone{{{41, 0}}}}});
  FontPtr font = load(f);
  ASSERT_TRUE(font);
  ASSERT_EQ(font->samples().size(), 1100u);
  EXPECT_EQ(font->samples()[1000], 1.0f);
  EXPECT_EQ(font->samples()[1001], -1.0f);
  ASSERT_EQ(font->presetCount(), 1);
  const SoundFontRegion& r = font->presets()[0].regions.at(0);
  EXPECT_EQ(r.offset, 1000u);
  EXPECT_EQ(r.end, 1051u);
  EXPECT_EQ(r.loopEnd, 0u);  // a header loop end of 0 stays 0
  EXPECT_EQ(r.pitchKeyCenter, 64);
  EXPECT_EQ(r.tune, -5);
  EXPECT_EQ(r.sampleRate, 22050u);
  EXPECT_EQ(font->presets()[0].preset, 3);
}

TEST(SoundFontLoad, GlobalZonesAndKeyRangesMakeTheRegions) {
  SoundFontFile f = simpleFont(100);
  f.instruments[0].zones = {SfZone{{{48, 960}}},  // global: attenuation
                            SfZone{{range(43, 0, 64), {53, 0}}}, SfZone{{range(43, 65, 127), {8, 9000}, {53, 0}}}};
  // A preset zone's key range is intersected with each instrument zone's: 60-72 with 0-64 leaves
  // 60-64, and with 65-127 leaves 65-72. Attenuations add up across the two levels: 960 + 200 =
  // 1160, stored as 11.6.
  f.presets[0].zones = {SfZone{{{48, 200}}}, SfZone{{range(43, 60, 72), {41, 0}}}};
  FontPtr font = load(f);
  ASSERT_TRUE(font);
  const auto& regions = font->presets()[0].regions;
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].loKey, 60);
  EXPECT_EQ(regions[0].hiKey, 64);
  EXPECT_EQ(regions[1].loKey, 65);
  EXPECT_EQ(regions[1].hiKey, 72);
  EXPECT_FLOAT_EQ(regions[0].attenuation, 11.6f);
  EXPECT_EQ(regions[1].filterFc, 9000);
  EXPECT_EQ(regions[0].end, 101u);  // end + 1 inside the buffer
}

TEST(SoundFontLoad, GeneratorsAreClampedAfterCombining) {
  SoundFontFile f = simpleFont(100);
  f.instruments[0].zones = {SfZone{{{48, 1500}, {17, 400}, {8, 2000}, {37, 1440}, {53, 0}}}};
  // Limits apply to the sums. Pan 400 + 300 = 700 is cut to 500, stored as 0.5; cutoff 2000 - 1000
  // = 1000 is raised to 1500; attenuation 1500 is cut to 1440, stored as 14.4.
  f.presets[0].zones = {SfZone{{{17, 300}, {8, -1000}, {41, 0}}}};
  FontPtr font = load(f);
  ASSERT_TRUE(font);
  const SoundFontRegion& r = font->presets()[0].regions.at(0);
  EXPECT_FLOAT_EQ(r.attenuation, 14.4f);
  EXPECT_FLOAT_EQ(r.pan, 0.5f);
  EXPECT_EQ(r.filterFc, 1500);
  EXPECT_EQ(r.ampEnv[4], 0.0f);  // 1440 centibels: silent sustain
}

TEST(SoundFontLoad, NamesPresetsOrderAndTheLastSample) {
  SoundFontFile f = simpleFont(100);
  // Twenty letters fill the file's name field and leave no room for a terminator, so the loaded
  // name keeps 19.
  f.presets[0].name = "ABCDEFGHIJKLMNOPQRST";
  f.presets.push_back({"drums", 0, 128, {SfZone{{{41, 0}}}}});
  // Added after the bank 128 preset but expected before it: loaded presets are ordered by bank,
  // then by program.
  f.presets.push_back({"first", 5, 0, {SfZone{{{41, 0}}}}});
  // A region's end is normally one past the header's, but 147 would lie outside the 146 samples,
  // so it stays at 146.
  f.samples[0].end = 146;  // the whole chunk
  FontPtr font = load(f);
  ASSERT_TRUE(font);
  ASSERT_EQ(font->presetCount(), 3);
  EXPECT_STREQ(font->presets()[0].name, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(font->presets()[1].preset, 5);
  EXPECT_EQ(font->presets()[2].bank, 128);
  EXPECT_EQ(font->presets()[0].regions[0].end, 146u);
}

TEST(SoundFontLoad, OutOfTableIndicesAreRefusedAndBadFilesFail) {
  SoundFontFile f = simpleFont(100);
  f.instruments[0].zones = {SfZone{{{53, 7}}}};  // no sample 7
  f.presets.push_back({"bad", 1, 0, {SfZone{{{41, 9}}}}});  // no instrument 9
  FontPtr font = load(f);
  // A bad reference costs only its zone: the font still loads and both presets exist, with no
  // regions.
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->presets()[0].regions.empty());
  EXPECT_TRUE(font->presets()[1].regions.empty());
  std::string bytes = simpleFont().bytes();
  const std::string good = bytes;
  const size_t pgen = bytes.find("pgen");
  // This is the low byte of the little-endian chunk size. Generator records take 4 bytes, so a
  // size ending in 5 leaves a remainder whatever the higher bytes hold.
  bytes[pgen + 4] = 5;  // a size that fits no whole record: the table is missing
  EXPECT_EQ(SoundFont::fromMemory(bytes.data(), int(bytes.size())), nullptr);
  EXPECT_EQ(SoundFont::fromMemory(good.data(), 100), nullptr);
  const std::string riff = "RIFF" + le32(4) + "WAVE";
  EXPECT_EQ(SoundFont::fromMemory(riff.data(), int(riff.size())), nullptr);
  std::string huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = char(0xFF);  // claims 4 GB: the load stays within the bytes
  FontPtr fromHuge(SoundFont::fromMemory(huge.data(), int(huge.size())));
  EXPECT_TRUE(fromHuge);
}

TEST(SoundFontLoad, ACompressedSampleThatIsNotOggPlaysNothing) {
  SoundFontFile f = simpleFont(100);
  // 0x11 is a mono sample with the compression flag 0x10 set, for which start and end are byte
  // positions of an Ogg stream. These 40 bytes do not decode, so the region becomes empty and the
  // load still succeeds.
  f.samples[0].type = 0x11;
  f.samples[0].start = 0;
  f.samples[0].end = 40;
  FontPtr font = load(f);
  ASSERT_TRUE(font);
  const SoundFontRegion& r = font->presets()[0].regions.at(0);
  EXPECT_EQ(r.offset, 0u);
  EXPECT_EQ(r.end, 0u);
  EXPECT_EQ(r.loopEnd, 0u);
}

TEST(SoundFontLoad, TheDecodedSamplesAreBoundedByWhatTheFileCanHold) {
  struct Case {
    size_t chunkBytes, cap;
  };
  // The cap is 32 samples per byte, held to a ceiling of 2^28, but never below one sample per two
  // bytes. 38,000,000 * 32 exceeds the ceiling and is cut to it; 1,000,000,000 / 2 exceeds the
  // ceiling and stands.
  const Case cases[] = {
      {1000, 32000},                  // a small file cannot ask for more than its streams can hold
      {38'000'000, 268'435'456},      // MuseScore General's 108 million samples fit under the ceiling
      {1'000'000'000, 500'000'000},   // 16-bit data is never cut
  };
  for (const Case& c : cases) EXPECT_EQ(soundFontSampleCap(c.chunkBytes), c.cap) << c.chunkBytes;
}

TEST(SoundFontLoad, ShareKeepsTheDataAliveAfterTheFirstCloses) {
  FontPtr font = load(simpleFont());
  ASSERT_TRUE(font);
  SoundFont* other = SoundFont::share(font.get());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(&other->samples(), &font->samples());
  // Closes the first handle while the second still needs the samples; the note and render below
  // read them through the survivor.
  font.reset();
  other->noteOn(0, 60, 1.0f);
  std::vector<float> out(128);
  other->render(out.data(), 64, false);
  SoundFont::close(other);
  EXPECT_EQ(SoundFont::share(nullptr), nullptr);
}

namespace {

// A synthesiser over a font whose one region is an unfiltered looping tone
// of constant 0.5, so a voice's output is its gain times its pan factor.
struct Synth {
  FontPtr font;
  explicit Synth(SoundFontFile f = simpleFont(2000, 16384)) : font(load(f)) {}
  std::vector<float> render(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    font->render(out.data(), frames, false);
    return out;
  }
  int sounding() const { return font->activeVoiceCount(); }
  // Counts voices fading out, which sounding() still includes. A negative playingPreset marks a
  // free slot, whose leftover envelope segment must not count.
  int released() const {
    int n = 0;
    for (const SoundFontVoice& v : font->voices) n += v.playingPreset >= 0 && v.ampEnv.segment == kEnvRelease;
    return n;
  }
};

}  // namespace

TEST(SoundFontSynth, VelocitySetsTheGainAndTheToneComesOut) {
  Synth s;
  s.font->noteOn(0, 60, 0.5f);
  // One note leaves four slots in the pool, so its size is not the number of sounding notes.
  ASSERT_EQ(s.font->voices.size(), 4u);
  EXPECT_NEAR(s.font->voices[0].noteGainDb, -6.0206f, 1e-3);
  // Index 126 is the left sample of the last of 64 frames, where the filter has settled: about 0.5
  // * 0.5 * 0.7071 = 0.1768.
  const std::vector<float> out = s.render(64);
  // Attack and hold of zero length start at level 1; gain 0.5, centre pan
  // sqrt(0.5); the low-pass filter near 20 kHz passes the constant tone once settled.
  EXPECT_NEAR(out[126], (16384.0f / 32767.0f) * 0.5f * std::sqrt(0.5f), 1e-4);
  EXPECT_EQ(out[126], out[127]);
}

TEST(SoundFontSynth, OneNoteOffReleasesTheFirstOfTwoNoteOns) {
  Synth s;
  s.font->channelNoteOn(0, 60, 1);  // no channels yet: nothing
  EXPECT_EQ(s.sounding(), 0);
  s.font->setChannelProgram(0, 0, false);
  s.font->channelNoteOn(0, 60, 1);
  s.font->channelNoteOn(0, 60, 1);
  // The note-off releases only the earlier of the two voices on this key. Both still sound,
  // because a released voice stays active until its fade ends.
  s.font->channelNoteOff(0, 60);
  EXPECT_EQ(s.sounding(), 2);
  EXPECT_EQ(s.released(), 1);
  EXPECT_EQ(s.font->voices[0].ampEnv.segment, kEnvRelease);
}

TEST(SoundFontSynth, ThePedalHoldsNotesAndAllNotesOffReleasesThem) {
  Synth s;
  // Controller 64 is the sustain pedal. No program was set first, so this message also has to
  // bring the channel into being for the next note to sound.
  s.font->channelControl(0, 64, 127);
  s.font->channelNoteOn(0, 60, 1);
  s.font->channelNoteOff(0, 60);
  EXPECT_EQ(s.released(), 0);
  s.font->channelControl(0, 64, 0);
  EXPECT_EQ(s.released(), 1);
  s.font->channelControl(0, 64, 127);
  s.font->channelNoteOn(0, 62, 1);
  s.font->channelNoteOff(0, 62);
  // Controller 123 releases key 62 although the pedal is still down. The count is 2 because
  // nothing was rendered since key 60 was released, so that voice is still fading.
  s.font->channelControl(0, 123, 0);
  EXPECT_EQ(s.released(), 2);
}

TEST(SoundFontSynth, AnExclusiveGroupEndsItsOtherVoicesWithinTenMilliseconds) {
  SoundFontFile f = simpleFont();
  // The exclusive class, generator 57, goes in at the front because the sample generator must be
  // the last of its zone; what follows it is ignored.
  f.instruments[0].zones[0].gens.insert(f.instruments[0].zones[0].gens.begin(), SfGen{57, 1});
  Synth s(f);
  s.font->noteOn(0, 40, 1);
  s.font->noteOn(0, 70, 1);
  EXPECT_EQ(s.released(), 1);
  // 441 frames are 10 ms at 44100 Hz, enough for the first voice to finish and leave only key 70.
  s.render(441);
  EXPECT_EQ(s.sounding(), 1);
}

TEST(SoundFontSynth, AFixedVoiceCountDropsOrStealsReleasedVoices) {
  Synth s;
  ASSERT_TRUE(s.font->setMaxVoices(32));
  for (int k = 0; k < 32; ++k) s.font->noteOn(0, 30 + k, 1);
  // With all 32 voices held there is none to take over, so this note is dropped and the pool does
  // not grow.
  s.font->noteOn(0, 90, 1);
  EXPECT_EQ(s.sounding(), 32);
  EXPECT_EQ(s.font->voices.size(), 32u);
  for (const SoundFontVoice& v : s.font->voices) EXPECT_NE(v.playingKey, 90);
  // Key 45 sits in voice 15, as 30 + 15 = 45. Once released, its slot goes to the next note
  // without waiting for the fade to end.
  s.font->noteOff(0, 45);
  s.font->noteOn(0, 91, 1);
  EXPECT_EQ(s.font->voices[15].playingKey, 91);
}

TEST(SoundFontSynth, BankSelectAndRegisteredParameters) {
  SoundFontFile f = simpleFont();
  f.presets.push_back({"bank133", 0, 133, {SfZone{{{41, 0}}}}});
  f.presets.push_back({"bank1", 0, 1, {SfZone{{{41, 0}}}}});
  Synth s(f);
  // Controllers 0 and 32 are the high and low parts of the bank number: 1 * 128 + 5 = 133. Channel
  // 1 below sends only controller 0, and its value is then the bank itself, 1 and not 128.
  s.font->channelControl(0, 0, 1);
  s.font->channelControl(0, 32, 5);
  s.font->setChannelProgram(0, 0, false);
  EXPECT_EQ(s.font->presets()[s.font->channels[0].presetIndex].bank, 133);
  s.font->channelControl(1, 0, 1);
  s.font->setChannelProgram(1, 0, false);
  EXPECT_EQ(s.font->presets()[s.font->channels[1].presetIndex].bank, 1);
  // Controllers 101 and 100 at 0 select the pitch bend range; 6 then sets 12 semitones and 38 adds
  // 50 cents, giving 12.5. Controller 121 puts back the default of 2.
  for (auto [c, v] : {std::pair{101, 0}, {100, 0}, {6, 12}, {38, 50}}) s.font->channelControl(2, c, v);
  EXPECT_FLOAT_EQ(s.font->channels[2].pitchRange, 12.5f);
  s.font->channelControl(2, 121, 0);
  EXPECT_FLOAT_EQ(s.font->channels[2].pitchRange, 2.0f);
}

TEST(SoundFontSynth, ADecayToSilenceHoldsTheVoiceUntilRelease) {
  SoundFontFile f = simpleFont();
  // Decay of 1 s (0 timecents), sustain 1440 cB: level 0.
  f.instruments[0].zones[0].gens.insert(f.instruments[0].zones[0].gens.begin(), {SfGen{36, 0}, SfGen{37, 1440}});
  Synth s(f);
  s.font->noteOn(0, 60, 1);
  const std::vector<float> start = s.render(64);
  std::vector<float> later;
  // 690 blocks of 64 are 44160 frames, just past the 44100 of the decay.
  for (int i = 0; i < 690; ++i) later = s.render(64);  // a little over 1 s
  EXPECT_GT(start[0], 0.1f);
  EXPECT_LT(std::fabs(later[0]), start[0] * 1e-3f);
  // Silence alone does not free the voice: it waits in the sustain segment and keeps its slot
  // until the note-off.
  EXPECT_EQ(s.sounding(), 1);
  EXPECT_EQ(s.font->voices[0].ampEnv.segment, kEnvSustain);
  s.font->noteOff(0, 60);
  s.render(1000);
  EXPECT_EQ(s.sounding(), 0);
}

TEST(SoundFontSynth, AHoldLongerThanAnyCountOfSamplesHoldsUntilRelease) {
  SoundFontFile f = simpleFont();
  // Hold 5000 timecents, lengthened by 1200 a key below 60: at key 0 some
  // 2^64 seconds, past what a count of samples holds.
  f.instruments[0].zones[0].gens.insert(f.instruments[0].zones[0].gens.begin(), {SfGen{35, 5000}, SfGen{39, 1200}});
  Synth s(f);
  s.font->noteOn(0, 0, 1);
  ASSERT_EQ(s.sounding(), 1);
  EXPECT_EQ(s.font->voices[0].ampEnv.segment, kEnvHold);
  // Converting a float too large for the integer type is undefined in C++, so the count has to be
  // limited first. Any limit above an hour of samples passes.
  EXPECT_GT(s.font->voices[0].ampEnv.samplesLeft, 44100 * 3600);
  EXPECT_GT(s.render(64)[0], 0.1f);
  // The note-off must leave the hold at once, whatever count remains, for the voice to end within
  // 1000 frames.
  s.font->noteOff(0, 0);
  s.render(1000);
  EXPECT_EQ(s.sounding(), 0);
}
