/*
 * Keeps one sprite document on screen and answers its textures. draw advances playback, brings the
 * canvas fields in line with the document, lays the view out again when layoutKey no longer
 * matches the last layout, and then paints from the rectangles and elements that layout left
 * behind. A value that should bring a new layout therefore has to be part of layoutKey, or its
 * setter has to set relayout. Pixel data goes out separately through texture, which pairs each id
 * with a version.
 */
#include "ui/sprite/sprite_view.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/picture/picture_decoder.h"
#include "ui/paint/painter.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sprite {

namespace {

// Atomic, so views constructed on different threads still get distinct serial numbers. The first
// one is 1.
std::atomic<uint64_t> viewCounter{0};

// Chains values into one hash, each step seeded with the result of the last, so the order of the
// calls matters.
struct KeyHash {
  uint64_t h = kFnv1aOffsetBasis;
  template <class T>
  void add(const T& v) {
    h = hashValue(h, v);
  }
  // Includes the terminating zero, which keeps neighbouring strings apart: "ab" then "c" hashes
  // other bytes than "a" then "bc".
  void text(const std::string& s) { h = fnv1a64(std::string_view(s.c_str(), s.size() + 1), h); }
  void count(size_t n) { add(uint32_t(n)); }
};

float sideWidth(bool touch, float width) {
  if (touch) return width < 520 ? 196 : 236;
  return width < 520 ? 150 : 176;
}

float bottomHeight(bool touch) { return 8 + uiMetrics(touch)[0] + (touch ? 52 : 36) + 16; }

}  // namespace

const char* spriteText(const char* english) { return l10n_text(english); }

SpriteView::SpriteView() {
  serialNumber = ++viewCounter;
  document.reset(16, 16);
  stroke.tool = kToolPencil;
}

SpriteView::~SpriteView() = default;

const char* SpriteView::title() { return spriteText("Sprite"); }

void SpriteView::setProject(game::Session* s) {
  session = s;
  // The session is not part of layoutKey, so the new layout has to be requested here.
  redraw = relayout = 1;
}

// Returns the element's index, which callers use as a parent for further elements or to adjust the
// element afterwards. A non-interactive element, such as a group, gets no press action.
int SpriteView::addElement(int parent, int kind, const char* idText, const char* label, const Rect& r, int group,
                           int action, int argument, uint32_t flags, bool interactive) {
  int e = elements.add(parent, kind, idText, label, r.left, r.top, r.right, r.bottom, interactive ? kActionPress : 0);
  elements[e].group = group;
  elements[e].command = action;
  elements[e].tag = argument;
  elements[e].flags = flags;
  return e;
}

void SpriteView::syncCanvas() {
  imageWidth = document.width;
  imageHeight = document.height;
  const PixelRect f = document.currentFrameRect();
  const PixelRect shown{contentLeft, contentTop, contentRight, contentBottom};
  if (!(f == shown)) {
    // The pan restarts whenever the frame rectangle changes, but the zoom is reset only when the
    // width changes or the rectangle becomes empty or stops being so. Stepping between two
    // 16-pixel-wide frames keeps the zoom; going to a 32-pixel-wide one resets it.
    const bool refit = f.empty() != shown.empty() || f.width() != shown.width();
    contentLeft = f.x0;
    contentTop = f.y0;
    contentRight = f.x1;
    contentBottom = f.y1;
    panX = panY = 0;
    if (refit) zoom = 0;
  }
}

// For use after the document was edited. It always asks for a redraw, but for a new layout only if
// the edit touched something in the key. The canvas is synced first.
uint64_t SpriteView::changed() {
  syncCanvas();
  const uint64_t key = layoutKey();
  if (key != lastLayoutKey) relayout = 1;
  redraw = 1;
  return key;
}

// Hashes the state that decides whether the elements must be laid out again; draw and changed
// compare it with lastLayoutKey. When layout starts to depend on another value, add it here, or
// the old elements stay until something else changes the key.
uint64_t SpriteView::layoutKey() const {
  const SpriteDocument& d = document;
  KeyHash k;
  k.add(width);
  k.add(height);
  k.add(touch);
  k.add(tool);
  k.add(d.mirror);
  k.add(d.gridEnabled);
  k.add(d.playing);
  k.add(d.onionSkin);
  k.add(d.currentLayer);
  // Hashing the length before the entries keeps lists of different lengths apart.
  k.count(d.layers.size());
  k.add(layerScroll);
  k.add(d.currentAnimation);
  k.add(d.currentFrame);
  k.count(d.recentColours.size());
  k.text(d.palette);
  k.add(d.colour);
  k.add(d.backgroundColour);
  k.add(d.selection.empty());
  k.add(bool(d.floating.pixels));
  k.add(d.width);
  k.add(d.height);
  // The Undo and Redo buttons depend only on whether a stack is empty, so its depth is left out.
  k.add(!d.history.undoStack.empty());
  k.add(!d.history.redoStack.empty());
  for (const SpriteLayer& l : d.layers) {
    k.text(l.name);
    k.add(l.visible);
    k.add(l.locked);
  }
  for (const SpriteAnimation& a : d.animations) {
    k.text(a.name);
    k.count(a.tiles.size());
    k.add(a.fps);
  }
  for (uint32_t c : d.recentColours) k.add(c);
  k.add(noFile);
  k.add(isolateFrame);
  k.count(selectedTiles.size());
  k.add(d.gridSize);
  k.text(file);
  k.add(platform);
  k.add(d.referenceLayer);
  k.add(d.generation);
  k.text(std::string(badge.c_str()));
  k.add(insets.hasTray);
  k.add(insets.trayTop);
  k.add(insets.handleBottom);
  k.add(insets.selectedSection);
  k.add(insets.trayState);
  k.add(resizeSheet.open);
  k.add(exportSheet.open);
  k.add(copySheet.open);
  k.add(replaceSheet.open);
  k.add(replaceSheet.keepSize);
  k.add(styleSheet.open);
  k.add(styleSheet.chosenStyle);
  k.add(styleSheet.seed);
  k.text(note.text);
  k.add(readOnly.active);
  k.text(readOnly.packTitle);
  return k.h;
}

bool SpriteView::wantsFrame() {
  // The Files pane leaves its requests for this picture to the view's next
  // layout, which nothing else may bring while the picture is already open.
  const bool asked =
      !file.empty() && (pendingDraw() == file || pendingReplace() == file || pendingOtherStyle() == file);
  // requestLaidOut limits a standing request to one forced layout. Without it, each call would ask
  // for another for as long as the request is pending. The flag is cleared once the request is
  // gone, so a later one is served again.
  if (asked && !requestLaidOut) {
    requestLaidOut = true;
    relayout = 1;
    return true;
  }
  if (!asked) requestLaidOut = false;
  // Playback and the open GIF export sheet need frames continuously, even without input.
  return document.playing || (exportSheet.open && exportSheet.options.kind == kExportGif);
}

bool SpriteView::loadImage(const uint8_t* png, size_t pngSize, const char* meta, size_t metaSize) {
  // The stroke is dropped without end or cancel, because the document it was changing is about to
  // be replaced.
  stroke.active = false;
  tileDragging = false;
  closeResizeSheet();
  closeExportSheet();
  closeCopySheet();
  // The bytes are copied into members and the document loads from these copies. A null pointer
  // counts as empty input whatever its size says. The steps after the load also run when it fails,
  // and only the result tells the caller.
  loadedPng.assign(png, png + (png ? pngSize : 0));
  loadedMeta.assign(meta ? meta : "", meta ? metaSize : 0);
  const bool ok = document.load(loadedPng.data(), loadedPng.size(), loadedMeta.data(), loadedMeta.size());
  selectedTiles.clear();
  zoom = 0;
  changed();
  // Forces a layout even if the new picture happens to give the same key as the old one.
  relayout = 1;
  applyPendingReveal();
  return ok;
}

void SpriteView::askText(uint8_t purpose, int32_t index, const Rect& rect, const char* text, const char* label) {
  textInputPurpose = purpose;
  textInputIndex = index;
  beginTextInput(&rect, text, label, 0, false);
}

// Layout.

void SpriteView::layoutNoFile() {
  float right = 0, left = 0;
  layoutPaneHeader(title(), &right, &left);
  canvasArea = {0, headerHeight, width, height};
  sidePanel = bottomPanel = toolPanel = editBar = Rect{};
  // The card is painted into a throwaway buffer only to learn where its button falls. drawNoFile
  // paints the same card for real, so the arguments in both places must match or the pressable
  // area drifts from the visible button.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter p(&scratch, theme, measure, touch);
  Rect button{};
  p.messageCard(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 3, spriteText("No Image"),
                spriteText("Draw a sprite, a tileset or a background."), spriteText("New Image…"), ElementState{},
                &button, 0);
  if (button.right > button.left) {
    addElement(-1, kRoleButton, "sprite.new", spriteText("New Image…"), button, 22, 50, 0, 0);
  }
}

void SpriteView::layoutEditBar() {
  editBar = Rect{};
  const float room = canvasArea.width() - 16;
  // The full bar is 232 wide: 2 + 2 * 44 for Undo and Redo, a gap of 8, 3 * 44 for Cut, Copy and
  // Paste, and 2. With less room, 2 + 2 * 44 + 2 = 92 holds Undo and Redo alone, and below that
  // there is no bar.
  const float barWidth = room >= 232 ? 232 : room >= 92 ? 92 : 0;
  if (barWidth <= 0 || !touch) return;
  editBar = {canvasArea.left + 8, canvasArea.bottom - 30 - 44, canvasArea.left + 8 + barWidth, canvasArea.bottom - 30};
  const int group = addElement(-1, kRoleGroup, "sprite.edit", spriteText("Edit"), editBar, 25, 0, 0, 0, false);
  float x = editBar.left + 2;
  auto button = [&](const char* id, const char* label, int action, bool disabled) {
    addElement(group, kRoleButton, id, spriteText(label), {x, editBar.top, x + 44, editBar.bottom}, 25, action, 0,
               disabled ? uint32_t(kElementDisabled) : 0u);
    x += 44;
  };
  button("sprite.undo", "Undo", 33, document.history.undoStack.empty());
  button("sprite.redo", "Redo", 34, document.history.redoStack.empty());
  if (barWidth < 232) return;
  x += 8;
  button("sprite.cut", "Cut", 35, document.selection.empty());
  button("sprite.copy", "Copy", 36, document.selection.empty());
  button("sprite.paste", "Paste", 37, !pixelClipboard().pixels);
}

void SpriteView::layout() {
  refreshReadOnly();
  followProject();
  updatePlaceholder();
  banner = Rect{};
  const float* m = uiMetrics(touch);
  headerHeight = m[14];
  if (noFile) {
    layoutNoFile();
    // Needed on this early return too, or draw would find a differing key and lay out again on
    // each frame.
    lastLayoutKey = layoutKey();
    return;
  }
  const float H = bottomHeight(touch), W = sideWidth(touch, width);
  bottomPanel = {0, height - H, width, height};
  sidePanel = {width - W, headerHeight, width, height - H};
  float right = 0, left = 0;
  layoutPaneHeader(title(), &right, &left);
  const float row = m[0];
  static const char* const kSymmetry[4] = {"Symmetry: Off", "Symmetry: Horizontal", "Symmetry: Vertical",
                                           "Symmetry: Both"};
  // The header buttons are placed from right to left, each a row wide with a gap of 2.
  float x = right;
  addToolElement(13, 0, "sprite.settings", spriteText("Image Settings"), x - row, x, 8, kActionPress);
  x -= row + 2;
  addToolElement(12, 0, "sprite.symmetry", spriteText(kSymmetry[document.mirror & 3]), x - row, x,
                 document.mirror ? kElementToggle | kElementChecked : kElementToggle, kActionPress);
  x -= row + 2;
  addToolElement(11, 0, "sprite.grid", spriteText("Grid"), x - row, x,
                 document.gridEnabled ? kElementToggle | kElementChecked : kElementToggle, kActionPress);
  float top = headerHeight;
  // At most one banner is shown, with read-only first, then unreadable, then placeholder. It
  // pushes down the canvas and, without a tray, the side panel; with a tray the side panel gets
  // its rectangle further below.
  if (readOnly.active) {
    layoutReadOnlyBanner(top);
    top = banner.bottom;
    if (!insets.hasTray) sidePanel.top = top;
  } else if (unreadableFile()) {
    layoutUnreadableBanner(top);
    top = banner.bottom;
    if (!insets.hasTray) sidePanel.top = top;
  } else if (placeholder.untouched && document.referenceLayerIndex() < 0) {
    layoutPlaceholderBanner(top);
    top = banner.bottom;
    if (!insets.hasTray) sidePanel.top = top;
  }
  toolGrid = false;
  const float inset = touch ? 8 : 6;
  // In the tray only the chosen section gets a rectangle, and the others stay empty. Sections 1
  // and 2 share sidePanel and differ in the flags later passed to layoutSidePanel.
  if (insets.hasTray) {
    const Rect tray{0, insets.trayTop, width, height};
    canvasArea = {0, top, width, insets.trayTop};
    toolPanel = bottomPanel = sidePanel = Rect{};
    if (insets.trayTop < height) {
      const int panel = insets.selectedSection;
      if (panel == 1 || panel == 2) sidePanel = tray;
      if (panel == 3) bottomPanel = tray;
      if (panel == 0) layoutToolGrid(tray);
    }
  } else {
    // Must come before the canvas, whose left edge is the right edge this call computes.
    layoutToolPanel(inset, inset + top);
    canvasArea = {inset + toolPanel.right, top, sidePanel.left, bottomPanel.top};
  }
  char value[160];
  std::snprintf(value, sizeof value, "%d × %d pixels, %s", document.width, document.height,
                spriteText(toolName(tool)));
  int canvas = addElement(-1, kRoleDocument, "sprite.canvas", badge.c_str()[0] ? badge.c_str() : title(), canvasArea,
                          0, 38, 0, 0, false);
  elements.setText(canvas, value);
  if (insets.hasTray) {
    if (height > insets.trayTop) {
      if (insets.selectedSection == 1) layoutSidePanel(true, false);
      if (insets.selectedSection == 2) layoutSidePanel(false, true);
      if (insets.selectedSection == 3) layoutAnimationPanel();
    }
  } else {
    layoutSidePanel(true, true);
    layoutAnimationPanel();
  }
  layoutEditBar();
  layoutNote();
  // Only the first open sheet in this order is laid out. draw tests them in the same order, so the
  // sheet painted is the one that has elements.
  if (resizeSheet.open) {
    layoutResizeSheet();
  } else if (exportSheet.open) {
    layoutExportSheet();
  } else if (copySheet.open) {
    layoutCopySheet();
  } else if (replaceSheet.open) {
    layoutReplaceSheet();
  } else if (styleSheet.open) {
    layoutStyleSheet();
  }
  // Taken at the end, so that keyed values changed during the layout don't bring a second one in
  // the next frame.
  lastLayoutKey = layoutKey();
}

// Drawing.

void SpriteView::drawNoFile() {
  drawHeader();
  const uint64_t key = hashValue(stateKey(22), lastLayoutKey);
  bool fresh = false;
  CommandBuffer* list = layer(22, key, 0, &canvasArea, &fresh);
  if (!fresh) return;
  list->rect(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 0, theme[kGround]);
  Painter p(list, theme, measure, touch);
  const Element* button = findElement(50, 0);
  Rect box{};
  p.messageCard(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 3, spriteText("No Image"),
                spriteText("Draw a sprite, a tileset or a background."), spriteText("New Image…"),
                button ? elementState(*button) : ElementState{}, &box, 0);
}

void SpriteView::draw(double t) {
  time = t;
  refreshReadOnly();
  followProject();
  if (document.advancePlayback(t)) redraw = 1;
  // Runs before the key is compared, because playback may just have moved to another frame.
  syncCanvas();
  if (relayout || layoutKey() != lastLayoutKey) {
    // layout only appends elements, so the old ones have to go first.
    elements.clear();
    layout();
    relayout = 0;
    forgetGoneElements();
  }
  if (noFile) {
    drawNoFile();
    return;
  }
  drawCanvas();
  drawHeader();
  drawToolPanel();
  drawSidePanel();
  drawAnimationPanel();
  drawStatus();
  if (touch) {
    const uint64_t key = hashValue(stateKey(25), lastLayoutKey);
    bool fresh = false;
    CommandBuffer* list = layer(25, key, 0, &editBar, &fresh);
    if (fresh) drawEditBar(list);
  }
  drawCellCursor(1, 1);
  if (readOnly.active || unreadableFile()) drawReadOnlyBanner();
  else drawPlaceholderBanner();
  drawNote();
  if (resizeSheet.open) {
    drawResizeSheet();
  } else if (exportSheet.open) {
    drawExportSheet();
  } else if (copySheet.open) {
    drawCopySheet();
  } else if (replaceSheet.open) {
    drawReplaceSheet();
  } else if (styleSheet.open) {
    drawStyleSheet();
  }
}

// Gives 1 for a command that can run, 0 for one that can't at the moment, and -1 for one not
// handled here. The reason is written only with 0, and the pointer to it must then be valid.
int SpriteView::commandState(const char* command, const char** reason) {
  if (!command) return -1;
  if (!std::strcmp(command, "edit.undo")) {
    if (!document.history.undoStack.empty()) return 1;
    *reason = spriteText("Nothing to undo");
    return 0;
  }
  if (!std::strcmp(command, "edit.redo")) {
    if (!document.history.redoStack.empty()) return 1;
    *reason = spriteText("Nothing to redo");
    return 0;
  }
  if (!std::strcmp(command, "file.export-sprite")) {
    if (!noFile) return 1;
    *reason = spriteText("No image to export");
    return 0;
  }
  return -1;
}

// Textures.

const KLUImage* SpriteView::answer(uint32_t id, int32_t version, const void* source, const uint32_t* pixels,
                                   int32_t w, int32_t h) {
  return textures_.answer(id, version, source, pixels, w, h);
}

const KLUImage* SpriteView::texture(unsigned id) {
  SpriteDocument& d = document;
  if (id == kTextureComposite) {
    d.recomposite();
    // Guards against a buffer that doesn't fit the picture, since answer is told the document's
    // width and height.
    if (d.composite.size() != size_t(d.width) * size_t(d.height)) return nullptr;
    return answer(id, d.compositeGeneration, d.composite.data(), d.composite.data(), d.width, d.height);
  }
  if (id == kTextureBackdrop) {
    updateOrigin();
    updateBackdrop();
    if (!backdropPixels.count) return nullptr;
    return answer(id, backdropGeneration, nullptr, backdropPixels.data, backdropColumns, backdropRows);
  }
  if (id == kTextureFloating) {
    if (!d.floating.pixels) return nullptr;
    // Floating pixels are told apart by their address: a new buffer raises the version, and the
    // same buffer keeps it.
    if (d.floating.pixels.get() != floatingSeen) {
      floatingSeen = d.floating.pixels.get();
      ++floatingVersion;
    }
    return answer(id, floatingVersion, floatingSeen, d.floating.pixels->data(), d.floating.width, d.floating.height);
  }
  if ((id == kTextureReplaceCurrent || id == kTextureReplacePreview) && replaceSheet.open) {
    const ReplaceSheet& s = replaceSheet;
    const bool now = id == kTextureReplaceCurrent;
    const std::vector<uint32_t>& pixels = now ? s.current : s.preview;
    const int32_t w = now ? s.fileWidth : s.previewWidth, h = now ? s.fileHeight : s.previewHeight;
    if (pixels.size() != size_t(w) * size_t(h) || pixels.empty()) return nullptr;
    return answer(id, s.previewGeneration + 1, pixels.data(), pixels.data(), w, h);
  }
  if (id >= kTextureStyleBase && id < kTextureStyleBase + 5 && styleSheet.open) {
    const StyleSheet& s = styleSheet;
    const size_t tile = id - kTextureStyleBase;
    if (tile >= s.previews.size() || s.previews[tile].size() != size_t(s.previewWidth) * size_t(s.previewHeight))
      return nullptr;
    const std::vector<uint32_t>& pixels = s.previews[tile];
    return answer(id, s.previewGeneration + 1, pixels.data(), pixels.data(), s.previewWidth, s.previewHeight);
  }
  if (id >= kTextureLayerBase && id < kTextureCellBase) {
    SpriteLayer* l = d.layerById(id - kTextureLayerBase);
    if (!l || !l->pixels) return nullptr;
    // layerVersions remembers, for each layer id, the version to answer with. It stands still
    // during a stroke or pan: if a layer is at 7 at the press and rises to 9, the answer stays at
    // 7 until the stroke is over.
    auto seen = std::find_if(layerVersions.begin(), layerVersions.end(),
                             [&](const std::pair<int32_t, int32_t>& p) { return p.first == int32_t(l->id); });
    if (seen == layerVersions.end()) {
      layerVersions.push_back({int32_t(l->id), l->version});
      // push_back may move the storage, so the iterator is taken anew.
      seen = layerVersions.end() - 1;
    } else if (!stroke.active && !panDragging) {
      seen->second = l->version;
    }
    // During a stroke or a pan the last bytes stand; the composite shows the strokes.
    TextureAnswer* kept = textures_.find(id);
    // The size is compared too, so a resized picture gets a fresh answer even when the version
    // stands still.
    if (kept && kept->version == seen->second && kept->image.width == d.width && kept->image.height == d.height) {
      return &kept->image;
    }
    return answer(id, seen->second, l->pixels.get(), l->pixels->data(), d.width, d.height);
  }
  // Tested before the cell range, which has no upper end and takes any id from its base up.
  if (id == kTextureExportStrip) return exportStripTexture();
  if (id >= kTextureCellBase) {
    int version = 0;
    const std::vector<uint32_t>* cell = cellPixels(int(id - kTextureCellBase), &version);
    if (!cell) return nullptr;
    const int32_t g = d.gridSize;
    return answer(id, version, cell, cell->data(), g, g);
  }
  return nullptr;
}

// Returns the pixels of one grid cell from a cache that is refilled when the cell's version
// changes. The pointer leads into tileCache, so it no longer holds once a later call finds a
// different number of cells.
const std::vector<uint32_t>* SpriteView::cellPixels(int cell, int* version) {
  document.recomposite();
  const SpriteDocument& d = document;
  if (cell < 0 || d.gridSize <= 0) return nullptr;
  if (!d.hasCells()) return nullptr;
  const int32_t g = d.gridSize < 2 ? 1 : d.gridSize;
  // Only whole cells count, but there is at least one each way. A 40 by 16 picture with a grid of
  // 16 has 2 columns and 1 row, so cell 2 gives null.
  const int32_t columns = std::max(1, d.width / g), rows = std::max(1, d.height / g);
  if (cell >= columns * rows) return nullptr;
  const size_t n = size_t(columns) * size_t(rows);
  if (tileCache.size() != n) {
    tileCache.assign(n, {});
    tileCacheVersions.assign(n, 0);
  }
  const int32_t v = size_t(cell) < d.cellVersions.size() ? int32_t(d.cellVersions[size_t(cell)]) : 1;
  std::vector<uint32_t>& pixels = tileCache[size_t(cell)];
  const size_t size = size_t(d.gridSize) * size_t(d.gridSize);
  // The size test covers the first use, when the entry is empty, and a new grid size that happens
  // to give the same number of cells.
  if (v != tileCacheVersions[size_t(cell)] || pixels.size() != size) {
    pixels.assign(size, 0);
    const PixelRect r = d.cellRect(cell);
    for (int32_t y = 0; y < d.gridSize; ++y) {
      for (int32_t x = 0; x < d.gridSize; ++x) {
        const int32_t px = r.x0 + x, py = r.y0 + y;
        // Positions beyond the picture keep the 0 from assign. In a 10 by 10 picture with a grid
        // of 16, columns and rows 10 to 15 of the single cell stay 0.
        if (px < d.width && py < d.height) pixels[size_t(y) * size_t(d.gridSize) + size_t(x)] = d.compositePixel(px, py);
      }
    }
    tileCacheVersions[size_t(cell)] = v;
  }
  *version = v;
  return &pixels;
}

}  // namespace klu::sprite
