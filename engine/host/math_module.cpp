// The script module math: the C library's functions over doubles (musl's,
// the same in every build, where results can differ between libraries), the
// rounding functions that give 64-bit ints, and gcd, factorial and dist.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"
#include "script/maths/maths.h"

namespace kelto_script {

namespace {

const Value& positional(const NativeCall& call, uint32_t i) { return call_positional(call, i); }
double number(const NativeCall& call, uint32_t i) { return call_number(call, i); }
bool fail(std::string* message, const char* text) { return call_failed(message, text); }

// floor, ceil and trunc: an int stays as it is, a bool is 0 or 1, anything
// else is rounded and must fit in 64 bits.
bool rounded(const NativeCall& call, double (*round)(double), Value* out, std::string* message) {
  const Value& v = positional(call, 0);
  // An int leaves before any conversion to double: a double has 53 significant bits, so 2^53 + 1
  // would come back as 2^53.
  if (v.is_int()) {
    *out = v;
    return true;
  }
  if (v.is_bool()) {
    *out = Value::from_int(v.as_bool() ? 1 : 0);
    return true;
  }
  const double r = round(Value::as_number(v));
  // NaN would fail the range test below as well, since its comparisons are false; testing it first
  // gives it its own message.
  if (std::isnan(r)) return fail(message, "cannot convert float NaN to integer");
  // 2^63 is exact as a double; the range is [-2^63, 2^63).
  constexpr double kLimit = 9223372036854775808.0;
  // The test is on the rounded value and runs before the cast, because casting a double outside
  // the range to int64_t is undefined. -2^63 passes, 2^63 is refused, and so are both infinities.
  if (!(r >= -kLimit && r < kLimit))
    return fail(message, "cannot convert this float to an integer: it is beyond 64 bits");
  *out = Value::from_int(static_cast<int64_t>(r));
  return true;
}

// Gives gcd operands that are never negative, so its remainders and its result are not negative
// either.
uint64_t magnitude(int64_t n) {
  // Negating in unsigned arithmetic keeps -2^63 defined: its magnitude is 2^63.
  return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

// Euclid's algorithm on the two magnitudes: (x, y) becomes (y, x mod y) until y is 0. gcd(-12, 18)
// goes (12, 18), (18, 12), (12, 6), (6, 0) and gives 6. With one zero operand the other's
// magnitude comes back, and gcd(0, 0) is 0.
bool gcd(const NativeCall& call, Value* out, std::string* message) {
  const Value& a = positional(call, 0);
  const Value& b = positional(call, 1);
  if (!a.is_int() || !b.is_int()) return fail(message, "math.gcd needs integers");
  uint64_t x = magnitude(a.as_int());
  uint64_t y = magnitude(b.as_int());
  // The operands need no sorting: when x is the smaller one, the first pass just swaps them.
  while (y != 0) {
    const uint64_t r = x % y;
    x = y;
    y = r;
  }
  // Only gcd(-2^63, 0) and gcd(-2^63, -2^63) reach 2^63, which no script int holds.
  if (x > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return fail(message, "math.gcd result is beyond 64 bits");
  *out = Value::from_int(static_cast<int64_t>(x));
  return true;
}

// Multiplies upwards from 2, so 0 and 1 skip the loop and give 1. 20! = 2432902008176640000 still
// fits and 21! does not, so the overflow test also bounds the work: even a huge argument stops
// after at most twenty multiplications.
bool factorial(const NativeCall& call, Value* out, std::string* message) {
  const Value& v = positional(call, 0);
  if (!v.is_int() || v.as_int() < 0)
    return fail(message, "factorial() only accepts non-negative integers");
  int64_t product = 1;
  for (int64_t i = 2; i <= v.as_int(); ++i)
    if (__builtin_mul_overflow(product, i, &product))
      return fail(message, "factorial() result is beyond 64 bits");
  *out = Value::from_int(product);
  return true;
}

// Close means equal, or a distance within rel_tol times either number's magnitude, or within
// abs_tol. Both tolerances are read only as keywords. With the defaults, 1e9 and 1e9 + 1 are close
// (distance 1, limit just over 1), while 1e9 and 1e9 + 2 are not.
bool isclose(const NativeCall& call, Value* out) {
  const double a = number(call, 0);
  const double b = number(call, 1);
  const Value* rel = call.args.find_keyword("rel_tol");
  const Value* abs_tol = call.args.find_keyword("abs_tol");
  const double rel_tol = rel ? Value::as_number(*rel) : 1e-9;
  const double abs_limit = abs_tol ? Value::as_number(*abs_tol) : 0.0;
  bool close = false;
  // Equality is tested first so that two infinities of the same sign are close. Any other pair
  // with an infinity has to skip the tolerance test, where the relative limit would be infinite
  // too and accept everything.
  if (a == b) {
    close = true;
  } else if (!std::isinf(a) && !std::isinf(b)) {
    const double d = std::fabs(b - a);
    // With abs_tol left at 0, zero is close only to zero, because the relative limit shrinks along
    // with the other number. NaN makes each comparison false, so it is close to nothing.
    close = std::fabs(b * rel_tol) >= d || d <= std::fabs(a * rel_tol) || abs_limit >= d;
  }
  *out = Value::from_bool(close);
  return true;
}

// By code: the functions of one number and of two that cannot fail and
// give a float; null for the rest.
constexpr EngineHost::UnaryMath kUnary[] = {
    [](double a) { return maths::sin(a); },   [](double a) { return maths::cos(a); },
    [](double a) { return maths::tan(a); },   [](double a) { return maths::asin(a); },
    [](double a) { return maths::acos(a); },  [](double a) { return maths::atan(a); },
    nullptr, nullptr, nullptr,                 [](double a) { return maths::exp(a); },
    nullptr, nullptr, nullptr, nullptr,        [](double a) { return std::fabs(a); },
    nullptr,                                   [](double a) { return a * 3.141592653589793 / 180; },
    [](double a) { return a * 180 / 3.141592653589793; },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](double a) { return maths::log10(a); }, [](double a) { return maths::log2(a); },
    nullptr, nullptr, nullptr,
};
// Position is the code, so each nullptr holds a place: atan2 is at 6, pow at 8, fmod at 15, hypot
// at 18 and copysign at 19. No code is filled in both tables, and the codes empty in both are the
// cases that run_math switches on.
constexpr EngineHost::BinaryMath kBinary[] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](double a, double b) { return maths::atan2(a, b); }, nullptr,
    [](double a, double b) { return maths::pow(a, b); },   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    [](double a, double b) { return std::fmod(a, b); },    nullptr, nullptr,
    [](double a, double b) { return maths::hypot(a, b); }, [](double a, double b) { return std::copysign(a, b); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
// A name added to kMathFunctions without a slot in both tables stops the build. Only the lengths
// are compared; the order has to be kept in step by hand.
static_assert(std::size(kUnary) == std::size(kMathFunctions) && std::size(kBinary) == std::size(kMathFunctions));

}  // namespace

// Null means that the code has no function of this shape, or lies past the end of the table;
// run_math then tries its next path.
EngineHost::UnaryMath EngineHost::unary_math(uint8_t code) {
  return code < std::size(kUnary) ? kUnary[code] : nullptr;
}

EngineHost::BinaryMath EngineHost::binary_math(uint8_t code) {
  return code < std::size(kBinary) ? kBinary[code] : nullptr;
}

// Tries the one-number table, then the two-number table, then the switch. Cases that give an int
// or a bool write `out` and return at once, while sqrt, log and dist leave a float in `result` for
// the shared exit.
bool EngineHost::run_math(uint8_t code, const NativeCall& call, Value* out, std::string* message) {
  // Read before the code is looked at, so it also runs for dist, whose first argument is a point;
  // `a` is then ignored.
  const double a = number(call, 0);
  if (const UnaryMath f = unary_math(code)) {
    *out = Value::from_float(f(a));
    return true;
  }
  if (const BinaryMath f = binary_math(code)) {
    *out = Value::from_float(f(a, number(call, 1)));
    return true;
  }
  double result = 0;
  switch (code) {
    case 7:
      // NaN is not below 0, so it passes this test and comes back as NaN.
      if (a < 0) return fail(message, "math.sqrt of a negative number");
      result = std::sqrt(a);
      break;
    case 10:
      // A second argument is the base: log(8, 2) is log(8) / log(2), about 3.
      result = call.args.count >= 2 ? maths::log(a) / maths::log(number(call, 1)) : maths::log(a);
      break;
    case 11: return rounded(call, std::floor, out, message);
    case 12: return rounded(call, std::ceil, out, message);
    case 13: return rounded(call, std::trunc, out, message);
    case 20: *out = Value::from_bool(std::isnan(a)); return true;
    case 21: *out = Value::from_bool(std::isinf(a)); return true;
    // One comparison covers both ways of not being finite: it is false for NaN and for either
    // infinity.
    case 22: *out = Value::from_bool(std::fabs(a) < std::numeric_limits<double>::infinity()); return true;
    case 23: return isclose(call, out);
    case 26: return gcd(call, out, message);
    case 27: return factorial(call, out, message);
    case 28: {
      float p[4];
      float q[4];
      const uint32_t n = floats_from_value(positional(call, 0), p, 4);
      const uint32_t m = floats_from_value(positional(call, 1), q, 4);
      // p and q start uninitialised and the loop reads n elements of each, so the counts have to
      // agree first.
      if (n != m || n == 0) return fail(message, "both points must have the same dimension");
      double sum = 0;
      for (uint32_t i = 0; i < n; ++i) {
        // Widened before subtracting, so the difference and its square are worked out in double.
        // (0, 0) and (3, 4) sum to 9 + 16 = 25, giving 5.
        const double d = static_cast<double>(p[i]) - static_cast<double>(q[i]);
        sum += d * d;
      }
      result = std::sqrt(sum);
      break;
    }
    default:
      return false;
  }
  *out = Value::from_float(result);
  return true;
}

}  // namespace kelto_script
