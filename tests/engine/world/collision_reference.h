// The collision pass read plainly, for tests to hold the World's pass to:
// every sibling body is offered, every tile of the swept range is listed,
// and a blocked axis is stepped one pixel at a time. Slow on purpose; it
// shares no code with the World's pass and reads the World only through its
// public interface.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/world.h"

namespace collision_reference {

// The upper edges are exclusive. 64-bit edges let a position near the int32 limits be added to a
// size or a step without overflow.
struct Box {
  int64_t x0, y0, x1, y1;
};

// Strict comparisons mean boxes that only share an edge do not overlap. A box of zero width
// strictly inside another still does.
inline bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Division in C++ rounds towards zero, which would put pixel -1 in column 0; this gives column -1.
// The divisor must be positive.
inline int64_t floorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The result lies in [0, n) for negative values too: -1 in a map 160 wide becomes 159. n must be
// positive.
inline int64_t wrapInto(int64_t v, int64_t n) { return (v % n + n) % n; }

// Bits repeat every 32, so tag 36 is tested with the same bit as tag 4.
inline bool maskHas(uint32_t mask, uint32_t bit) { return (mask >> (bit % 32)) & 1u; }

// The box stands where the sweep meets the tile, possibly outside the map, while row and column
// name the wrapped cell and go into the hit.
struct Tile {
  Box box;
  int32_t row, column, tag;
};

struct Other {
  Box box;
  Entity entity;
};

// Children are moved one at a time in sibling order, and each result is written back before the
// next child starts. A mover therefore meets earlier siblings where they landed and later ones
// where they began.
inline void collideMap(World& w, Entity mapEntity, const GridMapComponent& map, HitLists& hits) {
  const int64_t tw = map.tileWidth, th = map.tileHeight, columns = map.columns, rows = map.rows;
  const bool hasTiles = tw > 0 && th > 0 && columns > 0 && rows > 0;
  const int64_t mapWidth = columns * tw, mapHeight = rows * th;
  const bool wrapX = map.wrapX != 0 && mapWidth > 0, wrapY = map.wrapY != 0 && mapHeight > 0;
  const std::vector<Entity> children = w.childrenOf(mapEntity.index);
  for (Entity c : children) {
    if (!w.isAlive(c) || w.body(c.index).present == 0) continue;
    GridBody& b = w.body(c.index);
    const Entity mover = w.handleAt(c.index);
    const int64_t sumX = int64_t(b.moveX) + b.remainderX, sumY = int64_t(b.moveY) + b.remainderY;
    // The shift rounds down, so a sum of -0x8000 steps -1 and leaves 0x8000 to carry.
    const int64_t stepX = sumX >> 16, stepY = sumY >> 16;
    int64_t x = b.x, y = b.y;
    const int64_t width = b.width, height = b.height;
    // The box grows only towards the motion, and to the right or down only once a whole pixel is
    // due.
    const Box swept{sumX < 0 ? x + stepX : x, sumY < 0 ? y + stepY : y, sumX > 0xFFFF ? x + width + stepX : x + width,
                    sumY > 0xFFFF ? y + height + stepY : y + height};

    std::vector<Tile> tiles;
    if (hasTiles) {
      int64_t c0 = floorDiv(swept.x0, tw), c1 = floorDiv(swept.x1, tw);
      int64_t r0 = floorDiv(swept.y0, th), r1 = floorDiv(swept.y1, th);
      if (!wrapX) c0 = std::max<int64_t>(c0, 0), c1 = std::min(c1, columns - 1);
      if (!wrapY) r0 = std::max<int64_t>(r0, 0), r1 = std::min(r1, rows - 1);
      for (int64_t r = r0; r <= r1; ++r)
        for (int64_t col = c0; col <= c1; ++col) {
          // The box keeps the unwrapped column while the cell comes from the wrapped one, so a
          // long sweep over a narrow map can list one cell at several places.
          const int64_t wr = wrapY ? wrapInto(r, rows) : r, wc = wrapX ? wrapInto(col, columns) : col;
          const size_t at = size_t(wr * columns + wc);
          if (at >= map.cells.size()) continue;  // a map short of cells has no tiles there
          const MapCell cell = map.cells[at];
          if (cell.type == 0 || !maskHas(b.mask, cell.tag)) continue;
          tiles.push_back({{col * tw, r * th, col * tw + tw, r * th + th}, int32_t(wr), int32_t(wc), cell.tag});
        }
    }

    // The unshifted copy comes first, then the one a map to the left, then to the right; this
    // order shows in the recorded hits.
    std::vector<int64_t> offX{0}, offY{0};
    if (wrapX) {
      if (swept.x0 < 0) offX.push_back(-mapWidth);
      if (mapWidth < swept.x1) offX.push_back(mapWidth);
    }
    if (wrapY) {
      if (swept.y0 < 0) offY.push_back(-mapHeight);
      if (mapHeight < swept.y1) offY.push_back(mapHeight);
    }
    std::vector<Other> others;
    for (Entity o : children) {
      if (!w.isAlive(o) || o.index == c.index) continue;
      const GridBody& ob = w.body(o.index);
      // Only the mover's mask is asked; the other body's mask plays no part.
      if (ob.present == 0 || !maskHas(b.mask, ob.type)) continue;
      for (int64_t dx : offX)
        for (int64_t dy : offY)
          others.push_back({{ob.x + dx, ob.y + dy, ob.x + dx + ob.width, ob.y + dy + ob.height}, w.handleAt(o.index)});
    }

    auto touches = [&](const Box& s) {
      for (const Tile& t : tiles)
        if (overlap(t.box, s)) return true;
      for (const Other& o : others)
        if (overlap(o.box, s)) return true;
      return false;
    };
    // One axis: free when its sweep (only the way the body moves) touches
    // nothing, else one pixel at a time until a position records hits.
    auto resolve = [&](bool alongX) {
      // A reference, so the y sweep starts from the x already reached.
      int64_t& pos = alongX ? x : y;
      const int64_t step = alongX ? stepX : stepY;
      const Box sweep = alongX ? Box{x + std::min<int64_t>(stepX, 0), y, x + width + std::max<int64_t>(stepX, 0), y + height}
                               : Box{x, y + std::min<int64_t>(stepY, 0), x + width, y + height + std::max<int64_t>(stepY, 0)};
      // The sweep includes the starting box, so a body that already overlaps something counts as
      // blocked even when its step is zero. The loop below then does not run, and no hit is
      // recorded.
      if (!touches(sweep)) {
        pos += step;
        return false;
      }
      const int64_t dir = step < 0 ? -1 : 1;
      for (int64_t k = 0; k < (step < 0 ? -step : step); ++k) {
        const int64_t at = pos + dir;
        const Box there = alongX ? Box{at, y, at + width, y + height} : Box{x, at, x + width, at + height};
        bool hit = false;
        for (const Tile& t : tiles)
          if (overlap(t.box, there)) hits.tiles.push_back({mover, t.row, t.column, t.tag}), hit = true;
        for (const Other& o : others)
          if (overlap(o.box, there)) hits.bodies.push_back({mover, o.entity}), hit = true;
        // Everything touching this position has been recorded by now, and pos still holds the last
        // free pixel.
        if (hit) break;
        pos = at;
      }
      return true;
    };
    bool blockedX = false, blockedY = false;
    if (tiles.empty() && others.empty()) {
      x += stepX;
      y += stepY;
    } else {
      blockedX = resolve(true);
      blockedY = resolve(false);
    }
    // The low 16 bits complete the rounded-down step, so they are never negative; a blocked axis
    // loses its fraction.
    b.remainderX = blockedX ? 0 : int32_t(sumX & 0xFFFF);
    b.remainderY = blockedY ? 0 : int32_t(sumY & 0xFFFF);
    if (wrapX) x = wrapInto(x, mapWidth);
    if (wrapY) y = wrapInto(y, mapHeight);
    // Narrowing carries a position past the int32 limit round to the other end, where later
    // siblings meet it.
    b.x = int32_t(x);
    b.y = int32_t(y);
    w.transform(c.index).x = float(int64_t(b.x) + width / 2);
    w.transform(c.index).y = float(int64_t(b.y) + height / 2);
  }
}

inline void collide(World& w, HitLists& hits) {
  for (const auto& [mapEntity, map] : w.gridMaps()) {
    if (!w.isAlive(mapEntity) || map.active != 1) continue;
    collideMap(w, mapEntity, map, hits);
  }
}

// What a pass changes, compared slot by slot: positions, carried fractions
// and the transforms that follow the bodies.
inline void expectSameMotion(const World& a, const World& b) {
  // An ASSERT here leaves only this function, so callers check for a fatal failure themselves.
  ASSERT_EQ(a.capacity(), b.capacity());
  for (uint32_t i = 1; i < a.capacity(); ++i) {
    SCOPED_TRACE(i);
    const GridBody &p = a.body(i), &q = b.body(i);
    ASSERT_EQ(p.x, q.x);
    ASSERT_EQ(p.y, q.y);
    ASSERT_EQ(p.remainderX, q.remainderX);
    ASSERT_EQ(p.remainderY, q.remainderY);
    ASSERT_EQ(a.transform(i).x, b.transform(i).x);
    ASSERT_EQ(a.transform(i).y, b.transform(i).y);
  }
}

}  // namespace collision_reference
