// The sprite document: the picture a sprite pane edits, as a stack of RGBA
// layers with animations of grid cells, grid settings, a reference layer,
// the selection with floating pixels and the undo history. It is loaded
// from a PNG with its `.meta.json` and gives both files back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/sprite_metadata.h"
#include "ui/sprite/document/pixel_rects.h"
#include "ui/sprite/document/sprite_history.h"
#include "ui/sprite/document/sprite_records.h"

namespace klu::sprite {

// The largest picture a document holds: pixels a layer and pixels over all
// layers, checked before any buffer is made from a file's sizes.
inline constexpr uint64_t kMaxLayerPixels = uint64_t(8192) * 8192;
inline constexpr uint64_t kMaxDocumentPixels = uint64_t(1) << 28;
// The side of the squares a layer's pixels are read and kept in for undo.
inline constexpr int32_t kLayerTile = 16;

class SpriteDocument {
 public:
  int32_t width = 16;
  int32_t height = 16;
  std::vector<SpriteLayer> layers;
  uint32_t currentLayer = 0;
  uint32_t nextLayerId = 2;
  std::vector<uint32_t> composite;
  int32_t compositeGeneration = 1;
  PixelRect dirty;
  SpriteSelection selection;
  SpriteFloating floating;
  SpriteHistory history;
  int32_t gridSize = 8;
  bool gridEnabled = false;
  std::string gridColor = "white";
  int32_t gridSubdivisions = 1;
  std::string palette = "pico8";
  std::vector<SpriteAnimation> animations;
  uint32_t referenceLayer = 0;
  int32_t referenceCellWidth = 0;
  int32_t referenceCellHeight = 0;
  std::vector<SpriteMetaEntry> extraEntries;
  uint32_t colour = 0x000000FFu;
  uint32_t backgroundColour = 0;
  std::vector<uint32_t> recentColours;
  uint8_t mirror = 0;
  bool pixelPerfect = true;
  int32_t currentAnimation = -1;
  int32_t currentFrame = 0;
  bool onionSkin = false;
  float onionOpacity = 0.3f;
  bool playing = false;
  double playTime = 0;
  int32_t generation = 1;
  int32_t metaGeneration = 1;
  std::vector<uint32_t> cellVersions;
  uint32_t nextAnimationId = 1;
  // Set when the last load failed: the blank picture then stands in for a
  // file that could not be read, and `png` and `metaJson` give nothing, so
  // that no save writes it over the file.
  bool unreadable = false;

  SpriteDocument() { reset(16, 16); }

  // Files.
  void reset(int32_t w, int32_t h);
  bool load(const uint8_t* png, size_t pngSize, const char* meta, size_t metaSize);
  std::vector<uint8_t> png();
  std::string metaJson() const;
  void recountCells();
  PixelRect cellRect(int32_t cell) const;
  PixelRect currentFrameRect() const;
  int32_t cellSize() const { return gridSize < 1 ? 1 : gridSize; }
  // A file may name a grid far larger than its picture: such cells would lie
  // all outside it and could take gigabytes, so the picture has none.
  bool hasCells() const { return cellSize() <= (width > height ? width : height); }
  int32_t gridColumns() const;
  int32_t gridRows() const;

  // Editing.
  void beginChange();
  void endChange();
  void cancelChange();
  bool applyEdit(const SpriteEdit& edit);
  bool applyMetaEdit(const SpriteEdit& edit);
  void setSetting(uint8_t setting, const std::string& text);
  std::string settingText(uint8_t setting) const;
  bool undo();
  bool redo();
  void setPixel(int32_t x, int32_t y, uint32_t c);
  void putPixel(int32_t x, int32_t y, uint32_t c);
  void fill(int32_t x, int32_t y, uint32_t c);
  bool canPaint(int32_t x, int32_t y) const;
  void pushRecentColour(uint32_t c);

  // History companions.
  bool applyLayerEdit(const SpriteEdit& edit);
  void readTile(const SpriteLayer& layer, int32_t column, int32_t row, std::vector<uint32_t>& out) const;
  void writeTile(SpriteLayer& layer, int32_t column, int32_t row, const std::vector<uint32_t>& pixels);
  PixelRect tileRect(int32_t column, int32_t row) const;

  // Layers and compositing.
  SpriteLayer* layerById(uint32_t id);
  const SpriteLayer* layerById(uint32_t id) const;
  uint32_t pixel(int32_t x, int32_t y) const;
  uint32_t compositePixel(int32_t x, int32_t y) const;
  void markDirty(const PixelRect& r);
  void markAllDirty() { markDirty({0, 0, width, height}); }
  int32_t referenceLayerIndex() const;
  void recomposite();
  void setSingleLayer(int32_t w, int32_t h, SharedPixels pixels, const char* name);
  std::vector<uint32_t> flattened();
  int32_t countEmptiedCells();
  void selectLayer(int32_t index);
  void addLayer();
  void deleteLayer();
  void moveLayer(int32_t from, int32_t to);
  void mergeDown();
  void flattenLayers();
  void toggleLayerVisible(int32_t index);
  void toggleLayerLocked(int32_t index);
  void setLayerOpacity(int32_t index, float opacity);
  void renameLayer(int32_t index, const std::string& name);
  bool makeReference(int32_t cellWidth, int32_t cellHeight);
  bool removeReference();

  // Animations and grid.
  int32_t cellCount() const;
  void setGridSize(int32_t size);
  void addAnimation(const std::string& name);
  void deleteAnimation(int32_t index);
  void renameAnimation(int32_t index, const std::string& name);
  void selectAnimation(int32_t index);
  void selectFrame(int32_t index);
  void addFrame();
  void appendFrames(const std::vector<int32_t>& cells);
  void removeFrame(int32_t index);
  void moveFrame(int32_t from, int32_t to);
  void setAnimationFps(int32_t fps);
  void setPlaying(bool on, double time);
  bool advancePlayback(double now);

  // Selection, floating pixels and clipboard.
  void setSelection(const SpriteSelection& s);
  void selectAll();
  void clearSelection();
  void invertSelection();
  void deleteSelection();
  void fillSelection();
  void liftSelection();
  void moveFloatingTo(int32_t x, int32_t y);
  void moveFloatingBy(int32_t dx, int32_t dy);
  void dropFloating();
  void cancelFloating();
  bool copySelection();
  bool cutSelection();
  bool paste();

  // Transforms.
  void flipHorizontal();
  void flipVertical();
  void rotate(int32_t quarterTurns);
  void cropToSelection();
  void trimToContent();
  // New size, 1..1024 a side: mode 0 keeps the pixels at one of nine anchors
  // (by rows from the top left), mode 1 scales them nearest-neighbour. One
  // undo step; false, with nothing changed, for bad arguments or the same size.
  bool resize(int32_t newWidth, int32_t newHeight, uint8_t mode, uint8_t anchor);

  // Export (sprite_export.cpp).
  bool canExport(const struct SpriteExportOptions& options) const;
  bool exportSize(const struct SpriteExportOptions& options, int32_t* w, int32_t* h) const;

 private:
  bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void writePixel(int32_t x, int32_t y, uint32_t c);
  void paintPoint(int32_t x, int32_t y, uint32_t c);
  bool selectionAllows(int32_t x, int32_t y) const;
  bool applyAnimationEdit(const SpriteEdit& edit);
  void settleAnimationSelection();
  // An empty document of that size with one "Background" layer.
  void startPicture(int32_t w, int32_t h, SharedPixels pixels);
  bool loadLayers(const SpriteMeta& meta);
  // Undo or redo with the document's bookkeeping.
  bool step(bool forward);
  void loadReference();
  // The current layer's pixels inside the selection's bounds (only the
  // selected ones when asked), cleared in the layer when asked.
  std::vector<uint32_t> boundsPixels(bool selectedOnly, bool clear);
  void transformSelection(int kind);
  void rotateSelection(bool clockwise);
  void transformAllLayers(int kind);
  void cropAllLayers(const PixelRect& r);
  SpriteAnimation* currentAnimationPtr();
  void commitCurrentAnimation(const SpriteEdit& edit);
  std::vector<uint32_t> compositeWithoutReference(int32_t referenceIndex) const;
};

// Ids for loaded layers or animations: kept where unique and not 0, others
// given the smallest free id from their position on.
std::vector<uint32_t> assignUniqueIds(const std::vector<int32_t>& ids);

// "Clear" for alpha 0, "#RRGGBB" when opaque, else "#RRGGBBAA".
std::string colourLabel(uint32_t colour);

// The reference setting's text: empty for id 0, else "id a b".
std::string referenceText(uint32_t id, int32_t a, int32_t b);

// Puts s over d with opacity a (0..1), in 32-bit floating point.
uint32_t blendOver(uint32_t s, float a, uint32_t d);
// Composites the visible layers into out (width-wide) inside the rectangle.
void compositeLayers(const std::vector<SpriteLayer>& layers, int32_t width, const PixelRect& rect,
                     std::vector<uint32_t>& out);

// A kind-5 edit whose before and after are both the layer's properties.
SpriteEdit layerEdit(const SpriteLayer& layer);
// A kind-10 edit whose before and after are both the animation.
SpriteEdit animationEdit(const SpriteAnimation& animation);

// The process-wide pixel clipboard picture.
struct PixelClipboard {
  SharedPixels pixels;
  int32_t width = 0;
  int32_t height = 0;
};
PixelClipboard& pixelClipboard();

}  // namespace klu::sprite
