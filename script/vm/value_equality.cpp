// Python's == over values and heap objects, and the hash that agrees with
// it, so that equal keys (True, 1 and 1.0; Vector2(1, 2) and (1, 2)) find
// the same dict entry.
#include <cmath>
#include <cstring>

#include "script/vm/heap_objects.h"
#include "script/builtins/number_ops.h"
#include "script/vm/value_keys.h"
#include "support/fnv1a.h"

namespace kelto_script {

namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
// Also the start of the vec2 case in hash_at; with another start there, Vector2(1, 2) and (1, 2)
// would hash apart.
constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t kObjectHash = 0x2d0f28c7e7e786b2ull;
constexpr std::uint64_t kNoneHash = 0xe499f060677eafe0ull;
constexpr std::uint64_t kNanHash = 0xc72971d82e15bb46ull;

// Equal numbers must hash alike: 3.0 is cast to 3 and mixed as the int is, and -0.0 becomes 0.
// Fractions, infinities and floats outside the int64 range equal no int, so their own bits serve.
// A NaN gets one hash whatever its payload bits.
std::uint64_t float_hash(double x) {
  if (std::isnan(x)) return kNanHash;
  // The equal int's hash for integral floats in the int range.
  if (x == std::floor(x) && x >= -9223372036854775808.0 && x < 9223372036854775808.0)
    return split_mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
  return split_mix(std::bit_cast<std::uint64_t>(x));
}

std::uint64_t hash_at(const Value& v, int depth);

// Folds the item hashes from left to right, so order counts. An empty tuple yields the start
// value.
std::uint64_t tuple_hash(const Value* items, std::uint32_t count, int depth) {
  std::uint64_t h = kGolden;
  for (std::uint32_t i = 0; i < count; ++i) h = (h ^ hash_at(items[i], depth + 1)) * kFnvPrime;
  return h;
}

std::uint64_t hash_at(const Value& v, int depth) {
  switch (v.tag) {
    case ValueTag::nil: return kNoneHash;
    case ValueTag::boolean: return split_mix(v.as_bool() ? 1 : 0);
    case ValueTag::integer: return split_mix(v.bits);
    case ValueTag::floating: return float_hash(v.as_float());
    case ValueTag::vec2: {
      // The steps of tuple_hash for two items, x and then y.
      std::uint64_t h = (float_hash(v.vec_x()) ^ kGolden) * kFnvPrime;
      return (h ^ float_hash(v.vec_y())) * kFnvPrime;
    }
    // The generation is ignored here, as in is_none_like, since such an entity equals None.
    case ValueTag::entity: return v.entity_slot() == 0 ? kNoneHash : split_mix(v.bits);
    case ValueTag::ref: break;
  }
  const HeapObject* o = v.object();
  if (!o) return kObjectHash;
  switch (o->kind) {
    case ObjectKind::str: return str_hash(static_cast<const StrObject*>(o));
    case ObjectKind::bytes: {
      const auto* b = static_cast<const BytesObject*>(o);
      return klu::fnv1a64(std::string_view(reinterpret_cast<const char*>(b->data()), b->length));
    }
    case ObjectKind::tuple: {
      // Past the nesting bound every tuple hashes alike, which keeps equal
      // values hashing alike.
      if (depth >= kMaxValueNesting) return kObjectHash;
      const auto* t = static_cast<const TupleObject*>(o);
      return tuple_hash(t->items(), t->count, depth);
    }
    default: return kObjectHash;
  }
}

bool equals_at(const Value& a, const Value& b, int depth, bool* too_deep);

bool items_equal(const Value* x, const Value* y, std::uint32_t n, int depth, bool* too_deep) {
  for (std::uint32_t i = 0; i < n; ++i)
    if (!equals_at(x[i], y[i], depth + 1, too_deep)) return false;
  return true;
}

bool dicts_equal(const DictObject* a, const DictObject* b, int depth, bool* too_deep);

bool objects_equal(const HeapObject* a, const HeapObject* b, int depth, bool* too_deep) {
  // Identity answers before the contents are read, so a list that holds itself equals itself at
  // once, even with a NaN among its items. The kinds that reach the default below are equal by
  // identity alone.
  if (a == b) return true;
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case ObjectKind::str:
      return str_equal(static_cast<const StrObject*>(a), static_cast<const StrObject*>(b));
    case ObjectKind::bytes: {
      const auto* x = static_cast<const BytesObject*>(a);
      const auto* y = static_cast<const BytesObject*>(b);
      return x->length == y->length && std::memcmp(x->data(), y->data(), x->length) == 0;
    }
    case ObjectKind::engine_value: {
      const auto* x = static_cast<const EngineValueObject*>(a);
      const auto* y = static_cast<const EngineValueObject*>(b);
      return x->type == y->type && x->length == y->length &&
             std::memcmp(x->data(), y->data(), x->length) == 0;
    }
    case ObjectKind::list: {
      const auto* x = static_cast<const ListObject*>(a);
      const auto* y = static_cast<const ListObject*>(b);
      return x->count == y->count && items_equal(x->items, y->items, x->count, depth, too_deep);
    }
    case ObjectKind::tuple: {
      const auto* x = static_cast<const TupleObject*>(a);
      const auto* y = static_cast<const TupleObject*>(b);
      return x->count == y->count && items_equal(x->items(), y->items(), x->count, depth, too_deep);
    }
    case ObjectKind::dict:
      return dicts_equal(static_cast<const DictObject*>(a), static_cast<const DictObject*>(b),
                         depth, too_deep);
    default:
      return false;
  }
}

// Finds the key of one dict in another with the key search of the dicts.
const DictEntry* find_in(const DictObject* d, const Value& key, std::uint64_t h, int depth,
                         bool* too_deep) {
  if (d->slot_count == 0) return nullptr;
  const std::uint32_t mask = d->slot_count - 1;
  // The mask needs a power of two: with 8 slots, a hash ending in binary 111 starts at slot 7 and
  // wraps to 0. A slot holds an entry index plus one. A 0 ends the search, but a tombstone does
  // not, as the key may lie beyond it.
  std::uint32_t slot = static_cast<std::uint32_t>(h) & mask;
  for (std::uint32_t n = 0; n < d->slot_count; ++n, slot = (slot + 1) & mask) {
    const std::uint32_t s = d->slots[slot];
    if (s == 0) return nullptr;
    if (s == kDictTombstone) continue;
    const DictEntry& e = d->entries[s - 1];
    if (e.state == 1 && e.hash == h && equals_at(e.key, key, depth + 1, too_deep)) return &e;
  }
  return nullptr;
}

// With equal live counts and distinct keys in each dict, finding every live entry of a in b is
// enough; no pass the other way is needed. Insertion order plays no part.
bool dicts_equal(const DictObject* a, const DictObject* b, int depth, bool* too_deep) {
  if (a->is_set() != b->is_set() || a->live != b->live) return false;
  for (std::uint32_t i = 0; i < a->used; ++i) {
    const DictEntry& e = a->entries[i];
    if (e.state != 1) continue;
    const DictEntry* other = find_in(b, e.key, e.hash, depth, too_deep);
    if (!other) return false;
    if (!a->is_set() && !equals_at(e.value, other->value, depth + 1, too_deep)) return false;
  }
  return true;
}

// A Vector2 against a tuple of two items, each compared with the float x or y.
bool vector_equals_tuple(const Value& vec, const HeapObject* o, int depth, bool* too_deep) {
  if (o->kind != ObjectKind::tuple) return false;
  const auto* t = static_cast<const TupleObject*>(o);
  // from_float widens exactly, unlike from_float32: an x of 0.1f becomes about 0.1000000015 and
  // does not equal the float 0.1. hash_at widens the same way.
  return t->count == 2 &&
         equals_at(t->items()[0], Value::from_float(vec.vec_x()), depth + 1, too_deep) &&
         equals_at(t->items()[1], Value::from_float(vec.vec_y()), depth + 1, too_deep);
}

// Each container entered adds one to depth, so two distinct lists that each hold themselves end at
// the bound. The false given there means undecided, which too_deep records.
bool equals_at(const Value& a, const Value& b, int depth, bool* too_deep) {
  if (depth > kMaxValueNesting) {
    *too_deep = true;
    return false;
  }
  const HeapObject* x = a.object();
  const HeapObject* y = b.object();
  if (x && y) return objects_equal(x, y, depth, too_deep);
  if (a.is_vec2() && y) return vector_equals_tuple(a, y, depth, too_deep);
  if (b.is_vec2() && x) return vector_equals_tuple(b, x, depth, too_deep);
  if (a.is_number() && b.is_number()) return compare_numbers(a, b) == 0;
  // Must come before the tag test: None and an entity of slot 0 are equal under different tags.
  if (a.is_none_like() || b.is_none_like()) return a.is_none_like() && b.is_none_like();
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    // Compared as floats, not bits, so 0.0 equals -0.0 and a NaN component makes a vector unequal
    // even to itself.
    case ValueTag::vec2: return a.vec_x() == b.vec_x() && a.vec_y() == b.vec_y();
    case ValueTag::entity:
    // The generation counts for entities, so a reused slot is a different entity. Refs get here
    // only when at least one is null, so just two null refs match.
    case ValueTag::ref: return a.bits == b.bits;
    default: return false;
  }
}

}  // namespace

bool Value::equals(const Value& a, const Value& b) {
  bool too_deep = false;
  // The walk can answer true with too_deep set, when find_in gives up on one candidate key and
  // then matches a later one; that counts as unequal.
  return equals_at(a, b, 0, &too_deep) && !too_deep;
}

bool Value::equals_checked(const Value& a, const Value& b, bool* too_deep) {
  *too_deep = false;
  const bool equal = equals_at(a, b, 0, too_deep);
  return equal && !*too_deep;
}

std::uint64_t Value::hash(const Value& v) { return hash_at(v, 0); }

// The view points into the object and must not outlive it.
ByteView value_as_str(const Value& v) {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::str) return {};
  const auto* s = static_cast<const StrObject*>(o);
  return {s->data(), s->length};
}

ByteView value_as_bytes(const Value& v) {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::bytes) return {};
  const auto* b = static_cast<const BytesObject*>(o);
  return {reinterpret_cast<const char*>(b->data()), b->length};
}

}  // namespace kelto_script
