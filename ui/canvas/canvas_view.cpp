/*
 * Shows a zoomable, pannable image area with a checkered backdrop, plus the pane header and status
 * text around it. Zoom and pan are the state: updateOrigin turns them into the screen position of
 * the image's top left corner, which hit tests and drawing read. Input changes zoom or pan and
 * sets redraw; drawCanvas then brings the origin and the backdrop up to date before it records the
 * layer. A zoom of 0 or less means not fitted yet, and updateOrigin fits it on first use.
 */
#include "ui/canvas/canvas_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "project/app_settings/app_settings.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

constexpr int kLevelCount = 19;
// The amount of logarithmic zoom that makes one level step when zoom snaps to levels; a factor of
// about 1.2.
constexpr float kSnapStep = 0.18f;
const ScrollBounds kFreeAxis{0, 0, 0, 0, 0};

// The largest level not above z; the first level below 0.25.
int levelIndex(float z) {
  int index = 0;
  for (int i = 0; i < kLevelCount; ++i) {
    // The last match wins, so the level table must be in ascending order.
    if (kZoomLevels[i] <= z) index = i;
  }
  return z < 0.25f ? 0 : index;
}

const char* translated(const char* english) { return l10n_text(english); }

}  // namespace

// An empty badge is what drawPaneHeader takes as no badge to draw.
CanvasView::CanvasView() { badge.set(""); }

bool CanvasView::isScrolling() { return panScroll.animating() || scroll.animating(); }

void CanvasView::stopScrolling() {
  panScroll.stop();
  scroll.stop();
}

// Scales the content bounds, or else the image, to 85 percent of the tighter side and rounds down
// to a level. An area of 800 by 600 and an image of 64 by 64 give 0.85 * 9.375, about 7.97, before
// rounding.
float CanvasView::fitValue() const {
  float cw = hasContentBounds() ? float(contentRight - contentLeft) : float(imageWidth);
  float ch = hasContentBounds() ? float(contentBottom - contentTop) : float(imageHeight);
  // Without an area or content there is nothing to divide by, so the zoom is 1.
  if (canvasArea.width() <= 0 || canvasArea.height() <= 0 || cw < 1 || ch < 1) return 1;
  float g = 0.85f * std::min(canvasArea.width() / cw, canvasArea.height() / ch);
  return kZoomLevels[levelIndex(g)];
}

void CanvasView::fitZoom() {
  zoom = fitValue();
  zoomRemainder = panX = panY = 0;
  redraw = 1;
}

// Puts the content's centre on the area's centre, shifted by the pan, and floors the result to
// whole units. With an area from 0 to 800, an image 64 wide, zoom 4 and no pan, originX is 400 - 4
// * 32 = 272.
void CanvasView::updateOrigin() {
  if (zoom <= 0) fitZoom();
  float cx = hasContentBounds() ? (contentLeft + contentRight) / 2.0f : imageWidth / 2.0f;
  float cy = hasContentBounds() ? (contentTop + contentBottom) / 2.0f : imageHeight / 2.0f;
  originX = std::floor((canvasArea.left + canvasArea.right) / 2 - zoom * cx + panX);
  originY = std::floor((canvasArea.top + canvasArea.bottom) / 2 - zoom * cy + panY);
}

// Example for one axis: the area's centre is 400, the image 64 wide, the origin 272, the anchor
// 300, and zoom goes from 4 to 8. The centred origin at zoom 8 is 144, so the pan becomes 300 - 28
// * 2 - 144 = 100 and the origin 244. Image point 7 lies at 300 before and after.
void CanvasView::applyZoom(float newZoom, float anchorX, float anchorY) {
  // The old origin must be current before it is saved, and this call also fits an unset zoom, by
  // which the pan formula divides.
  updateOrigin();
  float z0 = zoom, ox = originX, oy = originY;
  zoom = newZoom;
  // With no pan, the next updateOrigin yields the centred origin that the new pan is measured
  // from.
  panX = panY = 0;
  updateOrigin();
  // The image point under the anchor stays under it.
  panX = anchorX - (anchorX - ox) * newZoom / z0 - originX;
  panY = anchorY - (anchorY - oy) * newZoom / z0 - originY;
  updateOrigin();
  redraw = 1;
}

void CanvasView::zoomStep(int steps, float anchorX, float anchorY) {
  if (zoom <= 0) updateOrigin();
  // The small addition keeps a zoom that rounding left just below a level from counting as the
  // level beneath. The clamp holds steps at either end of the table.
  int index = std::clamp(levelIndex(zoom + 0.0001f) + steps, 0, kLevelCount - 1);
  if (kZoomLevels[index] == zoom) return;
  applyZoom(kZoomLevels[index], anchorX, anchorY);
}

bool CanvasView::cellAt(float x, float y, int* column, int* row) const {
  if (zoom <= 0) return false;
  // Floor, not truncation: half a cell left of the image gives -1, where a plain cast would give
  // column 0. The outputs are written even for a point outside the image, but not when the zoom is
  // unset.
  int c = static_cast<int>(std::floor((x - originX) / zoom)), r = static_cast<int>(std::floor((y - originY) / zoom));
  *column = c;
  *row = r;
  return c >= 0 && c < imageWidth && r >= 0 && r < imageHeight;
}

void CanvasView::trackHover(float x, float y) {
  int c = 0, r = 0;
  // The area is tested as well as the cell, because a zoomed image can reach beyond the visible
  // area.
  bool on = x >= canvasArea.left && x < canvasArea.right && y >= canvasArea.top && y < canvasArea.bottom &&
            cellAt(x, y, &c, &r);
  // Moving within one cell asks for no redraw; only entering, leaving or changing the cell does.
  if (on != bool(hovering) || (on && (c != hoverColumn || r != hoverRow))) redraw = 1;
  hovering = on;
  if (on) {
    hoverColumn = c;
    hoverRow = r;
  }
}

// Spends the gathered zoom around the pointer, or around the area's centre when the pointer is
// outside it.
void CanvasView::applyRemainder(const KLUEvent* e) {
  bool inArea = canvasArea.contains(e->x, e->y);
  float ax = inArea ? e->x : (canvasArea.left + canvasArea.right) / 2;
  float ay = inArea ? e->y : (canvasArea.top + canvasArea.bottom) / 2;
  if (zoom <= 0) updateOrigin();
  if (!settings::value(settings::kPixelSnapZoom)) {
    // The remainder is a logarithm, so adding amounts multiplies their factors, and exp turns the
    // sum back into one factor.
    float next = std::clamp(zoom * std::exp(zoomRemainder), 0.125f, 64.0f);
    zoomRemainder = 0;
    if (next != zoom) applyZoom(next, ax, ay);
    return;
  }
  int steps = 0;
  // Whole steps are taken and the rest is kept for later events: 0.5 gives two steps and leaves
  // 0.14. Slow gestures thus still add up to a step.
  while (zoomRemainder > kSnapStep) {
    zoomRemainder -= kSnapStep;
    ++steps;
  }
  while (zoomRemainder < -kSnapStep) {
    zoomRemainder += kSnapStep;
    --steps;
  }
  if (steps) zoomStep(steps, ax, ay);
}

bool CanvasView::panBy(const KLUEvent& e) {
  // The scroller works with offsets that run against the pan, so the sign is flipped on the way in
  // and out.
  float x = -panX, y = -panY;
  bool taken = panScroll.handleEvent(e, &x, &y, kFreeAxis, kFreeAxis);
  if (-x != panX || -y != panY) {
    panX = -x;
    panY = -y;
    redraw = 1;
  }
  return taken;
}

bool CanvasView::onCanvasInput(const KLUEvent* e) {
  if (!e) return false;
  if (e->type == kEventZoom) {
    float d = e->dx;
    // A delta of 0.25 stands for a factor of 1.25. From -0.9 down the factor is held at 0.1,
    // because the logarithm of zero or less has no usable value.
    zoomRemainder += d > -0.9f ? std::log(1 + d) : std::log(0.1f);
    applyRemainder(e);
    return true;
  }
  // Zoom events were taken wherever they happened, but a scroll outside the canvas area is left to
  // the caller.
  if (e->type != kEventScroll || !canvasArea.contains(e->x, e->y)) return false;
  if (e->modifiers & kModPrimary) {
    // With the primary modifier a scroll zooms instead of panning; a dy of 50 adds 0.5 to the
    // remainder.
    zoomRemainder += 0.01f * e->dy;
    applyRemainder(e);
    return true;
  }
  panBy(*e);
  return true;
}

bool CanvasView::onCanvasEvent(const KLUEvent* e) {
  switch (e->type) {
    case kEventScroll:
    case kEventZoom:
      return onCanvasInput(e) || View::onInput(e);
    case kEventPointerLeft:
      if (hovering) {
        hovering = 0;
        redraw = 1;
      }
      return View::onInput(e);
    default:
      return View::onInput(e);
  }
}

void CanvasView::beginPan(const KLUEvent* e) {
  panDragging = 1;
  lastPanX = e->x;
  lastPanY = e->y;
  // Phase 1 marks the first scroll of the drag; panMove goes on with 2 and ends with 3.
  canvasPanPhase = 1;
}

// Rewrites pointer moves as scroll events, so that a drag runs through the same scroller as a
// wheel or trackpad. Needs beginPan first for the last position and the phase.
bool CanvasView::panMove(const KLUEvent* e) {
  KLUEvent s = *e;
  s.type = kEventScroll;
  s.dx = e->x - lastPanX;
  s.dy = e->y - lastPanY;
  lastPanX = e->x;
  lastPanY = e->y;
  // An ending event that brings no movement skips this step and sends only the closing scroll
  // below.
  if (e->type == kEventPointerDrag || s.dx != 0 || s.dy != 0) {
    s.scrollPhase = canvasPanPhase;
    panBy(s);
    canvasPanPhase = 2;
  }
  // Any event other than a drag ends the pan, with a last scroll of zero distance in phase 3.
  if (e->type != kEventPointerDrag) {
    panDragging = 0;
    s.dx = s.dy = 0;
    s.scrollPhase = 3;
    panBy(s);
  }
  return true;
}

bool CanvasView::stepScroll(double time) {
  View::stepScroll(time);
  if (!panScroll.animating()) return false;
  float x = -panX, y = -panY;
  bool moved = panScroll.step(time, &x, &y, kFreeAxis, kFreeAxis);
  if (-x != panX || -y != panY) {
    panX = -x;
    panY = -y;
    redraw = 1;
  }
  return moved;
}

void canvasBackdropColours(const uint32_t* theme, uint32_t* light, uint32_t* dark) {
  *light = theme[kSurface] | 0xFF;
  *dark = blendOver(theme[kFillPressed], *light);
}

void CanvasView::updateBackdrop() {
  uint64_t key = hashValue(kFnv1aOffsetBasis, zoom);
  key = hashValue(key, imageWidth);
  key = hashValue(key, imageHeight);
  key = hashValue(key, dark);
  // The pixels depend on the zoom, the image size and the dark flag, so they are rebuilt only when
  // one of these moves. The count test forces the first build.
  if (key == backdropKey && backdropPixels.count) return;
  // Each backdrop pixel stands for one square, half an image pixel wide but at least 4 units. At
  // zoom 32 an image 16 wide has squares of 16 and 32 columns; at zoom 2 the squares are 4 and
  // there are 8 columns.
  float s = std::max(zoom * 0.5f, 4.0f);
  backdropColumns = std::max(1, static_cast<int>(std::ceil(zoom * imageWidth / s)));
  backdropRows = std::max(1, static_cast<int>(std::ceil(zoom * imageHeight / s)));
  uint32_t light, darkColour;
  canvasBackdropColours(theme, &light, &darkColour);
  backdropPixels.allocator = allocator;
  backdropPixels.clear();
  backdropPixels.reserve(uint64_t(backdropColumns) * uint64_t(backdropRows));
  for (int r = 0; r < backdropRows; ++r) {
    for (int c = 0; c < backdropColumns; ++c) backdropPixels.push((c + r) % 2 == 0 ? light : darkColour);
  }
  squareSize = s;
  backdropKey = key;
  ++backdropGeneration;
}

CommandBuffer* CanvasView::drawCanvas(uint64_t editorKey) {
  // The zoom is fitted before the backdrop is built for it.
  updateOrigin();
  updateBackdrop();
  Rect visible{std::max(canvasArea.left, originX), std::max(canvasArea.top, originY),
               std::min(canvasArea.right, originX + zoom * imageWidth),
               std::min(canvasArea.bottom, originY + zoom * imageHeight)};
  // When the image lies wholly outside the area, the right edge would fall before the left; this
  // makes the rectangle empty instead of inverted.
  visible.right = std::max(visible.right, visible.left);
  visible.bottom = std::max(visible.bottom, visible.top);
  uint64_t key = hashValue(kFnv1aOffsetBasis, originX);
  key = hashValue(key, originY);
  key = hashValue(key, backdropKey);
  // The editor's key is mixed in so that a change in its own content also marks the layer as
  // changed.
  key = hashValue(key, editorKey);
  bool changed;
  CommandBuffer* list = layer(1, key, 0, &visible, &changed);
  if (changed) {
    // Rounding up the square count can make the backdrop overhang the image; the visible rectangle
    // given to the layer ends at the image's edge.
    list->image(originX, originY, originX + backdropColumns * squareSize, originY + backdropRows * squareSize, 2);
  }
  return list;
}

void CanvasView::drawPixelGrid(CommandBuffer* list, float cell, int columns, int rows) {
  int v = settings::value(settings::kPixelGrid);
  // The setting doubles the smallest cell that gets a grid: 1 needs cells of 4 units, 2 needs 8.
  // At 0 or less the grid is off.
  if (v <= 0 || cell < float(2 << v)) return;
  // Keeps the theme's colour but replaces its alpha, the low byte, with about 30 percent.
  uint32_t colour = (theme[kTextTertiary] & 0xFFFFFF00u) | 0x4D;
  for (int i = 0; i <= columns; ++i) list->line(i * cell, 0, i * cell, rows * cell, 0.5f, colour);
  for (int i = 0; i <= rows; ++i) list->line(0, i * cell, columns * cell, i * cell, 0.5f, colour);
}

void CanvasView::drawCellCursor(int cellWidth, int cellHeight) {
  if (!hovering || touchNow()) return;
  CommandBuffer* list = frameLayer(5, 0, &canvasArea);
  if (zoom < 2 || cellWidth <= 0 || cellHeight <= 0) return;
  // Snaps the hovered pixel to the start of its block: column 13 with blocks of 8 gives 8.
  int bx = hoverColumn - hoverColumn % cellWidth, by = hoverRow - hoverRow % cellHeight;
  float x0 = originX + bx * zoom, y0 = originY + by * zoom, x1 = x0 + cellWidth * zoom, y1 = y0 + cellHeight * zoom;
  // Two nested frames in the ground and text colours keep the cursor visible over light and dark
  // pixels.
  list->rectMarked(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0, theme[kGround]);
  list->rectMarked(x0, y0, x1, y1, 0, theme[kText]);
}

const CanvasImage* CanvasView::setImage(int x, int y, int w, int h, const uint32_t* pixels) {
  // A refused call leaves the image stored earlier as it was. An accepted one overwrites it, so
  // pointers returned before show the new values.
  if (w <= 0 || h <= 0 || !pixels) return nullptr;
  image = CanvasImage{x, y, w, h, pixels};
  return &image;
}

int CanvasView::addToolElement(int command, int tag, const char* idText, const char* label, float left, float right,
                               uint32_t flags, int actions) {
  float rowHeight = uiMetrics(touch)[0];
  float top = std::floor((headerHeight - rowHeight) * 0.5f);
  int e = elements.add(-1, kRoleButton, idText, label, left, top, right, top + rowHeight, actions);
  elements[e].group = 20;
  elements[e].command = command;
  elements[e].tag = tag;
  elements[e].flags = flags;
  return e;
}

void CanvasView::layoutPaneHeader(const char* title, float* rightLimit, float* leftLimit) {
  // Inside a pane no header elements are added, and drawPaneHeader, which looks them up, then
  // draws neither the chip nor the More button.
  if (pane) {
    *rightLimit = width - 4;
    *leftLimit = 6;
    return;
  }
  Painter p(nullptr, theme, measure, touch);
  float i = uiMetrics(touch)[2], w = p.measureString(uiStrongFont(touch), title).width, r = uiMetrics(touch)[0];
  // Left margin, inset, icon, gap, title, gap, arrow of 9 and inset. drawPaneHeader places its
  // parts by the same numbers, so the two must change together.
  float chipRight = 6 + 8 + i + 6 + w + 6 + 9 + 6;
  addToolElement(1, 0, "pane.kind", title, 6, chipRight, 8, kActionPress);
  addToolElement(2, 0, "pane.more", translated("More"), width - 4 - r, width - 4, 8, kActionPress);
  *rightLimit = width - 4 - r - 4;
  *leftLimit = chipRight + 6;
}

void CanvasView::drawPaneHeader(CommandBuffer* list, const char* title, uint8_t icon, const char* detail) {
  Painter p(list, theme, measure, touch);
  list->rect(0, 0, width, headerHeight, 0, theme[kSurface]);
  list->rect(0, headerHeight - 1, width, headerHeight, 0, theme[kSeparator]);
  float x = 12, i = uiMetrics(touch)[2], middle = headerHeight / 2;
  if (const Element* chip = findElement(1, 0)) {
    ElementState s = elementState(*chip);
    const Rect& r = chip->rect;
    if (s.pressed || s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
    if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    float cy = (r.top + r.bottom) / 2;
    drawIcon(list, icon, r.left + 8 + i / 2, cy, i, theme[kTextSecondary]);
    FontSpec strong = uiStrongFont(touch);
    p.text(r.left + 8 + i + 6, p.centredBaseline(strong, r.top, r.bottom), strong, 0, title, theme[kTextSecondary]);
    drawIcon(list, 31, r.right - 6 - 4.5f, cy, 9, theme[kTextSecondary]);
    x = r.right + 6;
  }
  FontSpec font4 = uiFont(4, touch);
  if (badge.c_str()[0]) {
    float half = touch ? 15 : 11, w = p.measureString(font4, badge.c_str()).width;
    list->rect(x, middle - half, x + w + 20, middle + half, half, theme[kFill]);
    p.text(x + 10, p.centredBaseline(font4, middle - half, middle + half), font4, 0, badge.c_str(), theme[kText]);
    // The pill is 20 wider than its text, and 8 more separate it from the detail.
    x += w + 28;
  }
  if (detail && *detail) {
    FontSpec font5 = uiFont(5, touch);
    p.text(x, p.centredBaseline(font5, 0, headerHeight), font5, 0, detail, theme[kTextSecondary]);
  }
  if (const Element* more = findElement(2, 0)) {
    const Rect& r = more->rect;
    p.button(r.left, r.top, r.right, r.bottom, 4, "", 17, elementState(*more), false);
  }
}

float CanvasView::drawStatus(CommandBuffer* list, float x, float y, float w, unsigned role, const char* text,
                             uint32_t colour, float maxHeight) {
  if (!text) return 0;
  Painter p(list, theme, measure, touch);
  FontSpec font = uiFont(role, touch);
  TextMetrics m = p.measureString(font, "Ag");
  float lineHeight = m.ascent + m.descent + 3;
  uint32_t starts[12], lengths[12];
  unsigned lines = wrapLines(p, font, text, w, starts, lengths, 12);
  unsigned shown = lines;
  // The last line needs no gap of 3 below it, hence the addition: a line height of 18 and a limit
  // of 51 allow 54 / 18 = 3 lines. At least one line is shown, and a limit of 0 or less means
  // none.
  if (maxHeight > 0) shown = std::min(lines, std::max(1u, static_cast<unsigned>(std::floor((maxHeight + 3) / lineHeight))));
  for (unsigned k = 0; k < shown; ++k) {
    float baseline = y + m.ascent + k * lineHeight;
    if (k + 1 == shown && shown < lines) {
      char buffer[512];
      // The last visible line is cut from the whole remaining text, so its ellipsis stands for the
      // hidden lines too.
      list->text(x, baseline, font, 0, ellipsize(p, font, text + starts[k], w, buffer, sizeof buffer), colour);
    } else {
      list->textN(x, baseline, fontStyle(font), fontSize(font), 0, text + starts[k], lengths[k], colour);
    }
  }
  return lineHeight * static_cast<float>(shown);
}

const char* CanvasView::zoomLabel(float z) {
  // One buffer serves every call, so a label must be used before the next one is made. A zoom of
  // 0.125 reads "13 %", as lround rounds halves away from zero.
  static char label[32];
  std::snprintf(label, sizeof label, "%ld %%", std::lround(z * 100));
  return label;
}

void openPaneMenu(View& view, const Element& element) {
  const MenuRow rows[] = {{9000, 0, kMenuRowEnabled, translated("Split Right")},
                          {9001, 0, kMenuRowEnabled, translated("Split Below")},
                          {9002, 0, kMenuRowEnabled, translated("Change View")},
                          {0, 0, kMenuRowSeparator, ""},
                          {9003, 0, kMenuRowEnabled, translated("Close Pane")}};
  // The count includes the separator row and must follow the table above.
  view.openMenu(rows, 5, element.rect.left, element.rect.bottom);
}

}  // namespace klu
