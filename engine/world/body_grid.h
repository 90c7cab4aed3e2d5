// The broad phase of the collision pass, rebuilt for every map in every pass.
// Each body moves once a pass, on its own turn, and stays inside its swept
// box (where it starts, stretched by its step); so two bodies whose swept
// boxes do not overlap cannot meet during the pass, whatever the order of
// their turns. The grid sorts the swept boxes by the cell of their corner
// (a counting sort, so a search reads each row of cells as one run of packed
// boxes) and marks before any body moves which bodies have another's swept
// box across theirs: the others are free of bodies without a search.
//
// A search finds the bodies whose swept box overlaps the searched one and
// hands them to the caller, which tests where they are now. Bodies too large
// for the cells are listed on their own; a body carried round a wrapping
// map's edge, or past the end of a 32-bit position, leaves its swept box and
// is listed apart, in per-cell chains, by where it ends.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/world/collision_box.h"

// Cells per body at most, and at least this many cells in all.
constexpr int64_t kBodyGridCellsPerBody = 4;
constexpr int64_t kBodyGridFewestCells = 1024;
constexpr uint32_t kBodyGridNone = 0xFFFFFFFFu;
// At most this many bodies are left out of the cells for their size, so
// one fast or huge body does not make every cell large.
constexpr uint32_t kBodyGridLargeLimit = 16;

// A body of the map being collided: its swept box in 32 bits, rounded
// outward where it does not fit (so it may only overlap more boxes), and
// what the pass needs to find the body and test it. Entries are numbered by
// the body's place among the map's children, so sorting entry numbers gives
// sibling order.
struct GridEntry {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint32_t typeBit = 0;  // 1 << type, tested against a mover's mask
  uint32_t mask = 0;
  uint32_t entry = 0;
  uint32_t where = 0;  // the body's slot in the World; in the sorted copy, its cell
};
static_assert(sizeof(GridEntry) == 32);

// The larger side of a swept box: a cell at least this large holds it.
inline int64_t sideOf(const GridEntry& b) { return std::max(int64_t(b.x1) - b.x0, int64_t(b.y1) - b.y0); }

inline int32_t floorTo32(int64_t v) { return int32_t(std::max<int64_t>(v, INT32_MIN)); }
inline int32_t ceilTo32(int64_t v) { return int32_t(std::min<int64_t>(v, INT32_MAX)); }

inline bool overlap(const GridEntry& a, const GridEntry& b) {
  return (a.x0 < b.x1) & (b.x0 < a.x1) & (a.y0 < b.y1) & (b.y0 < a.y1);
}
inline bool overlap(const GridEntry& a, const CollisionBox& b) {
  return (a.x0 < b.x1) & (b.x0 < a.x1) & (a.y0 < b.y1) & (b.y0 < a.y1);
}

// What adding a map's entries learns of them: the largest of their swept
// boxes and where their corners lie. The caller keeps it while it adds, so
// it can stay in registers.
struct GridSpan {
  int64_t largest[kBodyGridLargeLimit + 1] = {};  // the largest boxes' sides, largest first
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;

  void take(const GridEntry& e) {
    const int64_t side = sideOf(e);
    if (side > largest[kBodyGridLargeLimit]) {
      size_t k = kBodyGridLargeLimit;
      for (; k > 0 && largest[k - 1] < side; --k) largest[k] = largest[k - 1];
      largest[k] = side;
    }
    minX = std::min<int64_t>(minX, e.x0), maxX = std::max<int64_t>(maxX, e.x0);
    minY = std::min<int64_t>(minY, e.y0), maxY = std::max<int64_t>(maxY, e.y0);
  }
};

// Cells are row-major with an empty column on either side of each row and
// an empty row below the last, so a cell's neighbours need no edge tests.
struct BodyGrid {
  int32_t cellShift = 5;  // cells are a power of two, found by a shift
  int64_t originX = 0;
  int64_t originY = 0;
  int64_t columns = 1;  // without the empty ones
  int64_t rows = 1;
  int64_t stride = 3;   // cells from one row to the next
  int64_t reach = 0;    // how far before a box a listed corner may lie and its swept box still overlap it
  int64_t apartReach = 0;  // the same for bodies listed apart, by their own box
  std::vector<GridEntry> entries;  // the map's bodies in sibling order
  std::vector<uint32_t> starts;    // per cell and one more: where its entries begin in `sorted`
  std::vector<GridEntry> sorted;   // the listed entries, grouped by cell, cells row-major
  std::vector<uint32_t> large;     // entries left out of the cells for their size
  std::vector<uint8_t> contested;  // per entry: another body's swept box overlaps its own
  std::vector<uint8_t> left;       // per entry: it has left its swept box (set by the pass)
  std::vector<uint32_t> apartHeads;  // per cell, once one is listed apart: its first entry apart
  std::vector<uint32_t> apartNext;   // per entry listed apart: the next entry apart in its cell
  std::vector<uint32_t> cellOf;      // scratch: per entry, its cell (kBodyGridNone for a large one)
  std::vector<uint32_t> apartCells;  // cells that received an entry apart since the last sort

  // Starts a map; bodies are added in sibling order with their swept box.
  void clear();
  void add(const CollisionBox& swept, uint32_t typeBit, uint32_t mask, uint32_t slot, GridSpan& span) {
    const GridEntry e{floorTo32(swept.x0), floorTo32(swept.y0), ceilTo32(swept.x1), ceilTo32(swept.y1),
                      typeBit,          mask,                uint32_t(entries.size()), slot};
    entries.push_back(e);
    span.take(e);
  }
  // Sorts the entries into cells.
  void sort(const GridSpan& span);
  // Marks every entry whose mask meets the type of a body whose swept box
  // overlaps its own.
  void markContested();
  // Lists an entry apart, by its box where it now is.
  void listApart(uint32_t entry, const CollisionBox& now);

  // Hands to f, until it returns true, every entry other than `self` whose
  // type meets the mask and whose swept box overlaps the box, then the large
  // ones and those apart; one may come twice (listed, and apart). True when
  // f did.
  template <class F>
  bool visit(const CollisionBox& q, uint32_t mask, uint32_t self, F&& f) const {
    const int64_t xLast = std::max(q.x0, q.x1 - 1), yLast = std::max(q.y0, q.y1 - 1);
    {
      const int64_t c0 = columnAt(q.x0 - reach), c1 = columnAt(xLast);
      const int64_t r0 = rowAt(q.y0 - reach), r1 = rowAt(yLast);
      const GridEntry* all = sorted.data();
      for (int64_t r = r0; r <= r1; ++r) {
        const uint32_t* row = starts.data() + r * stride + 1;
        for (uint32_t k = row[c0], end = row[c1 + 1]; k < end; ++k) {
          const GridEntry& s = all[k];
          if ((mask & s.typeBit) != 0 && s.entry != self && overlap(s, q) && f(s.entry)) return true;
        }
      }
    }
    for (uint32_t e : large)
      if ((mask & entries[e].typeBit) != 0 && e != self && f(e)) return true;
    if (apartCells.empty()) return false;
    const int64_t c0 = columnAt(q.x0 - apartReach), c1 = columnAt(xLast);
    const int64_t r0 = rowAt(q.y0 - apartReach), r1 = rowAt(yLast);
    for (int64_t r = r0; r <= r1; ++r)
      for (int64_t c = c0; c <= c1; ++c)
        for (uint32_t e = apartHeads[size_t(r * stride + c + 1)]; e != kBodyGridNone; e = apartNext[e])
          if ((mask & entries[e].typeBit) != 0 && e != self && f(e)) return true;
    return false;
  }

  // A World copied over this one keeps its grid: it is rebuilt per map anyway.
  void forget() {}

 private:
  int64_t along(int64_t v, int64_t origin, int64_t count) const {
    return std::clamp<int64_t>((v - origin) >> cellShift, 0, count - 1);
  }
  int64_t columnAt(int64_t x) const { return along(x, originX, columns); }
  int64_t rowAt(int64_t y) const { return along(y, originY, rows); }
  uint32_t cellAt(int64_t x, int64_t y) const { return uint32_t(rowAt(y) * stride + columnAt(x) + 1); }
};
