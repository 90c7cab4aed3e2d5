// Pixel rectangles, buffers and the colour measures of the placeholder art.
#include "ui/sprite/document/pixel_rects.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/sprite/colour_measures.h"

namespace klu::sprite {
namespace {

TEST(PixelRects, UnionsIntersectionsAndBuffers) {
  EXPECT_EQ(unionRect({2, 2, 4, 4}, {}), (PixelRect{2, 2, 4, 4}));
  EXPECT_EQ(unionRect({5, 5, 5, 9}, {1, 1, 2, 2}), (PixelRect{1, 1, 2, 2}));
  EXPECT_EQ(unionRect({0, 0, 1, 1}, {3, 2, 4, 5}), (PixelRect{0, 0, 4, 5}));
  EXPECT_EQ(intersectRect({0, 0, 4, 4}, {4, 0, 8, 4}), PixelRect{});
  EXPECT_EQ(intersectRect({0, 0, 4, 4}, {2, 1, 8, 3}), (PixelRect{2, 1, 4, 3}));
  EXPECT_TRUE(makePixels(-3, 5, 7)->empty());
  SharedPixels p = makePixels(2, 3, 7);
  EXPECT_EQ(*p, std::vector<uint32_t>(6, 7));
  SharedPixels q = copyPixels(p);
  (*q)[0] = 1;
  EXPECT_EQ((*p)[0], 7u);
}

TEST(ColourMeasures, DistancesAndOutlineContrast) {
  EXPECT_EQ(art::colourDistanceSquared(0x000000, 0xFFFFFF), 3u * 255 * 255);
  const uint32_t palette[] = {0x000000, 0xFFFFFF, 0x101010, 0x303030};
  std::vector<uint8_t> cells(16 * 16, 1);
  art::IndexGrid grid{16, 16, cells.data()};
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 16, 16, palette, 0), 100);
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 16, 16, palette, 1), 0);
  // 0x303030 lies 48 from black on every channel only as a sum of squares of 3 x 48^2.
  std::fill(cells.begin(), cells.end(), 3);
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 16, 16, palette, 0), 100);
  std::fill(cells.begin(), cells.end(), 2);
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 16, 16, palette, 0), 0);
  std::fill(cells.begin(), cells.end(), 16);
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 16, 16, palette, 0), 100);
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 0, 16, palette, 0), 100);
  // Half the outline contrasting: a 2 x 1 block of one far and one near colour.
  cells[0] = 1;
  cells[1] = 2;
  EXPECT_EQ(art::outlineContrastPercent(grid, 0, 0, 2, 1, palette, 0), 50);
}

}  // namespace
}  // namespace klu::sprite
