// The pane's input: pointer gestures on the map and the tileset, keys,
// element actions, menu answers, committed text and the numbered canvas
// commands shared with the shell's Edit commands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "project/app_settings/app_settings.h"
#include "project/assets/asset_kinds.h"
#include "support/picture/png_image.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// The numbers are stored in document.tool and carried as element tags, and setTool() tests their
// bits, so the order can't be changed freely.
enum Tool : uint8_t { kPencil = 0, kEraser, kFill, kRectangle, kEyedropper, kSelect };

bool inside(const Rect& r, float x, float y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool insideFloating(const TilemapDocument& d, int row, int column) {
  return row >= d.floatingRow && row < d.floatingRow + d.floatingRows && column >= d.floatingColumn &&
         column < d.floatingColumn + d.floatingColumns;
}

// The inner max keeps the upper bound from falling below 0, which std::clamp requires; for a map
// with no rows or columns the result is 0 on that axis.
CellPoint clampedInto(const TilemapDocument& d, CellPoint c) {
  return {std::clamp(c.row, 0, std::max(0, d.rows - 1)), std::clamp(c.column, 0, std::max(0, d.columns - 1))};
}

// Leading blanks and a sign, then digits up to the first other character;
// false when no digit was read.
bool readInteger(const char* text, long* out) {
  if (!text) return false;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  long v = 0;
  // Capping after each digit keeps a long run of digits from overflowing. Whatever follows the
  // digits is ignored, so 12px reads as 12, while out stays untouched when there was no digit.
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) v = std::min(v * 10 + (*text - '0'), 1000000L);
  *out = negative ? -v : v;
  return true;
}

}  // namespace

// Turns a pane position into a cell, the reverse of how drawMap places cells. With the origin at
// 100 and 16 px cells at zoom 2, x 170 gives 70 / 32, column 2. Flooring makes x 90 column -1 and
// not 0, so callers must expect cells outside the map.
void TilemapView::cellAtPoint(float x, float y, int32_t* row, int32_t* column) const {
  const float z = zoom > 0 ? zoom : 1;
  *column = int32_t(std::floor((x - originX) / (float(document.cellWidth) * z)));
  *row = int32_t(std::floor((y - originY) / (float(document.cellHeight) * z)));
}

void TilemapView::applyToolAt(int32_t row, int32_t column) {
  TilemapDocument& d = document;
  if (!d.inMap(row, column)) return;
  // A stroke keeps the tool it began with: the Eyedropper's pick chooses the
  // Pencil for the next press, not for the rest of its own drag.
  switch (dragMode == TilemapDrag::Stroke ? strokeTool : d.tool) {
    case kPencil:
      d.paintStamp(row, column, pressCell.row, pressCell.column);
      break;
    case kEraser:
      if (d.tagMode) {
        d.paintTag(row, column, 0);
      } else {
        d.eraseCell(row, column);
      }
      break;
    case kFill:
      d.floodFill(row, column);
      break;
    case kEyedropper:
      d.pickTile(row, column);
      break;
    default:
      break;
  }
}

// Takes over the input while a sheet is open. Return without a focused control presses the sheet's
// confirm button, whose command is confirmAction, and Escape closes the sheet. A press that misses
// the elements of group 25 is swallowed, so the map behind can't be edited.
bool TilemapView::modalInput(const KLUEvent* e, int confirmAction) {
  if (e->type == kEventKeyDown && !textRequest) {
    if (e->keyCode == kKeyReturn && !focusId) {
      // Return is consumed even when there is nothing to confirm. A resize counts as ready once
      // either side differs from the map's present size.
      const bool ready = confirmAction == 43 ? newKindAddable()
                                             : resizeColumns != document.columns || resizeRows != document.rows;
      if (ready) {
        if (const Element* apply = findElement(confirmAction, 0)) onAction(*apply, 0);
      }
      return true;
    }
    if (e->keyCode == kKeyEscape) {
      resizeSheetOpen = false;
      newKindOpen = false;
      refresh();
      return true;
    }
    return View::onInput(e);
  }
  if (e->type == kEventPointerDown) {
    const int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() ? 6 : 0);
    if (hit < 0 || elements[uint32_t(hit)].group != 25) return true;
  }
  return View::onInput(e);
}

// Decides who gets an event: an open sheet comes first, then the element under the pointer, then
// the map. Elements with command 17 let the press through to the map, and those with command 15
// send it to the tileset picker.
bool TilemapView::onInput(const KLUEvent* e) {
  if (!e) return false;
  if (noFile) return View::onInput(e);
  if (resizeSheetOpen) return modalInput(e, 23);
  if (newKindOpen) return modalInput(e, 43);
  switch (e->type) {
    case kEventPointerDown: {
      const int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() ? 6 : 0);
      if (hit >= 0) {
        if (elements[uint32_t(hit)].command == 15) return onTilesetPointer(e);
        if (elements[uint32_t(hit)].command != 17) return View::onInput(e);
      }
      if (!inside(canvasArea, e->x, e->y)) return View::onInput(e);
      focusId = 0;
      if (document.thingsLayer && linkPicking) {
        int32_t row = 0, column = 0;
        cellAtPoint(e->x, e->y, &row, &column);
        pickLinkTarget(row, column);
        return true;
      }
      return document.thingsLayer ? onThingsPointer(e) : onTilesPointer(e);
    }
    case kEventPointerDrag:
    case kEventPointerUp:
    case kEventPointerCancel:
      // Once a drag runs, its mode decides the receiver and not the position, so a gesture that
      // leaves its area still ends where it began. The comparison relies on the Things modes being
      // declared from ThingStroke on.
      if (dragMode == TilemapDrag::PickStamp) return onTilesetPointer(e);
      if (dragMode >= TilemapDrag::ThingStroke) return onThingsPointer(e);
      if (dragMode != TilemapDrag::None || panDragging) {
        return document.thingsLayer ? onThingsPointer(e) : onTilesPointer(e);
      }
      return View::onInput(e);
    case kEventHover: {
      // Tracked before the elements see the event, so the hovered cell is updated even when one of
      // them takes it.
      trackHover(e->x, e->y);
      if (View::onInput(e)) return true;
      if (!inside(canvasArea, e->x, e->y)) return false;
      if (pointerShape != 7) {
        pointerShape = 7;
        redraw = 1;
      }
      return true;
    }
    case kEventSecondaryPress: {
      // A context click on a property row opens its key's menu at the pointer.
      const int hit = elements.hitTest(e->x, e->y, scrollY, 0);
      if (hit >= 0) {
        const Element& row = elements[uint32_t(hit)];
        if (row.group == 22 && row.command >= 44 && row.command <= 47 && row.tag >= 0 &&
            size_t(row.tag) < propertyRowKeys.size()) {
          openPropertyKeyMenu(propertyRowKeys[size_t(row.tag)], e->x, e->y);
          return true;
        }
      }
      if (!document.thingsLayer || !inside(canvasArea, e->x, e->y) || hit >= 0) return View::onInput(e);
      openThingsMenu(e->x, e->y);
      return true;
    }
    case kEventLongPress:
      if (document.thingsLayer && dragMode != TilemapDrag::None) return onThingsPointer(e);
      return View::onInput(e);
    case kEventKeyDown:
      return onKey(e);
    default:
      return onCanvasEvent(e);
  }
}

// Runs one gesture on the tile map. The press opens an edit, drags change the document or the
// preview, and the release commits the whole gesture as one step; a cancel takes the edit back.
// Tool and position at the press are kept for the rest of the drag.
bool TilemapView::onTilesPointer(const KLUEvent* e) {
  TilemapDocument& d = document;
  int32_t row = 0, column = 0;
  cellAtPoint(e->x, e->y, &row, &column);
  const CellPoint cell{row, column};
  switch (e->type) {
    case kEventPointerDown: {
      // Kinds above touch count as a pen here. After one has been seen, or with the pencil-only
      // setting on, a finger pans the map and no longer draws.
      if (e->pointerKind > kPointerTouch) penSeen = true;
      if (e->pointerKind == kPointerTouch && (penSeen || settings::value(settings::kPencilOnly))) {
        beginPan(e);
        return true;
      }
      // The origin may change in this call, so the cell is computed again; the value from the top
      // of the method, and cell with it, could be out of date.
      updateOrigin();
      cellAtPoint(e->x, e->y, &row, &column);
      pressCell = {row, column};
      d.beginEdit();
      if (d.tool == kSelect) {
        bool move = false;
        if (d.floating) {
          move = insideFloating(d, row, column);
        } else {
          // A press inside the selection lifts it into a floating block and moves that. It happens
          // after beginEdit(), so a cancelled drag takes back the lift as well.
          const CellSelection s = d.selection();
          if (!s.empty() && row >= s.row0 && row <= s.row1 && column >= s.column0 && column <= s.column1) {
            d.liftSelection();
            move = true;
          }
        }
        if (move) {
          dragMode = TilemapDrag::MoveBlock;
        } else {
          d.dropFloating();
          d.setSelection({row, column, row, column});
          dragMode = TilemapDrag::SelectBox;
        }
        // Read after a possible lift, so it holds the place of the block that is about to move.
        moveOrigin = {d.floatingRow, d.floatingColumn};
      } else if (d.tool == kRectangle) {
        dragMode = TilemapDrag::RectangleDrag;
        const CellPoint c = clampedInto(d, {row, column});
        rectPreview = {c.row, c.column, c.row, c.column};
      } else {
        dragMode = TilemapDrag::Stroke;
        strokeTool = d.tool;
        lastPaintedCell = {row, column};
        applyToolAt(row, column);
      }
      break;
    }
    case kEventPointerDrag:
      if (panDragging) return panMove(e);
      trackHover(e->x, e->y);
      switch (dragMode) {
        case TilemapDrag::Stroke: {
          if (row == lastPaintedCell.row && column == lastPaintedCell.column) return true;
          if (strokeTool == kPencil || strokeTool == kEraser) {
            // A fast pointer skips cells, so the gap is filled along a straight line with as many
            // steps as the longer side. From (0, 0) to (2, 5) there are five steps, on rows 0, 1,
            // 1, 2, 2 and columns 1 to 5. Counting starts at 1 because the last cell is already
            // painted.
            const int dr = row - lastPaintedCell.row, dc = column - lastPaintedCell.column;
            const int n = std::max(std::abs(dr), std::abs(dc));
            for (int i = 1; i <= n; ++i) {
              applyToolAt(lastPaintedCell.row + roundHalfAway(double(dr) * i / n),
                          lastPaintedCell.column + roundHalfAway(double(dc) * i / n));
            }
          } else {
            applyToolAt(row, column);
          }
          lastPaintedCell = cell;
          break;
        }
        case TilemapDrag::RectangleDrag: {
          const CellPoint a = clampedInto(d, pressCell), b = clampedInto(d, cell);
          rectPreview = {std::min(a.row, b.row), std::min(a.column, b.column), std::max(a.row, b.row),
                         std::max(a.column, b.column)};
          break;
        }
        case TilemapDrag::SelectBox:
          d.setSelection({std::min(pressCell.row, row), std::min(pressCell.column, column),
                          std::max(pressCell.row, row), std::max(pressCell.column, column)});
          break;
        case TilemapDrag::MoveBlock:
          // Keeps the block under the spot where it was grabbed: a block at row 4, pressed at row
          // 5 and dragged to row 9, goes to row 8.
          d.moveFloating(row + moveOrigin.row - pressCell.row, column + moveOrigin.column - pressCell.column);
          break;
        default:
          return false;
      }
      break;
    case kEventPointerUp:
      if (panDragging) return panMove(e);
      if (dragMode == TilemapDrag::None) return false;
      if (dragMode == TilemapDrag::RectangleDrag) {
        // The map is written on release; until then the rectangle exists as a preview in the view,
        // so moving back leaves no trace.
        d.fillRect(rectPreview.row0, rectPreview.column0, rectPreview.row1, rectPreview.column1);
      }
      dragMode = TilemapDrag::None;
      rectPreview = CellSelection{};
      d.commitStep();
      break;
    case kEventPointerCancel: {
      const bool panned = panDragging && panMove(e);
      if (dragMode == TilemapDrag::None) return panned;
      dragMode = TilemapDrag::None;
      rectPreview = CellSelection{};
      d.cancelEdit();
      break;
    }
    default:
      return false;
  }
  refresh();
  return true;
}

// Picks the stamp by dragging across the tileset image. pressCell holds a tileset position here,
// not a map cell, and no edit is opened because the map doesn't change.
bool TilemapView::onTilesetPointer(const KLUEvent* e) {
  TilemapDocument& d = document;
  const int32_t tc = tilesetColumns(), tr = tilesetRows();
  if (tc < 1 || tr < 1) return true;
  const float s = tilesetScale > 0 ? tilesetScale : 1;
  // Clamping lets a drag run past the image and still pick its outermost tiles. At scale 2 with 16
  // px tiles, 70 px from the left is column 2.
  const int32_t column = std::clamp(int32_t(std::floor((e->x - tilesetRect.left) / (s * float(d.cellWidth)))), 0, tc - 1);
  const int32_t row = std::clamp(int32_t(std::floor((e->y - tilesetRect.top) / (s * float(d.cellHeight)))), 0, tr - 1);
  if (e->type == kEventPointerDown) {
    pressCell = {row, column};
    dragMode = TilemapDrag::PickStamp;
  } else if (dragMode != TilemapDrag::PickStamp) {
    return false;
  }
  // The press may lie on either side of the pointer: pressed at column 4 and dragged to 2, the
  // stamp starts at 2 and is 3 wide.
  d.stampColumn = std::min(pressCell.column, column);
  d.stampRow = std::min(pressCell.row, row);
  d.stampWidth = std::abs(column - pressCell.column) + 1;
  d.stampHeight = std::abs(row - pressCell.row) + 1;
  // Picking tiles means painting tiles, so tag mode ends and tools that don't lay tiles give way
  // to the Pencil. Fill and Rectangle stay chosen.
  d.tagMode = 0;
  if (d.tool == kEraser || d.tool == kEyedropper || d.tool == kSelect) d.tool = kPencil;
  if (e->type == kEventPointerUp || e->type == kEventPointerCancel) dragMode = TilemapDrag::None;
  refresh();
  return true;
}

void TilemapView::setTool(unsigned t) {
  // The bit test refuses 2 and 3, Fill and Rectangle, on the things layer. A negative tag
  // converted to unsigned is a huge number and fails the first test.
  if (t > kSelect || (document.thingsLayer && (t & 2))) return;
  if (t != kSelect) document.dropFloating();
  document.tool = uint8_t(t);
  refresh();
}

bool TilemapView::onKey(const KLUEvent* e) {
  TilemapDocument& d = document;
  int c = e->keyCode == kKeyCharacter ? e->character : 0;
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  // Handled before the plain letters, so a primary shortcut that isn't listed is handed back and
  // can't choose a tool.
  if (e->modifiers & kModPrimary) {
    if (e->keyCode != kKeyCharacter) return false;
    switch (c) {
      case '+':
      case '=':
        return canvasCommand(19);
      case '-':
        return canvasCommand(20);
      case '0':
        return canvasCommand(21);
      case 'a':
        return canvasCommand(2);
      case 'c':
        return canvasCommand(7);
      case 'd':
        return canvasCommand(3);
      case 'v':
        return canvasCommand(9);
      case 'x':
        return canvasCommand(8);
      case 'z':
        return canvasCommand(e->modifiers & kModShift ? 1 : 0);
      default:
        return false;
    }
  }
  if (e->modifiers & kModControl) return false;
  if (d.thingsLayer) return onThingsKey(e);
  if (e->keyCode == kKeyCharacter) {
    // The two tables run in parallel: b Pencil, e Eraser, g Fill, i Eyedropper, u Rectangle, m
    // Select.
    static const char kKeys[] = "begium";
    static const uint8_t kTools[] = {kPencil, kEraser, kFill, kEyedropper, kRectangle, kSelect};
    for (int i = 0; i < 6; ++i) {
      if (c == kKeys[i]) {
        setTool(kTools[i]);
        return true;
      }
    }
    if (c == 't') {
      d.tagMode = !d.tagMode;
      refresh();
      return true;
    }
    if (c == 'l') {
      setThingsLayer(true);
      return true;
    }
    return false;
  }
  const bool selected = !d.selection().empty() || d.floating;
  switch (e->keyCode) {
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      // Arrows act on a floating block alone and are otherwise handed back. Each press is an edit
      // of its own, so one undo takes back one cell of movement.
      if (!d.floating) return false;
      const int dr = e->keyCode == kKeyUp ? -1 : e->keyCode == kKeyDown ? 1 : 0;
      const int dc = e->keyCode == kKeyLeft ? -1 : e->keyCode == kKeyRight ? 1 : 0;
      d.beginEdit();
      d.moveFloating(d.floatingRow + dr, d.floatingColumn + dc);
      d.commitStep();
      refresh();
      return true;
    }
    case kKeyDelete:
    case kKeyBackspace:
      if (!selected) return false;
      return canvasCommand(5);
    case kKeyEscape:
      // Escape first ends a running drag; a second press, with none running, goes on to the
      // selection or block.
      if (dragMode != TilemapDrag::None) {
        d.cancelEdit();
        dragMode = TilemapDrag::None;
        rectPreview = CellSelection{};
        refresh();
        return true;
      }
      if (selected) return canvasCommand(18);
      return View::onInput(e);
    case kKeyReturn:
      if (d.floating) return canvasCommand(17);
      return View::onInput(e);
    default:
      return View::onInput(e);
  }
}

// Carries out a numbered command and returns false for one it doesn't know. On the things layer
// thingsCommand() is asked first, and what it declines falls through to the cases here.
bool TilemapView::canvasCommand(unsigned code) {
  TilemapDocument& d = document;
  const float cx = (canvasArea.left + canvasArea.right) / 2, cy = (canvasArea.top + canvasArea.bottom) / 2;
  if (d.thingsLayer && thingsCommand(code)) return true;
  switch (code) {
    case 0:
      // Undo in the middle of a drag takes back the drag, not the step before it.
      if (dragMode >= TilemapDrag::ThingBox) {
        dragMode = TilemapDrag::None;
        moveOffset = {};
      } else if (dragMode != TilemapDrag::None) {
        // Picking a stamp never opened an edit, so there is none to cancel; the other tile drags
        // began with beginEdit().
        if (dragMode != TilemapDrag::PickStamp) d.cancelEdit();
        dragMode = TilemapDrag::None;
        moveOffset = {};
        rectPreview = CellSelection{};
      } else {
        d.undo();
      }
      blockedCell = {-1, -1};
      break;
    case 1:
      d.redo();
      break;
    case 2:
      d.selectAllCells();
      break;
    case 3:
      d.clearCellSelection();
      break;
    case 5:
      d.deleteSelection();
      break;
    case 7:
      d.copySelection();
      break;
    case 8:
      d.cutSelection();
      break;
    case 9:
      // A successful paste switches to the Select tool, whose drags move blocks; a failed one
      // leaves the tool alone.
      if (d.pasteCells()) d.tool = kSelect;
      break;
    case 17:
      d.dropFloating();
      break;
    case 18:
      d.discardFloating();
      break;
    case 19:
      zoomStep(1, cx, cy);
      break;
    case 20:
      zoomStep(-1, cx, cy);
      break;
    case 21:
      fitZoom();
      break;
    default:
      return false;
  }
  refresh();
  return true;
}

// Carries out the command of a pressed element. Cases that break share the refresh at the end,
// while those that return have done what they need or wait for a menu's answer.
bool TilemapView::onAction(const Element& el, int) {
  TilemapDocument& d = document;
  if (el.group == 22 && el.command >= 44 && el.command <= 48) return activatePropertyElement(el);
  switch (el.command) {
    case 1:
    case 2:
      openPaneMenu(*this, el);
      return true;
    case 10:
      setTool(unsigned(el.tag));
      return true;
    case 11:
      d.tagMode = !d.tagMode;
      break;
    case 12:
      d.showTags = !d.showTags;
      break;
    case 13:
      showGrid = !showGrid;
      break;
    case 14:
      openMapSettingsMenu(el);
      return true;
    case 16:
      d.currentTag = el.tag;
      d.tagMode = 1;
      break;
    case 18:
      postRequest(6, "tilemap", "");
      return true;
    case 19:
      openTilesetMenu(el.rect.left, el.rect.bottom);
      return true;
    case 20: {
      resizeField = el.tag;
      char number[16];
      std::snprintf(number, sizeof number, "%d", el.tag == 1 ? resizeRows : resizeColumns);
      textRequest = beginTextInput(&el.rect, number, el.tag == 1 ? tilemapText("Rows") : tilemapText("Columns"), 0,
                                   false);
      break;
    }
    case 21:
      resizeAnchor = uint32_t(el.tag);
      break;
    case 22:
      resizeSheetOpen = false;
      break;
    case 24:
      setThingsLayer(el.tag == 1);
      return true;
    case 25:
      d.showNames = !d.showNames;
      // The key of the tile layer in drawMap holds the generation but not showNames, so raising it
      // is what makes that layer refill.
      ++d.generation;
      break;
    case 26:
      // A tag past the end of the palette leaves the kind as it was. The cast makes a negative tag
      // fail the same test.
      if (size_t(el.tag) < palette.size()) d.currentKind = palette[size_t(el.tag)].name;
      d.tool = 0;
      break;
    case 28:
    case 37:
      canvasCommand(5);
      break;
    case 27:
      openNewKindSheet();
      return true;
    case 29: {
      const std::vector<ThingCount> counts = thingCounts(d);
      if (size_t(el.tag) < counts.size()) d.selectThingsOfKind(counts[size_t(el.tag)].name);
      d.tool = kSelect;
      break;
    }
    case 30:
      postRequest(6, "image", "");
      return true;
    case 31:
      postRequest(14, "file.asset-packs", "");
      return true;
    case 32:
    case 33:
    case 34:
    case 35:
    case 36: {
      // Commands 32 to 36 map to undo, redo, cut, copy and paste; 34 gives code 8, which cuts.
      static const unsigned kCodes[5] = {0, 1, 8, 7, 9};
      canvasCommand(kCodes[el.command - 32]);
      return true;
    }
    case 38:
      newKindTyping = true;
      textRequest = beginTextInput(&el.rect, newKindName.c_str(), tilemapText("Name"), 0, false);
      break;
    case 39: {
      std::vector<MenuRow> rows;
      // Stopping at 1000 rows keeps the ids within 4000 to 4999, the range that onMenuCommand
      // passes on to the things menus.
      for (size_t i = 0; i < newKindSprites.size() && i < 1000; ++i) {
        rows.push_back({int32_t(4000 + i), 0,
                        uint16_t(kMenuRowEnabled | (int32_t(i) == newKindSprite ? kMenuRowChecked : 0)),
                        newKindSprites[i].c_str()});
      }
      openMenu(rows.data(), unsigned(rows.size()), el.rect.left, el.rect.bottom);
      return true;
    }
    case 40:
      newKindFrame = std::max(newKindFrame - 1, 0);
      break;
    case 41:
      if (newKindFrame + 1 < newKindFrames()) ++newKindFrame;
      break;
    case 42:
      newKindOpen = false;
      break;
    case 43:
      addNewKind();
      break;
    case 23:
      resizeSheetOpen = false;
      d.setMapSize(resizeRows, resizeColumns, d.cellWidth, d.cellHeight, resizeAnchor);
      tileTextures.clear();
      break;
    default:
      return false;
  }
  refresh();
  return true;
}

// The fields start at the map's present size, so Return does nothing until one of them changes.
// Focus is cleared because modalInput confirms with Return only when no control is focused.
void TilemapView::openResizeSheet() {
  resizeSheetOpen = true;
  resizeColumns = document.columns;
  resizeRows = document.rows;
  resizeAnchor = 0;
  focusId = 0;
  refresh();
}

// Sorts a menu answer by id range. Property menus are asked first, 3000 to 4999 go to the things
// menus, and the rest act on the map. Tile sizes carry their value in the id: 116 sets 16 px
// cells.
void TilemapView::onMenuCommand(int id) {
  TilemapDocument& d = document;
  if (id <= 0 || id >= 9000) return;
  if (onPropertyMenuCommand(unsigned(id))) return;
  if (id >= 3000 && id <= 4999) {
    onThingsMenuCommand(unsigned(id));
    return;
  }
  if (id == 300) {
    chooseTileset("");
  } else if (id >= 301 && id <= 2300) {
    if (size_t(id - 301) < tilesetChoices.size()) chooseTileset(tilesetChoices[size_t(id - 301)]);
  } else if (id >= 100 && id <= 164) {
    d.setMapSize(d.rows, d.columns, id - 100, id - 100);
  } else if (id == 200) {
    d.setMapSize(d.rows, d.columns + 1, d.cellWidth, d.cellHeight);
  } else if (id == 201) {
    d.setMapSize(d.rows, d.columns - 1, d.cellWidth, d.cellHeight);
  } else if (id == 202) {
    d.setMapSize(d.rows + 1, d.columns, d.cellWidth, d.cellHeight);
  } else if (id == 203) {
    d.setMapSize(d.rows - 1, d.columns, d.cellWidth, d.cellHeight);
  } else if (id == 204) {
    fitZoom();
  } else if (id == 205) {
    openResizeSheet();
  }
  tileTextures.clear();
  refresh();
}

void TilemapView::chooseTileset(const std::string& image) {
  TilemapDocument& d = document;
  int size = 0;
  // The tile size is guessed from the picture when the cells measure 16 by 16; another size is
  // taken as chosen and left to setTileset with a size of 0. Missing or undecodable image bytes
  // also leave 0.
  if (d.cellWidth == 16 && d.cellHeight == 16 && !image.empty()) {
    const std::vector<uint8_t>* bytes = session ? imageFileBytes(session, image) : nullptr;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    if (bytes && !bytes->empty() && decodePng(bytes->data(), int(bytes->size()), pixels, &w, &h)) {
      size = guessTileSize(w, h);
    }
  }
  d.setTileset(image, size);
  syncTileset();
  tileTextures.clear();
  refresh();
}

// Hands the text to whichever field asked for it: a property, then the new kind's name, then the
// resize sheet. The request is cleared first, since modalInput holds back its own keys while one
// is open. A how of 2 keeps the old name or size.
void TilemapView::onTextInput(const char* text, int how) {
  textRequest = 0;
  if (onPropertyTextInput(text, how)) return;
  if (newKindTyping) {
    newKindTyping = false;
    if (how != 2) newKindName = trimBlanks(text);
    refresh();
    return;
  }
  if (resizeSheetOpen && how != 2) {
    long v = 0;
    if (readInteger(text, &v)) {
      // Brings the number into the range from 1 to kTilemapMaxSide, so 0 and -5 both become 1.
      // Text without a leading number never gets here and the field keeps its value.
      const int32_t n = int32_t(std::clamp(v, 1L, long(kTilemapMaxSide)));
      if (resizeField == 1) {
        resizeRows = n;
      } else {
        resizeColumns = n;
      }
    }
  }
  refresh();
}

}  // namespace klu::tilemap
