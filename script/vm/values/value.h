// The script VM's 16-byte value: a tag byte and an 8-byte payload. The front
// end keeps literal values in it (None, bool, int, float) and copies them as
// they stand; the VM adds vectors, entities and references to heap objects.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "script/builtins/number_ops_widening.h"

namespace kelto_script {

struct HeapObject;

enum class ValueTag : std::uint8_t {
  nil = 0,
  boolean = 1,
  integer = 2,
  floating = 3,
  vec2 = 4,
  entity = 5,
  ref = 6,
};

// The bool lives in the payload's first byte, which is the low byte of `bits`
// on the little-endian machines Kelto runs on.
static_assert(std::endian::native == std::endian::little);

// A value whose bytes are all zero is None, so the padding after the tag is
// kept zero by every maker.
struct Value {
  ValueTag tag = ValueTag::nil;
  std::uint8_t padding[7] = {};
  std::uint64_t bits = 0;

  static constexpr Value from_bool(bool b) {
    Value v;
    v.tag = ValueTag::boolean;
    v.bits = b ? 1u : 0u;
    return v;
  }
  static constexpr Value from_int(std::int64_t n) {
    Value v;
    v.tag = ValueTag::integer;
    v.bits = static_cast<std::uint64_t>(n);
    return v;
  }
  static constexpr Value from_float(double x) {
    Value v;
    v.tag = ValueTag::floating;
    v.bits = std::bit_cast<std::uint64_t>(x);
    return v;
  }
  // x in the low 32 bits, y in the high 32 bits.
  static constexpr Value from_vector2(float x, float y) {
    Value v;
    v.tag = ValueTag::vec2;
    v.bits = std::uint64_t{std::bit_cast<std::uint32_t>(x)} |
             std::uint64_t{std::bit_cast<std::uint32_t>(y)} << 32;
    return v;
  }
  // The handle's low 32 bits are the World slot index, the high 32 bits the
  // generation; slot index 0 is no entity.
  static constexpr Value from_entity(std::uint64_t handle) {
    Value v;
    v.tag = ValueTag::entity;
    v.bits = handle;
    return v;
  }
  static Value from_object(const HeapObject* object) {
    Value v;
    v.tag = ValueTag::ref;
    v.bits = reinterpret_cast<std::uintptr_t>(object);
    return v;
  }
  // The double nearest the shortest decimal text of x, so 0.1f reads 0.1.
  static Value from_float32(float x) { return from_float(widen_float32(x)); }
  // from_float32(x) stored at out in two 8-byte halves. A value made in a
  // temporary and copied is written in halves and read back whole, which the
  // processor cannot forward: each entity's number read waited on it.
  static void store_float32(Value* out, float x) {
    store_halves(out, ValueTag::floating, std::bit_cast<std::uint64_t>(widen_float32(x)));
  }
  // from_object(object) stored at out in two halves, for the same reason: a
  // copy read from a temporary waits on every store before it, such as the
  // items of a tuple just filled.
  static void store_object(Value* out, const HeapObject* object) {
    store_halves(out, ValueTag::ref, reinterpret_cast<std::uintptr_t>(object));
  }
  static void store_halves(Value* out, ValueTag tag, std::uint64_t bits) {
    // The tag and its zero padding in one store.
    const std::uint64_t head = static_cast<std::uint64_t>(tag);
    std::memcpy(static_cast<void*>(out), &head, sizeof head);
    out->bits = bits;
  }

  constexpr bool is_none() const { return tag == ValueTag::nil; }
  constexpr bool is_bool() const { return tag == ValueTag::boolean; }
  constexpr bool is_int() const { return tag == ValueTag::integer; }
  constexpr bool is_float() const { return tag == ValueTag::floating; }
  constexpr bool is_vec2() const { return tag == ValueTag::vec2; }
  constexpr bool is_entity() const { return tag == ValueTag::entity; }
  constexpr bool is_ref() const { return tag == ValueTag::ref; }
  // bool, int or float.
  constexpr bool is_number() const { return is_bool() || is_int() || is_float(); }
  // None, or an entity whose slot index is 0: both behave as None.
  constexpr bool is_none_like() const {
    return is_none() || (is_entity() && (bits & 0xFFFFFFFFu) == 0);
  }

  // Readers of the payload; meaningful only for the matching tag.
  constexpr bool as_bool() const { return (bits & 0xFFu) != 0; }
  constexpr std::int64_t as_int() const { return static_cast<std::int64_t>(bits); }
  constexpr double as_float() const { return std::bit_cast<double>(bits); }
  constexpr float vec_x() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  constexpr float vec_y() const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits >> 32));
  }
  constexpr std::uint64_t entity_handle() const { return bits; }
  constexpr std::uint32_t entity_slot() const { return static_cast<std::uint32_t>(bits); }
  // The heap object of a `ref`; null for a null reference or any other tag.
  HeapObject* object() const {
    return is_ref() ? reinterpret_cast<HeapObject*>(static_cast<std::uintptr_t>(bits)) : nullptr;
  }

  // Python's == over every kind (walking into containers at any depth) and
  // the hash that agrees with it: equal values hash alike. Values that hold
  // themselves and cannot be told apart count as unequal here; the VM's
  // operators report them (value_walk.h).
  static bool equals(const Value& a, const Value& b);
  static std::uint64_t hash(const Value& v);

  // Defined with the number operations: a float as is, an int converted, a
  // bool 0 or 1, 0 for anything else; the plain truth by tag (every
  // reference is true); the `is` test.
  static double as_number(const Value& v);
  static bool truthy(const Value& v);
  static bool identical(const Value& a, const Value& b);

  // Defined with the value protocol: the items of a list, a tuple or a
  // Vector2 with its sequence class, and the item view of a list or tuple.
  static bool ordering_items(const Value& v, std::vector<Value>& items, char* sequence_class);
  static bool sequence_items(const Value& v, const Value** items, std::uint32_t* count);
};

// Data and byte length of a str (or bytes) object; (null, 0) for any other value.
struct ByteView {
  const char* data = nullptr;
  std::size_t length = 0;
};
ByteView value_as_str(const Value& v);
ByteView value_as_bytes(const Value& v);

static_assert(sizeof(Value) == 16);
static_assert(alignof(Value) == 8);

}  // namespace kelto_script
