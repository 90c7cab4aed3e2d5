// Widening a 32-bit float to the double of its shortest decimal (0.1f reads
// as 0.1), inline for the floats positions, angles and velocities hold; the
// rest (zeros, tiny floats, whole numbers past 2^23) out of line.
#pragma once

#include <bit>
#include <cstdint>

namespace kelto_script {

// A 32-bit float as the double of its shortest decimal: the double nearest
// the decimal of fewest places whose nearest double reads back as x (of up
// to 9 digits and 22 places; the float's own value where none is).
inline double widen_float32(float x);

// The same, found by trying the decimals of 1 to 9 digits one by one.
double widen_float32_by_search(float x);

// widen_float32 for the floats the inline part leaves: zeros, tiny floats
// and whole numbers past 2^23.
double widen_float32_out_of_line(float x);

namespace widening {

// The exactly representable powers of ten.
inline constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A float of s binary places, m / 2^s (m of 24 bits), lies 2^-s from its
// neighbours. The decimals of the most places p with 10^p <= 2^s lie at
// least that far apart: at most one reads back as the float, and a decimal
// of fewer places that does is that one. The nearest decimal of p + 1
// places, within 10^-(p+1) / 2 < 2^-s / 2, always reads back. Both are
// found from n = m * 10^p, in 64 bits up to 39 binary places (floats from
// about 0.000015 up to 2^23).
inline constexpr int kInlineBinaryPlaces = 39;

// What the widening of a float of s binary places and one sign needs, by
// the float's top nine bits (sign and exponent): one load finds it.
struct alignas(64) Scale {
  std::uint64_t power;  // 10^p; 0 for the floats left out of line
  std::uint64_t mask;   // 2^s - 1
  // Twice the distance of n from the nearest multiple of 2^s, against 10^p:
  // at least `far` (of a span up to `far + span`), the decimal of p places
  // does not read back; up to `near`, it does. In between, within 2^-49 of
  // n, its reading through a double decides, which the search does.
  std::uint64_t far;
  std::uint64_t span;
  std::uint64_t near;
  // The steps of the decimals of p and p + 1 places against the float,
  // 1 / (10^p * 2^s) and 1 / (10^(p+1) * 2^s), rounded, of the float's sign.
  double step_of_fewer;
  double step_of_more;
  std::uint8_t shift;  // s
  // A power of two that is a decimal of p places (1, 2, 0.5, 0.25, 2^-9) is
  // its own widening: no other decimal of p places lies between its
  // neighbours, which are closer together than those decimals are.
  bool power_of_two_is_own;
};

inline constexpr auto kScales = [] {
  struct Scales { Scale at[512]; } scales{};
  for (int s = 1; s <= kInlineBinaryPlaces; ++s) {
    const std::uint64_t unit = std::uint64_t(1) << s;
    Scale c{};
    int places = 0;
    for (c.power = 1; c.power * 10 <= unit; c.power *= 10) ++places;
    c.mask = unit - 1;
    const std::uint64_t margin = (c.power << 24 >> 49) + 1;
    c.far = c.power + margin;
    c.span = 2 * unit - 2 * c.far;
    c.near = c.power - margin;
    c.step_of_fewer = 1 / kPowersOfTen[places] / double(unit);
    c.step_of_more = 1 / kPowersOfTen[places + 1] / double(unit);
    c.shift = static_cast<std::uint8_t>(s);
    c.power_of_two_is_own = ((c.power << 23) & (unit - 1)) == 0;
    const int exponent = 150 - s;
    scales.at[exponent] = c;
    c.step_of_fewer = -c.step_of_fewer;
    c.step_of_more = -c.step_of_more;
    scales.at[256 + exponent] = c;
  }
  return scales;
}();

}  // namespace widening

inline double widen_float32(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const widening::Scale& c = widening::kScales.at[bits >> 23];
  if (c.power == 0) return widen_float32_out_of_line(x);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  // Whole numbers (places on a grid, speeds) are their own shortest decimal.
  if (((fraction | 0x800000u) & c.mask) == 0) return double(x);
  // Games' speeds and scales are often powers of two.
  if (fraction == 0) return c.power_of_two_is_own ? double(x) : widen_float32_by_search(x);
  const std::uint64_t n = (fraction | 0x800000u) * c.power;
  const std::uint64_t twice_rest = (2 * n) & (2 * c.mask + 1);
  // The decimal is the float plus `rest` steps, what rounding n (or 10n)
  // to the decimal's digits added. The steps' rounding is far below the
  // sum's, so the sum rounds as the digits divided by their power of ten
  // would, to the bit for every float taken here, without the division
  // that took most of a field read.
  std::int64_t rest;
  double step;
  if (twice_rest - c.far <= c.span) {
    // The nearest decimal of p + 1 places; ties go to the even one, as the
    // search's rounding of a * 10^(p+1), exact in a double here, does.
    const std::uint64_t n10 = n * 10;
    rest = static_cast<std::int64_t>(((n10 + (c.mask >> 1) + ((n10 >> c.shift) & 1)) & ~c.mask) - n10);
    step = c.step_of_more;
  } else {
    const std::uint64_t twice = twice_rest <= c.mask ? twice_rest : 2 * c.mask + 2 - twice_rest;
    if (twice > c.near) return widen_float32_by_search(x);
    rest = static_cast<std::int64_t>(((n + (c.mask >> 1) + 1) & ~c.mask) - n);
    step = c.step_of_fewer;
  }
  return double(x) + static_cast<double>(rest) * step;
}

}  // namespace kelto_script
