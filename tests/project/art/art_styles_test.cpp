/*
 * Checks the fixed tables behind the art: the styles with their ids and names, the order in which
 * seeds are offered, and the colours that picture slots get from a palette. A style's number is
 * its place in the table, and unknown input gives an empty string, -1 or the first palette row,
 * not an error.
 */
#include "project/art/art_styles.h"

#include <gtest/gtest.h>

#include "project/settings/palettes.h"

namespace klu::art {
namespace {

TEST(ArtStyles, IdsNamesAndTheirWayBack) {
  const char* ids[] = {"pixel", "generated", "1bit", "flat", "placeholders"};
  const char* names[] = {"Pixel", "Generated", "1-bit", "Flat", "Placeholders"};
  for (unsigned s = 0; s < 5; ++s) {
    EXPECT_STREQ(styleId(s), ids[s]);
    EXPECT_STREQ(styleName(s), names[s]);
    EXPECT_EQ(styleFromId(ids[s]), int(s));
  }
  EXPECT_STREQ(styleId(5), "");
  EXPECT_STREQ(styleName(5), "");
  // The name shown to people isn't accepted as an id, which is "1bit".
  EXPECT_EQ(styleFromId("1-bit"), -1);
  EXPECT_EQ(styleFromId("Flat"), -1);
  EXPECT_EQ(styleFromId(nullptr), -1);
}

TEST(ArtStyles, SeedsStepAlongTheSuggestedListThenCount) {
  int count = 0;
  const uint32_t* seeds = suggestedSeeds(&count);
  ASSERT_EQ(count, 8);
  EXPECT_EQ(defaultSeed(), seeds[0]);
  uint32_t seed = defaultSeed();
  std::vector<uint32_t> walked;
  for (int i = 0; i < 10; ++i) walked.push_back(seed = nextSeed(seed));
  EXPECT_EQ(walked, (std::vector<uint32_t>{10, 15, 17, 20, 3, 13, 24, 51, 52, 53}));
  // A seed outside the suggested list goes up by one, and the largest 32-bit value wraps round to
  // 0.
  EXPECT_EQ(nextSeed(0), 1u);
  EXPECT_EQ(nextSeed(2), 3u);
  EXPECT_EQ(nextSeed(0xFFFFFFFFu), 0u);
}

TEST(ArtStyles, PaletteRowsPickTheBuiltInColours) {
  const Palette* gameboy = findPalette("gameboy");
  // A slot isn't an index into the palette: slot 5 is colour 3 in gameboy but colour 1 in nes. The
  // shift drops the lowest byte of the palette's entry, since the rows hold only red, green and
  // blue.
  EXPECT_EQ(paletteColours("gameboy")[5], gameboy->colours[3] >> 8);
  EXPECT_EQ(paletteColours("gameboy")[0], gameboy->colours[0] >> 8);
  EXPECT_EQ(paletteColours("nes")[5], findPalette("nes")->colours[1] >> 8);
  // Art never falls back to the built-in default, only to its own first row.
  EXPECT_EQ(paletteColours(nullptr), paletteColours("kelto16"));
  EXPECT_EQ(paletteColours(""), paletteColours("kelto16"));
  EXPECT_EQ(paletteColours("pico9"), paletteColours("kelto16"));
  EXPECT_EQ(paletteColours("kelto16")[8], 0x26325Eu);
  EXPECT_EQ(paletteColours("kelto16")[13], 0xF5C04Au);
  EXPECT_STREQ(findArtPalette("grayscale")->id, "grayscale");
}

}  // namespace
}  // namespace klu::art
