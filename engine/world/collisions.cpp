// The collision pass: every body of every active map moves through the map's
// tiles and its sibling bodies, pixel by pixel where something is in the way.
// Positions are whole pixels with a 16-bit fraction carried between frames.
#include <algorithm>
#include <cstdlib>

#include "engine/world/world.h"

namespace {

using Box = CollisionBox;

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
  bool collided = false;
  for (const auto& [mapEntity, map] : gridMaps_) {
    if (!isAlive(mapEntity) || map.active != 1) continue;
    collideMap(mapEntity.index, map, hits);
    collided = true;
  }
  // The bodies moved without telling the near index.
  if (collided) near_.get().valid = 0;
}

namespace {

// A map's tiles as the pass reads them. A tile size of 0 or an empty map
// gives no tiles to collide with; wrapping needs a map size to wrap around.
struct TileLayer {
  const MapCell* cells;
  size_t cellCount;
  int64_t tw, th, columns, rows, mapWidth, mapHeight;
  bool hasTiles, wrapX, wrapY;
  FloorDivider columnOf, rowOf;

  explicit TileLayer(const GridMapComponent& map)
      : cells(map.cells.data()),
        cellCount(map.cells.size()),
        tw(map.tileWidth),
        th(map.tileHeight),
        columns(map.columns),
        rows(map.rows),
        mapWidth(columns * tw),
        mapHeight(rows * th),
        hasTiles(tw > 0 && th > 0 && columns > 0 && rows > 0),
        wrapX(map.wrapX != 0 && mapWidth > 0),
        wrapY(map.wrapY != 0 && mapHeight > 0),
        columnOf(hasTiles ? tw : 1),
        rowOf(hasTiles ? th : 1) {}

  // Whether a solid tile under the mask overlaps the swept box, for a box
  // that is not empty on a map that does not wrap: then every tile of the
  // rows and columns the box covers overlaps it, and no cell is missing.
  bool anySolid(const Box& swept, uint32_t mask) const {
    if (!hasTiles) return false;
    const int64_t c0 = std::max<int64_t>(columnOf(swept.x0), 0), c1 = std::min(columnOf(swept.x1 - 1), columns - 1);
    const int64_t r0 = std::max<int64_t>(rowOf(swept.y0), 0), r1 = std::min(rowOf(swept.y1 - 1), rows - 1);
    if (c0 > c1 || r0 > r1) return false;
    // A box of up to 2 x 2 tiles (the usual case) reads its four corners
    // without branching; a corner read twice changes nothing.
    if (c1 - c0 <= 1 && r1 - r0 <= 1) {
      const MapCell* top = cells + r0 * columns;
      const MapCell* bottom = cells + r1 * columns;
      auto solid = [mask](MapCell m) { return (m.type != 0) & ((mask >> (m.tag % 32)) & 1u); };
      return (solid(top[c0]) | solid(top[c1]) | solid(bottom[c0]) | solid(bottom[c1])) != 0;
    }
    for (int64_t r = r0; r <= r1; ++r) {
      const MapCell* row = cells + r * columns;
      for (int64_t c = c0; c <= c1; ++c)
        if (row[c].type != 0 && maskHas(mask, row[c].tag)) return true;
    }
    return false;
  }

  // Hands each solid tile under the mask that overlaps the swept box, row by
  // row, at its unwrapped place with its wrapped row and column, to `found`
  // until it returns true; true when it did.
  template <class F>
  bool visit(const Box& swept, uint32_t mask, F&& found) const {
    if (!hasTiles) return false;
    int64_t c0 = columnOf(swept.x0), c1 = columnOf(swept.x1);
    int64_t r0 = rowOf(swept.y0), r1 = rowOf(swept.y1);
    if (!wrapX) c0 = std::max<int64_t>(c0, 0), c1 = std::min(c1, columns - 1);
    if (!wrapY) r0 = std::max<int64_t>(r0, 0), r1 = std::min(r1, rows - 1);
    if (c0 > c1 || r0 > r1) return false;
    const bool direct = !wrapX && !wrapY && size_t(r1 * columns + c1) < cellCount;
    for (int64_t r = r0; r <= r1; ++r) {
      const int64_t ty0 = r * th, ty1 = ty0 + th;
      if (!(ty0 < swept.y1 && swept.y0 < ty1)) continue;
      const int64_t wr = wrapY ? wrapInto(r, rows) : r;
      // An index, not a row pointer: a map without its cells has none to offset.
      const int64_t rowStart = wr * columns;
      for (int64_t col = c0; col <= c1; ++col) {
        const int64_t wc = wrapX ? wrapInto(col, columns) : col;
        if (!direct && size_t(rowStart + wc) >= cellCount) continue;
        const MapCell cell = cells[rowStart + wc];
        if (cell.type == 0 || !maskHas(mask, cell.tag)) continue;
        const Box tile{col * tw, ty0, col * tw + tw, ty1};
        if (overlap(tile, swept) && found(TileBox{tile, int32_t(wr), int32_t(wc), int32_t(cell.tag)})) return true;
      }
    }
    return false;
  }
};

Box boxOf(const GridBody& b) { return Box{b.x, b.y, b.x + int64_t(b.width), b.y + int64_t(b.height)}; }

// Where a body may be during the pass: where it starts, stretched by its
// step the way it moves. (A sum below 0 steps at least a pixel back, one
// above 0xFFFF at least a pixel on.)
Box sweptBox(int64_t x, int64_t y, int64_t w, int64_t h, const AxisMotion& mx, const AxisMotion& my) {
  return Box{x + std::min<int64_t>(mx.step, 0), y + std::min<int64_t>(my.step, 0),
             x + w + std::max<int64_t>(mx.step, 0), y + h + std::max<int64_t>(my.step, 0)};
}

// What the pass reads of the World's per-slot arrays. Its own stores cannot
// move them.
struct PassArrays {
  GridBody* bodies;
  Transform* transforms;
  const EntitySlot* slots;
  Box boxOf(const GridEntry& e) const { return ::boxOf(bodies[e.where]); }
  Entity handleOf(const GridEntry& e) const { return Entity{e.where, slots[e.where].generation}; }
};

// The copies of the map's bodies a mover's swept box may meet.
Offsets offsetsFor(const Box& swept, const TileLayer& layer) {
  Offsets off;
  if (layer.wrapX) {
    if (swept.x0 < 0) off.x[off.nx++] = -layer.mapWidth;
    if (layer.mapWidth < swept.x1) off.x[off.nx++] = layer.mapWidth;
  }
  if (layer.wrapY) {
    if (swept.y0 < 0) off.y[off.ny++] = -layer.mapHeight;
    if (layer.mapHeight < swept.y1) off.y[off.ny++] = layer.mapHeight;
  }
  return off;
}

// Through the grid: the bodies of the mask other than the mover that, at
// one of the offsets, overlap the swept box where they now are, into the
// candidates in sibling order, each once.
void findCandidates(CollisionScratch& s, const Offsets& off, uint32_t mover, uint32_t mask, const Box& swept,
                    const PassArrays& arrays) {
  const BodyGrid& grid = s.grid;
  s.candidates.clear();
  for (int i = 0; i < off.nx; ++i)
    for (int j = 0; j < off.ny; ++j) {
      // The swept box moved by minus the offset, so the bodies are tested where they are.
      const Box at{swept.x0 - off.x[i], swept.y0 - off.y[j], swept.x1 - off.x[i], swept.y1 - off.y[j]};
      grid.visit(at, mask, mover, [&](uint32_t e) {
        if (overlap(arrays.boxOf(grid.entries[e]), at)) s.candidates.push_back(e);
        return false;
      });
    }
  if (s.candidates.size() > 1) {
    std::sort(s.candidates.begin(), s.candidates.end());
    // One body may be found again through another offset, or listed apart too.
    s.candidates.erase(std::unique(s.candidates.begin(), s.candidates.end()), s.candidates.end());
  }
}

// The bodies of the map other than the mover that overlap its swept box, in
// sibling order, each at every offset of a wrapping map where it does; found
// through the grid (unless the candidates are found already) or, in the
// siblings mode, by testing every body.
void gatherBodies(CollisionScratch& s, bool useGrid, bool found, uint32_t mover, uint32_t mask, const Box& swept,
                  const TileLayer& layer, const PassArrays& arrays) {
  const BodyGrid& grid = s.grid;
  const Offsets off = offsetsFor(swept, layer);
  auto offer = [&](uint32_t other) {
    const GridEntry& o = grid.entries[other];
    if ((mask & o.typeBit) == 0 || other == mover) return;
    const Box home = arrays.boxOf(o);
    for (int i = 0; i < off.nx; ++i)
      for (int j = 0; j < off.ny; ++j) {
        const Box b{home.x0 + off.x[i], home.y0 + off.y[j], home.x1 + off.x[i], home.y1 + off.y[j]};
        if (overlap(b, swept)) s.bodies.push_back({b, arrays.handleOf(o)});
      }
  };
  if (!useGrid) {
    // A body that kept to its swept box lies inside it: one whose swept box
    // misses the mover's is passed over without reading where it is.
    const bool unshifted = off.nx == 1 && off.ny == 1;
    for (uint32_t other = 0; other < uint32_t(grid.entries.size()); ++other)
      if (!unshifted || grid.left[other] || overlap(grid.entries[other], swept)) offer(other);
    return;
  }
  if (!found) findCandidates(s, off, mover, mask, swept, arrays);
  for (uint32_t other : s.candidates) offer(other);
}

// Whether a mover's move was blocked along each axis.
struct Blocked {
  bool x = false, y = false;
};

// Moves a body through everything in its swept box: the tiles and bodies
// there are gathered in full, then x is resolved, then y from the x reached.
Blocked moveThrough(CollisionScratch& s, const TileLayer& layer, bool useGrid, bool found, uint32_t mover,
                    uint32_t mask, const Box& swept, int64_t stepX, int64_t stepY, int64_t& x, int64_t& y,
                    int64_t w, int64_t h, Entity moverEntity, const PassArrays& arrays, HitLists& hits) {
  s.tiles.clear();
  s.bodies.clear();
  layer.visit(swept, mask, [&](const TileBox& t) {
    s.tiles.push_back(t);
    return false;
  });
  gatherBodies(s, useGrid, found, mover, mask, swept, layer, arrays);
  Blocked blocked;
  if (s.tiles.empty() && s.bodies.empty()) {
    x += stepX;
    y += stepY;
    return blocked;
  }
  // The sweep reaches only the way the body moves: something behind it
  // must not block it (that would drop its fraction and let the broad
  // phases disagree).
  Box sweepX{x + std::min<int64_t>(stepX, 0), y, x + w + std::max<int64_t>(stepX, 0), y + h};
  blocked.x = resolveAxis(x, stepX, sweepX, true, w, Box{x, y, x + w, y + h}, s.tiles, s.bodies, moverEntity, hits);
  Box sweepY{x, y + std::min<int64_t>(stepY, 0), x + w, y + h + std::max<int64_t>(stepY, 0)};
  blocked.y = resolveAxis(y, stepY, sweepY, false, h, Box{x, y, x + w, y + h}, s.tiles, s.bodies, moverEntity, hits);
  return blocked;
}

}  // namespace

// Only boxes that overlap a mover's swept box are kept for it: every box the
// mover is tested against during its move lies inside the swept box, so the
// others could never touch it.
void World::collideMap(uint32_t mapSlot, const GridMapComponent& map, HitLists& hits) {
  CollisionScratch& s = collision_.get();
  BodyGrid& grid = s.grid;
  const bool useGrid = broadPhaseMode_ == kBroadPhaseGrid;
  const PassArrays arrays{bodies_.data(), transforms_.data(), slots_.data()};

  // The map's bodies in sibling order: the movers, and what they may meet.
  grid.clear();
  GridSpan span;
  for (uint32_t c = links_[mapSlot].firstChild; c != 0; c = links_[c].nextSibling) {
    const GridBody& b = bodies_[c];
    if (slots_[c].index != c || b.present == 0) continue;
    grid.add(sweptBox(b.x, b.y, b.width, b.height, motionOf(b.moveX, b.remainderX), motionOf(b.moveY, b.remainderY)),
             1u << (b.type % 32), b.mask, c, span);
  }
  const uint32_t count = uint32_t(grid.entries.size());
  grid.left.assign(count, 0);

  const TileLayer layer(map);
  const bool wrapX = layer.wrapX, wrapY = layer.wrapY;
  const int64_t mapWidth = layer.mapWidth, mapHeight = layer.mapHeight;
  // On a map that does not wrap, most movers meet nothing: that is checked
  // first, and a mover whose swept box no other body's crosses meets no body.
  const bool quickCheck =
      useGrid && !wrapX && !wrapY && map.cells.size() >= size_t(layer.columns) * size_t(layer.rows);
  if (useGrid) grid.sort(span);
  if (quickCheck) grid.markContested();

  const GridEntry* const entries = grid.entries.data();
  for (uint32_t mover = 0; mover < count; ++mover) {
    const GridEntry& self = entries[mover];
    const uint32_t slot = self.where;
    GridBody& body = arrays.bodies[slot];
    const uint32_t mask = body.mask;
    const AxisMotion mx = motionOf(body.moveX, body.remainderX);
    const AxisMotion my = motionOf(body.moveY, body.remainderY);
    int64_t x = body.x, y = body.y;
    const int64_t w = body.width, h = body.height;
    const Box swept = sweptBox(x, y, w, h, mx, my);
    // A contested mover's bodies are found once, for the check and for its move.
    bool free = false, found = false;
    if (quickCheck && swept.x0 < swept.x1 && swept.y0 < swept.y1) {
      const bool solid = layer.anySolid(swept, mask);
      if (!solid && grid.contested[mover]) {
        findCandidates(s, Offsets{}, mover, mask, swept, arrays);
        found = true;
      }
      free = !solid && (!found || s.candidates.empty());
    }
    Blocked blocked;
    if (free) {
      x += mx.step;
      y += my.step;
    } else {
      blocked = moveThrough(s, layer, useGrid, found, mover, mask, swept, mx.step, my.step, x, y, w, h,
                            arrays.handleOf(self), arrays, hits);
    }
    body.remainderX = blocked.x ? 0 : mx.remainder;
    body.remainderY = blocked.y ? 0 : my.remainder;
    // Later movers of the same map see this one where it is now. Its move
    // kept it in its swept box; carried round a wrapping map's edge, or past
    // the end of a 32-bit position, it has left it.
    const int64_t movedX = x, movedY = y;
    if (wrapX) x = wrapInto(x, mapWidth);
    if (wrapY) y = wrapInto(y, mapHeight);
    const int32_t newX = int32_t(x), newY = int32_t(y);
    body.x = newX;
    body.y = newY;
    if (newX != movedX || newY != movedY) {
      grid.left[mover] = 1;
      if (useGrid) grid.listApart(mover, boxOf(body));
    }
    Transform& t = arrays.transforms[slot];
    t.x = float(int64_t(newX) + w / 2);
    t.y = float(int64_t(newY) + h / 2);
  }
}
