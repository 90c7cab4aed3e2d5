// Widening a 32-bit float to the double of its shortest decimal: the
// floats the inline part leaves, and the search that tries the decimals of
// 1 to 9 digits one by one.
#include "script/builtins/number_ops_widening.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "script/builtins/number_ops.h"

namespace kelto_script {
namespace {

using widening::kPowersOfTen;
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

double widen_float32_out_of_line(float x) {
  // Either zero, the most common float of all, is its own widening.
  if ((std::bit_cast<std::uint32_t>(x) << 1) == 0) return x;
  return widen_float32_by_search(x);
}

}  // namespace kelto_script
