// The things layer: switching to it, the palette of kinds and images, the
// pointer gestures that place, remove, pick, select and move things, its
// keys and commands, the things drawn on the map and the Things panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "project/assets/asset_kinds.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/hash_bytes.h"
#include "ui/commands/shortcuts.h"

namespace klu::tilemap {

namespace {

// Values of the document's tool field that act on things. setThingsLayer turns 2 and 3 into kPaint
// on the way in, and beginThingsGesture starts nothing for a value that is not listed here.
enum ThingTool : uint8_t { kPaint = 0, kErase = 1, kPick = 4, kSelectThings = 5 };


// Hashing size + 1 bytes takes in the terminating zero, which marks where one string ends. Without
// it the neighbours "ab", "c" and "a", "bc" would feed the same bytes and give the same key.
uint64_t hashText(uint64_t h, const std::string& s) { return fnv1a64(std::string_view(s.c_str(), s.size() + 1), h); }

}  // namespace

// Rebuilds the palette when something it depends on has changed. All those inputs are folded into
// one hash, so repeated calls, such as the one at each panel layout, cost a hash and a compare. An
// input added to the palette must be added to the hash too, or the palette goes stale.
void TilemapView::refreshPalette() {
  const TilemapDocument& d = document;
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, session ? session->revision() : 0u);
  // Tells a missing session from a session whose revision is 0, as both put a zero into the line
  // above.
  h = hashValue(h, uint32_t(session ? 1 : 0));
  h = hashText(h, d.image);
  h = hashValue(h, d.cellWidth);
  h = hashValue(h, d.cellHeight);
  for (const ThingKind& k : d.kinds) {
    h = hashText(h, k.name);
    h = hashText(h, k.sprite);
    h = hashValue(h, k.frame);
  }
  if (h == paletteKey) return;
  paletteKey = h;
  palette.clear();
  if (session) {
    for (const std::string& name : imageNames(session->filePaths())) {
      // Names with a slash are left out, and so is the image the map itself names in d.image.
      if (name.find('/') != std::string::npos || name == d.image) continue;
      palette.push_back({name, name, -1, false});
    }
  }
  // Kinds follow the images and carry their own frame and a true flag, while plain images get
  // frame -1 and false. The order matters: the panel's elements and the default kind refer to
  // positions in this list.
  for (const ThingKind& k : d.kinds) palette.push_back({k.name, k.sprite, k.frame, true});
  // The cached pictures belong to the old palette. They are dropped here, and the two generation
  // counters move on to show that the pictures and the drawn map have changed.
  pictures.clear();
  ++picturesGeneration;
  ++document.generation;
  relayout = 1;
}

void TilemapView::setThingsLayer(bool on) {
  TilemapDocument& d = document;
  // A layer change is refused while a gesture runs, because the gesture's mode belongs to the
  // layer it began on. Asking for the current layer does nothing.
  if (dragMode != TilemapDrag::None || bool(d.thingsLayer) == on) return;
  if (linkPicking) cancelLinkPick();
  if (on) {
    // Entering settles the state of the tiles side: the floating piece is dropped, tag mode ends
    // and a tool without a meaning here becomes kPaint. Leaving has just a pending paste of things
    // to cancel.
    d.dropFloating();
    d.tagMode = 0;
    if (d.tool == 2 || d.tool == 3) d.tool = kPaint;
    refreshPalette();
    // Needs the refreshed palette from the line above. A kind chosen earlier is kept; with an
    // empty palette the current kind stays empty.
    if (d.currentKind.empty() && !palette.empty()) d.currentKind = palette.front().name;
  } else {
    d.cancelPasteThings();
  }
  d.thingsLayer = on ? 1 : 0;
  blockedCell = {-1, -1};
  ++d.generation;
  refresh();
}

// Runs a gesture from press to release. Down picks a TilemapDrag mode, drag updates it, and up
// hands over to endThingsGesture. Strokes edit the document as they go, while moves and boxes are
// held in moveOffset and selectionBox and applied on release. Returns whether the event was used.
bool TilemapView::onThingsPointer(const KLUEvent* e) {
  TilemapDocument& d = document;
  int32_t row = 0, column = 0;
  cellAtPoint(e->x, e->y, &row, &column);
  switch (e->type) {
    case kEventPointerDown:
      if (e->pointerKind > kPointerTouch) penSeen = true;
      // Once a pointer kind above touch has been seen, or when the setting asks for it, a finger
      // pans the map and does not edit.
      if (e->pointerKind == kPointerTouch && (penSeen || settings::value(settings::kPencilOnly))) {
        beginPan(e);
        return true;
      }
      updateOrigin();
      // The cell is worked out again because updateOrigin can change where the map lies under the
      // pointer; the value from the top of the method used the old origin.
      cellAtPoint(e->x, e->y, &row, &column);
      blockedCell = {-1, -1};
      pressCell = {row, column};
      moveOffset = {};
      pressX = e->x;
      pressY = e->y;
      keepSelectionOnRelease = false;
      menuOnRelease = false;
      addToSelection = e->modifiers & kModShift;
      clickCount = e->clickCount > 0 ? e->clickCount : 1;
      if (d.pasting) {
        // A pending paste takes precedence over the tool: it jumps to the pressed cell, follows
        // the drag and is committed on release.
        d.movePasteThings(row, column);
        dragMode = TilemapDrag::ThingMove;
      } else if (e->pointerKind == kPointerTouch) {
        // A finger's intent is not known yet. The gesture waits until the finger leaves the cell,
        // lifts, or is held long enough for a long press.
        dragMode = TilemapDrag::TouchPending;
      } else {
        beginThingsGesture(row, column);
      }
      break;
    case kEventPointerDrag:
      if (panDragging) return panMove(e);
      trackHover(e->x, e->y);
      if (dragMode == TilemapDrag::TouchPending) {
        if (row == pressCell.row && column == pressCell.column) return true;
        // The gesture starts at the pressed cell, not the current one. The switch below then
        // handles the current cell in the new mode, so a stroke also covers the cells between the
        // two.
        beginThingsGesture(pressCell.row, pressCell.column);
      }
      switch (dragMode) {
        case TilemapDrag::ThingMove:
          if (d.pasting) {
            d.movePasteThings(row, column);
          } else {
            // Just the offset from the press is kept: pressing at row 3, column 4 and dragging to
            // row 5, column 1 gives {2, -3}. The things stay where they are until release.
            moveOffset = {row - pressCell.row, column - pressCell.column};
          }
          ++d.generation;
          break;
        case TilemapDrag::ThingBox:
          // Sorted corners, so that a drag up or to the left still gives row0 <= row1 and column0
          // <= column1.
          selectionBox = {std::min(pressCell.row, row), std::min(pressCell.column, column),
                          std::max(pressCell.row, row), std::max(pressCell.column, column)};
          break;
        case TilemapDrag::ThingStroke: {
          if (row == lastPaintedCell.row && column == lastPaintedCell.column) break;
          const int dr = row - lastPaintedCell.row, dc = column - lastPaintedCell.column;
          // Fast pointers skip cells, so the stroke walks a line in as many steps as the longer
          // axis has. From (2, 2) to (4, 7) n is 5, giving rows 2, 3, 3, 4, 4 for columns 3 to 7.
          // The walk starts at 1 because the last cell was already handled.
          const int n = std::max(std::abs(dr), std::abs(dc));
          for (int i = 1; i <= n; ++i) {
            const int r = lastPaintedCell.row + roundHalfAway(double(dr) * i / n);
            const int c = lastPaintedCell.column + roundHalfAway(double(dc) * i / n);
            // strokeTool was taken at the press, so a tool change in mid-stroke does not turn
            // painting into erasing.
            if (strokeTool == kErase) {
              d.removeThing(r, c);
            } else {
              d.placeThing(r, c);
            }
          }
          lastPaintedCell = {row, column};
          break;
        }
        default:
          return false;
      }
      break;
    case kEventPointerUp:
      if (panDragging) return panMove(e);
      if (dragMode == TilemapDrag::None) return false;
      if (dragMode == TilemapDrag::TouchPending) {
        // A tap that stayed in its cell begins and ends its gesture here. If the tool set no mode,
        // the pending mode is cleared so that it can't outlive the touch.
        beginThingsGesture(pressCell.row, pressCell.column);
        if (dragMode == TilemapDrag::TouchPending) dragMode = TilemapDrag::None;
      }
      endThingsGesture(e->modifiers & kModAlt);
      return true;
    case kEventLongPress:
      // Holding a thing selects it, unless it is already selected, in which case the whole group
      // is kept. Dragging on then moves the selection, and lifting without a move opens the menu.
      if (dragMode == TilemapDrag::TouchPending && d.thingAt(pressCell.row, pressCell.column)) {
        if (!d.isThingSelected(pressCell.row, pressCell.column)) d.selectThing(pressCell.row, pressCell.column, false);
        dragMode = TilemapDrag::ThingMove;
        menuOnRelease = true;
        break;
      }
      return dragMode != TilemapDrag::None;
    case kEventPointerCancel: {
      const bool panned = panDragging && panMove(e);
      if (dragMode == TilemapDrag::None) return panned;
      // A stroke has already edited the document and must be undone. Moves and boxes lie in view
      // state, so clearing that state drops them; a pending paste stays pending.
      if (dragMode == TilemapDrag::ThingStroke) d.cancelEdit();
      dragMode = TilemapDrag::None;
      moveOffset = {};
      selectionBox = CellSelection{};
      menuOnRelease = false;
      ++d.generation;
      break;
    }
    default:
      return false;
  }
  refresh();
  return true;
}

// Starts the current tool's gesture at a cell. A mouse press comes here directly, a touch later
// from TouchPending, so the code can't assume that dragMode is None on entry.
void TilemapView::beginThingsGesture(int32_t row, int32_t column) {
  TilemapDocument& d = document;
  switch (d.tool) {
    case kPaint:
    case kErase:
      // Opens the edit that endThingsGesture closes with commitStep, or a cancel or Escape with
      // cancelEdit. The first cell is handled at once, so a click without a drag works too.
      d.beginEdit();
      dragMode = TilemapDrag::ThingStroke;
      strokeTool = d.tool;
      lastPaintedCell = {row, column};
      if (d.tool == kErase) {
        d.removeThing(row, column);
      } else {
        d.placeThing(row, column);
      }
      break;
    case kPick:
      d.pickKind(row, column);
      // Picking is complete at the press, so a waiting touch must not stay pending and start it
      // again.
      if (dragMode == TilemapDrag::TouchPending) dragMode = TilemapDrag::None;
      break;
    case kSelectThings:
      if (d.thingAt(row, column)) {
        const bool selected = d.isThingSelected(row, column);
        // A plain press on a selected thing leaves the selection alone, so that a group can be
        // dragged by any of its members. A press with Shift on a selected thing sets the flag that
        // makes endThingsGesture ignore the offset.
        if (addToSelection || !selected) d.selectThing(row, column, addToSelection);
        keepSelectionOnRelease = addToSelection && selected;
        dragMode = TilemapDrag::ThingMove;
        if (clickCount >= 2 && !addToSelection) {
          // A double click narrows the selection to this thing before its properties are
          // summarised. The request names the first property row, or holds a one-character marker
          // when there are no rows.
          d.selectThing(row, column, false);
          const std::vector<PropertySummary> rows = summarizeProperties(d, d.selectedThings);
          pendingPropertyRequest = rows.empty() ? std::string("\x03") : rows.front().key;
          relayout = 1;
        }
      } else {
        dragMode = TilemapDrag::ThingBox;
        // The box begins as one cell, which lets endThingsGesture tell a click on an empty cell
        // from a real box.
        selectionBox = {row, column, row, column};
      }
      break;
    default:
      break;
  }
}

// Applies what the gesture gathered and resets its state. A paste or move that fails reports the
// cell in its way through r and c, which becomes blockedCell. allowSwap comes from Alt and is
// handed on to the move.
void TilemapView::endThingsGesture(bool allowSwap) {
  TilemapDocument& d = document;
  int32_t r = -1, c = -1;
  if (dragMode == TilemapDrag::ThingMove) {
    if (d.pasting) {
      if (!d.commitPasteThings(&r, &c)) blockedCell = {r, c};
    } else if ((moveOffset.row || moveOffset.column) && !keepSelectionOnRelease) {
      if (!d.moveSelectedThings(moveOffset.row, moveOffset.column, allowSwap, &r, &c)) blockedCell = {r, c};
    } else if (menuOnRelease) {
      menuOnRelease = false;
      // The mode is cleared before the menu opens, so that the menu is not built with a gesture
      // still running.
      dragMode = TilemapDrag::None;
      openThingsMenu(pressX, pressY);
    }
  } else if (dragMode == TilemapDrag::ThingBox) {
    const CellSelection& b = selectionBox;
    // A single empty cell counts as a click on nothing and clears the selection, unless Shift was
    // held.
    if (b.row0 == b.row1 && b.column0 == b.column1 && !d.thingAt(b.row0, b.column0)) {
      if (!addToSelection) d.clearThingSelection();
    } else {
      d.selectThingsInRect(b.row0, b.column0, b.row1, b.column1, addToSelection);
    }
  } else if (dragMode == TilemapDrag::ThingStroke) {
    d.commitStep();
  }
  dragMode = TilemapDrag::None;
  moveOffset = {};
  selectionBox = CellSelection{};
  keepSelectionOnRelease = false;
  menuOnRelease = false;
  ++d.generation;
  refresh();
}

bool TilemapView::onThingsKey(const KLUEvent* e) {
  TilemapDocument& d = document;
  if (e->keyCode == kKeyCharacter) {
    int c = e->character;
    // Folds capitals to small letters, so the keys work alike with Shift or Caps Lock.
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    switch (c) {
      case 'b':
        setTool(kPaint);
        return true;
      case 'e':
        setTool(kErase);
        return true;
      case 'i':
        setTool(kPick);
        return true;
      case 'm':
        setTool(kSelectThings);
        return true;
      case 'g':
      case 'u':
        // Taken without effect on this layer.
        return true;
      case 'l':
        setThingsLayer(false);
        return true;
      case 't':
        setThingsLayer(false);
        d.tagMode = 1;
        refresh();
        return true;
      case 'n':
        d.showNames = !d.showNames;
        ++d.generation;
        refresh();
        return true;
      default:
        return false;
    }
  }
  switch (e->keyCode) {
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      const int dr = e->keyCode == kKeyUp ? -1 : e->keyCode == kKeyDown ? 1 : 0;
      const int dc = e->keyCode == kKeyLeft ? -1 : e->keyCode == kKeyRight ? 1 : 0;
      if (d.pasting) {
        d.movePasteThings(d.pasteRow + dr, d.pasteColumn + dc);
      } else {
        // With nothing to move, the arrow is left for others to handle.
        if (d.selectedThings.empty()) return false;
        int32_t r = -1, c = -1;
        // Each arrow press renews the mark: a successful move clears it, a failed one puts it on
        // the cell reported back.
        blockedCell = d.moveSelectedThings(dr, dc, e->modifiers & kModAlt, &r, &c) ? CellPoint{-1, -1} : CellPoint{r, c};
      }
      refresh();
      return true;
    }
    case kKeyBackspace:
    case kKeyDelete:
      if (d.selectedThings.empty()) return false;
      return canvasCommand(5);
    case kKeyEscape:
      // Escape undoes one thing at a time, innermost first: a link pick, then a running gesture,
      // then a paste or selection. With none of these the key goes to the base view.
      if (linkPicking) {
        cancelLinkPick();
        return true;
      }
      if (dragMode != TilemapDrag::None) {
        if (dragMode == TilemapDrag::ThingStroke) d.cancelEdit();
        dragMode = TilemapDrag::None;
        moveOffset = {};
        selectionBox = CellSelection{};
        refresh();
        return true;
      }
      if (d.pasting || !d.selectedThings.empty()) return canvasCommand(18);
      return View::onInput(e);
    case kKeyReturn:
      if (d.pasting) return canvasCommand(17);
      return View::onInput(e);
    default:
      return View::onInput(e);
  }
}

// Carries out the numbered commands that keys and the menu send. An unknown code returns false
// without a refresh.
bool TilemapView::thingsCommand(unsigned code) {
  TilemapDocument& d = document;
  int32_t r = -1, c = -1;
  switch (code) {
    case 2:
      // A pending paste is dropped first, so that the selection is not changed under it.
      d.cancelPasteThings();
      d.selectAllThings();
      break;
    case 3:
      d.cancelPasteThings();
      d.clearThingSelection();
      break;
    case 5:
      d.removeSelectedThings();
      break;
    case 7:
      d.copySelectedThings();
      break;
    case 8:
      d.cutSelectedThings();
      break;
    case 9: {
      const ThingClipboard& clip = thingClipboard();
      // The paste goes to the cell under the pointer, or else to the place kept in the clipboard.
      // The hover position is divided by the cell size, so hoverRow 37 with cells 16 high means
      // cell row 2; testing both sizes first prevents a division by zero.
      const bool over = hovering && d.cellWidth > 0 && d.cellHeight > 0;
      if (d.beginPasteThings(over ? hoverRow / d.cellHeight : clip.pasteRow,
                             over ? hoverColumn / d.cellWidth : clip.pasteColumn)) {
        // The select tool takes over once a paste has begun, and the tool is left as it was if
        // none did.
        d.tool = kSelectThings;
      }
      break;
    }
    case 17:
      if (!d.commitPasteThings(&r, &c)) blockedCell = {r, c};
      break;
    case 18:
      // The first use drops the paste and keeps the selection; a second one clears the selection.
      if (d.pasting) {
        d.cancelPasteThings();
      } else {
        d.clearThingSelection();
      }
      break;
    default:
      return false;
  }
  refresh();
  return true;
}


// The context menu of the map on the things layer.

void TilemapView::openThingsMenu(float x, float y) {
  TilemapDocument& d = document;
  int32_t row = 0, column = 0;
  cellAtPoint(x, y, &row, &column);
  const ThingBody* under = d.inMap(row, column) ? d.thingAt(row, column) : nullptr;
  // Opening the menu on an unselected thing selects it alone, while on a selected one the group
  // stays, so Cut or Delete applies to the group.
  if (under && !d.isThingSelected(row, column)) d.selectThing(row, column, false);
  // The kind is kept in a member because onThingsMenuCommand needs it when a row is chosen. It is
  // that of the thing under the pointer, or of the single selected thing, or empty.
  menuSubject.clear();
  if (under) {
    menuSubject = under->kind;
  } else if (d.selectedThings.size() == 1) {
    if (const ThingBody* t = d.thingAt(d.selectedThings[0].row, d.selectedThings[0].column)) menuSubject = t->kind;
  }
  const bool selected = !d.selectedThings.empty();
  auto row_ = [](bool on, bool checked = false) {
    return uint16_t((on ? kMenuRowEnabled : 0) | (checked ? kMenuRowChecked : 0));
  };
  auto withShortcut = [this](const char* label, uint32_t modifiers, uint32_t key) {
    return std::string(tilemapText(label)) + "\t" + chordText(makeChord(modifiers, key), unsigned(platform));
  };
  // Owns the row texts, since the rows below hold bare pointers into these strings. Finish every
  // change to texts before the first c_str(). Entries 6 and 7 are placeholders, filled when there
  // is a subject.
  std::vector<std::string> texts = {withShortcut("Cut", kModPrimary, 'X'),
                                    withShortcut("Copy", kModPrimary, 'C'),
                                    withShortcut("Paste", kModPrimary, 'V'),
                                    withShortcut("Delete", 0, namedKeyValue(kKeyBackspace)),
                                    withShortcut("Select All Things", kModPrimary, 'A'),
                                    withShortcut("Deselect", kModPrimary, 'D'),
                                    "",
                                    "",
                                    withShortcut("Show Names", 0, 'N'),
                                    withShortcut("Show Tiles Layer", 0, 'L')};
  if (!menuSubject.empty()) {
    const L10nArg arg{"name", false, menuSubject.c_str(), 0};
    char text[256];
    l10n_format(text, sizeof text, tilemapText("Pick “{name}” to Place"), &arg, 1);
    texts[6] = std::string(text) + "\tI";
    l10n_format(text, sizeof text, tilemapText("Select All “{name}”"), &arg, 1);
    texts[7] = text;
  }
  std::vector<MenuRow> rows;
  rows.push_back({3000, 0, row_(selected), texts[0].c_str()});
  rows.push_back({3001, 0, row_(selected), texts[1].c_str()});
  rows.push_back({3002, 0, row_(thingClipboard().has), texts[2].c_str()});
  rows.push_back({3003, 0, row_(selected), texts[3].c_str()});
  rows.push_back({0, 0, kMenuRowSeparator, ""});
  rows.push_back({3004, 0, row_(!d.things.empty()), texts[4].c_str()});
  rows.push_back({3005, 0, row_(selected), texts[5].c_str()});
  if (!menuSubject.empty()) {
    rows.push_back({0, 0, kMenuRowSeparator, ""});
    rows.push_back({3006, 0, row_(true), texts[6].c_str()});
    rows.push_back({3007, 0, row_(true), texts[7].c_str()});
  }
  rows.push_back({0, 0, kMenuRowSeparator, ""});
  rows.push_back({3008, 0, row_(true, d.showNames), texts[8].c_str()});
  rows.push_back({3009, 0, row_(true), texts[9].c_str()});
  openMenu(rows.data(), unsigned(rows.size()), x, y);
  refresh();
}

bool TilemapView::onThingsMenuCommand(unsigned id) {
  TilemapDocument& d = document;
  // Indexed by id - 3000, so it must keep the order of the ids in openThingsMenu: 3000 is Cut and
  // gives 8, 3003 is Delete and gives 5.
  static const unsigned kCommands[6] = {8, 7, 9, 5, 2, 3};
  if (id >= 3000 && id <= 3005) return canvasCommand(kCommands[id - 3000]);
  switch (id) {
    case 3006:
      if (!menuSubject.empty()) {
        d.currentKind = menuSubject;
        d.tool = kPaint;
      }
      break;
    case 3007:
      if (!menuSubject.empty()) d.selectThingsOfKind(menuSubject);
      break;
    case 3008:
      d.showNames = !d.showNames;
      ++d.generation;
      break;
    case 3009:
      // Does the work of leaving the layer under the same condition as setThingsLayer. During a
      // gesture the layer stays, yet the command counts as handled.
      if (dragMode == TilemapDrag::None && d.thingsLayer) {
        if (linkPicking) cancelLinkPick();
        d.cancelPasteThings();
        d.thingsLayer = 0;
        blockedCell = {-1, -1};
        ++d.generation;
      }
      break;
    default:
      if (id < 4000 || id > 4999) return false;
      // Ids from 4000 stand for positions in newKindSprites, so 4003 picks entry 3. An id past the
      // end of the list changes nothing. The frame goes back to 0 because the old one was chosen
      // for another sprite.
      if (id - 4000 < newKindSprites.size()) {
        newKindSprite = int32_t(id - 4000);
        newKindFrame = 0;
      }
      break;
  }
  refresh();
  return true;
}

}  // namespace klu::tilemap
