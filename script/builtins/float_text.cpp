// Shortest round-tripping float text: positional form for moderate
// magnitudes, the %g form with an exponent outside them. The search for the
// shortest precision starts at the digit count of the shortest decimal, as
// no text with fewer digits can read back to the same double.
#include "script/builtins/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include "script/builtins/int_text.h"

namespace kelto_script {
namespace {

constexpr int kMaxDigits = 17;

// Formats x in the given style and precision into buffer; returns the text
// when it reads back to exactly x, else an empty view.
std::string_view exact_text(double x, std::chars_format style, int precision,
                            char (&buffer)[64], bool& exact) {
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, style, precision);
  if (written.ec != std::errc{}) {
    exact = false;
    return {};
  }
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  double back = 0.0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
  exact = read.ec == std::errc{} && back == x;
  return text;
}

// The precision base of the positional form: minus the count of integer
// digits for |x| >= 1, the count of zeros after the point for |x| < 0.1.
int precision_base(double magnitude) {
  if (magnitude >= 1.0) {
    int digits = 1;
    for (double p = 10.0; p <= magnitude; p *= 10.0) ++digits;
    return -digits;
  }
  if (magnitude > 0.0 && magnitude < 0.1) {
    int zeros = 0;
    for (double q = 0.1; q > magnitude; q /= 10.0) ++zeros;
    return zeros;
  }
  return 0;
}

// The significant digits and the decimal exponent of the shortest decimal
// that reads back to the finite, nonzero x.
struct ShortestForm {
  int digits = 1;
  int exponent = 0;
};

ShortestForm shortest_form(double x) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  ShortestForm form;
  const std::size_t e = text.find('e');
  form.digits = 0;
  for (std::size_t i = 0; i < e; ++i) form.digits += text[i] >= '0' && text[i] <= '9';
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  form.exponent);
  return form;
}

// Precisions and magnitudes whose fixed text fits the exact 128-bit route.
constexpr int kMaxExactPrecision = 17;
constexpr double kExactLimit = 9223372036854775808.0;  // 2^63

// 5^0 to 5^17, each below 2^40.
constexpr std::uint64_t kPowersOfFive[kMaxExactPrecision + 1] = {
    1ull,           5ull,           25ull,           125ull,           625ull,
    3125ull,        15625ull,       78125ull,        390625ull,        1953125ull,
    9765625ull,     48828125ull,    244140625ull,    1220703125ull,    6103515625ull,
    30517578125ull, 152587890625ull, 762939453125ull,
};

// scaled / 2^shift rounded to the nearest integer, ties to even, for a
// shift from 1 to one less than the bits of Unsigned.
template <typename Unsigned>
Unsigned shift_rounding(Unsigned scaled, int shift) {
  Unsigned digits = scaled >> shift;
  const Unsigned rest = scaled - (digits << shift);
  const Unsigned half = static_cast<Unsigned>(1) << (shift - 1);
  if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  return digits;
}

// round(m * 5^p / 2^shift), ties to even, when it and m * 5^p fit 64 bits;
// false otherwise.
bool narrow_scaled(std::uint64_t mantissa, int precision, int shift, std::uint64_t* out) {
  std::uint64_t scaled = 0;
  if (__builtin_mul_overflow(mantissa, kPowersOfFive[precision], &scaled)) return false;
  if (shift <= 0) {
    if (shift < 0 && (shift <= -64 || scaled >> (64 + shift) != 0)) return false;
    *out = scaled << -shift;
    return true;
  }
  if (shift >= 64) return false;
  *out = shift_rounding(scaled, shift);
  return true;
}

// The fixed text of a finite x with 0 <= |x| < 2^63 and a precision of at
// most 17, from exact integer arithmetic: |x| = m * 2^e, so |x| * 10^p is
// (m * 5^p) * 2^(p + e), rounded to the nearest integer with ties to even,
// as printf rounds. Its quotient and remainder by 10^p are the digits before
// and after the point, each within 64 bits.
char* write_exact_fixed(char* dest, double x, int precision) {
  // The mantissa and exponent straight from the bits: m < 2^53.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  int exponent = (biased == 0 ? 1 : biased) - 1075;
  // Without its trailing zero bits the mantissa of a number with few
  // fraction bits (halves, eighths) is small, and its digits fit 64 bits.
  if (mantissa != 0) {
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;
  }
  const int shift = -(precision + exponent);
  unsigned __int128 digits = 0;
  std::uint64_t narrow = 0;
  if (narrow_scaled(mantissa, precision, shift, &narrow)) {
    digits = narrow;
  } else {
    // Below 2^53 * 5^17 < 2^93.
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(mantissa) * kPowersOfFive[precision];
    if (shift <= 0) {
      digits = scaled << -shift;
    } else if (shift < 128) {
      digits = shift_rounding(scaled, shift);
    }
  }
  if (std::signbit(x)) *dest++ = '-';
  if (precision == 0) return write_magnitude(dest, static_cast<std::uint64_t>(digits));
  // Below 2^63 * 10^17: the digits mostly fit 64 bits, which divide
  // without the 128-bit routine.
  const std::uint64_t scale = kDigitThresholds[precision];
  std::uint64_t whole = 0;
  std::uint64_t part = 0;
  if (digits >> 64 == 0) {
    whole = static_cast<std::uint64_t>(digits) / scale;
    part = static_cast<std::uint64_t>(digits) % scale;
  } else {
    whole = static_cast<std::uint64_t>(digits / scale);
    part = static_cast<std::uint64_t>(digits % scale);
  }
  dest = write_magnitude(dest, whole);
  *dest++ = '.';
  // The part's digits end the places; zeros lead them.
  char* const end = dest + precision;
  write_digits_before(end, part);
  for (char* const first = end - decimal_digits(part); dest < first; ++dest) *dest = '0';
  return end;
}

}  // namespace

char* write_fixed_text(char* dest, double x, int precision) {
  if (precision < 0 || precision > kMaxExactPrecision || !(std::fabs(x) < kExactLimit))
    return nullptr;
  return write_exact_fixed(dest, x, precision);
}

std::string float_text(double x) {
  // Spelled out so the text is the same on every platform's printf.
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";

  char buffer[64];
  std::string_view text;
  bool exact = false;
  const double magnitude = std::fabs(x);
  const ShortestForm shortest = x == 0.0 ? ShortestForm{} : shortest_form(x);
  const bool positional = x == 0.0 || (magnitude >= 0.0001 && magnitude < 1e16);
  if (positional) {
    const int base = precision_base(magnitude);
    const int fewest = shortest.digits - 1 - shortest.exponent;
    const int first = base + 1 > fewest ? base + 1 : fewest;
    for (int precision = first; precision <= base + kMaxDigits && !exact; ++precision) {
      text = exact_text(x, std::chars_format::fixed, precision > 0 ? precision : 0, buffer, exact);
    }
  }
  // One digit fewer too: near an exponent of 100 the shortest text counts
  // characters, and one more digit may cost no more than a longer exponent.
  const int general_first = shortest.digits > 1 ? shortest.digits - 1 : 1;
  for (int precision = general_first; precision <= kMaxDigits && !exact; ++precision) {
    text = exact_text(x, std::chars_format::general, precision, buffer, exact);
  }
  std::string result(text);
  if (result.find_first_of(".eEn") == std::string::npos) result += ".0";
  return result;
}

bool append_printf_float(std::string& out, double x, int precision, char letter) {
  std::chars_format style = std::chars_format::fixed;
  switch (letter) {
    case 'f':
    case 'F': break;
    case 'e':
    case 'E': style = std::chars_format::scientific; break;
    case 'g':
    case 'G': style = std::chars_format::general; break;
    default: return false;
  }
  if (style == std::chars_format::fixed) {
    char text[kFixedTextRoom];
    if (const char* end = write_fixed_text(text, x, precision)) {
      out.append(text, static_cast<std::size_t>(end - text));
      return true;
    }
  }
  const std::size_t start = out.size();
  // Fixed digits of the largest double need 309 places before the point.
  std::size_t room = 64;
  for (;;) {
    out.resize(start + room);
    const auto written = std::to_chars(out.data() + start, out.data() + out.size(), x, style,
                                       precision);
    if (written.ec == std::errc{}) {
      out.resize(static_cast<std::size_t>(written.ptr - out.data()));
      break;
    }
    room = static_cast<std::size_t>(precision) + 400;
    if (out.size() - start >= room) {
      out.resize(start);
      return false;
    }
  }
  if (letter == 'E' || letter == 'G') {
    for (std::size_t i = start; i < out.size(); ++i)
      if (out[i] == 'e') out[i] = 'E';
  }
  return true;
}

}  // namespace kelto_script
