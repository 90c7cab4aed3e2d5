// The hash and equality of dict keys with the kinds dicts mostly hold, ints
// and strs, answered inline; every other key goes to the walks behind
// Value::hash and Value::equals, whose rules these agree with.
#pragma once

#include <cstdint>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value.h"

namespace kelto_script {

class VM;

// The SplitMix64 finaliser: the hash of other plain values.
[[gnu::always_inline]] constexpr std::uint64_t split_mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// A tuple's hash starts at kTupleHashStart and takes in each item's hash as
// (h ^ item) * kTupleHashPrime.
inline constexpr std::uint64_t kTupleHashPrime = 0x100000001b3ull;
inline constexpr std::uint64_t kTupleHashStart = 0x9e3779b97f4a7c15ull;

// The hash of an int (and of the equal bool or integral float) is the int
// itself: ints in a run take slots in a run, which the walk below parts
// again where they only differ in their high bits.
[[gnu::always_inline]] constexpr std::uint64_t int_hash(std::uint64_t bits) { return bits; }

// The walk of a dict's index for a hash: the first slot is the hash's low
// bits, and each step mixes in more of its high bits, so keys alike in their
// low bits part after a few steps. Once those bits are spent the walk visits
// every slot, so slot_walk_steps steps reach an empty one (an index is
// never more than half full).
struct SlotWalk {
  std::uint32_t slot = 0;
  std::uint32_t mask = 0;
  std::uint64_t perturb = 0;

  SlotWalk() = default;
  SlotWalk(std::uint64_t hash, std::uint32_t slot_count)
      : slot(static_cast<std::uint32_t>(hash) & (slot_count - 1)), mask(slot_count - 1), perturb(hash) {}
  [[gnu::always_inline]] void next() {
    perturb >>= 5;
    slot = (slot * 5 + 1 + static_cast<std::uint32_t>(perturb)) & mask;
  }
};

// Enough steps for a walk to visit every slot of an index of slot_count.
constexpr std::uint32_t slot_walk_steps(std::uint32_t slot_count) {
  return slot_count == 0 ? 0 : slot_count + 64 / 5 + 1;
}

// Other keys are walked paying the VM's budget for the containers they
// enter, but never cut short: a lookup cannot fail, and a hash walked
// halfway would file a key where no lookup finds it. The run ends where
// the budget is next checked.
std::uint64_t walked_key_hash(const VM& vm, const Value& key);
bool walked_keys_equal(const VM& vm, const Value& a, const Value& b);

// Keys like (x, y): tuples of a few ints, hashed and compared without the
// walks (and the work stacks they allocate).
inline constexpr std::uint32_t kIntTupleKeyItems = 4;

// The hash of a tuple of up to kIntTupleKeyItems ints, as the walk gives
// it; false for any other tuple.
inline bool int_tuple_hash(const TupleObject* t, std::uint64_t* out) {
  if (t->count > kIntTupleKeyItems) return false;
  std::uint64_t h = kTupleHashStart;
  const Value* items = t->items();
  for (std::uint32_t i = 0; i < t->count; ++i) {
    if (items[i].tag != ValueTag::integer) return false;
    h = (h ^ int_hash(items[i].bits)) * kTupleHashPrime;
  }
  *out = h;
  return true;
}

// Whether two tuples of up to kIntTupleKeyItems ints are equal, in
// `equal`; false when either holds anything but ints.
inline bool int_tuples_equal(const TupleObject* x, const TupleObject* y, bool* equal) {
  if (x->count > kIntTupleKeyItems || y->count > kIntTupleKeyItems) return false;
  if (x->count != y->count) {
    *equal = false;
    return true;
  }
  bool same = true;
  for (std::uint32_t i = 0; i < x->count; ++i) {
    const Value& a = x->items()[i];
    const Value& b = y->items()[i];
    if (a.tag != ValueTag::integer || b.tag != ValueTag::integer) return false;
    same = same && a.bits == b.bits;
  }
  *equal = same;
  return true;
}

inline std::uint64_t key_hash(const VM& vm, const Value& key) {
  if (key.tag == ValueTag::integer) return int_hash(key.bits);
  if (const StrObject* s = as_str_object(key)) return str_hash(s);
  if (const TupleObject* t = as_tuple_object(key)) {
    std::uint64_t h = 0;
    if (int_tuple_hash(t, &h)) return h;
  }
  return walked_key_hash(vm, key);
}

inline bool keys_equal(const VM& vm, const Value& a, const Value& b) {
  if (a.tag == ValueTag::integer && b.tag == ValueTag::integer) return a.bits == b.bits;
  const StrObject* x = as_str_object(a);
  const StrObject* y = as_str_object(b);
  if (x && y) return str_equal(x, y);
  const TupleObject* s = as_tuple_object(a);
  const TupleObject* t = as_tuple_object(b);
  if (s && t) {
    bool equal = false;
    if (int_tuples_equal(s, t, &equal)) return equal;
  }
  return walked_keys_equal(vm, a, b);
}

}  // namespace kelto_script
