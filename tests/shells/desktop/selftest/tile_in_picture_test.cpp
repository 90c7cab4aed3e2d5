// The packs self-test's look for a pack's tile in the exported player's picture.
#include "shells/desktop/selftest/packs/tile_in_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace klshell {
namespace {

// A pack picture of 32 x 16: the tile (0, 0, 16, 16) a checker of two colours with a clear corner.
std::vector<uint32_t> packPicture() {
  std::vector<uint32_t> p(32 * 16, 0x102030FF);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) p[size_t(y) * 32 + size_t(x)] = (x + y) % 2 ? 0xC04010FF : 0x20A0E0FF;
  p[0] = 0;  // clear: the game's background shows there
  return p;
}

// A grey capture with the tile drawn at (left, top) at `scale`, its colours bent by `bend`.
std::vector<uint8_t> capture(int width, int height, int left, int top, int scale, uint32_t bend) {
  std::vector<uint8_t> bgra(size_t(width) * size_t(height) * 4, 0x55);
  const std::vector<uint32_t> pack = packPicture();
  for (int y = 0; y < 16 * scale; ++y)
    for (int x = 0; x < 16 * scale; ++x) {
      const uint32_t c = pack[size_t(y / scale) * 32 + size_t(x / scale)];
      if ((c & 0xFF) == 0) continue;
      uint8_t* p = &bgra[(size_t(top + y) * size_t(width) + size_t(left + x)) * 4];
      const uint32_t rgb = (c >> 8) ^ bend;
      p[0] = uint8_t(rgb), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb >> 16), p[3] = 0xFF;
    }
  return bgra;
}

TEST(TileInPicture, TheTileIsFoundAtItsScaleAndNotWhereItsColoursDiffer) {
  const std::vector<uint32_t> pack = packPicture();
  const TileSource tile{pack.data(), 32, 0, 0, 16};
  struct Case {
    int left, top, scale;
    uint32_t bend;
    int found;
  } cases[] = {
      {0, 0, 1, 0, 1},      // at the corner, as drawn
      {41, 17, 1, 0, 1},    // anywhere
      {30, 50, 3, 0, 3},    // scaled up by the window
      {12, 12, 2, 0x010000, 0},  // one step of red off: another picture
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bgra = capture(120, 100, c.left, c.top, c.scale, c.bend);
    EXPECT_EQ(findTile(bgra, 120, 100, tile), c.found) << c.left << "," << c.top << " x" << c.scale;
  }
  // The pack's other half (one colour) is not the tile.
  const std::vector<uint8_t> grey(120 * 100 * 4, 0x30);
  EXPECT_EQ(findTile(grey, 120, 100, TileSource{pack.data(), 32, 16, 0, 16}), 0);
}

}  // namespace
}  // namespace klshell
