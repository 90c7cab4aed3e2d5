// The broad phase of the collision pass: a uniform grid of the bodies of one
// map, rebuilt for every map in every pass. Candidate searches mark bodies
// with per-slot stamps instead of clearing a set each time.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kBodyGridFirstCell = 32;
constexpr int64_t kBodyGridMaxCells = 65536;

struct BodyGrid {
  int32_t cellSize = kBodyGridFirstCell;
  int32_t originX = 0;
  int32_t originY = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  std::vector<std::vector<uint32_t>> cells = std::vector<std::vector<uint32_t>>(1);
  std::vector<uint32_t> touched;     // cells that received a body since the last reset
  std::vector<uint32_t> order;       // per slot: position among its map's children
  std::vector<uint32_t> stamps;      // per slot: the search that last returned it
  std::vector<uint32_t> candidates;  // found by the last search
  uint32_t stamp = 0;
  int32_t cellShift = 5;  // log2 of the cell size when it is a power of two, else -1

  void reset(int64_t cell, int64_t minX, int64_t minY, int64_t maxX, int64_t maxY, uint32_t slotCount);
  void insert(uint32_t slot, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  void remove(uint32_t slot, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  // Moves a body from its old box to its new one; nothing to do when both
  // cover the same cells (searches sort what they find, so order in a cell is free).
  void move(uint32_t slot, int64_t oldX0, int64_t oldY0, int64_t oldX1, int64_t oldY1, int64_t x0, int64_t y0,
            int64_t x1, int64_t y1);
  // Starts a new candidate search: empties the candidates, moves the stamp on.
  void beginSearch();
  void gather(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  // A World copied over this one keeps its grid: it is rebuilt per map anyway.
  void forget() {}

 private:
  struct Range {
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    bool operator==(const Range&) const = default;
  };
  Range rangeOf(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const;
};
