/*
 * Turns one pointer drag into edits of a SpriteDocument. begin stores the tool, mode and press
 * position and does the tool's first step, move applies later positions, and end or cancel
 * finishes the stroke. Those later calls return at once when active is false, which is how a tool
 * that completes at the press, such as Fill, ends its stroke early. For the painting tools begin
 * opens a change on the document, and end or cancel closes it.
 */
#include "ui/sprite/sprite_stroke.h"

#include <algorithm>
#include <cstdlib>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

namespace {

// Copying a selection shares its mask through the pointer, so the bytes are cloned before add or
// subtract writes to them. Otherwise the caller's base, such as savedSelection, would change with
// each move of a marquee. An empty base returns before its mask is dereferenced.
SpriteSelection combined(const SpriteSelection& base, const SpriteSelection& mask, uint8_t mode) {
  if (mode == kStrokeReplace) return mask;
  if (base.empty()) return mode == kStrokeAdd ? mask : SpriteSelection{};
  SpriteSelection s = base;
  s.mask = std::make_shared<std::vector<uint8_t>>(*base.mask);
  if (mode == kStrokeAdd) {
    s.add(mask);
  } else {
    s.subtract(mask);
  }
  return s;
}

// The inner max keeps the upper bound at 0 for a size of 0, since std::clamp is undefined when the
// bounds are reversed.
int32_t clampTo(int32_t v, int32_t size) { return std::clamp(v, 0, std::max(size - 1, 0)); }

}  // namespace

// True for the tools whose change stays open after begin. Fill is left out because begin has
// already cleared active for it.
bool SpriteStroke::paints() const {
  return tool == kToolPencil || tool == kToolEraser || tool == kToolLine || tool == kToolRectangle ||
         tool == kToolCircle;
}

void SpriteStroke::pick(SpriteDocument& doc, int32_t x, int32_t y) {
  doc.recomposite();
  const uint32_t c = doc.compositePixel(x, y);
  if ((c & 0xFF) != 0) doc.colour = c;
}

// Records where the floating pixels sit at the press. Later moves add the whole pointer offset to
// this origin: origin 4, press at 10 and pointer at 13 give 7.
void SpriteStroke::startMove(SpriteDocument& doc) {
  moving = true;
  originX = doc.floating.x;
  originY = doc.floating.y;
}

void SpriteStroke::begin(SpriteDocument& doc, uint8_t t, uint8_t m, int32_t x, int32_t y) {
  tool = t;
  mode = m;
  active = true;
  startX = lastX = x;
  startY = lastY = y;
  hasPlotted = hasPrevious = restorable = moving = false;
  switch (tool) {
    case kToolSelect:
      // Saved before anything changes, so that cancel can restore it and dragMarquee can combine
      // with it. In the add and subtract modes nothing more happens until the pointer moves.
      savedSelection = doc.selection;
      if (mode != kStrokeReplace) break;
      if (!doc.selection.selected(x, y)) {
        doc.dropFloating();
        doc.setSelection(makeRectSelection({x, y, x + 1, y + 1}, doc.width, doc.height));
      } else {
        if (!doc.floating.pixels) doc.liftSelection();
        startMove(doc);
      }
      break;
    case kToolMagicWand:
      doc.dropFloating();
      doc.setSelection(combined(doc.selection, wandMask(doc, x, y), mode));
      active = false;
      break;
    case kToolMove:
      if (!doc.selection.empty() && !doc.floating.pixels) doc.liftSelection();
      if (doc.floating.pixels) {
        startMove(doc);
      } else {
        active = false;
      }
      break;
    case kToolPencil:
      doc.pushRecentColour(doc.colour);
      doc.beginChange();
      doc.setPixel(x, y, doc.colour);
      hasPlotted = true;
      plottedX = x;
      plottedY = y;
      doc.recountCells();
      break;
    case kToolEraser:
      doc.beginChange();
      doc.setPixel(x, y, doc.backgroundColour);
      doc.recountCells();
      break;
    case kToolFill:
      doc.fill(x, y, doc.colour);
      active = false;
      break;
    case kToolLine:
    case kToolRectangle:
    case kToolCircle:
      doc.beginChange();
      break;
    case kToolEyedropper:
      pick(doc, x, y);
      break;
    default:
      active = false;
      break;
  }
}

void SpriteStroke::move(SpriteDocument& doc, int32_t x, int32_t y) {
  if (!active || (x == lastX && y == lastY)) return;
  switch (tool) {
    case kToolSelect:
      dragMarquee(doc, x, y);
      break;
    case kToolMove:
      doc.moveFloatingTo(x + originX - startX, y + originY - startY);
      break;
    case kToolPencil:
      drawPencil(doc, x, y);
      break;
    case kToolEraser:
      forEachLinePixel(lastX, lastY, x, y, [&](int32_t px, int32_t py) { doc.setPixel(px, py, doc.backgroundColour); });
      doc.recountCells();
      break;
    case kToolLine:
    case kToolRectangle:
    case kToolCircle:
      drawShape(doc, x, y);
      break;
    case kToolEyedropper:
      pick(doc, x, y);
      break;
    default:
      break;
  }
  // Updated last, because the pencil and eraser draw from the previous position to the new one.
  lastX = x;
  lastY = y;
}

void SpriteStroke::dragMarquee(SpriteDocument& doc, int32_t x, int32_t y) {
  if (moving) {
    doc.moveFloatingTo(x + originX - startX, y + originY - startY);
    return;
  }
  // Turns two drag ends into a half-open range inside the picture that is never empty. With size
  // 16, ends 2 and 5 give 2 to 6, ends 20 and 25 give 15 to 16, and two negative ends give 0 to 1.
  auto span = [](int32_t a, int32_t b, int32_t size, int32_t* lo, int32_t* hi) {
    *lo = clampTo(std::min(a, b), size);
    const int32_t top = std::max(a, b);
    *hi = top < 0 ? 1 : clampTo(top, size) + 1;
  };
  PixelRect r;
  span(startX, x, doc.width, &r.x0, &r.x1);
  span(startY, y, doc.height, &r.y0, &r.y1);
  // Combines with the selection from the press, not the current one, so shrinking the marquee
  // undoes what its larger size did.
  doc.setSelection(combined(savedSelection, makeRectSelection(r, doc.width, doc.height), mode));
}

void SpriteStroke::drawPencil(SpriteDocument& doc, int32_t x, int32_t y) {
  if (!doc.pixelPerfect) {
    forEachLinePixel(lastX, lastY, x, y, [&](int32_t px, int32_t py) { doc.setPixel(px, py, doc.colour); });
  } else {
    bool first = true;
    forEachLinePixel(lastX, lastY, x, y, [&](int32_t px, int32_t py) {
      if (!first) plotPixelPerfect(doc, px, py);
      first = false;
    });
  }
  doc.recountCells();
}

// Draws one pixel and removes the corner of an L-shaped step. With previous (5, 5), plotted (6, 5)
// and new (6, 6), the pixel (6, 5) gets underColour back and only the diagonal remains. previous
// then stays at (5, 5), so the next pixel is tested against the diagonal step.
void SpriteStroke::plotPixelPerfect(SpriteDocument& doc, int32_t x, int32_t y) {
  if (hasPlotted && x == plottedX && y == plottedY) return;
  if (!hasPrevious && hasPlotted) {
    hasPrevious = true;
    previousX = plottedX;
    previousY = plottedY;
  } else if (hasPrevious && hasPlotted) {
    const bool near = std::abs(x - previousX) <= 1 && std::abs(y - previousY) <= 1 && std::abs(x - plottedX) <= 1 &&
                      std::abs(y - plottedY) <= 1 && std::abs(plottedX - previousX) <= 1 &&
                      std::abs(plottedY - previousY) <= 1;
    const bool corner = (x == plottedX && plottedY == previousY && y != plottedY && plottedX != previousX) ||
                        (y == plottedY && plottedX == previousX && plottedY != previousY && x != plottedX);
    if (near && corner) {
      if (restorable) doc.setPixel(plottedX, plottedY, underColour);
      // Read before painting, or the colour put back later would be the stroke's own.
      underColour = doc.pixel(x, y);
      restorable = true;
      doc.setPixel(x, y, doc.colour);
      plottedX = x;
      plottedY = y;
      return;
    }
    previousX = plottedX;
    previousY = plottedY;
  }
  underColour = doc.pixel(x, y);
  restorable = true;
  doc.setPixel(x, y, doc.colour);
  hasPlotted = true;
  plottedX = x;
  plottedY = y;
}

void SpriteStroke::drawShape(SpriteDocument& doc, int32_t x, int32_t y) {
  // Takes back the shape drawn for the last pointer position, so that only the newest one remains
  // in the open change.
  doc.history.revertPixels(doc);
  auto plot = [&](int32_t px, int32_t py) { doc.setPixel(px, py, doc.colour); };
  if (tool == kToolLine) {
    forEachLinePixel(startX, startY, x, y, plot);
  } else if (tool == kToolRectangle) {
    forEachRectOutlinePixel(startX, startY, x, y, plot);
  } else {
    forEachCirclePixel(startX, startY, x, y, plot);
  }
  doc.recountCells();
}

void SpriteStroke::end(SpriteDocument& doc) {
  if (!active) return;
  active = false;
  if (paints()) {
    doc.endChange();
  } else if (tool == kToolSelect && !moving && doc.selection.empty()) {
    doc.setSelection({});
  }
}

void SpriteStroke::cancel(SpriteDocument& doc) {
  if (!active) return;
  active = false;
  if (paints()) {
    doc.cancelChange();
  } else if (tool == kToolSelect && !moving) {
    doc.setSelection(savedSelection);
  } else if (tool == kToolSelect || tool == kToolMove) {
    doc.moveFloatingTo(originX, originY);
  }
}

// Fills span by span from a stack of seeds. The mask doubles as the visited record, so a seed
// pushed twice is dropped when it is popped.
SpriteSelection wandMask(const SpriteDocument& doc, int32_t x, int32_t y) {
  const int32_t w = doc.width, h = doc.height;
  if (x < 0 || y < 0 || x >= w || y >= h || doc.layers.empty()) return {};
  SpriteSelection s;
  s.mask = std::make_shared<std::vector<uint8_t>>(size_t(w) * size_t(h), 0);
  s.maskWidth = w;
  s.maskHeight = h;
  std::vector<uint8_t>& mask = *s.mask;
  const uint32_t target = doc.pixel(x, y);
  auto fits = [&](int32_t px, int32_t py) {
    return !mask[size_t(py) * size_t(w) + size_t(px)] && doc.pixel(px, py) == target;
  };
  // Each pixel joins one span and pushes at most two neighbours, so no more than 2 * w * h + 1
  // seeds are pushed and the size tests below drop none. A 3 by 3 picture has room for 22 and
  // pushes at most 19.
  const size_t room = 2 * size_t(w) * size_t(h) + 4;
  std::vector<std::pair<int32_t, int32_t>> stack;
  stack.reserve(std::min<size_t>(room, 4096));
  stack.push_back({x, y});
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (!fits(px, py)) continue;
    int32_t left = px, right = px;
    while (left > 0 && fits(left - 1, py)) --left;
    while (right < w - 1 && fits(right + 1, py)) ++right;
    for (int32_t i = left; i <= right; ++i) mask[size_t(py) * size_t(w) + size_t(i)] = 1;
    for (int32_t i = left; i <= right; ++i) {
      if (py > 0 && fits(i, py - 1) && stack.size() < room) stack.push_back({i, py - 1});
      if (py < h - 1 && fits(i, py + 1) && stack.size() < room) stack.push_back({i, py + 1});
    }
  }
  // The mask was written directly, so the bounds still have to be derived from it.
  s.recomputeBounds();
  return s;
}

}  // namespace klu::sprite
