// world.near across the Engine's frames: the near index is kept from frame
// to frame, so every way an entity moves (a script's writes, tweens,
// oscillations and spins, parenting, spawns and destroys, bodies stepped by
// their map, a kept World put back) must reach it. Each query is checked
// against a test of every live entity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

struct Lcg {
  uint32_t state = 12345;
  uint32_t next() { return state = state * 1664525u + 1013904223u; }
  float unit() { return float(next() >> 8) / float(1u << 24); }
};

// Every live entity within the radius by its world position, nearest first,
// ties by slot.
std::vector<Entity> nearByTestingAll(const World& w, float x, float y, float radius) {
  struct Found {
    double d2;
    Entity e;
  };
  std::vector<Found> found;
  const double r2 = double(radius) * double(radius);
  for (uint32_t slot = 1; slot < w.capacity(); ++slot) {
    const Entity e = w.handleAt(slot);
    if (e.isNull()) continue;
    const Point2 p = w.worldPosition(slot);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    const double dx = double(p.x) - x, dy = double(p.y) - y;
    const double d2 = dx * dx + dy * dy;
    if (r2 >= d2) found.push_back({d2, e});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.d2 != b.d2 ? a.d2 < b.d2 : a.e.index < b.e.index;
  });
  std::vector<Entity> out;
  for (const Found& f : found) out.push_back(f.e);
  return out;
}

struct Game {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine{&platform};
  Lcg random;
  std::vector<Entity> movers;

  // The draws of a call go into named locals first, in this order: another
  // compiler works a call's arguments out in another order.
  Entity spawnSomewhere() {
    const float x = random.unit() * 200, y = random.unit() * 120;
    return spawnAt(x, y);
  }
  void checkSomewhere(float least, float most) {
    const float x = random.unit() * 200, y = random.unit() * 120, radius = least + random.unit() * most;
    checkQuery(x, y, radius);
  }
  int queries = 0;

  // With bodies, the World's step moves them and the near index is built
  // afresh every frame; without, it is kept from frame to frame and rebuilt
  // from its own entries.
  explicit Game(bool withBodies = true) {
    World& w = engine.world;
    // A map whose bodies the World's step moves.
    Entity map = w.spawn(0);
    GridMapComponent& grid = w.gridMaps()[map];
    grid.rows = grid.columns = 16;
    grid.tileWidth = grid.tileHeight = 16;
    grid.cells.assign(256, MapCell{});
    for (int k = 0; k < (withBodies ? 4 : 0); ++k) {
      Entity body = w.spawn(0);
      EXPECT_TRUE(w.attach(body, map));
      GridBody& b = w.body(body.index);
      b.present = 1;
      b.x = 10 * k;
      b.width = b.height = 8;
      b.moveX = 0x10000 * (k + 1);
      b.moveY = 0x8000;
    }
    for (int k = 0; k < 600; ++k) movers.push_back(spawnSomewhere());
    // Parents that turn, scale and move, carrying children.
    for (int k = 0; k < 40; ++k) EXPECT_TRUE(w.attach(movers[size_t(k) + 40], movers[size_t(k)]));
    for (int k = 0; k < 10; ++k) {
      w.startOscillation(Oscillation{movers[size_t(k)], kPropertyRotation, 1, 0, 0, 90, 0});
      w.startOscillation(Oscillation{movers[size_t(k) + 10], kPropertyX, 0, 50, 30, 2, 0});
      w.startOscillation(Oscillation{movers[size_t(k) + 20], kPropertyScaleX, 0, 1, 0.5f, 3, 0});
      Tween tween;
      tween.entity = movers[size_t(k) + 100];
      tween.property = kPropertyY;
      tween.end = 150;
      tween.duration = 0.5f;
      tween.flags = kTweenStartFromCurrent;
      w.startTween(tween);
    }
    runtime.onBeginFrame = [this] { scriptUpdate(); };
    engine.setRuntime(&runtime);
    testing::internal::CaptureStdout();
    engine.start();
    testing::internal::GetCapturedStdout();
  }
  ~Game() { engine.setRuntime(nullptr); }

  Entity spawnAt(float x, float y) {
    Entity e = engine.world.spawn(1);
    Transform& t = engine.world.transform(e.index);
    t.x = x;
    t.y = y;
    return e;
  }

  // As the host does for a script's `e.x = ...`.
  void moveBy(Entity e, float dx, float dy) {
    Transform& t = engine.world.transform(e.index);
    t.x += dx;
    t.y += dy;
    if (t.x > 200) t.x = 0;
    engine.world.markMoved(e);
  }

  void checkQuery(float x, float y, float radius) {
    std::vector<Entity> got;
    engine.world.near(x, y, radius, QuerySpec{}, got);
    EXPECT_EQ(got, nearByTestingAll(engine.world, x, y, radius)) << "at " << x << ", " << y << " r " << radius;
    ++queries;
  }

  // A script's update: moves, some far, queries between them, a spawn, a
  // destroy and a change of parent now and then.
  void scriptUpdate() {
    World& w = engine.world;
    for (size_t k = 0; k < movers.size(); ++k) {
      if (!w.isAlive(movers[k])) movers[k] = spawnSomewhere();
      const bool far = random.next() % 16 == 0;
      const float dx = far ? random.unit() * 80 : random.unit() * 2;
      const float dy = far ? random.unit() * 50 : random.unit();
      moveBy(movers[k], dx, dy);
      if (k % 50 == 0) checkSomewhere(1, 20);
    }
    w.destroy(movers[200 + random.next() % 100]);
    const Entity child = movers[300 + random.next() % 100];
    if (random.next() % 2 == 0) w.detach(child);
    else w.attach(child, movers[random.next() % 10]);
    checkQuery(100, 60, 30);
  }

  void frame() {
    engine.update(InputSnapshot{}, nullptr);
    for (int k = 0; k < 5; ++k) checkSomewhere(2, 40);
  }
};

}  // namespace

TEST(EngineNear, QueriesOverFramesOfMovesTweensParentsAndAKeptWorldPutBackFindWhatATestOfAllFinds) {
  Game g;
  for (int f = 0; f < 20; ++f) g.frame();
  const World kept = g.engine.world;
  const std::vector<Entity> keptMovers = g.movers;
  for (int f = 0; f < 10; ++f) g.frame();
  // Back to the kept frame, as going back in time puts its World in place.
  g.engine.world = kept;
  g.movers = keptMovers;
  for (int f = 0; f < 20; ++f) g.frame();
  EXPECT_GT(g.queries, 50 * 14);
  EXPECT_FALSE(g.engine.runtimeFailed);
}

TEST(EngineNear, QueriesOverFramesOfAKeptIndexRebuiltFromItselfFindWhatATestOfAllFinds) {
  Game g(false);
  for (int f = 0; f < 20; ++f) g.frame();
  const uint32_t rebuilds = g.engine.world.nearIndex().rebuildCount;
  const World kept = g.engine.world;
  const std::vector<Entity> keptMovers = g.movers;
  for (int f = 0; f < 10; ++f) g.frame();
  // Every entity moves every frame: the index is rebuilt about once a frame, from its entries.
  EXPECT_GT(g.engine.world.nearIndex().rebuildCount, rebuilds + 5);
  g.engine.world = kept;
  g.movers = keptMovers;
  for (int f = 0; f < 20; ++f) g.frame();
  EXPECT_GT(g.queries, 50 * 14);
  EXPECT_FALSE(g.engine.runtimeFailed);
}

TEST(EngineNear, AFrameKeepsTheNearIndexWhenNoMapMovedItsBodies) {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine{&platform};
  for (int k = 0; k < 100; ++k) engine.world.spawn(1);
  std::vector<Entity> out;
  engine.world.near(0, 0, 1, QuerySpec{}, out);
  const uint32_t rebuilds = engine.world.nearIndex().rebuildCount;
  engine.setRuntime(&runtime);
  testing::internal::CaptureStdout();
  engine.start();
  testing::internal::GetCapturedStdout();
  for (int f = 0; f < 3; ++f) {
    engine.update(InputSnapshot{}, nullptr);
    engine.world.near(0, 0, 1, QuerySpec{}, out);
  }
  EXPECT_EQ(engine.world.nearIndex().rebuildCount, rebuilds);
  engine.setRuntime(nullptr);
}
