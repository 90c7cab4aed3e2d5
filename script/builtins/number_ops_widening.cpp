// Widening a 32-bit float to the double of its shortest decimal: in
// integers for the floats positions and velocities usually hold, by trying
// the decimals of 1 to 9 digits for the rest.
#include <array>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>

#include "script/builtins/number_ops.h"

namespace kelto_script {
namespace {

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

// True when x widens to its exact value: zeros and whole numbers, as the
// search keeps them, and values a few binary places past the point that
// are already their shortest decimal: every decimal of fewer places lies at
// least five units of x's last decimal place away, more than half the
// float's spacing there, so none reads back as x.
bool keeps_exact_value(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  if ((bits & 0x7FFFFFFFu) == 0) return true;
  const auto biased = static_cast<std::int32_t>((bits >> 23) & 0xFFu);
  if (biased == 0 || biased == 0xFF) return false;
  const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  // The float's spacing is 2^-spacing; its value ends `places` bits past the point.
  const std::int32_t spacing = 150 - biased;
  const std::int32_t places = spacing - std::countr_zero(mantissa);
  if (places <= 0) return true;
  if (places > 12) return false;
  // 10^places < 10 * 2^spacing, with log2(10) taken a little high.
  return spacing * 1000 > (places - 1) * 3322;
}

// Where the nearest decimal of p places lies against the float's rounding
// interval, found from a's exact value N / 2^s, N = m * 10^p.
enum class Placing { inside, outside, undecided };

struct Rounded {
  Placing placing = Placing::undecided;
  std::uint64_t digits = 0;  // the decimal times 10^p
};

constexpr std::uint64_t kIntegerPowersOfTen[12] = {1,         10,         100,         1000,
                                                   10000,     100000,     1000000,     10000000,
                                                   100000000, 1000000000, 10000000000, 100000000000};

// The fewest decimal places that always hold a decimal of a float's
// rounding interval, by its binary places s: the least p with 10^p > 2^s.
constexpr auto kFewestPlaces = [] {
  std::array<std::uint8_t, 36> places{};
  for (std::size_t s = 0; s < places.size(); ++s)
    while (kIntegerPowersOfTen[places[s]] <= (std::uint64_t(1) << s)) ++places[s];
  return places;
}();

// The decimal is read back through a double, off by at most 2^-52 of
// itself, never more than 2^-50 of a: within that of the interval's edge
// only the reading itself decides.
Rounded nearest_decimal(std::uint64_t m, std::int32_t s, int p) {
  const std::uint64_t n = m * kIntegerPowersOfTen[p];
  // Ties go to the even decimal, as correctly rounded text does.
  const std::uint64_t half = (std::uint64_t(1) << s) / 2;
  const std::uint64_t digits = (n + half - 1 + ((n >> s) & 1)) >> s;
  const std::uint64_t back = digits << s;
  // Twice the distance to a, against the interval's width (10^p here).
  const std::uint64_t twice = 2 * (back > n ? back - n : n - back);
  // The reading's error at this scale, n / 2^49, rounded up past it.
  const std::uint64_t margin = (n >> 49) + 1;
  const std::uint64_t width = kIntegerPowersOfTen[p];
  Placing placing = Placing::undecided;
  if (twice + margin <= width) placing = Placing::inside;
  else if (twice >= width + margin) placing = Placing::outside;
  return Rounded{placing, digits};
}

// The search's answer, found in integers for a normal float of 1 to 35
// binary places (about 0.00025 up to 2^23) whose neighbours lie equally far
// on either side; false where the search must decide. A nearest decimal
// that reads back still does with one more place, and the fewest places
// that always hold one leave one or two to try.
bool widen_in_integers(float x, double* out) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const auto biased = static_cast<std::int32_t>((bits >> 23) & 0xFFu);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const std::int32_t s = 150 - biased;
  if (biased == 0 || fraction == 0 || s < 1 || s >= std::int32_t(kFewestPlaces.size())) return false;
  const std::uint64_t m = fraction | 0x800000u;
  int places = kFewestPlaces[std::size_t(s)];
  Rounded best = nearest_decimal(m, s, places - 1);
  if (best.placing == Placing::undecided) return false;
  if (best.placing == Placing::outside) {
    best = nearest_decimal(m, s, places);
    if (best.placing != Placing::inside) return false;
  } else {
    for (--places; places > 0; --places) {
      const Rounded r = nearest_decimal(m, s, places - 1);
      if (r.placing == Placing::undecided) return false;
      if (r.placing == Placing::outside) break;
      best = r;
    }
  }
  const double magnitude = static_cast<double>(best.digits) / kPowersOfTen[places];
  *out = (bits >> 31) != 0 ? -magnitude : magnitude;
  return true;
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

double widen_float32(float x) {
  if (keeps_exact_value(x)) return x;
  double widened;
  if (widen_in_integers(x, &widened)) return widened;
  return widen_float32_by_search(x);
}

Value Value::from_float32(float x) { return from_float(widen_float32(x)); }

}  // namespace kelto_script
