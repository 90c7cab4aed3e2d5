// world.near: a counting-sorted grid of world positions, rebuilt at most once
// per frame; moved entities settle into their entries or into free ones of
// their new cells, and the few that find none are tested one by one.
#include "engine/world/near_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/world/world.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {
// A point turned by an ancestor's rotation; kept out of the walk below,
// which most ancestors (unrotated) pass through without a call.
[[gnu::noinline]] Point2 rotated(Point2 p, float degrees) {
  float r = rotationRadians(degrees);
  float c = maths::cos(r), s = maths::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The position of the slot's entity after all its ancestors' transforms.
inline Point2 positionInWorld(const Transform* transforms, const EntityLinks* links, uint32_t slot) {
  Point2 p{transforms[slot].x, transforms[slot].y};
  for (uint32_t a = links[slot].parent; a != 0; a = links[a].parent) {
    const Transform& t = transforms[a];
    p = {t.scaleX * p.x, t.scaleY * p.y};
    if (t.rotation != 0) p = rotated(p, t.rotation);
    p = {t.x + p.x, t.y + p.y};
  }
  return p;
}

bool finite(Point2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

void setPosition(NearEntry& entry, Point2 p) {
  entry.x = p.x;
  entry.y = p.y;
}

NearResult nearResult(double distanceSquared, uint32_t slot, uint32_t generation) {
  return {std::bit_cast<uint64_t>(distanceSquared), uint64_t(slot) << 32 | generation};
}

// Nearest first, ties by slot: the two words as one 128-bit number, which
// compares without a branch.
inline bool nearer(const NearResult& a, const NearResult& b) {
  using Wide = unsigned __int128;
  return (Wide(a.distanceBits) << 64 | a.slotAndGeneration) < (Wide(b.distanceBits) << 64 | b.slotAndGeneration);
}

// How many cells two cells of the grid lie apart, in either direction.
int32_t cellsApart(const NearIndex& ni, uint32_t a, uint32_t b) {
  const uint32_t columns = uint32_t(ni.columns);
  return std::max(std::abs(int32_t(a % columns) - int32_t(b % columns)), std::abs(int32_t(a / columns) - int32_t(b / columns)));
}

// The cell holds an entry whose position lies `apart` cells from it.
void widenSlack(NearIndex& ni, uint32_t cell, int32_t apart) {
  uint8_t& cellSlack = ni.cellSlack[cell];
  cellSlack = uint8_t(std::max(int32_t(cellSlack), apart));
  uint8_t& rowSlack = ni.rowSlack[cell / uint32_t(ni.columns)];
  rowSlack = uint8_t(std::max(int32_t(rowSlack), apart));
  ni.slackCells = std::max(ni.slackCells, apart);
}

struct CellApart {
  uint32_t cell = 0;
  int32_t apart = 0;  // 0: none
};

// The first cell with a free entry in the rings one, then two cells around
// the given one.
CellApart roomAround(const NearIndex& ni, uint32_t cell) {
  const int32_t column = int32_t(cell % uint32_t(ni.columns)), row = int32_t(cell / uint32_t(ni.columns));
  for (int32_t apart = 1; apart <= kNearSlackCells; ++apart) {
    const int32_t c0 = std::max(0, column - apart), c1 = std::min(ni.columns - 1, column + apart);
    for (int32_t r = std::max(0, row - apart); r <= std::min(ni.rows - 1, row + apart); ++r) {
      // Inside rows of the ring have only its two ends.
      const int32_t step = std::abs(r - row) == apart ? 1 : 2 * apart;
      for (int32_t c = column - apart; c <= column + apart; c += step) {
        if (c < c0 || c > c1) continue;
        const uint32_t at = uint32_t(r) * uint32_t(ni.columns) + uint32_t(c);
        if (ni.hasRoom(at)) return {at, apart};
      }
    }
  }
  return {};
}

// Each find to its bucket's next place, from the buckets' starts.
template <typename Start>
void spreadByBucket(const NearResult* items, size_t count, const uint32_t* bucketOf, Start* starts, NearResult* spread) {
  for (size_t k = 0; k < count; ++k) spread[starts[bucketOf[k]]++] = items[k];
}

}  // namespace

// Queries find a few dozen entities in an order only their distances
// decide, and a sort that branches on its comparisons mispredicts about one
// in two. The finds are spread first over buckets by distance squared, each
// bucket a range of it (finds of a lower bucket are nearer), with no branch;
// the insertion sort that follows then moves only the few that share a
// bucket out of order, and decides the order alone.
void sortNearest(NearResult* items, size_t count, double reachSquared, NearSortScratch& scratch) {
  constexpr size_t kMostBuckets = size_t(1) << 16;
  // Below this many finds no running total passes a byte.
  constexpr size_t kByteCounted = 128;
  if (count < 2) return;
  size_t buckets = 8;
  while (buckets < 2 * count) buckets *= 2;
  if (!(reachSquared > 0) || !std::isfinite(reachSquared) || buckets > kMostBuckets) {
    std::sort(items, items + count, [](const NearResult& a, const NearResult& b) { return nearer(a, b); });
    return;
  }
  const double perBucket = double(buckets) / reachSquared;
  if (scratch.bucketOf.size() < count) scratch.bucketOf.resize(count);
  if (scratch.items.size() < count) scratch.items.resize(count);
  uint32_t* bucketOf = scratch.bucketOf.data();
  for (size_t k = 0; k < count; ++k) {
    // Every find lies within the reach; rounding may put one at the end.
    const double at = std::bit_cast<double>(items[k].distanceBits) * perBucket;
    bucketOf[k] = uint32_t(std::min(at, double(buckets - 1)));
  }
  NearResult* spread = scratch.items.data();
  if (count < kByteCounted) {
    // Each bucket's count in a byte, eight buckets a word: a word's running
    // totals are its product with 0x0101...01, so the buckets' starts take
    // one step a word rather than one a bucket, each waiting on the last.
    scratch.byteStarts.assign(buckets, 0);
    uint8_t* starts = scratch.byteStarts.data();
    for (size_t k = 0; k < count; ++k) starts[bucketOf[k]] += 1;
    constexpr uint64_t kOnes = 0x0101010101010101u;
    uint64_t before = 0;
    for (size_t b = 0; b < buckets; b += 8) {
      uint64_t counts;
      std::memcpy(&counts, starts + b, sizeof counts);
      const uint64_t running = counts * kOnes;
      const uint64_t firsts = running - counts + before * kOnes;
      std::memcpy(starts + b, &firsts, sizeof firsts);
      before += running >> 56;
    }
    spreadByBucket(items, count, bucketOf, starts, spread);
  } else {
    scratch.starts.assign(buckets + 1, 0);
    uint32_t* starts = scratch.starts.data();
    for (size_t k = 0; k < count; ++k) starts[bucketOf[k] + 1] += 1;
    for (size_t b = 0; b < buckets; ++b) starts[b + 1] += starts[b];
    spreadByBucket(items, count, bucketOf, starts, spread);
  }
  items[0] = spread[0];
  for (size_t k = 1; k < count; ++k) {
    const NearResult next = spread[k];
    size_t j = k;
    for (; j > 0 && nearer(next, items[j - 1]); --j) items[j] = items[j - 1];
    items[j] = next;
  }
}

Point2 World::worldPosition(uint32_t slot) const {
  if (slot == 0 || slot >= capacity_) return {};
  return positionInWorld(transforms_.data(), links_.data(), slot);
}

void World::markSubtreeMoved(Entity e) {
  NearIndex& ni = near_.get();
  if (ni.valid == 0 || e.index - 1u >= capacity_ - 1u) return;
  if (ni.movedFlags.size() < capacity_) ni.movedFlags.resize(capacity_, 0);
  // Most moved entities have no children: their subtree is themselves.
  const bool alone = links_[e.index].firstChild == 0;
  for (uint32_t n = e.index; n != 0; n = alone ? 0 : nextInPreorder(n, e.index)) {
    if (ni.movedFlags[n]) continue;
    if (ni.moved.size() >= kNearMovedLimit) settleMoved();
    if (ni.moved.size() >= kNearMovedLimit) {
      ni.valid = 0;
      return;
    }
    ni.movedFlags[n] = 1;
    ni.moved.push_back(n);
  }
}

void World::forgetNear(uint32_t slot) {
  NearIndex& ni = near_.get();
  if (ni.valid != 0) ni.release(slot);
}

// A moved entity that stays in its cell takes its new position in its
// entry; one that left it takes a free entry of its new cell, or where that
// has none and the cell is a couple away, keeps its entry, or else takes a
// free entry of a cell a couple away from the new one; queries reach that
// much further around such cells. Those that find no place (or are not in
// the grid) stay listed as strays, not tried again. A loop that moves every
// entity a little between its queries so keeps the grid rather than
// rebuilding it for every query. Every query settles the moves before it
// reads the grid, so an entry is never read while its entity waits.
void World::settleMoved() {
  NearIndex& ni = near_.get();
  size_t kept = ni.strays;
  ni.settledMoves += ni.moved.size() - ni.strays;
  if (ni.places.size() < capacity_) ni.places.resize(capacity_);
  for (size_t k = ni.strays; k < ni.moved.size(); ++k) {
    const uint32_t slot = ni.moved[k];
    if (!slotLive(slot)) {
      ni.movedFlags[slot] = 0;
      continue;
    }
    const Point2 p = positionInWorld(transforms_.data(), links_.data(), slot);
    // An entity at no finite position is found by no query until it moves again.
    if (!finite(p) || ni.columns == 0) {
      ni.release(slot);
      if (finite(p)) ni.moved[kept++] = slot;
      else ni.movedFlags[slot] = 0;
      continue;
    }
    NearPlace& place = ni.places[slot];
    const uint32_t cell = ni.cellOf(p.x, p.y);
    if (place.entry != kNotPlaced && place.cell == cell) {
      setPosition(ni.cellEntries[place.entry], p);
      ni.movedFlags[slot] = 0;
      continue;
    }
    if (ni.hasRoom(cell)) {
      ni.release(slot);
      ni.occupy(cell, Entity{slot, slots_[slot].generation}, p.x, p.y);
      ni.movedFlags[slot] = 0;
      continue;
    }
    if (place.entry != kNotPlaced) {
      const int32_t left = cellsApart(ni, place.cell, cell);
      if (left <= kNearSlackCells) {
        setPosition(ni.cellEntries[place.entry], p);
        widenSlack(ni, place.cell, left);
        ni.movedFlags[slot] = 0;
        continue;
      }
      ni.release(slot);
    }
    // A full cell's neighbours have spare entries: an entity that jumped far
    // (off one edge and in at the other) takes one rather than being tested
    // by every query until the next rebuild.
    if (const CellApart around = roomAround(ni, cell); around.apart != 0) {
      ni.occupy(around.cell, Entity{slot, slots_[slot].generation}, p.x, p.y);
      widenSlack(ni, around.cell, around.apart);
      ni.movedFlags[slot] = 0;
      continue;
    }
    ni.moved[kept++] = slot;
  }
  ni.moved.keepFirst(kept);
  ni.strays = uint32_t(kept);
}

void World::rebuildNear() {
  NearIndex& ni = near_.get();
  if (ni.movedFlags.size() < capacity_) ni.movedFlags.resize(capacity_, 0);
  ni.gathered.clear();
  ni.gathered.reserve(liveCount_);
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  const auto take = [&](const NearEntry& entry) {
    minX = std::min(minX, double(entry.x));
    maxX = std::max(maxX, double(entry.x));
    minY = std::min(minY, double(entry.y));
    maxY = std::max(maxY, double(entry.y));
    ni.gathered.push_back(entry);
  };
  if (ni.valid != 0) {
    // A grid kept up to date holds, once its moves are settled, every
    // entity at a finite position but the strays: read in cell order, its
    // entries go to about the same places in the new grid, close together.
    settleMoved();
    for (size_t c = 0; c + 1 < ni.cellStarts.size(); ++c)
      for (uint32_t k = ni.cellStarts[c]; k < ni.cellEnds[c]; ++k)
        take(ni.cellEntries[k]);
    for (uint32_t k = 0; k < ni.strays; ++k) {
      const uint32_t slot = ni.moved[k];
      if (!slotLive(slot)) continue;
      const Point2 p = positionInWorld(transforms_.data(), links_.data(), slot);
      if (finite(p)) take({.generation = slots_[slot].generation, .index = slot, .x = p.x, .y = p.y});
    }
  } else {
    for (uint32_t i = 1; i < capacity_; ++i) {
      if (slots_[i].index != i) continue;
      const Point2 p = positionInWorld(transforms_.data(), links_.data(), i);
      if (finite(p)) take({.generation = slots_[i].generation, .index = i, .x = p.x, .y = p.y});
    }
  }
  for (uint32_t slot : ni.moved) ni.movedFlags[slot] = 0;
  ni.moved.clear();
  ni.strays = 0;
  ni.settledMoves = 0;
  ni.valid = 1;
  ni.rebuildCount += 1;
  ni.places.assign(capacity_, NearPlace{});
  ni.slackCells = 0;
  ni.placedCount = ni.gathered.size();
  if (ni.gathered.empty()) {
    ni.columns = ni.rows = 0;
    ni.cellStarts.assign(1, 0);
    ni.cellEnds.clear();
    ni.cellSlack.clear();
    ni.rowSlack.clear();
    ni.cellEntries.clear();
    return;
  }

  ni.cellSize = kNearFirstCellSize;
  ni.originX = minX;
  ni.originY = minY;
  // A crowded grid gets smaller cells, down to a few entities a cell where
  // the cap on cells allows, so that a query looks at few entities. Smaller
  // still, the cells' own upkeep (their bounds and spare entries, entities
  // crossing from one to the next) costs more than the entities it spares.
  const auto cellsOf = [&](double size) { return ((maxX - minX) / size + 1) * ((maxY - minY) / size + 1); };
  const double placed = double(ni.gathered.size());
  while (ni.cellSize > kNearSmallestCellSize && placed > kNearMostPerCell * cellsOf(ni.cellSize) &&
         cellsOf(ni.cellSize / 2) <= double(kNearMaxCells))
    ni.cellSize /= 2;
  for (;;) {
    ni.columns = int32_t(std::min(65537.0, (maxX - minX) / ni.cellSize + 1));
    ni.rows = int32_t(std::min(65537.0, (maxY - minY) / ni.cellSize + 1));
    if (int64_t(ni.columns) * ni.rows <= kNearMaxCells) break;
    ni.cellSize *= 2;
  }
  ni.cellsPerUnit = 1 / ni.cellSize;

  // A counting sort: each cell's count, running totals with the free
  // entries that make it the end of the cell's occupied entries, then the
  // entries placed from that end, last first, so each cell's entries keep
  // slot order and its start is left in place.
  const size_t cells = size_t(ni.columns) * size_t(ni.rows);
  const size_t count = ni.gathered.size();
  ni.cellStarts.assign(cells + 1, 0);
  ni.cellEnds.resize(cells);
  ni.cellSlack.assign(cells, 0);
  ni.rowSlack.assign(size_t(ni.rows), 0);
  ni.entryCells.resize(count);
  uint32_t* starts = ni.cellStarts.data();
  for (size_t k = 0; k < count; ++k) {
    const uint32_t c = ni.cellOf(ni.gathered[k].x, ni.gathered[k].y);
    ni.entryCells[k] = c;
    starts[c] += 1;
  }
  uint32_t total = 0;
  for (size_t c = 0; c < cells; ++c) {
    const uint32_t occupied = starts[c];
    total += occupied;
    starts[c] = total;
    ni.cellEnds[c] = total;
    if (occupied != 0) total += kNearSpareEntries;
  }
  starts[cells] = total;
  ni.cellEntries.assign(total, NearEntry{});
  for (size_t k = count; k-- > 0;) {
    const NearEntry& en = ni.gathered[k];
    const uint32_t cell = ni.entryCells[k];
    const uint32_t at = --starts[cell];
    ni.cellEntries[at] = en;
    ni.places[en.index] = {at, cell};
  }
}

void World::near(float x, float y, float radius, const QuerySpec& spec, std::vector<Entity>& out) {
  const std::span<const NearResult> finds = nearFinds(x, y, radius, spec);
  out.resize(finds.size());
  for (size_t k = 0; k < finds.size(); ++k) out[k] = Entity::fromBits(finds[k].entityBits());
}

std::span<const NearResult> World::nearFinds(float x, float y, float radius, const QuerySpec& spec) {
  if (!std::isfinite(x) || !std::isfinite(y) || !(radius >= 0)) return {};
  NearIndex& ni = near_.get();
  if (ni.valid == 0 || ni.settledMoves > kNearMovesPerEntry * ni.placedCount) rebuildNear();
  if (ni.moved.size() > ni.strays) settleMoved();
  ResolvedQuery q;
  if (!resolve(spec, q)) return {};
  const double r2 = double(radius) * double(radius);

  // Every entry within the radius is written and kept by the count: no
  // branch on the distance test, which goes either way.
  size_t found = 0;
  NearResult* results = ni.results.data();
  const auto room = [&](size_t more) {
    if (ni.results.size() < found + more) {
      ni.results.resize(std::max(found + more, 2 * ni.results.size()));
      results = ni.results.data();
    }
  };
  const NearEntry* entries = ni.cellEntries.data();
  // The entries of [from, to) within the radius, room made for them first.
  const auto collect = [&](uint32_t from, uint32_t to) {
    // Two entries a step: a query walks some seventy, the loop's own
    // counting a sixth of each.
#pragma GCC unroll 2
    for (uint32_t k = from; k < to; ++k) {
      const double dx = double(entries[k].x) - x, dy = double(entries[k].y) - y;
      const double d2 = dx * dx + dy * dy;
      results[found] = nearResult(d2, entries[k].index, entries[k].generation);
      found += r2 >= d2;
    }
  };
  if (ni.columns > 0) {
    // The reach passes the radius by far more than the rounding of the
    // distances, so no entity the distance test takes lies beyond it.
    const double reach = double(radius) * (1 + 0x1p-30) + (std::fabs(double(x)) + std::fabs(double(y))) * 0x1p-30;
    const int32_t c0 = ni.columnOf(x - reach), c1 = ni.columnOf(x + reach);
    const int32_t r0 = ni.rowOf(y - reach), r1 = ni.rowOf(y + reach);
    const uint32_t* starts = ni.cellStarts.data();
    const uint32_t* ends = ni.cellEnds.data();
    const size_t columns = size_t(ni.columns);
    for (int32_t row = r0; row <= r1; ++row) {
      const size_t first = size_t(row) * columns + size_t(c0), last = size_t(row) * columns + size_t(c1);
      room(starts[last + 1] - starts[first]);
      for (size_t cell = first; cell <= last; ++cell) collect(starts[cell], ends[cell]);
    }
    // The cells around those hold entries that left them by as many cells.
    if (const int32_t slack = ni.slackCells; slack > 0) {
      const uint8_t* cellSlack = ni.cellSlack.data();
      const auto apart = [](int32_t v, int32_t low, int32_t high) { return v < low ? low - v : v > high ? v - high : 0; };
      // Columns [from, to] of a row, rowApart from the rows scanned above.
      const auto around = [&](int32_t row, int32_t rowApart, int32_t from, int32_t to) {
        const size_t base = size_t(row) * columns;
        for (int32_t column = from; column <= to; ++column) {
          const size_t cell = base + size_t(column);
          if (cellSlack[cell] >= std::max(rowApart, apart(column, c0, c1))) {
            room(ends[cell] - starts[cell]);
            collect(starts[cell], ends[cell]);
          }
        }
      };
      // A row's cells reach no further than its most.
      const uint8_t* rowSlack = ni.rowSlack.data();
      for (int32_t row = std::max(0, r0 - slack); row <= std::min(ni.rows - 1, r1 + slack); ++row) {
        const int32_t rowApart = apart(row, r0, r1), most = rowSlack[row];
        if (most == 0 || rowApart > most) continue;
        const int32_t outerC0 = std::max(0, c0 - most), outerC1 = std::min(ni.columns - 1, c1 + most);
        if (rowApart != 0) {
          around(row, rowApart, outerC0, outerC1);
        } else {  // its columns c0 to c1 were scanned above
          around(row, 0, outerC0, c0 - 1);
          around(row, 0, c1 + 1, outerC1);
        }
      }
    }
  }
  for (uint32_t slot : ni.moved) {
    if (!slotLive(slot)) continue;
    const Point2 p = worldPosition(slot);
    if (!finite(p)) continue;
    const double dx = double(p.x) - x, dy = double(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    room(1);
    if (r2 >= d2) results[found++] = nearResult(d2, slot, slots_[slot].generation);
  }
  if (q.withCount != 0 || q.withoutCount != 0 || q.withMask != 0 || q.withoutMask != 0)
    found = size_t(std::remove_if(results, results + found,
                                  [&](const NearResult& r) { return !passes(Entity::fromBits(r.entityBits()), q, nullptr, 0); }) -
                   results);
  sortNearest(results, found, r2, ni.sortScratch);
  return {results, found};
}
