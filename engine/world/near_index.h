// The uniform grid of entity world positions behind world.near, rebuilt
// lazily, plus the short list of entities moved since that found no place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/entity.h"

struct NearEntry {
  uint32_t index = 0;
  uint32_t generation = 0;
  float x = 0;
  float y = 0;
};

// A position of sorted, apart from its handle so that a query's walk over
// the cells reads eight bytes an entry.
struct NearPoint {
  float x = 0;  // NaN while free or while its entity waits to settle
  float y = 0;
};

struct NearResult {
  double distanceSquared = 0;
  uint32_t index = 0;
  uint32_t generation = 0;
};

// Moved entities beyond this many without a place force a rebuild instead.
constexpr size_t kNearMovedLimit = 256;
constexpr double kNearFirstCellSize = 32.0;
constexpr double kNearSmallestCellSize = 1.0;
// Cells a moved entry may leave its own by and keep its place.
constexpr int32_t kNearSlackCells = 2;
// Free entries each occupied cell gets at a rebuild, for entities moved in.
constexpr uint32_t kNearSpareEntries = 2;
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
  // The entries grouped by cell, free ones among them (index 0): cells + 1
  // prefix sums into them, their positions and their handles.
  std::vector<uint32_t> cellStarts;
  std::vector<NearPoint> points;
  std::vector<Entity> handles;
  std::vector<uint8_t> movedFlags;   // per slot: listed in moved
  // Slot indices, at most kNearMovedLimit: first those that found no place,
  // tested one by one until the next rebuild, then those waiting to settle.
  std::vector<uint32_t> moved;
  uint32_t strays = 0;
  // Moves settled since the rebuild: once about every entry has moved, the
  // grid has spread and a rebuild makes it tight again.
  size_t settledMoves = 0;
  std::vector<uint32_t> placeOf;     // per slot: its entry, or kNotPlaced
  std::vector<uint32_t> homeCell;    // per entry: its cell's row << 16 | column
  // Per cell: how many cells entries kept in it have left it by at most,
  // and the most of any cell (see World::settleMoved).
  std::vector<uint8_t> cellSlack;
  int32_t slackCells = 0;
  // Scratch kept between rebuilds to save allocations.
  std::vector<NearEntry> entries;
  std::vector<uint32_t> entryCells;
  std::vector<NearResult> results;

  // A World copied over this one makes the index stale, not wrong.
  void forget() { valid = 0; }
  // The clamped grid column or row of a coordinate.
  int32_t columnOf(double x) const;
  int32_t rowOf(double y) const;
  // The slot's entity waits to settle: its entry is passed over meanwhile.
  void hide(uint32_t slot);
  // The slot's entry becomes a free entry of its cell.
  void release(uint32_t slot);
  // A free entry of the cell, or kNotPlaced.
  uint32_t freeEntryOf(size_t cell) const;
  void occupy(uint32_t at, Entity e, float x, float y);
};
