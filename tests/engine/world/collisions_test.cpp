// The collision pass: fixed-point motion, stopping at tiles and bodies, the
// hits it records, wrapping maps, and both broad phases giving the same hits.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/world/collision_reference.h"
#include "tests/engine/world/world_test_support.h"

using namespace world_test;

namespace {

constexpr int32_t kOne = 0x10000;  // one pixel in 16.16 fixed point

// A World with one map, whose bodies are direct children of it. The order in which a test creates
// them is their sibling order, and so the order in which they move.
struct MapScene {
  World w;
  Entity map;
  MapScene(uint16_t rows, uint16_t columns, uint16_t tile = 16) {
    map = spawnAt(w, 0, 0);
    GridMapComponent& m = w.gridMaps()[map];
    m.rows = rows;
    m.columns = columns;
    m.tileWidth = m.tileHeight = tile;
    m.cells.assign(size_t(rows) * columns, MapCell{});
  }
  GridMapComponent& grid() { return w.gridMaps()[map]; }
  // Cells are stored row by row. Row and column must lie inside the map, as nothing checks them
  // here.
  void solid(int row, int column, uint8_t tag = 0) { grid().cells[size_t(row) * grid().columns + column] = {1, tag, 0, 0}; }
  // Position and size are in whole pixels, while the moves are in 16.16 fixed point. The default
  // mask meets tiles and bodies of whatever tag or type.
  Entity body(int32_t x, int32_t y, int32_t width, int32_t height, int32_t moveX = 0, int32_t moveY = 0,
              uint32_t mask = 0xFFFFFFFFu, uint8_t type = 0) {
    Entity e = spawnAt(w, 0, 0);
    EXPECT_TRUE(w.attach(e, map));
    GridBody& b = w.body(e.index);
    b.present = 1;
    b.type = type;
    b.mask = mask;
    b.x = x, b.y = y, b.width = width, b.height = height;
    b.moveX = moveX, b.moveY = moveY;
    return e;
  }
  // The list is fresh on each call, so it holds one frame's hits. Moves stay set on the bodies,
  // and calling this again repeats them.
  HitLists step() {
    HitLists hits;
    w.collide(hits);
    return hits;
  }
};

}  // namespace

TEST(Collisions, FractionalMoveCarriesTheRemainder) {
  MapScene s(4, 4);
  // One and a half pixels a frame: the first frame steps 1 and carries a half, the second adds up
  // to 2 whole pixels, and so on in pairs. Six frames make 9 with nothing carried, and the seventh
  // leaves a half again.
  Entity e = s.body(0, 0, 8, 8, kOne + kOne / 2);
  const int32_t expectedX[] = {1, 3, 4, 6, 7, 9};
  for (int32_t x : expectedX) {
    s.step();
    EXPECT_EQ(s.w.body(e.index).x, x);
  }
  EXPECT_EQ(s.w.body(e.index).remainderX, 0);
  s.step();
  EXPECT_EQ(s.w.body(e.index).remainderX, 0x8000);
}

TEST(Collisions, NegativeHalfPixelStepsMinusOne) {
  MapScene s(4, 4);
  Entity e = s.body(10, 10, 4, 4, -kOne / 2);
  // Minus a half rounds down to -1 with a half carried forward. On the next frame the two halves
  // cancel, so the body stays at 9.
  s.step();
  EXPECT_EQ(s.w.body(e.index).x, 9);
  EXPECT_EQ(s.w.body(e.index).remainderX, 0x8000);
  s.step();
  EXPECT_EQ(s.w.body(e.index).x, 9);
  EXPECT_EQ(s.w.body(e.index).remainderX, 0);
}

TEST(Collisions, WhatIsBehindABodyDoesNotSlowOrSpeedIt) {
  MapScene s(4, 10);
  s.solid(0, 5);  // a wall at x 80..96, right behind the body
  // The body spans 72..80 and shares an edge with the wall. If the wall counted as a contact, the
  // carried half would be cleared on each frame, and the body would move every frame instead of
  // every second one.
  Entity e = s.body(72, 0, 8, 8, -kOne / 2);
  const int32_t expectedX[] = {71, 71, 70, 70, 69, 69};
  for (int32_t x : expectedX) {
    HitLists hits = s.step();
    EXPECT_TRUE(hits.tiles.empty());
    EXPECT_EQ(s.w.body(e.index).x, x);
  }
}

TEST(Collisions, FallingBodyStopsOnTheFloorAndKeepsMovingSideways) {
  MapScene s(10, 10);
  for (int c = 0; c < 10; ++c) s.solid(5, c, 3);
  // The bottom starts at 78 and the floor's top is at 80, so only 2 of the 5 pixels are free. The
  // extra 123 is a fraction of a pixel that the blocked axis must drop.
  Entity e = s.body(20, 70, 8, 8, 2 * kOne, 5 * kOne + 123);
  HitLists hits = s.step();
  const GridBody& b = s.w.body(e.index);
  EXPECT_EQ(b.y + b.height, 80);  // bottom on the floor's top edge
  EXPECT_EQ(b.x, 22);
  EXPECT_EQ(b.remainderY, 0);
  ASSERT_EQ(hits.tiles.size(), 1u);  // 22..30 lies within column 1
  EXPECT_EQ(hits.tiles[0], (TileHit{e, 5, 1, 3}));
  // The transform follows the body's centre.
  EXPECT_EQ(s.w.transform(e.index).x, 26.0f);
  EXPECT_EQ(s.w.transform(e.index).y, 76.0f);
}

TEST(Collisions, OneTileHitPerTouchedFloorTile) {
  MapScene s(10, 10);
  for (int c = 0; c < 10; ++c) s.solid(5, c);
  Entity e = s.body(12, 70, 8, 8, 0, 4 * kOne);  // spans columns 0 and 1
  HitLists hits = s.step();
  ASSERT_EQ(hits.tiles.size(), 2u);
  // Both tiles touch the body at the same pixel, and they are listed by column.
  EXPECT_EQ(hits.tiles[0], (TileHit{e, 5, 0, 0}));
  EXPECT_EQ(hits.tiles[1], (TileHit{e, 5, 1, 0}));
  EXPECT_EQ(s.w.body(e.index).y, 72);
  EXPECT_TRUE(hits.bodies.empty());
}

TEST(Collisions, MovingIntoACornerHitsOnBothAxes) {
  MapScene s(4, 4);
  s.solid(0, 1, 1);  // a wall to the right
  s.solid(1, 0, 2);  // a floor below
  // The x axis goes first: the right edge moves from 14 to 16 and stops at the wall. The y axis
  // then does the same with the floor, which is why the wall's hit comes first in the list.
  Entity e = s.body(6, 6, 8, 8, 4 * kOne, 4 * kOne);
  HitLists hits = s.step();
  ASSERT_EQ(hits.tiles.size(), 2u);
  EXPECT_EQ(hits.tiles[0], (TileHit{e, 0, 1, 1}));
  EXPECT_EQ(hits.tiles[1], (TileHit{e, 1, 0, 2}));
  EXPECT_EQ(s.w.body(e.index).remainderX, 0);
  EXPECT_EQ(s.w.body(e.index).remainderY, 0);
  EXPECT_EQ(s.w.body(e.index).x, 8);
  EXPECT_EQ(s.w.body(e.index).y, 8);
}

TEST(Collisions, AFastBodyStopsAtTheFirstThingAlongItsWayAndHitsAllThatTouchItThere) {
  struct Case {
    const char* what;
    int32_t x, move;
    // When blocked, this is the obstacle's near edge, less the mover's 8 pixels if it goes right:
    // 160 - 8 = 152, or 176 itself when coming from the right.
    int32_t stopX;
  };
  // Walls: tiles at columns 10 and 40 (x 160..176 and 640..656), a body at x 400..410.
  const Case cases[] = {
      {"right into the tile", 20, 300 * kOne, 152},
      {"right from between, into the body", 200, 600 * kOne, 392},
      {"left from between, into the tile", 380, -500 * kOne, 176},
      {"left from past the far wall, into it", 900, -800 * kOne, 656},
      {"right, nothing in reach", 180, 150 * kOne, 330},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapScene s(4, 60);
    s.solid(1, 10, 4);
    s.solid(1, 40, 6);
    Entity wall = s.body(400, 16, 10, 16);
    s.body(400, 40, 10, 8);  // below the mover's row: never touched
    // The mover covers y 20..28, inside row 1 (16..32), where both tiles and the wall body stand.
    Entity e = s.body(c.x, 20, 8, 8, c.move);
    HitLists hits = s.step();
    EXPECT_EQ(s.w.body(e.index).x, c.stopX);
    // The moves are whole pixels, so arriving at the full distance means nothing was in the way.
    // That also leaves no remainder in the free case.
    bool moved = c.stopX == c.x + c.move / kOne;
    EXPECT_EQ(s.w.body(e.index).remainderX, 0);
    // The obstacles stand far apart, so a blocked mover touches exactly one of them, a tile or the
    // wall.
    EXPECT_EQ(hits.tiles.size() + hits.bodies.size(), moved ? 0u : 1u);
    for (const BodyHit& h : hits.bodies) EXPECT_EQ(h, (BodyHit{e, wall}));
  }
}

TEST(Collisions, OverlappingWithoutMovingRecordsNoHitButClearsRemainders) {
  MapScene s(4, 4);
  s.solid(0, 0);
  Entity e = s.body(4, 4, 8, 8);
  // A quarter pixel is too little for a step, so the body is tested where it stands. The overlap
  // blocks the axis and clears the fraction, but a hit needs a pixel of motion.
  s.w.body(e.index).remainderX = 0x4000;
  s.w.body(e.index).remainderY = 0x4000;
  HitLists hits = s.step();
  EXPECT_TRUE(hits.tiles.empty());
  EXPECT_EQ(s.w.body(e.index).remainderX, 0);
  EXPECT_EQ(s.w.body(e.index).remainderY, 0);
  EXPECT_EQ(s.w.body(e.index).x, 4);
}

TEST(Collisions, TilesOutsideTheMaskAreOpen) {
  MapScene s(4, 4);
  s.solid(0, 1, 4);
  // The mask has each bit set except 4, the tile's tag, so the body ends up on the very spot where
  // the tile stands.
  Entity e = s.body(0, 0, 8, 8, 16 * kOne, 0, ~(1u << 4));
  HitLists hits = s.step();
  EXPECT_TRUE(hits.tiles.empty());
  EXPECT_EQ(s.w.body(e.index).x, 16);
}

TEST(Collisions, WrappingMapCarriesBodiesAround) {
  MapScene s(2, 10);
  s.grid().wrapX = 1;
  // Ten columns of 16 pixels make 160, so 158 + 4 = 162 comes back as 2.
  Entity e = s.body(158, 0, 1, 1, 4 * kOne);
  s.step();
  EXPECT_EQ(s.w.body(e.index).x, 2);
}

TEST(Collisions, BodiesMeetAcrossTheWrappedEdge) {
  MapScene s(2, 10);
  s.grid().wrapX = 1;
  // The right body's copy spans -10..-1. The mover may go from 1 to -1, but one more pixel would
  // overlap the copy, so it takes only two of its three steps.
  Entity left = s.body(1, 0, 4, 4, -3 * kOne);
  Entity right = s.body(150, 0, 9, 4);  // reaches x = 158, one pixel short of the edge
  HitLists hits = s.step();
  ASSERT_EQ(hits.bodies.size(), 1u);
  EXPECT_EQ(hits.bodies[0], (BodyHit{left, right}));
  // Stopped at -1, against the right body's copy one map width to the left.
  EXPECT_EQ(s.w.body(left.index).x, 159);
}

TEST(Collisions, ABodyCarriedPastTheEndOfAPositionIsMetWhereItLands) {
  MapScene s(1, 1);
  // Created first, so it moves first, and the later body must meet it at its new place at the
  // other end of the range. It then covers up to INT32_MIN + 13, which stops the later body three
  // pixels short of its full move.
  Entity far = s.body(INT32_MAX - 4, 0, 8, 8, 10 * kOne);  // ends at INT32_MIN + 5
  Entity later = s.body(INT32_MIN + 20, 0, 8, 8, -10 * kOne);
  // These bodies stand 40 apart and all move 10 pixels the same way, so they add no hits to the
  // single one expected.
  for (int i = 0; i < 40; ++i) s.body(i * 40, 100, 8, 8, 10 * kOne);  // a crowd elsewhere
  // The copy is taken before the step, so both passes start from the same state.
  World plain = s.w;
  HitLists want;
  collision_reference::collide(plain, want);
  ASSERT_EQ(want.bodies.size(), 1u);
  EXPECT_EQ(want.bodies[0], (BodyHit{later, far}));
  HitLists hits = s.step();
  EXPECT_EQ(hits.bodies, want.bodies);
  EXPECT_EQ(s.w.body(far.index).x, plain.body(far.index).x);
  EXPECT_EQ(s.w.body(later.index).x, plain.body(later.index).x);
}

TEST(Collisions, BodiesOfOtherTypesPassAndAMoverNeverHitsItself) {
  MapScene s(4, 8);
  // The mover's type 2 is in its own mask, so only leaving itself out keeps it from being stopped
  // by its own box.
  Entity mover = s.body(0, 0, 8, 8, 20 * kOne, 0, 1u << 2, 2);
  Entity ghost = s.body(12, 0, 8, 8, 0, 0, 0xFFFFFFFFu, 5);
  HitLists hits = s.step();
  EXPECT_TRUE(hits.bodies.empty());
  EXPECT_EQ(s.w.body(mover.index).x, 20);
  // The same layout with a wall of the mover's type stops it.
  s.w.body(ghost.index).type = 2;
  // The first step carried it past the other body, so it is put back. The body at 12 now stops its
  // 8-pixel width at 4.
  s.w.body(mover.index).x = 0;
  hits = s.step();
  ASSERT_EQ(hits.bodies.size(), 1u);
  EXPECT_EQ(hits.bodies[0], (BodyHit{mover, ghost}));
  EXPECT_EQ(s.w.body(mover.index).x, 4);
}

TEST(Collisions, BodiesOutsideAnActiveMapNeverMove) {
  MapScene s(4, 4);
  Entity loose = spawnAt(s.w, 0, 0);
  // Present and moving one pixel a frame on both axes, so it would show a change if the pass
  // visited it.
  s.w.body(loose.index) = GridBody{1, 0, {}, ~0u, 0, 0, 8, 8, kOne, kOne, 0, 0};
  // Its parent is a body, not the map, and only direct children of a map are moved.
  Entity grandchild = spawnAt(s.w, 0, 0);
  Entity inner = s.body(0, 0, 8, 8, kOne, 0);
  ASSERT_TRUE(s.w.attach(grandchild, inner));
  s.w.body(grandchild.index) = s.w.body(loose.index);
  // With the map inactive even its direct child stays put; turning it on again moves that child
  // and neither of the others.
  s.grid().active = 0;
  s.step();
  EXPECT_EQ(s.w.body(inner.index).x, 0);
  s.grid().active = 1;
  s.step();
  EXPECT_EQ(s.w.body(inner.index).x, 1);
  EXPECT_EQ(s.w.body(loose.index).x, 0);
  EXPECT_EQ(s.w.body(grandchild.index).x, 0);
}

TEST(Collisions, DegenerateMapsGiveNoTilesAndNoCrash) {
  struct Case {
    const char* what;
    uint16_t rows, columns, tileWidth, tileHeight;
    // Set apart from rows * columns so that a map can hold fewer cells than its size calls for.
    size_t cells;
    uint8_t wrap;
  };
  const Case cases[] = {
      {"tile width 0", 4, 4, 0, 16, 16, 0},
      {"tile height 0 on a wrapping map", 4, 4, 16, 0, 16, 1},
      {"no rows or columns", 0, 0, 16, 16, 0, 1},
      {"fewer cells than rows x columns", 4, 4, 16, 16, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Entity map = spawnAt(w, 0, 0);
    GridMapComponent& m = w.gridMaps()[map];
    m.rows = c.rows, m.columns = c.columns, m.tileWidth = c.tileWidth, m.tileHeight = c.tileHeight;
    m.cells.assign(c.cells, MapCell{1, 0, 0, 0});
    // Wrapping with a zero width or height would mean a remainder by zero, which the pass has to
    // avoid.
    m.wrapX = m.wrapY = c.wrap;
    Entity e = spawnAt(w, 0, 0);
    ASSERT_TRUE(w.attach(e, map));
    w.body(e.index) = GridBody{1, 0, {}, ~0u, 40, 40, 8, 8, 3 * kOne, -3 * kOne, 0, 0};
    HitLists hits;
    w.collide(hits);
    // Without tiles the body moves freely from 40 to 43. The map short of cells is run only to
    // show that reading past its cells does not happen, so its result is not compared.
    if (c.cells == 0 || c.tileWidth == 0 || c.tileHeight == 0) {
      EXPECT_TRUE(hits.tiles.empty());
      EXPECT_EQ(w.body(e.index).x, 43);
    }
  }
}

TEST(Collisions, CollidingLeavesTheNearIndexInvalid) {
  MapScene s(2, 2);
  std::vector<Entity> out;
  // The query builds the index, which the next line confirms; otherwise the check after the step
  // would prove nothing.
  s.w.near(0, 0, 1, QuerySpec{}, out);
  ASSERT_EQ(s.w.nearIndex().valid, 1);
  s.step();
  // The scene has no bodies, so the index is dropped by the pass itself and not because something
  // moved.
  EXPECT_EQ(s.w.nearIndex().valid, 0);
}

namespace {

// What a random scene for comparing the broad phases is made of.
struct BroadPhaseScene {
  const char* what;
  uint16_t tile;
  int32_t smallestSide;  // bodies' sides are drawn from [smallestSide, smallestSide + 30)
  int32_t speed;         // whole pixels a frame at most, either way
  size_t missingCells;   // cells the map lacks at its end
};

// Runs the scene in both broad phases for eight frames: the hits, positions
// and carried fractions must agree frame by frame.
void expectBothBroadPhasesAgree(const BroadPhaseScene& scene) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    MapScene s(20, 20, scene.tile);
    // Seeds 1 and 5 wrap only sideways, 6 only vertically, 3 both ways, and 2 and 4 not at all.
    s.grid().wrapX = seed % 2;
    s.grid().wrapY = seed % 3 == 0;
    // Draws go into named locals: a call's arguments are worked out in
    // another order by another compiler.
    for (int i = 0; i < 40; ++i) {
      const int row = int(rng() % 20), column = int(rng() % 20);
      const uint8_t tag = uint8_t(rng() % 4);
      // A cell drawn twice keeps the later tag, so there may be fewer than 40 solid tiles.
      s.solid(row, column, tag);
    }
    s.grid().cells.resize(s.grid().cells.size() - scene.missingCells);
    // Twice the speed, because half is subtracted again below: speed 6 gives moves from -6 up to
    // just under 6 pixels, fractions included.
    const int32_t reach = 2 * scene.speed * kOne;
    for (int i = 0; i < 120; ++i) {
      int32_t width = scene.smallestSide + int32_t(rng() % 30);
      // Heights vary less than widths: a smallest side of 2 gives 2 to 13, and -6 gives -6 to 5.
      int32_t height = scene.smallestSide + int32_t(rng() % 12);
      const int32_t x = int32_t(rng() % 320), y = int32_t(rng() % 320);
      const int32_t moveX = int32_t(rng() % reach) - reach / 2, moveY = int32_t(rng() % reach) - reach / 2;
      // Bit 0 is set in each mask, so bodies of type 0 and tiles of tag 0 block every mover and
      // the scene is sure to have obstacles.
      const uint32_t mask = uint32_t(rng()) | 1u;
      const uint8_t type = uint8_t(rng() % 3);
      s.body(x, y, width, height, moveX, moveY, mask, type);
    }
    // Both copies start from the same scene. This one keeps the mode a World starts with, and only
    // the other is switched.
    World gridWorld = s.w;
    World siblingWorld = s.w;
    siblingWorld.setBroadPhaseMode(kBroadPhaseSiblings);
    size_t total = 0;
    for (int frame = 0; frame < 8; ++frame) {
      HitLists a, b;
      gridWorld.collide(a);
      siblingWorld.collide(b);
      // Vectors are compared element by element, so the order of the hits has to agree as well as
      // their content.
      ASSERT_EQ(a.tiles, b.tiles);
      ASSERT_EQ(a.bodies, b.bodies);
      total += a.bodies.size();
      collision_reference::expectSameMotion(gridWorld, siblingWorld);
      // A fatal failure in the helper returns only from the helper; without this check the
      // remaining frames would repeat the same difference.
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Two passes that record nothing would agree as well, so each seed must give at least one body
    // hit.
    EXPECT_GT(total, 0u);
  }
}

}  // namespace

TEST(Collisions, BothBroadPhasesGiveTheSameHitsInTheSameOrder) {
  const BroadPhaseScene scenes[] = {
      {"small bodies on 16-pixel tiles", 16, 2, 6, 0},
      {"tiles of 10 pixels, not a power of two", 10, 2, 6, 0},
      {"bodies of zero or negative size among the rest", 16, -6, 6, 0},
      {"fast bodies crossing many cells", 16, 2, 90, 0},
      {"a map missing its last cells", 16, 2, 6, 7},
  };
  for (const BroadPhaseScene& scene : scenes) {
    SCOPED_TRACE(scene.what);
    // A failure ends only this scene's run; the later scenes are still tried, and the trace names
    // the one that failed.
    expectBothBroadPhasesAgree(scene);
  }
}
