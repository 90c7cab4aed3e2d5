// The collision pass's broad phase: swept boxes counting-sorted by the cell
// of their corner, the pairs of them that overlap, and the bodies listed on
// their own or apart.
#include "engine/world/body_grid.h"

namespace {
constexpr int kSmallestCellBits = 3;
}  // namespace

void BodyGrid::clear() {
  entries.clear();
}

void BodyGrid::sort(const GridSpan& span) {
  for (uint32_t c : apartCells) apartHeads[c] = kBodyGridNone;
  apartCells.clear();
  large.clear();
  const uint32_t count = uint32_t(entries.size());
  apartNext.resize(count);
  cellOf.resize(count);
  contested.assign(count, 0);

  // The cell fits all swept boxes but the few largest; those are kept on
  // their own. The sort walks every cell, so bodies far apart get few,
  // large cells.
  int bits = kSmallestCellBits;
  while ((int64_t(1) << bits) < span.largest[kBodyGridLargeLimit]) ++bits;
  const int64_t listedSide = int64_t(1) << bits;
  // The large ones may lie anywhere: the cells cover the listed corners.
  int64_t minX = span.minX, minY = span.minY, maxX = span.maxX, maxY = span.maxY;
  if (span.largest[0] > listedSide) {
    minX = minY = INT64_MAX;
    maxX = maxY = INT64_MIN;
    for (uint32_t e = 0; e < count; ++e) {
      if (sideOf(entries[e]) > listedSide) continue;
      minX = std::min<int64_t>(minX, entries[e].x0), maxX = std::max<int64_t>(maxX, entries[e].x0);
      minY = std::min<int64_t>(minY, entries[e].y0), maxY = std::max<int64_t>(maxY, entries[e].y0);
    }
  }
  if (minX > maxX) minX = maxX = minY = maxY = 0;  // nothing listed
  const int64_t cellLimit = std::max(kBodyGridCellsPerBody * int64_t(count), kBodyGridFewestCells);
  int64_t cols = ((maxX - minX) >> bits) + 1, rws = ((maxY - minY) >> bits) + 1;
  while (cols * rws > cellLimit) {
    ++bits;
    cols = ((maxX - minX) >> bits) + 1;
    rws = ((maxY - minY) >> bits) + 1;
  }
  cellShift = bits;
  originX = minX;
  originY = minY;
  columns = cols;
  rows = rws;
  stride = cols + 2;
  // A box overlaps another only when its corner lies less than its own
  // size before the other's start.
  reach = listedSide - 1;
  // A body is no larger than its swept box, so the largest of those bounds it.
  apartReach = std::max<int64_t>(0, span.largest[0] - 1);

  const size_t cells = size_t((rws + 1) * stride);
  starts.assign(cells + 1, 0);
  for (uint32_t e = 0; e < count; ++e) {
    if (sideOf(entries[e]) > listedSide) {
      large.push_back(e);
      cellOf[e] = kBodyGridNone;
      continue;
    }
    const uint32_t c = cellAt(entries[e].x0, entries[e].y0);
    cellOf[e] = c;
    ++starts[c];
  }
  // Running totals make each cell's count its end; filling it from the end,
  // last entry first, leaves its start there and its entries in order.
  for (size_t c = 1; c < cells; ++c) starts[c] += starts[c - 1];
  const uint32_t listed = starts[cells - 1];
  sorted.resize(listed);
  for (uint32_t e = count; e-- > 0;) {
    if (cellOf[e] == kBodyGridNone) continue;
    GridEntry& placed = sorted[--starts[cellOf[e]]];
    placed = entries[e];
    placed.where = cellOf[e];
  }
  starts[cells] = listed;
}

// Cells are at least as large as every listed swept box, so two that overlap
// lie in the same or neighbouring cells: each entry is met with those after
// it in its cell and the cell to the right, and those of the three cells
// below, and so each pair once.
void BodyGrid::markContested() {
  const GridEntry* all = sorted.data();
  uint8_t* flags = contested.data();
  const uint32_t listed = uint32_t(sorted.size());
  for (uint32_t i = 0; i < listed; ++i) {
    const GridEntry& a = all[i];
    const uint32_t cell = a.where;
    const uint32_t rightEnd = starts[cell + 2];
    const uint32_t belowFirst = starts[cell + stride - 1], belowEnd = starts[cell + stride + 2];
    // Both runs in one loop, so its end is guessed wrong once at most.
    const uint32_t beside = rightEnd - (i + 1), total = beside + (belowEnd - belowFirst);
    uint8_t mine = 0;
    for (uint32_t t = 0; t < total; ++t) {
      const GridEntry& b = all[t < beside ? i + 1 + t : belowFirst + (t - beside)];
      const bool met = overlap(a, b);
      mine |= met & ((a.mask & b.typeBit) != 0);
      flags[b.entry] |= met & ((b.mask & a.typeBit) != 0);
    }
    flags[a.entry] |= mine;
  }
  for (uint32_t big : large) {
    contested[big] = 1;
    const GridEntry& e = entries[big];
    const CollisionBox box{e.x0, e.y0, e.x1, e.y1};
    visit(box, ~0u, big, [&](uint32_t other) {
      contested[other] |= (entries[other].mask & e.typeBit) != 0;
      return false;
    });
  }
}

// The bodies whose swept box overlaps where the entry now is may meet it
// although their swept boxes never crossed: they are contested from now on.
void BodyGrid::listApart(uint32_t entry, const CollisionBox& now) {
  const uint32_t c = cellAt(now.x0, now.y0);
  if (apartHeads.size() < starts.size()) apartHeads.resize(starts.size(), kBodyGridNone);
  if (apartHeads[c] == kBodyGridNone) apartCells.push_back(c);
  apartNext[entry] = apartHeads[c];
  apartHeads[c] = entry;
  const uint32_t typeBit = entries[entry].typeBit;
  visit(now, ~0u, entry, [&](uint32_t other) {
    contested[other] |= (entries[other].mask & typeBit) != 0;
    return false;
  });
}
