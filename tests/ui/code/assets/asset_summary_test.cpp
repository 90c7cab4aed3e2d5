// The one-line descriptions of assets and animations, in English and in the
// languages with a decimal comma.
#include <gtest/gtest.h>

#include "support/l10n/l10n.h"
#include "ui/code/assets/asset_summary.h"

namespace klu::code {
namespace {

// Checks the one-line text for catalogue entries and animations by comparing whole strings, with
// entries filled in by hand, so no project is read. Each entry starts from entry(), which sets
// only the kind, and a test then changes fields step by step on the same entry, so later
// expectations rest on earlier assignments. The language is shared by the whole program, so checks
// in another one run through inLanguage().
AssetCatalogue::Entry entry(uint8_t kind) {
  AssetCatalogue::Entry e;
  e.kind = kind;
  return e;
}

// Runs the body in that language, then goes back to English.
template <typename Body>
void inLanguage(const char* code, Body body) {
  l10n_set_language(unsigned(l10n_find_language(code)));
  body();
  // A failed EXPECT does not leave the body, and an ASSERT would return only from the lambda, so
  // this line still runs and later checks see English.
  l10n_set_language(unsigned(l10n_find_language("en")));
}

TEST(AssetSummary, PicturesBySizeWithTheirAnimationsOrGrid) {
  AssetCatalogue::Entry image = entry(AssetCatalogue::kSprite);
  image.width = 32;
  image.height = 16;
  EXPECT_EQ(assetSummary(image), "32 \xC3\x97 16");
  image.gridSize = 16;
  EXPECT_EQ(assetSummary(image), "32 \xC3\x97 16 \xC2\xB7 grid 16");
  image.animations = {{"idle", 8, {0}}};
  EXPECT_EQ(assetSummary(image), "32 \xC3\x97 16 \xC2\xB7 1 animation") << "animations win over the grid";
  image.animations.push_back({"run", 8, {1}});
  EXPECT_EQ(assetSummary(image), "32 \xC3\x97 16 \xC2\xB7 2 animations");
  // One missing dimension empties the whole text, although two animations are still set.
  image.width = 0;
  EXPECT_EQ(assetSummary(image), "");
}

TEST(AssetSummary, SoundsMusicFontsAndTilemaps) {
  AssetCatalogue::Entry sound = entry(AssetCatalogue::kSound);
  EXPECT_EQ(assetSummary(sound), "") << "a length not known";
  sound.duration = 1.5f;
  EXPECT_EQ(assetSummary(sound), "1.50 s");
  for (const char* code : {"de", "es", "fr"}) inLanguage(code, [&] { EXPECT_EQ(assetSummary(sound), "1,50 s") << code; });
  inLanguage("ja", [&] {
    EXPECT_EQ(assetSummary(sound), "1.50 \xE7\xA7\x92") << "a decimal point and the word for seconds";
  });
  AssetCatalogue::Entry music = entry(AssetCatalogue::kMusic);
  for (auto [word, shown] : {std::pair{"mid", "MIDI"}, {"ogg", "OGG"}, {"xm", "XM"}, {"", ""}}) {
    music.format = word;
    EXPECT_EQ(assetSummary(music), shown);
  }
  AssetCatalogue::Entry font = entry(AssetCatalogue::kFont);
  font.fontSize = 8;
  EXPECT_EQ(assetSummary(font), "8 px");
  font.builtIn = true;
  EXPECT_EQ(assetSummary(font), "Built-in");
  // The literal is split before the last letter because a hex escape takes in every hex digit
  // after it, and that e is one.
  inLanguage("fr", [&] { EXPECT_EQ(assetSummary(font), "Int\xC3\xA9gr\xC3\xA9""e") << "the language's word, without a restart"; });
  EXPECT_EQ(assetSummary(font), "Built-in");
  AssetCatalogue::Entry map = entry(AssetCatalogue::kTilemap);
  map.columns = 20;
  map.rows = 15;
  EXPECT_EQ(assetSummary(map), "20 \xC3\x97 15 tiles");
  EXPECT_EQ(assetSummary(entry(9)), "");
}

TEST(AnimationSummary, FramesAndSpeed) {
  EXPECT_EQ(animationSummary({"run", 12, {0, 1, 2, 3}}), "4 frames \xC2\xB7 12 fps");
  // A whole speed such as 12 shows no decimals, while 7.5 keeps its one.
  EXPECT_EQ(animationSummary({"run", 7.5f, {0, 1, 2, 3}}), "4 frames \xC2\xB7 7.5 fps");
  EXPECT_EQ(animationSummary({"idle", 12, {0}}), "1 frame \xC2\xB7 12 fps");
  inLanguage("de", [] { EXPECT_EQ(animationSummary({"run", 7.5f, {0, 1}}), "2 Frames \xC2\xB7 7,5 fps"); });
}

}  // namespace
}  // namespace klu::code
