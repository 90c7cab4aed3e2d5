#include "support/json/json_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "support/json/json_bytes.h"

namespace klu {

namespace {


// from_chars leaves an out-of-range value unset; strtod gives ±HUGE_VAL or
// ±0. The decimal exponent of the first non-zero digit tells which.
double outOfRangeValue(const char* p, const char* end) {
  bool negative = p != end && *p == '-';
  if (negative) ++p;
  int64_t integerDigits = 0, fractionDigits = 0;
  int64_t leadIndex = -1;  // index of the leading non-zero digit among the integer digits
  int64_t leadFraction = 0;  // or its place after the point, from 1
  bool fraction = false;
  for (; p != end && (jsonDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      fraction = true;
      continue;
    }
    bool lead = *p != '0' && leadIndex < 0 && leadFraction == 0;
    if (fraction) {
      ++fractionDigits;
      if (lead) leadFraction = fractionDigits;
    } else {
      if (lead) leadIndex = integerDigits;
      ++integerDigits;
    }
  }
  int64_t exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool minus = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    for (; p != end && jsonDigit(*p); ++p) {
      if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
    }
    if (minus) exponent = -exponent;
  }
  int64_t power = leadIndex >= 0 ? integerDigits - 1 - leadIndex : -leadFraction;
  bool overflow = (leadIndex >= 0 || leadFraction > 0) && power + exponent > 0;
  double magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -magnitude : magnitude;
}

template <class... Format>
NumberText formatted(Format... format) {
  NumberText t;
  t.size = static_cast<unsigned>(std::to_chars(t.bytes, t.bytes + sizeof t.bytes, format...).ptr - t.bytes);
  return t;
}

// Plain integers of up to 15 digits are exact doubles: they need no
// general conversion. Null when the text is more than that.
const char* readSmallInteger(const char* first, const char* last, double& value) {
  const char* p = first;
  bool negative = p != last && *p == '-';
  if (negative) ++p;
  const char* digits = p;
  int64_t n = 0;
  while (p != last && jsonDigit(*p) && p - digits < 15) n = n * 10 + (*p++ - '0');
  if (p == digits || (p != last && (jsonDigit(*p) || *p == '.' || *p == 'e' || *p == 'E'))) return nullptr;
  value = negative ? -static_cast<double>(n) : static_cast<double>(n);
  return p;
}

}  // namespace

const char* readDecimal(const char* first, const char* last, double& value) {
  if (const char* end = readSmallInteger(first, last, value)) return end;
  value = 0;
  const char* p = first;
  if (p != last && *p == '+') {
    ++p;
    if (p != last && (*p == '+' || *p == '-')) return first;
  }
  double parsed = 0;
  auto r = std::from_chars(p, last, parsed, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) return first;
  value = r.ec == std::errc::result_out_of_range ? outOfRangeValue(p, r.ptr) : parsed;
  return r.ptr;
}

NumberText nonFiniteText(double x) {
  NumberText t;
  std::string_view text;
  if (std::isnan(x)) text = "0";
  else if (std::isinf(x)) text = x < 0 ? "-1e+999" : "1e+999";
  text.copy(t.bytes, text.size());
  t.size = static_cast<unsigned>(text.size());
  return t;
}

NumberText numberTextG(double x, int precision) {
  NumberText t = nonFiniteText(x);
  return t.size ? t : formatted(x, std::chars_format::general, precision);
}

NumberText numberTextE(double x, int precision) {
  return formatted(x, std::chars_format::scientific, precision);
}

NumberText numberTextShortest(double x) {
  NumberText t = nonFiniteText(x);
  return t.size ? t : formatted(x);
}

// The significant digits of the shortest text that reads back as x. No
// text of fewer digits reads back, so a search for the first exact
// precision can start there.
int shortestDigits(double x) {
  char bytes[48];
  char* end = std::to_chars(bytes, bytes + sizeof bytes, x, std::chars_format::scientific).ptr;
  int digits = 0;
  for (char* p = bytes; p != end && *p != 'e'; ++p) digits += jsonDigit(*p) ? 1 : 0;
  return digits;
}

NumberText firstExactPrecision(double x, int lowest, int digitsAtLowest, NumberText (*format)(double, int)) {
  NumberText text;
  int start = lowest;
  if (std::isfinite(x) && x != 0) start = std::max(lowest, shortestDigits(x) - digitsAtLowest + lowest);
  for (int precision = start; precision <= 17; ++precision) {
    text = format(x, precision);
    double back;
    readDecimal(text.bytes, text.bytes + text.size, back);
    if (back == x) break;
  }
  return text;
}

NumberText integerText(int64_t n) {
  return formatted(n);
}

bool smallIntegral(double x, int64_t& integer) {
  // The range test comes first: truncating NaN or a huge value is undefined.
  if (!(x > -1e15 && x < 1e15)) return false;
  auto truncated = static_cast<int64_t>(x);
  if (static_cast<double>(truncated) != x) return false;
  integer = truncated;
  return true;
}

}  // namespace klu
