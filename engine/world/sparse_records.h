// A per-slot record that few entities carry (a sprite, a shape): kept only
// for the slots that have one, so a World of many plain entities, and every
// kept copy of it, holds four bytes a slot for it instead of the record.
// A slot without a record reads as an all-zero one, which is what the
// record of an entity without the component is.
#pragma once

#include <cstdint>

#include "engine/world/memory_sizes.h"
#include <deque>
#include <vector>

template <class Record>
class SparseRecords {
 public:
  explicit SparseRecords(size_t slots = 0) : recordOf_(slots) {}

  // New slots have no record.
  void resize(size_t slots) { recordOf_.resize(slots); }

  // The slot's record, or an all-zero one when it has none. Most slots have
  // none: theirs is read without the deque's arithmetic.
  const Record& at(uint32_t slot) const {
    const uint32_t k = recordOf_[slot];
    return k == 0 ? kNone : records_[k];
  }
  // The slot's record, made all zero when it has none. A deque keeps every
  // record where it is while others are made, so references stay good.
  Record& edit(uint32_t slot) {
    uint32_t& k = recordOf_[slot];
    if (k == 0) {
      if (free_.empty()) {
        k = uint32_t(records_.size());
        records_.emplace_back();
      } else {
        k = free_.back();
        free_.pop_back();
      }
    }
    return records_[k];
  }
  // The bytes reserved on the heap, by the rule of World::memoryEstimate.
  uint64_t memoryEstimate() const;
  // Gives the slot's record back: the slot reads as all zero again.
  void clear(uint32_t slot) {
    uint32_t& k = recordOf_[slot];
    if (k == 0) return;
    records_[k] = Record{};
    free_.push_back(k);
    k = 0;
  }

 private:
  std::vector<uint32_t> recordOf_;          // per slot: its record, 0 for none
  std::deque<Record> records_ = std::deque<Record>(1);  // the first, index 0, is no slot's
  std::vector<uint32_t> free_;              // records given back, reused last first
  static constexpr Record kNone{};
};

template <class Record>
uint64_t SparseRecords<Record>::memoryEstimate() const {
  return vectorBytes(recordOf_) + vectorBytes(free_) + dequeBytes(records_);
}
