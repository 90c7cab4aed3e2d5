// The collision pass's broad phase: bodies of one map binned by cell.
#include "engine/body_grid.h"

#include <algorithm>

namespace {
int64_t ceilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }  // a >= 1, b >= 1
}  // namespace

void BodyGrid::reset(int64_t cell, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY, uint32_t slotCount) {
  for (uint32_t c : touched) cells[c].clear();
  touched.clear();
  int64_t s = std::max<int64_t>(cell, 1);
  int64_t spanX = std::max<int64_t>(1, maxX - minX), spanY = std::max<int64_t>(1, maxY - minY);
  int64_t cols = ceilDiv(spanX, s), rws = ceilDiv(spanY, s);
  while (cols * rws > kBodyGridMaxCells) {
    s *= 2;
    cols = ceilDiv(spanX, s);
    rws = ceilDiv(spanY, s);
  }
  cellSize = int32_t(s);
  cellShift = -1;
  for (int k = 0; k < 31; ++k)
    if (int64_t(1) << k == s) cellShift = k;
  originX = int32_t(minX);
  originY = int32_t(minY);
  columns = int32_t(cols);
  rows = int32_t(rws);
  if (cells.size() < size_t(cols * rws)) cells.resize(size_t(cols * rws));
  if (order.size() < slotCount) order.resize(slotCount, 0);
  if (stamps.size() < slotCount) stamps.resize(slotCount, 0);
}

BodyGrid::Range BodyGrid::rangeOf(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
  auto first = [this](int64_t v, int64_t origin, int64_t count) -> int64_t {
    if (v < origin) return 0;
    // Cells of the pass double from 32, so a shift usually stands in for the division.
    int64_t cell = cellShift >= 0 ? (v - origin) >> cellShift : (v - origin) / cellSize;
    return std::min(cell, count - 1);
  };
  return {first(x0, originX, columns), first(std::max(x0, x1 - 1), originX, columns), first(y0, originY, rows),
          first(std::max(y0, y1 - 1), originY, rows)};
}

void BodyGrid::insert(uint32_t slot, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Range r = rangeOf(x0, y0, x1, y1);
  for (int64_t row = r.firstRow; row <= r.lastRow; ++row)
    for (int64_t col = r.firstColumn; col <= r.lastColumn; ++col) {
      uint32_t c = uint32_t(row * columns + col);
      if (cells[c].empty()) touched.push_back(c);
      cells[c].push_back(slot);
    }
}

void BodyGrid::remove(uint32_t slot, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Range r = rangeOf(x0, y0, x1, y1);
  for (int64_t row = r.firstRow; row <= r.lastRow; ++row)
    for (int64_t col = r.firstColumn; col <= r.lastColumn; ++col) {
      std::vector<uint32_t>& list = cells[size_t(row * columns + col)];
      auto it = std::find(list.begin(), list.end(), slot);
      if (it == list.end()) continue;
      *it = list.back();
      list.pop_back();
    }
}

void BodyGrid::move(uint32_t slot, int64_t oldX0, int64_t oldY0, int64_t oldX1, int64_t oldY1, int64_t x0,
                    int64_t y0, int64_t x1, int64_t y1) {
  if (rangeOf(oldX0, oldY0, oldX1, oldY1) == rangeOf(x0, y0, x1, y1)) return;
  remove(slot, oldX0, oldY0, oldX1, oldY1);
  insert(slot, x0, y0, x1, y1);
}

void BodyGrid::beginSearch() {
  candidates.clear();
  if (stamp == 0xFFFFFFFFu) {
    std::fill(stamps.begin(), stamps.end(), 0);
    stamp = 0;
  }
  ++stamp;
}

void BodyGrid::gather(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  Range r = rangeOf(x0, y0, x1, y1);
  for (int64_t row = r.firstRow; row <= r.lastRow; ++row)
    for (int64_t col = r.firstColumn; col <= r.lastColumn; ++col)
      for (uint32_t slot : cells[size_t(row * columns + col)]) {
        if (stamps[slot] == stamp) continue;
        stamps[slot] = stamp;
        candidates.push_back(slot);
      }
}
