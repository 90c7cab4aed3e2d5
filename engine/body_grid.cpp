// The collision pass's broad phase: bodies of one map listed by the cell of
// their corner, in per-cell chains threaded through per-entry links.
#include "engine/body_grid.h"

namespace {
int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }  // a >= 1, b >= 1
}  // namespace

void BodyGrid::reset(int64_t cell, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY, int64_t largestWidth,
                     int64_t largestHeight) {
  for (uint32_t c : touched) heads[c] = kBodyGridNone;
  touched.clear();
  // Cells are a power of two, so a shift finds a cell; a larger cell than
  // asked for only lists more bodies per cell.
  int64_t s = 1;
  while (s < cell) s *= 2;
  int64_t spanX = std::max<int64_t>(1, maxX - minX), spanY = std::max<int64_t>(1, maxY - minY);
  int64_t cols = ceilDiv(spanX, s), rws = ceilDiv(spanY, s);
  while (cols * rws > kBodyGridMaxCells) {
    s *= 2;
    cols = ceilDiv(spanX, s);
    rws = ceilDiv(spanY, s);
  }
  cellSize = s;
  cellShift = 0;
  while (int64_t(1) << cellShift < s) ++cellShift;
  originX = minX;
  originY = minY;
  columns = cols;
  rows = rws;
  // A body overlaps a box only when its corner lies less than its own size
  // before the box's start.
  reachX = std::max<int64_t>(0, largestWidth - 1);
  reachY = std::max<int64_t>(0, largestHeight - 1);
  if (heads.size() < size_t(cols * rws)) heads.resize(size_t(cols * rws), kBodyGridNone);
}

// Cells hold a few bodies each (a cell is at least twice the largest body),
// so the chain is walked rather than kept doubly linked.
void BodyGrid::remove(uint32_t entry) {
  uint32_t* link = &heads[entries[entry].cell];
  while (*link != entry) link = &entries[*link].next;
  *link = entries[entry].next;
}
