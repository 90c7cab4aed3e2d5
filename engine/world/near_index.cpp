// world.near: a counting-sorted grid of world positions, rebuilt at most once
// per frame, and the entities scripts moved since, tested one by one.
#include "engine/world/near_index.h"

#include <algorithm>
#include <cmath>

#include "engine/world/world.h"

namespace {
// The clamped cell coordinate of a value along one axis of the grid. The
// cell is a power of two, so multiplying by its inverse divides exactly.
int32_t clampedCell(double offset, double cell, int32_t count) {
  double q = offset * (1.0 / cell);
  if (!(q >= 0)) return 0;  // also NaN
  if (q >= double(count)) return count - 1;
  return int32_t(q);
}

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
}  // namespace

int32_t NearIndex::columnOf(double x) const { return clampedCell(x - originX, cellSize, columns); }
int32_t NearIndex::rowOf(double y) const { return clampedCell(y - originY, cellSize, rows); }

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
  }
}

double NearIndex::outside(uint32_t cell, float x, float y) const {
  const auto beyond = [this](double v, double origin, int32_t i, int32_t count) {
    const double low = origin + double(i) * cellSize;
    if (i > 0 && v < low) return low - v;
    if (i < count - 1 && v > low + cellSize) return v - (low + cellSize);
    return 0.0;
  };
  const auto c = int32_t(cell % uint32_t(columns)), r = int32_t(cell / uint32_t(columns));
  return std::max(beyond(x, originX, c, columns), beyond(y, originY, r, rows));
}

// A moved entity that stays within a couple of cells of its own takes its
// new position in its entry there, and queries reach that much further;
// those that went further (or were never indexed) stay listed. A loop that
// moves every entity a little between its queries so keeps the grid rather
// than rebuilding it for every query.
void World::settleMoved() {
  NearIndex& ni = near_.get();
  size_t kept = 0;
  for (uint32_t slot : ni.moved) {
    const uint32_t at = slot < ni.placeOf.size() ? ni.placeOf[slot] : kNotPlaced;
    if (at != kNotPlaced && slotLive(slot)) {
      const Point2 p = positionInWorld(transforms_.data(), links_.data(), slot);
      const double out = std::isfinite(p.x) && std::isfinite(p.y) ? ni.outside(ni.homeCell[at], p.x, p.y) : INFINITY;
      if (out <= kNearSlackCells * ni.cellSize) {
        ni.sorted[at] = {slot, slots_[slot].generation, p.x, p.y};
        ni.slack = std::max(ni.slack, out);
        ni.movedFlags[slot] = 0;
        continue;
      }
    }
    ni.moved[kept++] = slot;
  }
  ni.moved.resize(kept);
}

void World::rebuildNear() {
  NearIndex& ni = near_.get();
  if (ni.movedFlags.size() < capacity_) ni.movedFlags.resize(capacity_, 0);
  for (uint32_t slot : ni.moved) ni.movedFlags[slot] = 0;
  ni.moved.clear();
  ni.valid = 1;
  ni.rebuildCount += 1;
  ni.entries.clear();

  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  ni.entries.reserve(liveCount_);
  for (uint32_t i = 1; i < capacity_; ++i) {
    if (slots_[i].index != i) continue;
    Point2 p = positionInWorld(transforms_.data(), links_.data(), i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    minX = std::min(minX, double(p.x));
    maxX = std::max(maxX, double(p.x));
    minY = std::min(minY, double(p.y));
    maxY = std::max(maxY, double(p.y));
    ni.entries.push_back({i, slots_[i].generation, p.x, p.y});
  }
  ni.sorted.clear();
  ni.placeOf.assign(capacity_, kNotPlaced);
  ni.slack = 0;
  if (ni.entries.empty()) {
    ni.columns = ni.rows = 0;
    ni.cellStarts.assign(1, 0);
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

  // A counting sort: each cell's count, running totals that make it the
  // cell's end, then the entries placed from the end, last first, so each
  // cell's entries keep slot order and its start is left in place.
  const size_t cells = size_t(ni.columns) * size_t(ni.rows);
  const size_t count = ni.entries.size();
  ni.cellStarts.assign(cells + 1, 0);
  ni.entryCells.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t c = ni.cellOf(ni.entries[k].x, ni.entries[k].y);
    ni.entryCells[k] = c;
    ni.cellStarts[c] += 1;
  }
  for (size_t c = 1; c < cells; ++c) ni.cellStarts[c] += ni.cellStarts[c - 1];
  ni.sorted.resize(count);
  for (size_t k = count; k-- > 0;) ni.sorted[--ni.cellStarts[ni.entryCells[k]]] = ni.entries[k];
  ni.cellStarts[cells] = uint32_t(count);
  ni.homeCell.resize(count);
  for (size_t c = 0; c < cells; ++c)
    for (uint32_t k = ni.cellStarts[c]; k < ni.cellStarts[c + 1]; ++k) ni.homeCell[k] = uint32_t(c);
  for (size_t k = 0; k < count; ++k) ni.placeOf[ni.sorted[k].index] = uint32_t(k);
}

void World::near(float x, float y, float radius, const QuerySpec& spec, std::vector<Entity>& out) {
  out.clear();
  if (!std::isfinite(x) || !std::isfinite(y) || !(radius >= 0)) return;
  NearIndex& ni = near_.get();
  if (ni.valid == 0) rebuildNear();
  if (!ni.moved.empty()) settleMoved();
  ni.results.clear();
  double r2 = double(radius) * double(radius);
  ResolvedQuery q;
  if (!resolve(spec, q)) return;

  auto consider = [&](uint32_t index, uint32_t generation, float ex, float ey) {
    double dx = double(ex) - x, dy = double(ey) - y;
    double d2 = dx * dx + dy * dy;
    if (r2 >= d2 && passes(Entity{index, generation}, q, nullptr, 0)) ni.results.push_back({d2, index, generation});
  };

  if (ni.columns > 0) {
    double reach = double(radius) + ni.cellSize + ni.slack;
    int32_t c0 = ni.columnOf(x - reach), c1 = ni.columnOf(x + reach);
    int32_t r0 = ni.rowOf(y - reach), r1 = ni.rowOf(y + reach);
    for (int32_t row = r0; row <= r1; ++row) {
      size_t base = size_t(row) * size_t(ni.columns);
      for (uint32_t k = ni.cellStarts[base + c0]; k < ni.cellStarts[base + c1 + 1]; ++k) {
        const NearEntry& en = ni.sorted[k];
        if (en.index < ni.movedFlags.size() && ni.movedFlags[en.index]) continue;
        if (!slotLive(en.index) || slots_[en.index].generation != en.generation) continue;
        consider(en.index, en.generation, en.x, en.y);
      }
    }
  }
  for (uint32_t slot : ni.moved) {
    if (!slotLive(slot)) continue;
    Point2 p = worldPosition(slot);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    consider(slot, slots_[slot].generation, p.x, p.y);
  }
  std::sort(ni.results.begin(), ni.results.end(), [](const NearResult& a, const NearResult& b) {
    return a.distanceSquared != b.distanceSquared ? a.distanceSquared < b.distanceSquared : a.index < b.index;
  });
  out.reserve(ni.results.size());
  for (const NearResult& r : ni.results) out.push_back(Entity{r.index, r.generation});
}
