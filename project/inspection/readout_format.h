// The short texts the Inspector and the AI app read an entity's fields in:
// numbers to one or two decimals, changes since the frame before, pairs,
// seconds and truth values, the same whatever the locale.
#pragma once

#include <cstdint>
#include <string>

namespace klu {

// One decimal when x is within 1e-4 of a whole number below 10,000,000 in
// size, else two: 10.0, 10.25, 12345678.00.
std::string numberText(float x);
// "0" for a change below 1e-4, else the signed change to one decimal (+2.5).
std::string changeText(float now, float before);
std::string pairText(int64_t a, int64_t b);
std::string secondsText(double seconds);  // "1.50 s"
std::string twoDecimalsText(double value);
std::string truthText(bool value);  // "True" or "False"
// The whole part toward zero, as a decimal: 16.9 gives 16, -0.5 gives 0.
std::string wholeText(float x);

}  // namespace klu
