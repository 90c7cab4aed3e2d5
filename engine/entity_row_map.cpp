// Linear probing with backward-shift deletion: no tombstones, so lookups
// stay short however many carriers come and go.
#include "engine/entity_row_map.h"

namespace {
constexpr size_t kFirstBucketCount = 16;
}

size_t EntityRowMap::slotOf(Entity e) const {
  if (buckets_.empty() || e.index == 0) return buckets_.size();
  size_t mask = buckets_.size() - 1;
  for (size_t b = hash(e) & mask;; b = (b + 1) & mask) {
    const Bucket& k = buckets_[b];
    if (k.index == 0) return buckets_.size();
    if (k.index == e.index && k.generation == e.generation) return b;
  }
}

const uint32_t* EntityRowMap::find(Entity e) const {
  size_t b = slotOf(e);
  return b == buckets_.size() ? nullptr : &buckets_[b].row;
}

uint32_t* EntityRowMap::find(Entity e) {
  size_t b = slotOf(e);
  return b == buckets_.size() ? nullptr : &buckets_[b].row;
}

void EntityRowMap::rehash(size_t bucketCount) {
  std::vector<Bucket> old = std::move(buckets_);
  buckets_.assign(bucketCount, Bucket{});
  size_t mask = bucketCount - 1;
  for (const Bucket& k : old) {
    if (k.index == 0) continue;
    size_t b = hash(Entity{k.index, k.generation}) & mask;
    while (buckets_[b].index != 0) b = (b + 1) & mask;
    buckets_[b] = k;
  }
}

bool EntityRowMap::insert(Entity e, uint32_t row) {
  if (e.index == 0) return false;
  if (uint32_t* existing = find(e)) {
    *existing = row;
    return true;
  }
  // Kept at most half full so probe runs stay short.
  if ((size_ + 1) * 2 > buckets_.size())
    rehash(buckets_.empty() ? kFirstBucketCount : buckets_.size() * 2);
  size_t mask = buckets_.size() - 1;
  size_t b = hash(e) & mask;
  while (buckets_[b].index != 0) b = (b + 1) & mask;
  buckets_[b] = Bucket{e.index, e.generation, row};
  ++size_;
  return true;
}

bool EntityRowMap::erase(Entity e) {
  size_t hole = slotOf(e);
  if (hole == buckets_.size()) return false;
  size_t mask = buckets_.size() - 1;
  // Pull later members of the probe run back into the hole when their home
  // bucket does not lie strictly between the hole and their position.
  for (size_t b = (hole + 1) & mask; buckets_[b].index != 0; b = (b + 1) & mask) {
    size_t home = hash(Entity{buckets_[b].index, buckets_[b].generation}) & mask;
    bool between = hole <= b ? (hole < home && home <= b) : (hole < home || home <= b);
    if (!between) {
      buckets_[hole] = buckets_[b];
      hole = b;
    }
  }
  buckets_[hole] = Bucket{};
  --size_;
  return true;
}

void EntityRowMap::clear() {
  buckets_.clear();
  size_ = 0;
}
