// Shortest round-tripping float text: the shortest digits, written
// positionally for moderate magnitudes and with an exponent outside them.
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

// The significant digits and the decimal exponent of the shortest decimal
// that reads back to the finite, nonzero x: of all such decimals, the one
// nearest x (a power of two's lower neighbour is half as far as its upper
// one, so this is not always x rounded to that many digits).
struct ShortestForm {
  char digits[20] = {};
  int count = 0;
  int exponent = 0;
};

ShortestForm shortest_form(double x) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
  ShortestForm form;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') form.digits[form.count++] = text[i];
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  form.exponent);
  return form;
}

// The shortest digits written positionally, with ".0" after a whole number.
void append_positional(std::string& out, const ShortestForm& form) {
  const std::string_view digits(form.digits, static_cast<std::size_t>(form.count));
  if (form.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-form.exponent - 1), '0');
    out += digits;
    return;
  }
  const auto whole = static_cast<std::size_t>(form.exponent) + 1;
  if (digits.size() <= whole) {
    out += digits;
    out.append(whole - digits.size(), '0');
    out += ".0";
    return;
  }
  out += digits.substr(0, whole);
  out += '.';
  out += digits.substr(whole);
}

// The shortest digits with an exponent of at least two digits and a sign.
void append_scientific(std::string& out, const ShortestForm& form) {
  out += form.digits[0];
  if (form.count > 1) {
    out += '.';
    out.append(form.digits + 1, static_cast<std::size_t>(form.count - 1));
  }
  out += form.exponent < 0 ? "e-" : "e+";
  const int magnitude = form.exponent < 0 ? -form.exponent : form.exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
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
  if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";

  const ShortestForm form = shortest_form(x);
  std::string result;
  if (std::signbit(x)) result += '-';
  // Positional from 1e-04 up to 1e+16, as Python writes; and 17 digits at an
  // exponent of 16 too, as %g keeps them.
  const bool positional =
      (form.exponent >= -4 && form.exponent < 16) || (form.exponent == 16 && form.count == 17);
  if (positional) {
    append_positional(result, form);
  } else {
    append_scientific(result, form);
  }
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
