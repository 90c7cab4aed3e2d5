// Number texts of the JSON readers and writers, made with std::from_chars and
// std::to_chars so that the process locale (a decimal comma) never changes
// what is read or stored.
#pragma once

#include <cstdint>
#include <string_view>

namespace klu {

struct NumberText {
  char bytes[48];
  unsigned size = 0;
  std::string_view view() const { return {bytes, size}; }
};

// Reads the longest number at [first, last) as C strtod does in the "C"
// locale for text of digits, signs, '.', 'e' and 'E': a leading '+' is
// allowed, a value beyond the double range gives infinity and one below it
// zero. Returns the end of what was read, `first` (with value 0) when nothing.
const char* readDecimal(const char* first, const char* last, double& value);

// Non-finite numbers have no JSON form: NaN is written as 0 and the
// infinities as 1e+999 and -1e+999, which read back as the same infinities.
// These give those texts, or nothing (size 0) for a finite number.
NumberText nonFiniteText(double x);

// As printf "%.*g" prints x in the "C" locale.
NumberText numberTextG(double x, int precision);
// As printf "%.*e" prints a finite x in the "C" locale.
NumberText numberTextE(double x, int precision);
// The shortest text that reads back as exactly x.
NumberText numberTextShortest(double x);
// format(x, p) for the smallest p from `lowest` to 17 whose text reads back
// as exactly x; at 17 the text whatever it reads back. `digitsAtLowest` is
// the count of significant digits that precision `lowest` prints.
NumberText firstExactPrecision(double x, int lowest, int digitsAtLowest, NumberText (*format)(double, int));
NumberText integerText(int64_t n);

// True when x lies strictly within ±1e15 and equals its truncation to a
// 64-bit integer, which is then stored in `integer`.
bool smallIntegral(double x, int64_t& integer);

}  // namespace klu
