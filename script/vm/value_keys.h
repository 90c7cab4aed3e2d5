// The hash and equality of dict keys with the kinds dicts mostly hold, ints
// and strs, answered inline; every other key goes to Value::hash and
// Value::equals, whose rules these agree with.
#pragma once

#include <cstdint>

#include "script/vm/heap_objects.h"
#include "script/vm/value.h"

namespace kelto_script {

// The SplitMix64 finaliser: the hash of an int (and of the equal bool or
// integral float).
[[gnu::always_inline]] constexpr std::uint64_t split_mix(std::uint64_t x) {
  std::uint64_t z = x + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

inline std::uint64_t key_hash(const Value& key) {
  if (key.tag == ValueTag::integer) return split_mix(key.bits);
  if (const StrObject* s = as_str_object(key)) return str_hash(s);
  return Value::hash(key);
}

inline bool keys_equal(const Value& a, const Value& b) {
  if (a.tag == ValueTag::integer && b.tag == ValueTag::integer) return a.bits == b.bits;
  const StrObject* x = as_str_object(a);
  const StrObject* y = as_str_object(b);
  if (x && y) return str_equal(x, y);
  return Value::equals(a, b);
}

}  // namespace kelto_script
