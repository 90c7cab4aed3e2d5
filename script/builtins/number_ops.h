// Number operations shared by the interpreter, the builtins and the engine
// host: exact comparison of numbers, slice bounds, and 64-bit integer
// arithmetic that refuses to wrap instead of overflowing.
#pragma once

#include <cstdint>
#include <limits>

#include "script/vm/values/value.h"

namespace kelto_script {

// For two numbers (bool, int or float): -1 a < b, 0 equal, 1 a > b, 2 when a
// NaN makes them unordered. An int is never converted to double.
int compare_numbers(const Value& a, const Value& b);

// One bound of a slice over a sequence of `length` items, made usable for
// the walk in direction `step`; `fallback` when the bound is None.
std::int64_t slice_bound(std::int64_t length, std::int64_t step, const Value& bound,
                         std::int64_t fallback);

// Exact signed 64-bit results; false (out untouched) when the true result
// does not fit. The sum inline: sum() runs it for every item.
inline bool add_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return false;
  *out = r;
  return true;
}
bool subtract_exact(std::int64_t a, std::int64_t b, std::int64_t* out);
bool multiply_exact(std::int64_t a, std::int64_t b, std::int64_t* out);
bool negate_exact(std::int64_t a, std::int64_t* out);
// base ** exponent for exponent > 0; an exponent of 0 or below gives 1.
bool power_exact(std::int64_t base, std::int64_t exponent, std::int64_t* out);

// Python's floor division and modulo of ints; the divisor must not be 0.
// The quotient of the smallest int by -1 does not fit; the remainder takes
// the divisor's sign.
// Inline: the interpreter loop runs them for every int // and %.
[[gnu::always_inline]] inline bool floor_divide_exact(std::int64_t a, std::int64_t b, std::int64_t* out) {
  if (a == INT64_MIN && b == -1) return false;
  std::int64_t q = a / b;
  if (a % b != 0 && ((a < 0) != (b < 0))) --q;
  *out = q;
  return true;
}
[[gnu::always_inline]] inline std::int64_t floor_modulo(std::int64_t a, std::int64_t b) {
  // Also keeps the smallest int % -1 away from the trapping division.
  if (b == -1) return 0;
  std::int64_t r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

// Python's floor division and modulo of floats, as divmod gives them: the
// quotient comes from the exact remainder, so 1 // 0.1 is 9.0; the divisor
// must not be 0.
void float_div_mod(double a, double b, double* quotient, double* remainder);

// Shifts by a count of 0 or more. A left shift that loses bits does not
// fit; a right shift is arithmetic, counts past 63 acting as 63.
inline bool shift_left_exact(std::int64_t a, std::int64_t count, std::int64_t* out) {
  if (a == 0) {
    *out = 0;
    return true;
  }
  if (count >= 63) return false;
  const auto shifted = static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << count);
  if ((shifted >> count) != a) return false;
  *out = shifted;
  return true;
}
inline std::int64_t shift_right(std::int64_t a, std::int64_t count) { return a >> (count > 63 ? 63 : count); }

// x as a 32-bit float, the nearest one; a magnitude beyond the largest
// float gives an infinity of its sign rather than an undefined conversion.
// Inline: every float stored in a float field or a Vector2 comes this way.
float narrow_past_float32(double x);
inline float narrow_to_float32(double x) {
  if (__builtin_fabs(x) > static_cast<double>(std::numeric_limits<float>::max())) [[unlikely]]
    return narrow_past_float32(x);
  return static_cast<float>(x);
}
// A script number as a 32-bit float, as narrow_to_float32 gives it.
inline float number_as_float32(const Value& v) {
  return narrow_to_float32(v.is_float() ? v.as_float() : Value::as_number(v));
}

}  // namespace kelto_script
