// world.near: a counting-sorted grid of world positions, rebuilt at most once
// per frame; moved entities settle into their entries or into free ones of
// their new cells, and the few that find none are tested one by one.
#include "engine/world/near_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world/world.h"

namespace {
constexpr float kHidden = std::numeric_limits<float>::quiet_NaN();
constexpr NearPoint kNowhere{kHidden, kHidden};

// The clamped cell coordinate of a value along one axis of the grid. The
// cell is a power of two, so multiplying by its inverse divides exactly.
int32_t clampedCell(double offset, double cell, int32_t count) {
  double q = offset * (1.0 / cell);
  if (!(q >= 0)) return 0;  // also NaN
  if (q >= double(count)) return count - 1;
  return int32_t(q);
}

constexpr uint32_t packedCell(int32_t row, int32_t column) { return uint32_t(row) << 16 | uint32_t(column); }

// A point turned by an ancestor's rotation; kept out of the walk below,
// which most ancestors (unrotated) pass through without a call.
[[gnu::noinline]] Point2 rotated(Point2 p, float degrees) {
  float r = rotationRadians(degrees);
  float c = std::cos(r), s = std::sin(r);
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
}  // namespace

int32_t NearIndex::columnOf(double x) const { return clampedCell(x - originX, cellSize, columns); }
int32_t NearIndex::rowOf(double y) const { return clampedCell(y - originY, cellSize, rows); }

void NearIndex::hide(uint32_t slot) {
  if (slot < placeOf.size() && placeOf[slot] != kNotPlaced) points[placeOf[slot]].x = kHidden;
}

void NearIndex::release(uint32_t slot) {
  if (slot >= placeOf.size() || placeOf[slot] == kNotPlaced) return;
  points[placeOf[slot]] = kNowhere;
  handles[placeOf[slot]] = Entity{};
  placeOf[slot] = kNotPlaced;
}

uint32_t NearIndex::freeEntryOf(size_t cell) const {
  for (uint32_t k = cellStarts[cell]; k < cellStarts[cell + 1]; ++k)
    if (handles[k].index == 0) return k;
  return kNotPlaced;
}

void NearIndex::occupy(uint32_t at, Entity e, float x, float y) {
  handles[at] = e;
  points[at] = {x, y};
  placeOf[e.index] = at;
}

Point2 World::worldPosition(uint32_t slot) const {
  if (slot == 0 || slot >= capacity_) return {};
  return positionInWorld(transforms_.data(), links_.data(), slot);
}

void World::markMoved(Entity e) {
  NearIndex& ni = near_.get();
  if (e.index == 0 || ni.valid == 0 || e.index >= capacity_) return;
  if (ni.movedFlags.size() < capacity_) ni.movedFlags.resize(capacity_, 0);
  for (uint32_t n = e.index; n != 0; n = nextInPreorder(n, e.index)) {
    if (ni.movedFlags[n]) continue;
    if (ni.moved.size() >= kNearMovedLimit) settleMoved();
    if (ni.moved.size() >= kNearMovedLimit) {
      ni.valid = 0;
      return;
    }
    ni.movedFlags[n] = 1;
    ni.moved.push_back(n);
    ni.hide(n);
  }
}

void World::forgetNear(uint32_t slot) {
  NearIndex& ni = near_.get();
  if (ni.valid != 0) ni.release(slot);
}

// A moved entity that stays in its cell takes its new position in its
// entry; one that left it takes a free entry of its new cell, or where that
// has none and the cell is a couple away, keeps its entry, and queries reach
// that much further around its cell. Those that find no place (or are not in
// the grid) stay listed as strays, not tried again. A loop that moves every
// entity a little between its queries so keeps the grid rather than
// rebuilding it for every query.
void World::settleMoved() {
  NearIndex& ni = near_.get();
  size_t kept = ni.strays;
  ni.settledMoves += ni.moved.size() - ni.strays;
  for (size_t k = ni.strays; k < ni.moved.size(); ++k) {
    const uint32_t slot = ni.moved[k];
    if (!slotLive(slot)) {
      ni.movedFlags[slot] = 0;
      continue;
    }
    const Point2 p = positionInWorld(transforms_.data(), links_.data(), slot);
    // An entity at no finite position is found by no query until it moves again.
    if (!finite(p) || ni.columns == 0 || slot >= ni.placeOf.size()) {
      ni.release(slot);
      if (finite(p)) ni.moved[kept++] = slot;
      else ni.movedFlags[slot] = 0;
      continue;
    }
    const uint32_t at = ni.placeOf[slot];
    const int32_t column = ni.columnOf(p.x), row = ni.rowOf(p.y);
    const size_t cell = size_t(row) * size_t(ni.columns) + size_t(column);
    uint32_t home = kNotPlaced;
    if (at != kNotPlaced) {
      home = ni.homeCell[at];
      if (home == packedCell(row, column)) {
        ni.points[at] = {p.x, p.y};
        ni.movedFlags[slot] = 0;
        continue;
      }
    }
    const uint32_t free = ni.freeEntryOf(cell);
    if (free != kNotPlaced) {
      ni.release(slot);
      ni.occupy(free, Entity{slot, slots_[slot].generation}, p.x, p.y);
      ni.movedFlags[slot] = 0;
      continue;
    }
    if (at != kNotPlaced) {
      const int32_t homeColumn = int32_t(home & 0xFFFFu), homeRow = int32_t(home >> 16);
      const int32_t left = std::max(std::abs(column - homeColumn), std::abs(row - homeRow));
      if (left <= kNearSlackCells) {
        ni.points[at] = {p.x, p.y};
        uint8_t& cellSlack = ni.cellSlack[size_t(homeRow) * size_t(ni.columns) + size_t(homeColumn)];
        cellSlack = uint8_t(std::max(int32_t(cellSlack), left));
        ni.slackCells = std::max(ni.slackCells, left);
        ni.movedFlags[slot] = 0;
        continue;
      }
      ni.release(slot);
    }
    ni.moved[kept++] = slot;
  }
  ni.moved.resize(kept);
  ni.strays = uint32_t(kept);
}

void World::rebuildNear() {
  NearIndex& ni = near_.get();
  if (ni.movedFlags.size() < capacity_) ni.movedFlags.resize(capacity_, 0);
  for (uint32_t slot : ni.moved) ni.movedFlags[slot] = 0;
  ni.moved.clear();
  ni.strays = 0;
  ni.settledMoves = 0;
  ni.valid = 1;
  ni.rebuildCount += 1;
  ni.entries.clear();

  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  ni.entries.reserve(liveCount_);
  for (uint32_t i = 1; i < capacity_; ++i) {
    if (slots_[i].index != i) continue;
    Point2 p = positionInWorld(transforms_.data(), links_.data(), i);
    if (!finite(p)) continue;
    minX = std::min(minX, double(p.x));
    maxX = std::max(maxX, double(p.x));
    minY = std::min(minY, double(p.y));
    maxY = std::max(maxY, double(p.y));
    ni.entries.push_back({i, slots_[i].generation, p.x, p.y});
  }
  ni.points.clear();
  ni.handles.clear();
  ni.placeOf.assign(capacity_, kNotPlaced);
  ni.slackCells = 0;
  if (ni.entries.empty()) {
    ni.columns = ni.rows = 0;
    ni.cellStarts.assign(1, 0);
    ni.cellSlack.clear();
    return;
  }

  ni.cellSize = kNearFirstCellSize;
  ni.originX = minX;
  ni.originY = minY;
  // A crowded grid gets smaller cells, down to about two entities a cell
  // where the cap on cells allows, so that a query looks at few entities.
  const auto cellsOf = [&](double size) { return ((maxX - minX) / size + 1) * ((maxY - minY) / size + 1); };
  const double placed = double(ni.entries.size());
  while (ni.cellSize > kNearSmallestCellSize && placed > 2 * cellsOf(ni.cellSize) &&
         cellsOf(ni.cellSize / 2) <= double(kNearMaxCells))
    ni.cellSize /= 2;
  for (;;) {
    ni.columns = int32_t(std::min(65537.0, (maxX - minX) / ni.cellSize + 1));
    ni.rows = int32_t(std::min(65537.0, (maxY - minY) / ni.cellSize + 1));
    if (int64_t(ni.columns) * ni.rows <= kNearMaxCells) break;
    ni.cellSize *= 2;
  }

  // A counting sort: each cell's count with its free entries, running totals
  // that make it the cell's end, then the entries placed from the end of
  // their cell's own part, last first, so each cell's entries keep slot
  // order and its start is left in place.
  const size_t cells = size_t(ni.columns) * size_t(ni.rows);
  const size_t count = ni.entries.size();
  ni.cellStarts.assign(cells + 1, 0);
  ni.cellSlack.assign(cells, 0);
  ni.entryCells.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t c = uint32_t(size_t(ni.rowOf(ni.entries[k].y)) * size_t(ni.columns) +
                                size_t(ni.columnOf(ni.entries[k].x)));
    ni.entryCells[k] = c;
    ni.cellStarts[c] += 1;
  }
  uint32_t total = 0;
  for (size_t c = 0; c < cells; ++c) {
    const uint32_t spare = ni.cellStarts[c] != 0 ? kNearSpareEntries : 0;
    total += ni.cellStarts[c] + spare;
    ni.cellStarts[c] = total - spare;
  }
  ni.points.assign(total, kNowhere);
  ni.handles.assign(total, Entity{});
  for (size_t k = count; k-- > 0;) {
    const NearEntry& en = ni.entries[k];
    const uint32_t at = --ni.cellStarts[ni.entryCells[k]];
    ni.points[at] = {en.x, en.y};
    ni.handles[at] = Entity{en.index, en.generation};
  }
  ni.cellStarts[cells] = total;
  ni.homeCell.resize(total);
  for (int32_t row = 0, c = 0; row < ni.rows; ++row)
    for (int32_t column = 0; column < ni.columns; ++column, ++c)
      for (uint32_t k = ni.cellStarts[size_t(c)]; k < ni.cellStarts[size_t(c) + 1]; ++k)
        ni.homeCell[k] = packedCell(row, column);
  for (uint32_t k = 0; k < total; ++k)
    if (ni.handles[k].index != 0) ni.placeOf[ni.handles[k].index] = k;
}

void World::near(float x, float y, float radius, const QuerySpec& spec, std::vector<Entity>& out) {
  out.clear();
  if (!std::isfinite(x) || !std::isfinite(y) || !(radius >= 0)) return;
  NearIndex& ni = near_.get();
  if (ni.valid == 0 || ni.settledMoves > ni.entries.size()) rebuildNear();
  if (ni.moved.size() > ni.strays) settleMoved();
  ni.results.clear();
  double r2 = double(radius) * double(radius);
  ResolvedQuery q;
  if (!resolve(spec, q)) return;

  const bool filtered = q.withCount != 0 || q.withoutCount != 0 || q.withMask != 0 || q.withoutMask != 0;
  // Free and hidden entries hold NaN, which no distance passes.
  auto distanceTo = [&](float ex, float ey) {
    double dx = double(ex) - x, dy = double(ey) - y;
    return dx * dx + dy * dy;
  };
  auto consider = [&](Entity e, double d2) {
    if (!filtered || passes(e, q, nullptr, 0)) ni.results.push_back({d2, e.index, e.generation});
  };

  const auto scan = [&](uint32_t from, uint32_t to) {
    for (uint32_t k = from; k < to; ++k) {
      const double d2 = distanceTo(ni.points[k].x, ni.points[k].y);
      if (r2 >= d2) consider(ni.handles[k], d2);
    }
  };
  if (ni.columns > 0) {
    // The reach passes the radius by far more than the rounding of the
    // distances, so no entity the distance test takes lies beyond it.
    const double reach = double(radius) * (1 + 0x1p-30) + (std::fabs(double(x)) + std::fabs(double(y))) * 0x1p-30;
    const int32_t c0 = ni.columnOf(x - reach), c1 = ni.columnOf(x + reach);
    const int32_t r0 = ni.rowOf(y - reach), r1 = ni.rowOf(y + reach);
    // The cells around those hold entries that left them by as many cells.
    const int32_t slack = ni.slackCells;
    const int32_t outerC0 = std::max(0, c0 - slack), outerC1 = std::min(ni.columns - 1, c1 + slack);
    const auto apart = [](int32_t v, int32_t low, int32_t high) { return v < low ? low - v : v > high ? v - high : 0; };
    for (int32_t row = std::max(0, r0 - slack); row <= std::min(ni.rows - 1, r1 + slack); ++row) {
      const size_t base = size_t(row) * size_t(ni.columns);
      const int32_t rowApart = apart(row, r0, r1);
      if (rowApart == 0) scan(ni.cellStarts[base + size_t(c0)], ni.cellStarts[base + size_t(c1) + 1]);
      for (int32_t column = outerC0; column <= outerC1; ++column) {
        if (rowApart == 0 && column == c0) column = c1 + 1;  // done above
        if (column > outerC1) break;
        const size_t cell = base + size_t(column);
        if (ni.cellSlack[cell] >= std::max(rowApart, apart(column, c0, c1)))
          scan(ni.cellStarts[cell], ni.cellStarts[cell + 1]);
      }
    }
  }
  for (uint32_t slot : ni.moved) {
    if (!slotLive(slot)) continue;
    Point2 p = worldPosition(slot);
    if (!finite(p)) continue;
    const double d2 = distanceTo(p.x, p.y);
    if (r2 >= d2) consider(Entity{slot, slots_[slot].generation}, d2);
  }
  std::sort(ni.results.begin(), ni.results.end(), [](const NearResult& a, const NearResult& b) {
    return a.distanceSquared != b.distanceSquared ? a.distanceSquared < b.distanceSquared : a.index < b.index;
  });
  out.reserve(ni.results.size());
  for (const NearResult& r : ni.results) out.push_back(Entity{r.index, r.generation});
}
