// The records of a sprite document: layers, animations, the selection, the
// floating pixels and the edits its history holds and `applyEdit` takes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/sprite/document/pixel_rects.h"

namespace klu::sprite {

struct SpriteLayer {
  uint32_t id = 0;
  std::string name;
  SharedPixels pixels;
  bool visible = true;
  float opacity = 1;
  bool locked = false;
  int32_t version = 1;
};

struct SpriteAnimation {
  uint32_t id = 0;
  std::string name;
  int32_t fps = 12;
  std::vector<int32_t> tiles;
  bool operator==(const SpriteAnimation&) const = default;
};

// A byte mask with its bounds; empty when there is no mask or the bounds are.
struct SpriteSelection {
  std::shared_ptr<std::vector<uint8_t>> mask;
  int32_t maskWidth = 0;
  int32_t maskHeight = 0;
  PixelRect bounds;

  bool empty() const { return !mask || bounds.empty(); }
  bool selected(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < maskWidth && y < maskHeight && (*mask)[size_t(y) * size_t(maskWidth) + size_t(x)];
  }
  void recomputeBounds();
  void add(const SpriteSelection& other);
  void subtract(const SpriteSelection& other);
  void invert(int32_t width, int32_t height);
  bool equals(const SpriteSelection& other) const;
  bool isRectangular() const;
};

// A width x height mask with the rectangle clipped to the picture set.
SpriteSelection makeRectSelection(const PixelRect& rect, int32_t width, int32_t height);

struct SpriteFloating {
  SharedPixels pixels;  // null: nothing floats
  int32_t width = 0;
  int32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
};

// A layer as an edit holds it.
struct SpriteLayerState {
  uint32_t id = 0;
  std::string name;
  bool visible = true;
  float opacity = 1;
  bool locked = false;
  SharedPixels pixels;
};

// One 16 by 16 tile (clipped to the picture) before and after a change.
struct TilePatch {
  uint32_t layerId = 0;
  int32_t column = 0;
  int32_t row = 0;
  std::vector<uint32_t> beforePixels;
  std::vector<uint32_t> afterPixels;
};

enum : uint8_t {
  kEditPixels = 1,
  kEditAddLayer,
  kEditRemoveLayer,
  kEditMoveLayer,
  kEditLayerProperties,
  kEditReplaceLayers,
  kEditSetting,
  kEditAddAnimation,
  kEditRemoveAnimation,
  kEditChangeAnimation,
};

enum : uint8_t {
  kSettingGridSize = 1,
  kSettingGridEnabled,
  kSettingGridColor,
  kSettingGridSubdivisions,
  kSettingPalette,
  kSettingReference,
};

struct SpriteEdit {
  uint8_t kind = 0;
  uint8_t setting = 0;
  int32_t index = 0;
  int32_t toIndex = 0;
  std::vector<TilePatch> patches;
  SpriteLayerState layerBefore;
  SpriteLayerState layerAfter;
  int32_t oldWidth = 0, oldHeight = 0, newWidth = 0, newHeight = 0;
  std::vector<SpriteLayerState> layersBefore;
  std::vector<SpriteLayerState> layersAfter;
  std::string oldText;
  std::string newText;
  SpriteAnimation animationBefore;
  SpriteAnimation animationAfter;

  SpriteEdit inverse() const;
  // The bytes of pixels the edit holds, for the history's memory bound.
  uint64_t pixelBytes() const;
};

// A layer's state, with a private copy of its pixels when asked.
SpriteLayerState layerState(const SpriteLayer& layer, bool withPixels);
// A layer made from a state: a copy of its pixels, version 1.
SpriteLayer layerFromState(const SpriteLayerState& state);

}  // namespace klu::sprite
