// A map from Entity to a row number. Entries sit densely in one vector
// (walked in order by queries, copied in one block for kept frames); a table
// by slot index finds them, as a slot holds one entity at a time.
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

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The bytes its two arrays reserve, by the rule of World::memoryEstimate.
  uint64_t memoryEstimate() const { return vectorBytes(entries_) + vectorBytes(positions_); }

  const uint32_t* find(Entity e) const {
    const Entry* k = atSlot(e.index);
    return k && k->generation == e.generation ? &k->row : nullptr;
  }
  uint32_t* find(Entity e) { return const_cast<uint32_t*>(static_cast<const EntityRowMap*>(this)->find(e)); }
  // The row of whichever generation of the slot is held, or null.
  const uint32_t* findSlot(uint32_t index) const {
    const Entry* k = atSlot(index);
    return k ? &k->row : nullptr;
  }
  // Whether the entry at a dense position is e: maps filled together hold
  // their carriers at the same positions, so this usually answers a lookup.
  bool holdsAt(size_t position, Entity e) const {
    return position < entries_.size() && handleAt(position).bits() == e.bits();
  }
  Entity handleAt(size_t position) const { return Entity{entries_[position].index, entries_[position].generation}; }
  // Inserts or overwrites; a handle of a slot held under another generation
  // takes that entry over. The null entity is refused (returns false).
  bool insert(Entity e, uint32_t row);
  // Removes the entry; the last entry takes its place in the dense order.
  bool erase(Entity e);
  void clear();

  // The by-slot positions (entry + 1; 0 none) and the dense entries, for
  // readers that find many entities' rows at once.
  const uint32_t* positionData() const { return positions_.data(); }
  size_t positionCount() const { return positions_.size(); }
  const Entry* entryData() const { return entries_.data(); }
  // Visits every entry in the dense order.
  template <class F>
  void forEach(F&& visit) const {
    for (const Entry& k : entries_) visit(Entity{k.index, k.generation}, k.row);
  }

 private:
  const Entry* atSlot(uint32_t index) const {
    if (index >= positions_.size() || positions_[index] == 0) return nullptr;
    return &entries_[positions_[index] - 1];
  }

  std::vector<Entry> entries_;
  std::vector<uint32_t> positions_;  // by slot index: entry position + 1; 0 is none
};
