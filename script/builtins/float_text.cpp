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

// The fixed text of a finite x with 0 <= |x| < 2^63 and a precision of at
// most 17, from exact integer arithmetic: |x| = m * 2^e, so |x| * 10^p is
// (m * 5^p) * 2^(p + e), rounded to the nearest integer with ties to even,
// as printf rounds. The digits then take the point p places from the end.
void append_exact_fixed(std::string& out, double x, int precision) {
  // The mantissa and exponent straight from the bits: m < 2^53.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int exponent = (biased == 0 ? 1 : biased) - 1075;
  // Below 2^53 * 5^17 < 2^93.
  const unsigned __int128 scaled =
      static_cast<unsigned __int128>(mantissa) * kPowersOfFive[precision];
  const int shift = -(precision + exponent);
  unsigned __int128 digits = 0;
  if (shift <= 0) {
    digits = scaled << -shift;
  } else if (shift < 128) {
    digits = scaled >> shift;
    const unsigned __int128 rest = scaled - (digits << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  }
  // At most 2^63 * 10^17 < 10^37: two runs of up to 19 digits, and one when
  // the digits fit 64 bits, as they mostly do.
  constexpr std::uint64_t kTen18 = 1000000000000000000ull;
  char text[48];
  char* end = text;
  if (digits >> 64 == 0) {
    end = std::to_chars(text, text + 24, static_cast<std::uint64_t>(digits)).ptr;
  } else {
    end = std::to_chars(text, text + 24, static_cast<std::uint64_t>(digits / kTen18)).ptr;
    char low_digits[24];
    const char* low_end =
        std::to_chars(low_digits, low_digits + sizeof low_digits,
                      static_cast<std::uint64_t>(digits % kTen18)).ptr;
    const auto low_count = static_cast<std::size_t>(low_end - low_digits);
    std::memset(end, '0', 18 - low_count);
    std::memcpy(end + 18 - low_count, low_digits, low_count);
    end += 18;
  }
  std::size_t count = static_cast<std::size_t>(end - text);
  const auto places = static_cast<std::size_t>(precision);
  // Zeros in front until there is a digit before the point.
  if (count <= places) {
    const std::size_t zeros = places + 1 - count;
    std::memmove(text + zeros, text, count);
    std::memset(text, '0', zeros);
    count += zeros;
  }
  if (std::signbit(x)) out += '-';
  const std::size_t before_point = count - places;
  out.append(text, before_point);
  if (places > 0) {
    out += '.';
    out.append(text + before_point, places);
  }
}

}  // namespace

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
  if (style == std::chars_format::fixed && precision >= 0 && precision <= kMaxExactPrecision &&
      std::fabs(x) < kExactLimit) {
    append_exact_fixed(out, x, precision);
    return true;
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
