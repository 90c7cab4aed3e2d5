// The tile picker bound to one call's tile argument: opening on the argument
// at the caret, re-reading it from the text after every change, writing the
// chosen cells as plain numbers in one undo step, Escape taking them back,
// and the arrow keys moving its cursor when it was opened from the keyboard.
#include <algorithm>

#include "support/l10n/l10n.h"
#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"

namespace klu::code {

namespace {

// Ties the tile picker to one tile argument and keeps the two in step. openTilePicker records the
// call, its text and the buffer's revision; syncTilePicker rereads the argument into the
// selection. selectTileCells turns cells into a pixel rectangle, which writeTileSelection puts
// into the script, and closeTilePicker keeps the writes or takes them back. All work on the shared
// tilePicker, whose callParen is its identity: if the argument found belongs to another call,
// syncing closes the picker and writing is refused.
const char* partName(TileKind kind, int index) {
  if (kind == kTileCell) return index == 0 ? "column" : "row";
  static const char* const names[] = {"x", "y", "w", "h"};
  return names[std::min(index, 3)];
}

}  // namespace

bool CodeView::openTilePicker(unsigned flags) {
  refreshMetrics();
  TileArgument a;
  if (!tileArgumentAt(buffer.caret, a) || a.asset.empty()) return false;
  const AssetCatalogue::Entry* picture = assetCatalogue.find(AssetCatalogue::kSprite, a.asset);
  if (!picture || picture->width <= 0 || picture->height <= 0) return false;
  TilePicker& p = tilePicker;
  // Already open on this call: only the flags are added. Starting over would replace textAtOpen
  // and the edit record, and Escape would then return to a later text than the one first found.
  if (p.open && p.callParen == a.callParen) {
    p.flags |= uint8_t(flags);
    relayout = redraw = 1;
    return true;
  }
  p.open = false;
  closeColourPicker(true);
  closeCompletions();
  p = TilePicker{};
  p.open = true;
  p.flags = uint8_t(flags);
  p.kind = a.kind;
  p.asset = a.asset;
  p.caret = buffer.caret;
  p.callParen = a.callParen;
  p.textAtOpen = a.text;
  // Has to be taken before the first write, because writePickerValue compares against this
  // revision to notice edits made by others.
  p.edit = pickerEditAt(buffer);
  p.pictureWidth = picture->width;
  p.pictureHeight = picture->height;
  // Fills in the tile size and the selection, which the cursor placement below depends on.
  syncTilePicker();
  if (p.hasSelection) {
    // The selection is in pixels and the cursor in cells: x 48 with a step of 16 puts the cursor
    // in column 3.
    p.anchorColumn = p.cursorColumn = p.selection.x / p.step();
    p.anchorRow = p.cursorRow = p.selection.y / p.step();
  }
  relayout = redraw = 1;
  return true;
}

void CodeView::syncTilePicker() {
  TilePicker& p = tilePicker;
  if (!p.open) return;
  TileArgument a;
  auto close = [&] {
    p.open = p.dragging = false;
    relayout = redraw = 1;
  };
  if (!tileArgumentAt(buffer.caret, a) || a.callParen != p.callParen) return close();
  p.caret = buffer.caret;
  p.valueStart = a.valueStart;
  const AssetCatalogue::Entry* picture = assetCatalogue.find(AssetCatalogue::kSprite, p.asset);
  // The picture's size was stored on opening, so a call that now names another image closes the
  // picker instead of showing wrong cells.
  if (!picture || a.asset != p.asset) return close();
  const TileTuple t = parseTileTuple(a.text, a.kind, collectIntConstants(buffer.lines));
  // A cell uses the grid map's tile size when known. Otherwise the size comes from the picture's
  // grid, and a written rectangle is passed along only when all its parts are known and it is at
  // least 1 wide.
  if (a.kind == kTileCell && a.tileSize >= 1) {
    p.tileSize = a.tileSize;
  } else {
    const TileRect r = tileRectOf(t, kTileRect, 16);
    const bool given = a.kind == kTileRect && t.allKnown() && r.width >= 1;
    p.tileSize = tileSizeOr16(picture->gridSize, given ? &r : nullptr);
  }
  p.note.clear();
  p.computedPart = false;
  if (t.allKnown()) {
    p.selection = tileRectOf(t, a.kind, p.tileSize);
    p.hasSelection = true;
    p.stale = false;
    if (const int i = t.firstComputedPart(); i >= 0) {
      p.computedPart = true;
      const L10nArg args[] = {{"part", false, partName(a.kind, i), 0}, {"expr", false, t.parts[size_t(i)].text.c_str(), 0}};
      char note[256];
      l10n_format(note, sizeof note, codeText("{part} is worked out in code: {expr}. Picking writes numbers over it."),
                  args, 2);
      p.note = note;
    }
  } else if (t.ok && t.empty) {
    p.hasSelection = p.stale = false;
  } else {
    // Text that cannot be worked out, such as a half-typed tuple, keeps the last selection but
    // marks it stale. Without an earlier selection there is nothing to mark.
    p.stale = p.hasSelection;
  }
  p.conflictNote.clear();
  if (a.animationGiven) {
    const L10nArg args[] = {{"first", false, "tile", 0}, {"second", false, "animation", 0}};
    char note[160];
    l10n_format(note, sizeof note, codeText("{first} and {second} can\xE2\x80\x99t be used together."), args, 2);
    p.conflictNote = note;
  }
  relayout = redraw = 1;
}

bool CodeView::writeTileSelection(const TileRect& rect) {
  TilePicker& p = tilePicker;
  if (!p.open) return false;
  TileArgument a;
  // Looked up afresh for each write, since the argument's extent changes with its text: "(0, 0)"
  // may have become "(10, 0)".
  if (!tileArgumentAt(p.caret, a) || a.callParen != p.callParen) return false;
  const std::string text = formatTileTuple(rect, p.kind, p.tileSize);
  // Choosing what is already written leaves the buffer alone, so it adds nothing to undo and does
  // not set wrote.
  if (text != a.text) writePickerValue(buffer, p.edit, {a.valueStart, a.valueEnd}, text);
  // Just past the '(' the next tileArgumentAt finds this same argument again, even if it was empty
  // before this write.
  buffer.moveCaret({a.valueStart.line, a.valueStart.column + 1}, false);
  p.caret = buffer.caret;
  p.selection = rect;
  p.hasSelection = true;
  afterEdit(false);
  return true;
}

bool CodeView::selectTileCells(int anchorColumn, int anchorRow, int column, int row) {
  const TilePicker& p = tilePicker;
  if (!p.open) return false;
  // A tile cell is a single cell, so the anchor is ignored and the cursor's cell serves as both
  // corners.
  const TileRect r = p.kind == kTileCell
                         ? tileRectFromCells(column, row, column, row, p.tileSize, p.pictureWidth, p.pictureHeight)
                         : tileRectFromCells(anchorColumn, anchorRow, column, row, p.tileSize, p.pictureWidth,
                                             p.pictureHeight);
  return writeTileSelection(r);
}

void CodeView::closeTilePicker(bool keep) {
  TilePicker& p = tilePicker;
  if (!p.open) return;
  if (!keep && p.edit.wrote) {
    // When the script was edited by others in between, the undo step cannot be used. The text
    // found on opening is then written over the argument alone, which leaves those other edits in
    // place.
    if (!undoPickerWrites(buffer, p.edit)) {
      TileArgument a;
      if (tileArgumentAt(p.caret, a) && a.callParen == p.callParen && a.text != p.textAtOpen)
        buffer.replaceWithPickerValue({a.valueStart, a.valueEnd}, p.textAtOpen, true);
    }
    // Cleared before afterEdit, so that call already sees the picker as closed.
    p.open = p.dragging = false;
    afterEdit(false);
  }
  p.open = p.dragging = false;
  relayout = redraw = 1;
}

bool CodeView::tilePickerKey(const KLUEvent& e) {
  TilePicker& p = tilePicker;
  if (!p.open) return false;
  // Shift is left out of this mask because it extends the selection below, while the other
  // modifiers make Return and the arrows fall through to the caller.
  const uint32_t others = e.modifiers & (kModPrimary | kModAlt | kModControl);
  const bool shift = e.modifiers & kModShift;
  switch (e.keyCode) {
    case kKeyEscape:
      closeTilePicker(false);
      return true;
    case kKeyReturn:
      if (others) return false;
      // Choices are already in the script, so accepting them only closes the picker.
      p.open = p.dragging = false;
      relayout = redraw = 1;
      return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      if (!(p.flags & 1) || others) return false;
      const int dx = e.keyCode == kKeyLeft ? -1 : e.keyCode == kKeyRight ? 1 : 0;
      const int dy = e.keyCode == kKeyUp ? -1 : e.keyCode == kKeyDown ? 1 : 0;
      p.cursorColumn = std::clamp(p.cursorColumn + dx, 0, p.columns() - 1);
      p.cursorRow = std::clamp(p.cursorRow + dy, 0, p.rows() - 1);
      // Without Shift the anchor follows the cursor and one cell is chosen. With Shift it stays:
      // anchor column 1 and cursor column 3 select columns 1 to 3.
      if (!(shift && p.kind == kTileRect)) {
        p.anchorColumn = p.cursorColumn;
        p.anchorRow = p.cursorRow;
      }
      selectTileCells(p.anchorColumn, p.anchorRow, p.cursorColumn, p.cursorRow);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace klu::code
