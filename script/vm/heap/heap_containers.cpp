// Lists, dicts and sets grown in their own place (arena or system heap), and
// the iterator step over every iterable kind the VM walks itself.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "script/syntax/utf8_chars.h"
#include "script/vm/values/value_keys.h"
#include "script/vm/vm.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {

namespace {

// Steps one comparison of two keys of one hash costs: such keys are
// containers, each compared item by item.
constexpr std::uint64_t kStepsPerKeyComparison = 40;

void* take_array(Heap& heap, std::uint64_t count, std::uint64_t size, bool persistent) {
  if (count > UINT64_MAX / size) return nullptr;
  return heap.allocate(count * size, persistent);
}

// The entry index of the key, or -1. Keys of one hash are compared one by
// one (lists, dicts and sets all share one), so each comparison is paid
// from the budget. Inline: every lookup of a dict, set or `in` runs it.
[[gnu::always_inline]] inline std::int64_t find_entry(const VM& vm, const DictObject* dict,
                                                      const Value& key, std::uint64_t hash) {
  if (dict->slot_count == 0) return -1;
  const std::uint32_t* const slots = dict->slots;
  const DictEntry* const entries = dict->entries;
  SlotWalk walk(hash, dict->slot_count);
  std::uint64_t compared = 0;
  for (std::uint32_t n = slot_walk_steps(dict->slot_count); n != 0; --n, walk.next()) {
    const std::uint32_t s = slots[walk.slot];
    // One test for the two slot values that hold no entry: 0 ends the walk.
    if (s - 1 >= kDictTombstone - 1) {
      if (s == 0) break;
      continue;
    }
    const DictEntry& e = entries[s - 1];
    if (e.hash != hash || e.state != 1) continue;
    ++compared;
    if (keys_equal(vm, e.key, key)) {
      if (compared > 1) vm.pay_steps(kStepsPerKeyComparison * compared);
      return s - 1;
    }
  }
  if (compared > 1) vm.pay_steps(kStepsPerKeyComparison * compared);
  return -1;
}

// What a key's walk pays: nothing for its first few containers, as many as
// a key like (x, y) or ((a, b), c) enters, which its lookup's own step
// covers, and the VM's steps for every container past them.
struct KeyWalkPay {
  const VM* vm;
  std::uint64_t free = 4 * kStepsPerContainerEntered;

  static bool pay(void* owner, std::uint64_t units) {
    auto* self = static_cast<KeyWalkPay*>(owner);
    const std::uint64_t covered = std::min(units, self->free);
    self->free -= covered;
    if (units > covered) self->vm->pay_steps(units - covered);
    return true;
  }
};

std::uint32_t slot_of(const DictObject* dict, std::uint32_t entry, std::uint64_t hash) {
  SlotWalk walk(hash, dict->slot_count);
  while (dict->slots[walk.slot] != entry + 1) walk.next();
  return walk.slot;
}

}  // namespace

std::uint64_t walked_key_hash(const VM& vm, const Value& key) {
  KeyWalkPay pay{&vm};
  const WalkBudget budget{&KeyWalkPay::pay, &pay};
  std::uint64_t h = 0;
  value_hash(key, &h, &budget);
  return h;
}

bool walked_keys_equal(const VM& vm, const Value& a, const Value& b) {
  KeyWalkPay pay{&vm};
  const WalkBudget budget{&KeyWalkPay::pay, &pay};
  bool equal = false;
  return values_equal(a, b, &equal, &budget) == WalkEnd::done && equal;
}

bool VM::list_append(ListObject* list, const Value& v) {
  if (list->count == list->capacity) {
    const std::uint64_t grown = list->count == 0 ? 4 : std::uint64_t{list->count} * 2;
    if (grown > UINT32_MAX) return false;
    // Only the first `count` items are ever read: the room after them is
    // written by the appends that take it, so it is not cleared.
    void* fresh = heap_.grow_block(list->items, std::uint64_t{list->capacity} * sizeof(Value),
                                   grown * sizeof(Value), list->persistent());
    if (!fresh) return false;
    list->items = static_cast<Value*>(fresh);
    list->capacity = static_cast<std::uint32_t>(grown);
  }
  list->items[list->count++] = v;
  return true;
}

bool VM::dict_resize(DictObject* dict, std::uint32_t capacity) {
  if (capacity < 5) capacity = 4;
  std::uint64_t slots = 8;
  while (slots < std::uint64_t{capacity} * 2) slots *= 2;
  if (slots > UINT32_MAX) return false;
  const bool persistent = dict->persistent();
  void* entries = take_array(heap_, capacity, sizeof(DictEntry), persistent);
  void* index = entries ? take_array(heap_, slots, sizeof(std::uint32_t), persistent) : nullptr;
  if (!entries || !index) {
    if (persistent) heap_.free_block(entries);
    return false;
  }
  // Entries past `used` are only ever written (by the store that takes
  // them), so the array is not cleared first: the live entries fill its front.
  auto* fresh = static_cast<DictEntry*>(entries);
  auto* slot_array = static_cast<std::uint32_t*>(index);
  std::memset(slot_array, 0, slots * sizeof(std::uint32_t));

  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& e = dict->entries[i];
    if (e.state != 1) continue;
    fresh[n] = e;
    SlotWalk walk(e.hash, static_cast<std::uint32_t>(slots));
    while (slot_array[walk.slot] != 0) walk.next();
    slot_array[walk.slot] = n + 1;
    ++n;
  }
  if (persistent) {
    heap_.free_block(dict->entries);
    heap_.free_block(dict->slots);
  }
  dict->entries = fresh;
  dict->slots = slot_array;
  dict->capacity = capacity;
  dict->slot_count = static_cast<std::uint32_t>(slots);
  dict->used = n;
  dict->live = n;
  return true;
}

bool VM::dict_set(DictObject* dict, const Value& key, const Value& value) {
  const bool had_steps = !steps_spent();
  const std::uint64_t h = key_hash(*this, key);
  // A key whose walk spent the last steps is not stored, so that a loop
  // filing large keys stops there (fail_store tells the caller why).
  if (had_steps && steps_spent()) return false;
  // One walk finds the key or, for a new key, the first empty or deleted
  // slot from its start, which is where the key goes.
  SlotWalk walk(h, dict->slot_count);
  std::uint32_t free_slot = kDictTombstone;
  std::uint64_t compared = 0;
  for (std::uint32_t n = slot_walk_steps(dict->slot_count); n != 0; --n, walk.next()) {
    const std::uint32_t s = dict->slots[walk.slot];
    if (s == 0) {
      if (free_slot == kDictTombstone) free_slot = walk.slot;
      break;
    }
    if (s == kDictTombstone) {
      if (free_slot == kDictTombstone) free_slot = walk.slot;
      continue;
    }
    DictEntry& e = dict->entries[s - 1];
    if (e.state != 1 || e.hash != h) continue;
    // Keys of one hash cost a step each; once the budget is spent the store
    // stops (fail_store tells the caller why).
    if (++compared > 1) {
      if (steps_spent()) return false;
      pay_steps(kStepsPerKeyComparison);
    }
    if (keys_equal(*this, e.key, key)) {
      if (dict->persistent()) release(e.value);
      e.value = value;
      return true;
    }
  }
  if (dict->used == dict->capacity) {
    const std::uint64_t grown = std::uint64_t{dict->live} * 2 + 4;
    if (grown > UINT32_MAX || !dict_resize(dict, static_cast<std::uint32_t>(grown))) return false;
    // The new index has no deleted slots: the first empty one of the walk.
    SlotWalk fresh(h, dict->slot_count);
    while (dict->slots[fresh.slot] != 0) fresh.next();
    free_slot = fresh.slot;
  }
  dict->slots[free_slot] = dict->used + 1;
  dict->entries[dict->used] = DictEntry{key, value, h, 1};
  ++dict->used;
  ++dict->live;
  return true;
}

bool VM::dict_get(const DictObject* dict, const Value& key, Value* out) const {
  const std::int64_t found = find_entry(*this, dict, key, key_hash(*this, key));
  if (found < 0) return false;
  if (out) *out = dict->entries[found].value;
  return true;
}

bool VM::dict_remove(DictObject* dict, const Value& key, Value* key_out, Value* value_out) {
  const std::uint64_t h = key_hash(*this, key);
  const std::int64_t found = find_entry(*this, dict, key, h);
  if (found < 0) return false;
  DictEntry& e = dict->entries[found];
  if (key_out) *key_out = e.key;
  if (value_out) *value_out = e.value;
  dict->slots[slot_of(dict, static_cast<std::uint32_t>(found), h)] = kDictTombstone;
  e = DictEntry{};
  --dict->live;
  return true;
}

void VM::dict_clear(DictObject* dict) {
  for (std::uint32_t i = 0; i < dict->capacity; ++i) dict->entries[i] = DictEntry{};
  if (dict->slot_count > 0) std::memset(dict->slots, 0, dict->slot_count * sizeof(std::uint32_t));
  dict->used = 0;
  dict->live = 0;
}

bool VM::dict_store_kept(DictObject* dict, const Value& key, const Value& value) {
  Value kept;
  if (!persist_whole(value, &kept)) return false;
  if (dict_get(dict, key, nullptr)) {
    // The stored key stays; a copy of the new one would never be released.
    if (dict_set(dict, key, kept)) return true;
  } else {
    Value kept_key;
    if (persist_whole(key, &kept_key) && dict_set(dict, kept_key, kept)) return true;
    release(kept_key);
  }
  release(kept);
  return false;
}

bool VM::list_store(ListObject* list, const Value& v) {
  if (!list->persistent()) return list_append(list, v);
  Value kept;
  if (!persist_whole(v, &kept)) return false;
  if (list_append(list, kept)) return true;
  release(kept);
  return false;
}

bool VM::iterator_next(IteratorObject* iterator, Value* out, bool* not_iterable) {
  *not_iterable = false;
  std::uint64_t& p = iterator->position;
  const Value& v = iterator->iterated;
  if (v.is_vec2()) {
    if (p >= 2) return false;
    *out = Value::from_float32(p == 0 ? v.vec_x() : v.vec_y());
    ++p;
    return true;
  }
  HeapObject* object = v.object();
  if (!object) {
    *not_iterable = true;
    return false;
  }
  switch (object->kind) {
    case ObjectKind::str: {
      const auto* s = static_cast<const StrObject*>(object);
      if (p >= s->length) return false;
      const auto first = static_cast<unsigned char>(s->data()[p]);
      if (first < 0x80 && ascii_char(first).is_ref()) {
        *out = ascii_char(first);
        ++p;
        return true;
      }
      const std::string_view text(s->data(), s->length);
      const std::size_t n = utf8_char_length(text, p);
      StrObject* c = new_str_object(s->data() + p, static_cast<std::uint32_t>(n), false);
      if (!c) return false;
      *out = Value::from_object(c);
      p += n;
      return true;
    }
    case ObjectKind::list: {
      const auto* list = static_cast<const ListObject*>(object);
      return fast::items_step(list->items, list->count, p, out);
    }
    case ObjectKind::tuple: {
      const auto* t = static_cast<const TupleObject*>(object);
      return fast::items_step(t->items(), t->count, p, out);
    }
    case ObjectKind::dict:
      return fast::keys_step(static_cast<const DictObject*>(object), p, out);
    case ObjectKind::range:
      return fast::range_step(static_cast<const RangeObject*>(object), p, out);
    case ObjectKind::bytes: {
      const auto* b = static_cast<const BytesObject*>(object);
      if (p >= b->length) return false;
      *out = Value::from_int(b->data()[p++]);
      return true;
    }
    default:
      *not_iterable = true;
      return false;
  }
}

bool VM::iterator_stalled(const IteratorObject* iterator) const {
  const HeapObject* object = iterator->iterated.object();
  return object && object->kind == ObjectKind::str &&
         iterator->position < static_cast<const StrObject*>(object)->length;
}

}  // namespace kelto_script
