// The collision pass: every body of every active map moves through the map's
// tiles and its sibling bodies, pixel by pixel where something is in the way.
// Positions are whole pixels with a 16-bit fraction carried between frames.
#include <algorithm>
#include <cstdlib>

#include "engine/world.h"

namespace {

// Boxes are half-open: [x0, x1) x [y0, y1).
struct Box {
  int64_t x0, y0, x1, y1;
};

struct TileBox {
  Box box;
  int32_t row, column, tag;
};

struct BodyBox {
  Box box;
  Entity other;
};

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


// Moves `pos` along one axis by `step`, stopping at the first pixel where
// the body would touch something; true when the axis was blocked.
bool resolveAxis(int64_t& pos, int64_t step, Box sweep, bool alongX, int64_t size, const Box& body,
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
  int64_t dir = step < 0 ? -1 : 1;
  for (int64_t k = 0; k < std::abs(step); ++k) {
    int64_t candidate = pos + dir;
    Box at = body;
    if (alongX) {
      at.x0 = candidate;
      at.x1 = candidate + size;
    } else {
      at.y0 = candidate;
      at.y1 = candidate + size;
    }
    size_t before = hits.tiles.size() + hits.bodies.size();
    for (const TileBox& t : tiles)
      if (overlap(t.box, at)) hits.tiles.push_back({mover, t.row, t.column, t.tag});
    for (const BodyBox& o : bodies)
      if (overlap(o.box, at)) hits.bodies.push_back({mover, o.other});
    if (hits.tiles.size() + hits.bodies.size() != before) break;
    pos = candidate;
  }
  return true;
}

}  // namespace

// The boxes one mover may touch, kept across movers to save allocations.
struct World::CollisionScratch {
  std::vector<TileBox> tiles;
  std::vector<BodyBox> bodies;
  std::vector<int64_t> xOffsets, yOffsets;
};

void World::collide(HitLists& hits) {
  CollisionScratch scratch;
  for (const auto& [mapEntity, map] : gridMaps_) {
    if (!isAlive(mapEntity) || map.active != 1) continue;
    collideMap(mapEntity, map, hits, scratch);
  }
  near_.get().valid = 0;
}

void World::collideMap(Entity mapEntity, const GridMapComponent& map, HitLists& hits, CollisionScratch& s) {
  BodyGrid& grid = bodyGrid_.get();
  const bool useGrid = broadPhaseMode_ == kBroadPhaseGrid;
  auto hasBody = [this](uint32_t slot) { return slots_[slot].index == slot && bodies_[slot].present != 0; };
  auto boxOf = [](const GridBody& b) { return Box{b.x, b.y, int64_t(b.x) + b.width, int64_t(b.y) + b.height}; };
  const uint32_t first = slots_[mapEntity.index].firstChild.index;

  if (useGrid) {
    int64_t minX = 0, minY = 0, maxX = 1, maxY = 1, largest = 0;
    bool any = false;
    for (uint32_t c = first; c != 0; c = slots_[c].nextSibling.index) {
      if (!hasBody(c)) continue;
      Box b = boxOf(bodies_[c]);
      if (!any) {
        minX = b.x0, minY = b.y0, maxX = b.x1, maxY = b.y1;
        any = true;
      } else {
        minX = std::min(minX, b.x0), minY = std::min(minY, b.y0);
        maxX = std::max(maxX, b.x1), maxY = std::max(maxY, b.y1);
      }
      largest = std::max<int64_t>({largest, bodies_[c].width, bodies_[c].height});
    }
    int64_t cell = kBodyGridFirstCell;
    while (cell < 2 * largest && cell < 0x100000) cell *= 2;
    grid.reset(cell, minX, minY, maxX, maxY, capacity_);
    uint32_t number = 0;
    for (uint32_t c = first; c != 0; c = slots_[c].nextSibling.index) {
      grid.order[c] = number++;
      if (hasBody(c)) {
        Box b = boxOf(bodies_[c]);
        grid.insert(c, b.x0, b.y0, b.x1, b.y1);
      }
    }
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

  for (uint32_t c = first; c != 0;) {
    const uint32_t mover = c;
    if (!hasBody(mover)) {
      c = slots_[mover].nextSibling.index;
      continue;
    }
    GridBody& body = bodies_[mover];
    const Entity moverEntity{mover, slots_[mover].generation};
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
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t col = c0; col <= c1; ++col) {
          int64_t wr = wrapY ? wrapInto(r, rows) : r, wc = wrapX ? wrapInto(col, columns) : col;
          size_t at = size_t(wr * columns + wc);
          if (at >= map.cells.size()) continue;
          const MapCell& cell = map.cells[at];
          if (cell.type == 0 || !maskHas(body.mask, cell.tag)) continue;
          s.tiles.push_back({Box{col * tw, r * th, col * tw + tw, r * th + th}, int32_t(wr), int32_t(wc),
                             int32_t(cell.tag)});
        }
    }

    s.xOffsets.assign(1, 0);
    s.yOffsets.assign(1, 0);
    if (wrapX) {
      if (swept.x0 < 0) s.xOffsets.push_back(-mapWidth);
      if (mapWidth < swept.x1) s.xOffsets.push_back(mapWidth);
    }
    if (wrapY) {
      if (swept.y0 < 0) s.yOffsets.push_back(-mapHeight);
      if (mapHeight < swept.y1) s.yOffsets.push_back(mapHeight);
    }

    auto offer = [&](uint32_t other) {
      const GridBody& ob = bodies_[other];
      if (!maskHas(body.mask, ob.type) || other == mover) return;
      Entity otherEntity{other, slots_[other].generation};
      for (int64_t ox : s.xOffsets)
        for (int64_t oy : s.yOffsets)
          s.bodies.push_back({Box{ob.x + ox, ob.y + oy, ob.x + ox + int64_t(ob.width), ob.y + oy + int64_t(ob.height)},
                              otherEntity});
    };
    if (useGrid) {
      grid.beginSearch();
      for (int64_t ox : s.xOffsets)
        for (int64_t oy : s.yOffsets) grid.gather(swept.x0 - ox, swept.y0 - oy, swept.x1 - ox, swept.y1 - oy);
      if (grid.candidates.size() > 1)
        std::sort(grid.candidates.begin(), grid.candidates.end(),
                  [&](uint32_t a, uint32_t b) { return grid.order[a] < grid.order[b]; });
      for (uint32_t other : grid.candidates) offer(other);
    } else {
      for (uint32_t o = first; o != 0; o = slots_[o].nextSibling.index)
        if (hasBody(o)) offer(o);
    }

    const int64_t oldX = x, oldY = y;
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
    if (useGrid && (x != oldX || y != oldY)) {
      grid.move(mover, oldX, oldY, oldX + w, oldY + h, body.x, body.y, int64_t(body.x) + w, int64_t(body.y) + h);
    }
    transforms_[mover].x = float(int64_t(body.x) + int64_t(body.width) / 2);
    transforms_[mover].y = float(int64_t(body.y) + int64_t(body.height) / 2);
    c = slots_[mover].nextSibling.index;
  }
}
