// Number operations on Values and on 64-bit ints; every integer result is
// exact or refused, never wrapped.
#include "script/builtins/number_ops.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelto_script {
namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<std::int64_t>::min();

// The exactly representable powers of ten.
constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxPowerOfTen = 22;

// a rounded to `places` decimal places (negative: to tens, hundreds, ...).
double round_to_places(double a, int places) {
  if (places >= 0) return std::nearbyint(a * kPowersOfTen[places]) / kPowersOfTen[places];
  return std::nearbyint(a / kPowersOfTen[-places]) * kPowersOfTen[-places];
}

bool reads_as(double candidate, float x) { return narrow_to_float32(candidate) == x; }

// The first of 1..9 significant digits whose rounding reads back as x.
double shortest_widening(double a, float x) {
  const double magnitude = std::fabs(a);
  int exponent = 0;
  if (magnitude >= 1.0) {
    if (magnitude >= kPowersOfTen[kMaxPowerOfTen]) return a;
    while (exponent < kMaxPowerOfTen - 1 && magnitude >= kPowersOfTen[exponent + 1]) ++exponent;
  } else {
    if (magnitude * kPowersOfTen[kMaxPowerOfTen - 1] < 1.0) return a;
    int k = 1;
    while (magnitude * kPowersOfTen[k] < 1.0) ++k;
    exponent = -k;
  }
  for (int digits = 1; digits <= 9; ++digits) {
    const int places = digits - 1 - exponent;
    // Past the exact powers the rounding could not be done exactly; the
    // float's own value is kept.
    if (places > kMaxPowerOfTen) return a;
    const double r = round_to_places(a, places);
    if (reads_as(r, x)) return r;
  }
  return a;
}

// True when x's exact value, a few binary places past the point, is
// already its shortest decimal: every decimal of fewer places lies at least
// five units of x's last decimal place away, more than half the float's
// spacing there, so none reads back as x.
bool exact_is_shortest(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const auto biased = static_cast<std::int32_t>((bits >> 23) & 0xFFu);
  if (biased == 0 || biased == 0xFF) return false;
  const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  // The float's spacing is 2^-spacing; its value ends `places` bits past the point.
  const std::int32_t spacing = 150 - biased;
  const std::int32_t places = spacing - std::countr_zero(mantissa);
  if (places <= 0 || places > 12) return false;
  // 10^places < 10 * 2^spacing, with log2(10) taken a little high.
  return spacing * 1000 > (places - 1) * 3322;
}

}  // namespace

double widen_float32_by_search(float x) {
  const double a = x;
  if (!std::isfinite(a) || a == std::floor(a)) return a;
  // About floor((E - 150) * log10 2): the place of the float's last digit.
  const auto biased = static_cast<std::int32_t>((std::bit_cast<std::uint32_t>(x) >> 23) & 0xFFu);
  const std::int32_t c = (biased * 78913 - 11836950) >> 18;
  if (c >= -22 && c <= -2) {
    const double e = round_to_places(a, -c);
    const double g = round_to_places(a, -c - 1);
    const double l = round_to_places(a, -c - 2);
    if (reads_as(e, x)) {
      if (!reads_as(g, x)) return e;
      if (!reads_as(l, x)) return g;
    }
  }
  return shortest_widening(a, x);
}

namespace {

// -1, 0 or 1 for the integer i against the float f; 2 for a NaN.
int compare_int_float(std::int64_t i, double f) {
  if (std::isnan(f)) return 2;
  if (f >= 9223372036854775808.0) return -1;
  if (f < -9223372036854775808.0) return 1;
  const double whole = std::floor(f);
  const auto t = static_cast<std::int64_t>(whole);
  if (i > t) return 1;
  if (i < t) return -1;
  return f > whole ? -1 : 0;
}

std::int64_t integer_of(const Value& v) { return v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int(); }

}  // namespace

float narrow_to_float32(double x) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Past the largest float the rounding is done here: below half a step
  // above it (2^103) the result is the largest float, else an infinity.
  if (std::fabs(x) > static_cast<double>(kLargest)) {
    const float magnitude =
        std::fabs(x) < static_cast<double>(kLargest) + std::ldexp(1.0, 103) ? kLargest : kInfinity;
    return x < 0 ? -magnitude : magnitude;
  }
  return static_cast<float>(x);
}

double widen_float32(float x) {
  if (exact_is_shortest(x)) return x;
  return widen_float32_by_search(x);
}

Value Value::from_float32(float x) { return from_float(widen_float32(x)); }

double Value::as_number(const Value& v) {
  if (v.is_float()) return v.as_float();
  if (v.is_int()) return static_cast<double>(v.as_int());
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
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
    case ValueTag::ref: return true;
  }
  return false;
}

bool Value::identical(const Value& a, const Value& b) {
  const bool a_none = a.is_none_like();
  const bool b_none = b.is_none_like();
  if (a_none || b_none) return a_none && b_none;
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
      if (r < 0) r = step <= 0 ? -1 : 0;
    }
  }
  // At the length itself a backward walk starts on the last item, as in
  // Python; a forward walk stops there.
  if (r >= length) r = step <= 0 ? length - 1 : length;
  return r;
}

bool add_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}

bool subtract_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}

bool multiply_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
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
    if (exponent > 0 && !multiply_exact(square, square, &square)) return false;
  }
  *out = result;
  return true;
}

void float_div_mod(double a, double b, double* quotient, double* remainder) {
  double mod = std::fmod(a, b);
  double div = (a - mod) / b;
  if (mod != 0.0) {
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
    if (div - floored > 0.5) floored += 1.0;
  } else {
    floored = std::copysign(0.0, a / b);
  }
  *quotient = floored;
  *remainder = mod;
}

}  // namespace kelto_script
