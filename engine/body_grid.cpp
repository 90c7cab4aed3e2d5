// The collision pass's broad phase: swept boxes counting-sorted by the cell
// of their corner, the pairs of them that overlap, and the bodies listed on
// their own or apart.
#include "engine/body_grid.h"

#include <bit>

namespace {

// The power of two of the cell a swept box fits in: 2^bits >= its larger side.
uint8_t sideBits(const CollisionBox& b) {
  const int64_t side = std::max(b.x1 - b.x0, b.y1 - b.y0);
  return side <= 1 ? 0 : uint8_t(std::bit_width(uint64_t(side - 1)));
}

constexpr int kSmallestCellBits = 3;

}  // namespace

void BodyGrid::sort() {
  for (uint32_t c : apartCells) apartHeads[c] = kBodyGridNone;
  apartCells.clear();
  large.clear();
  const uint32_t count = uint32_t(entries.size());
  apartNext.assign(count, kBodyGridNone);
  contested.assign(count, 0);

  // The cell fits all swept boxes but the few largest; those are kept on
  // their own. The sort walks every cell, so bodies far apart get few,
  // large cells.
  sides.resize(count);
  uint32_t bySide[65] = {};
  for (uint32_t e = 0; e < count; ++e) ++bySide[sides[e] = sideBits(swept[e].box)];
  int bits = kSmallestCellBits;
  uint32_t larger = count;
  for (int b = 0; b <= bits; ++b) larger -= bySide[b];
  while (larger > kBodyGridLargeLimit) larger -= bySide[++bits];
  const int listedBits = bits;

  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  int64_t widest = 0, tallest = 0, bodyWidest = 0, bodyTallest = 0;
  for (uint32_t e = 0; e < count; ++e) {
    bodyWidest = std::max<int64_t>(bodyWidest, entries[e].width);
    bodyTallest = std::max<int64_t>(bodyTallest, entries[e].height);
    if (sides[e] > listedBits) {
      large.push_back(e);
      continue;
    }
    const CollisionBox& b = swept[e].box;
    minX = std::min(minX, b.x0), maxX = std::max(maxX, b.x0);
    minY = std::min(minY, b.y0), maxY = std::max(maxY, b.y0);
    widest = std::max(widest, b.x1 - b.x0);
    tallest = std::max(tallest, b.y1 - b.y0);
  }
  if (minX > maxX) minX = maxX = minY = maxY = 0;  // nothing listed
  const int64_t cellLimit = std::clamp<int64_t>(4 * int64_t(count), 1024, kBodyGridMaxCells);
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
  reachX = std::max<int64_t>(0, widest - 1);
  reachY = std::max<int64_t>(0, tallest - 1);
  apartReachX = std::max<int64_t>(0, bodyWidest - 1);
  apartReachY = std::max<int64_t>(0, bodyTallest - 1);

  const size_t cells = size_t((rws + 1) * stride);
  if (apartHeads.size() < cells) apartHeads.resize(cells, kBodyGridNone);
  starts.assign(cells + 1, 0);
  for (uint32_t e = 0; e < count; ++e) {
    if (sides[e] > listedBits) continue;
    SweptBox& s = swept[e];
    s.cell = cellAt(s.box.x0, s.box.y0);
    ++starts[s.cell];
  }
  // Running totals make each cell's count its end; filling it from the end,
  // last entry first, leaves its start there and its boxes in entry order.
  for (size_t c = 1; c < cells; ++c) starts[c] += starts[c - 1];
  const uint32_t listed = starts[cells - 1];
  sorted.resize(listed);
  for (uint32_t e = count; e-- > 0;)
    if (sides[e] <= listedBits) sorted[--starts[swept[e].cell]] = swept[e];
  starts[cells] = listed;
}

// Cells are at least as large as every listed swept box, so two that overlap
// lie in the same or neighbouring cells: each box is met with those after it
// in its cell and the cell to the right, and those of the three cells below,
// and so each pair once.
void BodyGrid::markContested() {
  const SweptBox* all = sorted.data();
  uint8_t* flags = contested.data();
  const uint32_t listed = uint32_t(sorted.size());
  for (uint32_t i = 0; i < listed; ++i) {
    const SweptBox& a = all[i];
    const uint32_t rightEnd = starts[a.cell + 2];
    const uint32_t belowFirst = starts[a.cell + stride - 1], belowEnd = starts[a.cell + stride + 2];
    // Both runs in one loop, so its end is guessed wrong once at most.
    const uint32_t beside = rightEnd - (i + 1), total = beside + (belowEnd - belowFirst);
    for (uint32_t t = 0; t < total; ++t) {
      const SweptBox& b = all[t < beside ? i + 1 + t : belowFirst + (t - beside)];
      const bool met = overlap(a.box, b.box);
      flags[a.entry] |= met & ((a.mask & b.typeBit) != 0);
      flags[b.entry] |= met & ((b.mask & a.typeBit) != 0);
    }
  }
  for (uint32_t big : large) {
    contested[big] = 1;
    const uint32_t typeBit = entries[big].typeBit;
    visit(swept[big].box, ~0u, big, [&](uint32_t e) {
      contested[e] |= (entries[e].mask & typeBit) != 0;
      return false;
    });
  }
}

// The bodies whose swept box overlaps where the entry now is may meet it
// although their swept boxes never crossed: they are contested from now on.
void BodyGrid::listApart(uint32_t entry) {
  const GridEntry& e = entries[entry];
  const uint32_t c = cellAt(e.x, e.y);
  if (apartHeads[c] == kBodyGridNone) apartCells.push_back(c);
  apartNext[entry] = apartHeads[c];
  apartHeads[c] = entry;
  const CollisionBox now{e.x, e.y, e.x + int64_t(e.width), e.y + int64_t(e.height)};
  visit(now, ~0u, entry, [&](uint32_t other) {
    contested[other] |= (entries[other].mask & e.typeBit) != 0;
    return false;
  });
}
