/*
 * Records document changes as undoable steps and plays them back in either direction. A group runs
 * from begin() to commit() or cancel(): notePixel() saves a tile before it is first written, and a
 * caller that changes the layer list sets layersTouched. commit() turns the saved tiles and the
 * diffLayers() result into one step, and undo() and redo() move steps between the two stacks
 * through applyStep(). The layer snapshot shares its pixel buffers with the live layers, so writes
 * made in place are found through the tile copies and replaced buffers through the list
 * comparison.
 */
#include "ui/sprite/document/sprite_history.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/sprite/document/sprite_document.h"

namespace klu::sprite {

namespace {

// Compares the buffers by pointer, not by content, so an equal copy in another buffer counts as a
// change.
bool sameFloating(const SpriteFloating& a, const SpriteFloating& b) {
  return a.pixels == b.pixels && a.width == b.width && a.height == b.height && a.x == b.x && a.y == b.y;
}

// Ids and pixels are left out because diffLayers() handles them apart. A NaN opacity on either
// side counts as different.
bool sameProperties(const SpriteLayer& a, const SpriteLayer& b) {
  const bool opacityEqual = !std::isnan(a.opacity) && !std::isnan(b.opacity) && a.opacity == b.opacity;
  return a.name == b.name && a.visible == b.visible && opacityEqual && a.locked == b.locked;
}

bool hasId(const std::vector<SpriteLayer>& layers, uint32_t id) {
  return std::any_of(layers.begin(), layers.end(), [id](const SpriteLayer& l) { return l.id == id; });
}

const SpriteLayer* findLayer(const std::vector<SpriteLayer>& layers, uint32_t id) {
  for (const SpriteLayer& l : layers) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

// Pixels held by a step beyond its edits: the selection masks and the
// floating buffers it keeps alive.
uint64_t stepBytes(const SpriteHistoryStep& s) {
  uint64_t n = sizeof(SpriteHistoryStep);
  for (const SpriteEdit& e : s.edits) n += e.pixelBytes();
  // A mask or buffer shared by the before and after sides is counted for both, so the total can be
  // higher than the memory really used.
  for (const SpriteSelection* sel : {&s.selectionBefore, &s.selectionAfter}) {
    if (sel->mask) n += sel->mask->size();
  }
  for (const SpriteFloating* f : {&s.floatingBefore, &s.floatingAfter}) {
    if (f->pixels) n += f->pixels->size() * sizeof(uint32_t);
  }
  return n;
}

// Copies a tile of a width-wide buffer (clipped to width x height).
void tileOf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t column, int32_t row,
            std::vector<uint32_t>& out) {
  const int32_t x0 = column * kLayerTile, y0 = row * kLayerTile;
  // With 16-pixel tiles and a width of 40, column 2 runs from x 32 to 40, so that tile is 8 pixels
  // wide.
  const int32_t x1 = std::min(x0 + kLayerTile, width), y1 = std::min(y0 + kLayerTile, height);
  out.clear();
  if (x0 >= x1 || y0 >= y1) return;
  out.reserve(size_t(x1 - x0) * size_t(y1 - y0));
  for (int32_t y = y0; y < y1; ++y) {
    const uint32_t* p = pixels.data() + size_t(y) * size_t(width);
    out.insert(out.end(), p + x0, p + x1);
  }
}

}  // namespace

void SpriteHistory::freeGroup() {
  tileSnapshots.clear();
  tileMaps.clear();
  pendingEdits.clear();
}

// Opens a group and resets what an earlier one left. layersTouched goes back to false here, so a
// caller that changes the layer list has to set it after this call.
void SpriteHistory::begin(SpriteDocument& doc, const SpriteSelection& selection, const SpriteFloating& floating) {
  pendingStep = {};
  // Copies the layer records but shares their pixel buffers, so opening a group copies no pixels.
  layersSnapshot = doc.layers;
  widthBefore = doc.width;
  heightBefore = doc.height;
  pendingStep.layerBefore = doc.currentLayer;
  pendingStep.selectionBefore = selection;
  pendingStep.floatingBefore = floating;
  freeGroup();
  // Rounds up so that a partial tile at the edge gets a slot: a width of 40 gives (40 + 15) / 16 =
  // 3 columns.
  tilesAcross = (doc.width + kLayerTile - 1) / kLayerTile;
  tilesDown = (doc.height + kLayerTile - 1) / kLayerTile;
  open = true;
  layersTouched = false;
}

// Must run before the pixel is written, because it copies the tile as it stands. The first note of
// a tile takes the copy and later ones return at the slot test, so a long stroke costs one copy
// per tile.
void SpriteHistory::notePixel(SpriteDocument& doc, uint32_t layerId, int32_t x, int32_t y) {
  if (!open || x < 0 || y < 0 || x >= doc.width || y >= doc.height) return;
  // A size change inside the group leaves the tile grid of its opening;
  // whole-layer changes are then found by comparing layer lists.
  if (x / kLayerTile >= tilesAcross || y / kLayerTile >= tilesDown) return;
  TileMap* map = nullptr;
  for (TileMap& m : tileMaps) {
    if (m.layerId == layerId) map = &m;
  }
  if (!map) {
    // -1 marks a tile without a snapshot; other values are indexes into tileSnapshots.
    tileMaps.push_back({layerId, std::vector<int32_t>(size_t(tilesAcross) * size_t(tilesDown), -1)});
    map = &tileMaps.back();
  }
  // Slots run row by row: with 3 columns, pixel (35, 20) lies in column 2, row 1 and uses slot 1 *
  // 3 + 2 = 5.
  int32_t& slot = map->tileSlots[size_t(y / kLayerTile) * size_t(tilesAcross) + size_t(x / kLayerTile)];
  if (slot >= 0) return;
  const SpriteLayer* layer = doc.layerById(layerId);
  if (!layer) return;
  slot = int32_t(tileSnapshots.size());
  tileSnapshots.push_back({layerId, x / kLayerTile, y / kLayerTile, {}});
  doc.readTile(*layer, x / kLayerTile, y / kLayerTile, tileSnapshots.back().pixels);
}

// Puts the saved tiles back but keeps the snapshots, so the group stays open and can be drawn on
// and reverted again.
void SpriteHistory::revertPixels(SpriteDocument& doc) {
  for (const TileSnapshot& t : tileSnapshots) {
    if (SpriteLayer* layer = doc.layerById(t.layerId)) doc.writeTile(*layer, t.column, t.row, t.pixels);
  }
}

void SpriteHistory::cancel(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating) {
  if (!open) return;
  revertPixels(doc);
  if (layersTouched) {
    doc.layers = layersSnapshot;
    doc.width = widthBefore;
    doc.height = heightBefore;
    // The size may have changed with the layers, so the composite gets the restored size and the
    // old dirty area is dropped before the whole picture is marked.
    doc.composite.assign(size_t(doc.width) * size_t(doc.height), 0);
    doc.dirty = {};
    doc.markAllDirty();
  }
  doc.currentLayer = pendingStep.layerBefore;
  if (!doc.layers.empty() && doc.currentLayer >= doc.layers.size()) doc.currentLayer = uint32_t(doc.layers.size() - 1);
  selection = pendingStep.selectionBefore;
  floating = pendingStep.floatingBefore;
  open = false;
  freeGroup();
  layersSnapshot.clear();
  pendingStep = {};
}

bool SpriteHistory::commit(SpriteDocument& doc, const SpriteSelection& selection, const SpriteFloating& floating) {
  if (!open) return false;
  open = false;
  SpriteHistoryStep& step = pendingStep;
  if (layersTouched) step.edits = diffLayers(layersSnapshot, widthBefore, heightBefore, doc.layers, doc.width, doc.height);
  // Releases the old layer buffers; the edits hold copies of the pixels they need.
  layersSnapshot.clear();
  SpriteEdit pixels;
  pixels.kind = kEditPixels;
  std::vector<uint32_t> now;
  for (TileSnapshot& t : tileSnapshots) {
    const SpriteLayer* layer = doc.layerById(t.layerId);
    if (!layer) continue;
    doc.readTile(*layer, t.column, t.row, now);
    // A tile that was written but ended with its old pixels leaves no patch.
    if (now == t.pixels) continue;
    pixels.patches.push_back({t.layerId, t.column, t.row, std::move(t.pixels), now});
  }
  // Pixel patches of a group whose size changed would not fit the picture
  // the step restores; the list comparison already holds those pixels.
  if (!pixels.patches.empty() && !(layersTouched && (doc.width != widthBefore || doc.height != heightBefore)))
    step.edits.push_back(std::move(pixels));
  // Edits queued by the document go last, after the layer edits of the same group.
  for (SpriteEdit& e : pendingEdits) step.edits.push_back(std::move(e));
  freeGroup();
  step.layerAfter = doc.currentLayer;
  step.selectionAfter = selection;
  step.floatingAfter = floating;
  // A group without a net effect is dropped and leaves the redo stack intact. A changed selection,
  // floating buffer or current layer is enough to make a step.
  if (step.edits.empty() && step.layerAfter == step.layerBefore && step.selectionBefore.equals(step.selectionAfter) &&
      sameFloating(step.floatingBefore, step.floatingAfter)) {
    pendingStep = {};
    return false;
  }
  step.bytes = stepBytes(step);
  undoBytes += step.bytes;
  undoStack.push_back(std::move(step));
  pendingStep = {};
  // The undone steps were recorded against a state that this step replaces, so they no longer
  // apply.
  redoStack.clear();
  redoBytes = 0;
  trimUndo();
  return true;
}

// Counts the steps to drop and then erases them together, so the rest shift once. Steps of 200 and
// 100 MiB make 300, over the limit of 256, so the older one goes and 100 remain.
void SpriteHistory::trimUndo() {
  size_t drop = 0;
  uint64_t bytes = undoBytes;
  // The newest step always stays, so the last change can be taken back.
  while (undoStack.size() - drop > 1 && (undoStack.size() - drop > kHistoryMaxSteps || bytes > kHistoryMaxBytes)) {
    bytes -= undoStack[drop].bytes;
    ++drop;
  }
  if (drop == 0) return;
  undoStack.erase(undoStack.begin(), undoStack.begin() + std::ptrdiff_t(drop));
  undoBytes = bytes;
}

bool SpriteHistory::undo(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating) {
  if (open || undoStack.empty()) return false;
  SpriteHistoryStep step = std::move(undoStack.back());
  undoStack.pop_back();
  undoBytes -= step.bytes;
  applyStep(doc, step, false, selection, floating);
  redoBytes += step.bytes;
  // Pushed after it is applied, so lastUndone() returns this step once undo() is done.
  redoStack.push_back(std::move(step));
  return true;
}

// No trim follows: steps on the redo stack came off the undo stack, so putting them back rebuilds
// a stack that trimUndo() has already passed.
bool SpriteHistory::redo(SpriteDocument& doc, SpriteSelection& selection, SpriteFloating& floating) {
  if (open || redoStack.empty()) return false;
  SpriteHistoryStep step = std::move(redoStack.back());
  redoStack.pop_back();
  redoBytes -= step.bytes;
  applyStep(doc, step, true, selection, floating);
  undoBytes += step.bytes;
  undoStack.push_back(std::move(step));
  return true;
}

void SpriteHistory::applyStep(SpriteDocument& doc, const SpriteHistoryStep& step, bool forward,
                              SpriteSelection& selection, SpriteFloating& floating) {
  if (forward) {
    for (const SpriteEdit& e : step.edits) {
      // Kinds above kEditReplaceLayers are settings and animations, which are skipped here and
      // left to the document.
      if (e.kind <= kEditReplaceLayers) doc.applyLayerEdit(e);
    }
  } else {
    // An edit was recorded on the result of the one before it, so undoing walks backwards: after
    // an add and a move, the move is reversed first.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) {
      if (it->kind <= kEditReplaceLayers) doc.applyLayerEdit(it->inverse());
    }
  }
  // Set after the edits, because applyLayerEdit() changes currentLayer itself.
  doc.currentLayer = forward ? step.layerAfter : step.layerBefore;
  selection = forward ? step.selectionAfter : step.selectionBefore;
  floating = forward ? step.floatingAfter : step.floatingBefore;
  if (doc.composite.size() != size_t(doc.width) * size_t(doc.height))
    doc.composite.assign(size_t(doc.width) * size_t(doc.height), 0);
  if (!doc.layers.empty() && doc.currentLayer >= doc.layers.size()) doc.currentLayer = uint32_t(doc.layers.size() - 1);
  for (SpriteLayer& l : doc.layers) ++l.version;
}

// Drops an open group too, without putting its pixels back; cancel() does that.
void SpriteHistory::clear() {
  open = false;
  layersTouched = false;
  pendingStep = {};
  freeGroup();
  layersSnapshot.clear();
  undoStack.clear();
  redoStack.clear();
  undoBytes = redoBytes = 0;
}

// Matches layers by id, so a renamed or moved layer is still the same one. The order of the edits
// matters, since applyLayerEdit() replays them one by one on a list that changes as it goes.
std::vector<SpriteEdit> diffLayers(const std::vector<SpriteLayer>& before, int32_t widthBefore, int32_t heightBefore,
                                   const std::vector<SpriteLayer>& after, int32_t width, int32_t height) {
  std::vector<SpriteEdit> out;
  // Tiles of two picture sizes do not line up, so a size change becomes one edit with full copies
  // of both lists.
  if (width != widthBefore || height != heightBefore) {
    SpriteEdit e;
    e.kind = kEditReplaceLayers;
    e.oldWidth = widthBefore;
    e.oldHeight = heightBefore;
    e.newWidth = width;
    e.newHeight = height;
    for (const SpriteLayer& l : before) e.layersBefore.push_back(layerState(l, true));
    for (const SpriteLayer& l : after) e.layersAfter.push_back(layerState(l, true));
    out.push_back(std::move(e));
    return out;
  }
  std::vector<uint32_t> working;
  for (const SpriteLayer& l : before) working.push_back(l.id);
  bool survivors = false;
  for (const SpriteLayer& l : before) survivors = survivors || hasId(after, l.id);
  auto additions = [&] {
    for (size_t i = 0; i < after.size(); ++i) {
      if (hasId(before, after[i].id)) continue;
      SpriteEdit e;
      e.kind = kEditAddLayer;
      e.index = int32_t(i);
      e.layerBefore = layerState(after[i], true);
      out.push_back(std::move(e));
    }
  };
  // With no common layer the new ones come first, because applyLayerEdit() refuses to remove the
  // last layer. From [1, 2] to [3] the list goes through [3, 1, 2] and [3, 1].
  if (!survivors) additions();
  // Runs from the highest index down, so undo re-inserts from the lowest up and the old positions
  // fit. Removing the layers at 0 and 2 records 2, then 0.
  for (size_t i = before.size(); i-- > 0;) {
    if (hasId(after, before[i].id)) continue;
    SpriteEdit e;
    e.kind = kEditRemoveLayer;
    e.index = int32_t(i);
    e.layerBefore = layerState(before[i], true);
    out.push_back(std::move(e));
    working.erase(std::find(working.begin(), working.end(), before[i].id));
  }
  std::vector<uint32_t> kept;
  for (const SpriteLayer& l : after) {
    if (hasId(before, l.id)) kept.push_back(l.id);
  }
  for (size_t i = 0; i < kept.size(); ++i) {
    if (working[i] == kept[i]) continue;
    // Places below i already match, so p lies above i. From [1, 2, 3] to [3, 1, 2] the first pass
    // records a move from 2 to 0 and the rest then match.
    const size_t p = size_t(std::find(working.begin(), working.end(), kept[i]) - working.begin());
    SpriteEdit e;
    e.kind = kEditMoveLayer;
    e.layerBefore = layerState(*findLayer(before, kept[i]), false);
    e.index = int32_t(p);
    e.toIndex = int32_t(i);
    out.push_back(std::move(e));
    working.erase(working.begin() + std::ptrdiff_t(p));
    working.insert(working.begin() + std::ptrdiff_t(i), kept[i]);
  }
  // The kept layers are now in their final order, so an index in the new list is the right place
  // to insert: reaching [1, 5, 2] from [1, 2] adds layer 5 at 1.
  if (survivors) additions();
  SpriteEdit pixels;
  pixels.kind = kEditPixels;
  const int32_t across = (width + kLayerTile - 1) / kLayerTile, down = (height + kLayerTile - 1) / kLayerTile;
  std::vector<uint32_t> a, b;
  for (const SpriteLayer& old : before) {
    const SpriteLayer* now = findLayer(after, old.id);
    if (!now) continue;
    if (!sameProperties(old, *now)) {
      SpriteEdit e;
      e.kind = kEditLayerProperties;
      e.layerBefore = layerState(old, false);
      e.layerAfter = layerState(*now, false);
      out.push_back(std::move(e));
    }
    // Equal pointers mean the buffer was not replaced; commit() records writes made inside it from
    // the tile snapshots.
    if (!old.pixels || !now->pixels || width < 1 || height < 1 || old.pixels == now->pixels) continue;
    for (int32_t row = 0; row < down; ++row) {
      for (int32_t column = 0; column < across; ++column) {
        tileOf(*old.pixels, width, height, column, row, a);
        tileOf(*now->pixels, width, height, column, row, b);
        if (a != b) pixels.patches.push_back({old.id, column, row, a, b});
      }
    }
  }
  if (!pixels.patches.empty()) out.push_back(std::move(pixels));
  return out;
}

}  // namespace klu::sprite
