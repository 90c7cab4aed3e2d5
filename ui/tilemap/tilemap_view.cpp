/*
 * Keeps the tilemap pane's state in step with its document and supplies its pixels and menus.
 * Loading a map or a tileset changes the document, drops the cut tiles and ends in refresh, which
 * hashes the layout's inputs and asks for a new layout when the hash differs from the last one.
 * loadedTileset names the image last handled, and syncTileset compares it with the document's
 * image to decide whether to fetch the file again. Textures are asked for by id: texture finds or
 * builds the pixels, and answer keeps an unpacked copy until the version or size changes.
 */
#include "ui/tilemap/tilemap_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "project/assets/asset_kinds.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/picture/picture_decoder.h"
#include "ui/view/hash_bytes.h"
#include "ui/commands/shortcuts.h"

namespace klu::tilemap {

// The order matters to layoutTools, which spaces the column by index and expects nine rows. For
// action 10 the value is compared with the document's tool and also indexes the labels of the
// things layer. A last field of 0 means no shortcut is shown.
const ToolRow toolTable[9] = {
    {10, 0, "tilemap.tool.Pencil", "Pencil", 'B'},         {10, 1, "tilemap.tool.Eraser", "Eraser", 'E'},
    {10, 2, "tilemap.tool.Fill", "Fill", 'G'},             {10, 3, "tilemap.tool.Rectangle", "Rectangle", 'U'},
    {10, 4, "tilemap.tool.Eyedropper", "Eyedropper", 'I'}, {10, 5, "tilemap.tool.Select", "Select", 'M'},
    {11, 0, "tilemap.tags", "Paint Tags", 'T'},            {12, 0, "tilemap.showTags", "Show Tags", 0},
    {25, 0, "tilemap.showNames", "Show Names", 'N'},
};

namespace {

struct KeyHash {
  uint64_t h = kFnv1aOffsetBasis;
  template <class T>
  void add(const T& v) {
    h = hashValue(h, v);
  }
  void flag(bool b) { add(uint8_t(b ? 1 : 0)); }
  // Hashes the closing zero byte as well, so neighbouring texts cannot run together: "ab" then "c"
  // differs from "a" then "bc".
  void text(const std::string& s) { h = fnv1a64(std::string_view(s.c_str(), s.size() + 1), h); }
};

}  // namespace

const char* tilemapText(const char* english) { return l10n_text(english); }

TilemapView::TilemapView() = default;

const char* TilemapView::title() { return tilemapText("Tilemap"); }

int32_t TilemapView::tilesetColumns() const {
  // Whole tiles only: an image 100 wide with cells of 16 has 6 columns, and the last 4 pixels are
  // ignored. A cell size below 1 gives 0 instead of a division by zero.
  return document.cellWidth < 1 ? 0 : document.tilesetWidth / document.cellWidth;
}

int32_t TilemapView::tilesetRows() const {
  return document.cellHeight < 1 ? 0 : document.tilesetHeight / document.cellHeight;
}

// Returns the new element's index, which callers use as the parent of further elements or to set
// its text.
int TilemapView::addElement(int parent, int kind, const char* idText, const char* label, const Rect& r, int group,
                            int action, int value, uint32_t flags, int actions) {
  int e = elements.add(parent, kind, idText, label, r.left, r.top, r.right, r.bottom, actions);
  elements[e].group = group;
  elements[e].command = action;
  elements[e].tag = value;
  elements[e].flags = flags;
  return e;
}

void TilemapView::setProject(game::Session* s) {
  if (s == session) return;
  session = s;
  // A lone control byte stands for "nothing loaded yet". It does not match an ordinary image name,
  // so the next syncTileset fetches the tileset from the new session.
  loadedTileset.assign(1, '\x01');
  paletteKey = 0;
  redraw = 1;
}

// Anything that affects the layout must be added to this hash; otherwise refresh sees no
// difference and the old elements stay in place.
uint64_t TilemapView::layoutKey() const {
  const TilemapDocument& d = document;
  KeyHash k;
  k.add(width);
  k.add(height);
  k.flag(touch);
  for (int32_t v : {int32_t(d.tool), int32_t(d.tagMode), int32_t(d.showTags), int32_t(showGrid), d.tilesetWidth,
                    d.tilesetHeight, d.cellWidth, d.cellHeight, d.rows, d.columns, d.currentTag, d.stampColumn,
                    d.stampRow, d.stampWidth, d.stampHeight}) {
    k.add(v);
  }
  // Whether there are steps matters here, not how many, so further edits do not change the key
  // through these two.
  k.flag(!d.undoSteps.empty());
  k.flag(!d.redoSteps.empty());
  k.text(d.image);
  k.flag(noFile);
  k.flag(resizeSheetOpen);
  k.flag(newKindOpen);
  k.add(uint8_t(propertyEditMode));
  k.text(propertyEditKey);
  k.text(newKeyText);
  k.add(propertyProblem);
  k.text(propertyProblemKey);
  k.flag(linkPicking);
  k.text(pendingPropertyRequest);
  k.text(newKindName);
  k.add(newKindSprite);
  k.add(newKindFrame);
  k.add(uint32_t(newKindSprites.size()));
  k.add(resizeColumns);
  k.add(resizeRows);
  k.add(resizeAnchor);
  k.flag(textRequest != 0);
  k.flag(insets.hasTray);
  k.add(insets.trayTop);
  k.add(insets.handleBottom);
  k.add(insets.selectedSection);
  k.add(insets.trayState);
  // The revision counts only with touch, and the generation below only on the things layer;
  // elsewhere those changes do not force a new layout by themselves.
  k.add(touch ? d.revision : 0);
  k.flag(d.floating);
  k.flag(!d.selection().empty());
  k.flag(tileClipboard().has);
  k.text(std::string(badge.c_str()));
  k.flag(d.thingsLayer);
  k.flag(d.showNames);
  k.text(d.currentKind);
  k.add(paletteKey);
  k.add(d.thingsLayer ? d.generation : 0);
  k.flag(d.pasting);
  k.add(uint32_t(d.selectedThings.size()));
  k.flag(thingClipboard().has);
  // The positions go in as well as the count, so selecting a different thing changes the key even
  // when the number stays the same.
  for (const CellPosition& c : d.selectedThings) {
    k.add(c.row);
    k.add(c.column);
  }
  return k.h;
}

void TilemapView::refresh() {
  imageWidth = document.cellWidth * document.columns;
  imageHeight = document.cellHeight * document.rows;
  // Only ever raises the flag, so a layout already asked for is not cancelled when the key happens
  // to match.
  if (layoutKey() != lastLayoutKey) relayout = 1;
  redraw = 1;
}

bool TilemapView::loadText(const char* text, unsigned length) {
  dragMode = TilemapDrag::None;
  rectPreview = CellSelection{};
  // No text at all: the pane has no map to show, only its way to make one.
  noFile = text == nullptr;
  const bool ok = document.load(text ? text : "", text ? length : 0);
  // The picture belongs to the map it was given for.
  document.setTilesetImage(nullptr, 0);
  loadedTileset.assign(1, '\x01');
  tileTextures.clear();
  resizeSheetOpen = false;
  zoom = 0;
  refresh();
  // Asked for regardless of the key, since a different map can have the same sizes and image and
  // so the same hash.
  relayout = 1;
  return ok;
}

bool TilemapView::setTilesetPicture(const uint8_t* png, int size) {
  const bool ok = document.setTilesetImage(png, png ? size : 0);
  // Marks the document's image as handled, so syncTileset does not replace the picture given here
  // with the project's file.
  loadedTileset = document.image;
  tileTextures.clear();
  refresh();
  relayout = 1;
  return ok;
}

void TilemapView::syncTileset() {
  if (!session || noFile) return;
  if (loadedTileset == document.image) return;
  // Recorded before the file is looked up, so a missing or empty file clears the picture once and
  // is not looked up again on each call. A new image name, map or session starts another try.
  loadedTileset = document.image;
  const std::vector<uint8_t>* bytes = imageFileBytes(session, document.image);
  if (bytes && !bytes->empty()) {
    document.setTilesetImage(bytes->data(), int(bytes->size()));
  } else {
    document.setTilesetImage(nullptr, 0);
  }
  tileTextures.clear();
  refresh();
}

// Answers 1 when the command can run, 0 when it cannot, and -1 when it is not handled here. The
// reason is written only along with 0.
int TilemapView::commandState(const char* command, const char** reason) {
  if (!command) return -1;
  if (!std::strcmp(command, "edit.undo")) {
    if (!document.undoSteps.empty()) return 1;
    *reason = tilemapText("Nothing to undo");
    return 0;
  }
  if (!std::strcmp(command, "edit.redo")) {
    if (!document.redoSteps.empty()) return 1;
    *reason = tilemapText("Nothing to redo");
    return 0;
  }
  return -1;
}

// Textures.

const KLUImage* TilemapView::answer(uint32_t id, int32_t version, const uint32_t* pixels, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || !pixels) return nullptr;
  auto it = std::find_if(textures_.begin(), textures_.end(), [&](const TileTexture& a) { return a.id == id; });
  if (it == textures_.end()) {
    textures_.emplace_back();
    it = textures_.end() - 1;
    it->id = id;
  }
  TileTexture& a = *it;
  const size_t count = size_t(w) * size_t(h);
  // The pixels are unpacked again only when the version or size differs, so a caller that changes
  // pixels in place must also change the version, or the old bytes are returned.
  if (a.version != version || a.image.width != w || a.image.height != h || a.bytes.size() != count * 4) {
    a.bytes.resize(count * 4);
    unpackRgbaPixels(pixels, count, a.bytes.data());
    a.version = version;
  }
  a.image = KLUImage{int32_t(id), version, w, h, a.bytes.data()};
  return &a.image;
}

const KLUImage* TilemapView::texture(unsigned id) {
  const TilemapDocument& d = document;
  if (id == 2) {
    // Both updates come first because they settle the backdrop's pixels and generation that are
    // read below.
    updateOrigin();
    updateBackdrop();
    if (!backdropPixels.count) return nullptr;
    return answer(id, backdropGeneration, backdropPixels.data, backdropColumns, backdropRows);
  }
  if (id == kTextureTileset) {
    if (!d.tilesetImage) return nullptr;
    return answer(id, d.tilesetVersion, d.tilesetImage->data(), d.tilesetWidth, d.tilesetHeight);
  }
  if (id >= kTexturePictureBase && id < kTextureTileBase) {
    // Each picture owns four ids: plain, faded40, faded60 and one that answers null. An offset of
    // 9 is picture 2, variant 1, its faded40 pixels.
    const uint32_t i = (id - kTexturePictureBase) / 4, v = (id - kTexturePictureBase) % 4;
    if (v > 2 || i >= pictures.size() || !pictures[i].loaded) return nullptr;
    const ThingPicture& p = pictures[i];
    const std::vector<uint32_t>& px = v == 0 ? p.pixels : v == 1 ? p.faded40 : p.faded60;
    return answer(id, 4 * picturesGeneration + int32_t(v), px.data(), p.width, p.height);
  }
  if (id < kTextureTileBase || !d.tilesetImage) return nullptr;
  const int32_t tc = tilesetColumns(), tr = tilesetRows();
  const uint32_t t = id - kTextureTileBase;
  if (tc < 1 || tr < 1 || t >= uint32_t(tc) * uint32_t(tr)) return nullptr;
  const size_t tiles = size_t(tc) * size_t(tr);
  // A new tileset picture or a different number of tiles makes all the cut tiles stale, so they
  // are dropped together and cut again on demand.
  if (tileTexturesVersion != d.tilesetVersion || tileTextures.size() != tiles) {
    tileTextures.assign(tiles, {});
    tileTexturesVersion = d.tilesetVersion;
  }
  std::vector<uint32_t>& cut = tileTextures[t];
  const int32_t cw = d.cellWidth, ch = d.cellHeight;
  if (cut.empty()) {
    cut.resize(size_t(cw) * size_t(ch));
    // With 10 columns, tile 23 is in column 3 of row 2. The source is stepped by the full image
    // width, so spare pixels right of the last whole tile are skipped.
    const int32_t x0 = int32_t(t % uint32_t(tc)) * cw, y0 = int32_t(t / uint32_t(tc)) * ch;
    for (int32_t y = 0; y < ch; ++y) {
      const uint32_t* from = d.tilesetImage->data() + size_t(y0 + y) * size_t(d.tilesetWidth) + size_t(x0);
      std::copy(from, from + cw, cut.begin() + ptrdiff_t(size_t(y) * size_t(cw)));
    }
  }
  // Mixes the cell width with the tileset's version so that a change in either gives a new number:
  // 16 and version 3 give 16 + 23757 = 23773.
  return answer(id, cw + 7919 * d.tilesetVersion, cut.data(), cw, ch);
}

// Menus.

namespace {

void refreshChoices(TilemapView& v) {
  v.tilesetChoices.clear();
  if (v.session) v.tilesetChoices = imageNames(v.session->filePaths());
  // The cap keeps the image rows' ids within 301 to 2300.
  if (v.tilesetChoices.size() > 2000) v.tilesetChoices.resize(2000);
}

// Row 300 is "None" and 301 + i stands for tilesetChoices[i], so the list must be refreshed before
// this is called. Depth is 1 under the settings menu's Tileset row and 0 when the rows are a menu
// of their own.
void addTilesetRows(TilemapView& v, std::vector<MenuRow>& rows, int16_t depth) {
  const uint16_t on = kMenuRowEnabled;
  rows.push_back({300, depth, uint16_t(on | (v.document.image.empty() ? kMenuRowChecked : 0)), tilemapText("None")});
  for (size_t i = 0; i < v.tilesetChoices.size(); ++i) {
    const std::string& name = v.tilesetChoices[i];
    rows.push_back({int32_t(301 + i), depth, uint16_t(on | (name == v.document.image ? kMenuRowChecked : 0)),
                    name.c_str()});
  }
}

}  // namespace

void TilemapView::openMapSettingsMenu(const Element& button) {
  refreshChoices(*this);
  const TilemapDocument& d = document;
  const uint16_t on = kMenuRowEnabled;
  std::vector<MenuRow> rows;
  rows.push_back({0, 0, uint16_t(kMenuRowSubmenu | on), tilemapText("Tileset")});
  addTilesetRows(*this, rows, 1);
  rows.push_back({205, 0, on, tilemapText("Resize Map…")});
  rows.push_back({0, 0, kMenuRowSeparator, ""});
  rows.push_back({0, 0, uint16_t(kMenuRowSubmenu | on), tilemapText("Cell Size")});
  static const int kSizes[6] = {8, 12, 16, 18, 24, 32};
  // Declared outside the loop so that the texts are still alive when openMenu gets the rows.
  char sizeTexts[6][24];
  for (int i = 0; i < 6; ++i) {
    const int n = kSizes[i];
    std::snprintf(sizeTexts[i], sizeof sizeTexts[i], tilemapText("%d px"), n);
    // Both sides must match, so a map with cells of 16 by 8 has no size checked.
    const bool checked = d.cellWidth == n && d.cellHeight == n;
    // Gives ids 108 to 132, clear of the 200s below and of the tileset rows from 300 up.
    rows.push_back({100 + n, 1, uint16_t(on | (checked ? kMenuRowChecked : 0)), sizeTexts[i]});
  }
  auto enabledIf = [](bool b) { return uint16_t(b ? kMenuRowEnabled : 0); };
  // Rows that would take the map below one column or row, or past kTilemapMaxSide, stay in the
  // menu but are disabled.
  rows.push_back({200, 0, enabledIf(d.columns < kTilemapMaxSide), tilemapText("Add Column")});
  rows.push_back({201, 0, enabledIf(d.columns > 1), tilemapText("Remove Column")});
  rows.push_back({202, 0, enabledIf(d.rows < kTilemapMaxSide), tilemapText("Add Row")});
  rows.push_back({203, 0, enabledIf(d.rows > 1), tilemapText("Remove Row")});
  rows.push_back({0, 0, kMenuRowSeparator, ""});
  // A tab separates the label from the shortcut's text.
  const std::string fit = std::string(tilemapText("Zoom to Fit")) + "\t" +
                          chordText(makeChord(kModPrimary, '0'), unsigned(platform));
  rows.push_back({204, 0, on, fit.c_str()});
  openMenu(rows.data(), unsigned(rows.size()), button.rect.left, button.rect.bottom);
}

void TilemapView::openTilesetMenu(float x, float y) {
  refreshChoices(*this);
  std::vector<MenuRow> rows;
  addTilesetRows(*this, rows, 0);
  openMenu(rows.data(), unsigned(rows.size()), x, y);
}

}  // namespace klu::tilemap
