// Sprite exports read back by python3's PIL, their limits and file names.
#include "ui/sprite/document/sprite_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"
#include "tests/ui/sprite/sprite_test_support.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;

using testing::hexOf;

using testing::pilReadBack;

// A 16 x 8 sheet of two 8 x 8 cells over two layers, one half transparent.
void sheet(SpriteDocument& d) {
  std::vector<uint32_t> pixels(16 * 8);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i % 3) ? uint32_t(0x10203000 + i * 0x010101) << 0 | 255 : 0;
  loadPicture(d, 16, 8, pixels, R"({"animations":[{"name":"Walk Cycle","fps":10,"tiles":[1,0,1]}]})");
  d.addLayer();
  d.beginChange();
  for (int x = 0; x < 16; ++x) d.putPixel(x, 2, 0xFF000080);
  d.endChange();
}

std::vector<uint32_t> cellOf(const std::vector<uint32_t>& flat, int cell) {
  std::vector<uint32_t> out;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) out.push_back(flat[size_t(y * 16 + cell * 8 + x)]);
  }
  return out;
}

TEST(SpriteExport, SheetsStripsAndFramesReadBackAsTheDocumentsPixels) {
  SpriteDocument d;
  sheet(d);
  const std::vector<uint32_t> flat = d.flattened();
  std::vector<uint8_t> out;
  ASSERT_TRUE(exportSprite(d, {kExportSheet, 0, 0, 1}, out));
  EXPECT_EQ(pilReadBack(out), "PNG 16 8 1\n" + hexOf(flat) + "\n");
  ASSERT_TRUE(exportSprite(d, {kExportSheet, 0, 0, 2}, out));
  EXPECT_EQ(pilReadBack(out), "PNG 32 16 1\n" + hexOf(scalePixels(flat, 16, 8, 2)) + "\n");
  ASSERT_TRUE(exportSprite(d, {kExportFrame, 0, 0, 1}, out));
  EXPECT_EQ(pilReadBack(out), "PNG 8 8 1\n" + hexOf(cellOf(flat, 1)) + "\n");
  ASSERT_TRUE(exportSprite(d, {kExportStrip, 0, 0, 3}, out));
  std::vector<uint32_t> strip;
  for (int y = 0; y < 8; ++y) {
    for (int cell : {1, 0, 1}) {
      for (int x = 0; x < 8; ++x) strip.push_back(flat[size_t(y * 16 + cell * 8 + x)]);
    }
  }
  EXPECT_EQ(pilReadBack(out), "PNG 72 24 1\n" + hexOf(scalePixels(strip, 24, 8, 3)) + "\n");
  // The composite PNG of the document itself.
  EXPECT_EQ(pilReadBack(d.png()), "PNG 16 8 1\n" + hexOf(flat) + "\n");
}

TEST(SpriteExport, AGifHoldsEveryFrameScaled) {
  SpriteDocument d;
  sheet(d);
  const std::vector<uint32_t> flat = d.flattened();
  std::vector<uint8_t> out;
  ASSERT_TRUE(exportSprite(d, {kExportGif, 0, 0, 2}, out));
  std::string expected = "GIF 16 16 3\n";
  for (int cell : {1, 0, 1}) {
    std::vector<uint32_t> frame = scalePixels(cellOf(flat, cell), 8, 8, 2);
    for (uint32_t& p : frame) p = (p & 0x80) ? (p | 255) : 0;
    expected += hexOf(frame) + "\n";
  }
  EXPECT_EQ(pilReadBack(out), expected);
}

std::string stripMeta(int frames) {
  std::string tiles;
  for (int i = 0; i < frames; ++i) tiles += (i ? "," : "") + std::to_string(i % 4);
  return R"({"animations":[{"name":"a","tiles":[)" + tiles + R"(]},{"name":"b","tiles":[]}]})";
}

TEST(SpriteExport, WhatCanBeExportedAndHowLarge) {
  SpriteDocument d;
  // 64 frames of 8 pixels at scale 16 make 8192 pixels: the widest allowed.
  loadPicture(d, 16, 16, {}, stripMeta(64));
  std::vector<uint8_t> out;
  EXPECT_TRUE(exportSprite(d, {kExportStrip, 0, 0, 16}, out));
  EXPECT_FALSE(exportSprite(d, {kExportFrame, 0, 0, 17}, out));
  EXPECT_FALSE(exportSprite(d, {kExportFrame, 0, 64, 1}, out));
  EXPECT_FALSE(exportSprite(d, {kExportFrame, 0, 0, 0}, out));
  EXPECT_FALSE(d.canExport({kExportStrip, 1, 0, 1}));
  EXPECT_TRUE(d.canExport({kExportSheet, 5, 0, 1}));
  EXPECT_FALSE(d.canExport({7, 0, 0, 1}));
  int32_t w = 0, h = 0;
  EXPECT_TRUE(d.exportSize({kExportStrip, 0, 0, 1}, &w, &h));
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 8);
  EXPECT_FALSE(d.exportSize({kExportGif, 1, 0, 1}, &w, &h));
  EXPECT_EQ(w, 0);
  loadPicture(d, 16, 16, {}, stripMeta(65));
  EXPECT_FALSE(exportSprite(d, {kExportStrip, 0, 0, 16}, out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(exportSprite(d, {kExportStrip, 0, 0, 15}, out));
}

TEST(SpriteExport, AGridLargerThanThePictureHasNoFramesToExport) {
  SpriteDocument d;
  loadPicture(d, 6, 4, {}, R"({"gridSize":535,"animations":[{"name":"big","fps":8,"tiles":[0,0]}]})");
  std::vector<uint8_t> out;
  for (uint8_t kind : {kExportFrame, kExportStrip, kExportGif}) {
    EXPECT_FALSE(d.canExport({kind, 0, 0, 1})) << kind;
    EXPECT_FALSE(exportSprite(d, {kind, 0, 0, 4}, out)) << kind;
    EXPECT_TRUE(out.empty()) << kind;
  }
  EXPECT_TRUE(exportSprite(d, {kExportSheet, 0, 0, 4}, out));
  loadPicture(d, 6, 4, {}, R"({"gridSize":6,"animations":[{"name":"big","fps":8,"tiles":[0,0]}]})");
  EXPECT_TRUE(exportSprite(d, {kExportStrip, 0, 0, 4}, out));
}

TEST(SpriteExport, FileNames) {
  SpriteDocument d;
  loadPicture(d, 16, 16, {}, R"({"animations":[{"name":"Walk Cycle","tiles":[0]},{"name":"  --run/fast--  "},{"name":" - "}]})");
  struct Case {
    const char* base;
    SpriteExportOptions options;
    const char* name;
  };
  const Case cases[] = {
      {"hero", {kExportFrame, 0, 2, 1}, "hero-Walk-Cycle-3.png"},
      {"hero", {kExportStrip, 0, 0, 1}, "hero-Walk-Cycle-strip.png"},
      {"hero", {kExportGif, 0, 0, 1}, "hero-Walk-Cycle.gif"},
      {"hero", {kExportFrame, 0, 2, 2}, "hero-Walk-Cycle-3@2x.png"},
      {"hero", {kExportGif, 1, 0, 1}, "hero-run-fast.gif"},
      {"hero", {kExportGif, 2, 0, 1}, "hero.gif"},
      {"", {kExportSheet, 0, 0, 1}, "sprite.png"},
      {"hero", {kExportFrame, 9, 0, 1}, "hero-1.png"},
      {"h\xC3\xA9ro", {kExportSheet, 0, 0, 4}, "h\xC3\xA9ro@4x.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(exportFileName(c.base, d, c.options), c.name);
}

}  // namespace
}  // namespace klu::sprite
