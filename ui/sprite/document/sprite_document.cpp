/*
 * Loads a sprite from a PNG and its metadata, and writes both back. load checks the sizes, decodes
 * the picture into a single layer, replaces that with the metadata's layers if there are any, and
 * then reads the grid, reference and animations. The order matters: the reference is looked up by
 * layer id, and recountCells needs the final picture and grid size. If the picture cannot be read,
 * a blank document marked unreadable remains, for which png and metaJson return nothing.
 * recountCells turns the changed area into version numbers per grid cell.
 */
#include "ui/sprite/document/sprite_document.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"
#include "support/picture/png_structure.h"
#include "ui/sprite/sprite_texts.h"

namespace klu::sprite {

namespace {

bool containsKey(std::string_view text, std::string_view quotedKey) { return text.find(quotedKey) != text.npos; }

// Unique ids for the layers or animations read, and the next free id.
template <class T>
std::vector<uint32_t> loadedIds(const std::vector<T>& items, uint32_t& nextId) {
  std::vector<int32_t> ids;
  for (const T& item : items) ids.push_back(item.id);
  std::vector<uint32_t> assigned = assignUniqueIds(ids);
  uint32_t largest = 0;
  for (uint32_t id : assigned) largest = std::max(largest, id);
  // An empty list gives 1, as id 0 is kept for none.
  nextId = std::max<uint32_t>(1, largest + 1);
  return assigned;
}

}  // namespace

// The first pass keeps the first use of each id other than 0. The second gives zeros and repeats
// the next free number from their position on, passing over numbers found in the input: 3, 3, 0
// becomes 3, 2, 4.
std::vector<uint32_t> assignUniqueIds(const std::vector<int32_t>& ids) {
  std::vector<uint32_t> out(ids.size(), 0);
  std::unordered_set<uint32_t> inputs, used;
  for (int32_t id : ids) inputs.insert(uint32_t(id));
  for (size_t i = 0; i < ids.size(); ++i) {
    const uint32_t id = uint32_t(ids[i]);
    if (id != 0 && used.insert(id).second) out[i] = id;
  }
  for (size_t j = 0; j < ids.size(); ++j) {
    if (out[j] != 0) continue;
    uint32_t a = uint32_t(j + 1);
    while (inputs.count(a) || used.count(a)) ++a;
    out[j] = a;
    used.insert(a);
  }
  return out;
}

int32_t SpriteDocument::gridColumns() const { return std::max(1, width / cellSize()); }
int32_t SpriteDocument::gridRows() const { return std::max(1, height / cellSize()); }

// Cells are numbered row by row: with size 8 and 4 columns, cell 6 is column 2, row 1, so (16, 8,
// 24, 16). The result is not clipped to the picture.
PixelRect SpriteDocument::cellRect(int32_t cell) const {
  const int32_t g = cellSize(), columns = gridColumns();
  const int32_t column = cell % columns, row = cell / columns;
  return {g * column, g * row, g * (column + 1), g * (row + 1)};
}

PixelRect SpriteDocument::currentFrameRect() const {
  if (currentAnimation < 0 || size_t(currentAnimation) >= animations.size()) return {};
  const SpriteAnimation& a = animations[size_t(currentAnimation)];
  if (currentFrame < 0 || size_t(currentFrame) >= a.tiles.size()) return {};
  return cellRect(a.tiles[size_t(currentFrame)]);
}

void SpriteDocument::startPicture(int32_t w, int32_t h, SharedPixels pixels) {
  width = height = 0;
  layers.clear();
  composite.clear();
  compositeGeneration = 1;
  dirty = {};
  currentLayer = 0;
  // The single layer made next thus gets id 1.
  nextLayerId = 1;
  setSingleLayer(w, h, std::move(pixels), nullptr);
}

// Grid and palette settings stay as they were.
void SpriteDocument::reset(int32_t w, int32_t h) {
  startPicture(w, h, nullptr);
  referenceLayer = 0;
  referenceCellWidth = referenceCellHeight = 0;
  selection = {};
  floating = {};
  history.clear();
  animations.clear();
  nextAnimationId = 1;
  extraEntries.clear();
  currentAnimation = -1;
  currentFrame = 0;
  playing = false;
  unreadable = false;
  recountCells();
}

// Needs the width and height that startPicture has set, since every layer is made at the picture's
// size.
bool SpriteDocument::loadLayers(const SpriteMeta& meta) {
  const std::vector<uint32_t> assigned = loadedIds(meta.layers, nextLayerId);
  layers.clear();
  for (size_t i = 0; i < meta.layers.size(); ++i) {
    const SpriteMetaLayer& m = meta.layers[i];
    SpriteLayer l;
    l.id = assigned[i];
    l.name = m.name;
    l.visible = m.visible;
    l.opacity = m.opacity;
    l.locked = m.locked;
    l.pixels = makePixels(width, height, 0);
    // Surplus rows are ignored, and rows the metadata lacks stay transparent.
    const size_t rows = std::min(m.rows.size(), size_t(height));
    for (size_t r = 0; r < rows; ++r) readMetaPixelRow(m.rows[r], l.pixels->data() + r * size_t(width), size_t(width));
    layers.push_back(std::move(l));
  }
  currentLayer = 0;
  markAllDirty();
  recomposite();
  return true;
}

void SpriteDocument::loadReference() {
  referenceLayer = 0;
  referenceCellWidth = referenceCellHeight = 0;
  for (const SpriteMetaEntry& e : extraEntries) {
    // The first entry of this name decides, even if it turns out malformed.
    if (e.key != "reference") continue;
    JsonValue v;
    if (!parseJsonWhole(e.raw.data(), e.raw.size(), v) || v.type != JsonValue::kObject) break;
    const double layer = jsonNumber(v, "layer", 0);
    // The range is tested before the cast, as converting a number outside it is undefined; a value
    // that is no number fails too.
    referenceLayer = layer > 0 && layer < 4294967295.0 ? uint32_t(layer) : 0;
    const JsonValue* cell = jsonMember(v, "cell");
    if (cell && cell->type == JsonValue::kArray && cell->items.size() == 2) {
      auto side = [](const JsonValue& n) -> int32_t {
        if (n.type != JsonValue::kNumber || !(n.number > -2147483648.0 && n.number < 2147483648.0)) return 0;
        return int32_t(n.number);
      };
      referenceCellWidth = side(cell->items[0]);
      referenceCellHeight = side(cell->items[1]);
      // One negative side voids both.
      if (referenceCellWidth < 0 || referenceCellHeight < 0) referenceCellWidth = referenceCellHeight = 0;
    }
    break;
  }
  // A reference to a layer that does not exist is dropped together with its cell size.
  if (referenceLayerIndex() < 0) referenceLayer = referenceCellWidth = referenceCellHeight = 0;
}

bool SpriteDocument::load(const uint8_t* png, size_t pngSize, const char* meta, size_t metaSize) {
  SpriteMeta m;
  if (meta && metaSize > 0) m = parseSpriteMeta(JsonScanner{meta, meta + metaSize});
  // The picture's size and the layers the metadata asks for are checked
  // against the document's bounds before any pixel buffer is made.
  PngHeader header;
  // Without layers in the metadata, the picture itself is still one.
  const uint64_t layerCount = std::max<uint64_t>(1, m.layers.size());
  // decodePng takes the size as an int, hence the upper limit.
  bool fits = png && pngSize > 0 && pngSize <= size_t(INT32_MAX) && scanPngStructure(png, pngSize, &header);
  const uint64_t pixels = uint64_t(header.width) * header.height;
  fits = fits && pixels <= kMaxLayerPixels && pixels * layerCount <= kMaxDocumentPixels;
  SharedPixels decoded;
  int w = 0, h = 0;
  if (!fits || !decodePng(png, int(pngSize), decoded, &w, &h)) {
    // reset clears the unreadable mark, so it is set afterwards.
    reset(16, 16);
    unreadable = true;
    return false;
  }
  int32_t inferenceGridSize = m.gridSize;
  // This value only helps decide below whether the grid is shown: a size of 0 still counts as a
  // grid when there are animations.
  if (inferenceGridSize == 0 && !m.animations.empty()) inferenceGridSize = 8;
  startPicture(w, h, std::move(decoded));
  if (!m.layers.empty()) loadLayers(m);
  // The size is taken as unsigned 16 bits, matching metaJson, which writes 40000 as -25536; here
  // that becomes 40000 again.
  const uint16_t size16 = uint16_t(m.gridSize);
  gridSize = size16 == 0 ? 8 : size16;
  gridColor = m.gridColor.empty() ? "white" : m.gridColor;
  gridSubdivisions = std::max(1, m.gridSubdivisions);
  palette = m.palette.empty() ? "pico8" : m.palette;
  extraEntries = m.entries;
  loadReference();
  gridEnabled = m.gridEnabled;
  const std::string_view text(meta ? meta : "", meta ? metaSize : 0);
  // A false value may have been stored or may come from an absent key, so the raw text is
  // searched. The grid is turned on only if its size was written and its switch was not.
  if (!gridEnabled && !containsKey(text, "\"gridEnabled\"") && containsKey(text, "\"gridSize\"") &&
      inferenceGridSize != 0)
    gridEnabled = true;
  animations.clear();
  const std::vector<uint32_t> assigned = loadedIds(m.animations, nextAnimationId);
  for (size_t i = 0; i < m.animations.size(); ++i) {
    const SpriteMetaAnimation& a = m.animations[i];
    SpriteAnimation out;
    out.id = assigned[i];
    out.name = a.name;
    // Speeds below 1, too large or no number become 12; fractions are cut, so 7.9 gives 7.
    out.fps = a.fps >= 1 && a.fps < 2147483648.0f ? int32_t(a.fps) : 12;
    out.tiles.assign(a.tiles.begin(), a.tiles.end());
    animations.push_back(std::move(out));
  }
  selection = {};
  floating = {};
  history.clear();
  currentAnimation = -1;
  currentFrame = 0;
  playing = false;
  // The picture is already composited and nothing is dirty, so emptying this list is what makes
  // recountCells start afresh.
  cellVersions.clear();
  unreadable = false;
  recountCells();
  return true;
}

std::vector<uint8_t> SpriteDocument::png() {
  if (unreadable) return {};
  const std::vector<uint32_t> pixels = flattened();
  return encodePng(pixels.data(), width, height);
}

std::string SpriteDocument::metaJson() const {
  if (unreadable) return {};
  SpriteMeta m;
  m.entries = extraEntries;
  const int32_t ref = referenceLayerIndex();
  // The reference entry is built anew from the current fields, with an empty text when no layer is
  // the reference.
  placeMetaReference(m.entries, ref >= 0 ? metaReferenceJson(referenceLayer, referenceCellWidth, referenceCellHeight)
                                         : std::string());
  m.gridSize = int16_t(uint16_t(gridSize));
  m.gridEnabled = gridEnabled;
  m.palette = palette;
  m.gridColor = gridColor;
  m.gridSubdivisions = gridSubdivisions;
  // A single layer is not listed, as load makes it from the picture.
  if (layers.size() >= 2) {
    for (const SpriteLayer& l : layers) {
      SpriteMetaLayer out;
      out.id = int32_t(l.id);
      out.name = l.name;
      out.visible = l.visible;
      out.opacity = l.opacity;
      out.locked = l.locked;
      for (int32_t y = 0; y < height; ++y)
        out.rows.push_back(metaPixelRow(l.pixels->data() + size_t(y) * size_t(width), size_t(width)));
      m.layers.push_back(std::move(out));
    }
  }
  for (const SpriteAnimation& a : animations) {
    SpriteMetaAnimation out;
    out.id = int32_t(a.id);
    out.name = a.name;
    out.fps = float(a.fps);
    for (int32_t t : a.tiles) out.tiles.push_back(uint16_t(t));
    m.animations.push_back(std::move(out));
  }
  return writeSpriteMeta(m);
}

void SpriteDocument::recountCells() {
  // Copied first, because recomposite empties the dirty area.
  PixelRect changed = dirty;
  recomposite();
  const int32_t g = cellSize(), columns = gridColumns(), rows = gridRows();
  // A different number of cells means the old versions no longer fit, so all cells start over and
  // count as changed.
  if (cellVersions.size() != size_t(columns) * size_t(rows)) {
    cellVersions.assign(size_t(columns) * size_t(rows), 1);
    changed = {0, 0, width, height};
  }
  if (changed.empty()) return;
  // The ends are exclusive, hence the - 1: with size 8, a change from x = 6 to 9 touches cells 0
  // and 1. The limits keep leftover pixels beyond the last whole cell from indexing past the list.
  const int32_t c1 = std::min(columns - 1, (changed.x1 - 1) / g), r1 = std::min(rows - 1, (changed.y1 - 1) / g);
  for (int32_t r = changed.y0 / g; r <= r1; ++r) {
    for (int32_t c = changed.x0 / g; c <= c1; ++c) ++cellVersions[size_t(r) * size_t(columns) + size_t(c)];
  }
}

}  // namespace klu::sprite
