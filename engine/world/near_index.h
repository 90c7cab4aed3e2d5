// The uniform grid of entity world positions behind world.near, rebuilt
// lazily, plus the short list of entities moved since that found no place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/world/entity.h"

// An entity's handle and position, side by side: a query reads both of
// every entry it walks, and a move out of a cell moves both. The
// generation first, so the handle read as one word is the slot above its
// generation, as a find orders them.
struct NearEntry {
  uint32_t generation = 0;
  uint32_t index = 0;  // 0: a free entry
  float x = 0;
  float y = 0;
};

// A query's find, ordered as two words: the distance squared's bits (for a
// distance at or above zero they order as the distance does), then the
// slot above its generation, so ties go by slot.
struct NearResult {
  uint64_t distanceBits = 0;
  uint64_t slotAndGeneration = 0;

  // The found entity's handle as Entity::bits has it: slot low, generation high.
  uint64_t entityBits() const { return slotAndGeneration << 32 | slotAndGeneration >> 32; }
};

// Room for sortNearest, kept between queries.
struct NearSortScratch {
  std::vector<uint8_t> byteStarts;
  std::vector<uint32_t> starts;
  std::vector<uint32_t> bucketOf;
  std::vector<NearResult> items;
};

// Sorts a query's finds nearest first, ties by slot; every find's distance
// squared is at most reachSquared.
void sortNearest(NearResult* items, size_t count, double reachSquared, NearSortScratch& scratch);

// Settled moves per entry after which the grid is rebuilt: a game that
// moves every entity every frame rebuilds it every other frame.
constexpr size_t kNearMovesPerEntry = 2;
// Moved entities beyond this many without a place force a rebuild instead.
constexpr size_t kNearMovedLimit = 256;
constexpr double kNearFirstCellSize = 32.0;
constexpr double kNearSmallestCellSize = 1.0;
// Cells are halved while they hold more entities than this on average.
constexpr double kNearMostPerCell = 8.0;
// Cells a moved entry may leave its own by and keep its place.
constexpr int32_t kNearSlackCells = 2;
// Free entries each occupied cell gets at a rebuild, for entities moved in.
constexpr uint32_t kNearSpareEntries = 4;
// The grid never holds more cells than this.
constexpr int64_t kNearMaxCells = 65536;

constexpr uint32_t kNotPlaced = 0xFFFFFFFFu;

// Up to kNearMovedLimit slot indices in place: a frame appends one for
// about every entity it moves, and a vector's growth, never needed here,
// would cost each append its registers.
struct MovedSlots {
  std::array<uint32_t, kNearMovedLimit> items{};
  uint32_t count = 0;

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  // Callers test for room first; one past it is dropped.
  void push_back(uint32_t slot) {
    if (count < items.size()) items[count++] = slot;
  }
  uint32_t& operator[](size_t k) { return items[k]; }
  uint32_t operator[](size_t k) const { return items[k]; }
  void keepFirst(size_t n) { count = uint32_t(std::min(n, size_t(count))); }
  void clear() { count = 0; }
  const uint32_t* begin() const { return items.data(); }
  const uint32_t* end() const { return items.data() + count; }
};

// The clamped cell coordinate of an offset along one axis of the grid, in
// cells (the offset times the cell's inverse, which, the cell being a power
// of two, divides exactly).
inline int32_t clampedCell(double q, int32_t count) {
  if (!(q >= 0)) return 0;  // also NaN
  if (q >= double(count)) return count - 1;
  return int32_t(q);
}

// Where a slot's entry is: its index among the entries and the cell whose
// part of them holds it (kNotPlaced: none).
struct NearPlace {
  uint32_t entry = kNotPlaced;
  uint32_t cell = 0;
};

// An entry copied as its handle and its position, the halves every write
// of an entry stores: an entry written moments before is read back from
// the stores on their way, which a read of both halves at once cannot be.
inline void copyEntry(NearEntry& to, const NearEntry& from) {
  static_assert(sizeof(NearEntry) == 16 && offsetof(NearEntry, x) == 8);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&from);
  uint64_t handle, position;
  std::memcpy(&handle, bytes, sizeof handle);
  std::memcpy(&position, bytes + 8, sizeof position);
#if defined(__GNUC__) && defined(__x86_64__)
  // Kept apart: the compiler would read the halves as one.
  asm("" : "+r"(handle));
#endif
  auto* out = reinterpret_cast<unsigned char*>(&to);
  std::memcpy(out, &handle, sizeof handle);
  std::memcpy(out + 8, &position, sizeof position);
}

struct NearIndex {
  uint8_t valid = 0;  // also switches moved-tracking on and off
  uint32_t rebuildCount = 0;
  double cellSize = kNearFirstCellSize;  // 32 halved or doubled some times: a power of two
  double cellsPerUnit = 1 / kNearFirstCellSize;  // its inverse, exact
  double originX = 0;
  double originY = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  // The entries grouped by cell: cells + 1 prefix sums into them, where each
  // cell's part starts, and per cell the end of its occupied entries, which
  // come first in its part; the rest are free, for entities moved in. Then
  // the entries.
  std::vector<uint32_t> cellStarts;
  std::vector<uint32_t> cellEnds;
  std::vector<NearEntry> cellEntries;
  std::vector<uint8_t> movedFlags;   // per slot: listed in moved
  // Slot indices, at most kNearMovedLimit: first those that found no place,
  // tested one by one until the next rebuild, then those waiting to settle.
  MovedSlots moved;
  uint32_t strays = 0;
  // Moves settled since the rebuild: once about every entry has moved
  // kNearMovesPerEntry times, the grid has spread and a rebuild makes it
  // tight again.
  size_t settledMoves = 0;
  size_t placedCount = 0;  // entries occupied at the rebuild
  std::vector<NearPlace> places;  // per slot
  // Per cell: how many cells entries kept in it have left it by at most,
  // and the most of any cell (see World::settleMoved).
  std::vector<uint8_t> cellSlack;
  std::vector<uint8_t> rowSlack;  // per row of cells, the most of its cells
  int32_t slackCells = 0;
  // Scratch kept between rebuilds to save allocations.
  std::vector<NearEntry> gathered;
  std::vector<uint32_t> entryCells;
  std::vector<NearResult> results;
  NearSortScratch sortScratch;

  // A World copied over this one makes the index stale, not wrong.
  void forget() { valid = 0; }
  // The clamped grid column or row of a coordinate.
  int32_t columnOf(double x) const { return clampedCell((x - originX) * cellsPerUnit, columns); }
  int32_t rowOf(double y) const { return clampedCell((y - originY) * cellsPerUnit, rows); }
  uint32_t cellOf(double x, double y) const { return uint32_t(rowOf(y)) * uint32_t(columns) + uint32_t(columnOf(x)); }
  // The slot's entry leaves its cell's occupied ones; the cell's last takes its place.
  void release(uint32_t slot) {
    if (slot >= places.size() || places[slot].entry == kNotPlaced) return;
    const NearPlace place = places[slot];
    const uint32_t last = --cellEnds[place.cell];
    if (place.entry != last) {
      copyEntry(cellEntries[place.entry], cellEntries[last]);
      places[cellEntries[last].index].entry = place.entry;
    }
    cellEntries[last].index = 0;
    places[slot].entry = kNotPlaced;
  }
  // Whether the cell has a free entry.
  bool hasRoom(uint32_t cell) const { return cellEnds[cell] < cellStarts[cell + 1]; }
  // The cell's first free entry becomes the entity's.
  void occupy(uint32_t cell, Entity e, float x, float y) {
    const uint32_t at = cellEnds[cell]++;
    cellEntries[at] = {.generation = e.generation, .index = e.index, .x = x, .y = y};
    places[e.index] = {at, cell};
  }
};
