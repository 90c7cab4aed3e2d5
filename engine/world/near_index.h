// The uniform grid of entity world positions behind world.near, rebuilt
// lazily, plus the short list of entities moved since the last rebuild.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct NearEntry {
  uint32_t index = 0;
  uint32_t generation = 0;
  float x = 0;
  float y = 0;
};

struct NearResult {
  double distanceSquared = 0;
  uint32_t index = 0;
  uint32_t generation = 0;
};

// Moved entities beyond this many force a rebuild instead.
constexpr size_t kNearMovedLimit = 256;
constexpr double kNearFirstCellSize = 32.0;
constexpr double kNearSmallestCellSize = 1.0;
// Cells a moved entry may leave its own by and keep its place.
constexpr double kNearSlackCells = 2.0;
// The grid never holds more cells than this.
constexpr int64_t kNearMaxCells = 65536;

constexpr uint32_t kNotPlaced = 0xFFFFFFFFu;

struct NearIndex {
  uint8_t valid = 0;  // also switches moved-tracking on and off
  uint32_t rebuildCount = 0;
  double cellSize = kNearFirstCellSize;  // 32 halved or doubled some times: a power of two
  double originX = 0;
  double originY = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<uint32_t> cellStarts;  // cells + 1 prefix sums into sorted
  std::vector<NearEntry> sorted;     // grouped by cell, slot order in a cell
  std::vector<uint8_t> movedFlags;   // per slot: listed in moved
  std::vector<uint32_t> moved;       // slot indices, at most kNearMovedLimit
  std::vector<uint32_t> placeOf;     // per slot: its entry in sorted, or kNotPlaced
  std::vector<uint32_t> homeCell;    // per entry of sorted: the cell it is grouped in
  // How far moved entries have left their cells at most (see World::settleMoved).
  double slack = 0;
  // Scratch kept between rebuilds to save allocations.
  std::vector<NearEntry> entries;
  std::vector<uint32_t> entryCells;
  std::vector<NearResult> results;

  // A World copied over this one makes the index stale, not wrong.
  void forget() { valid = 0; }
  // The clamped grid column or row of a coordinate.
  int32_t columnOf(double x) const;
  int32_t rowOf(double y) const;
  // The cell of a position: row-major over the grid.
  uint32_t cellOf(float x, float y) const { return uint32_t(rowOf(y)) * uint32_t(columns) + uint32_t(columnOf(x)); }
  // How far a point lies outside a cell along the farther axis; the edge
  // cells reach on without end, as positions are clamped into them.
  double outside(uint32_t cell, float x, float y) const;
};
