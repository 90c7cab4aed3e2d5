/*
 * Builds small projects in memory and checks how the catalogue lists them, times their sounds and
 * caches their pictures. A test puts files into a session, calls refresh to rebuild the entries,
 * then looks entries up by kind and exact name. The entries, image keys and caches belong to the
 * last refresh, so after an edit the tests refresh again before they look anything up. The
 * counters for builds and decodes show whether work was done or answered from a cache. The helpers
 * make real PNG and WAV bytes, and a separate hash gives the expected cache keys.
 */
#include "project/catalogue/asset_catalogue.h"

#include <gtest/gtest.h>

#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;

// One flat colour is enough, since the tests look at the size and at whether the bytes changed. A
// different width or height gives different bytes.
std::vector<uint8_t> png(int w, int h) {
  std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0x336699FF);
  return klu::encodePng(pixels.data(), w, h);
}

// Lowest byte first, as RIFF stores its numbers: 500 (0x1F4) becomes F4 01 00 00.
void le32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// RIFF WAVE with the chunks in the given order; `claimed` is the data size written.
std::vector<uint8_t> wav(uint32_t byteRate, uint32_t dataBytes, uint32_t claimed, bool fmtFirst) {
  std::vector<uint8_t> fmt = {'f', 'm', 't', ' '};
  le32(fmt, 16);
  // PCM, one channel, 44100 samples a second (0xAC44). The byte rate that follows is the caller's
  // and need not agree with these, because the durations below come from the byte rate.
  const uint8_t body[16] = {1, 0, 1, 0, 0x44, 0xAC, 0, 0};
  fmt.insert(fmt.end(), body, body + 8);
  le32(fmt, byteRate);
  fmt.insert(fmt.end(), {2, 0, 16, 0});
  std::vector<uint8_t> data = {'d', 'a', 't', 'a'};
  le32(data, claimed);
  // The bytes really present are set by `dataBytes`, whatever size the chunk header claims, so a
  // test can make the two disagree.
  data.resize(data.size() + dataBytes);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size stays zero, so the durations expected below cannot depend on it.
  le32(out, 0);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  const auto& first = fmtFirst ? fmt : data;
  const auto& second = fmtFirst ? data : fmt;
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

// One text per entry, as kind:name:folder, so a single comparison covers the grouping, the naming
// and the order. A font `pixel` at the top level reads "3:pixel:".
std::vector<std::string> namesOf(const AssetCatalogue& c) {
  std::vector<std::string> names;
  for (const auto& e : c.entries) names.push_back(std::to_string(e.kind) + ":" + e.name + ":" + e.folder);
  return names;
}

// A refresh returns true when it rebuilt the list. Going from no session to an empty one counts as
// a rebuild although the entries stay the same, hence two builds from four calls.
TEST(AssetCatalogue, EmptyAndNullSessionsHoldOnlyTheBuiltInFont) {
  AssetCatalogue c;
  EXPECT_TRUE(c.refresh(nullptr));
  EXPECT_FALSE(c.refresh(nullptr));
  ASSERT_EQ(c.entries.size(), 1u);
  EXPECT_EQ(c.entries[0].name, "_default");
  EXPECT_TRUE(c.entries[0].builtIn);
  EXPECT_EQ(c.entries[0].kind, AssetCatalogue::kFont);
  EXPECT_STREQ(c.palette()->id, "pico8");
  EXPECT_EQ(c.image(&c.entries[0]), nullptr);
  Session s;
  EXPECT_TRUE(c.refresh(&s));
  EXPECT_FALSE(c.refresh(&s));
  EXPECT_EQ(c.entries.size(), 1u);
  EXPECT_EQ(c.builds, 2);
}

// One project with a file for each rule. The built-in font comes first, then entries go by kind,
// by folder and by name. The folder is the first part of the path, and a folder that belongs to a
// sound bank does not count as one.
TEST(AssetCatalogue, KindsNamesFoldersBanksAndOrder) {
  Session s;
  putText(s, "settings.keltoproj", R"({"defaultPalette":"sweetie16"})");
  s.putFile("Hero.PNG", png(32, 16));
  putText(s, "Hero.meta.json", R"({"animations":[{"name":"walk","fps":8,"tiles":[0,1]},{"name":"idle","tiles":[2]}]})");
  s.putFile("art/tree.png", png(8, 8));
  putText(s, "art/tree.meta.json", R"({"gridSize":4})");
  putText(s, "music/Theme.OGG", "ogg");
  putText(s, "a.MIDI", "mid");
  s.putFile("jump.wav", wav(1000, 500, 500, true));
  // Claims 900 bytes but holds 300, so the time is taken from what is there: 300 / 1000 = 0.3 s,
  // not 0.9.
  s.putFile("long.wav", wav(1000, 300, 900, true));
  // The data chunk comes before the format chunk, so no byte rate is known when the data is
  // reached and the duration is 0.
  s.putFile("late.wav", wav(1000, 300, 300, false));
  putText(s, "sfx.soundbank", "bank");
  s.putFile("sfx/hit.wav", wav(100, 50, 50, true));
  // A bank takes in the files directly inside the folder of its own name. This one lies a level
  // deeper, so its bank is empty and its folder is `sfx`.
  s.putFile("sfx/more/hit.wav", wav(100, 50, 50, true));
  putText(s, "a/b/sfx.soundbank", "bank");
  s.putFile("a/b/sfx/boom.wav", wav(100, 50, 50, true));
  putText(s, "pixel.font.json", R"({"size":12,"lineHeight":14,"glyphs":{}})");
  s.putFile("pixel.font.png", png(64, 32));
  putText(s, "level.tilemap", R"({"image":"tiles","cell":[8,8],"rows":3,"columns":5})");
  putText(s, "cover.png", "support file");
  putText(s, "readme.txt", "not an asset");
  AssetCatalogue c;
  ASSERT_TRUE(c.refresh(&s));
  EXPECT_EQ(namesOf(c), (std::vector<std::string>{
                            "3:_default:", "0:Hero:", "0:art/tree:art", "1:jump:", "1:late:", "1:long:",
                            "1:sfx/hit:", "1:a/b/sfx/boom:a", "1:sfx/more/hit:sfx", "2:a:", "2:music/Theme:music",
                            "3:pixel:", "4:level:"}));
  const AssetCatalogue::Entry* hero = c.find(AssetCatalogue::kSprite, "Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(c.find(AssetCatalogue::kSprite, "hero"), nullptr);
  EXPECT_EQ(hero->width, 32);
  EXPECT_EQ(hero->height, 16);
  // The metadata of this sprite gives no grid size, so 8 is the default; `art/tree` shows a stored
  // value of 4 taking its place.
  EXPECT_EQ(hero->gridSize, 8);
  ASSERT_EQ(hero->animations.size(), 2u);
  EXPECT_EQ(hero->animations[0].fps, 8);
  EXPECT_EQ(hero->animations[0].frames, (std::vector<uint16_t>{0, 1}));
  EXPECT_EQ(c.find(AssetCatalogue::kSprite, "art/tree")->gridSize, 4);
  EXPECT_FLOAT_EQ(c.find(AssetCatalogue::kSound, "jump")->duration, 0.5f);
  EXPECT_FLOAT_EQ(c.find(AssetCatalogue::kSound, "long")->duration, 0.3f);
  EXPECT_FLOAT_EQ(c.find(AssetCatalogue::kSound, "late")->duration, 0.0f);
  EXPECT_EQ(c.find(AssetCatalogue::kSound, "sfx/hit")->bank, "sfx");
  EXPECT_EQ(c.find(AssetCatalogue::kSound, "sfx/more/hit")->bank, "");
  EXPECT_EQ(c.find(AssetCatalogue::kSound, "a/b/sfx/boom")->bank, "sfx");
  EXPECT_EQ(c.find(AssetCatalogue::kMusic, "music/Theme")->format, "ogg");
  EXPECT_EQ(c.find(AssetCatalogue::kMusic, "a")->format, "midi");
  const AssetCatalogue::Entry* font = c.find(AssetCatalogue::kFont, "pixel");
  EXPECT_EQ(font->fontSize, 12);
  EXPECT_EQ(font->lineHeight, 14);
  EXPECT_EQ(font->width, 64);
  const AssetCatalogue::Entry* map = c.find(AssetCatalogue::kTilemap, "level");
  EXPECT_EQ(map->columns, 5);
  EXPECT_EQ(map->rows, 3);
  EXPECT_EQ(map->cellWidth, 8);
  EXPECT_EQ(map->tileset, "tiles");
  EXPECT_EQ(c.assetsOfKind(AssetCatalogue::kSound).size(), 6u);
  EXPECT_STREQ(c.palette()->id, "sweetie16");
}

// Both caches are keyed by content. Changing `a` replaces its parsed data and drops its picture,
// while the picture of `b` survives the refresh and is not decoded again.
TEST(AssetCatalogue, AnEditReparsesOnlyItsFileAndDropsItsOldPicture) {
  Session s;
  s.putFile("a.png", png(4, 4));
  s.putFile("b.png", png(8, 8));
  AssetCatalogue c;
  c.refresh(&s);
  const AssetCatalogue::Image* a = c.image(c.find(AssetCatalogue::kSprite, "a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 4);
  EXPECT_NE(c.image(c.find(AssetCatalogue::kSprite, "b")), nullptr);
  EXPECT_EQ(c.decodes, 2);
  c.image(c.find(AssetCatalogue::kSprite, "a"));
  EXPECT_EQ(c.decodes, 2);
  // Index 2 is `b`: the built-in font is 0 and `a` is 1. The keys run parallel to the entries.
  const uint64_t bKey = c.imageKeys[2];
  s.putFile("a.png", png(6, 2));
  ASSERT_TRUE(c.refresh(&s));
  EXPECT_EQ(c.parseCache.size(), 2u);
  EXPECT_EQ(c.imageCache.size(), 1u);
  EXPECT_EQ(c.imageCache.count(bKey), 1u);
  EXPECT_EQ(c.find(AssetCatalogue::kSprite, "a")->width, 6);
  EXPECT_EQ(c.image(c.find(AssetCatalogue::kSprite, "a"))->height, 2);
  EXPECT_EQ(c.decodes, 3);
  // A picture that does not decode is not tried again until it changes.
  putText(s, "bad.png", "\x89PNG not really");
  c.refresh(&s);
  EXPECT_EQ(c.image(c.find(AssetCatalogue::kSprite, "bad")), nullptr);
  EXPECT_EQ(c.image(c.find(AssetCatalogue::kSprite, "bad")), nullptr);
  EXPECT_EQ(c.decodes, 4);
  // This entry is not an element of the catalogue's own list, so it has no image key and gets no
  // picture, whatever its kind says.
  AssetCatalogue::Entry stranger;
  stranger.kind = AssetCatalogue::kSprite;
  EXPECT_EQ(c.image(&stranger), nullptr);
}

// FNV-1a over the seed's 8 bytes, then the data's length and bytes.
uint64_t reference(const std::vector<uint8_t>* data, uint64_t seed) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto byte = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (int i = 0; i < 8; ++i) byte(uint8_t(seed >> (8 * i)));
  // A missing file stops after the seed, while an empty one still adds eight zero bytes of length,
  // so the two feed different bytes to the hash.
  if (!data) return h;
  for (int i = 0; i < 8; ++i) byte(uint8_t(uint64_t(data->size()) >> (8 * i)));
  for (uint8_t b : *data) byte(b);
  return h;
}

// Recomputes the keys independently, so a faster hash in the catalogue must still give exactly
// these values.
TEST(AssetCatalogue, ContentAndImageKeysFollowTheirDefinition) {
  Session s;
  // Files of many lengths, so that files hashed side by side end apart.
  for (int i = 0; i < 9; ++i) s.putFile("s" + std::to_string(i) + ".png", png(1 + i * 3, 2));
  s.putFile("t.wav", wav(10, 7, 7, true));
  putText(s, "f.font.json", "{}");
  s.putFile("f.font.png", png(2, 2));
  putText(s, "s3.meta.json", "{}");
  AssetCatalogue c;
  c.refresh(&s);
  // Starts at 1 because entry 0 is the built-in font, which has no file to hash.
  for (size_t i = 1; i < c.entries.size(); ++i) {
    const AssetCatalogue::Entry& e = c.entries[i];
    SCOPED_TRACE(e.path);
    const std::vector<uint8_t>* file = s.fileBytes(e.path);
    const std::vector<uint8_t>* atlas = s.fileBytes("f.font.png");
    // Fonts take their picture key from the atlas with seed 99; other kinds hash their own file
    // with seed 1.
    EXPECT_EQ(c.imageKeys[i], e.kind == AssetCatalogue::kFont ? reference(atlas, 99) : reference(file, 1));
    const std::vector<uint8_t>* side = e.kind == AssetCatalogue::kFont     ? atlas
                                       : e.kind == AssetCatalogue::kSprite ? s.fileBytes(e.name + ".meta.json")
                                                                           : nullptr;
    // The keys are chained: the hash of the main file, seeded with kind + 1, becomes the seed for
    // the side file. A sound (kind 1) starts from seed 2 and has no side file, so an edit to
    // either file changes the key.
    EXPECT_EQ(c.parseCache.count(reference(side, reference(file, e.kind + 1u))), 1u);
  }
}

TEST(WavDuration, BadAndShortInputTimeAsZero) {
  const std::vector<uint8_t> good = wav(8000, 4000, 4000, true);
  EXPECT_FLOAT_EQ(klu::wavDuration(good.data(), good.size()), 0.5f);
  EXPECT_EQ(klu::wavDuration(nullptr, 0), 0.0f);
  // The RIFF header takes 12 bytes and a chunk header 8, so 19 bytes are one short of the first
  // whole chunk header.
  EXPECT_EQ(klu::wavDuration(good.data(), 19), 0.0f);
  std::vector<uint8_t> notWave = good;
  notWave[8] = 'X';
  EXPECT_EQ(klu::wavDuration(notWave.data(), notWave.size()), 0.0f);
  // A chunk size that runs past the end leaves no room for the next header.
  std::vector<uint8_t> huge = good;
  // Bytes 12 to 15 hold the name of the format chunk and 16 to 19 its size, which becomes
  // 0xFFFFFFFF here. Adding that to an offset must not wrap round to a place inside the file.
  huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;
  EXPECT_EQ(klu::wavDuration(huge.data(), huge.size()), 0.0f);
}

}  // namespace
