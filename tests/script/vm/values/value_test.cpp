/*
 * Pins the byte layout and the round trips of Value. A value is copied to raw bytes, or read
 * through its tag and bits, and compared with what its maker was given. Code that copies values as
 * bytes depends on this layout, so a new tag number or payload offset breaks it even where makers
 * and readers still agree.
 */
#include "script/vm/values/value.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace kelto_script {
namespace {

// The raw bytes of a value, as the VM and the literal nodes copy them.
struct Bytes { unsigned char b[16]; };
Bytes bytes_of(const Value& v) {
  Bytes out;
  std::memcpy(out.b, &v, sizeof out.b);
  return out;
}

// The int's lowest byte, 0x08, lies at offset 8 and its highest, 0x01, at 15: little-endian order.
TEST(Value, IsSixteenBytesWithTheTagFirstAndThePayloadAtEight) {
  EXPECT_EQ(sizeof(Value), 16u);
  const Bytes b = bytes_of(Value::from_int(0x0102030405060708));
  EXPECT_EQ(b.b[0], 2);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(b.b[i], 0) << i;
  EXPECT_EQ(b.b[8], 0x08);
  EXPECT_EQ(b.b[15], 0x01);
}

TEST(Value, DefaultIsNoneWithAllBytesZero) {
  const Bytes b = bytes_of(Value{});
  for (unsigned char c : b.b) EXPECT_EQ(c, 0);
  EXPECT_TRUE(Value{}.is_none());
}

TEST(Value, BoolKeepsItsByteFirstAndTheRestZero) {
  struct Case { bool value; unsigned char first; };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    const Value v = Value::from_bool(c.value);
    const Bytes b = bytes_of(v);
    EXPECT_EQ(b.b[0], 1);
    EXPECT_EQ(b.b[8], c.first);
    for (int i = 9; i < 16; ++i) EXPECT_EQ(b.b[i], 0);
    EXPECT_TRUE(v.is_bool());
    EXPECT_EQ(v.as_bool(), c.value);
  }
}

TEST(Value, IntsKeepEverySignedValue) {
  for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{31},
                         std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::int64_t>::min()}) {
    const Value v = Value::from_int(n);
    EXPECT_EQ(static_cast<int>(v.tag), 2);
    EXPECT_EQ(v.as_int(), n);
  }
}

// Since -0.0 == 0.0, bits and sign are compared instead of the numbers. NaN equals nothing, itself
// included, so it is tested apart.
TEST(Value, FloatsKeepTheirIeeeBits) {
  for (double x : {0.0, -0.0, 0.1, 1e308, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::denorm_min()}) {
    const Value v = Value::from_float(x);
    EXPECT_EQ(static_cast<int>(v.tag), 3);
    std::uint64_t expected;
    std::memcpy(&expected, &x, 8);
    EXPECT_EQ(v.bits, expected);
    EXPECT_EQ(std::signbit(v.as_float()), std::signbit(x));
  }
  EXPECT_TRUE(std::isnan(Value::from_float(std::nan("")).as_float()));
}

TEST(Value, MakersWorkAtCompileTime) {
  static_assert(Value::from_int(7).as_int() == 7);
  static_assert(Value::from_float(2.5).as_float() == 2.5);
  static_assert(Value::from_bool(true).as_bool());
  SUCCEED();
}

}  // namespace
}  // namespace kelto_script
