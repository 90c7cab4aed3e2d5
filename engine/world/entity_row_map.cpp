// Dense entries with a position table by slot index: a lookup is two loads,
// and a walk of the carriers in slot order reads the table in order.
#include "engine/world/entity_row_map.h"

bool EntityRowMap::insert(Entity e, uint32_t row) {
  if (e.index == 0) return false;
  if (e.index >= positions_.size()) positions_.resize(size_t(e.index) + 1, 0);
  uint32_t& position = positions_[e.index];
  if (position != 0) {
    entries_[position - 1] = Entry{e.index, e.generation, row};
    return true;
  }
  entries_.push_back(Entry{e.index, e.generation, row});
  position = uint32_t(entries_.size());
  return true;
}

bool EntityRowMap::erase(Entity e) {
  if (!find(e)) return false;
  // The last entry moves into the freed position; its slot follows it.
  const uint32_t freed = positions_[e.index] - 1;
  const Entry last = entries_.back();
  entries_[freed] = last;
  positions_[last.index] = freed + 1;
  positions_[e.index] = 0;
  entries_.pop_back();
  return true;
}

void EntityRowMap::clear() {
  entries_.clear();
  positions_.clear();
}
