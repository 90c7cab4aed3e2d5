// The house sprites' pixel art and the two styles that keep it: "pixel"
// shows it as drawn, "1bit" reduces it to a light and a dark slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "project/art/house_pixels.h"
#include "tests/project/art/role_list_fixture.h"
#include "tests/support/outside_oracle.h"

namespace klu::art {
namespace {

// Looks for one opaque slot in a single cell. The cell's place comes from cellOrigin, because a
// sheet's cells need not lie in one column.
bool cellHasPixels(const Role& role, const IndexedImage& sheet, int sprite, int frame) {
  int x0 = 0, y0 = 0;
  role.cellOrigin(sprite, frame, &x0, &y0);
  for (int y = 0; y < role.height; ++y)
    for (int x = 0; x < role.width; ++x)
      if (sheet.pixels[size_t((y0 + y) * sheet.width + x0 + x)] < 16) return true;
  return false;
}

const char* const kHouseNames[] = {
    "hero", "ship", "slime", "bat", "bug", "ghost", "bigbat", "bigghost", "coin", "star", "gem", "heart", "potion",
    "key", "chest", "crown", "flag", "checkpoint", "crate", "sword", "bomb", "shot", "spike", "spring", "platform",
    "ball", "pieces", "tower", "note", "crops", "bag", "can", "sprinkler", "ribbon", "ground", "wall", "wall-cracked",
    "floor", "target", "door", "scenery", "grass", "flowers", "path", "water", "tree", "rock", "cave", "spot", "gate",
    "soil", "farmhouse", "stall", "green", "cup", "bridge", "sign", "stairs", "shutter", "bricks", "paddle", "big",
    "hud", "passive", "buttons", "panel", "card", "icons", "puff", "sparkles"};

TEST(HouseArt, EveryHouseSpriteHasArtInEveryCell) {
  // Neighbouring string literals join when the comma between them is missing, which would quietly
  // drop a name from the loop. The count catches that, and has to change whenever a name is added.
  ASSERT_EQ(std::size(kHouseNames), 70u);
  for (const char* name : kHouseNames) {
    SCOPED_TRACE(name);
    const HouseSprite* row = findHouseSprite(name);
    ASSERT_NE(row, nullptr);
    // Must stop the test here: building a std::string from a null pointer is undefined.
    ASSERT_NE(row->pixels, nullptr);
    EXPECT_EQ(housePixels(name), row->pixels);
    const std::string pixels = row->pixels;
    // The art is one character for each pixel of the whole sheet, without line breaks, so a row
    // cut short shows up as a wrong length.
    ASSERT_EQ(pixels.size(), size_t(row->sheetWidth) * size_t(row->sheetHeight));
    EXPECT_EQ(pixels.find_first_not_of("0123456789abcdef."), std::string::npos);
    const Role role = Role::fromHouse(*row);
    IndexedImage sheet;
    ASSERT_TRUE(role.drawSlots(kStylePixel, "kelto16", 0, sheet));
    // Length and alphabet would also fit a sheet with a blank cell in it, hence the look into each
    // sprite and frame.
    for (int s = 0; s < role.sprites; ++s)
      for (int f = 0; f < role.frames; ++f) EXPECT_TRUE(cellHasPixels(role, sheet, s, f)) << s << "." << f;
  }
  // The tile set has no art string under its own name, and a null name is answered with null
  // instead of being read.
  EXPECT_EQ(housePixels("kelto-tiles"), nullptr);
  EXPECT_EQ(housePixels(nullptr), nullptr);
}

TEST(HouseArt, ThePixelStyleDecodesTheArtCharacterForCharacter) {
  const RoleList list = listOf(R"([{"role":"coin"}])");
  IndexedImage sheet;
  ASSERT_TRUE(list.roles[0].drawSlots(kStylePixel, "pico8", 99, sheet));
  const std::string pixels = findHouseSprite("coin")->pixels;
  ASSERT_EQ(sheet.pixels.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    const char c = pixels[i];
    // The dot must be tested first: it sorts before the digits and would otherwise pass the second
    // test and give -2. After that '7' is 7, 'a' is 10 and 'f' is 15.
    const int want = c == '.' ? 16 : c <= '9' ? c - '0' : c - 'a' + 10;
    ASSERT_EQ(int(sheet.pixels[i]), want) << i;
  }
  // The seed and the palette change nothing of the slots.
  IndexedImage again;
  ASSERT_TRUE(list.roles[0].drawSlots(kStylePixel, "kelto16", 4, again));
  EXPECT_EQ(again.pixels, sheet.pixels);
}

TEST(HouseArt, OneBitKeepsTwoSlotsAndOutlinesFiguresOnly) {
  const RoleList tiles = listOf(R"([{"role":"tiles","set":"kelto-tiles"}])");
  IndexedImage sheet;
  ASSERT_TRUE(tiles.roles[0].drawSlots(kStyleOneBit, "kelto16", 0, sheet));
  // 128 by 80 is 8 by 5 cells of 16 pixels. Tile 39 is therefore column 7, row 4, which puts the
  // crate at (112, 64).
  ASSERT_EQ(sheet.width, 128);
  ASSERT_EQ(sheet.height, 80);
  // Slot 0 is the dark one, slot 5 the light one and 16 the transparent one.
  for (uint8_t v : sheet.pixels) ASSERT_TRUE(v == 0 || v == 5 || v == 16) << int(v);
  // The crate (tile 39 at 112, 64) is an item: every opaque pixel on its
  // silhouette's edge is dark.
  const auto at = [&](int x, int y) { return sheet.pixels[size_t(y * sheet.width + x)]; };
  int crateEdges = 0, crateLight = 0;
  for (int y = 64; y < 80; ++y)
    for (int x = 112; x < 128; ++x) {
      if (at(x, y) > 15) continue;
      // The cell's own border is tested before the neighbours are read. Without that order x 127
      // would read the first pixel of the next row, and y 79 would read past the end of the sheet.
      const bool edge = x == 112 || x == 127 || y == 64 || y == 79 || at(x - 1, y) > 15 || at(x + 1, y) > 15 ||
                        at(x, y - 1) > 15 || at(x, y + 1) > 15;
      if (edge) {
        ++crateEdges;
        EXPECT_EQ(at(x, y), 0) << x << "," << y;
      }
      // Counts light pixels as well, since a crate turned wholly dark would meet the edge rule
      // too.
      crateLight += at(x, y) == 5;
    }
  EXPECT_GT(crateEdges, 0);
  EXPECT_GT(crateLight, 0);
  // Tiles are toned to their border: the wall's frame 15 (joined on every
  // side, at 112, 48) keeps light pixels on its top row.
  int borderLight = 0;
  // A figure would have a dark outline along this row. A tile must not, or joined walls would show
  // a seam between their cells.
  for (int x = 112; x < 128; ++x) borderLight += at(x, 48) == 5;
  EXPECT_GT(borderLight, 0);
  // Pixel art of light slots becomes light, the transparent stays so.
  const RoleList ghost = listOf(R"([{"role":"ghost"}])");
  IndexedImage one, pixel;
  ASSERT_TRUE(ghost.roles[0].drawSlots(kStyleOneBit, nullptr, 0, one));
  ASSERT_TRUE(ghost.roles[0].drawSlots(kStylePixel, nullptr, 0, pixel));
  // Toning may change an opaque slot but not the silhouette, so both styles must be transparent at
  // the same pixels.
  for (size_t i = 0; i < one.pixels.size(); ++i) EXPECT_EQ(one.pixels[i] == 16, pixel.pixels[i] == 16);
  std::vector<Picture> pictures;
  ASSERT_TRUE(ghost.draw(kStyleOneBit, "gameboy", 0, pictures));
  const ArtPalette* gameboy = findArtPalette("gameboy");
  // Palette colours are 0xRRGGBB; shifted up by 8 with 0xFF added they become opaque RGBA, as
  // 0x7A4E2D becomes 0x7A4E2DFF. A plain 0 is the transparent pixel.
  for (uint32_t v : pictures[0].rgba)
    EXPECT_TRUE(v == 0 || v == (gameboy->colours[0] << 8 | 0xFF) || v == (gameboy->colours[5] << 8 | 0xFF));
}

TEST(HouseArt, PixelAndOneBitNeedEveryRoleToKeepItsHouseSprite) {
  const RoleList own = listOf(R"([{"role":"hero"},{"role":"blob","kind":"foe"}])");
  std::vector<Picture> pictures;
  // The hero alone could be drawn, but one role without a house sprite refuses the whole list, and
  // no half-finished result is left in the vector.
  for (unsigned style : {kStylePixel, kStyleOneBit}) {
    EXPECT_FALSE(own.canDraw(style));
    EXPECT_FALSE(own.draw(style, "kelto16", 0, pictures));
    EXPECT_TRUE(pictures.empty());
  }
  for (unsigned style : {kStyleGenerated, kStyleFlat, kStylePlaceholders}) {
    EXPECT_TRUE(own.canDraw(style));
    EXPECT_TRUE(own.draw(style, "kelto16", 0, pictures));
    EXPECT_EQ(pictures.size(), 2u);
  }
  // Another cell size is enough to lose the house sprite's art, even under the sprite's own name.
  const RoleList resized = listOf(R"([{"role":"hero","size":[32,32]}])");
  EXPECT_FALSE(resized.canDraw(kStylePixel));
  const RoleList empty;
  EXPECT_FALSE(empty.canDraw(5));
  EXPECT_FALSE(empty.draw(5, "kelto16", 0, pictures));
  // An empty list has no role that could refuse, so styles 0 to 4 succeed with nothing to draw.
  // Only the unknown style 5 above fails.
  for (unsigned style = 0; style < 5; ++style) EXPECT_TRUE(empty.draw(style, "kelto16", 0, pictures));
}

TEST(HouseArt, TheDataFileIsWhatTheDrawingScriptWrites) {
  // GTEST_FAIL returns from the test, so a machine without python3 shows a failure and not a
  // skipped test.
  if (testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  // The data directory is tests/project, so two levels up is the root that holds tools.
  const std::string root = std::string(KELTO_TEST_DATA_DIR) + "/../..";
  // The single quotes keep a root path with spaces in one piece for the shell.
  const auto out = testing::runCommand(testing::python3() + " '" + root + "/tools/draw-house-sprites' --check 2>&1");
  EXPECT_TRUE(out.has_value()) << "project/art/house_pixels.cpp differs from tools/draw-house-sprites";
}

}  // namespace
}  // namespace klu::art
