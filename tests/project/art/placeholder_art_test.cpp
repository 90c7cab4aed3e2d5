// The placeholders style against pictures written out by hand, and its
// sheets against goldens in tests/project/golden (KELTO_UPDATE_GOLDEN=1
// writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"

namespace klu::art {
namespace {

// Parses a list and hands out its first role as a copy, which outlives the list. If nothing was
// parsed, an empty role is returned so that the index stays valid.
Role roleOf(const std::string& json) {
  RoleList list;
  std::string error;
  EXPECT_TRUE(parseRoles(json.data(), json.size(), list, &error)) << error;
  return list.roles.empty() ? Role{} : list.roles[0];
}

// The slots of a rectangle as text: 0-9 and a-f, "." for transparent.
std::vector<std::string> slotRows(const IndexedImage& image, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    // The string holds 17 characters, so slot 11 gives "b" and 16 the dot. The cap keeps any
    // larger value from reading past them.
    for (int x = x0; x < x0 + w; ++x) row += "0123456789abcdef."[std::min<int>(image.pixels[size_t(y * image.width + x)], 16)];
    rows.push_back(row);
  }
  return rows;
}

TEST(PlaceholderArt, LabelsAreFittedToTheCell) {
  // A letter is 3 pixels wide with a gap of 1, so n letters need 4n - 1 pixels. Width 16 holds
  // four (15 pixels), and the last becomes "~" when the name is cut. Width 6 holds one, which
  // stays a plain letter, and width 2 holds none.
  EXPECT_EQ(fitLabel("checkpoint", 16), "che~");
  EXPECT_EQ(fitLabel("checkpoint", 6), "c");
  EXPECT_EQ(fitLabel("checkpoint", 2), "");
  // Four letters need exactly 15 pixels, so the name fits uncut, as two letters do in 7 below.
  EXPECT_EQ(fitLabel("hero", 15), "hero");
  EXPECT_EQ(fitLabel("hud", 8), "h~");
  EXPECT_EQ(fitLabel("ab", 7), "ab");
}

TEST(PlaceholderArt, AOneCellItemIsAYellowBoxWithItsName) {
  IndexedImage out;
  drawPlaceholders(roleOf(R"([{"role":"coin","frames":1}])"), out);
  ASSERT_EQ(out.width, 16);
  ASSERT_EQ(out.height, 16);
  // Slot b is the border, d the fill and 0 the text. The label is 15 pixels wide and so begins in
  // column 0, over the border; its 5 rows are centred from row 5.
  const std::vector<std::string> expected = {
      "bbbbbbbbbbbbbbbb", "bddddddddddddddb", "bddddddddddddddb", "bddddddddddddddb",
      "bddddddddddddddb", "b00dd0dd000d00db", "0ddd0d0dd0dd0d0b", "0ddd0d0dd0dd0d0b",
      "0ddd0d0dd0dd0d0b", "b00dd0dd000d0d0b", "bddddddddddddddb", "bddddddddddddddb",
      "bddddddddddddddb", "bddddddddddddddb", "bddddddddddddddb", "bbbbbbbbbbbbbbbb",
  };
  EXPECT_EQ(slotRows(out, 0, 0, 16, 16), expected);
}

TEST(PlaceholderArt, SheetsNumberTheirCells) {
  const Role hero = roleOf(R"([{"role":"hero"}])");
  IndexedImage out;
  drawPlaceholders(hero, out);
  // 144 by 64 is 9 by 4 cells of 16 pixels. The cell looked at is sprite 3, frame 2, and its
  // second line reads "3.2".
  ASSERT_EQ(out.width, 144);
  ASSERT_EQ(out.height, 64);
  int x0 = 0, y0 = 0;
  hero.cellOrigin(3, 2, &x0, &y0);
  // "hero" on row 2 from column 0, "3.2" on row 9 from column 2.
  EXPECT_EQ(slotRows(out, x0, y0 + 2, 15, 1)[0], "040400040044404");
  const std::vector<std::string> second = {"00444444004", "44044444440", "40444444404", "44044444044",
                                           "00444044000"};
  // Three characters take 11 pixels, and (16 - 11) / 2 puts them at column 2.
  EXPECT_EQ(slotRows(out, x0 + 2, y0 + 9, 11, 5), second);
  EXPECT_EQ(out.pixels[size_t(y0 * out.width + x0 + 5)], 3);

  // Small cells: one line from row 1, and in a 4 x 4 cell no text at all.
  const Role hud = roleOf(R"([{"role":"hud"}])");
  drawPlaceholders(hud, out);
  // Skips four cells of 8 pixels. "hud" is cut to "h~" there, 7 pixels from column 0, so the text
  // again covers the left border while the right one stays.
  EXPECT_EQ(slotRows(out, 8 * 4, 0, 8, 8),
            (std::vector<std::string>{"77777777", "06066667", "06066667", "00066667", "06066667", "06060607",
                                      "76666667", "77777777"}));
  drawPlaceholders(roleOf(R"([{"role":"dot","kind":"fx","size":[4,4]}])"), out);
  EXPECT_EQ(slotRows(out, 0, 0, 4, 4), (std::vector<std::string>{"6666", "6556", "6556", "6666"}));
}

TEST(PlaceholderArt, AutotileFramesOpenTheSidesTheyJoinOn) {
  const Role ground = roleOf(R"([{"role":"ground"}])");
  IndexedImage out;
  drawPlaceholders(ground, out);
  int x0 = 0, y0 = 0;
  ground.cellOrigin(0, 0, &x0, &y0);
  const std::vector<std::string> closed = slotRows(out, x0, y0, 16, 16);
  // Frame 0 joins nowhere, so its border of slot 1 is closed; row 7 shows it at both ends.
  EXPECT_EQ(closed[0], "1111111111111111");
  EXPECT_EQ(closed[7], "1777777577777771");
  ground.cellOrigin(0, 15, &x0, &y0);
  const std::vector<std::string> open = slotRows(out, x0, y0, 16, 16);
  // Frame 15 joins on the four sides, so no border is left and the fill runs to the edge.
  EXPECT_EQ(open[0], "7777777777777777");
  EXPECT_EQ(open[5], "7777777577777777");
  EXPECT_EQ(open[6], "7777775557777777");
  EXPECT_EQ(open[15], "7777777777777777");
  // Bits 1 and 4 are above and below. The top and bottom rows open up, but the side borders run
  // through them, which leaves slot 1 in the corners.
  ground.cellOrigin(0, 1 | 4, &x0, &y0);
  const std::vector<std::string> across = slotRows(out, x0, y0, 16, 16);
  EXPECT_EQ(across[0], "1777777777777771");
  EXPECT_EQ(across[15], "1777777777777771");
}

TEST(PlaceholderArt, ListsDrawInKeltoColoursWhateverThePalette) {
  RoleList list;
  const std::string json = R"([{"role":"coin","frames":1},{"role":"tiles","set":"kelto-tiles"}])";
  ASSERT_TRUE(parseRoles(json.data(), json.size(), list, nullptr));
  std::vector<Picture> pictures;
  ASSERT_TRUE(list.draw(kStylePlaceholders, "gameboy", 7, pictures));
  ASSERT_EQ(pictures.size(), 2u);
  // Pixel 0 is the border, slot 11. Pixel 17 is row 1, column 1 of a picture 16 wide, so it is the
  // fill, slot 13. Both are kelto16 colours although gameboy was asked for.
  EXPECT_EQ(pictures[0].rgba[0], 0x7A4E2DFFu);
  EXPECT_EQ(pictures[0].rgba[17], 0xF5C04AFFu);
  EXPECT_EQ(pictures[1].file, "tiles.png");
  EXPECT_EQ(pictures[1].width, 128);
  EXPECT_EQ(pictures[1].height, 80);
  std::vector<Picture> again;
  ASSERT_TRUE(list.draw(kStylePlaceholders, "nes", 99, again));
  EXPECT_EQ(again[1].rgba, pictures[1].rgba);
  // Style 5 is no style and draws nothing.
  EXPECT_FALSE(list.canDraw(5));
  // The vector still holds two pictures from the draw before, so a refused draw has to empty it.
  EXPECT_FALSE(list.draw(5, "kelto16", 4, again));
  EXPECT_TRUE(again.empty());
  // An empty list succeeds with no pictures, unlike an unknown style, which fails.
  EXPECT_TRUE(RoleList{}.draw(kStylePlaceholders, nullptr, 0, again));
  EXPECT_TRUE(again.empty());
}

TEST(PlaceholderArt, SheetsMatchTheirGoldens) {
  RoleList list;
  const std::string json = R"([{"role":"hero"},{"role":"hud"},{"role":"tiles","set":"kelto-tiles"},
                                {"role":"bricks"},{"role":"checkpoint"},{"role":"big"}])";
  ASSERT_TRUE(parseRoles(json.data(), json.size(), list, nullptr));
  std::vector<Picture> pictures;
  ASSERT_TRUE(list.draw(kStylePlaceholders, "kelto16", 4, pictures));
  // Only the variable's presence counts: set to 0 or to nothing it still rewrites the goldens.
  const bool write = std::getenv("KELTO_UPDATE_GOLDEN") != nullptr;
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.role);
    const std::vector<uint8_t> png = encodePicture(p);
    const std::string path = std::string(KELTO_TEST_DATA_DIR) + "/golden/art_placeholders_" + p.role + ".png";
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before it is opened for reading below.
    if (write) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A missing file
    // reads as no bytes and fails the comparison.
    const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares encoded bytes, not pixels, so a change in how PNGs are compressed also calls for
    // new goldens.
    EXPECT_EQ(png, golden);
  }
}

}  // namespace
}  // namespace klu::art
