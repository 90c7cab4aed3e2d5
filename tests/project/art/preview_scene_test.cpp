// The preview scene: which scene a list makes, its background and stars,
// the stamps' clipping, and the colours of each style.
#include "project/art/preview_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "tests/project/art/role_list_fixture.h"

namespace klu::art {
namespace {

// Turns a slot into the opaque RGBA value a scene holds. The palette's name must be a known one,
// because the result of the lookup is not checked for null.
uint32_t colour(const char* palette, int slot) { return findArtPalette(palette)->colours[slot] << 8 | 0xFF; }

uint32_t pixel(const std::vector<uint32_t>& scene, int x, int y) { return scene[size_t(y * kPreviewWidth + x)]; }

// Counts a colour from row y0 up to but not including y1, so 0 to 148 and 148 to 180 split the
// scene without overlap.
int count(const std::vector<uint32_t>& scene, uint32_t value, int y0 = 0, int y1 = kPreviewHeight) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < kPreviewWidth; ++x) n += pixel(scene, x, y) == value;
  return n;
}

TEST(PreviewScene, ListsAStyleCannotDrawGiveNothing) {
  const RoleList own = listOf(R"([{"role":"blob","kind":"foe"}])");
  EXPECT_TRUE(drawPreviewScene(own, kStylePixel, "kelto16", 0).empty());
  EXPECT_TRUE(drawPreviewScene(own, kStyleOneBit, "kelto16", 0).empty());
  EXPECT_TRUE(drawPreviewScene(own, 5, "kelto16", 0).empty());
  // The flat style needs no house art, so the same list gives a full scene here.
  EXPECT_EQ(drawPreviewScene(own, kStyleFlat, "kelto16", 0).size(), size_t(320 * 180));
}

TEST(PreviewScene, AnEmptyListIsTheBackdropOverCheckeredGround) {
  const RoleList empty;
  const std::vector<uint32_t> pixel0 = drawPreviewScene(empty, kStylePixel, "kelto16", 0);
  ASSERT_EQ(pixel0.size(), size_t(320 * 180));
  EXPECT_EQ(count(pixel0, colour("kelto16", 9), 0, 148), 320 * 148);
  // Neither slot has a fixed share of the checkered ground, but together they must fill its 32
  // rows.
  EXPECT_EQ(count(pixel0, colour("kelto16", 2), 148, 180) + count(pixel0, colour("kelto16", 3), 148, 180), 320 * 32);
  // (x div 4) + (y div 4) odd is slot 3: 148 div 4 is 37.
  EXPECT_EQ(pixel(pixel0, 0, 148), colour("kelto16", 3));
  // 4 div 4 is 1 and makes 38 with row 37; at y 152 the row is 38 and the column 0. Both sums are
  // even, so slot 2.
  EXPECT_EQ(pixel(pixel0, 4, 148), colour("kelto16", 2));
  EXPECT_EQ(pixel(pixel0, 0, 152), colour("kelto16", 2));
  const std::vector<uint32_t> boxes = drawPreviewScene(empty, kStylePlaceholders, "nes", 0);
  // Placeholders have a plain backdrop of slot 1 and ground of slot 7 without checks, in kelto16
  // even though nes is passed.
  EXPECT_EQ(count(boxes, colour("kelto16", 1), 0, 148), 320 * 148);
  EXPECT_EQ(count(boxes, colour("kelto16", 7), 148, 180), 320 * 32);
}

TEST(PreviewScene, AShipMakesTheShooterUnderStars) {
  // Bricks and a wall stand before the ship in the list, and still the ship decides the scene.
  const RoleList list = listOf(R"([{"role":"bricks"},{"role":"wall"},{"role":"ship"},{"role":"bug"}])");
  const std::vector<uint32_t> flat = drawPreviewScene(list, kStyleFlat, "kelto16", 0);
  ASSERT_FALSE(flat.empty());
  const uint32_t navy = colour("kelto16", 8), white = colour("kelto16", 5);
  EXPECT_EQ(pixel(flat, 0, 0), navy);
  // The stars lie at fixed places, so three of them can be named.
  for (const auto& star : {std::pair{271, 103}, std::pair{238, 30}, std::pair{123, 121}})
    EXPECT_EQ(pixel(flat, star.first, star.second), white) << star.first << "," << star.second;
  // No bricks are stamped: where their first row would lie only stars show.
  EXPECT_GE(count(flat, navy, 16, 24), 320 * 8 - 40);
  // The ship's cell (frame 1) at (152, 140) is drawn.
  int ship = 0;
  for (int y = 140; y < 156; ++y)
    for (int x = 152; x < 168; ++x) ship += pixel(flat, x, y) != navy;
  // A star within the cell is not navy either, so a count just above zero would not prove that the
  // ship was drawn.
  EXPECT_GT(ship, 40);
  const std::vector<uint32_t> boxes = drawPreviewScene(list, kStylePlaceholders, "kelto16", 0);
  // A place that holds a star in the flat scene shows the bare backdrop here: placeholders have no
  // stars.
  EXPECT_EQ(pixel(boxes, 271, 103), colour("kelto16", 1));
  const std::vector<uint32_t> oneBit = drawPreviewScene(list, kStyleOneBit, "kelto16", 0);
  // One bit turns the sky around: a light backdrop with dark stars.
  EXPECT_EQ(pixel(oneBit, 0, 0), white);
  EXPECT_EQ(pixel(oneBit, 271, 103), colour("kelto16", 0));
  // Without a ship the 1-bit scene has no stars.
  const RoleList noShip = listOf(R"([{"role":"hero"}])");
  EXPECT_EQ(pixel(drawPreviewScene(noShip, kStyleOneBit, "kelto16", 0), 271, 103), white);
}

TEST(PreviewScene, ARoleOfAnotherNameThatKeepsTheShipIsTheShip) {
  // The first role keeps the house ship under another name; the second is called ship but has no
  // house sprite. Either is enough for the shooter.
  const RoleList kept = listOf(R"([{"role":"rocket","set":"ship"}])");
  const RoleList own = listOf(R"([{"role":"ship","kind":"character","frames":1}])");
  ASSERT_NE(kept.roles[0].house, nullptr);
  ASSERT_EQ(own.roles[0].house, nullptr);
  // A role that keeps a house sprite goes by that sprite's name in the scene, not by its own.
  EXPECT_EQ(roleSceneName(kept.roles[0]), "ship");
  EXPECT_EQ(findSceneRole(kept, "ship"), &kept.roles[0]);
  for (const RoleList* list : {&kept, &own}) {
    const std::vector<uint32_t> scene = drawPreviewScene(*list, kStyleFlat, "kelto16", 0);
    // The navy backdrop and a star at a known place are the marks of the shooter.
    EXPECT_EQ(pixel(scene, 0, 0), colour("kelto16", 8));
    EXPECT_EQ(pixel(scene, 271, 103), colour("kelto16", 5));
  }
}

TEST(PreviewScene, FloorsMakeTheDungeonWithOrWithoutWalls) {
  const RoleList walled = listOf(R"([{"role":"floor"},{"role":"ground"}])");
  const RoleList open = listOf(R"([{"role":"floor"}])");
  // Cells are 16 pixels and the first row starts at y 4. The point (8, 12) is thus the middle of
  // the top-left cell, and one cell further right and down the middle is (24, 28).
  const std::vector<uint32_t> a = drawPreviewScene(walled, kStylePlaceholders, "kelto16", 0);
  const std::vector<uint32_t> b = drawPreviewScene(open, kStylePlaceholders, "kelto16", 0);
  // The top-left wall cell (0, 4) is the ground's box in one, the background in the other.
  EXPECT_NE(pixel(a, 8, 12), colour("kelto16", 1));
  EXPECT_EQ(pixel(b, 8, 12), colour("kelto16", 1));
  // Both lay the floor at cell (1, 1).
  EXPECT_EQ(pixel(a, 24, 28), colour("kelto16", 7));
  EXPECT_EQ(pixel(b, 24, 28), colour("kelto16", 7));
}

TEST(PreviewScene, StampsFallBackToTheFirstCellAndClip) {
  const RoleList list = listOf(R"([{"role":"blob","kind":"big","size":[256,256]},{"role":"mote","kind":"item"}])");
  PreviewCanvas scene;
  // Sets up by hand what stampCell reads: the roles, a canvas filled with slot 1, and the drawn
  // sheet of each role under its name.
  scene.roles = &list;
  scene.canvas.reset(kPreviewWidth, kPreviewHeight, 1);
  for (const Role& r : list.roles) ASSERT_TRUE(r.drawSlots(kStylePlaceholders, "kelto16", 0, scene.sheets[r.name]));
  // Sprite 3, frame 7 is not among the role's cells, so the first one is stamped. It spans x 32 to
  // 287 and y -38 to 217, past the canvas at the top and the bottom.
  stampCell(scene, &list.roles[0], 3, 7, 32, -38);
  // The big box's fill (9) covers the canvas from x 32 on, cut at the top.
  EXPECT_EQ(scene.canvas.pixels[size_t(0 * kPreviewWidth + 100)], 9);
  EXPECT_EQ(scene.canvas.pixels[size_t(179 * kPreviewWidth + 287)], 8);  // its right border
  // Column 31 lies just left of the box and must still hold the backdrop.
  EXPECT_EQ(scene.canvas.pixels[size_t(50 * kPreviewWidth + 31)], 1);
  // A null role must be passed over, as a scene may ask for one that the list does not have.
  stampCell(scene, nullptr, 0, 0, 0, 0);
  stampCell(scene, &list.roles[1], 0, 0, 310, 170);  // clipped to the corner
  // Of the item's 16 by 16 pixels, 10 columns and 10 rows fit. The pixel checked is its top left
  // corner, which is border, slot 11.
  EXPECT_EQ(scene.canvas.pixels[size_t(170 * kPreviewWidth + 310)], 11);
  // The same oversized role must also get through a whole scene and leave its size unchanged.
  const std::vector<uint32_t> whole = drawPreviewScene(list, kStyleFlat, "kelto16", 0);
  EXPECT_EQ(whole.size(), size_t(320 * 180));
}

TEST(PreviewScene, BricksRowsTakeTheirSprites) {
  const RoleList list = listOf(R"([{"role":"bricks"},{"role":"paddle"},{"role":"ball"}])");
  const std::vector<uint32_t> scene = drawPreviewScene(list, kStylePlaceholders, "kelto16", 0);
  // Brick boxes are slot 7 with a border of 1; the rows start at y = 16.
  EXPECT_EQ(pixel(scene, 16, 16), colour("kelto16", 1));
  // Four pixels in from the corner is past the border, in the first brick's fill. The point at y
  // 72 must be brick as well, so the rows reach that far down.
  EXPECT_EQ(pixel(scene, 20, 20), colour("kelto16", 7));
  EXPECT_EQ(pixel(scene, 20, 72), colour("kelto16", 7));
  EXPECT_EQ(pixel(scene, 150, 163), colour("kelto16", 4));  // the paddle's fill
}

TEST(PreviewScene, PlaceholdersAlwaysColourInKelto16AndOtherPalettesRecolour) {
  const RoleList list = listOf(R"([{"role":"hero"},{"role":"coin"}])");
  // Whole scenes are compared, so backdrop and ground have to ignore the palette too, not only the
  // boxes.
  EXPECT_EQ(drawPreviewScene(list, kStylePlaceholders, "gameboy", 0),
            drawPreviewScene(list, kStylePlaceholders, "kelto16", 0));
  // An unknown palette name falls back to kelto16 instead of giving an empty scene.
  EXPECT_EQ(drawPreviewScene(list, kStylePixel, "no-such", 0), drawPreviewScene(list, kStylePixel, "kelto16", 0));
  const std::vector<uint32_t> pico = drawPreviewScene(list, kStylePixel, "pico8", 0);
  // The backdrop is still slot 9, now in pico8's colour: the palette changes the colours and
  // leaves the slots alone.
  EXPECT_EQ(pixel(pico, 0, 0), colour("pico8", 9));
  // Only the generated style follows the seed.
  EXPECT_EQ(drawPreviewScene(list, kStyleFlat, "kelto16", 3), drawPreviewScene(list, kStyleFlat, "kelto16", 24));
  EXPECT_NE(drawPreviewScene(list, kStyleGenerated, "kelto16", 3),
            drawPreviewScene(list, kStyleGenerated, "kelto16", 24));
}

}  // namespace
}  // namespace klu::art
