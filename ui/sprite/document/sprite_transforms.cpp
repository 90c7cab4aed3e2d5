/*
 * Flips, turns, crops and trims the picture. Flips and turns work on the selection when there is
 * one and otherwise on all layers, while crop and trim always cut all layers. The public methods
 * drop floating pixels first, so that these take part, and then hand over to a helper that records
 * one change. Helpers that alter the picture's size also rebuild the composite and mark everything
 * dirty, because both depend on width and height.
 */
#include <algorithm>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

namespace {

enum Transform { kFlipH, kFlipV, kTurn180, kTurnRight, kTurnLeft };

}  // namespace

// Copies the pixels inside the selection's bounds, row by row. With selectedOnly, unselected
// places stay 0; with clear, each copied pixel is also erased from the layer, so this must run
// inside an open change.
std::vector<uint32_t> SpriteDocument::boundsPixels(bool selectedOnly, bool clear) {
  const PixelRect b = selection.bounds;
  std::vector<uint32_t> copy(size_t(b.width()) * size_t(b.height()), 0);
  for (int32_t y = b.y0; y < b.y1; ++y) {
    for (int32_t x = b.x0; x < b.x1; ++x) {
      if (selectedOnly && !selection.selected(x, y)) continue;
      copy[size_t(y - b.y0) * size_t(b.width()) + size_t(x - b.x0)] = pixel(x, y);
      if (clear) putPixel(x, y, 0);
    }
  }
  return copy;
}

// Flips and the half turn of the selected pixels on the current layer.
void SpriteDocument::transformSelection(int kind) {
  beginChange();
  const PixelRect b = selection.bounds;
  const int32_t bw = b.width(), bh = b.height();
  // Read in full before the first write, because a mirrored pixel's source may already have been
  // overwritten.
  const std::vector<uint32_t> copy = boundsPixels(true, false);
  for (int32_t y = b.y0; y < b.y1; ++y) {
    for (int32_t x = b.x0; x < b.x1; ++x) {
      if (!selection.selected(x, y)) continue;
      int32_t c = x - b.x0, r = y - b.y0;
      // Every kind but the vertical flip mirrors columns, and every kind but the horizontal flip
      // mirrors rows, so the half turn does both. In bounds 5 wide, column 1 reads from column 3.
      if (kind != kFlipV) c = bw - 1 - c;
      if (kind != kFlipH) r = bh - 1 - r;
      putPixel(x, y, copy[size_t(r) * size_t(bw) + size_t(c)]);
    }
  }
  endChange();
}

// Turns the whole rectangle of the bounds, unselected pixels included, and keeps its top-left
// corner in place. The width and height change places, so the result may cover pixels outside the
// old bounds.
void SpriteDocument::rotateSelection(bool clockwise) {
  beginChange();
  const PixelRect b = selection.bounds;
  const int32_t bw = b.width(), bh = b.height();
  const std::vector<uint32_t> copy = boundsPixels(false, true);
  for (int32_t r = 0; r < bh; ++r) {
    for (int32_t c = 0; c < bw; ++c) {
      const uint32_t p = copy[size_t(r) * size_t(bw) + size_t(c)];
      // Transparent pixels are not written, so what already lies under the turned block stays
      // visible there.
      if ((p & 255) == 0) continue;
      if (clockwise) {
        // In a block 3 wide and 2 high, the top-left pixel goes to column 1, row 0 when turned
        // clockwise and to column 0, row 2 the other way.
        putPixel(b.x0 + (bh - 1 - r), b.y0 + c, p);
      } else {
        putPixel(b.x0 + r, b.y0 + (bw - 1 - c), p);
      }
    }
  }
  selection = makeRectSelection({b.x0, b.y0, b.x0 + bh, b.y0 + bw}, width, height);
  endChange();
}

void SpriteDocument::transformAllLayers(int kind) {
  beginChange();
  history.layersTouched = true;
  const int32_t w = width, h = height;
  const bool turn = kind == kTurnRight || kind == kTurnLeft;
  for (SpriteLayer& l : layers) {
    const std::vector<uint32_t>& old = *l.pixels;
    // Quarter turns need a buffer with the sides swapped, and its row length is then h instead of
    // w.
    SharedPixels out = makePixels(turn ? h : w, turn ? w : h, 0);
    std::vector<uint32_t>& n = *out;
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t p = old[size_t(y) * size_t(w) + size_t(x)];
        switch (kind) {
          case kFlipH: n[size_t(y) * size_t(w) + size_t(w - 1 - x)] = p; break;
          case kFlipV: n[size_t(h - 1 - y) * size_t(w) + size_t(x)] = p; break;
          case kTurn180: n[size_t(h - 1 - y) * size_t(w) + size_t(w - 1 - x)] = p; break;
          // In a 4 × 2 picture the top-right pixel (3, 0) lands at row 3, column 1, index 7, when
          // turned right, and at index 0 when turned left.
          case kTurnRight: n[size_t(x) * size_t(h) + size_t(h - 1 - y)] = p; break;
          default: n[size_t(w - 1 - x) * size_t(h) + size_t(y)] = p; break;
        }
      }
    }
    l.pixels = std::move(out);
    ++l.version;
  }
  if (turn) {
    // Swapped only after the last layer, since the loop reads the old layout; the composite is
    // then sized from the new sides.
    std::swap(width, height);
    composite.assign(size_t(width) * size_t(height), 0);
    dirty = {};
  }
  markAllDirty();
  endChange();
}

void SpriteDocument::flipHorizontal() {
  dropFloating();
  if (selection.empty()) {
    transformAllLayers(kFlipH);
  } else {
    transformSelection(kFlipH);
  }
}

void SpriteDocument::flipVertical() {
  dropFloating();
  if (selection.empty()) {
    transformAllLayers(kFlipV);
  } else {
    transformSelection(kFlipV);
  }
}

void SpriteDocument::rotate(int32_t quarterTurns) {
  // Keeps the lowest two bits, so negative and large counts wrap: -1 becomes 3, a left turn, and 5
  // becomes 1.
  const int32_t q = quarterTurns & 3;
  if (q == 0) return;
  dropFloating();
  const int kind = q == 1 ? kTurnRight : q == 2 ? kTurn180 : kTurnLeft;
  if (selection.empty()) {
    transformAllLayers(kind);
  } else if (kind == kTurn180) {
    transformSelection(kind);
  } else {
    rotateSelection(kind == kTurnRight);
  }
}

// The rectangle must not be empty and must lie inside the picture, because rows are copied without
// a bounds check. width stays the old one until all layers are cut, as it is the row length of the
// source.
void SpriteDocument::cropAllLayers(const PixelRect& r) {
  beginChange();
  history.layersTouched = true;
  for (SpriteLayer& l : layers) {
    SharedPixels out = makePixels(r.width(), r.height(), 0);
    for (int32_t y = r.y0; y < r.y1; ++y) {
      const uint32_t* src = l.pixels->data() + size_t(y) * size_t(width);
      std::copy(src + r.x0, src + r.x1, out->data() + size_t(y - r.y0) * size_t(r.width()));
    }
    l.pixels = std::move(out);
    ++l.version;
  }
  width = r.width();
  height = r.height();
  composite.assign(size_t(width) * size_t(height), 0);
  dirty = {};
  markAllDirty();
  selection = {};
  endChange();
}

void SpriteDocument::cropToSelection() {
  if (selection.empty()) return;
  dropFloating();
  // Clipped to the picture, which cropAllLayers relies on.
  const PixelRect r = intersectRect(selection.bounds, {0, 0, width, height});
  if (r.empty()) return;
  cropAllLayers(r);
}

void SpriteDocument::trimToContent() {
  dropFloating();
  if (layers.empty() || width < 1 || height < 1) return;
  // Starts inside out, so the first visible pixel sets all four edges. If no layer has one, the
  // rectangle stays empty and nothing is cropped.
  PixelRect r{width, height, 0, 0};
  for (const SpriteLayer& l : layers) {
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t* row = l.pixels->data() + size_t(y) * size_t(width);
      for (int32_t x = 0; x < width; ++x) {
        if (row[x] & 255) r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
      }
    }
  }
  if (r.empty()) return;
  if (gridSize >= 2) {
    const int32_t g = gridSize;
    // Uses the last column and row that hold content, as x1 and y1 lie one past them. With a grid
    // of 16, content from 20 to 37 widens to 16 up to 48, or up to 40 in a picture 40 wide;
    // content ending at 31 stops at 32.
    const int32_t maxX = r.x1 - 1, maxY = r.y1 - 1;
    r.x0 -= r.x0 % g;
    r.y0 -= r.y0 % g;
    r.x1 = int32_t(std::min<int64_t>(int64_t(g) * (maxX / g + 1), width));
    r.y1 = int32_t(std::min<int64_t>(int64_t(g) * (maxY / g + 1), height));
  }
  if (r.width() == width && r.height() == height) return;
  cropAllLayers(r);
}

}  // namespace klu::sprite
