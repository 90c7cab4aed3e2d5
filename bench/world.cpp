// One frame of the World without scripts, at 10,000 and 50,000 entities with
// a position, a velocity and a body under one tile map: the frame's queries,
// the near index rebuild and the collision pass; a frame of moves between
// near queries; and copying the World as the time-travel history does. Heap
// bytes per entity are reported too.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>

#include "engine/world/world.h"

namespace {

uint64_t runtimeHash(const void*, std::string_view name) {
  uint64_t h = 0x14650fb0739d0383ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

const NameHashHook kHash{&runtimeHash, nullptr};
const uint64_t kPosition = runtimeHash(nullptr, "Position");
const uint64_t kVelocity = runtimeHash(nullptr, "Velocity");

size_t heapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Entities on a square lattice, 24 pixels apart (or as asked), each an 8 x 8
// body moving a little every frame, inside a walled map of 16-pixel tiles.
std::unique_ptr<World> makeWorld(int count, int spacing = 24) {
  auto w = std::make_unique<World>();
  w->setNameHashHook(kHash);
  const FieldDeclaration xy[] = {{"x", kFieldFloat}, {"y", kFieldFloat}};
  const FieldDeclaration dxy[] = {{"dx", kFieldFloat}, {"dy", kFieldFloat}};
  w->addPool(kPosition, *layoutComponentPool("Position", xy, kHash));
  w->addPool(kVelocity, *layoutComponentPool("Velocity", dxy, kHash));
  int side = int(std::ceil(std::sqrt(double(count))));
  Entity map = w->spawn(0);
  w->transform(map.index) = Transform{0, 0, 1, 1, 0};
  GridMapComponent& grid = w->gridMaps()[map];
  uint16_t tiles = uint16_t((side * spacing + 48) / 16);
  grid.rows = grid.columns = tiles;
  grid.tileWidth = grid.tileHeight = 16;
  grid.cells.assign(size_t(tiles) * tiles, MapCell{});
  for (int i = 0; i < tiles; ++i) {
    grid.cells[i] = grid.cells[size_t(tiles - 1) * tiles + i] = MapCell{1, 0, 0, 0};
    grid.cells[size_t(i) * tiles] = grid.cells[size_t(i) * tiles + tiles - 1] = MapCell{1, 0, 0, 0};
  }
  std::mt19937 rng(1);
  std::uniform_int_distribution<int32_t> move(-3 * 0x10000, 3 * 0x10000);
  ComponentPool& pos = *w->pool(kPosition);
  ComponentPool& vel = *w->pool(kVelocity);
  for (int i = 0; i < count; ++i) {
    Entity e = w->spawn(128);
    w->attach(e, map);
    float x = float(24 + (i % side) * spacing), y = float(24 + (i / side) * spacing);
    w->transform(e.index) = Transform{x, y, 1, 1, 0};
    uint8_t row[8];
    std::memcpy(row, &x, 4);
    std::memcpy(row + 4, &y, 4);
    pos.add(e, row);
    vel.add(e, row);
    GridBody& b = w->body(e.index);
    b.present = 1;
    b.mask = 1;
    b.x = int32_t(x);
    b.y = int32_t(y);
    b.width = b.height = 8;
    b.moveX = move(rng);
    b.moveY = move(rng);
  }
  return w;
}

QuerySpec moversQuery() {
  QuerySpec q;
  q.withKeys[q.withCount++] = kPosition;
  q.withKeys[q.withCount++] = kVelocity;
  return q;
}

QuerySpec bodiesQuery() {
  QuerySpec q;
  q.withKeys[q.withCount++] = kPosition;
  q.withMask = kBodyBit;
  return q;
}

void runQueries(World& w, std::vector<Entity>& out) {
  w.query(moversQuery(), out);
  benchmark::DoNotOptimize(out.data());
  w.query(bodiesQuery(), out);
  benchmark::DoNotOptimize(out.data());
}

void runNear(World& w, std::vector<Entity>& out) {
  w.invalidateNear();
  for (int i = 0; i < 10; ++i) {
    w.near(100.0f + 200.0f * float(i), 300.0f, 64.0f, QuerySpec{}, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Queries(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  std::vector<Entity> out;
  for (auto _ : state) runQueries(*w, out);
  state.counters["entities"] = double(state.range(0));
}

void BM_NearRebuildAndTenQueries(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  std::vector<Entity> out;
  for (auto _ : state) runNear(*w, out);
  state.counters["rebuilds"] = double(w->nearIndex().rebuildCount);
}

// The frame of a game that moves every entity by its velocity component,
// writes the component back and asks who is near every tenth entity, as
// bench_engine_frame's update game does, without the scripts: the field
// lookups of a query's carriers, the moves the near index settles and the
// queries between them. Entities start on a 320 x 180 field, as there.
constexpr int kMoveWarmUpFrames = 8;

void BM_MoveAndNearEveryTenth(benchmark::State& state) {
  const int count = int(state.range(0));
  World w;
  w.setNameHashHook(kHash);
  const FieldDeclaration dxy[] = {{"dx", kFieldFloat}, {"dy", kFieldFloat}};
  w.addPool(kVelocity, *layoutComponentPool("Velocity", dxy, kHash));
  ComponentPool& vel = *w.pool(kVelocity);
  for (int i = 0; i < count; ++i) {
    Entity e = w.spawn(128);
    w.transform(e.index) = Transform{float(i % 320), float((i / 320) % 180), 1, 1, 0};
    const float v[2] = {float(30 + i % 7), float(20 - i % 5)};
    uint8_t row[8];
    std::memcpy(row, v, 8);
    vel.add(e, row);
  }
  QuerySpec movers;
  movers.withKeys[movers.withCount++] = kVelocity;
  const ComponentField& dx = vel.fields()[0];
  const ComponentField& dy = vel.fields()[1];
  const float dt = 1.0f / 60;
  std::vector<Entity> carriers, out;
  size_t found = 0;
  // The index lasts from frame to frame, as in the Engine's frame.
  const auto frame = [&] {
    w.query(movers, carriers);
    for (size_t k = 0; k < carriers.size(); ++k) {
      const Entity e = carriers[k];
      Transform& t = w.transform(e.index);
      float v[2];
      std::memcpy(&v[0], vel.fieldBytes(e, dx), 4);
      std::memcpy(&v[1], vel.fieldBytes(e, dy), 4);
      t.x += v[0] * dt;
      t.y += v[1] * dt;
      if (t.x > 320) t.x = 0;
      if (t.y > 180) t.y = 0;
      std::memcpy(vel.fieldBytes(e, dy), &v[1], 4);
      w.markMoved(e);
      if (k % 10 == 9) {
        w.near(t.x, t.y, 2.0f, QuerySpec{}, out);
        found += out.size();
      }
    }
  };
  // Some frames first, so that the entities have left their starting lattice.
  for (int f = 0; f < kMoveWarmUpFrames; ++f) frame();
  found = 0;
  const uint32_t rebuildsBefore = w.nearIndex().rebuildCount;
  for (auto _ : state) frame();
  state.counters["found_per_query"] = double(found) / (double(state.iterations()) * double(count / 10));
  state.counters["rebuilds_per_frame"] =
      double(w.nearIndex().rebuildCount - rebuildsBefore) / double(state.iterations());
}

// Every eighth frame the bodies turn round (as a script would), so they
// wander about their places instead of all piling up against the walls.
void turnBodies(World& w, int frame) {
  if (frame % 8 != 7) return;
  for (uint32_t i = 1; i < w.capacity(); ++i) {
    GridBody& b = w.body(i);
    b.moveX = -b.moveX;
    b.moveY = -b.moveY;
  }
}

// The measured frames are a fixed window after a warm-up, started again from
// the same state when it ends, so every run times the same frames (and the
// same hits) however many iterations it takes. Turning and restarting are
// not timed.
constexpr int kWarmUpFrames = 64;
constexpr int kWindowFrames = 64;

struct FrameWindow {
  World start;
  int frame = 0;
  explicit FrameWindow(World& w) {
    HitLists hits;
    for (int f = 0; f < kWarmUpFrames; ++f) {
      w.collide(hits);
      turnBodies(w, f);
    }
    start = w;
  }
  void next(benchmark::State& state, World& w) {
    state.PauseTiming();
    turnBodies(w, frame);
    if (++frame == kWindowFrames) {
      w = start;
      frame = 0;
    }
    state.ResumeTiming();
  }
};

void runCollisions(benchmark::State& state, World& w) {
  FrameWindow window(w);
  HitLists hits;
  size_t bodyHits = 0, tileHits = 0, frames = 0;
  for (auto _ : state) {
    hits.tiles.clear();
    hits.bodies.clear();
    w.collide(hits);
    benchmark::DoNotOptimize(hits.bodies.data());
    bodyHits += hits.bodies.size();
    tileHits += hits.tiles.size();
    ++frames;
    window.next(state, w);
  }
  state.counters["body_hits_per_frame"] = double(bodyHits) / double(frames);
  state.counters["tile_hits_per_frame"] = double(tileHits) / double(frames);
}

void BM_CollisionPass(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  runCollisions(state, *w);
}

// Bodies 12 pixels apart: about every other one meets another each frame,
// so most take the way through the bodies around them.
void BM_CollisionPassCrowded(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)), 12);
  runCollisions(state, *w);
}

void BM_CollisionPassSiblings(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  w->setBroadPhaseMode(kBroadPhaseSiblings);
  runCollisions(state, *w);
}

void BM_Frame(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  FrameWindow window(*w);
  std::vector<Entity> out;
  HitLists hits;
  for (auto _ : state) {
    runQueries(*w, out);
    runNear(*w, out);
    hits.tiles.clear();
    hits.bodies.clear();
    w->collide(hits);
    benchmark::DoNotOptimize(hits.bodies.data());
    window.next(state, *w);
  }
  state.counters["entities"] = double(state.range(0));
}

void BM_CopyConstruct(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  for (auto _ : state) {
    World copy(*w);
    benchmark::DoNotOptimize(&copy);
  }
}

// The kept-frame ring assigns into Worlds it keeps, reusing their storage.
void BM_CopyAssignIntoKeptFrame(benchmark::State& state) {
  auto w = makeWorld(int(state.range(0)));
  World kept;
  kept = *w;
  for (auto _ : state) {
    kept = *w;
    benchmark::DoNotOptimize(&kept);
  }
}

void BM_MemoryPerEntity(benchmark::State& state) {
  const int count = int(state.range(0));
  size_t before = heapInUse();
  auto w = makeWorld(count);
  std::vector<Entity> out;
  HitLists hits;
  runNear(*w, out);
  w->collide(hits);
  size_t live = heapInUse() - before;
  World copy(*w);
  size_t withCopy = heapInUse() - before;
  for (auto _ : state) benchmark::DoNotOptimize(w.get());
  state.counters["bytes_per_entity"] = double(live) / count;
  state.counters["kept_copy_bytes_per_entity"] = double(withCopy - live) / count;
}

}  // namespace

BENCHMARK(BM_Queries)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearRebuildAndTenQueries)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveAndNearEveryTenth)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollisionPass)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollisionPassCrowded)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollisionPassSiblings)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyConstruct)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyAssignIntoKeptFrame)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
// How fast this machine streams memory, to read the figures above against:
// one pass over 32,768 twelve-byte records, the size of a 10,000-carrier index.
void BM_StreamTwelveByteRecords(benchmark::State& state) {
  std::vector<uint32_t> words(32768 * 3, 1);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (size_t i = 0; i < words.size(); i += 3) sum += words[i] + (words[i + 1] != 0);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_StreamTwelveByteRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemoryPerEntity)->Arg(10000)->Arg(50000)->Iterations(1);
