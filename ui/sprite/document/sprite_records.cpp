/*
 * Implements selections as byte masks, and the copying, inverting and measuring of the edits the
 * history stores. Operations that change a mask build a new one and swap it in, so other
 * selections sharing the old mask, such as those in undo steps, keep their contents. Bounds are
 * kept tight around the set bytes, and a selection without any set byte gives up its mask. Layer
 * pixels are copied on the way into an edit and again on the way out, so drawing cannot alter a
 * stored step.
 */
#include "ui/sprite/document/sprite_records.h"

#include <algorithm>
#include <utility>

namespace klu::sprite {

namespace {

using Mask = std::vector<uint8_t>;

// Needs a mask, so callers test empty() first.
std::shared_ptr<Mask> copyMask(const SpriteSelection& s) { return std::make_shared<Mask>(*s.mask); }

}  // namespace

SpriteSelection makeRectSelection(const PixelRect& rect, int32_t width, int32_t height) {
  SpriteSelection s;
  s.maskWidth = std::max(width, 0);
  s.maskHeight = std::max(height, 0);
  s.bounds = intersectRect(rect, {0, 0, s.maskWidth, s.maskHeight});
  if (s.bounds.empty()) return s;
  s.mask = std::make_shared<Mask>(size_t(s.maskWidth) * size_t(s.maskHeight), 0);
  for (int32_t y = s.bounds.y0; y < s.bounds.y1; ++y) {
    uint8_t* row = s.mask->data() + size_t(y) * size_t(s.maskWidth);
    std::fill(row + s.bounds.x0, row + s.bounds.x1, 1);
  }
  return s;
}

void SpriteSelection::recomputeBounds() {
  // Starts inside out, so the first set pixel defines the box and later ones widen it. The far
  // edges are exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
  PixelRect r{maskWidth, maskHeight, 0, 0};
  if (mask) {
    for (int32_t y = 0; y < maskHeight; ++y) {
      for (int32_t x = 0; x < maskWidth; ++x) {
        if (!(*mask)[size_t(y) * size_t(maskWidth) + size_t(x)]) continue;
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
      }
    }
  }
  if (r.empty()) {
    bounds = {};
    mask.reset();
  } else {
    bounds = r;
  }
}

void SpriteSelection::add(const SpriteSelection& other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    mask = copyMask(other);
    return;
  }
  auto m = copyMask(*this);
  const size_t n = std::min(m->size(), other.mask->size());
  for (size_t i = 0; i < n; ++i) (*m)[i] |= (*other.mask)[i];
  mask = std::move(m);
  // Adding pixels cannot shrink the box, so the union of both bounds saves a rescan.
  bounds = unionRect(bounds, other.bounds);
}

void SpriteSelection::subtract(const SpriteSelection& other) {
  if (empty() || other.empty()) return;
  auto m = copyMask(*this);
  const size_t n = std::min(m->size(), other.mask->size());
  for (size_t i = 0; i < n; ++i) {
    if ((*other.mask)[i]) (*m)[i] = 0;
  }
  mask = std::move(m);
  // The box can shrink or vanish after a subtraction, so the mask has to be scanned again.
  recomputeBounds();
}

void SpriteSelection::invert(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  auto m = std::make_shared<Mask>(size_t(width) * size_t(height), 1);
  // With nothing selected, or a mask of another size, the new mask keeps its ones and the whole
  // picture is selected. Inverting a full selection leaves it empty.
  if (!empty() && maskWidth == width && maskHeight == height) {
    for (size_t i = 0; i < m->size(); ++i) (*m)[i] = (*mask)[i] ? 0 : 1;
  }
  mask = std::move(m);
  maskWidth = width;
  maskHeight = height;
  recomputeBounds();
}

bool SpriteSelection::equals(const SpriteSelection& other) const {
  // Two empty selections are equal whatever their mask sizes.
  if (empty() || other.empty()) return empty() == other.empty();
  if (mask == other.mask) return true;
  if (maskWidth != other.maskWidth || maskHeight != other.maskHeight) return false;
  return *mask == *other.mask;
}

// Relies on tight bounds: one unselected pixel inside them, as in an L shape, gives false.
bool SpriteSelection::isRectangular() const {
  if (empty()) return false;
  for (int32_t y = bounds.y0; y < bounds.y1; ++y) {
    for (int32_t x = bounds.x0; x < bounds.x1; ++x) {
      if (!selected(x, y)) return false;
    }
  }
  return true;
}

SpriteEdit SpriteEdit::inverse() const {
  SpriteEdit e = *this;
  switch (kind) {
    case kEditPixels:
      for (TilePatch& p : e.patches) std::swap(p.beforePixels, p.afterPixels);
      // Reversed so that if a tile occurs twice, its later patch is undone first.
      std::reverse(e.patches.begin(), e.patches.end());
      break;
    // The index and layerBefore serve both kinds, so changing the kind is enough.
    case kEditAddLayer: e.kind = kEditRemoveLayer; break;
    case kEditRemoveLayer: e.kind = kEditAddLayer; break;
    case kEditMoveLayer: std::swap(e.index, e.toIndex); break;
    case kEditLayerProperties: std::swap(e.layerBefore, e.layerAfter); break;
    case kEditReplaceLayers:
      std::swap(e.oldWidth, e.newWidth);
      std::swap(e.oldHeight, e.newHeight);
      std::swap(e.layersBefore, e.layersAfter);
      break;
    case kEditSetting: std::swap(e.oldText, e.newText); break;
    case kEditAddAnimation: e.kind = kEditRemoveAnimation; break;
    case kEditRemoveAnimation: e.kind = kEditAddAnimation; break;
    case kEditChangeAnimation: std::swap(e.animationBefore, e.animationAfter); break;
    default: break;
  }
  return e;
}

uint64_t SpriteEdit::pixelBytes() const {
  uint64_t n = 0;
  for (const TilePatch& p : patches) n += p.beforePixels.size() + p.afterPixels.size();
  auto state = [&n](const SpriteLayerState& s) {
    if (s.pixels) n += s.pixels->size();
  };
  state(layerBefore);
  state(layerAfter);
  for (const SpriteLayerState& s : layersBefore) state(s);
  for (const SpriteLayerState& s : layersAfter) state(s);
  // The sum counts pixels until here: a full 16 by 16 patch has 256 before and 256 after, so 512 *
  // 4 = 2048 bytes plus the record itself.
  return n * sizeof(uint32_t) + sizeof(SpriteEdit);
}

SpriteLayerState layerState(const SpriteLayer& layer, bool withPixels) {
  SpriteLayerState s{layer.id, layer.name, layer.visible, layer.opacity, layer.locked, nullptr};
  // Copied because writeTile() changes layer buffers in place and would otherwise alter the stored
  // edit.
  if (withPixels && layer.pixels) s.pixels = copyPixels(layer.pixels);
  return s;
}

SpriteLayer layerFromState(const SpriteLayerState& state) {
  SpriteLayer l;
  l.id = state.id;
  l.name = state.name;
  // Copied again, so drawing on the new layer leaves the state fit for another undo or redo.
  l.pixels = state.pixels ? copyPixels(state.pixels) : nullptr;
  l.visible = state.visible;
  l.opacity = state.opacity;
  l.locked = state.locked;
  l.version = 1;
  return l;
}

}  // namespace klu::sprite
