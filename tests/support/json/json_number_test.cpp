/*
 * Compares the JSON number reader and writers with snprintf and strtod on many random inputs, and
 * pins the edge cases in tables. The C library follows the process locale, so each comparing test
 * first sets the "C" locale. The random generators have fixed seeds, so a failing input comes up
 * again on the next run.
 */
#include "support/json/json_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// The C library in the "C" locale is the oracle of the printf and strtod forms.
std::string printed(const char* format, int precision, double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, precision, x);
  return buffer;
}

// Mixes three kinds of number: whole ones from -1000000 to 1000000, 53-bit integers scaled by a
// power of two, and raw bit patterns, which make up about half and reach the extreme exponents.
// Patterns that are infinite or NaN are replaced by 1.5, because those have JSON texts of their
// own that printf does not share.
double randomDouble(std::mt19937_64& random) {
  switch (random() % 4) {
    case 0: return static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000);
    case 1: return std::ldexp(static_cast<double>(random() % (uint64_t{1} << 53)), static_cast<int>(random() % 200) - 100);
    default: {
      uint64_t bits = random();
      double x;
      std::memcpy(&x, &bits, sizeof x);
      return std::isfinite(x) ? x : 1.5;
    }
  }
}

TEST(JsonNumberForms, MatchesPrintfInTheCLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  std::mt19937_64 random(3);
  for (int i = 0; i < 20000; ++i) {
    double x = randomDouble(random);
    // Precisions run from 0 to 17; seventeen significant digits are enough to tell any two doubles
    // apart.
    int precision = static_cast<int>(random() % 18);
    ASSERT_EQ(std::string(klu::numberTextG(x, precision).view()), printed("%.*g", precision, x));
    ASSERT_EQ(std::string(klu::numberTextE(x, precision).view()), printed("%.*e", precision, x));
  }
}

TEST(JsonNumberForms, ReadDecimalMatchesStrtodInTheCLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  std::mt19937_64 random(4);
  // strtod also reads hexadecimal, inf and nan, none of which can be spelled with these
  // characters, so the comparison stays with decimal forms.
  const char alphabet[] = "0123456789+-.eE";
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    size_t length = 1 + random() % 12;
    for (size_t k = 0; k < length; ++k) text += alphabet[random() % (sizeof alphabet - 1)];
    // Purely random characters seldom make a long number, so each third text is a whole number
    // whose length varies with the shift. Odd rounds leave it bare, even ones add e-3.
    if (i % 3 == 0) text = std::to_string(static_cast<int64_t>(random() >> (random() % 64))) + (i % 2 ? "" : "e-3");
    SCOPED_TRACE(text);
    char* end;
    double expected = std::strtod(text.c_str(), &end);
    double value;
    const char* stop = klu::readDecimal(text.data(), text.data() + text.size(), value);
    // Where reading stops matters as much as the value: a text that does not start with a number
    // has to consume nothing. The sign bit is compared separately because -0.0 equals 0.0.
    ASSERT_EQ(stop - text.data(), end - text.c_str());
    ASSERT_EQ(std::signbit(value), std::signbit(expected));
    ASSERT_EQ(value, expected);
  }
}

// The first precision whose printf text strtod reads back exactly.
std::string firstExactByPrintf(const char* format, int lowest, double x) {
  std::string text;
  // %g counts significant digits and starts at 1, %e counts digits after the point and starts at
  // 0. For 0.1 both stop at once, with "0.1" and "1e-01"; one third goes on to sixteen significant
  // digits.
  for (int p = lowest; p <= 17; ++p) {
    text = printed(format, p, x);
    if (std::strtod(text.c_str(), nullptr) == x) break;
  }
  return text;
}

TEST(JsonNumberForms, FirstExactPrecisionIsWhatAPrintfSearchFinds) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  std::mt19937_64 random(6);
  for (int i = 0; i < 20000; ++i) {
    double x = randomDouble(random);
    // Just below a power of two, doubles lie twice as close as just above it, which makes these
    // the awkward inputs for a search for short texts.
    if (i % 7 == 0) x = std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000);  // powers of two
    ASSERT_EQ(std::string(klu::firstExactPrecision(x, 1, 1, klu::numberTextG).view()), firstExactByPrintf("%.*g", 1, x));
    ASSERT_EQ(std::string(klu::firstExactPrecision(x, 0, 1, klu::numberTextE).view()), firstExactByPrintf("%.*e", 0, x));
  }
}

TEST(JsonNumberForms, ReadDecimalCases) {
  struct Case { const char* text; double value; int used; };
  // used is the number of characters consumed. An exponent without digits is left unread, so "1e+"
  // uses one character. In the last case 24 digits make 1e23, and e-24 brings that back to 0.1, so
  // digits and exponent have to be weighed together before anything counts as too large.
  const Case cases[] = {
      {"123456789012345", 123456789012345.0, 15},
      {"1234567890123456789", 1234567890123456789.0, 19},
      {"-0", -0.0, 2},
      {"007", 7, 3},
      {"1-2", 1, 1},
      {"+1", 1, 2},
      {"+-1", 0, 0},
      {"++1", 0, 0},
      {"-", 0, 0},
      {".", 0, 0},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"1.5e3x", 1500, 5},
      {"1e400", INFINITY, 5},
      {"-1e400", -INFINITY, 6},
      {"1e-400", 0, 6},
      {"0.000e999999", 0, 12},
      {"100000000000000000000000e-24", 0.1, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value;
    const char* stop = klu::readDecimal(c.text, c.text + std::strlen(c.text), value);
    EXPECT_EQ(stop - c.text, c.used);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
  }
}

TEST(JsonNumberForms, NonFiniteNumbersHaveJsonTexts) {
  EXPECT_EQ(klu::nonFiniteText(NAN).view(), "0");
  EXPECT_EQ(klu::nonFiniteText(-NAN).view(), "0");
  // Infinity becomes a number too large for a double, which reads back as infinity; NaN has no
  // such text and becomes 0.
  EXPECT_EQ(klu::nonFiniteText(INFINITY).view(), "1e+999");
  EXPECT_EQ(klu::nonFiniteText(-INFINITY).view(), "-1e+999");
  // An empty text means the number is finite and has to be written in the normal way.
  EXPECT_EQ(klu::nonFiniteText(1.5).size, 0u);
  EXPECT_EQ(klu::numberTextShortest(INFINITY).view(), "1e+999");
}

TEST(JsonNumberForms, SmallIntegralNeedsAWholeNumberWithinTheRange) {
  int64_t n = 0;
  // Fifteen nines is the largest value accepted; 1e15 itself is outside on both sides of zero.
  // Negative zero counts as a plain 0.
  EXPECT_TRUE(klu::smallIntegral(999999999999999.0, n));
  EXPECT_EQ(n, 999999999999999);
  EXPECT_TRUE(klu::smallIntegral(-0.0, n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(klu::smallIntegral(1e15, n));
  EXPECT_FALSE(klu::smallIntegral(-1e15, n));
  EXPECT_FALSE(klu::smallIntegral(0.5, n));
  EXPECT_FALSE(klu::smallIntegral(NAN, n));
  EXPECT_FALSE(klu::smallIntegral(INFINITY, n));
}

}  // namespace
