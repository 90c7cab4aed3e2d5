// Animations, frames, the grid size and the playback clock.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::loadPicture;

TEST(SpriteAnimations, GridSizeIsKeptWithinThePicture) {
  SpriteDocument d;
  loadPicture(d, 16, 16);
  d.setGridSize(1);
  EXPECT_EQ(d.gridSize, 2);
  d.setGridSize(100);
  EXPECT_EQ(d.gridSize, 16);
  const int32_t generation = d.generation;
  d.setGridSize(16);
  EXPECT_EQ(d.generation, generation);
}

TEST(SpriteAnimations, FramesWalkTheSheetAndWrap) {
  SpriteDocument d;
  loadPicture(d, 32, 16);
  EXPECT_EQ(d.cellCount(), 8);
  d.addAnimation("walk");
  EXPECT_EQ(d.animations[0].fps, 12);
  d.appendFrames({3, 99, -1});
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{3}));
  d.appendFrames({7});
  d.addFrame();
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{3, 7, 0}));
  EXPECT_EQ(d.currentFrame, 2);
  d.moveFrame(2, 0);
  EXPECT_EQ(d.animations[0].tiles, (std::vector<int32_t>{0, 3, 7}));
  EXPECT_EQ(d.currentFrame, 0);
  d.setAnimationFps(8);
  d.addAnimation("");
  EXPECT_EQ(d.animations[1].fps, 8);
  EXPECT_EQ(d.currentAnimation, 1);
  const int32_t generation = d.generation;
  d.renameAnimation(0, "walk");
  EXPECT_EQ(d.generation, generation);
  d.deleteAnimation(1);
  EXPECT_EQ(d.currentAnimation, 0);
  EXPECT_TRUE(d.history.undoStack.empty());
  SpriteDocument small;
  loadPicture(small, 4, 20);
  EXPECT_EQ(small.cellCount(), 2);
}

TEST(SpriteAnimations, RemovingTheOnlyFrameStopsPlayback) {
  SpriteDocument d;
  loadPicture(d, 16, 16);
  d.addAnimation("a");
  d.appendFrames({0, 1});
  d.setPlaying(true, 0);
  EXPECT_TRUE(d.playing);
  d.removeFrame(0);
  EXPECT_FALSE(d.playing);
  d.removeFrame(0);
  EXPECT_TRUE(d.animations[0].tiles.empty());
  EXPECT_EQ(d.currentFrame, 0);
}

TEST(SpriteAnimations, PlaybackStepsByTheFrameTime) {
  SpriteDocument d;
  loadPicture(d, 32, 32);
  d.addAnimation("a");
  d.setAnimationFps(10);
  d.appendFrames({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  d.selectFrame(0);
  d.setPlaying(true, 1.0);
  EXPECT_FALSE(d.advancePlayback(1.05));
  EXPECT_TRUE(d.advancePlayback(1.25));
  EXPECT_EQ(d.currentFrame, 2);
  EXPECT_NEAR(d.playTime, 1.2, 1e-9);
  EXPECT_TRUE(d.advancePlayback(1.9));
  EXPECT_EQ(d.currentFrame, 3);
  EXPECT_DOUBLE_EQ(d.playTime, 1.9);
}

}  // namespace
}  // namespace klu::sprite
