// The undo history of a sprite document: change groups that copy only the
// 16 by 16 tiles they touch and compare layer lists, closed into steps that
// undo and redo apply whole.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/sprite/document/sprite_records.h"

namespace klu::sprite {

class SpriteDocument;

struct SpriteHistoryStep {
  std::vector<SpriteEdit> edits;
  uint32_t layerBefore = 0;
  uint32_t layerAfter = 0;
  SpriteSelection selectionBefore;
  SpriteSelection selectionAfter;
  SpriteFloating floatingBefore;
  SpriteFloating floatingAfter;
  uint64_t bytes = 0;  // pixels the step holds, counted when it is recorded
};

struct TileSnapshot {
  uint32_t layerId = 0;
  int32_t column = 0;
  int32_t row = 0;
  std::vector<uint32_t> pixels;
};

struct TileMap {
  uint32_t layerId = 0;
  std::vector<int32_t> tileSlots;
};

// The undo stack keeps at most this many steps and this many bytes of
// pixels: the oldest steps go first, so a long session's memory stays bound.
inline constexpr size_t kHistoryMaxSteps = 1000;
inline constexpr uint64_t kHistoryMaxBytes = uint64_t(256) << 20;

struct SpriteHistory {
  bool open = false;
  bool layersTouched = false;
  SpriteHistoryStep pendingStep;
  std::vector<SpriteEdit> pendingEdits;
  std::vector<SpriteLayer> layersSnapshot;
  int32_t widthBefore = 0;
  int32_t heightBefore = 0;
  std::vector<TileSnapshot> tileSnapshots;
  std::vector<TileMap> tileMaps;
  int32_t tilesAcross = 0;
  int32_t tilesDown = 0;
  std::vector<SpriteHistoryStep> undoStack;
  std::vector<SpriteHistoryStep> redoStack;
  uint64_t undoBytes = 0;
  uint64_t redoBytes = 0;

  void begin(SpriteDocument& doc, const SpriteSelection& selection, const SpriteFloating& floating);
  void notePixel(SpriteDocument& doc, uint32_t layerId, int32_t x, int32_t y);
  void revertPixels(SpriteDocument& doc);
  void cancel(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating);
  bool commit(SpriteDocument& doc, const SpriteSelection& selection, const SpriteFloating& floating);
  bool undo(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating);
  bool redo(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating);
  void applyStep(SpriteDocument& doc, const SpriteHistoryStep& step, bool forward, SpriteSelection& selection,
                 SpriteFloating& floating);
  void clear();
  // The step on top of the undo stack, or null; the document re-applies its
  // setting and animation edits.
  const SpriteHistoryStep* lastUndone() const { return redoStack.empty() ? nullptr : &redoStack.back(); }
  const SpriteHistoryStep* lastRedone() const { return undoStack.empty() ? nullptr : &undoStack.back(); }

 private:
  void freeGroup();
  void trimUndo();
};

// The edits that turn one layer list into another (structure, properties
// and pixels), in the order they apply.
std::vector<SpriteEdit> diffLayers(const std::vector<SpriteLayer>& before, int32_t widthBefore, int32_t heightBefore,
                                   const std::vector<SpriteLayer>& after, int32_t width, int32_t height);

}  // namespace klu::sprite
