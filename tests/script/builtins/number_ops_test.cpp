/*
 * Checks the number operations behind script values: widening 32-bit floats to doubles and
 * narrowing them back, comparing ints with floats, identity and truth, slice bounds, and 64-bit
 * int arithmetic that refuses a result it cannot hold. Tables of fixed cases pin the edges, and
 * larger sweeps compare a fast path with a slow one or the whole operation with python3. The
 * python3 tests write one case a line, read one answer a line and match them by position, so the
 * number of lines is asserted before any is indexed. Random cases come from generators with fixed
 * seeds, so a failing case comes back on the next run.
 */
#include "script/builtins/number_ops.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/builtins/float_text.h"
#include "tests/script/builtins/number_ops_python.h"

namespace kelto_script {
namespace {

// The int without a positive counterpart: -kMin is kMax + 1 and does not fit. Many rows below turn
// on this.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// A plain cast of 0.1f gives 0.10000000149011612; from_float32 must give 0.1, the double a person
// would have written. The float just below 1 is about 0.99999994039, and eight digits are enough
// to name it, hence 0.99999994. The comparison is exact, without a tolerance.
TEST(FromFloat32, WidensToTheDoubleOfTheShortestDecimal) {
  struct Case { float x; double widened; };
  const Case cases[] = {
      {0.1f, 0.1},
      {2.5f, 2.5},
      {1.5f, 1.5},
      {3.14159f, 3.14159},
      {16777216.0f, 16777216.0},
      {std::nextafter(1.0f, 0.0f), 0.99999994},
      {-0.3f, -0.3},
      {1e-5f, 1e-5},
      {123456.79f, 123456.79},
      {0.0f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(float_text(c.widened));
    const Value v = Value::from_float32(c.x);
    ASSERT_TRUE(v.is_float());
    EXPECT_EQ(v.as_float(), c.widened);
  }
}

// Very small, very large and infinite floats get the plain cast instead of a shorter decimal, so
// the expected value is static_cast<double>(x).
TEST(FromFloat32, KeepsTheExactValueOutsideTheSearchedRange) {
  for (float x : {1e-30f, 3.0e38f, std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(Value::from_float32(x).as_float(), static_cast<double>(x)) << x;
  }
  // NaN and negative zero need checks of their own: NaN is unequal to itself, and -0.0 == 0.0
  // would hide a lost sign.
  EXPECT_TRUE(std::isnan(Value::from_float32(std::numeric_limits<float>::quiet_NaN()).as_float()));
  EXPECT_TRUE(std::signbit(Value::from_float32(-0.0f).as_float()));
}

// Whatever double is chosen, narrowing it must give the original float, or a value would change by
// passing through a script.
TEST(FromFloat32, EveryWideningReadsBackAsTheSameFloat) {
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // Drawing the bits, not the value, spreads the cases over both signs and all exponents. A
    // uniform draw of values would hardly ever give a small float. Infinities and NaNs turn up too
    // and are passed over below.
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(static_cast<float>(Value::from_float32(x).as_float()), x) << x;
  }
}

// Floats a few binary places past the point (positions, halves, quarters,
// sixteenths) are widened without the search: the same doubles it finds,
// also where a shorter decimal would read back (large values, many places).
TEST(FromFloat32, FloatsOfFewPlacesWidenAsTheSearchDoes) {
  // Compares bit patterns, so a zero of the wrong sign counts as a difference. ASSERT leaves only
  // the lambda, and the loops around it go on to the next float.
  const auto expect_same = [](float x) {
    const double direct = widen_float32(x);
    const double searched = widen_float32_by_search(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(direct), std::bit_cast<std::uint64_t>(searched)) << x;
  };
  // ldexp divides k by a power of two without rounding, for example k = 5 and places = 2 give
  // 1.25. The second family has longer mantissas: the largest, 4000 * 4099 + 1 = 16396001, is
  // still below 2^24 = 16777216, so the cast to float is exact and the value really has the
  // intended number of places.
  for (int places = 1; places <= 14; ++places)
    for (std::int32_t k = -4000; k <= 4000; ++k) {
      expect_same(std::ldexp(static_cast<float>(k), -places));
      expect_same(std::ldexp(static_cast<float>(k * 4099 + 1), -places));
    }
  std::mt19937 random(5);
  for (int i = 0; i < 200000; ++i) {
    // Low mantissa bits cleared, so that most have few places. The draws are
    // named apart: another compiler works the operands of & out in another order.
    const auto drawn = static_cast<std::uint32_t>(random());
    // Clears the lowest 0 to 23 bits, all within the 23 mantissa bits; at 23 just the sign and
    // exponent are left, which is a power of two for a normal float.
    const std::uint32_t bits = drawn & ~((1u << (random() % 24)) - 1);
    const float x = std::bit_cast<float>(bits);
    if (std::isfinite(x)) expect_same(x);
  }
  EXPECT_EQ(widen_float32(160.5f), 160.5);
  // Floats near this value are 0.125 apart, so 1234567.2 reads back as 1234567.25 and is one digit
  // shorter. Copying the exact value here, as is right for 160.5, would differ from the search.
  EXPECT_EQ(widen_float32(1234567.25f), 1234567.2);
}

// Floats of every place, as positions and velocities hold them after some
// arithmetic, and the floats next to powers of ten and of two, widen to
// the doubles the search finds.
TEST(FromFloat32, FloatsOfEveryPlaceWidenAsTheSearchDoes) {
  // Bits are compared here as well, so that the two ways must agree on the last bit of the double
  // and not just on a value that reads back.
  const auto expect_same = [](float x) {
    const double direct = widen_float32(x);
    const double searched = widen_float32_by_search(x);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(direct), std::bit_cast<std::uint64_t>(searched)) << x;
  };
  struct Range { float low, high; };
  // The last range ends at 8388608 = 2^23, from where on a float has no places after the point and
  // is a whole number.
  const Range ranges[] = {{0.0002f, 0.01f}, {0.01f, 1}, {1, 320}, {-320, -1}, {1000, 1e6f}, {1e6f, 8388608}};
  std::mt19937 random(13);
  for (const Range& r : ranges) {
    std::uniform_real_distribution<float> pick(r.low, r.high);
    for (int i = 0; i < 50000; ++i) expect_same(pick(random));
  }
  for (int k = -5; k <= 7; ++k) {
    const float power = static_cast<float>(std::pow(10.0, k));
    float x = power;
    // Steps back 64 floats, and the next line walks 128 forward, so the power itself is covered
    // with 64 floats below it and 63 above. The number of digits before the point changes here,
    // which is where a wrong count of decimals would show.
    for (int step = 0; step < 64; ++step) x = std::nextafter(x, 0.0f);
    for (int step = 0; step < 128; ++step, x = std::nextafter(x, 1e30f)) expect_same(x);
  }
  for (int e = -12; e <= 23; ++e) {
    const float power = std::ldexp(1.0f, e);
    // Below a power of two the floats lie twice as close as above it, so the range of decimals
    // that read back as the power is lopsided. The neighbors on both sides and the negative are
    // tried too.
    for (float x : {power, std::nextafter(power, 0.0f), std::nextafter(power, 1e30f), -power}) expect_same(x);
  }
}

// Python finds the shortest %g text (1 to 9 digits) that reads back as the
// same 32-bit float; the widened double is that text read as a double.
TEST(FromFloat32, AgreesWithTheShortestDecimalFoundByPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  std::mt19937 random(11);
  std::vector<float> floats;
  // A float that is passed over does not count, so the loop runs until 4000 usable ones are found.
  while (floats.size() < 4000) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    const double a = std::fabs(static_cast<double>(x));
    // Whole numbers and the ranges past the exact powers of ten keep their
    // exact value; the others are compared.
    if (!std::isfinite(x) || a == std::floor(a) || a < 1e-12 || a >= 1e22) continue;
    floats.push_back(x);
  }
  // Added after the random ones, so the answers of python3 must number 4008.
  for (float x : {0.1f, 0.2f, 0.7f, 1.1f, 9.999999f, 0.001f, 33.333f, 1e-10f}) floats.push_back(x);
  std::string input;
  // Sends the bit pattern as a decimal int, so no conversion of the float to text can change the
  // case on its way.
  for (float x : floats) input += std::to_string(std::bit_cast<std::uint32_t>(x)) + "\n";
  // For 0.1f one digit already gives '0.1', which packs to the same four bytes, so the loop stops
  // at p = 1 and prints the double 0.1. Nine digits are enough for any 32-bit float, so the loop
  // finds a match by its last round. The limit of 1e22 above also keeps pack('<f') far from
  // overflow.
  const auto lines = testing::run_python(
      "import sys, struct\n"
      "for line in sys.stdin:\n"
      "    b = int(line)\n"
      "    a = struct.unpack('<f', struct.pack('<I', b))[0]\n"
      "    for p in range(1, 10):\n"
      "        r = float('%.*g' % (p, a))\n"
      "        if struct.pack('<f', r) == struct.pack('<I', b):\n"
      "            break\n"
      "    print(r.hex())\n",
      input);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), floats.size());
  for (std::size_t i = 0; i < floats.size(); ++i) {
    const std::string& hex = (*lines)[i];
    // r.hex() writes the double exactly and strtod reads that form without rounding, so the
    // comparison below can be exact.
    const double expected = std::strtod(hex.c_str(), nullptr);
    EXPECT_EQ(Value::from_float32(floats[i]).as_float(), expected)
        << float_text(static_cast<double>(floats[i])) << " gives "
        << float_text(Value::from_float32(floats[i]).as_float()) << ", python " << hex;
  }
}

TEST(NarrowToFloat32, RoundsToTheNearestFloatAndPastTheLargestToInfinity) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The largest float is 2^104 away from where the next one would be, so 2^103 is half a step. A
  // quarter step more still rounds down to the largest. At half a step there is a tie, which goes
  // to the even mantissa; that of the largest float is all ones and so odd, and the result is
  // infinity.
  const double half_step = std::ldexp(1.0, 103);
  EXPECT_EQ(narrow_to_float32(0.1), 0.1f);
  EXPECT_EQ(narrow_to_float32(-2.5), -2.5f);
  EXPECT_EQ(narrow_to_float32(kLargest), kLargest);
  EXPECT_EQ(narrow_to_float32(double{kLargest} + half_step / 2), kLargest);
  EXPECT_EQ(narrow_to_float32(double{kLargest} + half_step), kInfinity);
  EXPECT_EQ(narrow_to_float32(-1e300), -kInfinity);
  EXPECT_EQ(narrow_to_float32(std::numeric_limits<double>::infinity()), kInfinity);
  EXPECT_TRUE(std::isnan(narrow_to_float32(kNan)));
}

// None and a vector give 0.0 and no error, so a caller that must tell a zero from something that
// is not a number has to look at the tag first.
TEST(AsNumber, ReadsNumbersAndGivesZeroForTheRest) {
  EXPECT_EQ(Value::as_number(Value::from_float(2.5)), 2.5);
  EXPECT_EQ(Value::as_number(Value::from_int(-7)), -7.0);
  EXPECT_EQ(Value::as_number(Value::from_bool(true)), 1.0);
  EXPECT_EQ(Value::as_number(Value{}), 0.0);
  EXPECT_EQ(Value::as_number(Value::from_vector2(1, 2)), 0.0);
}

// The result is -1, 0 or 1, and 2 when a NaN makes the two unordered. Converting the int to a
// double would spoil the large rows: 2^53 + 1 would round to 2^53 and compare equal, and kMax
// would become 2^63. kMin is exactly -2^63, so there equality is right.
TEST(CompareNumbers, ComparesIntsAndFloatsExactly) {
  struct Case { Value a, b; int result; };
  const Value two53 = Value::from_int(std::int64_t{1} << 53);
  const Case cases[] = {
      {Value::from_bool(true), Value::from_float(1.0), 0},
      {Value::from_int(1), Value::from_float(kNan), 2},
      {Value::from_float(kNan), Value::from_int(1), 2},
      {Value::from_float(kNan), Value::from_float(kNan), 2},
      {Value::from_int((std::int64_t{1} << 53) + 1), Value::from_float(9007199254740992.0), 1},
      {Value::from_float(9007199254740992.0), Value::from_int((std::int64_t{1} << 53) + 1), -1},
      {two53, Value::from_float(9007199254740992.0), 0},
      {Value::from_int(-1), Value::from_float(-0.5), -1},
      {Value::from_int(kMax), Value::from_float(9223372036854775808.0), -1},
      {Value::from_int(kMin), Value::from_float(-9223372036854775808.0), 0},
      {Value::from_int(kMin), Value::from_float(-9.3e18), 1},
      {Value::from_int(3), Value::from_float(2.5), 1},
      {Value::from_float(2.5), Value::from_int(3), -1},
      {Value::from_int(-3), Value::from_float(-2.5), -1},
      {Value::from_int(kMin), Value::from_int(kMax), -1},
      {Value::from_bool(false), Value::from_bool(true), -1},
      {Value::from_float(-0.0), Value::from_int(0), 0},
      {Value::from_float(std::numeric_limits<double>::infinity()), Value::from_int(kMax), 1},
  };
  for (const Case& c : cases) {
    // The message prints both sides as doubles, so for a large row it may show two equal numbers
    // although the values differ.
    EXPECT_EQ(compare_numbers(c.a, c.b), c.result)
        << Value::as_number(c.a) << " vs " << Value::as_number(c.b);
  }
}

// Python compares ints with floats exactly too.
TEST(CompareNumbers, AgreesWithPythonOnIntsAgainstFloats) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  std::mt19937_64 random(3);
  struct Pair { std::int64_t i; double f; };
  std::vector<Pair> pairs;
  for (int k = 0; k < 3000; ++k) {
    const int shift = static_cast<int>(random() % 63);
    // Shifting by 0 to 62 places gives ints of all sizes and both signs; unshifted draws would
    // nearly all be huge.
    const std::int64_t i = static_cast<std::int64_t>(random()) >> shift;
    double f = static_cast<double>(i);
    // Takes the double nearest to i, its neighbors above and below, and half a unit more. Past
    // 2^53 the nearest double may itself differ from i, and adding 0.5 may change nothing, so the
    // expected order is left to python3.
    switch (k % 4) {
      case 0: break;
      case 1: f = std::nextafter(f, 1e300); break;
      case 2: f = std::nextafter(f, -1e300); break;
      case 3: f = f + 0.5; break;
    }
    pairs.push_back({i, f});
  }
  std::string input;
  for (const Pair& p : pairs) {
    char buffer[64];
    // %a writes the double in hexadecimal without loss, and float.fromhex reads it back exactly.
    std::snprintf(buffer, sizeof buffer, "%a", p.f);
    input += std::to_string(p.i) + " " + buffer + "\n";
  }
  const auto lines = testing::run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    i, f = line.split()\n"
      "    i = int(i); f = float.fromhex(f)\n"
      "    print(-1 if i < f else (1 if i > f else 0))\n",
      input);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const Value i = Value::from_int(pairs[k].i);
    const Value f = Value::from_float(pairs[k].f);
    EXPECT_EQ(std::to_string(compare_numbers(i, f)), (*lines)[k]) << pairs[k].i;
    // With the sides swapped the sign must flip. There are no NaNs among the pairs, so the 2 for
    // unordered does not come up here.
    EXPECT_EQ(std::to_string(-compare_numbers(f, i)), (*lines)[k]) << pairs[k].i;
  }
}

// Identity needs the same tag and the same bits, so it differs from equality in both directions: 1
// and 1.0 are equal but not identical, and so are 0.0 and -0.0, while a NaN is identical to
// itself. An entity whose low 32 bits are zero is identical to None whatever its high bits are,
// yet 7 and 0x100000007, which share their low bits, stay apart.
TEST(Identical, IsTheIdentityOfTheIsOperator) {
  struct Case { Value a, b; bool same; };
  const Case cases[] = {
      {Value{}, Value::from_entity(0x500000000), true},  // the null entity
      {Value{}, Value{}, true},
      {Value::from_int(1), Value::from_float(1.0), false},
      {Value::from_float(0.0), Value::from_float(-0.0), false},
      {Value::from_float(kNan), Value::from_float(kNan), true},
      {Value::from_float(kNan), Value::from_float(-kNan), false},
      {Value::from_bool(true), Value::from_bool(true), true},
      {Value::from_bool(true), Value::from_int(1), false},
      {Value::from_vector2(1, 2), Value::from_vector2(1, 2), true},
      {Value::from_vector2(0.0f, 2), Value::from_vector2(-0.0f, 2), false},
      {Value::from_entity(7), Value::from_entity(7), true},
      {Value::from_entity(7), Value::from_entity(0x100000007), false},
      {Value::from_object(nullptr), Value{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::identical(c.a, c.b), c.same);
  // Two lists with equal items are two objects.
  alignas(8) unsigned char first[64] = {};
  alignas(8) unsigned char second[64] = {};
  // The buffers only lend two distinct addresses; no HeapObject is built in them. Their bytes are
  // equal, so the first check fails if identical ever compares contents instead of pointers.
  const auto* a = reinterpret_cast<const HeapObject*>(first);
  const auto* b = reinterpret_cast<const HeapObject*>(second);
  EXPECT_FALSE(Value::identical(Value::from_object(a), Value::from_object(b)));
  EXPECT_TRUE(Value::identical(Value::from_object(a), Value::from_object(a)));
}

// A null object pointer counts as true, so truthy does not look behind a reference; whether a
// container is empty has to be decided elsewhere. NaN is true because it is not zero, and an
// entity goes by its low 32 bits, so 0x300000000 is false.
TEST(PlainTruth, GoesByTagAndCallsEveryReferenceTrue) {
  struct Case { Value v; bool truth; };
  const Case cases[] = {
      {Value{}, false},
      {Value::from_bool(false), false},
      {Value::from_bool(true), true},
      {Value::from_int(0), false},
      {Value::from_int(-3), true},
      {Value::from_float(0.0), false},
      {Value::from_float(-0.0), false},
      {Value::from_float(kNan), true},
      {Value::from_vector2(0, 0), true},
      {Value::from_entity(0x300000000), false},
      {Value::from_entity(1), true},
      {Value::from_object(nullptr), true},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::truthy(c.v), c.truth);
}

// The length is 5 throughout. A negative bound has the length added first: -2 becomes 3, and -9
// becomes -4, which is then clamped. A forward walk allows 0 to 5 and a backward walk -1 to 4,
// where -1 is the stop just before the first item. None gives the fallback, True counts as 1, and
// the float 2.7 is not cut down to 2.
TEST(SliceBound, ClampsABoundForTheWalkDirection) {
  struct Case { Value bound; std::int64_t step, fallback, result; };
  const Case cases[] = {
      {Value{}, 1, 0, 0},
      {Value{}, -1, 4, 4},
      {Value::from_int(-2), 1, 0, 3},
      {Value::from_int(-9), 1, 0, 0},
      {Value::from_int(-9), -1, 0, -1},
      {Value::from_int(9), 1, 0, 5},
      {Value::from_int(9), -1, 0, 4},
      {Value::from_float(2.7), 1, 0, 0},
      {Value::from_bool(true), 1, 0, 1},
      {Value::from_int(kMin), 1, 0, 0},
      {Value::from_int(kMax), -1, 0, 4},
      {Value::from_int(5), 1, 0, 5},
      {Value::from_int(5), -1, 0, 4},  // a backward walk from the length starts on the last item
      {Value::from_int(-5), -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slice_bound(5, c.step, c.bound, c.fallback), c.result)
        << Value::as_number(c.bound) << " step " << c.step;
  }
}

// The pair 3037000499 and 3037000500 brackets the square root of 2^63: the first square fits and
// the second, 9223372037000250000, is past kMax. kMin with -1 is tried both ways round, since a
// check that divides back would overflow itself on kMin / -1.
TEST(MultiplyExact, RefusesProductsThatDoNotFit) {
  struct Case { std::int64_t a, b; bool fits; std::int64_t product; };
  const Case cases[] = {
      {std::int64_t{1} << 32, std::int64_t{1} << 32, false, 0},
      {-1, kMin, false, 0},
      {kMin, -1, false, 0},
      {0, kMin, true, 0},
      {kMax, 0, true, 0},
      {kMin, 1, true, kMin},
      {-(std::int64_t{1} << 31), std::int64_t{1} << 32, true, kMin},
      {3037000499, 3037000499, true, 9223372030926249001},
      {3037000500, 3037000500, false, 0},
      {-65536, 65536, true, -4294967296},
  };
  for (const Case& c : cases) {
    // A marker: a refused product must leave out untouched, so 12345 has to be there afterwards.
    std::int64_t out = 12345;
    EXPECT_EQ(multiply_exact(c.a, c.b, &out), c.fits) << c.a << " * " << c.b;
    EXPECT_EQ(out, c.fits ? c.product : 12345);
  }
}

// The last squaring must not be checked when no bit of the exponent is left to use it. For 3 ** 39
// the highest factor needed is 3^32; going on to 3^64 would overflow and refuse a result that
// fits. An exponent of kMax takes 63 rounds at most, one a bit. A negative exponent succeeds with
// 1, so a caller that wants 5 ** -2 as a fraction has to handle it before.
TEST(PowerExact, SquaresAndMultipliesWithEveryStepChecked) {
  struct Case { std::int64_t base, exponent; bool fits; std::int64_t result; };
  const Case cases[] = {
      {3, 39, true, 4052555153018976267},
      {3, 40, false, 0},
      {-2, 63, true, kMin},
      {2, 63, false, 0},
      {2, 62, true, std::int64_t{1} << 62},
      {7, 0, true, 1},
      {0, 0, true, 1},
      {5, -2, true, 1},
      {0, 1000, true, 0},
      {1, kMax, true, 1},
      {-1, kMax, true, -1},
      {-1, kMax - 1, true, 1},
      {10, 18, true, 1000000000000000000},
      {10, 19, false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t out = 0;
    EXPECT_EQ(power_exact(c.base, c.exponent, &out), c.fits) << c.base << " ** " << c.exponent;
    // out is read only after a success; unlike the product above, nothing is promised about it
    // after a refusal.
    if (c.fits) {
      EXPECT_EQ(out, c.result);
    }
  }
}

TEST(IntArithmetic, RefusesResultsPastSixtyFourBits) {
  std::int64_t out = 0;
  EXPECT_FALSE(add_exact(kMax, 1, &out));
  EXPECT_FALSE(add_exact(kMin, -1, &out));
  EXPECT_TRUE(add_exact(kMax, kMin, &out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(subtract_exact(kMin, 1, &out));
  // 0 - kMin is 2^63, one past kMax, while -1 - kMin below is exactly kMax. Rewriting a - b as a +
  // (-b) would go wrong on both, as -kMin does not exist.
  EXPECT_FALSE(subtract_exact(0, kMin, &out));
  EXPECT_TRUE(subtract_exact(-1, kMin, &out));
  EXPECT_EQ(out, kMax);
  EXPECT_FALSE(negate_exact(kMin, &out));
  EXPECT_TRUE(negate_exact(kMax, &out));
  EXPECT_EQ(out, -kMax);
  EXPECT_FALSE(floor_divide_exact(kMin, -1, &out));
  // The remainder is 0 although the quotient does not fit. The % of C++ is undefined for this
  // pair, so floor_modulo has to treat it apart.
  EXPECT_EQ(floor_modulo(kMin, -1), 0);
}

// A count of 63 or more is refused for any value but 0, even for -1 << 63, which would be kMin and
// fit. 0 can be shifted by any count, and 3 << 62 is refused because it needs more than 63 bits.
TEST(IntArithmetic, ShiftsRefuseLostBits) {
  struct Case { std::int64_t a, count; bool fits; std::int64_t result; };
  const Case cases[] = {
      {1, 62, true, std::int64_t{1} << 62},
      {1, 63, false, 0},
      {-1, 63, false, 0},
      {-1, 62, true, -(std::int64_t{1} << 62)},
      {0, 100, true, 0},
      {0, kMax, true, 0},
      {3, 62, false, 0},
      {kMin, 0, true, kMin},
      {kMin, 1, false, 0},
      {5, 1000, false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t out = 0;
    EXPECT_EQ(shift_left_exact(c.a, c.count, &out), c.fits) << c.a << " << " << c.count;
    if (c.fits) {
      EXPECT_EQ(out, c.result);
    }
  }
  // Counts of 64 and more are undefined for the shift of C++, so shift_right must bound them; what
  // remains is the sign, -1 or 0. Halves round down and not toward zero: -7 >> 1 is -4.
  EXPECT_EQ(shift_right(-8, 100), -1);
  EXPECT_EQ(shift_right(8, 100), 0);
  EXPECT_EQ(shift_right(kMin, 63), -1);
  EXPECT_EQ(shift_right(-7, 1), -4);
}

// Floor division, modulo, shifts, sums and products against Python's
// unbounded ints: whatever Python's answer fits in 64 bits, ours agrees;
// when it does not, ours refuses.
TEST(IntArithmetic, AgreesWithPythonWhereverTheResultFits) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  std::mt19937_64 random(5);
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  const std::int64_t edges[] = {0, 1, -1, 2, -2, 7, -7, kMax, kMin, kMax - 1, kMin + 1,
                                std::int64_t{1} << 32, -(std::int64_t{1} << 31)};
  // Pairs the 13 edges with one another, themselves included, which makes 169 pairs ahead of the
  // 2000 random ones.
  for (std::int64_t a : edges) {
    for (std::int64_t b : edges) pairs.emplace_back(a, b);
  }
  for (int k = 0; k < 2000; ++k) {
    // The left operand of >> is evaluated before the right one since C++17, so both draws come in
    // the same order everywhere.
    const auto a = static_cast<std::int64_t>(random()) >> (random() % 64);
    const auto b = static_cast<std::int64_t>(random()) >> (random() % 64);
    pairs.emplace_back(a, b);
  }
  std::string input;
  for (const auto& [a, b] : pairs) input += std::to_string(a) + " " + std::to_string(b) + "\n";
  // python3 prints eight fields a line: 'x' for a result outside 64 bits, and 'z' twice in place
  // of quotient and remainder when b is 0. The shift count and the exponent are b % 70, which is
  // never negative and goes past 64. The left shift is marked 'x' from a count of 63 on unless a
  // is 0, matching the rule of shift_left_exact and not the plain range.
  const auto lines = testing::run_python(
      "import sys\n"
      "L, H = -2**63, 2**63 - 1\n"
      "def fit(x): return str(x) if L <= x <= H else 'x'\n"
      "for line in sys.stdin:\n"
      "    a, b = map(int, line.split())\n"
      "    out = [fit(a + b), fit(a - b), fit(a * b)]\n"
      "    out += [fit(a // b), fit(a % b)] if b else ['z', 'z']\n"
      "    s = b % 70\n"
      "    out += [fit(a << s) if s < 63 or a == 0 else 'x', fit(a >> s)]\n"
      "    e = b % 70\n"
      "    out.append(fit(a ** e))\n"
      "    print(' '.join(out))\n",
      input);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), pairs.size());
  using Exact = bool (*)(std::int64_t, std::int64_t, std::int64_t*);
  // Turns a refusal into the same 'x' that fit prints, so the fields can be compared as text.
  const auto text = [](Exact op, std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    return op(a, b, &r) ? std::to_string(r) : std::string("x");
  };
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const auto [a, b] = pairs[k];
    std::string ours = text(add_exact, a, b);
    ours += " " + text(subtract_exact, a, b);
    ours += " " + text(multiply_exact, a, b);
    // A divisor of 0 must not reach the two functions; the marks keep the later fields in their
    // places.
    if (b != 0) {
      ours += " " + text(floor_divide_exact, a, b);
      ours += " " + std::to_string(floor_modulo(a, b));
    } else {
      ours += " z z";
    }
    // The count comes from our own floor_modulo, so an error there shows in the shift and power
    // fields as well. For b = -7 it is 63, a count that shift_left_exact refuses unless a is 0.
    const std::int64_t s = floor_modulo(b, 70);
    ours += " " + text(shift_left_exact, a, s);
    ours += " " + std::to_string(shift_right(a, s));
    ours += " " + text(power_exact, a, s);
    EXPECT_EQ(ours, (*lines)[k]) << a << " " << b;
  }
}

}  // namespace
}  // namespace kelto_script
