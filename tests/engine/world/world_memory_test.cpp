// The World's memory estimate against the bytes a kept copy really takes
// from the allocator, for small and large games, and the estimate's rules.
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_COUNTS_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_COUNTS_WITH_ASAN 1
#endif
#endif

#if defined(KELTO_COUNTS_WITH_ASAN)
// The address sanitizer's count of the bytes it has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "engine/world/memory_sizes.h"
#include "engine/world/world.h"
#include "tests/engine/world/world_test_support.h"

namespace {

using world_test::declare;
using world_test::give;

// Bytes handed out by the allocator and not yet given back. glibc serves a
// large block (a World's arrays past 128 KiB) by a mapping of its own, which
// it counts apart from the heap's blocks: both are what a copy takes.
uint64_t allocatedBytes() {
#if defined(KELTO_COUNTS_WITH_ASAN)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A game's World: every entity moved, a quarter with sprites, names and a
// script component, some sounds, texts, tweens, a map, a mesh, a camera and
// stored values.
void fill(World& w, int entities) {
  declare(w, "Health", {{"hp", kFieldInt}, {"regen", kFieldFloat}});
  declare(w, "Enemy");
  for (int i = 0; i < entities; ++i) {
    const Entity e = w.spawn(128);
    w.transform(e.index).x = float(i);
    if (i % 4 == 0) {
      w.sprite(e.index).imageId = 1;
      give(w, e, "Health");
    }
    if (i % 3 == 0) give(w, e, "Enemy");
    if (i % 10 == 0) w.setName(e, "enemy number " + std::to_string(i) + " of the big wave");
    if (i % 20 == 0) w.sounds()[e] = SoundComponent{};
    if (i % 25 == 0) w.setText(e, TextComponent{}, "score: " + std::to_string(i) + " points so far today");
    if (i % 8 == 0) {
      Tween t;
      t.entity = e;
      t.duration = 1;
      w.startTween(t);
    }
    if (i == 1) {
      GridMapComponent map;
      map.rows = 40;
      map.columns = 60;
      map.cells.resize(40 * 60);
      w.gridMaps()[e] = map;
      MeshComponent mesh;
      mesh.vertices.resize(64);
      mesh.indices.resize(96);
      w.meshes()[e] = mesh;
      w.cameras()[e] = CameraComponent{};
    }
  }
  for (int i = 0; i < 20; ++i) {
    StoredValue v;
    v.kind = StoredValue::String;
    v.stringValue = "a stored text long enough for the heap " + std::to_string(i);
    w.storedValues()["key number " + std::to_string(i) + " of the save"] = v;
  }
}

class WorldMemory : public ::testing::TestWithParam<int> {};

TEST_P(WorldMemory, TheEstimateOfAKeptCopyIsWithinAQuarterOfItsAllocations) {
  World original;
  fill(original, GetParam());
  const uint64_t before = allocatedBytes();
  auto copy = std::make_unique<World>(original);
  const uint64_t allocated = allocatedBytes() - before;
  const uint64_t estimate = copy->memoryEstimate();
  SCOPED_TRACE("allocated " + std::to_string(allocated) + ", estimated " + std::to_string(estimate));
  EXPECT_GT(estimate, allocated * 3 / 4);
  EXPECT_LT(estimate, allocated * 5 / 4);
}

INSTANTIATE_TEST_SUITE_P(Entities, WorldMemory, ::testing::Values(100, 10000));

TEST(WorldMemoryRules, StringsCountPastTheirInlineBufferAndMapThingsNever) {
  std::string shortText(15, 'x');
  EXPECT_EQ(stringBytes(shortText), 0u);
  std::string longText(31, 'x');
  longText.shrink_to_fit();
  EXPECT_EQ(stringBytes(longText), roundedBlock(longText.capacity() + 1));
  EXPECT_EQ(roundedBlock(1), 16u);
  EXPECT_EQ(roundedBlock(32), 32u);

  World w;
  const uint64_t empty = w.memoryEstimate();
  EXPECT_GE(empty, sizeof(World));
  const Entity e = w.spawn(1);
  GridMapComponent map;
  map.cells.resize(10);
  w.gridMaps()[e] = map;
  const uint64_t withMap = w.memoryEstimate();
  EXPECT_GT(withMap, empty);
  w.gridMaps()[e].things.resize(50);
  EXPECT_EQ(w.memoryEstimate(), withMap);
  w.setName(e, "n");
  using NameNode = std::pair<const Entity, std::string>;
  EXPECT_EQ(w.memoryEstimate(), withMap + treeNodeBytes<NameNode>());
}

}  // namespace
