// A hash map from Entity to a row number. Entries sit densely in one vector
// (walked in order by queries, copied in one block for kept frames); an
// open-addressed table of positions, probed linearly, finds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/entity.h"
#include "engine/world/memory_sizes.h"

class EntityRowMap {
 public:
  struct Entry {
    uint32_t index = 0;
    uint32_t generation = 0;
    uint32_t row = 0;
  };

  // The bucket of a handle: index XOR (generation + golden ratio + index << 6 + index >> 2).
  static constexpr uint64_t hash(Entity e) {
    uint64_t i = e.index, g = e.generation;
    return i ^ (g + 0x9e3779b97f4a7c15ull + (i << 6) + (i >> 2));
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  size_t bucketCount() const { return buckets_.size(); }
  // The bytes its two arrays reserve, by the rule of World::memoryEstimate.
  uint64_t memoryEstimate() const { return vectorBytes(entries_) + vectorBytes(buckets_); }

  const uint32_t* find(Entity e) const;
  // Whether the entry at a dense position is e: maps filled together hold
  // their carriers at the same positions, so this usually answers a lookup.
  bool holdsAt(size_t position, Entity e) const {
    return position < entries_.size() && handleAt(position).bits() == e.bits();
  }
  Entity handleAt(size_t position) const { return Entity{entries_[position].index, entries_[position].generation}; }
  uint32_t* find(Entity e);
  // Inserts or overwrites. The null entity is refused (returns false).
  bool insert(Entity e, uint32_t row);
  // Removes the entry; the last entry takes its place in the dense order.
  bool erase(Entity e);
  void clear();

  // Visits every entry in the dense order.
  template <class F>
  void forEach(F&& visit) const {
    for (const Entry& k : entries_) visit(Entity{k.index, k.generation}, k.row);
  }

 private:
  static constexpr size_t kMissing = ~size_t(0);
  size_t bucketOf(Entity e) const;  // the bucket holding e, or kMissing
  void rehash(size_t bucketCount);
  size_t home(uint32_t position) const {
    const Entry& k = entries_[position];
    return hash(Entity{k.index, k.generation}) & (buckets_.size() - 1);
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> buckets_;  // entry position + 1; 0 is empty
};
