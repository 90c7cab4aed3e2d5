// The tile picker's card over the text: its size and place, the picture
// scaled to fit with its tile grid, the cell under a point, the presses and
// drags that choose tiles, its drawing and its accessible elements.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/l10n/l10n.h"
#include "ui/code/assets/asset_summary.h"
#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/code/pickers/picker_card.h"
#include "ui/code/pickers/popover.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/pane_kinds.h"

namespace klu::code {

namespace {

// Filled by position in tileSizes, so the field order matters. inset is the total for both sides,
// and headerGap has to stay half of it: the gap above the picture and inset / 2 below it use up
// the inset that tilePickerRect adds to the height, so the last note ends where the footer starts.
struct TileCardSizes {
  float maxWidth, minWidth, maxPicture, inset, header, footer, note, headerGap, link;
};

TileCardSizes tileSizes(bool touch) {
  return touch ? TileCardSizes{560, 320, 360, 20, 44, 44, 26, 10, 40}
               : TileCardSizes{440, 260, 300, 16, 28, 30, 20, 8, 24};
}

const char* const kNoTile = "( \xE2\x80\xA6 )";

}  // namespace

// Takes the tighter of the two ratios. A 1000 x 500 picture in 424 x 300 gives min(0.424, 0.6) and
// shrinks to 0.424; a 64 x 64 one gives min(6.625, 4.6875) and grows by 4. A size of zero or less
// gives 1.
float fitTileScale(float w, float h, float maxW, float maxH) {
  if (w <= 0 || h <= 0 || maxW <= 0 || maxH <= 0) return 1;
  const float s = std::min(maxW / w, maxH / h);
  if (s < 1) return s;
  return std::min(std::floor(s), 8.0f);
}

namespace {

int noteCount(const TilePicker& p) { return int(!p.note.empty()) + int(!p.conflictNote.empty()); }

}  // namespace

// Sizes the card from the picture, the notes and the footer, then has placePopover put it by the
// line where the argument starts. With keepCardClear the parameter card's band is passed on as
// space to avoid. A closed picker or a picture without a width gives an empty Rect, which the
// other methods test as width() <= 0.
Rect CodeView::tilePickerRect(bool keepCardClear) const {
  const TilePicker& p = tilePicker;
  if (!p.open || p.pictureWidth <= 0) return Rect{};
  const TileCardSizes z = tileSizes(touch);
  const float room = std::min(std::max(width - 8, 0.0f), z.maxWidth) - z.inset;
  const float k = fitTileScale(float(p.pictureWidth), float(p.pictureHeight), room, z.maxPicture);
  PopoverAnchor a;
  // Clamped so that a position the text no longer has cannot reach the layout.
  const TextPos start = buffer.lines.clampPosition(p.valueStart);
  a.x = buffer.layout.xForPosition(buffer.lines, start) + kTextLeft - textScrollX;
  a.lineTop = lineY(start.line);
  a.lineHeight = lineHeight();
  const Rect card = parameterCardRect();
  if (keepCardClear && card.width() > 0) {
    a.keepClearTop = card.top;
    a.keepClearHeight = card.height();
  }
  a.visibleTop = topBandHeight();
  a.visibleBottom = visibleHeight();
  a.viewWidth = width;
  // Has to match the widths used in tileDoneRect and drawTilePicker, or the title gets the wrong
  // room.
  const float control = touch ? std::max(measureSpan(uiFont(4, touch), codeText("Done")) + 24, 64.0f) + 8
                              : measureSpan(uiFont(5, touch), codeText(kHint)) + 4;
  // Reserves the footer's row: a tuple of sample width, 10 pixels of gap, the title, 12 spare and
  // the control. The title changes with the selection, so the card's width can too.
  const float titleRow = std::ceil(measureSpan(uiFont(5, touch), tilePickerTitle()) +
                                   buffer.layout.measure("(000, 000, 00, 00)") + z.inset + 2 + 10 + 12 + control);
  const float w = std::max({z.inset + float(p.pictureWidth) * k, z.minWidth, titleRow});
  const float h = z.header + z.footer + z.inset + float(noteCount(p)) * z.note + float(p.pictureHeight) * k;
  const PopoverPlacement placed = placePopover(w, h, a);
  return Rect{placed.x, placed.y, placed.x + placed.width, placed.y + placed.height};
}

// Compares the displayed side of one tile in both placements and lets the picker cover the
// parameter card only when keeping clear leaves tiles under 44 and covering makes them larger:
// 16-pixel tiles at scale 2 are 32, and at scale 3 they would be 48. It has to call
// tilePickerRect, since tilePickerCard calls back here and would recurse without end.
bool CodeView::tilePickerCoversCard() const {
  const TilePicker& p = tilePicker;
  if (!touch || !p.open || p.pictureWidth <= 0) return false;
  if (parameterCardRect().width() <= 0) return false;
  const TileCardSizes z = tileSizes(touch);
  // The same fit as tileScale, for a rectangle not yet chosen; the two formulas have to change
  // together.
  auto scaleIn = [&](const Rect& r) {
    if (r.width() <= 0) return 0.0f;
    return fitTileScale(float(p.pictureWidth), float(p.pictureHeight), std::min(r.width(), z.maxWidth) - z.inset,
                        std::min(r.height() - (z.header + z.footer + z.inset + float(noteCount(p)) * z.note), z.maxPicture));
  };
  const float e = scaleIn(tilePickerRect(true)) * float(p.step());
  if (e >= 44) return false;
  return scaleIn(tilePickerRect(false)) * float(p.step()) > e;
}

Rect CodeView::tilePickerCard() const { return tilePickerRect(!tilePickerCoversCard()); }

// Fits the picture again into the placed card, so a card that came out smaller than asked gets a
// smaller picture. Returns 0 when there is no card.
float CodeView::tileScale() const {
  const Rect r = tilePickerCard();
  if (r.width() <= 0) return 0;
  const TileCardSizes z = tileSizes(touch);
  const TilePicker& p = tilePicker;
  return fitTileScale(float(p.pictureWidth), float(p.pictureHeight), std::min(r.width(), z.maxWidth) - z.inset,
                      std::min(r.height() - (z.header + z.footer + z.inset + float(noteCount(p)) * z.note), z.maxPicture));
}

Rect CodeView::tileGridRect() const {
  const Rect r = tilePickerCard();
  if (r.width() <= 0) return Rect{};
  const TileCardSizes z = tileSizes(touch);
  const float k = tileScale();
  const float w = float(tilePicker.pictureWidth) * k, h = float(tilePicker.pictureHeight) * k;
  const float left = r.left + (r.width() - w) / 2, top = r.top + z.header + z.headerGap;
  return Rect{left, top, left + w, top + h};
}

std::string CodeView::tileOpenLinkLabel() const {
  const L10nArg arg{"editor", false, paneTitle(5), 0};
  char out[160];
  l10n_format(out, sizeof out, codeText("Open in {editor} \xE2\x80\xBA"), &arg, 1);
  return out;
}

// At most half the card, so a long label leaves room for the picture's name. The 12 extra pixels
// are 6 on each side of the text.
Rect CodeView::tileOpenLinkRect() const {
  const Rect r = tilePickerCard();
  if (r.width() <= 0) return Rect{};
  const TileCardSizes z = tileSizes(touch);
  const float w = std::min(measureSpan(uiFont(4, touch), tileOpenLinkLabel()) + 12, r.width() / 2);
  return Rect{r.right - 4 - w, r.top + 2, r.right - 4, r.top + 2 + z.link};
}

// Empty without touch, which keeps the button out of the elements; the footer shows the hint
// there. The 44 is the touch footer's height, so the two have to change together.
Rect CodeView::tileDoneRect() const {
  const Rect r = tilePickerCard();
  if (!touch || r.width() <= 0) return Rect{};
  const float w = std::max(measureSpan(uiFont(4, touch), codeText("Done")) + 24, 64.0f);
  return Rect{r.right - 6 - w, r.bottom - 44 + 2, r.right - 6, r.bottom - 2};
}

// Leaves column and row alone when it returns false. Pixels past the last whole tile count to the
// last cell: with 16-pixel tiles a picture 70 wide has 4 columns, and picture pixel 68 gives 68 /
// 16 = 4, clamped to 3.
bool CodeView::tileCellAt(float x, float y, int& column, int& row) const {
  const Rect g = tileGridRect();
  if (g.width() <= 0 || g.height() <= 0 || !g.contains(x, y)) return false;
  const float a = tileScale() * float(tilePicker.step());
  if (a <= 0) return false;
  column = std::clamp(int((x - g.left) / a), 0, tilePicker.columns() - 1);
  row = std::clamp(int((y - g.top) / a), 0, tilePicker.rows() - 1);
  return true;
}

std::string CodeView::tilePickerTitle() const {
  if (tilePicker.hasSelection) return tileLabel(tilePicker.selection, tilePicker.tileSize);
  return codeText("Pick a tile");
}

// Returns true when the picker has used the event. A press sets the anchor and starts a drag, drag
// events reselect from that anchor to the cell under the pointer, and release or cancel ends the
// drag.
bool CodeView::tilePickerPointer(const KLUEvent& e) {
  TilePicker& p = tilePicker;
  if (!p.open) return false;
  const Rect card = tilePickerCard();
  switch (e.type) {
    case kEventPointerDown: {
      // A press outside closes the picker but is reported as not used, so the caller can still act
      // on it.
      if (!card.contains(e.x, e.y)) {
        p.open = p.dragging = false;
        relayout = redraw = 1;
        return false;
      }
      int column, row;
      // Not a tile: left to the card's elements, such as the link, the Done button and the dialog
      // itself.
      if (!tileCellAt(e.x, e.y, column, row)) return false;
      // Shift keeps the old anchor and stretches the rectangle to the pressed cell; for a cell
      // argument each press sets a new anchor.
      if (!((e.modifiers & kModShift) && p.hasSelection && p.kind == kTileRect)) {
        p.anchorColumn = column;
        p.anchorRow = row;
      }
      p.dragging = true;
      p.cursorColumn = column;
      p.cursorRow = row;
      selectTileCells(p.anchorColumn, p.anchorRow, column, row);
      return true;
    }
    case kEventPointerDrag: {
      if (!p.dragging) return false;
      const Rect g = tileGridRect();
      // A drag that leaves the picture goes on along its edge: the point is pulled back inside,
      // one pixel short of the right and bottom.
      const float x = std::clamp(e.x, g.left, g.right - 1), y = std::clamp(e.y, g.top, g.bottom - 1);
      int column, row;
      if (tileCellAt(x, y, column, row) && (column != p.cursorColumn || row != p.cursorRow)) {
        p.cursorColumn = column;
        p.cursorRow = row;
        selectTileCells(p.anchorColumn, p.anchorRow, column, row);
      }
      return true;
    }
    case kEventPointerUp:
    case kEventPointerCancel:
      if (!p.dragging) return false;
      p.dragging = false;
      return true;
    case kEventHover: {
      int column = -1, row = -1;
      // Off the grid both become -1, which drawTilePicker reads as no hovered cell.
      if (!tileCellAt(e.x, e.y, column, row)) column = row = -1;
      if (column != p.hoverColumn || row != p.hoverRow) {
        p.hoverColumn = column;
        p.hoverRow = row;
        redraw = 1;
      }
      return card.contains(e.x, e.y);
    }
    default:
      return false;
  }
}

// Paints back to front, using the same rectangles as the hit testing so that presses land on what
// is drawn. Nothing appears when the catalogue does not have the picture, even if the card has a
// rectangle.
void CodeView::drawTilePicker(CommandBuffer& list) {
  const Rect r = tilePickerCard();
  const TilePicker& p = tilePicker;
  const AssetCatalogue::Entry* picture = assetCatalogue.find(AssetCatalogue::kSprite, p.asset);
  if (r.width() <= 0 || !picture) return;
  const TileCardSizes z = tileSizes(touch);
  const float i = z.inset / 2;
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  const FontSpec code = makeFont(buffer.layout.fontSize, LineLayout::kCodeStyle);
  Painter paint(&list, theme, measure, touch);
  paint.shadow(r.left, r.top, r.right, r.bottom, 12);
  list.rect(r.left, r.top, r.right, r.bottom, 12, theme[kOverlay]);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kSeparator]);
  // Header: the picture's name, its summary and the link to its editor.
  const Rect link = tileOpenLinkRect();
  const float x0 = r.left + i + 2, baseline = paint.centredBaseline(role4, r.top, r.top + z.header);
  // The name gets its own width plus 4, but at most 60% of the space before the link: of 300
  // pixels it may take 180, and the summary gets the rest.
  const float nameCut = x0 + std::min(measureSpan(role4, picture->name) + 4, (link.left - x0) * 0.6f);
  paint.textFitted(x0, baseline, role4, picture->name.c_str(), uint32_t(picture->name.size()), nameCut, theme[kText]);
  std::string summary = assetSummary(*picture);
  if (picture->gridSize < 1) {
    const L10nArg arg{"size", true, "", p.tileSize};
    char grid[64];
    l10n_format(grid, sizeof grid, codeText("grid {size}"), &arg, 1);
    summary += " \xC2\xB7 ";
    summary += grid;
  }
  if (nameCut + 8 < link.left - 4)
    paint.textFitted(nameCut + 8, baseline, role5, summary.c_str(), uint32_t(summary.size()), link.left - 4,
                     theme[kTextSecondary]);
  if (link.width() > 0) {
    const std::string label = tileOpenLinkLabel();
    paint.text(link.right - 6, paint.centredBaseline(role5, link.top, link.bottom), role5, kDrawAlignRight, label.c_str(),
               theme[kAccent]);
  }
  // The picture with its grid, the hovered cell and the selection.
  const Rect g = tileGridRect();
  const float k = tileScale();
  // The checker goes first so that it shows through the picture's transparent pixels.
  list.image(g.left, g.top, g.right, g.bottom, checkerImage(g.width(), g.height()));
  if (const unsigned id = tileImage(*picture, 0, 0, picture->width, picture->height))
    list.image(g.left, g.top, g.right, g.bottom, id);
  const float o = k * float(p.step());
  // Tiles displayed smaller than 4 pixels get neither grid nor hover frame, as the lines would
  // cover the picture: 8-pixel tiles at scale 0.4 come to 3.2.
  if (o >= 4) {
    const uint32_t line = withAlpha(theme[kSeparator], 0.9f);
    for (float x = g.left + o; x < g.right - 0.5f; x += o) list.line(x, g.top, x, g.bottom, 1, line);
    for (float y = g.top + o; y < g.bottom - 0.5f; y += o) list.line(g.left, y, g.right, y, 1, line);
    if (p.hoverColumn >= 0) {
      const float hx = g.left + float(p.hoverColumn) * o, hy = g.top + float(p.hoverRow) * o;
      list.rectMarked(hx, hy, hx + o, hy + o, 0, withAlpha(theme[kText], 0.7f));
    }
  }
  // The selection is held in picture pixels, not in cells like the hover, so it scales by k
  // instead of o.
  if (p.hasSelection && p.selection.width > 0 && p.selection.height > 0) {
    const uint32_t c = p.stale ? theme[kTextSecondary] : theme[kAccent];
    const float sx = g.left + float(p.selection.x) * k, sy = g.top + float(p.selection.y) * k;
    const float sw = float(p.selection.width) * k, sh = float(p.selection.height) * k;
    list.rect(sx, sy, sx + sw, sy + sh, 0, withAlpha(c, 0.25f));
    const float l = sx - 1, t = sy - 1, rr = sx + sw + 1, b = sy + sh + 1;
    if (!p.computedPart && p.selection.onGrid(p.tileSize)) {
      list.rectMarked(l, t, rr, b, 0, c);
    } else {
      // Dashed: the selection is worked out in code or off the grid.
      for (float x = l; x < rr; x += 8) {
        list.line(x, t, std::min(x + 4, rr), t, 2, c);
        list.line(x, b, std::min(x + 4, rr), b, 2, c);
      }
      for (float y = t; y < b; y += 8) {
        list.line(l, y, l, std::min(y + 4, b), 2, c);
        list.line(rr, y, rr, std::min(y + 4, b), 2, c);
      }
    }
  }
  // Notes.
  float noteTop = g.bottom + i;
  // An empty note takes no row, matching the height that noteCount reserved.
  for (const std::string* note : {&p.note, &p.conflictNote}) {
    if (note->empty()) continue;
    paint.textFitted(r.left + i + 2, paint.centredBaseline(role5, noteTop, noteTop + z.note), role5, note->c_str(),
                     uint32_t(note->size()), r.right - i, theme[kWarning]);
    noteTop += z.note;
  }
  // Footer.
  const float footerTop = r.bottom - z.footer;
  list.line(r.left + 1, footerTop, r.right - 1, footerTop, 1, theme[kSeparator]);
  const std::string tuple = p.hasSelection ? formatTileTuple(p.selection, p.kind, p.tileSize) : std::string(kNoTile);
  const float fb = paint.centredBaseline(role5, footerTop, r.bottom);
  paint.textFitted(x0, paint.centredBaseline(code, footerTop, r.bottom), code, tuple.c_str(), uint32_t(tuple.size()),
                   r.right - i, p.hasSelection ? theme[kText] : theme[kTextSecondary]);
  const Rect done = tileDoneRect();
  const float control = touch ? done.width() + 8 : measureSpan(role5, codeText(kHint)) + 4;
  const std::string title = tilePickerTitle();
  const float titleX = x0 + buffer.layout.measure(tuple) + 10;
  if (titleX < r.right - i - control)
    paint.textFitted(titleX, fb, role5, title.c_str(), uint32_t(title.size()), r.right - i - control, theme[kTextSecondary]);
  if (touch && done.width() > 0) {
    list.rect(done.left, done.top, done.right, done.bottom, 4, theme[kAccent]);
    paint.text((done.left + done.right) / 2, paint.centredBaseline(role4, done.top, done.bottom), role4, kDrawCentreX,
               codeText("Done"), theme[kOnAccent]);
  } else if (!touch) {
    paint.text(r.right - i, fb, role5, kDrawAlignRight, codeText(kHint), theme[kTextSecondary]);
  }
}

// Makes the dialog the parent of the link, the Done button and the tiles. Its text repeats the
// tuple and title, so the choice can be read without seeing the picture.
void CodeView::layoutTilePickerElements(ElementList& list) {
  const Rect r = tilePickerCard();
  if (r.width() <= 0) return;
  const TilePicker& p = tilePicker;
  auto add = [&](int parent, int kind, const char* id, const char* label, Rect rect, int command, int tag, int actions) {
    return addCardElement(list, kGroupPopups, parent, kind, id, label, rect, command, tag, actions);
  };
  // The dialog takes the presses on the card's own empty space.
  const int dialog = add(-1, kRoleDialog, "code.tile", codeText("Tiles"), r, 25, 0, kActionPress);
  const std::string tuple = p.hasSelection ? formatTileTuple(p.selection, p.kind, p.tileSize) : std::string(kNoTile);
  list.setText(uint32_t(dialog), (tuple + " \xC2\xB7 " + tilePickerTitle()).c_str());
  const Rect link = tileOpenLinkRect();
  if (link.width() > 0) add(dialog, 18, "code.tile.open", tileOpenLinkLabel().c_str(), link, 26, 0, kActionPress);
  const Rect done = tileDoneRect();
  if (done.width() > 0) add(dialog, kRoleButton, "code.tile.done", codeText("Done"), done, 28, 0, kActionPress);
  // Divided without the minimum of 1 in columns() and rows(), so a picture smaller than one tile
  // gets no cell elements.
  const int n = p.step(), columns = p.pictureWidth / n, rows = p.pictureHeight / n;
  const float a = tileScale() * float(n);
  // Limits the number of elements: 32 x 16 tiles make 512 and are listed, 32 x 17 make 544 and get
  // none.
  if (columns <= 0 || rows <= 0 || a < 4 || columns * rows > 512) return;
  const Rect g = tileGridRect();
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const Rect cell{g.left + float(column) * a, g.top + float(row) * a, g.left + float(column + 1) * a,
                      g.top + float(row + 1) * a};
      if (!g.contains((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)) continue;
      const TileRect tile{column * n, row * n, n, n};
      char id[48];
      std::snprintf(id, sizeof id, "code.tile.cell.%d.%d", column, row);
      // The tag packs the cell into one number: column 3, row 2 gives 3 + 2 * 65536 = 131075. The
      // limit of 512 cells keeps the column well below 65536.
      const int e = add(dialog, kRoleButton, id, tileLabel(tile, n).c_str(), cell, 27, column + row * 65536, kActionPress);
      // Marks a tile only when it is the whole selection; a larger rectangle marks none of its
      // cells.
      if (p.hasSelection && p.selection == tile) list[uint32_t(e)].flags |= kElementSelected;
    }
}

// Checks the picture and its path before closing, so a false result leaves the picker open.
bool CodeView::openTilePictureInEditor() {
  const AssetCatalogue::Entry* picture = assetCatalogue.find(AssetCatalogue::kSprite, tilePicker.asset);
  if (!picture || picture->path.empty()) return false;
  closeTilePicker(true);
  postRequest(kRequestOpenFile, picture->path.c_str(), "");
  relayout = redraw = 1;
  return true;
}

}  // namespace klu::code
