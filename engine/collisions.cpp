// The collision pass: every body of every active map moves through the map's
// tiles and its sibling bodies, pixel by pixel where something is in the way.
// Positions are whole pixels with a 16-bit fraction carried between frames.
#include <algorithm>
#include <cstdlib>

#include "engine/world.h"

namespace {

using Box = CollisionBox;

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Division toward minus infinity by a positive divisor; a power-of-two tile
// size (the usual case) is a shift, which rounds that way by itself.
struct FloorDivider {
  int64_t divisor;
  int shift = -1;
  explicit FloorDivider(int64_t d) : divisor(d) {
    for (int k = 0; k < 16; ++k)
      if (int64_t(1) << k == d) shift = k;
  }
  int64_t operator()(int64_t a) const {
    if (shift >= 0) return a >> shift;
    int64_t q = a / divisor;
    return (a % divisor != 0 && a < 0) ? q - 1 : q;
  }
};

int64_t wrapInto(int64_t v, int64_t n) { return (v % n + n) % n; }

bool maskHas(uint32_t mask, uint32_t bit) { return (mask >> (bit % 32)) & 1u; }

// One axis of a mover's motion this frame.
struct AxisMotion {
  int64_t sum;
  int64_t step;
  int32_t remainder;
};

AxisMotion motionOf(int32_t move, int32_t remainder) {
  int64_t sum = int64_t(move) + remainder;
  return {sum, sum >> 16, int32_t(sum & 0xFFFF)};
}

// The copies of a body a mover on a wrapping map may meet: one map width or
// height either way where its sweep crosses the map's edge.
struct Offsets {
  int64_t x[3] = {0, 0, 0};
  int64_t y[3] = {0, 0, 0};
  int nx = 1, ny = 1;
  bool single() const { return nx == 1 && ny == 1; }
};

// The positions along one axis at which a body of the given size overlaps a
// box it overlaps across that axis: [first, last].
struct AxisSpan {
  int64_t first, last;
};

// Moves `pos` along one axis by `step`, stopping at the first pixel where
// the body would touch something; true when the axis was blocked. Stepping
// pixel by pixel stops at the nearest position, along the way, inside some
// box's span; that position is found from the spans directly.
bool resolveAxis(int64_t& pos, int64_t step, const Box& sweep, bool alongX, int64_t size, const Box& body,
                 const std::vector<TileBox>& tiles, const std::vector<BodyBox>& bodies, Entity mover, HitLists& hits) {
  auto touches = [&](const Box& b) {
    for (const TileBox& t : tiles)
      if (overlap(t.box, b)) return true;
    for (const BodyBox& o : bodies)
      if (overlap(o.box, b)) return true;
    return false;
  };
  if (!touches(sweep)) {
    pos += step;
    return false;
  }
  if (step == 0) return true;
  const int64_t dir = step < 0 ? -1 : 1;
  const int64_t nearest = pos + dir, farthest = pos + step;
  auto spanOf = [&](const Box& b, AxisSpan& span) {
    bool across = alongX ? body.y0 < b.y1 && b.y0 < body.y1 : body.x0 < b.x1 && b.x0 < body.x1;
    span = alongX ? AxisSpan{b.x0 - size + 1, b.x1 - 1} : AxisSpan{b.y0 - size + 1, b.y1 - 1};
    return across;
  };
  const int64_t none = farthest + dir;
  int64_t stop = none;
  auto meet = [&](const Box& b) {
    AxisSpan s;
    if (!spanOf(b, s)) return;
    if (dir > 0) {
      int64_t at = std::max(nearest, s.first);
      if (at <= std::min(s.last, farthest) && at < stop) stop = at;
    } else {
      int64_t at = std::min(nearest, s.last);
      if (at >= std::max(s.first, farthest) && at > stop) stop = at;
    }
  };
  for (const TileBox& t : tiles) meet(t.box);
  for (const BodyBox& o : bodies) meet(o.box);
  if (stop == none) {
    pos = farthest;
    return true;
  }
  auto hitAt = [&](const Box& b) {
    AxisSpan s;
    return spanOf(b, s) && s.first <= stop && stop <= s.last;
  };
  for (const TileBox& t : tiles)
    if (hitAt(t.box)) hits.tiles.push_back({mover, t.row, t.column, t.tag});
  for (const BodyBox& o : bodies)
    if (hitAt(o.box)) hits.bodies.push_back({mover, o.other});
  pos = stop - dir;
  return true;
}

}  // namespace

void World::collide(HitLists& hits) {
  for (const auto& [mapEntity, map] : gridMaps_) {
    if (!isAlive(mapEntity) || map.active != 1) continue;
    collideMap(mapEntity.index, map, hits);
  }
  near_.get().valid = 0;
}

// Only boxes that overlap a mover's swept box are kept for it: every box the
// mover is tested against during its move lies inside the swept box, so the
// others could never touch it.
void World::collideMap(uint32_t mapSlot, const GridMapComponent& map, HitLists& hits) {
  CollisionScratch& s = collision_.get();
  BodyGrid& grid = s.grid;
  const bool useGrid = broadPhaseMode_ == kBroadPhaseGrid;

  // The map's bodies in sibling order: the movers, and what they may meet.
  grid.entries.clear();
  int64_t minX = 0, minY = 0, maxX = 1, maxY = 1, largestWidth = 0, largestHeight = 0;
  for (uint32_t c = slots_[mapSlot].firstChild.index; c != 0; c = slots_[c].nextSibling.index) {
    const GridBody& b = bodies_[c];
    if (slots_[c].index != c || b.present == 0) continue;
    const int64_t x1 = int64_t(b.x) + b.width, y1 = int64_t(b.y) + b.height;
    if (grid.entries.empty()) {
      minX = b.x, minY = b.y, maxX = x1, maxY = y1;
    } else {
      minX = std::min<int64_t>(minX, b.x), minY = std::min<int64_t>(minY, b.y);
      maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
    largestWidth = std::max<int64_t>(largestWidth, b.width);
    largestHeight = std::max<int64_t>(largestHeight, b.height);
    grid.entries.push_back({b.x, b.y, b.width, b.height, c, 1u << (b.type % 32)});
  }
  const uint32_t count = uint32_t(grid.entries.size());
  if (useGrid) {
    // The cell is at least twice the largest body.
    const int64_t largest = std::max(largestWidth, largestHeight);
    int64_t cell = kBodyGridFirstCell;
    while (cell < 2 * largest && cell < 0x100000) cell *= 2;
    grid.reset(cell, minX, minY, maxX, maxY, largestWidth, largestHeight);
    for (uint32_t e = 0; e < count; ++e) grid.insert(e);
  }

  // A tile size of 0 or an empty map gives no tiles to collide with; wrapping
  // needs a map size to wrap around.
  const int64_t tw = map.tileWidth, th = map.tileHeight;
  const int64_t columns = map.columns, rows = map.rows;
  const bool hasTiles = tw > 0 && th > 0 && columns > 0 && rows > 0;
  const int64_t mapWidth = columns * tw, mapHeight = rows * th;
  const bool wrapX = map.wrapX != 0 && mapWidth > 0;
  const bool wrapY = map.wrapY != 0 && mapHeight > 0;
  const FloorDivider columnOf(hasTiles ? tw : 1), rowOf(hasTiles ? th : 1);

  for (uint32_t mover = 0; mover < count; ++mover) {
    const uint32_t slot = grid.entries[mover].slot;
    GridBody& body = bodies_[slot];
    const Entity moverEntity{slot, slots_[slot].generation};
    s.tiles.clear();
    s.bodies.clear();
    const AxisMotion mx = motionOf(body.moveX, body.remainderX);
    const AxisMotion my = motionOf(body.moveY, body.remainderY);
    int64_t x = body.x, y = body.y;
    const int64_t w = body.width, h = body.height;
    const Box swept{mx.sum < 0 ? x + mx.step : x, my.sum < 0 ? y + my.step : y,
                    mx.sum > 0xFFFF ? x + w + mx.step : x + w, my.sum > 0xFFFF ? y + h + my.step : y + h};

    if (hasTiles) {
      int64_t c0 = columnOf(swept.x0), c1 = columnOf(swept.x1);
      int64_t r0 = rowOf(swept.y0), r1 = rowOf(swept.y1);
      if (!wrapX) c0 = std::max<int64_t>(c0, 0), c1 = std::min(c1, columns - 1);
      if (!wrapY) r0 = std::max<int64_t>(r0, 0), r1 = std::min(r1, rows - 1);
      const MapCell* cells = map.cells.data();
      const size_t cellCount = map.cells.size();
      for (int64_t r = r0; r <= r1; ++r) {
        const int64_t wr = wrapY ? wrapInto(r, rows) : r;
        for (int64_t col = c0; col <= c1; ++col) {
          const int64_t wc = wrapX ? wrapInto(col, columns) : col;
          const size_t at = size_t(wr * columns + wc);
          if (at >= cellCount) continue;
          const MapCell cell = cells[at];
          if (cell.type == 0 || !maskHas(body.mask, cell.tag)) continue;
          const Box tile{col * tw, r * th, col * tw + tw, r * th + th};
          if (overlap(tile, swept)) s.tiles.push_back({tile, int32_t(wr), int32_t(wc), int32_t(cell.tag)});
        }
      }
    }

    Offsets off;
    if (wrapX) {
      if (swept.x0 < 0) off.x[off.nx++] = -mapWidth;
      if (mapWidth < swept.x1) off.x[off.nx++] = mapWidth;
    }
    if (wrapY) {
      if (swept.y0 < 0) off.y[off.ny++] = -mapHeight;
      if (mapHeight < swept.y1) off.y[off.ny++] = mapHeight;
    }
    auto boxAt = [](const GridEntry& o, int64_t ox, int64_t oy) {
      return Box{o.x + ox, o.y + oy, o.x + ox + int64_t(o.width), o.y + oy + int64_t(o.height)};
    };
    // Bodies in sibling order, each at every offset where it overlaps the swept box.
    auto offer = [&](uint32_t other) {
      const GridEntry& o = grid.entries[other];
      if ((body.mask & o.typeBit) == 0 || other == mover) return;
      for (int i = 0; i < off.nx; ++i)
        for (int j = 0; j < off.ny; ++j) {
          Box b = boxAt(o, off.x[i], off.y[j]);
          if (overlap(b, swept)) s.bodies.push_back({b, Entity{o.slot, slots_[o.slot].generation}});
        }
    };
    if (useGrid) {
      s.candidates.clear();
      for (int i = 0; i < off.nx; ++i)
        for (int j = 0; j < off.ny; ++j) {
          const int64_t ox = off.x[i], oy = off.y[j];
          grid.visit(swept.x0 - ox, swept.y0 - oy, swept.x1 - ox, swept.y1 - oy, [&](uint32_t e) {
            const GridEntry& o = grid.entries[e];
            if ((body.mask & o.typeBit) != 0 && e != mover && overlap(boxAt(o, ox, oy), swept))
              s.candidates.push_back(e);
          });
        }
      if (s.candidates.size() > 1) {
        std::sort(s.candidates.begin(), s.candidates.end());
        // One body may be found again through another offset.
        if (!off.single()) s.candidates.erase(std::unique(s.candidates.begin(), s.candidates.end()), s.candidates.end());
      }
      for (uint32_t other : s.candidates) offer(other);
    } else {
      for (uint32_t other = 0; other < count; ++other) offer(other);
    }

    bool blockedX = false, blockedY = false;
    if (s.tiles.empty() && s.bodies.empty()) {
      x += mx.step;
      y += my.step;
    } else {
      // The sweep reaches only the way the body moves: something behind it
      // must not block it (that would drop its fraction and let the broad
      // phases disagree).
      Box sweepX{x + std::min<int64_t>(mx.step, 0), y, x + w + std::max<int64_t>(mx.step, 0), y + h};
      blockedX = resolveAxis(x, mx.step, sweepX, true, w, Box{x, y, x + w, y + h}, s.tiles, s.bodies, moverEntity, hits);
      Box sweepY{x, y + std::min<int64_t>(my.step, 0), x + w, y + h + std::max<int64_t>(my.step, 0)};
      blockedY = resolveAxis(y, my.step, sweepY, false, h, Box{x, y, x + w, y + h}, s.tiles, s.bodies, moverEntity, hits);
    }
    body.remainderX = blockedX ? 0 : mx.remainder;
    body.remainderY = blockedY ? 0 : my.remainder;
    if (wrapX) x = wrapInto(x, mapWidth);
    if (wrapY) y = wrapInto(y, mapHeight);
    body.x = int32_t(x);
    body.y = int32_t(y);
    // Later movers of the same map see this one where it is now.
    GridEntry& self = grid.entries[mover];
    if (self.x != body.x || self.y != body.y) {
      self.x = body.x;
      self.y = body.y;
      if (useGrid) grid.move(mover);
    }
    transforms_[slot].x = float(int64_t(body.x) + int64_t(body.width) / 2);
    transforms_[slot].y = float(int64_t(body.y) + int64_t(body.height) / 2);
  }
}
