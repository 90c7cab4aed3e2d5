// The sprite history: what a change group records, undo and redo of each
// kind of change, and seeded random edit sequences taken back and redone.
#include "ui/sprite/document/sprite_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_test_support.h"
#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {
namespace {

using testing::documentState;
using testing::loadPicture;

using testing::kBlue;
using testing::kGreen;
using testing::kRed;

TEST(SpriteHistory, WritingAPixelBackRecordsNothing) {
  SpriteDocument d;
  loadPicture(d, 8, 8);
  const int32_t generation = d.generation;
  d.beginChange();
  d.setPixel(2, 2, kRed);
  d.setPixel(2, 2, 0);
  d.endChange();
  EXPECT_TRUE(d.history.undoStack.empty());
  EXPECT_EQ(d.generation, generation);
}

TEST(SpriteHistory, AStrokeAcrossATileBorderStoresTwoClippedPatches) {
  SpriteDocument d;
  loadPicture(d, 20, 20);
  d.beginChange();
  for (int x = 14; x < 18; ++x) d.setPixel(x, 3, kRed);
  d.endChange();
  ASSERT_EQ(d.history.undoStack.size(), 1u);
  const std::vector<SpriteEdit>& edits = d.history.undoStack[0].edits;
  ASSERT_EQ(edits.size(), 1u);
  ASSERT_EQ(edits[0].patches.size(), 2u);
  EXPECT_EQ(edits[0].patches[0].afterPixels.size(), 256u);
  EXPECT_EQ(edits[0].patches[1].afterPixels.size(), 64u);
}

TEST(SpriteHistory, LayerAdditionsRemovalsAndMovesUndo) {
  SpriteDocument d;
  loadPicture(d, 4, 4);
  d.addLayer();
  ASSERT_EQ(d.history.undoStack.back().edits.size(), 1u);
  EXPECT_EQ(d.history.undoStack.back().edits[0].kind, kEditAddLayer);
  EXPECT_EQ(d.history.undoStack.back().edits[0].index, 1);
  d.addLayer();
  const std::string three = documentState(d);
  ASSERT_EQ(d.layers.size(), 3u);
  // Top to bottom: one move of C from 2 to 0.
  d.moveLayer(2, 0);
  ASSERT_EQ(d.history.undoStack.back().edits.size(), 1u);
  EXPECT_EQ(d.history.undoStack.back().edits[0].index, 2);
  EXPECT_EQ(d.history.undoStack.back().edits[0].toIndex, 0);
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(documentState(d), three);
  // Bottom to top: B from 1 to 0, then C from 2 to 1.
  d.moveLayer(0, 3);
  const std::vector<SpriteEdit>& moves = d.history.undoStack.back().edits;
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].layerBefore.id, 2u);
  EXPECT_EQ(moves[0].index, 1);
  EXPECT_EQ(moves[1].layerBefore.id, 3u);
  EXPECT_EQ(moves[1].index, 2);
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(documentState(d), three);
  // A move onto its own place is no step.
  const size_t steps = d.history.undoStack.size();
  d.moveLayer(1, 2);
  EXPECT_EQ(d.history.undoStack.size(), steps);
  d.selectLayer(0);
  d.deleteLayer();
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.layers[0].id, 1u);
  EXPECT_EQ(d.currentLayer, 0u);
  d.toggleLayerVisible(0);
  EXPECT_EQ(d.history.undoStack.size(), steps);
}

TEST(SpriteHistory, ARotationOfTheWholePictureUndoesItsSize) {
  SpriteDocument d;
  std::vector<uint32_t> pixels(16 * 8);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i) << 8 | 255;
  loadPicture(d, 16, 8, pixels);
  const std::string before = documentState(d);
  d.rotate(1);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.history.undoStack.back().edits[0].kind, kEditReplaceLayers);
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(documentState(d), before);
}

TEST(SpriteHistory, UndoWaitsForAnOpenGroupAndANewStepDropsRedo) {
  SpriteDocument d;
  loadPicture(d, 8, 8);
  d.beginChange();
  d.setPixel(1, 1, kRed);
  d.endChange();
  d.beginChange();
  d.setPixel(2, 2, kRed);
  EXPECT_FALSE(d.undo());
  d.endChange();
  EXPECT_TRUE(d.undo());
  EXPECT_EQ(d.history.redoStack.size(), 1u);
  d.beginChange();
  d.setPixel(3, 3, kRed);
  d.endChange();
  EXPECT_TRUE(d.history.redoStack.empty());
  EXPECT_FALSE(d.redo());
}

TEST(SpriteHistory, TheUndoStackIsBoundInStepsAndBytes) {
  SpriteDocument d;
  loadPicture(d, 16, 16);
  for (size_t i = 0; i < kHistoryMaxSteps + 20; ++i) {
    d.beginChange();
    d.setPixel(int32_t(i % 16), int32_t(i / 16 % 16), 0xFF000000u | uint32_t(i + 1) << 8 | 255);
    d.endChange();
  }
  EXPECT_EQ(d.history.undoStack.size(), kHistoryMaxSteps);
  // Whole-picture steps of a large picture hit the byte bound first.
  loadPicture(d, 2048, 2048);
  for (int i = 0; i < 12; ++i) d.flipHorizontal(), d.beginChange(), d.putPixel(i, 0, kRed), d.endChange();
  EXPECT_LE(d.history.undoBytes, kHistoryMaxBytes);
  EXPECT_LT(d.history.undoStack.size(), 24u);
  uint64_t counted = 0;
  for (const SpriteHistoryStep& s : d.history.undoStack) counted += s.bytes;
  EXPECT_EQ(counted, d.history.undoBytes);
}

// One random call of the document's editing operations, recorded or not.
void randomEdit(SpriteDocument& d, std::mt19937& rng) {
  auto pick = [&](int n) { return int32_t(rng() % uint32_t(n)); };
  const uint32_t colours[] = {kRed, kGreen, kBlue, 0x80402080u, 0};
  const uint32_t c = colours[pick(5)];
  switch (pick(22)) {
    case 0:
    case 1: {
      d.beginChange();
      for (int i = 0; i < 6; ++i) {
        const int32_t x = pick(d.width), y = pick(d.height);
        d.setPixel(x, y, c);
      }
      d.endChange();
      break;
    }
    case 2: {
      const int32_t x = pick(d.width), y = pick(d.height);
      d.fill(x, y, c);
      break;
    }
    case 3: d.addLayer(); break;
    case 4: d.deleteLayer(); break;
    case 5: {
      const int32_t from = pick(int(d.layers.size())), to = pick(int(d.layers.size()) + 1);
      d.moveLayer(from, to);
      break;
    }
    case 6: d.mergeDown(); break;
    case 7: d.flattenLayers(); break;
    case 8: d.flipHorizontal(); break;
    case 9: d.rotate(pick(4)); break;
    case 10: {
      const int32_t x = pick(d.width), y = pick(d.height);
      d.setSelection(makeRectSelection({x, y, x + 1 + pick(6), y + 1 + pick(6)}, d.width, d.height));
      break;
    }
    case 11: d.liftSelection(); break;
    case 12: {
      const int32_t dx = pick(5) - 2, dy = pick(5) - 2;
      d.moveFloatingBy(dx, dy);
      break;
    }
    case 13: d.dropFloating(); break;
    case 14: d.copySelection(); break;
    case 15: d.paste(); break;
    case 16: d.deleteSelection(); break;
    case 17: d.trimToContent(); break;
    case 18: d.makeReference(4, 4) || d.removeReference(); break;
    case 19: d.mirror = uint8_t(pick(4)); break;
    case 20:
      // Choosing a layer drops floating pixels as a step and then changes
      // the layer after it; the sequence drops them on its own first.
      if (!d.floating.pixels) d.selectLayer(pick(int(d.layers.size())));
      break;
    default: pick(2) ? d.flipVertical() : d.cropToSelection(); break;
  }
}

// The state after each recorded step as redo gives it back, and as undo
// does: changes that are no step of their own (a new selection, a chosen
// layer) join the state from which the next step starts.
struct Checkpoint {
  size_t steps;
  std::string redone;
  std::string undone;
};

TEST(SpriteHistory, RandomEditSequencesUndoAndRedoByteForByte) {
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    SpriteDocument d;
    std::vector<uint32_t> pixels(20 * 12);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (rng() & 1) ? (rng() | 255) : 0;
    loadPicture(d, 20, 12, pixels);
    std::vector<Checkpoint> points{{0, documentState(d), documentState(d)}};
    for (int i = 0; i < 120; ++i) {
      randomEdit(d, rng);
      const size_t steps = d.history.undoStack.size();
      ASSERT_GE(steps, points.back().steps);
      if (steps == points.back().steps) {
        points.back().undone = documentState(d);
      } else {
        points.push_back({steps, documentState(d), documentState(d)});
      }
    }
    ASSERT_GT(points.size(), 10u);
    for (size_t i = points.size() - 1; i > 0; --i) {
      for (size_t k = points[i - 1].steps; k < points[i].steps; ++k) ASSERT_TRUE(d.undo());
      ASSERT_EQ(documentState(d), points[i - 1].undone) << "undo to checkpoint " << i - 1;
    }
    EXPECT_FALSE(d.undo());
    for (size_t i = 1; i < points.size(); ++i) {
      for (size_t k = points[i - 1].steps; k < points[i].steps; ++k) ASSERT_TRUE(d.redo());
      ASSERT_EQ(documentState(d), points[i].redone) << "redo to checkpoint " << i;
    }
    EXPECT_FALSE(d.redo());
  }
}

TEST(SpriteHistory, CancellingAGroupTakesItsPixelsAndLayersBack) {
  SpriteDocument d;
  loadPicture(d, 8, 8);
  const std::string before = documentState(d);
  d.beginChange();
  d.setPixel(1, 1, kRed);
  d.history.layersTouched = true;
  d.layers.push_back(layerFromState(layerState(d.layers[0], true)));
  d.layers.back().id = 99;
  d.cancelChange();
  EXPECT_EQ(documentState(d), before);
  EXPECT_TRUE(d.history.undoStack.empty());
}

}  // namespace
}  // namespace klu::sprite
