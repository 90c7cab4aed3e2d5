/*
 * Builds number conversions on the C library and fits their results to the charconv contract.
 * Writing without a precision searches for the shortest digits that read back, then lays them out
 * as fixed or scientific text; writing with one goes straight through a printf pattern. Both end
 * in put(), which checks the room. Reading screens the start of the text before strtod or strtof
 * sees it, since those accept more than from_chars may.
 */
#include "shells/web/libcxx_compat.h"

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {
namespace {

// Writes all or nothing, and adds no terminating zero.
to_chars_result put(char* first, char* last, const char* text, size_t size) {
  if (size_t(last - first) < size) return {last, errc::value_too_large};
  memcpy(first, text, size);
  return {first + size, errc{}};
}

// The first snprintf only measures. The string has one character more for the terminator, which
// put() leaves out.
to_chars_result printed(char* first, char* last, const char* pattern, int precision, double value) {
  const int size = snprintf(nullptr, 0, pattern, precision, value);
  if (size < 0) return {last, errc::value_too_large};
  string text(size_t(size) + 1, '\0');
  snprintf(text.data(), text.size(), pattern, precision, value);
  return put(first, last, text.data(), size_t(size));
}

template <class T>
T readBack(const char* text);
template <>
double readBack<double>(const char* text) { return strtod(text, nullptr); }
template <>
float readBack<float>(const char* text) { return strtof(text, nullptr); }

// The fewest significant digits that read back as the value, and its
// decimal exponent; the sign is left to the caller.
struct Shortest {
  // No sign or point: 0.25 is "25" with exponent -1, meaning 2.5e-1.
  string digits;
  int exponent = 0;
};

template <class T>
Shortest shortest(T value) {
  char text[64];
  // 9 digits bring back any finite float and 17 any finite double. Precision counts the digits
  // after the point, so the loop tries 1 digit up to that many.
  const int most = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int precision = 0; precision < most; ++precision) {
    snprintf(text, sizeof text, "%.*e", precision, double(value));
    // Read back in the value's own type, so 0.1f stops at "1e-01" instead of needing the digits of
    // its double.
    if (readBack<T>(text) == value) break;
  }
  Shortest s;
  const char* p = text;
  if (*p == '-') ++p;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') s.digits += *p;
  if (*p == 'e') s.exponent = atoi(p + 1);
  return s;
}

// "25" with exponent -1 gives 0.25, "15" with 3 is padded to 1500, and "125" with 1 is split into
// 12.5.
string fixedText(const Shortest& s) {
  const int count = int(s.digits.size());
  if (s.exponent < 0) return "0." + string(size_t(-s.exponent - 1), '0') + s.digits;
  string text = s.digits.substr(0, size_t(min(count, s.exponent + 1)));
  if (count < s.exponent + 1) text.append(size_t(s.exponent + 1 - count), '0');
  if (count > s.exponent + 1) text += "." + s.digits.substr(size_t(s.exponent + 1));
  return text;
}

string scientificText(const Shortest& s) {
  string text(1, s.digits[0]);
  if (s.digits.size() > 1) text += "." + s.digits.substr(1);
  char exponent[16];
  snprintf(exponent, sizeof exponent, "e%c%02d", s.exponent < 0 ? '-' : '+', abs(s.exponent));
  return text + exponent;
}

// 0 chooses the shorter of the two forms, fixed on a tie.
template <class T>
to_chars_result shortestText(char* first, char* last, T value, int format) {
  if (!isfinite(value)) {
    // NaN compares false with everything, so its sign has to come from signbit.
    const char* text = isnan(value) ? (signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    return put(first, last, text, strlen(text));
  }
  const Shortest s = shortest(value);
  string text;
  if (format == int(chars_format::fixed)) {
    text = fixedText(s);
  } else if (format == int(chars_format::scientific)) {
    text = scientificText(s);
  } else {
    // 100000 becomes "1e+05", five characters against six; 10000 ties at five and stays fixed.
    const string fixed = fixedText(s), scientific = scientificText(s);
    text = scientific.size() < fixed.size() ? scientific : fixed;
  }
  // signbit also catches negative zero, written "-0".
  if (signbit(value)) text.insert(text.begin(), '-');
  return put(first, last, text.data(), text.size());
}

const char* patternFor(chars_format format) {
  switch (format) {
    case chars_format::fixed: return "%.*f";
    case chars_format::scientific: return "%.*e";
    case chars_format::hex: return "%.*a";
    default: return "%.*g";
  }
}

template <class T>
from_chars_result readNumber(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // strtod would skip leading spaces and accept a plus sign, which from_chars must refuse. The
  // letters let "inf" and "nan" through.
  if (p == last || !(isdigit((unsigned char)*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  // strtod would read a hexadecimal float after "0x"; only the 0 belongs to a decimal one.
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = first[0] == '-' ? T(-0.0) : T(0.0);
    return {p + 1, errc{}};
  }
  // The range need not end in a zero, which strtod requires, so it is copied.
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const T read = sizeof(T) == sizeof(float) ? T(strtof(text.c_str(), &end)) : T(strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // ERANGE may also be set for a tiny but nonzero result, which is kept. Only overflow to infinity
  // or underflow to zero is refused, as with "1e999", and `value` is then left untouched.
  if (errno == ERANGE && (read == 0 || isinf(read))) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc{}};
}

}  // namespace

to_chars_result to_chars(char* first, char* last, double value) { return shortestText(first, last, value, 0); }
to_chars_result to_chars(char* first, char* last, float value) { return shortestText(first, last, value, 0); }
to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return shortestText(first, last, value, int(format));
}
to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return shortestText(first, last, value, int(format));
}
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return printed(first, last, patternFor(format), precision, value);
}
to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return printed(first, last, patternFor(format), precision, double(value));
}
from_chars_result from_chars(const char* first, const char* last, double& value, chars_format) {
  return readNumber(first, last, value);
}
from_chars_result from_chars(const char* first, const char* last, float& value, chars_format) {
  return readNumber(first, last, value);
}

}  // namespace std
#endif
