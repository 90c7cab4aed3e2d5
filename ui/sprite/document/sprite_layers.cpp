/*
 * Carries out the layer commands of the document and replays layer edits from its history.
 * Commands that change the layer list open a group with beginChange(), set history.layersTouched,
 * change the list directly and finish with endChange(), so the edits come from comparing the
 * lists. Changes to a single property instead build a SpriteEdit with both states and hand it to
 * applyEdit(). applyLayerEdit() performs recorded edits or their inverses, and readTile() and
 * writeTile() move the tiles that the history saves and restores.
 */
#include <algorithm>
#include <cmath>

#include "support/l10n/l10n.h"
#include "ui/sprite/document/sprite_document.h"
#include "ui/sprite/sprite_texts.h"

namespace klu::sprite {

// Starts with equal before and after states, so a caller changes one field of layerAfter and the
// rest stays as it is. No pixels are copied.
SpriteEdit layerEdit(const SpriteLayer& layer) {
  SpriteEdit e;
  e.kind = kEditLayerProperties;
  e.layerBefore = layerState(layer, false);
  e.layerAfter = e.layerBefore;
  return e;
}

// The far edges are exclusive and clipped to the picture: with a height of 20, row 1 covers y 16
// to 20.
PixelRect SpriteDocument::tileRect(int32_t column, int32_t row) const {
  return intersectRect({column * kLayerTile, row * kLayerTile, column * kLayerTile + kLayerTile, row * kLayerTile + kLayerTile}, {0, 0, width, height});
}

// Packs the rows without gaps, the layout writeTile() expects. A tile outside the picture or a
// layer without pixels gives an empty result.
void SpriteDocument::readTile(const SpriteLayer& layer, int32_t column, int32_t row, std::vector<uint32_t>& out) const {
  const PixelRect r = tileRect(column, row);
  out.clear();
  if (r.empty() || !layer.pixels) return;
  out.reserve(size_t(r.width()) * size_t(r.height()));
  for (int32_t y = r.y0; y < r.y1; ++y) {
    const uint32_t* p = layer.pixels->data() + size_t(y) * size_t(width);
    out.insert(out.end(), p + r.x0, p + r.x1);
  }
}

// Data that does not match the size of the clipped tile is ignored. The pixels change in place, so
// a holder of the same buffer, such as the layer snapshot of the history, sees the write too.
void SpriteDocument::writeTile(SpriteLayer& layer, int32_t column, int32_t row, const std::vector<uint32_t>& pixels) {
  const PixelRect r = tileRect(column, row);
  if (r.empty() || !layer.pixels || pixels.size() != size_t(r.width()) * size_t(r.height())) return;
  const uint32_t* src = pixels.data();
  for (int32_t y = r.y0; y < r.y1; ++y, src += r.width())
    std::copy(src, src + r.width(), layer.pixels->data() + size_t(y) * size_t(width) + size_t(r.x0));
  ++layer.version;
  markDirty(r);
}

// Returns false for an edit that does not fit the document, such as one with a missing layer or a
// wrong pixel count. Unless the list is empty, currentLayer must be a valid index on entry.
bool SpriteDocument::applyLayerEdit(const SpriteEdit& e) {
  // Remembered by id, since indexes shift when layers are added, removed or moved.
  const uint32_t currentId = layers.empty() ? 0 : layers[currentLayer].id;
  const size_t pixelCount = size_t(width) * size_t(height);
  switch (e.kind) {
    case kEditPixels:
      for (const TilePatch& p : e.patches) {
        SpriteLayer* layer = layerById(p.layerId);
        const PixelRect r = tileRect(p.column, p.row);
        if (!layer || r.empty() || p.afterPixels.size() != size_t(r.width()) * size_t(r.height())) return false;
        writeTile(*layer, p.column, p.row, p.afterPixels);
      }
      break;
    case kEditAddLayer: {
      // Add and remove both keep the layer in layerBefore, so SpriteEdit::inverse() can turn one
      // into the other by changing the kind.
      const SpriteLayerState& s = e.layerBefore;
      if (!s.pixels || s.pixels->size() != pixelCount || layerById(s.id)) return false;
      const int32_t at = std::clamp<int32_t>(e.index, 0, int32_t(layers.size()));
      layers.insert(layers.begin() + at, layerFromState(s));
      // Keeps new ids distinct from restored ones: bringing back layer 7 raises nextLayerId to at
      // least 8.
      nextLayerId = std::max(nextLayerId, s.id + 1);
      break;
    }
    case kEditRemoveLayer: {
      SpriteLayer* layer = layerById(e.layerBefore.id);
      // The last layer cannot be removed, and diffLayers() orders its edits to respect this.
      if (!layer || layers.size() < 2) return false;
      layers.erase(layers.begin() + (layer - layers.data()));
      break;
    }
    case kEditMoveLayer: {
      SpriteLayer* layer = layerById(e.layerBefore.id);
      // toIndex is the place after the layer has been taken out: moving A to 2 in [A, B, C] gives
      // [B, C, A].
      if (!layer || e.toIndex < 0 || size_t(e.toIndex) >= layers.size()) return false;
      // Taken out before the erase, which ends the element that the pointer refers to.
      SpriteLayer moved = std::move(*layer);
      layers.erase(layers.begin() + (layer - layers.data()));
      layers.insert(layers.begin() + e.toIndex, std::move(moved));
      break;
    }
    case kEditLayerProperties: {
      SpriteLayer* layer = layerById(e.layerAfter.id);
      if (!layer) return false;
      layer->name = e.layerAfter.name;
      layer->visible = e.layerAfter.visible;
      layer->opacity = e.layerAfter.opacity;
      layer->locked = e.layerAfter.locked;
      ++layer->version;
      break;
    }
    case kEditReplaceLayers: {
      if (e.newWidth <= 0 || e.newHeight <= 0 || e.layersAfter.empty()) return false;
      const size_t count = size_t(e.newWidth) * size_t(e.newHeight);
      // The states are checked before the list is cleared, so a refused edit leaves the document
      // as it was.
      for (const SpriteLayerState& s : e.layersAfter) {
        if (!s.pixels || s.pixels->size() != count) return false;
      }
      layers.clear();
      for (const SpriteLayerState& s : e.layersAfter) {
        layers.push_back(layerFromState(s));
        nextLayerId = std::max(nextLayerId, s.id + 1);
      }
      width = e.newWidth;
      height = e.newHeight;
      composite.assign(count, 0);
      // The old dirty area belongs to the old size; markAllDirty() below sets a new one.
      dirty = {};
      break;
    }
    default: return false;
  }
  // For pixel edits writeTile() has already marked the changed tiles.
  if (e.kind != kEditPixels) markAllDirty();
  // If the current layer was removed, no id matches and the index stays, cut to the last layer
  // when it is too high.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == currentId) currentLayer = uint32_t(i);
  }
  if (!layers.empty() && currentLayer >= layers.size()) currentLayer = uint32_t(layers.size() - 1);
  return true;
}

// Returns before dropFloating() when nothing would change, so choosing the current layer again
// leaves floating pixels alone.
void SpriteDocument::selectLayer(int32_t index) {
  if (index < 0 || size_t(index) >= layers.size() || uint32_t(index) == currentLayer) return;
  dropFloating();
  currentLayer = uint32_t(index);
}

void SpriteDocument::addLayer() {
  dropFloating();
  beginChange();
  // Set after the group is opened, because SpriteHistory::begin() resets the flag.
  history.layersTouched = true;
  char name[64];
  // The number comes from the layer count, not from the id: with three layers the next name uses
  // 4.
  const L10nArg arg{"number", true, "", int64_t(layers.size() + 1)};
  l10n_format(name, sizeof name, localised("Layer {number}"), &arg, 1);
  SpriteLayer l;
  l.id = nextLayerId++;
  l.name = name;
  l.pixels = makePixels(width, height, 0);
  // The new layer goes right after the current one and becomes current itself.
  const size_t at = std::min<size_t>(size_t(currentLayer) + 1, layers.size());
  layers.insert(layers.begin() + std::ptrdiff_t(at), std::move(l));
  currentLayer = uint32_t(at);
  endChange();
}

void SpriteDocument::deleteLayer() {
  if (layers.size() < 2) return;
  dropFloating();
  beginChange();
  history.layersTouched = true;
  layers.erase(layers.begin() + currentLayer);
  // The index now means the layer that followed the deleted one. At the end of the list there is
  // none, so it steps back: deleting index 2 of three layers selects 1.
  if (currentLayer >= layers.size()) currentLayer = uint32_t(layers.size() - 1);
  markAllDirty();
  endChange();
}

// The target is a gap in the old list, from 0 to count, not a final index. Taking the layer out
// shifts later gaps by one: from 0 to 3 in a list of three gives p = 2, the last place.
void SpriteDocument::moveLayer(int32_t from, int32_t to) {
  const int32_t count = int32_t(layers.size());
  if (from < 0 || from >= count || to < 0 || to > count || from == to) return;
  dropFloating();
  beginChange();
  history.layersTouched = true;
  const int32_t p = from < to ? to - 1 : to;
  SpriteLayer moved = std::move(layers[size_t(from)]);
  layers.erase(layers.begin() + from);
  layers.insert(layers.begin() + p, std::move(moved));
  // Keeps the same layer current while others shift around it: with layer 1 current, moving 0 to p
  // = 2 makes its index 0.
  const int32_t current = int32_t(currentLayer);
  if (current == from) {
    currentLayer = uint32_t(p);
  } else if (from < current && current <= p) {
    --currentLayer;
  } else if (p <= current && current < from) {
    ++currentLayer;
  }
  markAllDirty();
  endChange();
}

void SpriteDocument::mergeDown() {
  if (currentLayer == 0 || currentLayer >= layers.size()) return;
  dropFloating();
  beginChange();
  history.layersTouched = true;
  SpriteLayer& lower = layers[currentLayer - 1];
  const std::vector<uint32_t>& upper = *layers[currentLayer].pixels;
  // Works on a copy because the history's snapshot shares the old buffer. diffLayers() notices the
  // change by the new pointer and needs the old pixels for its patches.
  SharedPixels merged = copyPixels(lower.pixels);
  for (size_t i = 0; i < merged->size(); ++i) {
    // The low byte is alpha: 0 keeps the lower pixel, 255 replaces it, and 128 blends with a
    // weight of about 0.5.
    const uint32_t s = upper[i], alpha = s & 255;
    if (alpha == 0) continue;
    (*merged)[i] = alpha == 255 ? s : blendOver(s, float(alpha) / 255.0f, (*merged)[i]);
  }
  lower.pixels = std::move(merged);
  ++lower.version;
  layers.erase(layers.begin() + currentLayer);
  --currentLayer;
  markAllDirty();
  endChange();
}

void SpriteDocument::flattenLayers() {
  if (layers.size() < 2) return;
  dropFloating();
  // The composite must be up to date before the layers are cleared, because a copy of it becomes
  // the pixels of the new layer.
  markAllDirty();
  recomposite();
  beginChange();
  history.layersTouched = true;
  SpriteLayer l;
  // With a new id no old layer survives, so diffLayers() records this addition before the
  // removals.
  l.id = nextLayerId++;
  l.name = localised("Background");
  l.pixels = std::make_shared<std::vector<uint32_t>>(composite);
  layers.clear();
  layers.push_back(std::move(l));
  currentLayer = 0;
  markAllDirty();
  endChange();
}

void SpriteDocument::toggleLayerVisible(int32_t index) {
  if (index < 0 || size_t(index) >= layers.size()) return;
  SpriteEdit e = layerEdit(layers[size_t(index)]);
  e.layerAfter.visible = !e.layerAfter.visible;
  applyEdit(e);
}

void SpriteDocument::toggleLayerLocked(int32_t index) {
  if (index < 0 || size_t(index) >= layers.size()) return;
  SpriteEdit e = layerEdit(layers[size_t(index)]);
  e.layerAfter.locked = !e.layerAfter.locked;
  applyEdit(e);
}

void SpriteDocument::setLayerOpacity(int32_t index, float opacity) {
  if (index < 0 || size_t(index) >= layers.size()) return;
  // An opacity that is no number is taken as opaque: a layer never holds one.
  opacity = std::isnan(opacity) ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
  const float old = layers[size_t(index)].opacity;
  // Compared after clamping, so asking for 1.7 on an opaque layer makes no edit. A stored NaN does
  // not stop the change.
  if (!std::isnan(old) && old == opacity) return;
  SpriteEdit e = layerEdit(layers[size_t(index)]);
  e.layerAfter.opacity = opacity;
  applyEdit(e);
}

void SpriteDocument::renameLayer(int32_t index, const std::string& name) {
  if (index < 0 || size_t(index) >= layers.size() || name.empty() || layers[size_t(index)].name == name) return;
  SpriteEdit e = layerEdit(layers[size_t(index)]);
  e.layerAfter.name = name;
  applyEdit(e);
}

bool SpriteDocument::makeReference(int32_t cellWidth, int32_t cellHeight) {
  // Works on a document with exactly one layer and no reference: that layer becomes the reference
  // and a new one above it takes the drawing.
  if (referenceLayerIndex() >= 0 || layers.size() != 1) return false;
  dropFloating();
  beginChange();
  history.layersTouched = true;
  SpriteLayer& base = layers[0];
  base.name = localised("Reference");
  base.opacity = 0.25f;
  base.locked = true;
  ++base.version;
  // Copied now, because push_back() may move the layers and leave base dangling.
  const uint32_t referenceId = base.id;
  SpriteLayer drawing;
  drawing.id = nextLayerId++;
  drawing.name = localised("Drawing");
  drawing.pixels = makePixels(width, height, 0);
  layers.push_back(std::move(drawing));
  currentLayer = 1;
  markAllDirty();
  SpriteEdit e;
  e.kind = kEditSetting;
  e.setting = kSettingReference;
  // Built from the current fields before applyMetaEdit() gets the edit. Negative cell sizes are
  // stored as 0.
  e.oldText = referenceText(referenceLayer, referenceCellWidth, referenceCellHeight);
  e.newText = referenceText(referenceId, std::max(cellWidth, 0), std::max(cellHeight, 0));
  applyMetaEdit(e);
  // Queued in the open group, so commit() puts the setting into the same step as the layer
  // changes. It comes after applyMetaEdit() because the move empties the edit.
  history.pendingEdits.push_back(std::move(e));
  ++metaGeneration;
  endChange();
  return true;
}

bool SpriteDocument::removeReference() {
  const int32_t index = referenceLayerIndex();
  if (index < 0 || layers.size() < 2) return false;
  dropFloating();
  beginChange();
  history.layersTouched = true;
  layers.erase(layers.begin() + index);
  // Follows the shift: with the reference at 0 and layer 1 current, the index becomes 0.
  if (int32_t(currentLayer) >= index && currentLayer > 0) --currentLayer;
  markAllDirty();
  SpriteEdit e;
  e.kind = kEditSetting;
  e.setting = kSettingReference;
  e.oldText = referenceText(referenceLayer, referenceCellWidth, referenceCellHeight);
  applyMetaEdit(e);
  history.pendingEdits.push_back(std::move(e));
  ++metaGeneration;
  endChange();
  return true;
}

}  // namespace klu::sprite
