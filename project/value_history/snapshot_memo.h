// The snapshot memo of one recorded frame: which heap container already has
// its node (or is still being snapshotted, null). An open-addressing table
// that keeps its room between frames and empties by a new stamp, so a frame
// in which nothing changed asks the heap for nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu::game {

struct ValueSnapshot;

class SnapshotMemo {
 public:
  // Forgets every entry; the room stays.
  void clear();
  // The entry of the object, or null when it has none.
  ValueSnapshot** find(const void* object);
  // Enters the object (which has no entry yet) with the node; the slot it
  // took, valid until the table next grows.
  size_t insert(const void* object, ValueSnapshot* node);
  ValueSnapshot** nodeAt(size_t slot) { return &slots_[slot].node; }
  uint64_t growths() const { return growths_; }
  size_t size() const { return size_; }

 private:
  struct Slot {
    const void* object = nullptr;
    ValueSnapshot* node = nullptr;
    uint32_t stamp = 0;  // the slot is in use when it equals the memo's stamp
  };
  size_t position(const void* object) const;
  void grow();

  std::vector<Slot> slots_;
  size_t size_ = 0;
  uint64_t growths_ = 0;
  uint32_t stamp_ = 1;
};

}  // namespace klu::game
