/*
 * Blends the visible layers into the composite picture, redrawing no more than the changed area.
 * markDirty gathers changes into one clipped rectangle; recomposite redraws it from the first
 * layer to the last, empties it and raises the generation. For export, flattened treats the
 * reference layer apart: it is left out of the blend and fills just those cells that the other
 * layers leave fully transparent. countEmptiedCells uses the same test to count the cells where
 * the reference has something to fill in.
 */
#include <algorithm>

#include "ui/sprite/document/sprite_document.h"
#include "ui/sprite/sprite_texts.h"

namespace klu::sprite {

namespace {

// A value that is no number (an opacity that is none) counts as 0.
uint32_t channel(float v) { return v >= 255.0f ? 255u : v > 0 ? uint32_t(v) : 0u; }

// The cells of the reference walk: cellWidth x cellHeight blocks from the
// top-left, cut at the picture's edge.
template <class Visit>
void forEachReferenceCell(int32_t width, int32_t height, int32_t cw, int32_t ch, Visit&& visit) {
  // A side of 0 or less makes one cell span the whole picture in that direction.
  if (cw <= 0) cw = width;
  if (ch <= 0) ch = height;
  for (int32_t y = 0; y < height; y += ch) {
    for (int32_t x = 0; x < width; x += cw) visit(PixelRect{x, y, std::min(x + cw, width), std::min(y + ch, height)});
  }
}

bool anyOpaque(const std::vector<uint32_t>& pixels, int32_t width, const PixelRect& r) {
  for (int32_t y = r.y0; y < r.y1; ++y) {
    for (int32_t x = r.x0; x < r.x1; ++x) {
      if (pixels[size_t(y) * size_t(width) + size_t(x)] & 255) return true;
    }
  }
  return false;
}

}  // namespace

// The source colour `s` is laid over `d` with strength `a`; the alpha byte of `s` is ignored, so
// callers work it into `a`. White at 0.5 over opaque black gives 127.5 per channel, cut to 127,
// with alpha 255.
uint32_t blendOver(uint32_t s, float a, uint32_t d) {
  if (a <= 0) return d;
  const float da = float(d & 255) / 255.0f;
  const float k = 1.0f - a;
  const float oa = k * da + a;
  if (oa <= 0) return d;
  // Over a transparent pixel the colour is the source's own: the division
  // below would round some channels down by one, and a translucent pixel of
  // a saved sprite would darken at every save.
  if (da == 0) return (s & 0xFFFFFF00u) | channel(255.0f * oa);
  // The three colour channels side by side: each lane does exactly the
  // scalar operations in the same order, so the results are the same.
  using Lanes = float __attribute__((vector_size(16)));
  using Ints = int32_t __attribute__((vector_size(16)));
  const Lanes dc = {float(d >> 24), float((d >> 16) & 255), float((d >> 8) & 255), 0};
  const Lanes sc = {float(s >> 24), float((s >> 16) & 255), float((s >> 8) & 255), 0};
  // Colours are not premultiplied, so each is weighted by its alpha and the sum divided by the
  // resulting alpha.
  Lanes v = (dc * da * k + sc * a) / oa;
  // A value that is no number (an opacity that is none) counts as 0.
  v = v > 0 ? v : Lanes{0, 0, 0, 0};
  v = v >= 255.0f ? Lanes{255, 255, 255, 255} : v;
  const Ints c = __builtin_convertvector(v, Ints);
  return uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | channel(255.0f * oa);
}

void compositeLayers(const std::vector<SpriteLayer>& layers, int32_t width, const PixelRect& rect,
                     std::vector<uint32_t>& out) {
  // The area is cleared first, since layers blend over what is already there. `out` must hold the
  // whole picture and `rect` must lie inside it, as nothing here checks the bounds.
  for (int32_t y = rect.y0; y < rect.y1; ++y) {
    std::fill(out.begin() + std::ptrdiff_t(size_t(y) * size_t(width) + size_t(rect.x0)),
              out.begin() + std::ptrdiff_t(size_t(y) * size_t(width) + size_t(rect.x1)), 0u);
  }
  for (const SpriteLayer& layer : layers) {
    if (!layer.visible || !layer.pixels) continue;
    const float o = layer.opacity;
    const bool full = o >= 1.0f;
    auto put = [o, full](uint32_t s, uint32_t& d) {
      const uint32_t alpha = s & 255;
      if (alpha == 0) return;
      // An opaque pixel of a layer at full opacity simply replaces what is below; otherwise the
      // pixel's alpha is multiplied by the layer's opacity.
      d = alpha == 255 && full ? s : blendOver(s, float(alpha) / 255.0f * o, d);
    };
    for (int32_t y = rect.y0; y < rect.y1; ++y) {
      const size_t row = size_t(y) * size_t(width);
      const uint32_t* src = layer.pixels->data() + row;
      uint32_t* dst = out.data() + row;
      int32_t x = rect.x0;
      // Runs of four empty or four opaque pixels, common in drawn layers,
      // are skipped or copied whole.
      for (; x + 4 <= rect.x1; x += 4) {
        // The alphas joined by OR are 0 only if all four pixels are empty.
        const uint32_t any = src[x] | src[x + 1] | src[x + 2] | src[x + 3];
        if ((any & 255) == 0) continue;
        // Joined by AND they are 255 only if all four are opaque; a mixed run goes pixel by pixel.
        const uint32_t all = src[x] & src[x + 1] & src[x + 2] & src[x + 3];
        if (full && (all & 255) == 255) {
          std::copy(src + x, src + x + 4, dst + x);
          continue;
        }
        for (int32_t i = x; i < x + 4; ++i) put(src[i], dst[i]);
      }
      for (; x < rect.x1; ++x) put(src[x], dst[x]);
    }
  }
}

void SpriteDocument::recomposite() {
  // With nothing changed the generation stays as it is.
  if (dirty.empty()) return;
  if (composite.size() != size_t(width) * size_t(height)) composite.resize(size_t(width) * size_t(height), 0);
  compositeLayers(layers, width, dirty, composite);
  dirty = {};
  ++compositeGeneration;
}

void SpriteDocument::markDirty(const PixelRect& r) {
  // Clipping here is what lets compositeLayers index without checks.
  const PixelRect clipped = intersectRect(r, {0, 0, width, height});
  if (clipped.empty()) return;
  // One bounding box is kept, so changes in two opposite corners redraw the whole picture.
  dirty = unionRect(dirty, clipped);
}

SpriteLayer* SpriteDocument::layerById(uint32_t id) {
  for (SpriteLayer& l : layers) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

const SpriteLayer* SpriteDocument::layerById(uint32_t id) const {
  // The cast is sound because the other overload only reads.
  return const_cast<SpriteDocument*>(this)->layerById(id);
}

uint32_t SpriteDocument::pixel(int32_t x, int32_t y) const {
  // Reads the current layer's own pixel, whatever its visibility or opacity.
  if (!inside(x, y) || layers.empty()) return 0;
  return (*layers[currentLayer].pixels)[size_t(y) * size_t(width) + size_t(x)];
}

uint32_t SpriteDocument::compositePixel(int32_t x, int32_t y) const {
  // For a point outside, this index is meaningless, but it is used only after inside has passed.
  // The size test covers a composite not yet built.
  const size_t i = size_t(y) * size_t(width) + size_t(x);
  return inside(x, y) && i < composite.size() ? composite[i] : 0;
}

int32_t SpriteDocument::referenceLayerIndex() const {
  // Id 0 stands for no reference; an id whose layer is gone also gives -1.
  if (referenceLayer == 0) return -1;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == referenceLayer) return int32_t(i);
  }
  return -1;
}

void SpriteDocument::setSingleLayer(int32_t w, int32_t h, SharedPixels pixels, const char* name) {
  width = w;
  height = h;
  layers.clear();
  SpriteLayer l;
  l.id = nextLayerId++;
  l.name = name ? name : localised("Background");
  // A given buffer is taken over without a copy and must hold w x h pixels; null starts a
  // transparent layer.
  l.pixels = pixels ? std::move(pixels) : makePixels(w, h, 0);
  layers.push_back(std::move(l));
  currentLayer = 0;
  composite.assign(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
  if (w >= 1 && h >= 1) {
    markAllDirty();
    recomposite();
  }
}

std::vector<uint32_t> SpriteDocument::compositeWithoutReference(int32_t referenceIndex) const {
  // The copied layers share their pixel buffers, so only the list is duplicated.
  std::vector<SpriteLayer> others = layers;
  others.erase(others.begin() + referenceIndex);
  std::vector<uint32_t> out(size_t(width) * size_t(height), 0);
  compositeLayers(others, width, {0, 0, width, height}, out);
  return out;
}

std::vector<uint32_t> SpriteDocument::flattened() {
  // The composite may lag behind the latest changes, and without a reference it is the result
  // itself.
  recomposite();
  const int32_t ref = referenceLayerIndex();
  if (ref < 0) return composite;
  std::vector<uint32_t> out = compositeWithoutReference(ref);
  const std::vector<uint32_t>& reference = *layers[size_t(ref)].pixels;
  forEachReferenceCell(width, height, referenceCellWidth, referenceCellHeight, [&](const PixelRect& r) {
    // Cells are taken whole: a single pixel with any alpha from another layer keeps the reference
    // out. Its pixels are copied as stored, without its opacity.
    if (anyOpaque(out, width, r)) return;
    for (int32_t y = r.y0; y < r.y1; ++y) {
      const size_t row = size_t(y) * size_t(width);
      std::copy(reference.begin() + std::ptrdiff_t(row + size_t(r.x0)),
                reference.begin() + std::ptrdiff_t(row + size_t(r.x1)), out.begin() + std::ptrdiff_t(row + size_t(r.x0)));
    }
  });
  return out;
}

int32_t SpriteDocument::countEmptiedCells() {
  const int32_t ref = referenceLayerIndex();
  if (ref < 0) return 0;
  const std::vector<uint32_t> out = compositeWithoutReference(ref);
  const std::vector<uint32_t>& reference = *layers[size_t(ref)].pixels;
  int32_t count = 0;
  forEachReferenceCell(width, height, referenceCellWidth, referenceCellHeight, [&](const PixelRect& r) {
    if (!anyOpaque(out, width, r) && anyOpaque(reference, width, r)) ++count;
  });
  return count;
}

}  // namespace klu::sprite
