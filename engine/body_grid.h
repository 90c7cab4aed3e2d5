// The broad phase of the collision pass: a uniform grid of the bodies of one
// map, rebuilt for every map in every pass. Each body is listed once, in the
// cell of its top-left corner; a search reaches back by the largest body, so
// it still finds every body whose box could overlap the searched one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

constexpr int32_t kBodyGridFirstCell = 32;
constexpr int64_t kBodyGridMaxCells = 65536;
constexpr uint32_t kBodyGridNone = 0xFFFFFFFFu;

// A body of the map being collided. Entries are numbered by the body's place
// among the map's children, so sorting entry numbers gives sibling order.
// The cell links sit in the entry itself: a search reads one record per body.
struct GridEntry {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t slot = 0;
  uint32_t typeBit = 0;             // 1 << type, tested against a mover's mask
  uint32_t next = kBodyGridNone;    // the next entry listed in the same cell
  uint32_t cell = 0;                // the cell listing this entry
};
static_assert(sizeof(GridEntry) == 32);

struct BodyGrid {
  int64_t cellSize = kBodyGridFirstCell;
  int32_t cellShift = 5;  // log2 of the cell size, always a power of two
  int64_t originX = 0;
  int64_t originY = 0;
  int64_t columns = 1;
  int64_t rows = 1;
  int64_t reachX = 0;  // how far left of a box a listed corner may lie and its body still overlap
  int64_t reachY = 0;
  std::vector<GridEntry> entries;  // the map's bodies in sibling order, where they are now
  std::vector<uint32_t> heads = std::vector<uint32_t>(1, kBodyGridNone);  // per cell: its first entry
  std::vector<uint32_t> touched;  // cells that received an entry since the last reset

  // Empties the cells and sets the geometry for the current entries, whose
  // largest width and height tell how far searches must reach.
  void reset(int64_t cell, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY, int64_t largestWidth,
             int64_t largestHeight);
  void insert(uint32_t entry) {
    GridEntry& e = entries[entry];
    const uint32_t c = cellAt(e);
    const uint32_t first = heads[c];
    if (first == kBodyGridNone) touched.push_back(c);
    e.next = first;
    e.cell = c;
    heads[c] = entry;
  }
  void remove(uint32_t entry);
  // Relists an entry whose corner moved; nothing to do within one cell
  // (searches sort what they find, so order in a cell is free).
  void move(uint32_t entry) {
    if (cellAt(entries[entry]) == entries[entry].cell) return;
    remove(entry);
    insert(entry);
  }

  // Visits every entry listed in a cell that may hold the corner of a body
  // overlapping [x0, x1) x [y0, y1), each once, until f returns true; true
  // when it did.
  template <class F>
  bool visit(int64_t x0, int64_t y0, int64_t x1, int64_t y1, F&& f) const {
    const int64_t c0 = columnAt(x0 - reachX), c1 = columnAt(std::max(x0, x1 - 1));
    const int64_t r0 = rowAt(y0 - reachY), r1 = rowAt(std::max(y0, y1 - 1));
    const uint32_t* head = heads.data();
    const GridEntry* all = entries.data();
    for (int64_t r = r0; r <= r1; ++r) {
      const uint32_t* row = head + r * columns;
      for (int64_t c = c0; c <= c1; ++c)
        for (uint32_t e = row[c]; e != kBodyGridNone; e = all[e].next)
          if (f(e, all[e])) return true;
    }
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
  uint32_t cellAt(const GridEntry& e) const { return uint32_t(rowAt(e.y) * columns + columnAt(e.x)); }
};
