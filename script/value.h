// The script VM's 16-byte value: a tag byte and an 8-byte payload. The front
// end keeps literal values in it (None, bool, int, float) and copies them as
// they stand; the VM adds the other kinds.
#pragma once

#include <bit>
#include <cstdint>

namespace kelto_script {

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

  constexpr bool is_none() const { return tag == ValueTag::nil; }
  constexpr bool is_bool() const { return tag == ValueTag::boolean; }
  constexpr bool is_int() const { return tag == ValueTag::integer; }
  constexpr bool is_float() const { return tag == ValueTag::floating; }

  // Readers of the payload; meaningful only for the matching tag.
  constexpr bool as_bool() const { return (bits & 0xFFu) != 0; }
  constexpr std::int64_t as_int() const { return static_cast<std::int64_t>(bits); }
  constexpr double as_float() const { return std::bit_cast<double>(bits); }
};

static_assert(sizeof(Value) == 16);
static_assert(alignof(Value) == 8);

}  // namespace kelto_script
