// A hash map from Entity to a row number, open-addressed with linear probing.
// Script component pools keep one per component type; its buckets are plain
// data, so copying a World for a kept frame copies them in one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/entity.h"

class EntityRowMap {
 public:
  struct Bucket {
    uint32_t index = 0;  // 0: empty (the null entity is never a key)
    uint32_t generation = 0;
    uint32_t row = 0;
  };

  // The bucket of a handle: index XOR (generation + golden ratio + index << 6 + index >> 2).
  static constexpr uint64_t hash(Entity e) {
    uint64_t i = e.index, g = e.generation;
    return i ^ (g + 0x9e3779b97f4a7c15ull + (i << 6) + (i >> 2));
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t bucketCount() const { return buckets_.size(); }

  const uint32_t* find(Entity e) const;
  uint32_t* find(Entity e);
  // Inserts or overwrites. The null entity is refused (returns false).
  bool insert(Entity e, uint32_t row);
  bool erase(Entity e);
  void clear();

  // Visits every entry in bucket order.
  template <class F>
  void forEach(F&& visit) const {
    for (const Bucket& b : buckets_)
      if (b.index != 0) visit(Entity{b.index, b.generation}, b.row);
  }

 private:
  size_t slotOf(Entity e) const;  // the bucket holding e, or buckets_.size()
  void rehash(size_t bucketCount);

  std::vector<Bucket> buckets_;
  size_t size_ = 0;
};
