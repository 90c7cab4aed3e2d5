// The World's memory estimate: one pass over its containers, counting what
// each reserves by the rules of memory_sizes.h. The rebuilt caches are left
// out: a kept copy starts them empty.
#include "engine/world/component_pool.h"
#include "engine/world/memory_sizes.h"
#include "engine/world/world.h"

// Counts only the blocks the pool reserves outside itself. The ComponentPool object lies in its
// map node, which World::memoryEstimate counts through treeBytes(pools_).
uint64_t ComponentPool::memoryEstimate() const {
  return stringBytes(name_) + vectorBytes(fields_) + index_.memoryEstimate() +
         vectorBytes(freeRows_) + vectorBytes(data_);
}

namespace {

template <class Map>
uint64_t treeBytes(const Map& map) {
  // The node size covers the key and the value object, not what the value owns elsewhere; callers
  // add strings, cells or vertices themselves.
  return uint64_t(map.size()) * treeNodeBytes<typename Map::value_type>();
}

template <class Map>
uint64_t textTreeBytes(const Map& map) {
  uint64_t total = treeBytes(map);
  for (const auto& [key, text] : map) total += stringBytes(text);
  return total;
}

}  // namespace

uint64_t World::memoryEstimate() const {
  // The vector and map objects are members and so already inside this size; the lines below add
  // only what they reserve beyond it. A new container member needs its own line here.
  uint64_t total = sizeof(World);
  total += vectorBytes(slots_) + vectorBytes(links_) + vectorBytes(transforms_) + vectorBytes(bodies_) +
           vectorBytes(layers_) + vectorBytes(hierarchyFlags_);
  total += sprites_.memoryEstimate() + shapes_.memoryEstimate();
  total += vectorBytes(console_);
  for (const WorldLogLine& line : console_) total += stringBytes(line.text);
  total += treeBytes(pools_);
  for (const auto& [key, pool] : pools_) total += pool.memoryEstimate();
  total += textTreeBytes(names_) + textTreeBytes(textContents_);
  total += treeBytes(gridMaps_);
  for (const auto& [entity, map] : gridMaps_) total += vectorBytes(map.cells);
  total += treeBytes(meshes_);
  for (const auto& [entity, mesh] : meshes_) total += vectorBytes(mesh.vertices) + vectorBytes(mesh.indices);
  total += treeBytes(cameras_) + treeBytes(sounds_) + treeBytes(music_) + treeBytes(texts_);
  total += vectorBytes(tweens_) + vectorBytes(oscillations_) + vectorBytes(spriteAnimations_);
  // A hash map costs one node per entry plus a bucket array, taken as 8 bytes per bucket.
  total += uint64_t(storedValues_.size()) * hashNodeBytes<std::pair<const std::string, StoredValue>>() +
           roundedBlock(uint64_t(storedValues_.bucket_count()) * 8);
  // Keys are strings too, so both sides of an entry may own text.
  for (const auto& [key, value] : storedValues_) total += stringBytes(key) + stringBytes(value.stringValue);
  return total;
}
