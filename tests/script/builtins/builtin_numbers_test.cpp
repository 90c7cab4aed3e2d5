// int, float, round, divmod and pow from script code: against python3 where
// 64-bit ints behave as Python's, and against their written outcome where
// Kelto Script refuses what would leave 64 bits.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/builtins/builtin_test_support.h"

namespace kelto_script {
namespace {

TEST(BuiltinNumbers, ConversionsAgreeWithPython) {
  // Base 0 takes the base from the prefix, and white space, a sign and single underscores are
  // accepted around it: ' -0x_1f ' is -31. Eighteen digits reach at most 10**18 - 1, which fits in
  // 64 bits, so overflow can matter only from the nineteenth on; hence the inputs of 18 and 19
  // digits. '/' and ':' are the characters right before '0' and right after '9', the edges of a
  // digit test.
  testing::expect_python_agrees({
      "int()", "int(True)", "int(-7)", "int(3.9)", "int(-3.9)", "int(-0.5)",
      "int(' -0x_1f ', 0)", "int('0x1f', 16)", "int('0b1', 16)", "int('1_000')", "int('  42\\n')",
      "int('+5')", "int('-0')", "int('z', 36)", "int('Z', 36)", "int('0o17', 0)", "int('0B11', 0)",
      "int('0_0', 0)", "int('00', 0)", "int('010')", "int('7', 8)", "int('8', 8)",
      "int('1__0')", "int('_1')", "int('1_')", "int('')", "int(' ')", "int('0x')", "int('1 2')",
      "int('-9223372036854775808')", "int('9223372036854775807')",
      "int(float('nan'))", "int(float('inf'))", "int(float('-inf'))",
      "int(5, 10)", "int('5', base=1)", "int('5', 37)", "int('5', 2.0)", "int('5', None)",
      "int([])", "int(None)", "int('5', base=10)", "int('12', 0)",
      // Up to 18 plain digits are read with no check per digit; more, and any
      // other byte, go the checked way.
      "int('123456789012345678')", "int('-999999999999999999')", "int('1234567890123456789')",
      "int('000000000000000042')", "int('12345678901234567a')", "int('1.5')", "int('-')",
      "int('+')", "int('0' * 40 + '7')", "int('5', base=16)", "int('5', bas=16)",
      // A lone str of plain digits is read before any other check.
      "int('7')", "int('0')", "int('09')", "int('99' * 9)", "int('1' * 19)", "int('7', 10)",
      "int('7', 8)", "int('7e')", "int('/')", "int(':')", "int('7', bas=2)",
      "float()", "float(True)", "float(3)", "float(-2.5)", "float(' 1_000.5 ')", "float('-Infinity')",
      "float('inf')", "float('+INF')", "float('1e999')", "float('-1e999')", "float('1e-400')",
      "float('nan')", "float('0x10')", "float('')", "float('1.5e')", "float('.5')", "float('5.')",
      "float('1e5')", "float('  -.25E-2  ')", "float([])", "float(None)", "float('abc')",
      "float('0.1')", "float('123456789012345678901234567890')",
  });
}

TEST(BuiltinNumbers, RoundingAgreesWithPython) {
  // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and 1250 and 1350 to hundreds give
  // 1200 and 1400. 0.49999999999999994 must give 0, though adding 0.5 and flooring would give 1.
  // 2.675 is stored slightly below its text, so two digits give 2.67. Digit counts such as 300,
  // 400 and -400 are there because scaling by such a power of ten leaves the range of a double,
  // and 10**19 does not fit in 64 bits.
  testing::expect_python_agrees({
      "round(2.5)", "round(3.5)", "round(-0.5)", "round(-1.5)", "round(0.49999999999999994)",
      "round(7)", "round(True)", "round(2.675, 2)", "round(1.005, 2)", "round(0.125, 2)",
      "round(-2.5, 0)", "round(1234.5678, 1)", "round(1234.5678, -2)", "round(15.0, -1)",
      "round(25.0, -1)", "round(1.5, None)", "round(1e300, 300)", "round(5e-324, 400)",
      "round(1234, -2)", "round(1250, -2)", "round(1350, -2)", "round(-1250, -2)",
      "round(-1350, -2)", "round(5, -19)", "round(-5, -1)", "round(15, -1)", "round(25, -1)",
      "round(-2.5, -400)", "round(2.5, -400)",
      "round(float('inf'), 2)", "round(float('-inf'), -2)", "round(0.0, 3)", "round(-0.0, 1)",
      "round(float('nan'))", "round(float('inf'))", "round('x')", "round(None)",
      "round(1.5, 1.0)", "round(1.5, 'a')", "round(123.456, -308)",
  });
}

TEST(BuiltinNumbers, DivmodAgreesWithPython) {
  // The quotient is rounded down and the remainder takes the sign of the divisor: divmod(-7, 2) is
  // (-4, 1) and divmod(7, -2) is (-4, -1). The zeros with a sign check that the sign survives. The
  // last two rows use the smallest and largest 64-bit ints with divisors whose quotient still
  // fits.
  testing::expect_python_agrees({
      "divmod(7, 2)", "divmod(7, -2)", "divmod(-7, 2)", "divmod(-7, -2)", "divmod(0, 5)",
      "divmod(True, 1)", "divmod(7.5, 2)", "divmod(-7.5, 2)", "divmod(7.5, -2)", "divmod(-0.0, 1.0)",
      "divmod(0.0, -1.0)", "divmod(1, 0)", "divmod('a', 1)",
      "divmod(1, None)", "divmod(5, 0.5)", "divmod(1e308, 1e-308) [1]", "divmod(3, 1.5)",
      "divmod(-9223372036854775807 - 1, 1)", "divmod(9223372036854775807, -1)",
  });
}

TEST(BuiltinNumbers, PowerAgreesWithPython) {
  // With a modulus the result takes the modulus's sign: pow(3, 3, 7) would be 6, so pow(3, 3, -7)
  // is -1, and pow(5, 0, -3) is -2. Modulo 1 even a zero exponent gives 0. Moduli near 2**63 make
  // the intermediate squares far larger than 64 bits, so they must be reduced without loss.
  testing::expect_python_agrees({
      "pow(2, 10)", "pow(2, -1)", "pow(2, 0)", "pow(0, 0)", "pow(-2, 3)", 
      "pow(2.0, 0.5)", "pow(True, 5)", "pow(3, 4, 5)", "pow(5, 0, -3)",
      "pow(5, 0, 1)", "pow(-3, 3, 7)", "pow(3, 3, -7)", "pow(-3, 3, -7)", "pow(2, 3, 0)",
      "pow(2.0, 3, 5)", "pow(2, 3.0, 5)", "pow(2, 3, 5.0)",
      "pow(base=2, exp=3)", "pow(2, exp=3)", "pow(2, 3, None)", "pow(2, 3, mod=5)",
      "pow(7, 9223372036854775807, 9223372036854775807)", "pow(123456789, 987654321, 4294967311)",
      "pow(9223372036854775807, 2, 9223372036854775806)", "pow(-1, 9223372036854775807)",
      "pow('a', 2)", "pow(2, 'a')", "pow(2, [])", "pow(None, 2)", "pow(2, None)",
      "pow(1, 2, x=3)",
  });
}

// x ** 0.5 and x ** -1 correctly rounded, as sqrt and 1 / x give them;
// zeros, infinities and NaN as pow answers them.
TEST(BuiltinNumbers, SquareRootsAndReciprocalsAreCorrectlyRounded) {
  // Special values follow pow, not sqrt: minus infinity to the power 0.5 is infinity, where a
  // square root would be NaN. Negative bases stand in parentheses because ** binds tighter than
  // the minus sign.
  testing::expect_python_agrees({
      "1.7976931348623157e+308 ** 0.5", "(-1.6996415770136545e+184) ** -1",
      "pow(1.7976931348623157e+308, 0.5)", "pow(-1.6996415770136545e+184, -1)",
      "0.0 ** 0.5", "float('inf') ** 0.5", "float('-inf') ** 0.5", "float('nan') ** 0.5",
      "float('inf') ** -1", "float('-inf') ** -1", "float('nan') ** -1", "5e-324 ** 0.5",
      "2 ** 0.5", "2 ** -1", "3 ** -1.0", "(-0.0) ** 2.5",
  });
  // Over doubles of every magnitude, against Python's sqrt and 1 / x (its
  // own pow is not always correctly rounded either).
  std::vector<std::string> ours;
  // Entry i here is the exact counterpart of entry i in ours, so both lists must grow together.
  std::vector<std::string> exact;
  // A fixed start makes the same 400 doubles on each run. The multiplication below wraps at 64
  // bits, which is well defined for unsigned values.
  std::uint64_t state = 20261228;
  for (int i = 0; i < 400; ++i) {
    double x = 0.0;
    // Draws again for infinities, NaN and zero, and for any x whose reciprocal is infinite, zero
    // or subnormal.
    do {
      state = state * 6364136223846793005u + 1442695040888963407u;
      // The mask clears the sign bit, so x is never negative. Random bits also fill the exponent,
      // which spreads the values over all magnitudes instead of crowding them near the largest.
      x = std::bit_cast<double>(state & 0x7FFFFFFFFFFFFFFFu);
    } while (!std::isfinite(x) || x == 0.0 || !std::isnormal(1.0 / x));
    char text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so both languages start from identical values. The scientific form always has an exponent,
    // which makes the literal a float even for whole numbers.
    const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    const std::string literal(text, end.ptr);
    ours.push_back(literal + " ** 0.5");
    exact.push_back("math.sqrt(" + literal + ")");
    ours.push_back("(-" + literal + ") ** -1");
    exact.push_back("1 / -" + literal);
  }
  const auto expected = testing::python_outcomes(exact, "import math\n");
  // The results are dereferenced and indexed below, so a missing or shorter list must stop the
  // test first.
  ASSERT_TRUE(expected.has_value());
  ASSERT_EQ(expected->size(), ours.size());
  testing::ScriptRunner runner;
  ASSERT_TRUE(runner.load(ours));
  // The two sides may spell the same double differently, so the texts are parsed and compared as
  // numbers, with no tolerance: an error in the last bit fails.
  const auto number = [](const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_EQ(number(runner.outcome(i)), number((*expected)[i])) << ours[i];
}

TEST(BuiltinNumbers, SixtyFourBitLimitsFailInsteadOfGrowing) {
  // The range is lopsided: -2**63 fits and 2**63 does not. So pow(-2, 63) works while pow(2, 63)
  // fails, and abs of the smallest int or its division by -1 overflows. Rounding
  // 9223372036854775807 to tens would give ...810, which is over the top. The float
  // -9223372036854775808.0 is exactly the smallest int and converts.
  testing::expect_outcomes({
      {"int('9223372036854775808')", "OverflowError: int() result is beyond 64 bits"},
      {"int('-9223372036854775809')", "OverflowError: int() result is beyond 64 bits"},
      {"int('18446744073709551616')", "OverflowError: int() result is beyond 64 bits"},
      {"int('0x' + 'f' * 17, 16)", "OverflowError: int() result is beyond 64 bits"},
      {"int(1e19)", "OverflowError: this float is beyond a 64-bit integer"},
      {"int(-9223372036854775808.0)", "-9223372036854775808"},
      {"round(1e19)", "OverflowError: round() result is beyond 64-bit integers"},
      {"round(9223372036854775807, -1)", "OverflowError: integer overflow"},
      {"abs(-9223372036854775807 - 1)", "OverflowError: integer overflow"},
      {"divmod(-9223372036854775807 - 1, -1)", "OverflowError: integer overflow"},
      {"pow(2, 63)", "OverflowError: integer power overflows a 64-bit result"},
      {"pow(2, 62)", "4611686018427387904"},
      {"pow(-2, 63)", "-9223372036854775808"},
  });
}

TEST(BuiltinNumbers, KeltoTextsWherePythonDiffers) {
  // Several rows give a result where Python raises, or the reverse: pow(2.0, 10000) is inf, and
  // pow(2, -1, 5) is refused although Python answers 3. The root of -8.0 is NaN instead of a
  // complex number, which is why it differs from itself. Given by keyword, a base of None counts
  // as not given, hence "0 given"; given by position, it is an operand of the wrong type. With
  // three arguments the operand message still names only the first two.
  testing::expect_outcomes({
      // The base in an invalid-literal message is the one in force after the prefix.
      {"int('010', 0)", "ValueError: invalid literal for int() with base 10: '010'"},
      {"int('0x', 0)", "ValueError: invalid literal for int() with base 16: '0x'"},
      {"int(base=10)", "TypeError: int() can't convert non-string with explicit base"},
      {"int(5, 10)", "TypeError: int() can't convert non-string with explicit base"},
      {"int(1, 2, 3)", "TypeError: int() takes 0 to 2 arguments (3 given)"},
      {"int([])", "TypeError: int() argument must be a string, a bytes-like object or a real number, not 'list'"},
      {"float([])", "TypeError: float() argument must be a string or a real number, not 'list'"},
      // Every underscore goes, wherever it stands.
      {"float('1__0')", "10.0"},
      {"float('-nan')", "nan"},
      {"round(1.5, 1.0)", "TypeError: 'float' object cannot be interpreted as an integer"},
      {"divmod(1, 0.0)", "ZeroDivisionError: division by zero"},
      {"divmod(1.0, 0)", "ZeroDivisionError: division by zero"},
      {"divmod(1, 2, 3)", "TypeError: divmod() takes 2 arguments (3 given)"},
      {"pow(2)", "TypeError: pow() takes 2 to 3 arguments (1 given)"},
      {"pow(2, 3, 4, 5)", "TypeError: pow() takes 2 to 3 arguments (4 given)"},
      {"pow(exp=3)", "TypeError: pow() takes 2 to 3 arguments (0 given)"},
      {"pow(1, 2, x=3)", "TypeError: 'x' is an invalid keyword argument for pow()"},
      {"float(1, x=2)", "TypeError: 'x' is an invalid keyword argument for float()"},
      {"pow(-8.0, 1.0 / 3) != pow(-8.0, 1.0 / 3)", "True"},
      {"pow(2.0, 10000)", "inf"},
      {"pow(0, -1)", "ZeroDivisionError: zero cannot be raised to a negative power"},
      {"pow(0.0, -1.5)", "ZeroDivisionError: zero cannot be raised to a negative power"},
      {"pow(2, -1, 5)", "ValueError: pow() with a negative exponent and a modulus is not supported"},
      {"pow(None, 2, 5)", "TypeError: unsupported operand type(s) for ** or pow(): 'NoneType' and 'int'"},
      // An operand given as None is refused, never a call without a result.
      {"pow(None, 2)", "TypeError: unsupported operand type(s) for ** or pow(): 'NoneType' and 'int'"},
      {"pow(base=None, exp=2)", "TypeError: pow() takes 2 to 3 arguments (0 given)"},
      {"pow(2, None, 3)", "TypeError: unsupported operand type(s) for ** or pow(): 'int' and 'NoneType'"},
  });
}

}  // namespace
}  // namespace kelto_script
