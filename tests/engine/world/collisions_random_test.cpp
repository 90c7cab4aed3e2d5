// The collision pass against its plain reading on random scenes: many maps,
// wrapping, masks and types, bodies of every size and speed, and the changes
// scripts make between frames (moves, teleports, spawns, destroys, new
// parents) and the copies the time-travel history takes. Hits, positions,
// fractions and transforms must agree frame by frame in both broad phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

#include "tests/engine/world/collision_reference.h"
#include "tests/engine/world/world_test_support.h"

using namespace world_test;

namespace {

constexpr int32_t kOnePixel = 0x10000;

struct Dice {
  std::mt19937 rng;
  explicit Dice(uint32_t seed) : rng(seed) {}
  int operator()(int n) { return n <= 1 ? 0 : int(rng() % uint32_t(n)); }
  bool chance(int oneIn) { return (*this)(oneIn) == 0; }
  int32_t move(int32_t pixels) {
    const int64_t reach = int64_t(pixels) * kOnePixel;
    return int32_t(int64_t(rng() % uint64_t(2 * reach + 1)) - reach);
  }
};

// How a scene's bodies are laid out.
enum class Layout { Spread, Crowd, Lattice, Far };

struct SceneMaps {
  std::vector<Entity> maps;
  Layout layout = Layout::Spread;
};

GridMapComponent randomMap(Dice& d) {
  GridMapComponent g;
  const uint16_t sizes[] = {8, 10, 16, 32, 7};
  g.tileWidth = sizes[d(5)];
  g.tileHeight = d.chance(4) ? sizes[d(5)] : g.tileWidth;
  g.rows = uint16_t(1 + d(24));
  g.columns = uint16_t(1 + d(24));
  g.cells.assign(size_t(g.rows) * g.columns, MapCell{});
  const int solids = d(int(g.cells.size()) / 3 + 2);
  for (int i = 0; i < solids; ++i) g.cells[size_t(d(int(g.cells.size())))] = MapCell{uint8_t(1 + d(2)), uint8_t(d(40)), 0, 0};
  if (d.chance(8)) g.cells.resize(g.cells.size() - size_t(d(int(g.cells.size()) + 1)));
  if (d.chance(25)) g.tileWidth = 0;
  if (d.chance(25)) g.rows = 0;
  g.wrapX = d.chance(3);
  g.wrapY = d.chance(3);
  g.active = d.chance(10) ? 0 : 1;
  return g;
}

void giveBody(World& w, Dice& d, Entity e, Layout layout) {
  GridBody& b = w.body(e.index);
  b.present = d.chance(15) ? 0 : 1;
  b.type = uint8_t(d.chance(10) ? d(40) : d(3));
  b.mask = d.chance(4) ? ~0u : (uint32_t(d.rng()) | 1u);
  b.width = d.chance(15) ? -d(10) : 1 + d(24);
  b.height = d.chance(15) ? -d(10) : 1 + d(24);
  switch (layout) {
    case Layout::Spread: b.x = d(480) - 80, b.y = d(480) - 80; break;
    case Layout::Crowd: b.x = 40 + d(60), b.y = 40 + d(60); break;
    case Layout::Lattice: b.x = 24 * d(12) + d(3), b.y = 24 * d(12) + d(3), b.width = b.height = 8; break;
    case Layout::Far: b.x = (d.chance(2) ? INT_MAX - 300 : INT_MIN + 100) + d(300), b.y = d(300) - 150 + (d.chance(2) ? INT_MIN / 2 : 0); break;
  }
  const int32_t speed = d.chance(10) ? 100 : d.chance(3) ? 1 : 5;
  b.moveX = d.move(speed);
  b.moveY = d.move(speed);
  b.remainderX = d.chance(4) ? int32_t(d.rng() & 0xFFFF) : 0;
  b.remainderY = d.chance(4) ? int32_t(d.rng() & 0xFFFF) : 0;
}

// Bodies are spawned first and attached in a shuffled order, after some
// slots were used and freed, so sibling order is not slot order and
// generations differ.
SceneMaps buildScene(World& w, Dice& d) {
  SceneMaps s;
  s.layout = Layout(d(4));
  for (int i = d(6); i > 0; --i) w.destroy(spawnAt(w, 0, 0));
  for (int m = 1 + d(3); m > 0; --m) {
    Entity map = spawnAt(w, 0, 0);
    w.gridMaps()[map] = randomMap(d);
    s.maps.push_back(map);
  }
  std::vector<Entity> bodies;
  for (int i = d(130); i > 0; --i) {
    Entity e = spawnAt(w, 0, 0);
    giveBody(w, d, e, s.layout);
    bodies.push_back(e);
  }
  std::shuffle(bodies.begin(), bodies.end(), d.rng);
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (d.chance(15)) continue;  // a root body: never moves
    Entity parent = d.chance(12) && i > 0 ? bodies[size_t(d(int(i)))] : s.maps[size_t(d(int(s.maps.size())))];
    w.attach(bodies[i], parent);
  }
  return s;
}

int32_t nudged(int32_t v, int32_t by) { return int32_t(std::clamp<int64_t>(int64_t(v) + by, INT_MIN, INT_MAX)); }

// What scripts do between frames, drawn from `seed` so both worlds get the same.
void scriptChanges(World& w, const SceneMaps& s, uint32_t seed) {
  Dice d(seed);
  for (uint32_t i = 1; i < w.capacity(); ++i) {
    if (!w.isAlive(w.handleAt(i))) continue;
    GridBody& b = w.body(i);
    if (d.chance(3)) b.moveX = d.move(d.chance(8) ? 60 : 4), b.moveY = d.move(4);
    if (d.chance(40)) b.x = nudged(b.x, d(200) - 100), b.y = nudged(b.y, d(200) - 100);
    if (d.chance(60)) b.present = uint8_t(1 - b.present);
    if (d.chance(60)) b.width = 1 + d(30);
  }
  for (int k = d(4); k > 0; --k) {
    Entity e = w.handleAt(uint32_t(1 + d(int(w.capacity()) - 1)));
    if (e.isNull() || std::find(s.maps.begin(), s.maps.end(), e) != s.maps.end()) continue;
    if (d.chance(2))
      w.destroy(e);
    else
      w.attach(e, s.maps[size_t(d(int(s.maps.size())))]);  // to the end of the map's bodies
  }
  for (int k = d(4); k > 0; --k) {
    Entity e = spawnAt(w, 0, 0);
    giveBody(w, d, e, s.layout);
    w.attach(e, s.maps[size_t(d(int(s.maps.size())))]);
  }
}

// Eight frames of one scene in one broad phase. Midway the pass runs on a
// copy of the World, then on a World assigned over one that collided a
// different scene, as kept frames are.
void expectSceneFollowsTheReference(uint32_t seed, uint8_t mode, size_t& hitsSeen) {
  World tested;
  Dice d(seed);
  const SceneMaps s = buildScene(tested, d);
  tested.setBroadPhaseMode(mode);
  World reference = tested;
  World warmed;
  {
    Dice other(seed + 1000);
    buildScene(warmed, other);
    HitLists unused;
    warmed.collide(unused);
  }
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 3) tested = World(tested);
    if (frame == 5) {
      warmed = tested;
      std::swap(warmed, tested);
    }
    HitLists got, want;
    tested.collide(got);
    collision_reference::collide(reference, want);
    ASSERT_EQ(got.tiles, want.tiles);
    ASSERT_EQ(got.bodies, want.bodies);
    collision_reference::expectSameMotion(tested, reference);
    if (::testing::Test::HasFatalFailure()) return;
    hitsSeen += got.tiles.size() + got.bodies.size();
    const uint32_t changes = seed * 31 + uint32_t(frame);
    scriptChanges(tested, s, changes);
    scriptChanges(reference, s, changes);
  }
}

}  // namespace

TEST(CollisionsRandom, ThreeHundredScenesFollowThePlainPassInBothBroadPhases) {
  size_t hitsSeen = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    for (uint8_t mode : {kBroadPhaseGrid, kBroadPhaseSiblings}) {
      SCOPED_TRACE(int(mode));
      expectSceneFollowsTheReference(seed, mode, hitsSeen);
      if (HasFatalFailure()) return;
    }
  }
  // The scenes are crowded enough to block many movers.
  EXPECT_GT(hitsSeen, 100000u);
}
