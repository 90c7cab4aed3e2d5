// The flat style's shapes and pictures, with goldens of the house roles in
// tests/project/golden (KELTO_UPDATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "project/art/art_canvas.h"
#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "tests/project/art/role_list_fixture.h"

namespace klu::art {
namespace {

// Counts the pixels of one slot in a rectangle. A negative width or height means the whole
// picture's, which fits only with a start of 0. There is no bounds check, so the rectangle must
// lie inside the image.
int countSlot(const IndexedImage& image, uint8_t slot, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
  if (w < 0) w = image.width;
  if (h < 0) h = image.height;
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += image.pixels[size_t(y * image.width + x)] == slot ? 1 : 0;
  return n;
}

TEST(ArtCanvas, ShapesCoverPixelsWithHalfTheirSamplePoints) {
  IndexedImage image;
  image.reset(16, 16, kClearSlot);
  Canvas c{&image};
  // The canvas spans 128 units whatever its size in pixels. On 16 pixels one pixel is 8 units, so
  // 34 is a radius of 4.25 pixels.
  c.ellipse(64, 64, 34, 34, 3);
  // A disc about 8.5 pixels across: 8 or 9 pixels on its middle row.
  const int middle = countSlot(image, 3, 0, 8, 16, 1);
  EXPECT_GE(middle, 8);
  EXPECT_LE(middle, 9);
  EXPECT_NEAR(countSlot(image, 3), 3.14159 * 4.25 * 4.25, 6);
  IndexedImage wide;
  wide.reset(32, 16, kClearSlot);
  // The same disc on a canvas twice as wide is stretched and not centred at its old size, so its
  // area and its middle row double.
  Canvas w{&wide, 0, 0, 32, 16};
  w.ellipse(64, 64, 34, 34, 3);
  EXPECT_NEAR(countSlot(wide, 3), 2 * countSlot(image, 3), 0.1 * 2 * countSlot(image, 3));
  EXPECT_EQ(countSlot(wide, 3, 0, 8, 32, 1), 2 * middle);
  // Rectangles in design pixels, clipped to the picture.
  image.reset(16, 16, kClearSlot);
  // Rectangles count in design pixels and not in 128ths. From 14 only 2 columns and 2 rows are
  // left of the 16, which makes 4 pixels.
  c.rect(14, 14, 20, 20, 5);
  EXPECT_EQ(countSlot(image, 5), 4);
  // Covers the half towards the upper left corner. The lower right pixel lies outside it and must
  // keep the 5 from the rectangle.
  c.triangle(0, 0, 128, 0, 0, 128, 6);
  EXPECT_EQ(image.pixels[0], 6);
  EXPECT_EQ(image.pixels[15 * 16 + 15], 5);
  // A ring is empty inside; a diamond too small to scale draws nothing.
  image.reset(16, 16, kClearSlot);
  c.ring(64, 64, 52, 34, 7);
  EXPECT_EQ(image.pixels[8 * 16 + 8], kClearSlot);
  // The outer radius is 52 / 8 = 6.5 pixels, so the ring's left edge runs through pixel 1 of the
  // middle row.
  EXPECT_EQ(image.pixels[8 * 16 + 1], 7);
  Canvas tiny{&image, 0, 0, 1, 1};
  tiny.diamond(64, 64, 8, 8, 9);
  EXPECT_EQ(countSlot(image, 9), 0);
}

TEST(FlatArt, ACoinSideOnIsABrownBar) {
  const RoleList list = listOf(R"([{"role":"coin"}])");
  IndexedImage out;
  ASSERT_TRUE(list.roles[0].drawSlots(kStyleFlat, "kelto16", 4, out));
  int x0 = 0, y0 = 0;
  // Frame 2 is the one where the coin is seen from the side.
  list.roles[0].cellOrigin(0, 2, &x0, &y0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // A bar 2 pixels wide and 9 high. All 256 pixels of the cell are compared, so an added
      // outline or highlight fails here too.
      const bool bar = x >= 7 && x < 9 && y >= 4 && y < 13;
      EXPECT_EQ(out.pixels[size_t((y0 + y) * out.width + x0 + x)], bar ? 11 : kClearSlot) << x << "," << y;
    }
}

TEST(FlatArt, TheSeedChangesNothingAndThePaletteOnlyColours) {
  const RoleList list = listOf(R"([{"role":"hero"},{"role":"tiles","set":"kelto-tiles"}])");
  std::vector<Picture> a, b, nes;
  ASSERT_TRUE(list.draw(kStyleFlat, "kelto16", 4, a));
  ASSERT_TRUE(list.draw(kStyleFlat, "kelto16", 51, b));
  ASSERT_TRUE(list.draw(kStyleFlat, "nes", 4, nes));
  EXPECT_EQ(a[0].rgba, b[0].rgba);
  // The palette comes in only when slots are turned into colours, so the slots are equal under
  // both palettes.
  EXPECT_EQ(a[1].slots.pixels, nes[1].slots.pixels);
  // A picture's pixels hold the colour in the upper three bytes and full opacity in the lowest.
  const uint32_t nesWhite = paletteColours("nes")[5] << 8 | 0xFF;
  bool found = false;
  for (size_t i = 0; i < nes[1].rgba.size(); ++i)
    if (nes[1].slots.pixels[i] == 5) found = found || nes[1].rgba[i] == nesWhite;
  EXPECT_TRUE(found);
}

TEST(FlatArt, FoesAreChosenByTheirOwnNameAndScaleWithTheirCell) {
  const RoleList list = listOf(R"([{"role":"bat"},{"role":"bigbat","size":[16,16]}])");
  // A list of its own, because a role may not be listed twice.
  const RoleList large32 = listOf(R"([{"role":"bat","size":[32,32]}])");
  IndexedImage bat, big, bigbat;
  ASSERT_TRUE(list.roles[0].drawSlots(kStyleFlat, nullptr, 0, bat));
  ASSERT_TRUE(large32.roles[0].drawSlots(kStyleFlat, nullptr, 0, big));
  ASSERT_TRUE(list.roles[1].drawSlots(kStyleFlat, nullptr, 0, bigbat));
  const int small = countSlot(bat, 7, 0, 0, 16, 16), large = countSlot(big, 7, 0, 0, 32, 32);
  EXPECT_GT(small, 30);
  // Twice the side gives four times the area. The 15 percent leaves room for the rounding at the
  // edges.
  EXPECT_NEAR(large, 4 * small, 0.15 * 4 * small);
  // "bigbat" is no name the style knows: a green slime.
  EXPECT_EQ(countSlot(bigbat, 7, 0, 0, 16, 16), 0);
  EXPECT_GT(countSlot(bigbat, 4, 0, 0, 16, 16), 60);
}

TEST(FlatArt, CharactersKeepClearOfTheBackdrop) {
  // The red-cap hero's body is blue: on the blue backdrop it takes another
  // slot, on a ship's navy one it stays blue.
  IndexedImage onBlue, onNavy;
  const RoleList plain = listOf(R"([{"role":"hero"}])");
  const RoleList spacey = listOf(R"([{"role":"hero"},{"role":"ship"}])");
  ASSERT_TRUE(plain.roles[0].drawSlots(kStyleFlat, nullptr, 0, onBlue));
  ASSERT_TRUE(spacey.roles[0].drawSlots(kStyleFlat, nullptr, 0, onNavy));
  EXPECT_EQ(countSlot(onBlue, 9, 0, 0, 16, 16), 0);
  EXPECT_GT(countSlot(onNavy, 9, 0, 0, 16, 16), 20);
  IndexedImage ship;
  ASSERT_TRUE(spacey.roles[1].drawSlots(kStyleFlat, nullptr, 0, ship));
  // Slot 8 is the backdrop a ship gives its list. A ship drawn in it would have holes in front of
  // that backdrop.
  EXPECT_EQ(countSlot(ship, 8), 0);
  // Frames lie below each other, so frame 1 starts at y = 16.
  EXPECT_GT(countSlot(ship, 13, 0, 16, 16, 16), 0);  // the flame of frame 1
  EXPECT_EQ(countSlot(ship, 13, 0, 0, 16, 16), 0);
}

TEST(FlatArt, HouseRolesMatchTheirGoldens) {
  // All roles share one list, and the ship in it sets the backdrop for all. Taking the ship out
  // can change the pictures of other roles, and their goldens with them.
  const RoleList list = listOf(R"([{"role":"hero"},{"role":"ship"},{"role":"ghost"},{"role":"bat"},{"role":"bug"},
      {"role":"slime"},{"role":"coin"},{"role":"key"},{"role":"gem"},{"role":"heart"},{"role":"chest"},
      {"role":"crown"},{"role":"crate"},{"role":"sword"},{"role":"spike"},{"role":"potion"},{"role":"checkpoint"},
      {"role":"flag"},{"role":"star"},{"role":"shot"},{"role":"tiles","set":"kelto-tiles"},{"role":"wall"},
      {"role":"bricks"},{"role":"paddle"},{"role":"big"},{"role":"buttons"},{"role":"hud"},{"role":"panel"},
      {"role":"puff"}])");
  std::vector<Picture> pictures;
  ASSERT_TRUE(list.draw(kStyleFlat, "kelto16", 4, pictures));
  // Only the presence of the variable counts, so even a value of 0 writes the goldens.
  const bool write = std::getenv("KELTO_UPDATE_GOLDEN") != nullptr;
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.role);
    const std::vector<uint8_t> png = encodePicture(p);
    const std::string path = std::string(KELTO_TEST_DATA_DIR) + "/golden/art_flat_" + p.role + ".png";
    // The stream is a temporary and is closed at the end of this statement, so the golden is
    // complete on disk before it is read back below.
    if (write)
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ifstream in(path, std::ios::binary);
    // A golden that doesn't exist reads as empty and fails the comparison, so a new role needs its
    // golden written first. In a run that writes them, the comparison only shows that writing
    // worked.
    const std::vector<uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(png, golden);
  }
}

}  // namespace
}  // namespace klu::art
