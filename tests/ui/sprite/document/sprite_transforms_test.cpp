// Flips, turns, crops and trims of the whole picture and of a selection.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;

// Colours are 0xRRGGBBAA, so the closing FF makes all three opaque.
constexpr uint32_t kR = 0xFF0000FF, kG = 0x00FF00FF, kB = 0x0000FFFF;

TEST(SpriteTransforms, FlipsAndTurnsOfTheWholePictureReachEveryLayer) {
  SpriteDocument d;
  loadPicture(d, 3, 1, {kR, kG, kB});
  d.addLayer();
  d.beginChange();
  d.putPixel(0, 0, kG);
  d.endChange();
  d.flipHorizontal();
  EXPECT_EQ(*d.layers[0].pixels, (std::vector<uint32_t>{kB, kG, kR}));
  EXPECT_EQ(*d.layers[1].pixels, (std::vector<uint32_t>{0, 0, kG}));
  // The values 1 to 8 serve as labels that show where each pixel goes. One turn is clockwise: the
  // left column, read upwards as 5, 1, becomes the top row.
  loadPicture(d, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
  d.rotate(1);
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.height, 4);
  EXPECT_EQ(*d.layers[0].pixels, (std::vector<uint32_t>{5, 1, 6, 2, 7, 3, 8, 4}));
  // Back to the 4 x 2 picture, so that three turns start from the same labels and give the
  // counterclockwise result.
  d.undo();
  EXPECT_EQ(d.width, 4);
  d.rotate(3);
  EXPECT_EQ(*d.layers[0].pixels, (std::vector<uint32_t>{4, 8, 3, 7, 2, 6, 1, 5}));
  const size_t steps = d.history.undoStack.size();
  // Whole turns and no turn must not add an undo step.
  d.rotate(4);
  d.rotate(0);
  EXPECT_EQ(d.history.undoStack.size(), steps);
}

TEST(SpriteTransforms, ATurnedSelectionKeepsItsCorner) {
  SpriteDocument d;
  std::vector<uint32_t> pixels(36, 0);
  for (int x = 0; x < 4; ++x) pixels[size_t(4 * 6 + x)] = pixels[size_t(5 * 6 + x)] = kR;
  loadPicture(d, 6, 6, pixels);
  d.setSelection(makeRectSelection({0, 4, 4, 6}, 6, 6));
  d.rotate(1);
  // The 4 x 2 block turns into 2 x 4 with its corner still at (0, 4). It would reach row 8, so the
  // picture's edge cuts it to rows 4 and 5, and the old columns 2 and 3 are left empty.
  EXPECT_EQ(d.selection.bounds, (PixelRect{0, 4, 2, 6}));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(d.pixel(x, y), (y >= 4 && x < 2) ? kR : 0u) << x << "," << y;
  }
}

TEST(SpriteTransforms, AFlippedLShapeClearsWhatMirrorsOntoTheUnselected) {
  SpriteDocument d;
  loadPicture(d, 2, 2, {kR, kG, kB, 0});
  SpriteSelection l = makeRectSelection({0, 0, 2, 1}, 2, 2);
  // Selects all but (1, 1). The flip sends the blue from (0, 1) to that unselected pixel, where it
  // is dropped, and (0, 1) ends up empty.
  l.add(makeRectSelection({0, 1, 1, 2}, 2, 2));
  d.setSelection(l);
  d.flipHorizontal();
  EXPECT_EQ(*d.layers[0].pixels, (std::vector<uint32_t>{kG, kR, 0, 0}));
}

TEST(SpriteTransforms, TrimFollowsTheGridAndCropDropsFloatingPixelsFirst) {
  std::vector<uint32_t> pixels(32 * 32, 0);
  pixels[20 * 32 + 9] = kR;
  SpriteDocument d;
  loadPicture(d, 32, 32, pixels);
  d.trimToContent();
  // The pixel at (9, 20) lies in the 8 x 8 cell that starts at (8, 16), so the trim keeps that
  // cell and the pixel moves to (1, 4). With a grid of 1 the result is a single pixel.
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 8);
  EXPECT_EQ(d.pixel(1, 4), kR);
  loadPicture(d, 32, 32, pixels, R"({"gridSize":1})");
  d.trimToContent();
  EXPECT_EQ(d.width, 1);
  std::vector<uint32_t> edges(16, 0);
  // Opposite corners are filled, so there is nothing to trim and no undo step may appear.
  edges[0] = edges[15] = kR;
  loadPicture(d, 4, 4, edges);
  d.trimToContent();
  EXPECT_TRUE(d.history.undoStack.empty());
  loadPicture(d, 4, 4, edges);
  d.setSelection(makeRectSelection({0, 0, 1, 1}, 4, 4));
  d.liftSelection();
  d.moveFloatingTo(1, 1);
  // The floating pixel is over (1, 1), which is empty in the layer itself. Cropping before the
  // drop would leave a transparent pixel instead of red.
  d.cropToSelection();
  EXPECT_EQ(d.width, 1);
  EXPECT_EQ(d.pixel(0, 0), kR);
  EXPECT_TRUE(d.selection.empty());
}

}  // namespace
}  // namespace klu::sprite
