// The project's assets offered for an asset parameter, and colour call texts.
#include <gtest/gtest.h>

#include "tests/ui/code/assist/assist_test_support.h"
#include "ui/code/api_signature.h"
#include "ui/code/assist/asset_completions.h"

namespace klu::code {
namespace {

using testing::Labels;
using testing::labels;

// Holds one sprite with two animations, three fonts and a sound, so each asset picker has
// something to find and something to leave out. The built-in font is put in first on purpose: a
// list that merely kept the catalogue's order would show it first and fail the font test.
AssetCatalogue catalogue() {
  AssetCatalogue c;
  AssetCatalogue::Entry builtin;
  builtin.kind = AssetCatalogue::kFont;
  builtin.name = "_default";
  builtin.builtIn = true;
  c.entries.push_back(builtin);
  AssetCatalogue::Entry hero;
  hero.kind = AssetCatalogue::kSprite;
  hero.name = "hero";
  hero.animations = {{"idle", 8, {0, 1, 2, 3}}, {"run", 12, {4, 5}}};
  c.entries.push_back(hero);
  for (const char* font : {"a", "b"}) {
    AssetCatalogue::Entry f;
    f.kind = AssetCatalogue::kFont;
    f.name = font;
    c.entries.push_back(f);
  }
  AssetCatalogue::Entry jump;
  jump.kind = AssetCatalogue::kSound;
  jump.name = "sfx/jump";
  c.entries.push_back(jump);
  return c;
}

TEST(AssetCompletions, TheAssetsOfTheParametersKind) {
  const AssetCatalogue c = catalogue();
  const std::vector<CompletionItem> images = assetCompletions(kPickerImage, c, "");
  EXPECT_EQ(labels(images), (Labels{"\"hero\""}));
  EXPECT_EQ(images[0].kind, kItemString);
  EXPECT_EQ(images[0].assetKind, 1);
  EXPECT_EQ(images[0].assetName, "hero");
  EXPECT_EQ(labels(assetCompletions(kPickerFont, c, "")), (Labels{"\"a\"", "\"b\"", "\"_default\""}))
      << "the program's font last";
  EXPECT_EQ(labels(assetCompletions(kPickerSound, c, "")), (Labels{"\"sfx/jump\""}));
  // The third argument names the sprite whose animations are wanted. It has to match an entry: an
  // empty or unknown name gives an empty list, not the animations of all sprites.
  const std::vector<CompletionItem> animations = assetCompletions(kPickerAnimation, c, "hero");
  EXPECT_EQ(labels(animations), (Labels{"\"idle\"", "\"run\""}));
  EXPECT_EQ(animations[1].assetName, "hero");
  EXPECT_EQ(animations[1].animationName, "run");
  EXPECT_TRUE(assetCompletions(kPickerAnimation, c, "").empty());
  EXPECT_TRUE(assetCompletions(kPickerAnimation, c, "villain").empty());
  EXPECT_TRUE(assetCompletions(kPickerColour, c, "").empty());
}

TEST(AssetCompletions, WhichKindsNameAssets) {
  // Goes through plain numbers up to 39, not the named kinds, so a further kind in that range that
  // starts to count as an asset fails here. Renumbering one of the six means changing this list
  // too.
  for (int k = 0; k < 40; ++k) {
    const bool asset = k == 6 || k == 7 || k == 11 || k == 12 || k == 13 || k == 14;
    EXPECT_EQ(isAssetParameter(uint8_t(k)), asset) << k;
  }
}

TEST(ColourFromCallText, TheAcceptedForms) {
  struct Case {
    const char* text;
    uint32_t colour;
  };
  // The bytes are red, green, blue, alpha from the top, each component times 255 and rounded: 0.5
  // gives 127.5 and so 0x80, 0.2 gives 51 and so 0x33. A missing alpha counts as 1. Zero is the
  // answer for a refused text and also for "(0, 0, 0, 0)", so the result alone can't tell the two
  // apart. Refused are components above 1, fewer than three or more than four of them, an empty
  // one, trailing letters and a name in another case.
  const Case cases[] = {
      {"Color(1, 0.5, 0)", 0xFF8000FFu}, {"(0, 0, 0, 0)", 0},      {"Color(2, 0, 0)", 0},
      {"Color(1, 0)", 0},                {"color(1, 0, 0)", 0},    {"  Color ( 0, 1, 0 , 1 ) ", 0x00FF00FFu},
      {"Color()", 0},                    {"(1, 1, 1, 1, 1)", 0},   {"(1, , 1)", 0},
      {"(1, 1, 1x)", 0},                 {"(0.2, 0.4, 0.6, 0.5)", 0x33669980u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(colourFromCallText(c.text), c.colour);
  }
}

}  // namespace
}  // namespace klu::code
