// The read_world answer for a World of 10,000 entities, each with a name, a
// sprite, a body and a script component of three fields.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "project/inspection/world_json.h"

namespace {

// Folds the name in one byte at a time, xor then multiply, wrapping modulo 2^64. The cast keeps
// bytes above 127 from sign-extending into the upper bits.
uint64_t nameHash(const void*, std::string_view name) {
  uint64_t h = 0x14650fb0739d0383ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return h;
}

void BM_WorldJsonTenThousandEntities(benchmark::State& state) {
  World world;
  const NameHashHook hook{&nameHash, nullptr};
  world.setNameHashHook(hook);
  const FieldDeclaration fields[] = {{"hp", kFieldInt}, {"speed", kFieldFloat}, {"label", kFieldStr}};
  // The pool is added and then fetched by the hash of its name, so both calls must use the same
  // hook.
  world.addPool(hook("Stats"), *layoutComponentPool("Stats", fields, hook));
  ComponentPool* stats = world.pool(hook("Stats"));
  for (int i = 0; i < 10000; ++i) {
    const Entity e = world.spawn(uint8_t(i % 4));
    // Lays the entities out 320 to a row: i = 321 lands at x 1.5, y 1.
    world.transform(e.index) = Transform{float(i % 320) + 0.5f, float(i / 320), 1, 1, 0};
    world.setName(e, "thing" + std::to_string(i));
    Sprite& s = world.sprite(e.index);
    s.imageId = 1 + uint32_t(i % 3);
    s.source[2] = s.source[3] = 16;
    GridBody& b = world.body(e.index);
    b.present = 1;
    b.mask = 3;
    b.width = b.height = 16;
    stats->add(e, {});
    // Copies the five letters without a terminating zero; the name looked up must be one declared
    // in fields.
    std::memcpy(stats->fieldBytes(e, *stats->findField("label")), "enemy", 5);
  }
  klu::DescribedFrame frame;
  frame.imageName = [](uint32_t id) { return "sprites/actor" + std::to_string(id); };
  size_t bytes = 0;
  for (auto _ : state) {
    // The world is built once, outside the timing; each iteration builds and frees the whole
    // string.
    const std::string json = klu::mcp::worldJson(frame, world, 240, {});
    bytes = json.size();
    benchmark::DoNotOptimize(json.data());
  }
  state.counters["json_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_WorldJsonTenThousandEntities)->Unit(benchmark::kMillisecond);

}  // namespace
