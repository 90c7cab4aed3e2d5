/*
 * Keeps the selection and the floating pixels, a block lifted from the current layer or pasted,
 * which hovers above the picture until it is dropped. Lifting or pasting fills the floating block,
 * moving shifts it together with the selection, and dropping writes it into the layer through
 * putPixel. Operations that need settled pixels call dropFloating first, before they open their
 * own change. Copy, cut and paste share one clipboard between all documents.
 */
#include <algorithm>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

PixelClipboard& pixelClipboard() {
  static PixelClipboard clipboard;
  return clipboard;
}

// An empty selection is stored as a default one, so no stale bounds or mask stay behind.
void SpriteDocument::setSelection(const SpriteSelection& s) { selection = s.empty() ? SpriteSelection{} : s; }

void SpriteDocument::selectAll() {
  dropFloating();
  selection = makeRectSelection({0, 0, width, height}, width, height);
}

void SpriteDocument::clearSelection() {
  dropFloating();
  selection = {};
}

void SpriteDocument::invertSelection() {
  dropFloating();
  SpriteSelection s = selection;
  s.invert(width, height);
  setSelection(s);
}

void SpriteDocument::deleteSelection() {
  if (selection.empty()) return;
  beginChange();
  // Floating pixels are thrown away without being stamped. Those that came from liftSelection
  // already left transparent pixels behind, so nothing in the layer needs clearing.
  if (floating.pixels) {
    floating = {};
  } else {
    const PixelRect b = selection.bounds;
    for (int32_t y = b.y0; y < b.y1; ++y) {
      for (int32_t x = b.x0; x < b.x1; ++x) {
        if (selection.selected(x, y)) putPixel(x, y, 0);
      }
    }
  }
  selection = {};
  endChange();
}

void SpriteDocument::fillSelection() {
  if (selection.empty()) return;
  // Dropped before the fill so that the colour covers the stamped pixels; dropFloating leaves the
  // selection as it is.
  dropFloating();
  beginChange();
  const PixelRect b = selection.bounds;
  for (int32_t y = b.y0; y < b.y1; ++y) {
    for (int32_t x = b.x0; x < b.x1; ++x) {
      if (selection.selected(x, y)) putPixel(x, y, colour);
    }
  }
  endChange();
}

void SpriteDocument::liftSelection() {
  if (selection.empty() || floating.pixels || layers[currentLayer].locked) return;
  beginChange();
  // Clipped to the picture because pixel and putPixel are called for the selected positions in
  // this range, and the lifted block takes its size from it.
  const PixelRect b = intersectRect(selection.bounds, {0, 0, width, height});
  SharedPixels lifted = makePixels(b.width(), b.height(), 0);
  for (int32_t y = b.y0; y < b.y1; ++y) {
    for (int32_t x = b.x0; x < b.x1; ++x) {
      if (!selection.selected(x, y)) continue;
      (*lifted)[size_t(y - b.y0) * size_t(b.width()) + size_t(x - b.x0)] = pixel(x, y);
      putPixel(x, y, 0);
    }
  }
  // The block starts exactly where it was taken, so dropping it unmoved puts the opaque pixels
  // back in place.
  floating = {std::move(lifted), b.width(), b.height(), b.x0, b.y0};
  endChange();
}

// Records no change of its own, so a drag adds no undo steps. The far edges are summed in 64 bits
// and capped, since a position near INT32_MAX plus the width would overflow.
void SpriteDocument::moveFloatingTo(int32_t x, int32_t y) {
  if (!floating.pixels) return;
  floating.x = x;
  floating.y = y;
  const int64_t x1 = int64_t(x) + floating.width, y1 = int64_t(y) + floating.height;
  selection = makeRectSelection({x, y, int32_t(std::min<int64_t>(x1, INT32_MAX)), int32_t(std::min<int64_t>(y1, INT32_MAX))},
                                width, height);
}

void SpriteDocument::moveFloatingBy(int32_t dx, int32_t dy) {
  // Limits the position to half the 32-bit range, so repeated moves cannot overflow it.
  auto sum = [](int32_t a, int32_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN / 2, INT32_MAX / 2)); };
  moveFloatingTo(sum(floating.x, dx), sum(floating.y, dy));
}

void SpriteDocument::dropFloating() {
  if (!floating.pixels) return;
  beginChange();
  const SpriteFloating f = floating;
  for (int32_t r = 0; r < f.height; ++r) {
    for (int32_t c = 0; c < f.width; ++c) {
      const uint32_t p = (*f.pixels)[size_t(r) * size_t(f.width) + size_t(c)];
      // The low byte is the alpha. Fully transparent pixels are skipped, so the layer shows
      // through the gaps in the block; other pixels replace what is there without blending.
      if (p & 255) putPixel(int32_t(int64_t(f.x) + c), int32_t(int64_t(f.y) + r), p);
    }
  }
  floating = {};
  endChange();
}

void SpriteDocument::cancelFloating() {
  if (!floating.pixels) return;
  // Undoing the lift brings the pixels back to the layer, and undoing a paste removes the block.
  // If a block still floats after that, it is discarded as a change of its own.
  undo();
  if (!floating.pixels) return;
  beginChange();
  floating = {};
  endChange();
}

bool SpriteDocument::copySelection() {
  if (selection.empty()) return false;
  const PixelRect b = selection.bounds;
  SharedPixels out = makePixels(b.width(), b.height(), 0);
  for (int32_t r = 0; r < b.height(); ++r) {
    for (int32_t c = 0; c < b.width(); ++c) {
      uint32_t p = 0;
      if (floating.pixels) {
        if (c < floating.width && r < floating.height) p = (*floating.pixels)[size_t(r) * size_t(floating.width) + size_t(c)];
      } else if (selection.selected(b.x0 + c, b.y0 + r)) {
        p = pixel(b.x0 + c, b.y0 + r);
      }
      (*out)[size_t(r) * size_t(b.width()) + size_t(c)] = p;
    }
  }
  pixelClipboard() = {std::move(out), b.width(), b.height()};
  return true;
}

bool SpriteDocument::cutSelection() {
  const bool copied = copySelection();
  // Deleting comes second because it empties the selection and the floating block that the copy
  // reads.
  if (copied) deleteSelection();
  return copied;
}

bool SpriteDocument::paste() {
  const PixelClipboard& clip = pixelClipboard();
  if (!clip.pixels || clip.width < 1 || clip.height < 1 ||
      clip.pixels->size() != size_t(clip.width) * size_t(clip.height))
    return false;
  dropFloating();
  beginChange();
  // A clip larger than the picture gets a negative corner: 20 wide on 16 starts at -2 and sticks
  // out on both sides.
  const int32_t x = (width - clip.width) / 2, y = (height - clip.height) / 2;
  // The block gets its own copy of the pixels, so the clipboard can be pasted again unchanged.
  floating = {copyPixels(clip.pixels), clip.width, clip.height, x, y};
  selection = makeRectSelection({x, y, x + clip.width, y + clip.height}, width, height);
  endChange();
  return true;
}

}  // namespace klu::sprite
