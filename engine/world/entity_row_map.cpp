// Linear probing with backward-shift deletion over dense entries: no
// tombstones, so lookups stay short however many carriers come and go.
#include "engine/world/entity_row_map.h"

namespace {
constexpr size_t kFirstBucketCount = 16;
}

size_t EntityRowMap::bucketOf(Entity e) const {
  if (buckets_.empty() || e.index == 0) return kMissing;
  size_t mask = buckets_.size() - 1;
  for (size_t b = hash(e) & mask;; b = (b + 1) & mask) {
    uint32_t p = buckets_[b];
    if (p == 0) return kMissing;
    const Entry& k = entries_[p - 1];
    if (k.index == e.index && k.generation == e.generation) return b;
  }
}

const uint32_t* EntityRowMap::find(Entity e) const {
  size_t b = bucketOf(e);
  return b == kMissing ? nullptr : &entries_[buckets_[b] - 1].row;
}

uint32_t* EntityRowMap::find(Entity e) {
  size_t b = bucketOf(e);
  return b == kMissing ? nullptr : &entries_[buckets_[b] - 1].row;
}

void EntityRowMap::rehash(size_t bucketCount) {
  buckets_.assign(bucketCount, 0);
  size_t mask = bucketCount - 1;
  for (uint32_t p = 0; p < entries_.size(); ++p) {
    size_t b = home(p);
    while (buckets_[b] != 0) b = (b + 1) & mask;
    buckets_[b] = p + 1;
  }
}

bool EntityRowMap::insert(Entity e, uint32_t row) {
  if (e.index == 0) return false;
  if (uint32_t* existing = find(e)) {
    *existing = row;
    return true;
  }
  // The table is kept at most half full so probe runs stay short.
  if ((entries_.size() + 1) * 2 > buckets_.size())
    rehash(buckets_.empty() ? kFirstBucketCount : buckets_.size() * 2);
  size_t mask = buckets_.size() - 1;
  size_t b = hash(e) & mask;
  while (buckets_[b] != 0) b = (b + 1) & mask;
  entries_.push_back(Entry{e.index, e.generation, row});
  buckets_[b] = uint32_t(entries_.size());
  return true;
}

bool EntityRowMap::erase(Entity e) {
  size_t hole = bucketOf(e);
  if (hole == kMissing) return false;
  size_t mask = buckets_.size() - 1;
  // The last entry moves into the freed position; its bucket follows it.
  uint32_t freed = buckets_[hole] - 1;
  uint32_t last = uint32_t(entries_.size() - 1);
  if (freed != last) {
    size_t b = home(last);
    while (buckets_[b] != last + 1) b = (b + 1) & mask;
    entries_[freed] = entries_[last];
    buckets_[b] = freed + 1;
  }
  entries_.pop_back();
  // Pull later members of the probe run back into the hole when their home
  // bucket does not lie cyclically within (hole, their bucket].
  for (size_t b = (hole + 1) & mask; buckets_[b] != 0; b = (b + 1) & mask) {
    size_t h = home(buckets_[b] - 1);
    bool between = hole <= b ? (hole < h && h <= b) : (hole < h || h <= b);
    if (!between) {
      buckets_[hole] = buckets_[b];
      hole = b;
    }
  }
  buckets_[hole] = 0;
  return true;
}

void EntityRowMap::clear() {
  entries_.clear();
  buckets_.clear();
}
