// Number operations on Values and on 64-bit ints; every integer result is
// exact or refused, never wrapped.
#include "script/builtins/number_ops.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "script/builtins/builtin_checks.h"

namespace kelto_script {
namespace {

// Compares Values and does integer and float arithmetic without hidden loss. Mixed int and float
// comparison goes through compare_int_float, which brings the float to an integer instead of
// rounding the int to a double. The integer functions return false on overflow and write their
// output only on success; power_exact is built from multiply_exact and so inherits its refusal.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();

// -1, 0 or 1 for the integer i against the float f; 2 for a NaN.
int compare_int_float(std::int64_t i, double f) {
  if (std::isnan(f)) return 2;
  // These two tests also catch the infinities and leave f within [-2^63, 2^63), where the cast
  // below is defined. -2^63 itself fits and passes.
  if (f >= 9223372036854775808.0) return -1;
  if (f < -9223372036854775808.0) return 1;
  // Rounding down leaves any fraction above `whole`. For 3 against 3.5 the integers tie and the
  // fraction gives -1; for -3 against -3.5, t is -4 and the result is 1.
  const double whole = std::floor(f);
  const auto t = static_cast<std::int64_t>(whole);
  if (i > t) return 1;
  if (i < t) return -1;
  return f > whole ? -1 : 0;
}

}  // namespace

// Past the largest float the rounding is done here: below half a step
// above it (2^103) the result is the largest float, else an infinity.
float narrow_past_float32(double x) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The limit is exact as a double. A magnitude right on it becomes infinity, as rounding a tie to
  // even would give.
  const float magnitude =
      std::fabs(x) < static_cast<double>(kLargest) + std::ldexp(1.0, 103) ? kLargest : kInfinity;
  return x < 0 ? -magnitude : magnitude;
}

double Value::as_number(const Value& v) {
  if (v.is_float()) return v.as_float();
  if (v.is_int()) return static_cast<double>(v.as_int());
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  // Anything that is not a number counts as 0.0, so callers that care must check the type first.
  return 0.0;
}

bool Value::truthy(const Value& v) {
  switch (v.tag) {
    case ValueTag::nil: return false;
    case ValueTag::boolean: return v.as_bool();
    case ValueTag::integer: return v.as_int() != 0;
    case ValueTag::floating: return v.as_float() != 0.0;
    case ValueTag::vec2: return true;
    case ValueTag::entity: return v.entity_slot() != 0;
    // The object is not looked at, so even an empty container is true here.
    case ValueTag::ref: return true;
  }
  return false;
}

bool Value::identical(const Value& a, const Value& b) {
  const bool a_none = a.is_none_like();
  const bool b_none = b.is_none_like();
  if (a_none || b_none) return a_none && b_none;
  // Values of different types are never identical, so 1 and 1.0 differ. Floats are compared by
  // bits: 0.0 and -0.0 differ, while a NaN matches the same NaN.
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case ValueTag::boolean: return a.as_bool() == b.as_bool();
    case ValueTag::integer:
    case ValueTag::floating:
    case ValueTag::vec2:
    case ValueTag::entity:
    case ValueTag::ref: return a.bits == b.bits;
    case ValueTag::nil: break;
  }
  return false;
}

int compare_numbers(const Value& a, const Value& b) {
  if (!a.is_float() && !b.is_float()) {
    const std::int64_t x = integer_of(a);
    const std::int64_t y = integer_of(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (a.is_float() && b.is_float()) {
    const double x = a.as_float();
    const double y = b.as_float();
    if (std::isnan(x) || std::isnan(y)) return 2;
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (b.is_float()) return compare_int_float(integer_of(a), b.as_float());
  const int r = compare_int_float(integer_of(b), a.as_float());
  // The operands were swapped, so the sign is turned back; 2 must stay 2, as it means unordered.
  return r == 2 ? 2 : -r;
}

std::int64_t slice_bound(std::int64_t length, std::int64_t step, const Value& bound,
                         std::int64_t fallback) {
  if (bound.is_none()) return fallback;
  std::int64_t r = 0;
  if (bound.is_bool() || bound.is_int()) {
    r = integer_of(bound);
    if (r < 0) {
      r += length;
      // A bound still negative is before the first item. With length 5, -2 gives 3; -9 gives -4,
      // which becomes 0 going forward or -1 going backward, one step past the front.
      if (r < 0) r = step <= 0 ? -1 : 0;
    }
  }
  // At the length itself a backward walk starts on the last item, as in
  // Python; a forward walk stops there.
  if (r >= length) r = step <= 0 ? length - 1 : length;
  return r;
}

bool subtract_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}

bool multiply_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  // Two factors in the 32-bit range give at most 2^62 in magnitude, so their product needs no
  // overflow check.
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  if (a >= lo && a <= hi && b >= lo && b <= hi) {
    *out = a * b;
    return true;
  }
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}

bool negate_exact(std::int64_t a, std::int64_t* out) {
  // The smallest int has no positive counterpart in 64 bits.
  if (a == kIntMin) return false;
  *out = -a;
  return true;
}

bool power_exact(std::int64_t base, std::int64_t exponent, std::int64_t* out) {
  std::int64_t result = 1;
  std::int64_t square = base;
  while (exponent > 0) {
    if ((exponent & 1) != 0 && !multiply_exact(result, square, &result)) return false;
    exponent >>= 1;
    // Squares only while bits remain, since an unneeded square could overflow and refuse a result
    // that fits. 2 ** 62 uses squares up to 2^32 and must not go on to 2^64.
    if (exponent > 0 && !multiply_exact(square, square, &square)) return false;
  }
  *out = result;
  return true;
}

void float_div_mod(double a, double b, double* quotient, double* remainder) {
  double mod = std::fmod(a, b);
  double div = (a - mod) / b;
  if (mod != 0.0) {
    // fmod gives the sign of a, so a remainder that disagrees with b moves up by one divisor. For
    // -7 and 2, mod = -1 and div = -3 become 1 and -4.
    if ((b < 0.0) != (mod < 0.0)) {
      mod += b;
      div -= 1.0;
    }
  } else {
    mod = std::copysign(0.0, b);
  }
  double floored = 0.0;
  if (div != 0.0) {
    floored = std::floor(div);
    // div should be whole by now, but its division may round to just below an integer; floor would
    // then be one too low.
    if (div - floored > 0.5) floored += 1.0;
  } else {
    // A zero quotient keeps the sign of the true one, so -0.0 divided by 2.0 gives -0.0.
    floored = std::copysign(0.0, a / b);
  }
  *quotient = floored;
  *remainder = mod;
}

}  // namespace kelto_script
