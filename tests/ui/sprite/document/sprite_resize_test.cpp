// Resizing a sprite: Scale mode against python3's PIL nearest-neighbour
// resize of the same pixels, Canvas mode's anchors, the grid and the frames
// that follow the pixels, the refused arguments and one undo step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;

// PIL's own nearest-neighbour resize, the pixels as hex.
constexpr const char* kNearest = R"(
import sys
from PIL import Image
w, h, nw, nh = (int(v) for v in sys.argv[2:6])
im = Image.frombytes('RGBA', (w, h), bytes.fromhex(open(sys.argv[1]).read()))
print(im.resize((nw, nh), Image.NEAREST).tobytes().hex())
)";

using testing::hexOf;

std::vector<uint32_t> noise(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * size_t(h));
  uint32_t s = 0x9E3779B9u;
  for (uint32_t& v : p) {
    s = s * 1664525u + 1013904223u;
    v = (s & 0xFFFFFF00u) | 0xFF;
  }
  return p;
}

TEST(SpriteResize, ScaleMatchesPilNearestForWholeFactors) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  struct Case {
    int w, h, nw, nh;
  };
  for (const Case c : {Case{16, 16, 32, 32}, Case{16, 8, 48, 24}, Case{8, 8, 16, 24}, Case{5, 3, 20, 3}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " to " + std::to_string(c.nw) + "x" +
                 std::to_string(c.nh));
    const std::vector<uint32_t> pixels = noise(c.w, c.h);
    SpriteDocument d;
    loadPicture(d, c.w, c.h, pixels);
    ASSERT_TRUE(d.resize(c.nw, c.nh, 1, 0));
    ASSERT_EQ(d.width, c.nw);
    ASSERT_EQ(d.height, c.nh);
    klu::testing::TempDir dir;
    const std::string hex = hexOf(pixels);
    const std::string path = dir.write("pixels.hex", hex.data(), hex.size());
    const auto expected = klu::testing::runPython(
        dir, kNearest,
        {path, std::to_string(c.w), std::to_string(c.h), std::to_string(c.nw), std::to_string(c.nh)});
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(hexOf(d.flattened()) + "\n", *expected);
  }
}

TEST(SpriteResize, ScaleDownTakesThePixelAtTheScaledCorner) {
  // PIL samples at pixel centres; the editor takes x × old / new, so
  // halving keeps the even columns and rows.
  std::vector<uint32_t> pixels = noise(4, 4);
  SpriteDocument d;
  loadPicture(d, 4, 4, pixels);
  ASSERT_TRUE(d.resize(2, 2, 1, 0));
  EXPECT_EQ(d.flattened(), (std::vector<uint32_t>{pixels[0], pixels[2], pixels[8], pixels[10]}));
}

TEST(SpriteResize, DoublingScalesTheGridAndKeepsEachFramesCell) {
  SpriteDocument d;
  loadPicture(d, 16, 16, {}, R"({"gridSize":8,"animations":[{"name":"a","fps":8,"tiles":[0,1,2,3]}]})");
  ASSERT_TRUE(d.resize(32, 32, 1, 0));
  EXPECT_EQ(d.gridSize, 16);
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(SpriteResize, FramesFollowTheirPixels) {
  struct Case {
    const char* name;
    int w, h;
    uint8_t mode, anchor;
    std::vector<int32_t> tiles;
  };
  const std::vector<Case> cases = {
      // Unequal factors keep the 8-pixel grid; frames go to the cell under their scaled corner plus half a cell.
      {"scale 24x16", 24, 16, 1, 0, {0, 2, 3, 5}},
      // The middle 8 x 8 stays; only cell 0 lands in the one-cell grid.
      {"canvas centre 8x8", 8, 8, 0, 4, {0}},
      // 16 pixels added on the left: two cells to the right in a grid 4 cells wide.
      {"canvas middle right 32x16", 32, 16, 0, 5, {2, 3, 6, 7}},
      {"canvas top left 32x16", 32, 16, 0, 0, {0, 1, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteDocument d;
    loadPicture(d, 16, 16, {}, R"({"gridSize":8,"animations":[{"name":"a","fps":8,"tiles":[0,1,2,3]}]})");
    ASSERT_TRUE(d.resize(c.w, c.h, c.mode, c.anchor));
    EXPECT_EQ(d.gridSize, 8);
    EXPECT_EQ(d.animations[0].tiles, c.tiles);
  }
}

TEST(SpriteResize, CanvasPlacesThePixelsAtTheAnchor) {
  const std::vector<uint32_t> pixels = noise(4, 2);
  for (uint8_t anchor = 0; anchor < 9; ++anchor) {
    SCOPED_TRACE(int(anchor));
    SpriteDocument d;
    loadPicture(d, 4, 2, pixels);
    ASSERT_TRUE(d.resize(7, 6, 0, anchor));
    const int dx = anchor % 3 == 0 ? 0 : anchor % 3 == 1 ? 1 : 3;
    const int dy = anchor / 3 == 0 ? 0 : anchor / 3 == 1 ? 2 : 4;
    std::vector<uint32_t> expected(7 * 6, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) expected[size_t((y + dy) * 7 + x + dx)] = pixels[size_t(y * 4 + x)];
    EXPECT_EQ(d.flattened(), expected);
  }
}

TEST(SpriteResize, RefusesBadArgumentsAndTheSameSize) {
  SpriteDocument d;
  loadPicture(d, 16, 16, noise(16, 16));
  const std::string before = testing::documentState(d);
  EXPECT_FALSE(d.resize(16, 16, 0, 0));
  EXPECT_FALSE(d.resize(0, 16, 0, 0));
  EXPECT_FALSE(d.resize(1025, 16, 1, 0));
  EXPECT_FALSE(d.resize(16, 8, 2, 0));
  EXPECT_FALSE(d.resize(16, 8, 0, 9));
  EXPECT_EQ(testing::documentState(d), before);
  EXPECT_TRUE(d.history.undoStack.empty());
}

TEST(SpriteResize, OneUndoRestoresTheOldPictureAndFrames) {
  SpriteDocument d;
  loadPicture(d, 16, 16, noise(16, 16), R"({"gridSize":8,"animations":[{"name":"a","fps":8,"tiles":[0,3]}]})");
  d.addLayer();
  const std::string before = testing::documentState(d);
  const size_t steps = d.history.undoStack.size();
  ASSERT_TRUE(d.resize(32, 32, 1, 0));
  EXPECT_EQ(d.history.undoStack.size(), steps + 1);
  ASSERT_TRUE(d.undo());
  EXPECT_EQ(testing::documentState(d), before);
  ASSERT_TRUE(d.redo());
  EXPECT_EQ(d.width, 32);
  EXPECT_EQ(d.gridSize, 16);
}

TEST(SpriteResize, PlaybackStopsWhenTheAnimationKeepsOneFrame) {
  SpriteDocument d;
  loadPicture(d, 16, 16, {}, R"({"gridSize":8,"animations":[{"name":"a","fps":8,"tiles":[0,3]}]})");
  d.selectAnimation(0);
  d.selectFrame(1);
  d.setPlaying(true, 0);
  ASSERT_TRUE(d.playing);
  ASSERT_TRUE(d.resize(8, 8, 0, 0));
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{0}));
  EXPECT_EQ(d.currentFrame, 0);
  EXPECT_FALSE(d.playing);
}

}  // namespace
}  // namespace klu::sprite
