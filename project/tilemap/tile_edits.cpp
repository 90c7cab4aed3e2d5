// Edits of the tiles layer: stamp and tag painting, erasing, flood and
// rectangle fills, picking, the cell selection with its floating block, the
// tile clipboard, the map size with its anchor and the tileset.
#include <algorithm>

#include "project/tilemap/tilemap_document.h"

namespace klu::tilemap {
namespace {

// Changes the map's cells, its size and its tileset image, and moves blocks of cells between the
// grid, a floating block and the shared clipboard. Painting, erasing and fills write through
// setCell and open no step themselves, while the selection, clipboard and size operations bracket
// their work with beginEdit and commitStep. A block is lifted or pasted into the floating fields,
// moved there without touching the grid, then dropped or released. Size changes are built as
// TilemapChange records, which join openStep only when applyChange accepts them.
int wrap(int x, int n) { return ((x % n) + n) % n; }

// A tile painted into a cell keeps the cell's tag when it had content.
TilemapCell painted(const TilemapCell& old, int tileColumn, int tileRow) {
  // The present flag is set even for a cell that was empty, and a kept tag is capped at 15.
  return TilemapCell{int16_t(tileColumn), int16_t(tileRow), old.present ? std::min<uint8_t>(old.tag, 15) : uint8_t(0),
                     1};
}

// A tile of -1, -1 with present set is a cell that holds only a tag. Tag 3 on an empty cell gives
// {-1, -1, 3, 1}, and tag 0 on that cell makes it fully empty again, while a cell with a tile
// keeps the tile.
TilemapCell tagged(const TilemapCell& old, int tag) {
  if (!old.present) return tag == 0 ? old : TilemapCell{-1, -1, uint8_t(tag), 1};
  if (tag != 0) return TilemapCell{old.tileColumn, old.tileRow, uint8_t(tag), 1};
  if (old.tileColumn < 0 && old.tileRow < 0) return TilemapCell{};
  return TilemapCell{old.tileColumn, old.tileRow, 0, 1};
}

bool isEmpty(const TilemapCell& c) { return c == TilemapCell{}; }

}  // namespace

void TilemapDocument::paintStamp(int row, int column, int anchorRow, int anchorColumn) {
  if (!inMap(row, column)) return;
  if (tagMode) {
    paintTag(row, column, currentTag);
    return;
  }
  const int h = std::max(stampHeight, 1), w = std::max(stampWidth, 1);
  // The stamp repeats from the anchor in both directions. With an anchor column of 5 and a stamp 3
  // wide, column 4 gives wrap(-1, 3) = 2, the stamp's last column, where a plain % would give -1.
  const int dr = wrap(row - anchorRow, h), dc = wrap(column - anchorColumn, w);
  setCell(row, column, painted(cellAt(row, column), stampColumn + dc, stampRow + dr));
}

void TilemapDocument::paintTag(int row, int column, int tag) {
  if (!inMap(row, column)) return;
  // Tags outside 0 to 15 are clamped, so a negative tag acts as 0 and clears.
  setCell(row, column, tagged(cellAt(row, column), std::clamp(tag, 0, 15)));
}

void TilemapDocument::eraseCell(int row, int column) {
  if (inMap(row, column)) setCell(row, column, TilemapCell{});
}

// Fills the four-way connected region around the seed using an explicit stack, so a large region
// cannot exhaust the call stack. Tile mode paints only the stamp's top left tile, whatever the
// stamp's size.
void TilemapDocument::floodFill(int row, int column) {
  if (!inMap(row, column)) return;
  // Taken by value, because the seed's own cell is painted first and joins still compares with its
  // old tile.
  const TilemapCell seed = cellAt(row, column);
  // An empty cell and a cell with only a tag share the key -1, -1, so tile mode fills them as one
  // region.
  const auto keyOf = [](const TilemapCell& c) {
    return c.present ? std::pair<int, int>(c.tileColumn, c.tileRow) : std::pair<int, int>(-1, -1);
  };
  const std::pair<int, int> key = keyOf(seed);
  // In tile mode a seed that already shows the stamp's tile must stop here: painted cells would
  // still join, and neighbours would push each other forever.
  if (tagMode) {
    if (!seed.present) return;
  } else if (key == std::pair<int, int>(stampColumn, stampRow)) {
    return;
  }
  // Tag mode fills present cells with the seed's tile; tile mode every cell of the seed's key.
  const auto joins = [&](const TilemapCell& c) {
    if (tagMode) return c.present && c.tileColumn == seed.tileColumn && c.tileRow == seed.tileRow;
    return c.present ? c.tileColumn == key.first && c.tileRow == key.second : key.first == -1 && key.second == -1;
  };
  // A cell is painted when it is pushed. In tile mode a painted cell no longer
  // joins, so only tag mode needs to remember the cells it has seen.
  std::vector<uint8_t> seen(tagMode ? cells.size() : 0, 0);
  std::vector<int32_t> stack;
  stack.reserve(cells.size() / 4 + 1);
  const auto paint = [&](int32_t i) {
    // Cells are indexed row by row: with 10 columns, index 23 is row 2, column 3.
    const int r = i / columns, c = i - r * columns;
    if (tagMode) {
      seen[size_t(i)] = 1;
      paintTag(r, c, currentTag);
    } else {
      setCell(r, c, painted(cells[size_t(i)], stampColumn, stampRow));
    }
    stack.push_back(i);
  };
  const auto visit = [&](int32_t j) {
    if ((tagMode && seen[size_t(j)]) || !joins(cells[size_t(j)])) return;
    paint(j);
  };
  paint(row * columns + column);
  while (!stack.empty()) {
    const int32_t i = stack.back();
    stack.pop_back();
    const int r = i / columns, c = i - r * columns;
    // The column checks below keep the fill from running over a row's end, since index i - 1 at
    // column 0 is the last cell of the row above.
    if (r > 0) visit(i - columns);
    if (r + 1 < rows) visit(i + columns);
    if (c > 0) visit(i - 1);
    if (c + 1 < columns) visit(i + 1);
  }
}

// Both corners are inclusive, and corners in reverse order fill nothing.
void TilemapDocument::fillRect(int row0, int column0, int row1, int column1) {
  if (row1 < row0 || column1 < column0 || rows < 1 || columns < 1) return;
  row0 = std::clamp(row0, 0, rows - 1);
  row1 = std::clamp(row1, 0, rows - 1);
  column0 = std::clamp(column0, 0, columns - 1);
  column1 = std::clamp(column1, 0, columns - 1);
  // The pattern starts at the clamped corner, not at an anchor as in paintStamp. From column 2
  // with a stamp 2 wide, columns 2, 3 and 4 take stamp columns 0, 1 and 0. The offsets are never
  // negative, so a plain % is enough.
  const int h = std::max(stampHeight, 1), w = std::max(stampWidth, 1);
  for (int r = row0; r <= row1; ++r) {
    for (int c = column0; c <= column1; ++c) {
      if (tagMode) paintTag(r, c, currentTag);
      else setCell(r, c, painted(cellAt(r, c), stampColumn + (c - column0) % w, stampRow + (r - row0) % h));
    }
  }
}

// An empty cell leaves the stamp and tag as they were, and an untagged one leaves currentTag, but
// tool returns to 0 for each cell inside the map.
void TilemapDocument::pickTile(int row, int column) {
  if (!inMap(row, column)) return;
  const TilemapCell& cell = cellAt(row, column);
  if (cell.present) {
    stampColumn = cell.tileColumn;
    stampRow = cell.tileRow;
    stampWidth = stampHeight = 1;
    if (cell.tag != 0) currentTag = cell.tag;
  }
  tool = 0;
  ++generation;
}

void TilemapDocument::selectAllCells() {
  beginEdit();
  // The floating block is dropped inside the open step and before the selection that frames it is
  // replaced.
  dropFloating();
  setSelection({0, 0, rows - 1, columns - 1});
  ++generation;
  commitStep();
}

void TilemapDocument::clearCellSelection() {
  beginEdit();
  dropFloating();
  setSelection({});
  ++generation;
  commitStep();
}

// The selection must not be empty, which both callers check first. It may reach past the map after
// moveFloating; the block keeps its full size and the cells outside stay empty.
void TilemapDocument::copyCellsOfSelection(TileClipboard& into) const {
  const CellSelection s = selection();
  into.rows = s.row1 - s.row0 + 1;
  into.columns = s.column1 - s.column0 + 1;
  into.row = s.row0;
  into.column = s.column0;
  into.cells.assign(size_t(into.rows) * size_t(into.columns), TilemapCell{});
  for (int i = 0; i < into.rows; ++i)
    for (int j = 0; j < into.columns; ++j)
      if (inMap(s.row0 + i, s.column0 + j))
        into.cells[size_t(i) * size_t(into.columns) + size_t(j)] = cellAt(s.row0 + i, s.column0 + j);
}

void TilemapDocument::clearCellsOfSelection() {
  const CellSelection s = selection();
  // Bounds are inclusive and cut to the map, so a selection of rows -1 to 2 clears rows 0 to 2.
  for (int r = std::max(s.row0, 0); r <= std::min(s.row1, rows - 1); ++r)
    for (int c = std::max(s.column0, 0); c <= std::min(s.column1, columns - 1); ++c)
      if (!isEmpty(cellAt(r, c))) setCell(r, c, TilemapCell{});
}

void TilemapDocument::liftSelection() {
  if (selection().empty() || floating) return;
  // When a step is already open, the lift joins it and leaves the commit to whoever opened it.
  const bool wasOpen = editOpen;
  beginEdit();
  TileClipboard block;
  // The copy must come before the clearing, or the block would be lifted empty.
  copyCellsOfSelection(block);
  clearCellsOfSelection();
  floatingCells = std::move(block.cells);
  floatingRow = block.row;
  floatingColumn = block.column;
  floatingRows = block.rows;
  floatingColumns = block.columns;
  floating = 1;
  ++generation;
  if (!wasOpen) commitStep();
}

// The position is not clamped, so a block may hang over the map's edge. The selection follows it:
// a block of 2 by 3 moved to row 4, column 5 selects rows 4 to 5 and columns 5 to 7.
void TilemapDocument::moveFloating(int row, int column) {
  if (!floating) return;
  floatingRow = row;
  floatingColumn = column;
  setSelection({row, column, row + floatingRows - 1, column + floatingColumns - 1});
  ++generation;
}

void TilemapDocument::discardFloating() {
  beginEdit();
  // The block is released, not dropped, and the selection goes with it, which deleteSelection
  // leaves in place.
  releaseFloating();
  setSelection({});
  ++generation;
  commitStep();
}

void TilemapDocument::deleteSelection() {
  beginEdit();
  // A lifted block's source cells were already cleared by liftSelection, so releasing the block is
  // enough; the cells now under the selection are not part of it.
  if (floating) {
    releaseFloating();
  } else {
    clearCellsOfSelection();
  }
  ++generation;
  commitStep();
}

bool TilemapDocument::copySelection() {
  // One static clipboard serves every document, so cells can be copied from one map to another.
  TileClipboard& clip = tileClipboard();
  if (floating) {
    clip.cells = floatingCells;
    clip.row = floatingRow;
    clip.column = floatingColumn;
    clip.rows = floatingRows;
    clip.columns = floatingColumns;
  } else {
    // Returning before anything is written keeps the clipboard's earlier content.
    if (selection().empty()) return false;
    copyCellsOfSelection(clip);
  }
  clip.has = 1;
  return true;
}

bool TilemapDocument::cutSelection() {
  // Copying comes before beginEdit, so a cut with nothing to copy opens no step.
  if (!copySelection()) return false;
  beginEdit();
  if (floating) {
    releaseFloating();
  } else {
    clearCellsOfSelection();
  }
  setSelection({});
  ++generation;
  commitStep();
  return true;
}

bool TilemapDocument::pasteCells() {
  const TileClipboard& clip = tileClipboard();
  if (!clip.has) return false;
  beginEdit();
  dropFloating();
  // Pastes at the selection's top left cell, or at row 0, column 0 without one. The clipboard is
  // copied, not moved, so it can be pasted again.
  const CellSelection s = selection();
  const int row = s.empty() ? 0 : s.row0, column = s.empty() ? 0 : s.column0;
  floatingCells = clip.cells;
  floatingRows = clip.rows;
  floatingColumns = clip.columns;
  floatingRow = row;
  floatingColumn = column;
  floating = 1;
  setSelection({row, column, row + clip.rows - 1, column + clip.columns - 1});
  ++generation;
  commitStep();
  return true;
}

void TilemapDocument::setMapSize(int newRows, int newColumns, int newCellWidth, int newCellHeight, unsigned anchor) {
  // Clamping comes before the comparison, so a request that clamps to the present size records
  // nothing.
  newRows = std::clamp(newRows, 1, kTilemapMaxSide);
  newColumns = std::clamp(newColumns, 1, kTilemapMaxSide);
  newCellWidth = std::max(newCellWidth, 1);
  newCellHeight = std::max(newCellHeight, 1);
  if (newRows == rows && newColumns == columns && newCellWidth == cellWidth && newCellHeight == cellHeight) return;
  beginEdit();
  dropFloating();
  flushPending();
  resizeMap(newRows, newColumns, newCellWidth, newCellHeight, anchor);
  setSelection({});
  selectedThings.clear();
  ++generation;
  commitStep();
}

// Resizes from the top left corner. Content beyond the new bounds is gathered with its old value
// before applyChange runs, while the grid still has its old size.
void TilemapDocument::recordResize(int newRows, int newColumns, int newCellWidth, int newCellHeight) {
  if (newRows == rows && newColumns == columns && newCellWidth == cellWidth && newCellHeight == cellHeight) return;
  TilemapChange c;
  c.type = TilemapChangeType::MapSize;
  c.oldRows = rows;
  c.oldColumns = columns;
  c.oldCellWidth = cellWidth;
  c.oldCellHeight = cellHeight;
  c.newRows = newRows;
  c.newColumns = newColumns;
  c.newCellWidth = newCellWidth;
  c.newCellHeight = newCellHeight;
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < columns; ++col)
      if ((r >= newRows || col >= newColumns) && !isEmpty(cellAt(r, col)))
        c.clippedCells.push_back(CellChange{r, col, cellAt(r, col), TilemapCell{}});
  for (const Thing& t : things)
    if (t.row < 0 || t.column < 0 || t.row >= newRows || t.column >= newColumns)
      c.clippedThings.push_back(ThingChange{t.row, t.column, t, ThingBody{}});
  if (applyChange(c)) openStep.changes.push_back(std::move(c));
}

void TilemapDocument::resizeMap(int32_t newRows, int32_t newColumns, int32_t newCellWidth, int32_t newCellHeight,
                                uint32_t anchor) {
  const int32_t R = rows, C = columns;
  int32_t dx = 0, dy = 0;
  // Anchors 0 to 8 number a 3 by 3 grid row by row; larger values act as 0. Growing 4 by 4 to 6 by
  // 6 shifts content by 1 each way with anchor 4 and by 2 with anchor 8.
  if (anchor <= 8) {
    const int32_t h = int32_t(anchor % 3), v = int32_t(anchor / 3);
    dx = h == 0 ? 0 : h == 1 ? (newColumns - C) / 2 : newColumns - C;
    dy = v == 0 ? 0 : v == 1 ? (newRows - R) / 2 : newRows - R;
  }
  if (dx == 0 && dy == 0) {
    recordResize(newRows, newColumns, newCellWidth, newCellHeight);
    return;
  }
  // Grows to the larger of both sizes first, so old and shifted positions both fit while content
  // moves; the last recordResize trims to the final size. Rows and columns change here, which is
  // why R and C keep the old ones.
  recordResize(std::max(R, newRows), std::max(C, newColumns), cellWidth, cellHeight);
  std::vector<TilemapCell> moved(cells.size());
  for (int32_t r = 0; r < R; ++r) {
    for (int32_t c = 0; c < C; ++c) {
      const int32_t tr = r + dy, tc = c + dx;
      if (tr >= 0 && tr < newRows && tc >= 0 && tc < newColumns)
        moved[size_t(tr) * size_t(columns) + size_t(tc)] = cellAt(r, c);
    }
  }
  TilemapChange cellsChange;
  cellsChange.type = TilemapChangeType::Cells;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c)
      if (!(cellAt(r, c) == moved[size_t(r) * size_t(columns) + size_t(c)]))
        cellsChange.cells.push_back(CellChange{r, c, cellAt(r, c), moved[size_t(r) * size_t(columns) + size_t(c)]});
  if (!cellsChange.cells.empty() && applyChange(cellsChange)) openStep.changes.push_back(std::move(cellsChange));

  const std::vector<Thing> before = things;
  std::vector<ThingChange> entries;
  // Finds or adds the single entry for a position, with its present body as the old value. The
  // reference holds only until the next call, which may grow entries.
  const auto entryAt = [&](int32_t r, int32_t c) -> ThingChange& {
    for (ThingChange& e : entries)
      if (e.row == r && e.column == c) return e;
    const ThingBody* now = thingAt(r, c);
    entries.push_back(ThingChange{r, c, now ? *now : ThingBody{}, ThingBody{}});
    return entries.back();
  };
  const auto inOld = [&](const Thing& t) { return t.row >= 0 && t.row < R && t.column >= 0 && t.column < C; };
  // Every old position is emptied before any target is filled; in a single pass, a later thing's
  // clearing could wipe one just moved there.
  for (const Thing& t : before)
    if (inOld(t)) entryAt(t.row, t.column).after = ThingBody{};
  for (const Thing& t : before) {
    if (!inOld(t)) continue;
    const int32_t tr = t.row + dy, tc = t.column + dx;
    if (tr < 0 || tr >= newRows || tc < 0 || tc >= newColumns) continue;
    entryAt(tr, tc).after = t;
  }
  TilemapChange thingsChange;
  thingsChange.type = TilemapChangeType::Things;
  // Positions that end with an equal body are left out of the change.
  for (ThingChange& e : entries)
    if (!sameBody(e.before, e.after)) thingsChange.things.push_back(std::move(e));
  std::sort(thingsChange.things.begin(), thingsChange.things.end(), [](const ThingChange& a, const ThingChange& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  if (!thingsChange.things.empty() && applyChange(thingsChange)) openStep.changes.push_back(std::move(thingsChange));
  recordResize(newRows, newColumns, newCellWidth, newCellHeight);
}

void TilemapDocument::setTileset(const std::string& imageName, int cellSize) {
  // A cellSize of 0 or less keeps the present size; otherwise cells become square.
  const bool sameSize = cellSize <= 0 || (cellSize == cellWidth && cellSize == cellHeight);
  if (imageName == image && sameSize) return;
  beginEdit();
  flushPending();
  if (imageName != image) {
    TilemapChange c;
    c.type = TilemapChangeType::TilesetImage;
    c.oldImage = image;
    c.newImage = imageName;
    if (applyChange(c)) openStep.changes.push_back(std::move(c));
  }
  if (!sameSize) {
    dropFloating();
    flushPending();
    // Anchor 0 with the same rows and columns shifts nothing, so only the cell size is recorded.
    resizeMap(rows, columns, cellSize, cellSize, 0);
  }
  commitStep();
}

}  // namespace klu::tilemap
