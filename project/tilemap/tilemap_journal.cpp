// The edit journal: an open edit records the first old value of every cell
// and thing it touches, a commit keeps it as one undo step, and undo and redo
// play steps back and forth. The two stacks are bounded in bytes together.
#include <algorithm>

#include "project/tilemap/tilemap_document.h"

namespace klu::tilemap {
namespace {

// An estimate: string lengths are counted instead of capacities, so the real heap use may be
// higher. What matters is that stepBytes runs once per step and its result is stored.
size_t bodyBytes(const ThingBody& b) {
  size_t n = sizeof(ThingBody) + b.kind.size();
  for (const RawMember& m : b.extra) n += sizeof(RawMember) + m.key.size() + m.json.size();
  for (const Property& p : b.props) n += sizeof(Property) + p.key.size() + p.json.size() + p.text.size();
  return n;
}

size_t kindBytes(const ThingKind& k) {
  size_t n = sizeof(ThingKind) + k.name.size() + k.sprite.size();
  for (const RawMember& m : k.extra) n += sizeof(RawMember) + m.key.size() + m.json.size();
  return n;
}

size_t thingChangesBytes(const std::vector<ThingChange>& list) {
  size_t n = 0;
  for (const ThingChange& t : list) n += sizeof(ThingChange) + bodyBytes(t.before) + bodyBytes(t.after);
  return n;
}

size_t stepBytes(const TilemapUndoStep& step) {
  size_t n = sizeof(TilemapUndoStep) + step.key.size();
  for (const TilemapChange& c : step.changes) n += c.bytes();
  n += (step.floatingBefore.cells.size() + step.floatingAfter.cells.size()) * sizeof(TilemapCell);
  n += (step.selectedThingsBefore.size() + step.selectedThingsAfter.size()) * sizeof(CellPosition);
  return n;
}

}  // namespace

size_t TilemapChange::bytes() const {
  return sizeof(TilemapChange) + (cells.size() + clippedCells.size()) * sizeof(CellChange) + oldImage.size() +
         newImage.size() + thingChangesBytes(things) + thingChangesBytes(clippedThings) + kindBytes(oldKind) +
         kindBytes(newKind) + key.size() + oldJson.size() + newJson.size();
}

// Swaps old and new values so that undo can run through applyChange like a forward change.
// `clippedCells` stays as it is, since applyMapSize reads `oldCell` from it in both directions.
TilemapChange TilemapChange::inverted() const {
  TilemapChange c = *this;
  switch (type) {
    case TilemapChangeType::Cells:
      // With the values swapped, the order must turn too if a position occurs twice: A to B, then
      // B to C becomes C to B, then B to A, and ends at A.
      for (CellChange& e : c.cells) std::swap(e.oldCell, e.newCell);
      std::reverse(c.cells.begin(), c.cells.end());
      break;
    case TilemapChangeType::MapSize:
      std::swap(c.oldRows, c.newRows);
      std::swap(c.oldColumns, c.newColumns);
      std::swap(c.oldCellWidth, c.newCellWidth);
      std::swap(c.oldCellHeight, c.newCellHeight);
      for (ThingChange& t : c.clippedThings) std::swap(t.before, t.after);
      break;
    case TilemapChangeType::TilesetImage:
      std::swap(c.oldImage, c.newImage);
      break;
    case TilemapChangeType::Things:
      for (ThingChange& t : c.things) std::swap(t.before, t.after);
      std::reverse(c.things.begin(), c.things.end());
      break;
    case TilemapChangeType::Kind:
      // An empty kind name means absent, so this swap alone turns an insertion into a removal at
      // the same index, and the reverse.
      std::swap(c.oldKind, c.newKind);
      break;
    case TilemapChangeType::PropertyValue:
      std::swap(c.oldJson, c.newJson);
      std::swap(c.hadOld, c.hasNew);
      break;
  }
  return c;
}

FloatingSnapshot TilemapDocument::floatingSnapshot() const {
  return FloatingSnapshot{floatingCells, floatingRow, floatingColumn, floatingRows, floatingColumns, floating};
}

void TilemapDocument::restoreFloating(const FloatingSnapshot& f) {
  floatingCells = f.cells;
  floatingRow = f.row;
  floatingColumn = f.column;
  floatingRows = f.rows;
  floatingColumns = f.columns;
  floating = f.floating;
}

void TilemapDocument::releaseFloating() {
  // Swapping with a temporary gives the memory back; `clear` would keep the capacity.
  std::vector<TilemapCell>().swap(floatingCells);
  floatingRow = floatingColumn = floatingRows = floatingColumns = 0;
  floating = 0;
}

// A call while an edit is open joins that edit and keeps its first "before" snapshots. A caller
// that may be nested has to remember whether it opened the edit, as dropFloating does, and commit
// only then.
void TilemapDocument::beginEdit() {
  if (editOpen) return;
  openStep = TilemapUndoStep{};
  openStep.selectionBefore = selection();
  openStep.floatingBefore = floatingSnapshot();
  openStep.selectedThingsBefore = selectedThings;
  pendingCells.clear();
  pendingThings.clear();
  // Between edits every slot is -1; only a new cell count needs a new array.
  const size_t count = size_t(std::max(rows, 0)) * size_t(std::max(columns, 0));
  if (pendingSlots.size() != count) pendingSlots.assign(count, -1);
  editOpen = 1;
}

// With an edit open, `pendingSlots` leads from a cell's index to its entry in `pendingCells`, so
// repeated painting costs no search and makes one entry: A to B to C is kept as A to C. Positions
// outside the map are ignored. With no edit open the cell changes without being journaled.
void TilemapDocument::setCell(int32_t row, int32_t column, TilemapCell cell) {
  if (!inMap(row, column)) return;
  TilemapCell& now = cellAt(row, column);
  if (now == cell) return;
  if (editOpen) {
    const size_t i = size_t(row) * size_t(columns) + size_t(column);
    if (pendingSlots[i] < 0) {
      pendingSlots[i] = int32_t(pendingCells.size());
      // `now` refers to the cell in the grid, so the old value has to be copied here, before the
      // assignment below overwrites it.
      pendingCells.push_back(PendingCell{uint32_t(i), now, cell});
    }
    pendingCells[size_t(pendingSlots[i])].newCell = cell;
  }
  now = cell;
  ++generation;
}

// An empty body stands for no thing, so clearing an empty position returns early. As with cells,
// the first `before` of a position is kept and only `after` follows later calls.
void TilemapDocument::setThing(int32_t row, int32_t column, ThingBody body) {
  const ThingBody* now = thingAt(row, column);
  if (sameBody(now ? *now : ThingBody{}, body)) return;
  if (editOpen) {
    auto entry = std::find_if(pendingThings.begin(), pendingThings.end(),
                              [&](const ThingChange& t) { return t.row == row && t.column == column; });
    if (entry == pendingThings.end()) {
      pendingThings.push_back(ThingChange{row, column, now ? *now : ThingBody{}, ThingBody{}});
      entry = pendingThings.end() - 1;
    }
    entry->after = body;
  }
  storeThing(row, column, body);
}

// Moves the pending entries into `openStep`, cells before things, without closing the edit. Cell
// indexes are split by the present column count, so pending cells must be flushed before `columns`
// changes.
void TilemapDocument::flushPending() {
  TilemapChange cellsChange;
  cellsChange.type = TilemapChangeType::Cells;
  const uint32_t width = uint32_t(std::max(columns, 1));
  cellsChange.cells.reserve(pendingCells.size());
  // A whole map's fill divides once per cell: by multiplying with the
  // rounded-up reciprocal, exact for indexes below 2^16 and widths to 2^8.
  const bool small = cells.size() <= 65536 && width <= 256;
  // For width 10 this is 429496730; index 57 times that, shifted down by 32 bits, gives row 5,
  // which leaves column 7. Rounding up adds less than 2^-16 to the quotient, too little to reach
  // the next whole number when the width is at most 256.
  const uint64_t reciprocal = ((uint64_t(1) << 32) + width - 1) / width;
  for (const PendingCell& p : pendingCells) {
    // This comes before the test for unchanged cells, because those slots must return to -1 as
    // well: beginEdit reuses the array without clearing it when the cell count is the same.
    if (p.index < pendingSlots.size()) pendingSlots[p.index] = -1;
    if (p.oldCell == p.newCell) continue;
    const uint32_t row = small ? uint32_t((uint64_t(p.index) * reciprocal) >> 32) : p.index / width;
    cellsChange.cells.push_back(CellChange{int32_t(row), int32_t(p.index - row * width), p.oldCell, p.newCell});
  }
  pendingCells.clear();
  if (!cellsChange.cells.empty()) openStep.changes.push_back(std::move(cellsChange));
  std::stable_sort(pendingThings.begin(), pendingThings.end(), [](const ThingChange& a, const ThingChange& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  TilemapChange thingsChange;
  thingsChange.type = TilemapChangeType::Things;
  // A thing that ended as it began, such as one placed and removed within the same edit, leaves no
  // entry.
  for (ThingChange& t : pendingThings)
    if (!sameBody(t.before, t.after)) thingsChange.things.push_back(std::move(t));
  pendingThings.clear();
  if (!thingsChange.things.empty()) openStep.changes.push_back(std::move(thingsChange));
}

// Checks everything before the first write, so a refusal leaves the map untouched. Cells keep
// their row and column, and whatever lies beyond the new size is dropped from the grid.
bool TilemapDocument::applyMapSize(const TilemapChange& c) {
  if (c.oldRows != rows || c.oldColumns != columns) return false;
  if (c.newRows < 1 || c.newRows > kTilemapMaxSide || c.newColumns < 1 || c.newColumns > kTilemapMaxSide) return false;
  if (c.newCellWidth < 1 || c.newCellHeight < 1) return false;
  std::vector<TilemapCell> grid(size_t(c.newRows) * size_t(c.newColumns));
  for (int32_t r = 0; r < std::min(rows, c.newRows); ++r)
    for (int32_t col = 0; col < std::min(columns, c.newColumns); ++col)
      grid[size_t(r) * size_t(c.newColumns) + size_t(col)] = cellAt(r, col);
  // Only positions outside the current grid but inside the new one are filled. Going from 16 to 8
  // rows, an entry for row 10 is skipped as out of range; going back from 8 to 16 it is written,
  // and the lost cell returns.
  for (const CellChange& e : c.clippedCells) {
    if (e.row < 0 || e.column < 0 || e.row >= c.newRows || e.column >= c.newColumns) continue;
    if (e.row >= rows || e.column >= columns) grid[size_t(e.row) * size_t(c.newColumns) + size_t(e.column)] = e.oldCell;
  }
  cells = std::move(grid);
  rows = c.newRows;
  columns = c.newColumns;
  cellWidth = c.newCellWidth;
  cellHeight = c.newCellHeight;
  // The slot array is indexed by cell, so an edit that stays open needs one of the new length
  // before the next setCell.
  if (editOpen) pendingSlots.assign(cells.size(), -1);
  for (const ThingChange& t : c.clippedThings) storeThing(t.row, t.column, t.after);
  pruneThingSelection();
  return true;
}

// Applies one change forwards and records nothing in `openStep`. A refused change returns false
// before anything is written, and the counters rise only on success.
bool TilemapDocument::applyChange(const TilemapChange& c) {
  switch (c.type) {
    case TilemapChangeType::Cells:
      // All positions are checked before the first write, so the list is applied whole or not at
      // all.
      for (const CellChange& e : c.cells)
        if (!inMap(e.row, e.column)) return false;
      for (const CellChange& e : c.cells) cellAt(e.row, e.column) = e.newCell;
      break;
    case TilemapChangeType::MapSize:
      if (!applyMapSize(c)) return false;
      break;
    case TilemapChangeType::TilesetImage:
      if (image != c.oldImage) return false;
      image = c.newImage;
      break;
    case TilemapChangeType::Things:
      for (const ThingChange& t : c.things) storeThing(t.row, t.column, t.after);
      pruneThingSelection();
      break;
    case TilemapChangeType::Kind: {
      const int32_t n = int32_t(kinds.size());
      // An empty old name inserts, an empty new name erases, and two names replace. With three
      // kinds, index 3 is valid only for inserting, at the end.
      if (c.kindIndex < 0 || c.kindIndex > n || (c.oldKind.name.empty() && c.newKind.name.empty())) return false;
      if (c.oldKind.name.empty()) {
        kinds.insert(kinds.begin() + c.kindIndex, c.newKind);
      } else {
        if (c.kindIndex == n || !sameKind(kinds[size_t(c.kindIndex)], c.oldKind)) return false;
        if (c.newKind.name.empty()) kinds.erase(kinds.begin() + c.kindIndex);
        else kinds[size_t(c.kindIndex)] = c.newKind;
      }
      break;
    }
    case TilemapChangeType::PropertyValue:
      if (!applyProperty(c)) return false;
      break;
    default:
      return false;
  }
  ++revision;
  ++generation;
  return true;
}

// The inverse of a Cells change applied without copying it: the old values
// written from the last entry to the first.
void TilemapDocument::takeBackCells(const TilemapChange& c) {
  for (const CellChange& e : c.cells)
    if (!inMap(e.row, e.column)) return;
  for (auto e = c.cells.rbegin(); e != c.cells.rend(); ++e) cellAt(e->row, e->column) = e->oldCell;
  ++revision;
  ++generation;
}

// The value is parsed before the thing is touched, and an edited copy of the body is then stored
// whole. With `hasNew` 0 the key is removed, and a key that is already gone still counts as
// success.
bool TilemapDocument::applyProperty(const TilemapChange& c) {
  const ThingBody* thing = thingAt(c.thingRow, c.thingColumn);
  if (!thing || c.key.empty()) return false;
  Property value;
  if (c.hasNew && !readPropertyValue(c.key, c.newJson, value)) return false;
  ThingBody body = *thing;
  auto old = std::find_if(body.props.begin(), body.props.end(), [&](const Property& p) { return p.key == c.key; });
  if (c.hasNew) {
    if (old != body.props.end()) {
      *old = std::move(value);
    } else {
      // Inserting before the first key that is not less keeps sorted properties sorted.
      auto at = std::find_if(body.props.begin(), body.props.end(),
                             [&](const Property& p) { return !keyLess(p.key, c.key); });
      body.props.insert(at, std::move(value));
    }
  } else if (old != body.props.end()) {
    body.props.erase(old);
  }
  storeThing(c.thingRow, c.thingColumn, body);
  return true;
}

// A new step ends the redo history, whose steps were recorded from a state the map has now left.
void TilemapDocument::keepStep(TilemapUndoStep&& step) {
  for (const TilemapUndoStep& r : redoSteps) journalBytes_ -= r.bytes;
  redoSteps.clear();
  // Counted once and stored, so that exactly the amount added here is subtracted when the step
  // goes.
  step.bytes = stepBytes(step);
  journalBytes_ += step.bytes;
  undoSteps.push_back(std::move(step));
  // The oldest steps go first; the newest is always kept.
  size_t drop = 0;
  // Steps of 30, 30 and 10 MiB make 70, over the limit of 64, so the first goes and 40 remain. A
  // single step of 100 MiB stays.
  size_t bytes = journalBytes_;
  while (bytes > kTilemapJournalBytes && drop + 1 < undoSteps.size()) bytes -= undoSteps[drop++].bytes;
  if (drop) {
    undoSteps.erase(undoSteps.begin(), undoSteps.begin() + std::ptrdiff_t(drop));
    journalBytes_ = bytes;
  }
}

// Takes the "after" snapshots and keeps the step only if content, cell selection or floating cells
// differ. A changed cell selection alone makes a step but leaves `revision` as it was; a changed
// thing selection alone makes none.
void TilemapDocument::commitStep() {
  if (!editOpen) return;
  flushPending();
  editOpen = 0;
  TilemapUndoStep& s = openStep;
  s.selectionAfter = selection();
  s.floatingAfter = floatingSnapshot();
  s.selectedThingsAfter = selectedThings;
  // For these kinds the count is the number of thing positions changed, so a paste that alters
  // three gives 3. Other kinds keep the count already set.
  if (s.kind == kStepPlace || s.kind == kStepReplace || s.kind == kStepRemove || s.kind == kStepCut ||
      s.kind == kStepPaste) {
    int32_t n = 0;
    for (const TilemapChange& c : s.changes)
      if (c.type == TilemapChangeType::Things) n += int32_t(c.things.size());
    s.count = n;
  }
  const bool floatingMoved = !sameFloating(s.floatingBefore, s.floatingAfter);
  if (s.changes.empty() && sameSelection(s.selectionBefore, s.selectionAfter) && !floatingMoved) return;
  if (!s.changes.empty() || floatingMoved) ++revision;
  keepStep(std::move(openStep));
  openStep = TilemapUndoStep{};
}

// Flushing first turns the pending values into ordinary changes, which are then played backwards
// with any already in the step. Neither stack is touched, so redo remains possible.
void TilemapDocument::cancelEdit() {
  if (!editOpen) return;
  flushPending();
  editOpen = 0;
  applyStep(openStep, false);
  openStep = TilemapUndoStep{};
}

void TilemapDocument::dropFloating() {
  if (!floating) return;
  const bool wasOpen = editOpen;
  beginEdit();
  for (int32_t i = 0; i < floatingRows; ++i) {
    for (int32_t j = 0; j < floatingColumns; ++j) {
      const TilemapCell& cell = floatingCells[size_t(i) * size_t(floatingColumns) + size_t(j)];
      // Absent cells let the map below show through, and setCell ignores the parts that hang over
      // the edge.
      if (cell.present) setCell(floatingRow + i, floatingColumn + j, cell);
    }
  }
  // Must happen before the commit, so that `floatingAfter` is empty. The step is then kept even if
  // no cell of the map changed.
  releaseFloating();
  ++generation;
  if (!wasOpen) commitStep();
}

void TilemapDocument::applyStep(const TilemapUndoStep& step, bool forward) {
  if (forward) {
    for (const TilemapChange& c : step.changes) applyChange(c);
  } else {
    // Each change was recorded on top of the one before it, so they are taken back from last to
    // first.
    for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) {
      if (c->type == TilemapChangeType::Cells) takeBackCells(*c);
      else applyChange(c->inverted());
    }
  }
  // Selections and floating cells are restored after the content, because applying things or a map
  // size prunes `selectedThings` along the way.
  setSelection(forward ? step.selectionAfter : step.selectionBefore);
  restoreFloating(forward ? step.floatingAfter : step.floatingBefore);
  selectedThings = forward ? step.selectedThingsAfter : step.selectedThingsBefore;
  pruneThingSelection();
  ++generation;
}

// The step moves to the other stack with its stored size, so `journalBytes_` stays the same.
// Refused while an edit is open.
bool TilemapDocument::undo() {
  if (editOpen || undoSteps.empty()) return false;
  TilemapUndoStep step = std::move(undoSteps.back());
  undoSteps.pop_back();
  applyStep(step, false);
  redoSteps.push_back(std::move(step));
  ++revision;
  return true;
}

bool TilemapDocument::redo() {
  if (editOpen || redoSteps.empty()) return false;
  TilemapUndoStep step = std::move(redoSteps.back());
  redoSteps.pop_back();
  applyStep(step, true);
  // Pushed directly instead of through keepStep, which would clear the remaining redo steps.
  undoSteps.push_back(std::move(step));
  ++revision;
  return true;
}

// Each output pointer may be null. An empty stack gives kind 0, which is also `kStepEdit`.
void TilemapDocument::topStep(bool redoStack, uint8_t* kind, int32_t* count, std::string* key) const {
  const std::vector<TilemapUndoStep>& stack = redoStack ? redoSteps : undoSteps;
  if (kind) *kind = stack.empty() ? 0 : stack.back().kind;
  if (count) *count = stack.empty() ? 0 : stack.back().count;
  if (key) *key = stack.empty() ? std::string() : stack.back().key;
}

}  // namespace klu::tilemap
