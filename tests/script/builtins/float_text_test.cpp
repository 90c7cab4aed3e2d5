#include "script/builtins/float_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/script/builtins/number_ops_python.h"

namespace kelto_script {
namespace {

TEST(FloatText, WritesTheShortestTextInPythonsLook) {
  struct Case { double x; const char* text; };
  const Case cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {0.1 + 0.7, "0.7999999999999999"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100.0, "100.0"},
      {9007199254740992.0, "9007199254740992.0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {0.00025, "0.00025"},
      {1e16, "1e+16"},
      {36028797018963976.0, "36028797018963976.0"},
      {1e22, "1e+22"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-2.5, "-2.5"},
      {1.5, "1.5"},
      {123.456, "123.456"},
      {2251799813685248.5, "2251799813685248.5"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.05, "0.05"},
      {-1e-7, "-1e-07"},
      {1.25e100, "1.25e+100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(float_text(c.x), c.text);
  }
}

TEST(FloatText, SpellsInfinitiesAndNanTheSameEverywhere) {
  EXPECT_EQ(float_text(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(float_text(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(float_text(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(float_text(-std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Doubles of every kind: random bit patterns, short decimals, integers near
// the 2^53 edge, powers of ten and values at the form's switch points.
std::vector<double> sample_doubles() {
  std::vector<double> out;
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 3000; ++i) {
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) out.push_back(x);
  }
  for (int i = 0; i < 2000; ++i) {
    const double mantissa = static_cast<double>(random() % 100000);
    const int exponent = static_cast<int>(random() % 50) - 25;
    out.push_back(mantissa * std::pow(10.0, exponent));
  }
  for (int i = -330; i <= 310; ++i) {
    out.push_back(std::pow(10.0, i));
    out.push_back(std::nextafter(std::pow(10.0, i), 0.0));
    out.push_back(std::nextafter(std::pow(10.0, i), std::numeric_limits<double>::infinity()));
  }
  for (int i = 0; i < 200; ++i) {
    out.push_back(static_cast<double>(10000000000000000 + random() % 90000000000000000));
  }
  for (std::int64_t k = -20; k <= 20; ++k) {
    out.push_back(static_cast<double>((std::int64_t{1} << 53) + k * 2));
    out.push_back(static_cast<double>((std::int64_t{1} << 52) + k) + 0.5);
  }
  for (double x : {0.1, 0.2, 0.3, 2.675, 1e-5, 9.999999999999999e-5, 0.001, 1.0 / 7.0,
                   std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::epsilon()}) {
    out.push_back(x);
    out.push_back(-x);
  }
  std::erase_if(out, [](double x) { return !std::isfinite(x); });
  return out;
}

// Python writes 17-digit values in [1e16, 1e17) with an exponent; the VM's
// %g step keeps them positional, which is the one place the two differ.
bool python_form_differs(const std::string& python_text) {
  if (!python_text.ends_with("e+16")) return false;
  const std::size_t e = python_text.size() - 4;
  int digits = 0;
  for (std::size_t i = 0; i < e; ++i) digits += python_text[i] >= '0' && python_text[i] <= '9';
  return digits == 17;
}

// Our text of each value against python's repr; answers how many fell in
// the one stated difference.
int expect_texts_as_pythons_repr(const std::vector<double>& values) {
  std::string input;
  for (double x : values) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::hex);
    input.append(buffer, r.ptr);
    input += '\n';
  }
  const auto lines = testing::run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    t = line.strip()\n"
      "    neg = t.startswith('-')\n"
      "    x = float.fromhex(('-0x' + t[1:]) if neg else ('0x' + t))\n"
      "    print(repr(x))\n",
      input);
  EXPECT_TRUE(lines.has_value());
  if (!lines) return 0;
  EXPECT_EQ(lines->size(), values.size());
  if (lines->size() != values.size()) return 0;
  int differing = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& expected = (*lines)[i];
    const std::string ours = float_text(values[i]);
    if (python_form_differs(expected)) {
      ++differing;
      double back = 0.0;
      std::from_chars(ours.data(), ours.data() + ours.size(), back);
      EXPECT_EQ(back, values[i]) << ours;
      EXPECT_EQ(ours.find('e'), std::string::npos) << ours;
      continue;
    }
    EXPECT_EQ(ours, expected) << "for " << expected;
  }
  return differing;
}

TEST(FloatText, AgreesWithPythonsRepr) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  const int differing = expect_texts_as_pythons_repr(sample_doubles());
  EXPECT_GT(differing, 0);
  EXPECT_LT(differing, 200);
}

// A power of two's lower neighbour is half as far as its upper one, so the
// shortest text is not always the power rounded to that many digits
// (2.0 ** 89 is 6.189700196426902e+26).
TEST(FloatText, EveryPowerOfTwoAgreesWithPythonsRepr) {
  ASSERT_TRUE(testing::python_available());
  std::vector<double> values;
  for (int e = -1074; e <= 1023; ++e) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(-std::ldexp(1.0, e));
  }
  // Only 2 ** 54 has 17 digits at an exponent of 16.
  EXPECT_EQ(expect_texts_as_pythons_repr(values), 2);
  EXPECT_EQ(float_text(std::ldexp(1.0, 89)), "6.189700196426902e+26");
}

TEST(FloatText, EveryTextReadsBackToItsDouble) {
  for (double x : sample_doubles()) {
    const std::string text = float_text(x);
    double back = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
    EXPECT_EQ(back, x) << text;
    EXPECT_LE(text.size(), 63u);
  }
}

// The %f, %e and %g digits against the C library's own, for every
// precision up to 20 (both sides of the exact integer route's 17), over
// doubles of every kind and the halfway cases of short decimals.
TEST(FloatText, PrintfDigitsMatchTheCLibrary) {
  std::vector<double> values = sample_doubles();
  for (int i = 0; i < 2000; ++i) values.push_back((i - 1000) / 8.0);
  for (int i = 0; i < 2000; ++i) values.push_back((i - 1000) * 0.005);
  values.push_back(9223372036854775807.0);
  values.push_back(-9223372036854775808.0);
  values.push_back(9223372036854774784.0);
  // Digits on both sides of 2^64 at precision 17, and the smallest doubles.
  for (const double x : {184.46744073709551, 184.46744073709552, 184.46744073709553,
                         -184.46744073709554, 0.5e-323, 2.2250738585072014e-308,
                         2.2250738585072009e-308})
    values.push_back(x);
  int checked = 0;
  for (const double x : values) {
    for (int precision = 0; precision <= 20; ++precision) {
      for (const char letter : {'f', 'e', 'g'}) {
        char format[16];
        std::snprintf(format, sizeof format, "%%.%d%c", precision, letter);
        char expected[512];
        std::snprintf(expected, sizeof expected, format, x);
        std::string ours;
        ASSERT_TRUE(append_printf_float(ours, x, precision, letter));
        ASSERT_EQ(ours, expected) << format << " of " << x;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

}  // namespace
}  // namespace kelto_script
