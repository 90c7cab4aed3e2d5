// Shortest round-tripping float text: positional form for moderate
// magnitudes, the %g form with an exponent outside them.
#include "script/float_text.h"

#include <charconv>
#include <cmath>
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

}  // namespace

std::string float_text(double x) {
  // Spelled out so the text is the same on every platform's printf.
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";

  char buffer[64];
  std::string_view text;
  bool exact = false;
  const double magnitude = std::fabs(x);
  const bool positional = x == 0.0 || (magnitude >= 0.0001 && magnitude < 1e16);
  if (positional) {
    const int base = precision_base(magnitude);
    for (int i = 1; i <= kMaxDigits && !exact; ++i) {
      const int precision = base + i > 0 ? base + i : 0;
      text = exact_text(x, std::chars_format::fixed, precision, buffer, exact);
    }
  }
  for (int precision = 1; precision <= kMaxDigits && !exact; ++precision) {
    text = exact_text(x, std::chars_format::general, precision, buffer, exact);
  }
  std::string result(text);
  if (result.find_first_of(".eEn") == std::string::npos) result += ".0";
  return result;
}

}  // namespace kelto_script
