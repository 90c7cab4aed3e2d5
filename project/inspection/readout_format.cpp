// Field value texts of the component descriptions.
#include "project/inspection/readout_format.h"

#include <charconv>
#include <cmath>

namespace klu {

namespace {

// printf's "%.*f" in the C locale.
std::string fixedText(double value, int decimals) {
  // The largest double has 309 digits before the point, so with a sign, the point and two decimals
  // it still fits. to_chars writes no terminating zero, which is why the string is built up to the
  // returned end.
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

}  // namespace

std::string numberText(float x) {
  const bool whole = std::fabs(double(x) - std::round(double(x))) <= 1e-4 && std::fabs(x) < 10000000.0f;
  return fixedText(x, whole ? 1 : 2);
}

std::string changeText(float now, float before) {
  const double change = double(now) - double(before);
  // A change of 0.03 passes this test and then rounds to "+0.0", so a tiny move still differs from
  // "0".
  if (std::fabs(change) < 1e-4) return "0";
  const std::string text = fixedText(change, 1);
  return text[0] == '-' ? text : "+" + text;
}

std::string pairText(int64_t a, int64_t b) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

std::string secondsText(double seconds) { return fixedText(seconds, 2) + " s"; }

std::string twoDecimalsText(double value) { return fixedText(value, 2); }

std::string truthText(bool value) { return value ? "True" : "False"; }

// Truncating -0.5 gives negative zero, which would print as "-0"; adding 0.0 makes it a positive
// zero.
std::string wholeText(float x) { return fixedText(std::trunc(double(x)) + 0.0, 0); }

}  // namespace klu
