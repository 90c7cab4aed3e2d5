// The pane's frame: the map's tiles and overlay in map coordinates (moved
// by the canvas origin, so panning redraws nothing), the header, the tool
// column, the Tiles panel and the status line, each in a retained layer
// keyed by exactly what it shows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/editor_icons.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/hash_bytes.h"

namespace klu::tilemap {

namespace {

// Folds the values into h from left to right, each result seeding the next hash, so the same
// values in another order give another key.
template <class... Values>
uint64_t keyOf(uint64_t h, const Values&... values) {
  ((h = hashValue(h, values)), ...);
  return h;
}

// Looks at the horizontal edges alone. The negated comparison also counts a rect with a NaN edge
// as empty, which left >= right would not.
bool emptyRect(const Rect& r) { return !(r.left < r.right); }

// The tool icons by tool value, and the editor icons of the toggles.
constexpr uint8_t kToolIcons[6] = {3, 4, 5, 7, 9, 10};

unsigned toggleIcon(int action) { return action == 11 ? 11 : action == 12 ? 12 : 20; }

// One tile to draw. The number is tileColumn + columns * tileRow within the tileset, so tile (3,
// 2) of an 8-column tileset is 19; it is also the offset from kTextureTileBase.
struct TileDraw {
  uint32_t tile;
  int32_t row, column;
};

}  // namespace

// Builds one frame in a fixed order: tileset and palette are brought up to date, the elements are
// laid out again if needed, then the parts are drawn. The draw methods below take rects and states
// from the element list, so layout has to come before them.
void TilemapView::draw(double) {
  syncTileset();
  if (!noFile) refreshPalette();
  imageWidth = document.cellWidth * document.columns;
  imageHeight = document.cellHeight * document.rows;
  if (relayout || layoutKey() != lastLayoutKey) {
    elements.clear();
    layout();
    relayout = 0;
    forgetGoneElements();
  }
  if (noFile) {
    drawHeader();
    drawEmpty();
    return;
  }
  CanvasView::drawCanvas(0);
  drawMap();
  drawHeader();
  drawToolPanel();
  drawTilesPanel();
  drawStatusLine();
  if (document.thingsLayer) {
    drawThingsHover();
  } else {
    // The Pencil in tile mode puts down a whole stamp, so its cursor takes the stamp's size: 3 by
    // 2 cells of 16 give 48 by 32. Other tools and tag mode show a single cell.
    const bool stamp = document.tool == 0 && !document.tagMode;
    drawCellCursor(document.cellWidth * (stamp ? document.stampWidth : 1),
                   document.cellHeight * (stamp ? document.stampHeight : 1));
  }
  if (editBarRect.left < editBarRect.right) {
    bool fresh = false;
    // fresh tells whether the layer has to be filled again. When it stays false the list keeps
    // what an earlier frame put there, so nothing is drawn into it.
    CommandBuffer* list = layer(26, keyOf(stateKey(23), lastLayoutKey), 0, &editBarRect, &fresh);
    if (fresh) drawEditBar(list);
  }
  if (resizeSheetOpen) drawResizeSheet();
  if (newKindOpen) drawNewKindSheet();
}

void TilemapView::drawEmpty() {
  bool fresh = false;
  // Layer 22 is shared with drawTilesPanel. The two can't meet in one frame, since draw() returns
  // after this card when there is no file.
  CommandBuffer* list = layer(22, keyOf(stateKey(22), lastLayoutKey), 0, &canvasArea, &fresh);
  if (!fresh) return;
  list->rect(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 0, theme[kGround]);
  Painter p(list, theme, measure, touch);
  const Element* button = findElement(18, 0);
  Rect box{};
  p.messageCard(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 15, tilemapText("No Tilemap"),
                tilemapText("A level is a grid of tiles from one of your images."), tilemapText("New Tilemap…"),
                button ? elementState(*button) : ElementState{}, &box, 0);
}

void TilemapView::drawHeader() {
  uint64_t k = keyOf(stateKey(20), lastLayoutKey, zoom);
  k = fnv1a64(badge.c_str(), k);
  const Rect r{0, 0, width, headerHeight};
  bool fresh = false;
  CommandBuffer* list = layer(20, k, 0, &r, &fresh);
  if (!fresh) return;
  char summary[160] = "";
  if (!noFile) {
    // The flag after the name tells which value counts: true takes the number at the end, false
    // the text before it. A 20 by 15 map of 16 px cells begins with 20 × 15 · 16 px tiles.
    const L10nArg args[4] = {{"columns", true, "", document.columns},
                             {"rows", true, "", document.rows},
                             {"size", true, "", document.cellWidth},
                             {"zoom", false, zoomLabel(zoom), 0}};
    l10n_format(summary, sizeof summary, tilemapText("{columns} × {rows} · {size} px tiles · {zoom}"), args, 4);
  }
  drawPaneHeader(list, title(), 15, summary);
  Painter p(list, theme, measure, touch);
  // A long summary gives way to the header's own controls.
  float controlsLeft = width, controlsRight = 0;
  // Finds the span of the header's commands above 9. The bounds start crossed, so a header with no
  // such control keeps left >= right and the cover below is skipped.
  for (const Element& e : elements) {
    if (e.group != 20 || e.command <= 9) continue;
    controlsLeft = std::min(controlsLeft, e.rect.left);
    controlsRight = std::max(controlsRight, e.rect.right);
  }
  if (controlsLeft < controlsRight) list->rect(controlsLeft - 6, 0, controlsRight, headerHeight - 1, 0, theme[kSurface]);
  // A second pass, because the buttons must be drawn after the cover or it would hide them.
  // Command 24 is left out and drawn below as one segmented control.
  for (const Element& e : elements) {
    if (e.group != 20 || e.kind == kRoleGroup || e.command <= 9 || e.command == 24) continue;
    p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 4, "", e.command == 13 ? 15 : 12, elementState(e),
             false);
  }
  if (const Element* tiles = findElement(24, 0)) {
    const char* labels[2] = {tilemapText("Tiles"), tilemapText("Things")};
    int hovered = -1, pressed = -1, focused = -1;
    // The segments are separate elements but are drawn as one control, so their states are
    // gathered into indexes by tag: 0 for Tiles, 1 for Things, -1 when neither is in that state.
    for (const Element& e : elements) {
      if (e.command != 24) continue;
      const ElementState s = elementState(e);
      if (s.hovered) hovered = e.tag;
      if (s.pressed) pressed = e.tag;
      if (s.focused) focused = e.tag;
    }
    p.segmented(tiles->rect.left - 2, std::floor((headerHeight - uiMetrics(touch)[4]) / 2), labels, 2,
                document.thingsLayer ? 1 : 0, hovered, pressed, false, focused, 0);
  }
}

// Fills two layers in map coordinates, where a cell starts at column * cw, row * ch: layer 2 for
// tiles and things, layer 3 for tags, grid and outlines. A change that enters the second key
// alone, such as the rectangle preview, leaves the tiles as they are.
void TilemapView::drawMap() {
  const TilemapDocument& d = document;
  const float cw = zoom * float(d.cellWidth), ch = zoom * float(d.cellHeight);
  const int32_t tc = tilesetColumns(), tr = tilesetRows();
  bool fresh = false;
  // dragMode enters as a yes or no for ThingMove, so starting another kind of drag doesn't refill
  // the tiles by itself. The move offset is here because things share this layer.
  uint64_t k = keyOf(kFnv1aOffsetBasis, d.generation, zoom, d.tilesetVersion, d.cellWidth, d.cellHeight, dark,
                     d.thingsLayer, moveOffset.row, moveOffset.column, uint8_t(dragMode == TilemapDrag::ThingMove));
  CommandBuffer* list = layer(2, k, 0, &canvasArea, &fresh);
  if (fresh && tc >= 1 && d.tilesetImage) {
    // Accepts a cell whose tile lies inside the current tileset. The check also guards the array
    // indexes below: a cell may name a tile that a smaller tileset doesn't have, and it is then
    // left undrawn.
    auto counts = [&](const TilemapCell& c) {
      return c.present && c.tileColumn >= 0 && c.tileColumn < tc && c.tileRow >= 0 && c.tileRow < tr;
    };
    // Grouped by tile, row-major within a tile: a counting sort, which keeps
    // order as a stable sort does, in two passes over the cells.
    const size_t tileCount = size_t(tc) * size_t(tr);
    // Has one slot more than there are tiles: a count is stored one place to the right, so the
    // running sum turns starts[t] into the first position of tile t. With two cells of tile 0 and
    // three of tile 1, {0, 2, 3} becomes {0, 2, 5}, and the last entry is the total.
    std::vector<uint32_t> starts(tileCount + 1, 0);
    for (const TilemapCell& cell : d.cells) {
      if (counts(cell)) ++starts[size_t(cell.tileColumn + tc * cell.tileRow) + 1];
    }
    for (size_t t = 1; t <= tileCount; ++t) starts[t] += starts[t - 1];
    std::vector<TileDraw> draws(starts[tileCount]);
    // This pass must accept the same cells as the counting pass, which is why both call counts();
    // an extra one would write past its tile's range in draws.
    for (int32_t r = 0; r < d.rows; ++r) {
      for (int32_t c = 0; c < d.columns; ++c) {
        const TilemapCell& cell = d.cellAt(r, c);
        if (!counts(cell)) continue;
        const uint32_t tile = uint32_t(cell.tileColumn + tc * cell.tileRow);
        draws[starts[tile]++] = {tile, r, c};
      }
    }
    for (const TileDraw& t : draws) {
      // The right and bottom edges are computed as the next cell's left and top, so neighbours
      // share the same float value and no seam opens between them at fractional zooms.
      list->image(float(t.column) * cw, float(t.row) * ch, float(t.column + 1) * cw, float(t.row + 1) * ch,
                  kTextureTileBase + t.tile);
    }
    // The lifted block goes on top of the map's own tiles, over a veil of the ground colour one
    // pixel larger on each side. Its cells are stored by row: in a block 4 wide, row 1, column 2
    // is entry 6.
    if (d.floating) {
      list->rect(float(d.floatingColumn) * cw - 1, float(d.floatingRow) * ch - 1,
                 float(d.floatingColumn + d.floatingColumns) * cw + 1, float(d.floatingRow + d.floatingRows) * ch + 1,
                 0, withAlpha(theme[kGround], 0x59));
      for (int32_t i = 0; i < d.floatingRows; ++i) {
        for (int32_t j = 0; j < d.floatingColumns; ++j) {
          const size_t n = size_t(i) * size_t(d.floatingColumns) + size_t(j);
          if (n >= d.floatingCells.size() || !counts(d.floatingCells[n])) continue;
          const TilemapCell& cell = d.floatingCells[n];
          const float x = float(d.floatingColumn + j) * cw, y = float(d.floatingRow + i) * ch;
          list->image(x, y, x + cw, y + ch, kTextureTileBase + uint32_t(cell.tileColumn + tc * cell.tileRow));
        }
      }
    }
  }
  if (fresh) drawThings(list, cw, ch);
  // Set whether or not the layer is fresh: the origin isn't part of the key, so this is what moves
  // the kept tiles when the map is panned.
  setLayerOffset(2, originX, originY);

  const CellSelection sel = d.selection();
  // Here the whole dragMode counts. A value newly drawn into layer 3 has to be added to this key,
  // or the layer would keep showing the old one until something else changed.
  k = keyOf(kFnv1aOffsetBasis, d.generation, zoom, d.tagMode, d.showTags, showGrid, sel.row0, sel.column0, sel.row1,
            sel.column1, rectPreview.row0, rectPreview.column0, rectPreview.row1, rectPreview.column1, dark, d.rows,
            d.columns, d.thingsLayer, d.showNames, moveOffset.row, moveOffset.column, uint8_t(dragMode),
            selectionBox.row0, selectionBox.column0, selectionBox.row1, selectionBox.column1, blockedCell.row,
            blockedCell.column);
  list = layer(3, k, 0, &canvasArea, &fresh);
  if (fresh) {
    if ((d.tagMode || d.showTags) && d.rows > 0 && d.columns > 0) {
      // Tag digits take 60% of the shorter cell side but at least 8, and are written from 9 up.
      // Cells of 16 on screen give 9.6 and show a digit; cells of 10 give 8 and show the colour
      // alone.
      const float E = std::max(0.6f * std::min(cw, ch), 8.0f);
      for (int32_t r = 0; r < d.rows; ++r) {
        for (int32_t c = 0; c < d.columns; ++c) {
          const TilemapCell& cell = d.cellAt(r, c);
          if (!cell.present || !cell.tag) continue;
          const float x = float(c) * cw, y = float(r) * ch;
          list->rect(x, y, x + cw, y + ch, 0, withAlpha(tagColour(cell.tag), 0x73));
          if (E >= 9) {
            const char digit[2] = {"0123456789ABCDEF"[cell.tag & 15], 0};
            list->text(x + cw / 2, y + ch / 2 + 0.35f * E, 1, E, kDrawCentreX, digit, theme[kText]);
          }
        }
      }
    }
    if (showGrid) {
      const uint32_t colour = withAlpha(theme[kText], 0x14);
      // One line more than there are columns, so that the far edge is closed too: 20 columns take
      // 21 lines.
      for (int32_t i = 0; i <= d.columns; ++i) list->line(float(i) * cw, 0, float(i) * cw, float(d.rows) * ch, 1, colour);
      for (int32_t j = 0; j <= d.rows; ++j) list->line(0, float(j) * ch, float(d.columns) * cw, float(j) * ch, 1, colour);
    }
    list->rectMarked(-1, -1, float(d.columns) * cw + 1, float(d.rows) * ch + 1, 0, withAlpha(theme[kTextTertiary], 0x80));
    if (!sel.empty()) {
      // The bounds include the last row and column, hence the + 1 below: columns 2 to 4 at 16 px
      // run from 32 to 80. An outline in the ground colour goes down first, so the dashes stand
      // out over busy tiles.
      const float x0 = float(sel.column0) * cw, y0 = float(sel.row0) * ch;
      const float x1 = float(sel.column1 + 1) * cw, y1 = float(sel.row1 + 1) * ch;
      list->rectMarked(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 0, withAlpha(theme[kGround], 0xb3));
      drawDashedRect(list, x0, y0, x1, y1, theme[kText], 4, 8);
    }
    if (!rectPreview.empty()) {
      const float x0 = float(rectPreview.column0) * cw, y0 = float(rectPreview.row0) * ch;
      const float x1 = float(rectPreview.column1 + 1) * cw, y1 = float(rectPreview.row1 + 1) * ch;
      list->rect(x0, y0, x1, y1, 0, withAlpha(theme[kAccent], 0x38));
      list->rectMarked(x0, y0, x1, y1, 0, theme[kAccent]);
    }
    drawThingsOverlay(list, cw, ch);
  }
  setLayerOffset(3, originX, originY);
}

void TilemapView::drawToolPanel() {
  if (emptyRect(toolPanelRect)) return;
  bool fresh = false;
  CommandBuffer* list = layer(21, keyOf(stateKey(21), lastLayoutKey), 0, &toolPanelRect, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const float iconSize = uiMetrics(touch)[7], gap = toolButtonGap(touch);
  auto iconColour = [&](const ElementState& s) { return dimIfDisabled(theme[s.selected ? kAccentInk : kText], s); };
  auto icon = [&](const Element& e, float cx, float cy, uint32_t colour) {
    if (e.command == 10) {
      drawIcon(list, kToolIcons[e.tag % 6], cx, cy, iconSize, colour);
    } else {
      drawEditorIcon(list, toggleIcon(e.command), cx, cy, iconSize, colour);
    }
  };
  if (toolTray) {
    const FontSpec font = uiFont(5, touch);
    for (const Element& e : elements) {
      if (e.group != 21 || e.kind == kRoleGroup) continue;
      const Rect& b = e.rect;
      const ElementState s = elementState(e);
      std::string label = elements.text(e.label);
      // The tray shows a label up to its first " (", so Name (X) appears as Name. The element
      // keeps its full label.
      const size_t cut = label.size() > 1 ? label.find(" (") : std::string::npos;
      if (cut != std::string::npos) label.resize(cut);
      p.toolButton(b.left, b.top, b.right, b.bottom, 0, s);
      // A label wider than the button less 8 px needs more than one line, so the icon moves up
      // from 24 to 18 px below the top to make room.
      const bool wraps = p.measureString(font, label.c_str()).width > b.width() - 8;
      icon(e, (b.left + b.right) / 2, b.top + (wraps ? 18 : 24), iconColour(s));
      p.wrappedText(font, (b.left + b.right) / 2, b.bottom - 8, b.width() - 8, label.c_str(),
                    theme[s.selected ? kAccentInk : kTextSecondary]);
    }
    return;
  }
  p.panelFrame(toolPanelRect.left, toolPanelRect.top, toolPanelRect.right, toolPanelRect.bottom);
  const Element* previous = nullptr;
  for (const Element& e : elements) {
    if (e.group != 21 || e.kind == kRoleGroup) continue;
    const Rect& b = e.rect;
    // Grouping is read from the layout: a gap more than a pixel wider than the usual one gets a
    // divider in its middle. With a usual gap of 4, buttons 4 apart have none and buttons 12 apart
    // do. This relies on the elements being listed from top to bottom.
    if (previous && b.top - previous->rect.bottom > gap + 1) {
      p.divider((toolPanelRect.left + toolPanelRect.right) / 2, (previous->rect.bottom + b.top) / 2, true);
    }
    const ElementState s = elementState(e);
    if (e.command == 10) {
      p.toolButton(b.left, b.top, b.right, b.bottom, kToolIcons[e.tag % 6], s);
    } else {
      p.toolButton(b.left, b.top, b.right, b.bottom, 0, s);
      icon(e, (b.left + b.right) / 2, (b.top + b.bottom) / 2, iconColour(s));
    }
    previous = &e;
  }
}

// Works down the panel: the heading, the tileset with the picked stamp or a note in its place,
// then the tag swatches. Swatches and the button take their rects from the layout's elements, so
// they are drawn where they can be hit.
void TilemapView::drawTilesPanel() {
  if (emptyRect(sidePanelRect)) return;
  const TilemapDocument& d = document;
  bool fresh = false;
  CommandBuffer* list =
      layer(22, keyOf(stateKey(22), lastLayoutKey, d.tilesetVersion), 0, &sidePanelRect, &fresh);
  if (!fresh) return;
  const Rect& P = sidePanelRect;
  list->rect(P.left, P.top, P.right, P.bottom, 0, theme[kGround]);
  if (!insets.hasTray) list->rect(P.left, P.top, P.left + 1, P.bottom, 0, theme[kSeparator]);
  if (d.thingsLayer) {
    drawThingsPanel(list);
    return;
  }
  Painter p(list, theme, measure, touch);
  const float pad = touch ? 14 : 12, hh = touch ? 32 : 22;
  const float left = P.left + pad, right = tilesSplit > 0 ? tilesSplit : P.right - pad, top = P.top + pad;
  const FontSpec strong = uiStrongFont(touch), small = uiFont(5, touch);
  p.text(left, p.centredBaseline(strong, top, top + hh), strong, 0, tilemapText("Tiles"), theme[kTextSecondary]);
  if (!d.image.empty()) {
    p.text(right, p.centredBaseline(small, top, top + hh), small, kDrawAlignRight, d.image.c_str(),
           theme[kTextSecondary]);
  }
  float next = 0;
  if (!emptyRect(tilesetRect)) {
    const Rect& T = tilesetRect;
    uint32_t light = 0, darkSquare = 0;
    canvasBackdropColours(theme, &light, &darkSquare);
    list->rect(T.left, T.top, T.right, T.bottom, 0, light);
    list->image(T.left, T.top, T.right, T.bottom, kTextureTileset);
    const float tw = float(d.cellWidth) * tilesetScale, th = float(d.cellHeight) * tilesetScale;
    const uint32_t lineColour = withAlpha(theme[kText], 0x40);
    for (int32_t i = 0; i <= tilesetColumns(); ++i) list->line(T.left + float(i) * tw, T.top, T.left + float(i) * tw, T.bottom, 1, lineColour);
    for (int32_t j = 0; j <= tilesetRows(); ++j) list->line(T.left, T.top + float(j) * th, T.right, T.top + float(j) * th, 1, lineColour);
    const float X0 = T.left + float(d.stampColumn) * tw, Y0 = T.top + float(d.stampRow) * th;
    const float X1 = X0 + float(d.stampWidth) * tw, Y1 = Y0 + float(d.stampHeight) * th;
    list->rectMarked(X0 - 1, Y0 - 1, X1 + 1, Y1 + 1, 0, theme[kAccent]);
    list->rectMarked(X0, Y0, X1, Y1, 0, theme[kAccent]);
    char caption[200];
    // x2 and y2 name the last tile included, hence the - 1: a stamp from column 2, 3 wide, ends at
    // 4. The single-tile text has no place for them and leaves them unused.
    const L10nArg args[4] = {{"x", true, "", d.stampColumn},
                             {"y", true, "", d.stampRow},
                             {"x2", true, "", d.stampColumn + d.stampWidth - 1},
                             {"y2", true, "", d.stampRow + d.stampHeight - 1}};
    l10n_format(caption, sizeof caption,
                d.stampWidth * d.stampHeight < 2 ? tilemapText("Picked: tile ({x}, {y}). Drag across tiles to pick a stamp.")
                                                 : tilemapText("Picked: tiles ({x}, {y}) to ({x2}, {y2}), a stamp."),
                args, 4);
    drawStatus(list, left, T.bottom + 6, right - left, 5, caption, theme[kTextSecondary], 0);
    next = T.bottom + (touch ? 56 : 46);
  } else {
    const char* note = d.image.empty() ? tilemapText("No tileset linked: the map has tags only.")
                                       : tilemapText("The tileset isn't loaded.");
    drawStatus(list, left, top + hh + 6, right - left, 5, note, theme[kTextTertiary], 0);
    next = top + hh + (touch ? 64 : 48);
    if (const Element* choose = findElement(19, 0)) {
      p.button(choose->rect.left, choose->rect.top, choose->rect.right, choose->rect.bottom, 1,
               tilemapText("Choose a Tileset…"), 0, elementState(*choose), false);
      next = choose->rect.bottom + 12;
    }
  }
  // The Tags heading hangs one band above the swatch of tag 0, so it follows the swatches wherever
  // the layout puts them. Without that swatch it falls back to next.
  const Element* first = findElement(16, 0);
  const float band = touch ? 28 : 22;
  const float tagsX = first ? first->rect.left : left;
  const float tagsTop = first ? first->rect.top - band : next;
  p.text(tagsX, p.centredBaseline(strong, tagsTop, tagsTop + band), strong, 0, tilemapText("Tags"),
         theme[kTextSecondary]);
  const uint32_t* darkTheme = themeColours(true);
  float lowest = 0;
  for (const Element& e : elements) {
    if (e.command != 16) continue;
    const Rect& b = e.rect;
    const uint32_t v = uint32_t(e.tag);
    const uint32_t fill = v == 0 ? theme[kFill] : tagColour(v);
    list->rect(b.left, b.top, b.right, b.bottom, 4, fill);
    list->rectMarked(b.left, b.top, b.right, b.bottom, 4, theme[kHairline]);
    const float baseline = p.centredBaseline(small, b.top, b.bottom);
    if (v == 0) {
      p.text((b.left + b.right) / 2, baseline, small, kDrawCentreX, "–", theme[kTextSecondary]);
    } else {
      char number[12];
      std::snprintf(number, sizeof number, "%u", v);
      // The ink with the higher contrast against the swatch wins, and a tie goes to the dark one.
      // The dark ink comes from the dark theme whichever theme is in use.
      const uint32_t ink = contrastRatio(darkTheme[kGround], fill) >= contrastRatio(0xffffffffu, fill)
                               ? darkTheme[kGround]
                               : 0xffffffffu;
      p.text((b.left + b.right) / 2, baseline, small, kDrawCentreX, number, ink);
    }
    const ElementState s = elementState(e);
    // Selection is shown in place of the pressed look, while the focus ring may come on top of
    // either. Corner radii grow with the distance: 4 for the swatch, 7 at 3 px out, 8 at 4.
    if (s.selected) {
      list->rectMarked(b.left - 4, b.top - 4, b.right + 4, b.bottom + 4, 8, theme[kText]);
      list->rectMarked(b.left - 3, b.top - 3, b.right + 3, b.bottom + 3, 7, theme[kText]);
    } else if (s.pressed) {
      list->rectMarked(b.left - 3, b.top - 3, b.right + 3, b.bottom + 3, 7, theme[kTextTertiary]);
    }
    if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
    lowest = std::max(lowest, b.bottom);
  }
  drawStatus(list, tagsX, lowest > 0 ? lowest + 10 : 10, P.right - pad - tagsX, 5,
             tilemapText("Code reads the number: map.hit(…) returns it."), theme[kTextTertiary], 0);
}

// Writes along the bottom of the canvas: the prompt while a link waits, otherwise the cell under
// the pointer, with the zoom at the right. The layer spans the whole canvas area because wrapped
// text grows upward from the bottom line.
void TilemapView::drawStatusLine() {
  const TilemapDocument& d = document;
  bool fresh = false;
  CommandBuffer* list = layer(24, fnv1a64(linkKey.c_str(), keyOf(kFnv1aOffsetBasis, hovering, hoverColumn, hoverRow,
                                                                 d.generation, lastLayoutKey, zoom, d.thingsLayer,
                                                                 linkPicking)),
                              0, &canvasArea, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  const float baseline = p.centredBaseline(font, canvasArea.bottom - 22, canvasArea.bottom - 6);
  const float left = canvasArea.left + 12, right = canvasArea.right - 12;
  const char* zoomText = zoomLabel(zoom);
  const std::string zoomCopy = zoomText;
  const float zw = p.measureString(font, zoomCopy.c_str()).width;
  bool showZoom = true;
  if (linkPicking) {
    // While a link waits for its target the line says how to give it.
    char text[200];
    const L10nArg args[1] = {{"key", false, linkKey.c_str(), 0}};
    l10n_format(text, sizeof text,
                touch ? tilemapText("Tap the thing or cell for {key} · Cancel")
                      : tilemapText("Click the thing or cell for {key} · Esc cancels"),
                args, 1);
    p.stringFitted(left, baseline, font, text, right - zw - 12, theme[kAccentInk]);
  } else if (hovering && d.cellWidth > 0 && d.cellHeight > 0) {
    // Hover positions are in map pixels, so dividing by the cell size gives the cell: pixel 37 in
    // 16 px cells is column 2.
    const int32_t column = hoverColumn / d.cellWidth, row = hoverRow / d.cellHeight;
    char text[400];
    const ThingBody* thing = d.thingsLayer ? d.thingAt(row, column) : nullptr;
    if (d.thingsLayer) {
      const bool place = !thing && d.tool == 0 && !d.currentKind.empty();
      const L10nArg args[3] = {{"column", true, "", column},
                               {"row", true, "", row},
                               {"name", false, thing ? thing->kind.c_str() : d.currentKind.c_str(), 0}};
      l10n_format(text, sizeof text,
                  thing   ? tilemapText("column {column} · row {row} · {name}")
                  : place ? tilemapText("column {column} · row {row} · empty · click to place {name}")
                          : tilemapText("column {column} · row {row} · empty"),
                  args, 3);
    } else if (d.inMap(row, column) && d.cellAt(row, column).present) {
      const TilemapCell& c = d.cellAt(row, column);
      const L10nArg args[5] = {{"column", true, "", column},
                               {"row", true, "", row},
                               {"x", true, "", c.tileColumn},
                               {"y", true, "", c.tileRow},
                               {"tag", true, "", c.tag}};
      l10n_format(text, sizeof text,
                  c.tileColumn < 0 ? tilemapText("column {column} · row {row} · no tile · tag {tag}")
                                   : tilemapText("column {column} · row {row} · tile ({x}, {y}) · tag {tag}"),
                  args, 5);
    } else {
      const L10nArg args[2] = {{"column", true, "", column}, {"row", true, "", row}};
      l10n_format(text, sizeof text, tilemapText("column {column} · row {row} · empty"), args, 2);
    }
    const float limit = right - zw - 12;
    if (p.measureString(font, text).width <= limit - left) {
      p.stringFitted(left, baseline, font, text, limit, theme[kTextSecondary]);
    } else {
      // Broken at its separators into lines stacked upward; the zoom gives way.
      std::vector<std::string> lines;
      std::string all = text, line;
      size_t start = 0;
      while (start <= all.size()) {
        size_t cut = all.find(" · ", start);
        const std::string part = all.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        const std::string joined = line.empty() ? part : line + " · " + part;
        // Parts join a line while they fit across the full width. A part too wide by itself still
        // gets a line of its own, since an empty line is never broken.
        if (!line.empty() && p.measureString(font, joined.c_str()).width > right - left) {
          lines.push_back(line);
          line = part;
        } else {
          line = joined;
        }
        if (cut == std::string::npos) break;
        start = cut + 3;
      }
      if (!line.empty()) lines.push_back(line);
      const size_t n = lines.size();
      for (size_t i = 0; i < n; ++i) {
        // The last line sits on the usual baseline and earlier ones 16 px higher each: three lines
        // are raised by 32, 16 and 0.
        p.stringFitted(left, baseline - float(n - 1 - i) * 16, font, lines[i].c_str(), right, theme[kTextSecondary]);
      }
      showZoom = false;
    }
  }
  if (showZoom) p.text(right, baseline, font, kDrawAlignRight, zoomCopy.c_str(), theme[kTextSecondary]);
}

}  // namespace klu::tilemap
