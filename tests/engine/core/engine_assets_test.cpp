// The run's caches of project files: sprite information from ".meta.json"
// beside a picture, fonts from ".font.json" with their atlas, and music
// files by suffix; each file asked for once; sounds and music of any rate
// played at the mixer's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sound/music/midi_decoder.h"
#include "engine/sound/samples/wav.h"
#include "tests/engine/sound/outside_tool.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

// An Engine that is current, with a runtime to intern names.
struct CurrentRun {
  // Declared before the engine, which is built with its address: members are destroyed in reverse
  // order, so the platform outlives the engine.
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine{&platform};
  // What was current before this run, put back at the end so that runs leave no trace in each
  // other.
  Engine* previous;
  CurrentRun() {
    engine.setRuntime(&runtime);
    previous = setCurrentEngine(&engine);
  }
  // This body runs before any member is destroyed, so the engine stops being current while it is
  // still whole.
  ~CurrentRun() {
    engine.setRuntime(nullptr);
    setCurrentEngine(previous);
  }
  // The engine is handed only this id, yet asks the platform for files by text ("pixel" gives
  // pixel.font.json), so names must be interned in the runtime it was given.
  uint64_t name(const char* text) { return runtime.name_index(text); }
};

// It names no gridSize, so a sprite read from it shows the fallback of 8.
constexpr const char* kAnimated = R"({"animations":[{"name":"run","fps":10,"tiles":[3,4,5]}]})";

}  // namespace

TEST(EngineSpriteInfo, TheMetadataFileIsThePathBeforeItsLastDot) {
  struct Case {
    const char* imagePath;
    const char* metaPath;
  };
  // The cut is at the last dot of the whole path, not of the file name: "art.old/hero" loses
  // "old/hero" and gives art.meta.json. A path without a dot is kept whole.
  const Case cases[] = {
      {"hero.png", "hero.meta.json"},
      {"sprites/hero.png", "sprites/hero.meta.json"},
      {"art.old/hero", "art.meta.json"},
      {"hero", "hero.meta.json"},
      {"a.b.png", "a.b.meta.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imagePath);
    // A fresh run for each case, since all of them use image id 1 and the cache goes by id.
    CurrentRun run;
    run.platform.files[c.metaPath] = R"({"gridSize":12})";
    const SpriteInfo* info = run.engine.spriteInfo(1, c.imagePath);
    EXPECT_EQ(info->meta.gridSize, 12);
    EXPECT_EQ(run.platform.fileRequests[c.metaPath], 1);
    EXPECT_TRUE(run.platform.outstanding.empty());
  }
}

TEST(EngineSpriteInfo, AnimationsWithoutAGridSizeGetEight) {
  struct Case {
    const char* meta;  // null: no file
    int16_t gridSize;
    size_t animations;
  };
  // The fallback to 8 depends on there being animations: a file with neither, an unreadable one
  // and a missing one all stay at 0, and a size that is given is kept.
  const Case cases[] = {
      {kAnimated, 8, 1},
      {R"({"gridSize":16,"animations":[{"tiles":[0]}]})", 16, 1},
      {R"({"gridSize":0})", 0, 0},
      {"", 0, 0},
      {"not json", 0, 0},
      {nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta ? c.meta : "(missing)");
    CurrentRun run;
    // The id 3 here is the one spriteInfo is asked for below; it is how the 48 by 24 size is
    // found.
    run.platform.addImage("walker", 48, 24, 3);
    if (c.meta) run.platform.files["walker.meta.json"] = c.meta;
    const SpriteInfo* info = run.engine.spriteInfo(3, "walker.png");
    EXPECT_EQ(info->meta.gridSize, c.gridSize);
    EXPECT_EQ(info->meta.animations.size(), c.animations);
    // The size comes from the image, so it is right even when the metadata is missing or broken.
    EXPECT_EQ(info->width, 48);
    EXPECT_EQ(info->height, 24);
    EXPECT_EQ(info->sheet.tileSize, uint16_t(c.gridSize));
    EXPECT_EQ(info->sheet.imageWidth, 48);
    EXPECT_TRUE(run.platform.outstanding.empty());
  }
}

TEST(EngineSpriteInfo, TheSheetCarriesTheAnimationsAndTheEntryIsCached) {
  CurrentRun run;
  run.platform.addImage("walker", 48, 24, 3);
  run.platform.files["walker.meta.json"] = kAnimated;
  const SpriteInfo* info = run.engine.spriteInfo(3, "walker.png");
  ASSERT_EQ(info->sheet.animations.size(), 1u);
  EXPECT_EQ(info->sheet.animations[0].frameRate, 10.0f);
  EXPECT_EQ(info->sheet.animations[0].frames, (std::vector<uint16_t>{3, 4, 5}));
  // Another path for the same id is the same entry; the file is not read again.
  EXPECT_EQ(run.engine.spriteInfo(3, "other.png"), info);
  EXPECT_EQ(run.platform.hasFileRequests["walker.meta.json"], 1);
  // count looks the path up without adding it, so this shows that the second path was never even
  // asked about.
  EXPECT_EQ(run.platform.hasFileRequests.count("other.meta.json"), 0u);
  // An image the platform does not hold has size 0.
  EXPECT_EQ(run.engine.spriteInfo(99, "ghost.png")->width, 0);
}

TEST(EngineFonts, AFontFileGivesItsGlyphsLineHeightAndAtlas) {
  CurrentRun run;
  run.platform.addImage("pixel.font", 128, 64, 0);
  run.platform.files["pixel.font.json"] = R"({
    "name": "pixel", "source": "drawn \"by hand\"", "size": 8, "lineHeight": 12.9,
    "baseline": 7, "atlasWidth": 128, "atlasHeight": 64,
    "extra": {"nested": [1, {"deep": "}"}], "more": true}, "flags": [1, 2, 3], "ok": false, "n": null,
    "glyphs": {
      "65": {"x": 1, "y": 2, "w": 5, "h": 7, "xoff": 0, "yoff": -1, "advance": 6, "kerning": [1]},
      "9731": {"x": 10, "w": 8, "h": 8, "advance": 9},
      "65": {"x": 3, "w": 4, "h": 4, "advance": 5},
      "x1": {"x": 9}
    },
    "after": 1
  })";
  // The file is found from the name alone: "pixel" leads to pixel.font.json and to the picture
  // pixel.font, whatever the "source" member says.
  const uint64_t id = run.name("pixel");
  Font* font = run.engine.font(id);
  EXPECT_EQ(font->nameId, id);
  // The fraction is dropped, not rounded: 12.9 becomes 12.
  EXPECT_EQ(font->lineHeight, 12);
  EXPECT_NE(font->imageId, 0u);
  EXPECT_EQ(run.platform.imageLoads, std::vector<std::string>{"pixel.font"});
  // Four keys leave two glyphs: the second "65" replaces the first, and "x1" is not a character
  // number. The braces inside strings and the nested members must not end the reading early.
  ASSERT_EQ(font->glyphs.size(), 2u);
  const FontGlyph& a = font->glyphs.at(65);  // the later one
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.w, 4);
  EXPECT_EQ(a.advance, 5);
  // The later glyph replaces the earlier one whole. Merging the two would have left the first
  // one's -1 here.
  EXPECT_EQ(a.yoff, 0);
  // 0x2603 is 9731, the key in the file. It has no "y", which reads as 0.
  const FontGlyph& snowman = font->glyphs.at(0x2603);
  EXPECT_EQ(snowman.x, 10);
  EXPECT_EQ(snowman.y, 0);
  EXPECT_EQ(snowman.advance, 9);
  EXPECT_TRUE(run.platform.outstanding.empty());
  EXPECT_EQ(run.engine.font(id), font);
  EXPECT_EQ(run.platform.fileRequests["pixel.font.json"], 1);
}

TEST(EngineFonts, TheFontFileReaderTakesEachMember) {
  const std::string text =
      R"({"name":"n\"x","source":"s","size":70000,"lineHeight":-3.7,"baseline":2,"atlasWidth":16,"atlasHeight":32,"glyphs":{"-1":{"x":1},"32":{"advance":4}}})";
  const FontFile f = Engine::readFontJson(text.data(), text.data() + text.size());
  EXPECT_EQ(f.name, "n\"x");
  EXPECT_EQ(f.source, "s");
  // 70000 does not fit in 16 bits and wraps to 4464; it is neither clamped nor refused.
  EXPECT_EQ(f.size, int16_t(70000 - 65536));  // kept in 16 bits
  // Truncated toward zero: -3.7 gives -3, where rounding down would give -4.
  EXPECT_EQ(f.lineHeight, -3);
  EXPECT_EQ(f.baseline, 2);
  EXPECT_EQ(f.atlasWidth, 16);
  EXPECT_EQ(f.atlasHeight, 32);
  // The key "-1" is dropped as no character, so only 32 is left.
  ASSERT_EQ(f.glyphs.size(), 1u);
  EXPECT_EQ(f.glyphs.at(32).advance, 4);
}

TEST(EngineFonts, AFileWithoutItsOpeningBraceIsReadAllTheSame) {
  // The text starts straight at its first member; the last of the three closing braces matches
  // nothing.
  const std::string text = R"( "size":12, "glyphs":{"65":{"w":3}}})";
  const FontFile f = Engine::readFontJson(text.data(), text.data() + text.size());
  EXPECT_EQ(f.size, 12);
  ASSERT_EQ(f.glyphs.size(), 1u);
  EXPECT_EQ(f.glyphs.at(65).w, 3);
}

TEST(EngineFonts, BrokenFontTextsEndTheReadingWithoutHarm) {
  // Two of these are used again by index below: 6 gives glyphs as a list, 7 gives a number for a
  // glyph. Add new texts at the end.
  const char* texts[] = {"", "{", "{\"glyphs\":{\"65\":{\"x\":", "{\"size\":", "[1,2]", "{\"a\" 1 2 3}",
                         "{\"glyphs\":[1,2],\"size\":4}", "{\"glyphs\":{\"65\":7,\"66\":{\"w\":2}}}"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    const std::string text = t;
    const FontFile f = Engine::readFontJson(text.data(), text.data() + text.size());
    // No text here yields more than one glyph. The last one names two, but the 7 given for "65" is
    // not a glyph.
    EXPECT_LE(f.glyphs.size(), 1u);
  }
  // Nesting of any depth is skipped without a stack.
  const std::string deep = "{\"extra\":" + std::string(200000, '[') + ",\"size\":3}";
  EXPECT_TRUE(Engine::readFontJson(deep.data(), deep.data() + deep.size()).glyphs.empty());
  // A bad glyph costs only itself: "66" after it is still read.
  const std::string last = texts[7];
  EXPECT_EQ(Engine::readFontJson(last.data(), last.data() + last.size()).glyphs.at(66).w, 2);
  // A list where the glyphs should be is skipped as a whole, and the members after it still count.
  const std::string listed = texts[6];
  EXPECT_EQ(Engine::readFontJson(listed.data(), listed.data() + listed.size()).size, 4);
}

TEST(EngineFonts, AMissingOrEmptyFontIsCachedWithoutAnImage) {
  // An empty file must behave just like a missing one.
  for (bool present : {false, true}) {
    SCOPED_TRACE(present);
    CurrentRun run;
    if (present) run.platform.files["ghost.font.json"] = "";
    const uint64_t id = run.name("ghost");
    Font* font = run.engine.font(id);
    EXPECT_EQ(font->imageId, 0u);
    EXPECT_TRUE(font->glyphs.empty());
    EXPECT_EQ(run.engine.font(id), font);
    // Two calls, one question to the platform: the failure is cached as well as a success would
    // be.
    EXPECT_EQ(run.platform.hasFileRequests["ghost.font.json"], 1);
    // Without a usable font file the atlas picture is not even asked for.
    EXPECT_TRUE(run.platform.imageLoads.empty());
    EXPECT_TRUE(run.platform.outstanding.empty());
  }
}

TEST(EngineMusic, TheFirstSuffixTheProjectHasGivesTheFileAndItsKind) {
  struct Case {
    std::vector<const char*> files;
    const char* chosen;
    uint8_t kind;
  };
  // The order within a row does not matter, only which suffix is tried first: .ogg before .mid,
  // .mid before .midi, .midi before .xm, .it before .s3m. A .wav is not taken as music.
  const Case cases[] = {
      {{"theme.ogg", "theme.mid"}, "theme.ogg", kMusicVorbis},
      {{"theme.midi", "theme.mid"}, "theme.mid", kMusicMidi},
      {{"theme.midi", "theme.xm"}, "theme.midi", kMusicMidi},
      {{"theme.s3m", "theme.it"}, "theme.it", kMusicTracker},
      {{"theme.s3m"}, "theme.s3m", kMusicTracker},
      {{"theme.wav"}, nullptr, kMusicNone},
  };
  for (const Case& c : cases) {
    CurrentRun run;
    // Each file holds its own name, so the bytes tell which one was read.
    for (const char* f : c.files) run.platform.files[f] = std::string("bytes of ") + f;
    const uint64_t id = run.name("theme");
    MusicAsset* asset = run.engine.musicAsset(id);
    SCOPED_TRACE(c.chosen ? c.chosen : "(none)");
    EXPECT_EQ(asset->nameId, id);
    EXPECT_EQ(asset->kind, c.kind);
    const std::string want = c.chosen ? std::string("bytes of ") + c.chosen : std::string();
    EXPECT_EQ(std::string(asset->bytes.begin(), asset->bytes.end()), want);
    EXPECT_EQ(run.engine.musicAsset(id), asset);
    // Summed over all paths, so that reading a second candidate would show, not only reading the
    // chosen one twice.
    int reads = 0;
    for (const auto& [path, count] : run.platform.fileRequests) reads += count;
    EXPECT_EQ(reads, c.chosen ? 1 : 0);
    EXPECT_TRUE(run.platform.outstanding.empty());
  }
}

TEST(EngineMusic, OpeningWithoutADecoderReportsFailureAndClosingNothingIsFalse) {
  CurrentRun run;
  run.platform.files["theme.ogg"] = "not really vorbis";
  const MusicAsset* asset = run.engine.musicAsset(run.name("theme"));
  Entity e{4, 1};
  // The cast gives both items the same type, which the braced list needs. The first asset has a
  // known kind but bytes that do not decode; the second is no asset at all.
  for (const MusicAsset* a : {asset, static_cast<const MusicAsset*>(nullptr)}) {
    const MusicOpenResult r = run.engine.openMusic(e, a);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.music.musicId, 0u);
    EXPECT_EQ(r.music.volume, 0.0f);
  }
  // A failed open leaves nothing behind for the entity, so there is nothing to close either.
  EXPECT_EQ(run.engine.findMusic(e), nullptr);
  EXPECT_FALSE(run.engine.closeMusic(e));
}

namespace {

// A MIDI song of programs 0 and 33 with drums on channel 10.
std::string programsSong() {
  using namespace fixtures;
  // 0xC0 and 0xC1 choose programs 0 and 33 on channels 0 and 1. 0x99 is a note on channel 9
  // counted from zero, the drum channel, whose font is looked for as instrument 128.
  return smf(0, 480, {ev(0, {0xC0, 0}) + ev(0, {0xC1, 33}) + ev(0, {0x90, 60, 100}) + ev(0, {0x91, 40, 100}) +
                      ev(0, {0x99, 36, 100}) + ev(480, {0x80, 60, 0})});
}

// Runs the function and returns what it printed. gtest holds one capture of stdout at a time, so
// the function must not call captured itself.
std::string captured(const std::function<void()>& run) {
  testing::internal::CaptureStdout();
  run();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(EngineMusic, ATextFileNamedOggPlaysSilenceAndSaysWhy) {
  CurrentRun run;
  run.platform.files["x.ogg"] = "just some text";
  Entity e{3, 1};
  MusicOpenResult r;
  const std::string printed = captured([&] { r = run.engine.openMusic(e, run.engine.musicAsset(run.name("x"))); });
  const std::string line = "Music 'x' plays silence: it is not an Ogg Vorbis file Kelto can read";
  EXPECT_FALSE(r.opened);
  EXPECT_EQ(printed, line + "\n");
  // The same line goes to both places: stdout gets it with a newline, the console without one.
  ASSERT_EQ(run.engine.world.consoleLines().size(), 1u);
  EXPECT_EQ(run.engine.world.consoleLines()[0].text, line);
  EXPECT_EQ(run.engine.world.consoleLines()[0].kind, kLogEngine);
}

TEST(EngineMusic, MidiUsesTheInstrumentsItFindsWithoutTheGeneralMidiBank) {
  CurrentRun run;
  run.platform.files["song.mid"] = programsSong();
  // One font as .sf2 and one as .sf3, with none for program 33, so each way of finding or missing
  // an instrument comes up once.
  run.platform.files["instruments/000.sf2"] = fixtures::simpleFont().bytes();
  run.platform.files["instruments/128.sf3"] = fixtures::simpleFont(2000, 16000, 0, 128).bytes();
  Entity e{5, 1};
  const MusicOpenResult r = run.engine.openMusic(e, run.engine.musicAsset(run.name("song")));
  // One missing instrument does not stop the song; only its channel stays without a synth.
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(r.music.musicId, uint32_t(run.name("song")));
  EXPECT_EQ(r.music.volume, 1.0f);
  auto* decoder = dynamic_cast<KlMidiDecoder*>(run.engine.findMusic(e));
  ASSERT_NE(decoder, nullptr);
  EXPECT_NE(decoder->channelSynth(0), nullptr);
  EXPECT_EQ(decoder->channelSynth(1), nullptr);  // program 33 has no font
  EXPECT_NE(decoder->channelSynth(9), nullptr);
  // The .sf3 is looked for first. Program 33 has none, so its .sf2 is asked for too; the drums are
  // found as .sf3, so their .sf2 never is.
  EXPECT_EQ(run.platform.hasFileRequests["instruments/033.sf2"], 1);
  EXPECT_EQ(run.platform.hasFileRequests["instruments/128.sf2"], 0);
  // Replacing the track deletes the first decoder; closing it twice is false once.
  EXPECT_TRUE(run.engine.openMusic(e, run.engine.musicAsset(run.name("song"))).opened);
  // From here decoder points to a deleted object and only its address may be compared. The
  // addresses differ for certain only if the new decoder is made before the old one is deleted.
  EXPECT_NE(run.engine.findMusic(e), decoder);
  EXPECT_TRUE(run.engine.closeMusic(e));
  EXPECT_FALSE(run.engine.closeMusic(e));
  EXPECT_TRUE(run.platform.outstanding.empty());
}

TEST(EngineMusic, TheGeneralMidiBankIsLoadedOnceWhenMidiIsFirstNamedAndUsedAlone) {
  CurrentRun run;
  run.platform.files["song.mid"] = programsSong();
  run.platform.files["GeneralUser_GS.sf2"] = fixtures::simpleFont().bytes();
  run.platform.files["instruments/000.sf2"] = fixtures::simpleFont().bytes();
  // Asking for the asset is what reads the bank, so the check below comes before any openMusic.
  MusicAsset* asset = run.engine.musicAsset(run.name("song"));
  EXPECT_EQ(run.platform.fileRequests["GeneralUser_GS.sf2"], 1);  // before any track plays
  for (uint32_t i = 1; i <= 3; ++i) EXPECT_TRUE(run.engine.openMusic(Entity{i, 1}, asset).opened);
  EXPECT_EQ(run.platform.fileRequests["GeneralUser_GS.sf2"], 1);
  // An instrument file is there, but with the bank loaded it is not looked for.
  EXPECT_EQ(run.platform.hasFileRequests["instruments/000.sf3"], 0);
  auto* decoder = dynamic_cast<KlMidiDecoder*>(run.engine.findMusic(Entity{2, 1}));
  ASSERT_NE(decoder, nullptr);
  EXPECT_NE(decoder->sharedSynth(), nullptr);
  std::vector<float> out(1470 * 2);
  // The mixer plays from the world's music components, so the entity needs one besides its open
  // decoder.
  run.engine.world.music()[Entity{2, 1}] = MusicComponent{1, 0, 0, 0, 0, 1.0f, 0.0f};
  run.engine.mixAudio(out.data(), 1470);
  // The loudest sample of either channel, to show that the shared bank really sounds and was not
  // just attached.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.05f);
}

TEST(EngineMusic, ABankThatDoesNotLoadIsReadOnceForTheRun) {
  CurrentRun run;
  run.platform.files["song.mid"] = programsSong();
  run.platform.files["other.mid"] = programsSong();
  run.platform.files["GeneralUser_GS.sf2"] = "RIFF, but not a SoundFont";
  for (const char* name : {"song", "other"}) {
    MusicAsset* asset = run.engine.musicAsset(run.name(name));
    // Nothing can play these songs, so each open prints its reason; the text is captured and
    // dropped.
    captured([&] { run.engine.openMusic(Entity{1, 1}, asset); });
  }
  // Asking once more after both songs must not start another read, which the counts below would
  // show.
  EXPECT_EQ(run.engine.generalMidiSoundFont(), nullptr);
  EXPECT_EQ(run.platform.fileRequests["GeneralUser_GS.sf2"], 1);
  EXPECT_EQ(run.platform.hasFileRequests["GeneralUser_GS.sf2"], 1);
}

TEST(EngineMusic, AnInstrumentFontThatIsMissingOrDoesNotLoadIsLookedForOnceForTheRun) {
  CurrentRun run;
  run.platform.files["song.mid"] = programsSong();
  run.platform.files["other.mid"] = programsSong();
  run.platform.files["instruments/000.sf2"] = fixtures::simpleFont().bytes();
  run.platform.files["instruments/033.sf3"] = "RIFF, but not a SoundFont";
  // Each open gets an entity of its own, so no decoder replaces another. slot has moved on by the
  // time the decoder is fetched, hence slot - 1 there.
  uint32_t slot = 1;
  // "song" comes twice to cover a song opened again as well as a second song needing the same
  // instruments.
  for (const char* name : {"song", "other", "song"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(run.engine.openMusic(Entity{slot++, 1}, run.engine.musicAsset(run.name(name))).opened);
    auto* decoder = dynamic_cast<KlMidiDecoder*>(run.engine.findMusic(Entity{slot - 1, 1}));
    ASSERT_NE(decoder, nullptr);
    EXPECT_NE(decoder->channelSynth(0), nullptr);
    EXPECT_EQ(decoder->channelSynth(1), nullptr);
    EXPECT_EQ(decoder->channelSynth(9), nullptr);
  }
  // The font that loads belongs to each decoder, so it is read for each one.
  EXPECT_EQ(run.platform.fileRequests["instruments/000.sf2"], 3);
  // A font that does not load is remembered as such: three opens, one read.
  EXPECT_EQ(run.platform.fileRequests["instruments/033.sf3"], 1);
  EXPECT_EQ(run.platform.hasFileRequests["instruments/033.sf3"], 1);
  // The .sf3 exists, and that settles the choice: its failing to load does not send the search on
  // to the .sf2.
  EXPECT_EQ(run.platform.hasFileRequests["instruments/033.sf2"], 0);
  // The drums have neither file, so both suffixes are asked for, once each over the three opens.
  EXPECT_EQ(run.platform.hasFileRequests["instruments/128.sf3"], 1);
  EXPECT_EQ(run.platform.hasFileRequests["instruments/128.sf2"], 1);
  EXPECT_TRUE(run.platform.outstanding.empty());
}

TEST(EngineMusic, MidiWithoutAnySoundFontSaysSo) {
  CurrentRun run;
  run.platform.files["song.midi"] = programsSong();
  const std::string printed = captured(
      [&] { EXPECT_FALSE(run.engine.openMusic(Entity{1, 1}, run.engine.musicAsset(run.name("song"))).opened); });
  EXPECT_EQ(printed,
            "Music 'song' plays silence: it is General MIDI and no SoundFont was found to play it (an export from "
            "Kelto carries the instruments it uses)\n");
  // The kind comes from the suffix, so this file fails as a tracker module and gets that message,
  // not the one about SoundFonts.
  run.platform.files["bad.xm"] = "Extended Module: nothing";
  EXPECT_EQ(captured([&] { run.engine.openMusic(Entity{1, 1}, run.engine.musicAsset(run.name("bad"))); }),
            "Music 'bad' plays silence: it is not a tracker module Kelto can read\n");
}

namespace {

// The left channel of what the mixer makes of a sound voice or a music
// track until it finishes, trailing silence cut.
std::vector<float> playedUntilFinished(CurrentRun& run, bool music) {
  std::vector<float> left, block(size_t(kAudioFramesPerUpdate) * 2);
  const Entity e{1, 1};
  // The bound ends the loop for a voice that never finishes; the caller's length check then fails
  // instead of the test hanging.
  for (int i = 0; i < 200; ++i) {
    // Checked before mixing, so the block in which the voice ends is still kept, and its silent
    // rest is cut off below.
    const bool finished = music ? run.engine.world.music()[e].finished : run.engine.world.sounds()[e].finished;
    if (finished) break;
    run.engine.mixAudio(block.data(), kAudioFramesPerUpdate);
    // The block interleaves left and right, so the left sample of frame f is at f * 2.
    for (int f = 0; f < kAudioFramesPerUpdate; ++f) left.push_back(block[size_t(f) * 2]);
  }
  while (!left.empty() && left.back() == 0.0f) left.pop_back();
  return left;
}

// The pitch python3 hears: upward zero crossings per second at 44100 Hz.
double measuredFrequency(const std::vector<float>& samples) {
  const std::string path = fixtures::writeTempFile(
      "played.wav", klu::sound::encodeWav(samples.data(), uint32_t(samples.size()), 44100, 1));
  // Counts whole periods between the first and last crossing, so cut cycles at the ends do no
  // harm: 440 crossings about 44000 frames apart give 439 * 44100 / 44000, or 440. The script is
  // passed to the shell in double quotes, so it must hold none itself, nor a dollar sign or
  // backtick.
  const std::string script =
      "import wave,struct,sys\n"
      "w=wave.open(sys.argv[1]);n=w.getnframes();s=struct.unpack('<%dh'%n,w.readframes(n))\n"
      "ups=[i for i in range(1,n) if s[i-1]<0<=s[i]]\n"
      "print((len(ups)-1)*w.getframerate()/(ups[-1]-ups[0]))\n";
  std::string text;
  // A failure to write the file or run python3 gives 0, which no caller expecting 440 accepts.
  if (path.empty() || !fixtures::commandOutput("python3 -c \"" + script + "\" '" + path + "'", text)) return 0;
  return std::atof(text.c_str());
}

}  // namespace

TEST(EngineAudioRates, SoundsAndMusicOfEveryRatePlayForTheirLengthAtTheirPitch) {
  for (int rate : {22050, 32000, 44100, 48000}) {
    for (const char* suffix : {".wav", ".ogg"}) {
      SCOPED_TRACE(std::to_string(rate) + suffix);
      const std::string path = testing::TempDir() + "tone" + suffix;
      std::string ignored;
      // One second of a 440 Hz sine, mono, written by sox at the rate under test. The file is
      // overwritten on each pass, so its bytes are read before the next.
      ASSERT_TRUE(fixtures::commandOutput(
          "sox -n -r " + std::to_string(rate) + " -c 1 -b 16 '" + path + "' synth 1 sine 440 vol 0.5", ignored));
      CurrentRun run;
      // The suffix picks the path through the engine: .ogg is played as a music track, .wav as a
      // sound voice.
      const bool music = std::string(suffix) == ".ogg";
      run.platform.files[std::string("tone") + suffix] = fixtures::readFileBytes(path);
      const uint64_t id = run.name("tone");
      if (music) {
        ASSERT_TRUE(run.engine.openMusic(Entity{1, 1}, run.engine.musicAsset(id)).opened);
        run.engine.world.music()[Entity{1, 1}] = MusicComponent{uint32_t(id), 0, 0, 0, 0, 1.0f, 0.0f};
      } else {
        ASSERT_FALSE(run.engine.sound(id)->data.samples.empty());
        run.engine.world.sounds()[Entity{1, 1}].soundId = uint32_t(id);
      }
      const std::vector<float> played = playedUntilFinished(run, music);
      // Rates must be converted, not ignored: 22050 samples played one for one at 44100 would last
      // 0.5 s and sound at 880 Hz. The 0.005 s allowed is about 220 frames, room for the cut of
      // trailing zeros.
      EXPECT_NEAR(double(played.size()) / 44100.0, 1.0, 0.005);
      EXPECT_NEAR(measuredFrequency(played), 440.0, 1.0);
    }
  }
}
