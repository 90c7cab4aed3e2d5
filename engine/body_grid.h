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
// for the cells are listed on their own; on a wrapping map, a body carried
// round an edge leaves its swept box and is listed apart, in per-cell
// chains, by where it ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/collision_box.h"

constexpr int64_t kBodyGridMaxCells = 65536;
constexpr uint32_t kBodyGridNone = 0xFFFFFFFFu;
// At most this many bodies are left out of the cells for their size, so
// one fast or huge body does not make every cell large.
constexpr uint32_t kBodyGridLargeLimit = 16;

// A body of the map being collided. Entries are numbered by the body's place
// among the map's children, so sorting entry numbers gives sibling order.
struct GridEntry {
  int32_t x = 0;  // where it is now
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t slot = 0;
  uint32_t typeBit = 0;  // 1 << type, tested against a mover's mask
  uint32_t mask = 0;
  uint32_t padding = 0;
};
static_assert(sizeof(GridEntry) == 32);

// A body's swept box as the grid sorts it.
struct SweptBox {
  CollisionBox box;
  uint32_t typeBit = 0;
  uint32_t mask = 0;
  uint32_t entry = 0;
  uint32_t cell = 0;  // set by the sort
};
static_assert(sizeof(SweptBox) == 48);

// Cells are row-major with an empty column on either side of each row and
// an empty row below the last, so a cell's neighbours need no edge tests.
struct BodyGrid {
  int32_t cellShift = 5;  // cells are a power of two, found by a shift
  int64_t originX = 0;
  int64_t originY = 0;
  int64_t columns = 1;  // without the empty ones
  int64_t rows = 1;
  int64_t stride = 3;   // cells from one row to the next
  int64_t reachX = 0;  // how far left of a box a listed corner may lie and its swept box still overlap it
  int64_t reachY = 0;
  int64_t apartReachX = 0;  // the same for bodies listed apart, by their own box
  int64_t apartReachY = 0;
  std::vector<GridEntry> entries;  // the map's bodies in sibling order, where they are now
  std::vector<SweptBox> swept;     // per entry, its swept box (filled with the entries)
  std::vector<uint32_t> starts;    // per cell and one more: where its boxes begin in `sorted`
  std::vector<uint8_t> sides;      // scratch: per entry, the power of two its swept box fits in
  std::vector<SweptBox> sorted;    // the listed swept boxes, grouped by cell, cells row-major
  std::vector<uint32_t> large;     // entries left out of the cells for their size
  std::vector<uint8_t> contested;  // per entry: another body's swept box overlaps its own
  std::vector<uint32_t> apartHeads = std::vector<uint32_t>(1, kBodyGridNone);  // per cell: first entry apart
  std::vector<uint32_t> apartNext;   // per entry: the next entry apart in its cell
  std::vector<uint32_t> apartCells;  // cells that received an entry apart since the last sort

  // Sorts the swept boxes of the current entries into cells.
  void sort();
  // Marks every entry whose mask meets the type of a body whose swept box
  // overlaps its own.
  void markContested();
  // Lists an entry apart, by where it is now (a body carried round a
  // wrapping map's edge, outside its swept box).
  void listApart(uint32_t entry);

  // Hands to f, until it returns true, every entry other than `self` whose
  // type meets the mask and whose swept box overlaps the box, then the large
  // ones and those apart; one may come twice (listed, and apart). True when
  // f did.
  template <class F>
  bool visit(const CollisionBox& q, uint32_t mask, uint32_t self, F&& f) const {
    const int64_t xLast = std::max(q.x0, q.x1 - 1), yLast = std::max(q.y0, q.y1 - 1);
    {
      const int64_t c0 = columnAt(q.x0 - reachX), c1 = columnAt(xLast);
      const int64_t r0 = rowAt(q.y0 - reachY), r1 = rowAt(yLast);
      const SweptBox* all = sorted.data();
      for (int64_t r = r0; r <= r1; ++r) {
        const uint32_t* row = starts.data() + r * stride + 1;
        for (uint32_t k = row[c0], end = row[c1 + 1]; k < end; ++k) {
          const SweptBox& s = all[k];
          if ((mask & s.typeBit) != 0 && s.entry != self && overlap(s.box, q) && f(s.entry)) return true;
        }
      }
    }
    for (uint32_t e : large)
      if ((mask & entries[e].typeBit) != 0 && e != self && f(e)) return true;
    if (apartCells.empty()) return false;
    const int64_t c0 = columnAt(q.x0 - apartReachX), c1 = columnAt(xLast);
    const int64_t r0 = rowAt(q.y0 - apartReachY), r1 = rowAt(yLast);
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
