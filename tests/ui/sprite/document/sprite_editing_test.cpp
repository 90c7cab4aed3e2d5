// Editing entry points of the sprite document: settings, mirrored painting,
// locks, flood fill, recent colours, colour labels and counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;

using testing::kRed;

std::vector<std::pair<int, int>> painted(const SpriteDocument& d) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      if (d.pixel(x, y)) out.push_back({x, y});
    }
  }
  return out;
}

TEST(SpriteEditing, SettingsChangeThroughTheirTextForms) {
  SpriteDocument d;
  loadPicture(d, 32, 32);
  const int32_t generation = d.generation, meta = d.metaGeneration;
  d.setSetting(kSettingGridSize, "0");
  d.setSetting(kSettingGridSize, "eight");
  EXPECT_EQ(d.gridSize, 8);
  EXPECT_EQ(d.generation, generation);
  d.setSetting(kSettingGridSize, "16");
  EXPECT_EQ(d.gridSize, 16);
  EXPECT_EQ(d.cellVersions.size(), 4u);
  EXPECT_EQ(d.generation, generation + 1);
  EXPECT_EQ(d.metaGeneration, meta + 1);
  d.setSetting(kSettingGridEnabled, "TRUE");
  EXPECT_FALSE(d.gridEnabled);
  d.setSetting(kSettingGridEnabled, "true");
  EXPECT_TRUE(d.gridEnabled);
  d.setSetting(kSettingGridSubdivisions, "-3");
  EXPECT_EQ(d.gridSubdivisions, 1);
  d.setSetting(kSettingReference, "1 x 4");
  EXPECT_EQ(d.referenceLayer, 0u);
  d.setSetting(kSettingReference, "1 8 -2");
  EXPECT_EQ(d.referenceLayer, 1u);
  EXPECT_EQ(d.referenceCellWidth, 8);
  EXPECT_EQ(d.referenceCellHeight, 0);
  d.setSetting(kSettingReference, "");
  EXPECT_EQ(d.referenceLayer, 0u);
  const int32_t before = d.generation;
  d.setSetting(9, "1");
  EXPECT_EQ(d.generation, before);
  EXPECT_TRUE(d.history.undoStack.empty());
}

TEST(SpriteEditing, MirrorsPaintAcrossThePictureOrTheFrame) {
  SpriteDocument d;
  loadPicture(d, 16, 16);
  d.mirror = 3;
  d.beginChange();
  d.setPixel(2, 3, kRed);
  d.endChange();
  EXPECT_EQ(painted(d), (std::vector<std::pair<int, int>>{{2, 3}, {13, 3}, {2, 12}, {13, 12}}));
  loadPicture(d, 16, 16);
  d.addAnimation("a");
  d.appendFrames({1});
  d.beginChange();
  d.setPixel(9, 1, kRed);
  d.setPixel(1, 1, kRed);  // outside the frame's cell
  d.endChange();
  EXPECT_EQ(painted(d), (std::vector<std::pair<int, int>>{{9, 1}, {14, 1}, {9, 6}, {14, 6}}));
}

TEST(SpriteEditing, LockedLayersTakeNoPaintingButPutPixelWrites) {
  SpriteDocument d;
  loadPicture(d, 4, 4);
  d.mirror = 1;
  d.toggleLayerLocked(0);
  d.beginChange();
  d.setPixel(0, 0, kRed);
  d.endChange();
  d.fill(1, 1, kRed);
  EXPECT_TRUE(painted(d).empty());
  d.beginChange();
  d.putPixel(0, 0, kRed);
  d.endChange();
  EXPECT_EQ(painted(d).size(), 1u);
}

TEST(SpriteEditing, FloodFillStaysInsideTheSelectionAndTheFrame) {
  SpriteDocument d;
  loadPicture(d, 16, 16);
  const int32_t generation = d.generation;
  d.fill(3, 3, 0);
  EXPECT_EQ(d.generation, generation);
  d.setSelection(makeRectSelection({2, 2, 5, 4}, 16, 16));
  d.fill(3, 3, kRed);
  EXPECT_EQ(painted(d).size(), 6u);
  EXPECT_EQ(d.generation, generation + 1);
  EXPECT_EQ(d.recentColours, (std::vector<uint32_t>{kRed}));
  d.clearSelection();
  d.addAnimation("a");
  d.appendFrames({3});
  d.fill(9, 9, 0x00FF00FF);
  int green = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (d.pixel(x, y) == 0x00FF00FF) {
        ++green;
        EXPECT_TRUE(x >= 8 && y >= 8);
      }
    }
  }
  EXPECT_EQ(green, 64);
  // Four-way: a diagonal gap stops it.
  loadPicture(d, 3, 3, {0, kRed, 0, kRed, 0, 0, 0, 0, 0});
  d.fill(0, 0, 0x0000FFFF);
  EXPECT_EQ(d.pixel(0, 0), 0x0000FFFFu);
  EXPECT_EQ(d.pixel(1, 1), 0u);
}

TEST(SpriteEditing, RecentColoursKeepSixteenWithoutRepeats) {
  SpriteDocument d;
  for (uint32_t i = 1; i <= 17; ++i) d.pushRecentColour(i << 8 | 255);
  ASSERT_EQ(d.recentColours.size(), 16u);
  EXPECT_EQ(d.recentColours.front(), 17u << 8 | 255);
  EXPECT_EQ(d.recentColours.back(), 2u << 8 | 255);
  d.pushRecentColour(5u << 8 | 255);
  EXPECT_EQ(d.recentColours.front(), 5u << 8 | 255);
  EXPECT_EQ(d.recentColours.size(), 16u);
  d.pushRecentColour(0);
  EXPECT_EQ(d.recentColours.front(), 5u << 8 | 255);
}

TEST(SpriteEditing, ColourLabels) {
  EXPECT_EQ(colourLabel(0x12345600), "Clear");
  EXPECT_EQ(colourLabel(0x0A0B0CFF), "#0A0B0C");
  EXPECT_EQ(colourLabel(0xABCDEF80), "#ABCDEF80");
}

}  // namespace
}  // namespace klu::sprite
