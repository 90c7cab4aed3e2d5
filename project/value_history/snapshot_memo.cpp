// The frame's snapshot memo: linear probing over a power-of-two table.
#include "project/value_history/snapshot_memo.h"

namespace klu::game {

// Maps object addresses to snapshot nodes for one frame at a time. A slot counts as used when its
// stamp equals the memo's, so clearing normally just advances the stamp. insert keeps the table at
// most half full, which guarantees the empty slot that ends each probe.
void SnapshotMemo::clear() {
  size_ = 0;
  if (++stamp_ != 0) return;
  // The stamp wrapped: old slots could read as in use again.
  for (Slot& slot : slots_) slot.stamp = 0;
  stamp_ = 1;
}

size_t SnapshotMemo::position(const void* object) const {
  uint64_t h = reinterpret_cast<uintptr_t>(object);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  // The mask stands in for a modulo and needs the table size to be a power of two.
  return static_cast<size_t>(h) & (slots_.size() - 1);
}

ValueSnapshot** SnapshotMemo::find(const void* object) {
  // Also covers the table before its first growth, when there is no slot to probe.
  if (size_ == 0) return nullptr;
  for (size_t i = position(object);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& slot = slots_[i];
    if (slot.stamp != stamp_) return nullptr;
    if (slot.object == object) return &slot.node;
  }
}

size_t SnapshotMemo::insert(const void* object, ValueSnapshot* node) {
  // A table of 64 slots takes 32 entries; the 33rd doubles it to 128.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  size_t i = position(object);
  while (slots_[i].stamp == stamp_) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = Slot{object, node, stamp_};
  ++size_;
  return i;
}

void SnapshotMemo::grow() {
  ++growths_;
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  const uint32_t stamp = stamp_;
  // insert counts the entries again as they move, and finds enough room not to grow in turn.
  size_ = 0;
  for (const Slot& slot : old)
    if (slot.stamp == stamp) insert(slot.object, slot.node);
}

}  // namespace klu::game
