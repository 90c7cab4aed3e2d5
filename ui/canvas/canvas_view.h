// The common base of the pixel editors: an image of whole cells shown at a
// zoom level inside a canvas area, with a free pan under drags and momentum,
// zoom by Ctrl+wheel, pinch or trackpad, a checkerboard behind transparent
// pixels, a pixel grid, a cursor on the cell under the pointer, and the
// editor's pane header.
#pragma once

#include <cstdint>

#include "ui/memory/growable.h"
#include "ui/view/view.h"

namespace klu {

struct CanvasImage {
  int32_t x = 0, y = 0, width = 0, height = 0;
  const uint32_t* pixels = nullptr;
};

class CanvasView : public View {
 public:
  CanvasView();

  bool isScrolling() override;
  void stopScrolling() override;
  bool stepScroll(double time) override;

  float fitValue() const;
  void fitZoom();
  void updateOrigin();
  void zoomStep(int steps, float anchorX, float anchorY);
  bool cellAt(float x, float y, int* column, int* row) const;
  void trackHover(float x, float y);
  bool onCanvasInput(const KLUEvent* event);
  // An event the editor leaves to its canvas: the wheel and pinch pan and
  // zoom, leaving the pane drops the cell cursor, the rest goes to the view.
  bool onCanvasEvent(const KLUEvent* event);
  void beginPan(const KLUEvent* event);
  bool panMove(const KLUEvent* event);
  void updateBackdrop();
  CommandBuffer* drawCanvas(uint64_t key);
  void drawPixelGrid(CommandBuffer* list, float cellSize, int columns, int rows);
  void drawCellCursor(int cellWidth, int cellHeight);
  const CanvasImage* setImage(int x, int y, int width, int height, const uint32_t* pixels);
  int addToolElement(int command, int tag, const char* idText, const char* label, float left, float right,
                     uint32_t flags, int actions);
  void layoutPaneHeader(const char* title, float* rightLimit, float* leftLimit);
  void drawPaneHeader(CommandBuffer* list, const char* title, uint8_t icon, const char* detail);
  float drawStatus(CommandBuffer* list, float x, float y, float width, unsigned role, const char* text,
                   uint32_t colour, float maxHeight);
  // "800 %" at zoom 8; the text lives until the next call.
  static const char* zoomLabel(float zoom);

  TextBuffer badge;
  float headerHeight = 32;
  Rect canvasArea;
  int32_t imageWidth = 16, imageHeight = 16;
  int32_t contentLeft = 0, contentTop = 0, contentRight = 0, contentBottom = 0;
  float zoom = 0;
  float zoomRemainder = 0;
  float panX = 0, panY = 0;
  float originX = 0, originY = 0;
  uint8_t hovering = 0;
  int32_t hoverColumn = 0, hoverRow = 0;
  uint8_t panDragging = 0;
  float lastPanX = 0, lastPanY = 0;
  uint8_t canvasPanPhase = 1;
  ScrollState panScroll;
  Growable<uint32_t> backdropPixels;
  int32_t backdropColumns = 0, backdropRows = 0;
  float squareSize = 4;
  int32_t backdropGeneration = 0;
  uint64_t backdropKey = 0;
  CanvasImage image;

 private:
  void applyZoom(float newZoom, float anchorX, float anchorY);
  void applyRemainder(const KLUEvent* event);
  bool panBy(const KLUEvent& scroll);
  bool hasContentBounds() const { return contentLeft < contentRight && contentTop < contentBottom; }
};

// The zoom levels, smallest first.
constexpr float kZoomLevels[19] = {0.125f, 0.25f, 0.5f, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48, 64};
void canvasBackdropColours(const uint32_t* theme, uint32_t* light, uint32_t* dark);
// Opens the canvas editors' pane menu under the element.
void openPaneMenu(View& view, const Element& element);

}  // namespace klu
