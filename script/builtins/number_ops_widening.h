// Widening a 32-bit float to the double of its shortest decimal (0.1f reads
// as 0.1), inline for the floats positions, angles and velocities hold; the
// rest (tiny floats, powers of two, whole numbers past 2^23) out of line.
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

// widen_float32 for the floats the inline part leaves.
double widen_float32_out_of_line(float x);

namespace widening {

// The exactly representable powers of ten, as doubles and as integers.
inline constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr auto kIntegerPowersOfTen = [] {
  struct Powers { std::uint64_t at[20]; } powers{};
  powers.at[0] = 1;
  for (int p = 1; p < 20; ++p) powers.at[p] = powers.at[p - 1] * 10;
  return powers;
}();

// A float m / 2^s of s binary places (m of 24 bits) spans 1 / 2^s between
// its neighbours. The most decimal places p with 10^p <= 2^s leave decimals
// at least that far apart: at most one lies within half of it of the float,
// and every decimal of fewer places is also one of them. With one place
// more they lie closer than 2^s apart: the nearest is always within reach.
inline constexpr int kMostBinaryPlaces = 64;
inline constexpr auto kPlacesBelow = [] {
  struct Places { std::uint8_t at[kMostBinaryPlaces + 1]; } places{};
  for (int s = 0; s <= kMostBinaryPlaces; ++s) {
    int p = 0;
    // 10^(p+1) <= 2^s, compared as 10^(p+1) / 2 <= 2^(s-1) so that 2^64 is not needed.
    while (p + 1 < 20 && s > 0 && kIntegerPowersOfTen.at[p + 1] / 2 <= (std::uint64_t(1) << (s - 1))) ++p;
    places.at[s] = static_cast<std::uint8_t>(p);
  }
  return places;
}();

// What one nearest decimal of a float's value says.
enum class Reading { reads_back, reads_other, undecided };

// The nearest decimal of p places to the float m / 2^s, where n = m * 10^p:
// its digits, and whether it reads back as the float. The decimal is read
// back through a double, off by at most 2^-53 of itself, and the search
// rounds a * 10^p in a double first: within 2^-49 of n of the float's
// midpoints, or of a tie between two decimals, only the search decides.
template <typename Wide>
inline Reading nearest_decimal(Wide n, int s, Wide width, Wide* digits) {
  const Wide unit = Wide(1) << s;
  const Wide rest = n & (unit - 1);
  const Wide margin = (n >> 49) + 1;
  const Wide from_tie = 2 * rest > unit ? 2 * rest - unit : unit - 2 * rest;
  *digits = (n >> s) + Wide(2 * rest > unit || (2 * rest == unit && ((n >> s) & 1) != 0));
  // Twice the distance to the float, against the span between its neighbours.
  const Wide twice = unit - from_tie;
  if (from_tie != 0 && from_tie < margin) return Reading::undecided;
  if (twice + margin <= width) return Reading::reads_back;
  if (twice >= width + margin) return Reading::reads_other;
  return Reading::undecided;
}

// The shortest decimal of m / 2^s (s from 1 up, m of 24 bits, not a power
// of two), or false where only the search decides.
template <typename Wide>
inline bool shortest_decimal(std::uint64_t m, int s, double* out) {
  const int p = kPlacesBelow.at[s];
  const Wide n = Wide(m) * kIntegerPowersOfTen.at[p];
  Wide digits = 0;
  const Reading fewer = nearest_decimal<Wide>(n, s, Wide(kIntegerPowersOfTen.at[p]), &digits);
  if (fewer == Reading::reads_back) {
    *out = static_cast<double>(static_cast<std::int64_t>(digits)) / kPowersOfTen[p];
    return true;
  }
  if (fewer == Reading::undecided) return false;
  const Wide width = Wide(kIntegerPowersOfTen.at[p]) * 10;
  if (nearest_decimal<Wide>(n * 10, s, width, &digits) != Reading::reads_back) return false;
  *out = static_cast<double>(static_cast<std::int64_t>(digits)) / kPowersOfTen[p + 1];
  return true;
}

// Up to 39 binary places m * 10^(p+1) fits in 64 bits: floats from about
// 0.000015 up to 2^23.
inline constexpr int kInlineBinaryPlaces = 39;

}  // namespace widening

inline double widen_float32(float x) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  const int s = 150 - static_cast<int>((bits >> 23) & 0xFFu);
  double magnitude;
  if (fraction == 0 || static_cast<unsigned>(s - 1) >= unsigned(widening::kInlineBinaryPlaces) ||
      !widening::shortest_decimal<std::uint64_t>(fraction | 0x800000u, s, &magnitude))
    return widen_float32_out_of_line(x);
  return (bits >> 31) != 0 ? -magnitude : magnitude;
}

}  // namespace kelto_script
