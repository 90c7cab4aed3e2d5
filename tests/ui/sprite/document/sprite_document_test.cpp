// Loading a sprite from its PNG and metadata, the files it writes back, the
// grid geometry and the bounds on what a file may ask for.
#include "ui/sprite/document/sprite_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;
using testing::pngOf;

std::string hexRow(int pixels, const char* pixel) {
  std::string row;
  for (int i = 0; i < pixels; ++i) row += pixel;
  return row;
}

TEST(SpriteDocument, APictureThatDoesNotDecodeLoadsBlankAndIsNeverSaved) {
  SpriteDocument d;
  const uint8_t junk[] = {1, 2, 3, 4};
  const std::string meta = R"({"gridSize":4,"animations":[{"name":"a","tiles":[0]}]})";
  EXPECT_FALSE(d.load(junk, sizeof junk, meta.data(), meta.size()));
  EXPECT_EQ(d.width, 16);
  EXPECT_EQ(d.height, 16);
  ASSERT_EQ(d.layers.size(), 1u);
  EXPECT_EQ(d.layers[0].name, "Background");
  EXPECT_TRUE(d.animations.empty());
  EXPECT_EQ(d.referenceLayer, 0u);
  EXPECT_EQ(d.gridSize, 8);
  // Drawing on the stand-in moves the generation, yet gives nothing to save.
  d.beginChange();
  d.setPixel(1, 1, 0xFF0000FF);
  d.endChange();
  EXPECT_TRUE(d.png().empty());
  EXPECT_TRUE(d.metaJson().empty());
  // A good load makes it savable again.
  loadPicture(d, 4, 4);
  EXPECT_FALSE(d.png().empty());
  EXPECT_EQ(d.metaJson(), "{}");
}

TEST(SpriteDocument, LayersThatWouldOverrunTheMemoryBoundAreRefusedBeforeAnyBuffer) {
  // 4096 x 4096 is allowed for one layer; 17 layers of it are not.
  std::string meta = R"({"layers":[)";
  for (int i = 0; i < 17; ++i) meta += std::string(i ? "," : "") + "{}";
  meta += "]}";
  const std::vector<uint32_t> pixels(size_t(4096) * 4096, 0);
  const std::vector<uint8_t> png = pngOf(pixels, 4096, 4096);
  SpriteDocument d;
  EXPECT_FALSE(d.load(png.data(), png.size(), meta.data(), meta.size()));
  EXPECT_EQ(d.width, 16);
  EXPECT_TRUE(d.unreadable);
  EXPECT_TRUE(d.load(png.data(), png.size(), nullptr, 0));
  EXPECT_EQ(d.width, 4096);
}

TEST(SpriteDocument, LayerRowsOfTheWrongLengthStayTransparent) {
  SpriteDocument d;
  std::string meta = R"({"layers":[{"name":"a","pixels":[")" + hexRow(20, "ff00aa8") + R"("]}]})";
  loadPicture(d, 20, 10, {}, meta);
  ASSERT_EQ(d.layers.size(), 1u);
  for (uint32_t p : *d.layers[0].pixels) ASSERT_EQ(p, 0u);
  meta = R"({"layers":[{"name":"a","pixels":[")" + hexRow(10, "ff00aa80") + hexRow(10, "FF00AA80") + R"("]}]})";
  loadPicture(d, 20, 10, {}, meta);
  for (int x = 0; x < 20; ++x) EXPECT_EQ((*d.layers[0].pixels)[size_t(x)], 0xFF00AA80u);
  EXPECT_EQ((*d.layers[0].pixels)[20], 0u);
}

TEST(SpriteDocument, GridSettingsLoadWithTheirDefaultsAndInference) {
  struct Case {
    const char* meta;
    int gridSize;
    bool gridEnabled;
    int subdivisions;
  };
  const Case cases[] = {
      {R"({"gridSize":16})", 16, true, 1},
      {R"({"gridSize":16,"gridEnabled":false})", 16, false, 1},
      {R"({"palette":"x"})", 8, false, 1},
      {R"({"gridSize":0})", 8, false, 1},
      {R"({"gridSize":0,"animations":[{"tiles":[0]}]})", 8, true, 1},
      {R"({"gridSubdivisions":0})", 8, false, 1},
      {R"({"gridSubdivisions":4})", 8, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta);
    SpriteDocument d;
    loadPicture(d, 32, 32, {}, c.meta);
    EXPECT_EQ(d.gridSize, c.gridSize);
    EXPECT_EQ(d.gridEnabled, c.gridEnabled);
    EXPECT_EQ(d.gridSubdivisions, c.subdivisions);
  }
  SpriteDocument d;
  loadPicture(d, 8, 8, {}, R"({"animations":[{"name":"w","fps":0.5,"tiles":[1,70000]},{"fps":24.9}]})");
  ASSERT_EQ(d.animations.size(), 2u);
  EXPECT_EQ(d.animations[0].fps, 12);
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{1, 70000 - 65536}));
  EXPECT_EQ(d.animations[1].fps, 24);
  EXPECT_EQ(d.nextAnimationId, 3u);
}

TEST(SpriteDocument, IdsAreMadeUniqueOnLoad) {
  EXPECT_EQ(assignUniqueIds({3, 0, 0}), (std::vector<uint32_t>{3, 2, 4}));
  EXPECT_EQ(assignUniqueIds({0, 1}), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(assignUniqueIds({5, 5}), (std::vector<uint32_t>{5, 2}));
  SpriteDocument d;
  loadPicture(d, 4, 4, {}, R"({"layers":[{"id":3},{"id":0},{"id":3}]})");
  ASSERT_EQ(d.layers.size(), 3u);
  EXPECT_EQ(d.layers[0].id, 3u);
  EXPECT_EQ(d.layers[1].id, 2u);
  EXPECT_EQ(d.layers[2].id, 4u);
  EXPECT_EQ(d.nextLayerId, 5u);
}

TEST(SpriteDocument, TheReferenceMemberIsReadOnlyWhenItNamesALayer) {
  struct Case {
    const char* reference;
    uint32_t layer;
    int32_t w, h;
  };
  const Case cases[] = {
      {R"({"cell":[16,16],"layer":2})", 2, 16, 16}, {R"({"cell":[16,-1],"layer":2})", 2, 0, 0},
      {R"({"cell":[16,16],"layer":7})", 0, 0, 0},   {R"({"cell":[16],"layer":2})", 2, 0, 0},
      {R"([1,2])", 0, 0, 0},                          {R"({"cell":[16,16],"layer":2.5})", 2, 16, 16},
      {R"({"cell":[16,16],"layer":"2"})", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    SpriteDocument d;
    loadPicture(d, 32, 16, {}, std::string(R"({"layers":[{"name":"a"},{"name":"b"}],"reference":)") + c.reference + "}");
    EXPECT_EQ(d.referenceLayer, c.layer);
    EXPECT_EQ(d.referenceCellWidth, c.w);
    EXPECT_EQ(d.referenceCellHeight, c.h);
  }
}

TEST(SpriteDocument, CellRectanglesAreNotClipped) {
  SpriteDocument d;
  loadPicture(d, 20, 16);
  EXPECT_EQ(d.cellRect(5), (PixelRect{8, 16, 16, 24}));
  EXPECT_EQ(d.currentFrameRect(), PixelRect{});
}

TEST(SpriteDocument, FilesComeBackAsTheyWereRead) {
  SpriteDocument d;
  d.reset(16, 16);
  EXPECT_EQ(d.metaJson(), "{}");
  const std::string meta =
      R"({"x":[ 1, "}" ],"gridSize":16,"layers":[{"name":"Back","pixels":[]},{"name":"Top","opacity":0.5,"locked":true,"pixels":[]}],"animations":[{"name":"run","fps":8,"tiles":[0,1]}],"reference":{"cell":[8,8],"layer":1},"y":null})";
  loadPicture(d, 2, 1, {}, meta);
  const std::string written = d.metaJson();
  EXPECT_EQ(written,
            R"({"x":[ 1, "}" ],"gridSize":16,"layers":[{"name":"Back","pixels":["0000000000000000"]},{"name":"Top","opacity":0.5,"locked":true,"pixels":["0000000000000000"]}],"animations":[{"name":"run","fps":8,"tiles":[0,1]}],"reference":{"cell":[8,8],"layer":1},"y":null})");
  SpriteDocument again;
  loadPicture(again, 2, 1, {}, written);
  EXPECT_EQ(again.metaJson(), written);
}

TEST(SpriteDocument, SettlingCountsTheChangedCells) {
  SpriteDocument d;
  loadPicture(d, 32, 32);
  ASSERT_EQ(d.cellVersions.size(), 16u);
  d.beginChange();
  d.setPixel(9, 1, 0xFFFFFFFF);
  d.endChange();
  // Loading counts every cell once; the stroke counts its own cell again.
  std::vector<uint32_t> expected(16, 2);
  expected[1] = 3;
  EXPECT_EQ(d.cellVersions, expected);
  EXPECT_EQ(d.compositePixel(9, 1), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace klu::sprite
