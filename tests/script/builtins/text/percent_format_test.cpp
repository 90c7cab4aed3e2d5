// The % operator on strs: conversions checked against python3's % operator,
// the ValueErrors of every failure, the width bound and the texts of inf and nan.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/operators_test_vm.h"

namespace kelto_script {
namespace {

using testing::python_available;
using testing::run_python;

// Runs the formatter behind the % operator over tables of format, argument and expected text. The
// fixture turns a result or a failure into one string, so success and failure cases are compared
// the same way. Expected texts come from three places: literals written here, a python3 process
// fed the same cases, and the C library's snprintf, which serves as oracle for a large grid of
// number conversions. One test goes through the modulo opcode instead of calling the formatter, to
// show that the operator reaches it.
struct PercentFormatTest : testing::VmFixture {
  // The formatted text, or "fail <kind>: <message>".
  std::string percent(std::string_view format, const Value& args) {
    Value out;
    VM::Failure failure;
    if (!vm.format_percent(str(format), args, &out, &failure))
      return "fail " + std::to_string(failure.kind) + ": " + failure.message;
    // The text is copied by its length, not up to a terminator, so a zero byte inside a result
    // survives. StringConversionsCountCodePoints relies on this for "a\0b".
    const ByteView view = value_as_str(out);
    return std::string(view.data, view.length);
  }
};

TEST_F(PercentFormatTest, EdgeCasesGiveTheDocumentedTexts) {
  struct Case {
    const char* format;
    Value args;
    const char* result;
  };
  // Several rows differ from python3 on purpose and so can't move to the Python comparison. Hex
  // and octal read a negative int as 64-bit two's complement, so -1 gives sixteen f's where Python
  // writes -1. %+x drops the sign flag, %#o writes 010 and not 0o10, and %c ignores its width and
  // accepts a whole str. Floats given to %d or %u are cut toward zero, so -2.9 gives -2. 0x10FFFF
  // is the last code point that %c takes; 0x110000 and -1 fail with kind 15.
  const Case cases[] = {
      {"%d%%", i(5), "5%"},
      {"%5.2f", f(3.14159), " 3.14"},
      {"%x", i(255), "ff"},
      {"%x", i(-1), "ffffffffffffffff"},
      {"%s and %s", tuple({i(1), i(2)}), "1 and 2"},
      {"%(a)s", dict({{str("a"), i(1)}}), "1"},
      {"%s", dict({{str("a"), i(1)}}), "{'a': 1}"},
      {"%s %(a)s", dict({{str("a"), i(1)}}), "{'a': 1} 1"},
      {"%c", i(65), "A"},
      {"%c", str("hello"), "hello"},
      {"%5c", i(65), "A"},
      {"%c", i(-1), "fail 15: %c arg not in range(0x110000)"},
      {"%c", i(0x110000), "fail 15: %c arg not in range(0x110000)"},
      {"%c", i(0x10FFFF), "\xF4\x8F\xBF\xBF"},
      {"%r", str("x"), "'x'"},
      {"%a", str("x"), "'x'"},
      {"%d", f(3.9), "3"},
      {"%d", str("7"), "fail 1: %d format: a real number is required, not str"},
      {"%x", list({}), "fail 1: %x format: an integer is required, not list"},
      {"%.1f", b(true), "1.0"},
      {"%s,%s", Value::from_vector2(0.1f, 2.5f), "0.1,2.5"},
      {"%o", i(8), "10"},
      {"%#o", i(8), "010"},
      {"%+x", i(5), "5"},
      {"%i|%u", tuple({i(-3), f(-2.9)}), "-3|-2"},
      {"plain", tuple({}), "plain"},
      {"%s", set({i(1)}), "{1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(percent(c.format, c.args), c.result);
  }
}

// Every failure of % is a ValueError, with Python's wording where it has one.
TEST_F(PercentFormatTest, EveryFailureIsAValueError) {
  struct Case {
    const char* format;
    Value args;
    const char* message;
  };
  // An argument that isn't a tuple counts as one value, so "%s %s" with a bare 1 runs out at the
  // second conversion, while a tuple with a value left over fails too. A named key needs a
  // mapping: a set holding 'a' is refused just like an int. 1e19 is finite but above the largest
  // 64-bit int, about 9.22e18, so %d refuses it along with infinity and nan.
  const Case cases[] = {
      {"%s", tuple({i(1), i(2)}), "not all arguments converted during string formatting"},
      {"%s %s", i(1), "not enough arguments for format string"},
      {"%(b)s", dict({{str("a"), i(1)}}), "format key 'b' not found"},
      {"%(a)s", i(1), "format requires a mapping"},
      {"%(a)s", set({str("a")}), "format requires a mapping"},
      {"%(a", dict({{str("a"), i(1)}}), "incomplete format key"},
      {"%", tuple({}), "format ends in the middle of a conversion"},
      {"%5", i(1), "format ends in the middle of a conversion"},
      {"%y", i(1), "unsupported format character 'y'"},
      {"%*d", tuple({i(1), i(2)}), "unsupported format character '*'"},
      {"%d", f(std::numeric_limits<double>::infinity()), "cannot format this float as an integer"},
      {"%x", f(std::nan("")), "cannot format this float as an integer"},
      {"%d", f(1e19), "cannot format this float as an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The prefix pins the failure kind to 5 for every row, so the table holds bare messages and a
    // failure that changes kind breaks the test even if its wording stays the same.
    EXPECT_EQ(percent(c.format, c.args), std::string("fail 5: ") + c.message);
  }
}

// Widths and precisions as Python reads them; a conversion past the frame
// budget fails before any padding or digit is made.
TEST_F(PercentFormatTest, HugeWidthsAndPrecisionsFailBeforeAnyPadding) {
  // The sizes accepted here are large but within the budget. The odd totals come from the text
  // itself: a million padded characters and the bar make 1000001, and "1." with 100000 digits
  // makes 100002.
  EXPECT_EQ(percent("%4097d", i(1)).size(), 4097u);
  EXPECT_EQ(percent("%-1000000s|", str("a")).size(), 1000001u);
  EXPECT_EQ(percent("%.100000f", f(1.0)).size(), 100002u);
  // The # flag keeps trailing zeros, so %g writes all 5000 significant digits, the leading 1 among
  // them, and the point makes 5001.
  EXPECT_EQ(percent("%#.5000g", f(1.0)).size(), 5001u);
  // On a str the precision only cuts, so the largest one accepted, 2^31 - 1, costs nothing and
  // "abc" comes back whole. On a number the same field asks for digits, which is why %.1000000000d
  // below runs out of budget.
  EXPECT_EQ(percent("%.2147483647s", str("abc")), "abc");
  EXPECT_EQ(percent("%1000000000d", i(1)), "fail 13: frame budget exhausted");
  EXPECT_EQ(percent("%-1000000000s", str("a")), "fail 13: frame budget exhausted");
  EXPECT_EQ(percent("%+01000000000.2f", f(1.0)), "fail 13: frame budget exhausted");
  EXPECT_EQ(percent("%.1000000000f", f(1.0)), "fail 13: frame budget exhausted");
  EXPECT_EQ(percent("%.1000000000d", i(1)), "fail 13: frame budget exhausted");
  // This is 2^63 - 1, the largest width that still parses; it then fails on the budget. One more,
  // on the next line, is refused while the width is being read, so the two failures must stay
  // distinct.
  EXPECT_EQ(percent("%9223372036854775807d", i(1)), "fail 13: frame budget exhausted");
  EXPECT_EQ(percent("%9223372036854775808d", i(1)), "fail 5: width too big");
  // 2^64 + 1 would wrap to a width of 1 in 64-bit arithmetic and quietly give "a", so the parser
  // has to notice overflow and not just compare the final number.
  EXPECT_EQ(percent("%18446744073709551617s", str("a")), "fail 5: width too big");
  EXPECT_EQ(percent("%-99999999999999999999f", f(1.0)), "fail 5: width too big");
  // Precision has a lower ceiling than width: 2^31 is already too big, for strs as well as floats.
  EXPECT_EQ(percent("%.2147483648f", f(1.0)), "fail 5: precision too big");
  EXPECT_EQ(percent("%.2147483648s", str("abc")), "fail 5: precision too big");
  // Long number texts are kept whole.
  EXPECT_EQ(percent("%.300f", f(1.0)).size(), 302u);
  EXPECT_EQ(percent("%4000.1e", f(1.0)).size(), 4000u);
}

TEST_F(PercentFormatTest, InfinitiesAndNanReadAsPythonWritesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* format;
    double x;
    const char* result;
  };
  // The sign of a nan is dropped, so -nan reads as nan, yet the + and space flags still put their
  // character in front. Upper-case letters give upper-case texts. The 0 flag doesn't fill with
  // zeros here: %06.2f of infinity is three spaces and inf, and the precision has no effect.
  const Case cases[] = {
      {"%f", inf, "inf"},    {"%f", -inf, "-inf"},   {"%e", nan, "nan"},   {"%g", -nan, "nan"},
      {"%F", inf, "INF"},    {"%E", -inf, "-INF"},   {"%G", nan, "NAN"},   {"%+f", inf, "+inf"},
      {"% f", nan, " nan"},  {"%6f", inf, "   inf"}, {"%-6f|", -inf, "-inf  |"},
      {"%06.2f", inf, "   inf"}, {"%s", -inf, "-inf"}, {"%r", nan, "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(percent(c.format, f(c.x)), c.result);
  }
}

// String conversions count code points, as Python does, and keep every byte.
TEST_F(PercentFormatTest, StringConversionsCountCodePoints) {
  // The cut falls after two code points, which are three bytes here; counting bytes would split
  // the accented letter in half.
  EXPECT_EQ(percent("%.2s", str("h\xc3\xa9llo")), "h\xc3\xa9");
  EXPECT_EQ(percent("%5s|", str("\xc3\xa9")), "    \xc3\xa9|");
  // The euro sign is three bytes but one code point, so a width of 4 adds three spaces and not
  // one.
  EXPECT_EQ(percent("%-4s|", str("\xe2\x82\xac")), "\xe2\x82\xac   |");
  // The 0 flag pads a str with spaces, not zeros.
  EXPECT_EQ(percent("%05s", str("ab")), "   ab");
  // The explicit length of 3 is needed on both sides, since a plain literal would end at the zero
  // byte and the test would compare only "a".
  EXPECT_EQ(percent("%3s", str(std::string_view("a\0b", 3))), std::string("a\0b", 3));
}

// The modulo opcode hands a str on the left to the formatter.
TEST_F(PercentFormatTest, ModuloOpcodeFormatsAStr) {
  // The quotes belong to describe, which shows a str result in its quoted form; the formatted text
  // itself is 007.
  EXPECT_EQ(describe(run(&VM::op_arithmetic, Opcode::modulo, 0, {str("%03d"), i(7)})), "'007'");
  EXPECT_EQ(describe(run(&VM::op_arithmetic, Opcode::modulo, 0, {str("%d %d"), i(7)})),
            "fail 5: not enough arguments for format string");
}

TEST_F(PercentFormatTest, AgreesWithPythonPercent) {
  // A machine without python3 fails this test instead of skipping it, so the comparison can't
  // silently stop running.
  if (!python_available()) GTEST_FAIL() << "python3 not found";
  struct Case {
    const char* format;
    Value args;
    const char* python_args;
  };
  // Each row states its arguments twice, as VM values and as Python source, and the two must be
  // changed together. The last row sits around the 64-bit limit: 0.1 with 17 decimals scales to
  // about 1e16, which fits, while 1e15 + 0.5 with 5 decimals scales to about 1e20, which doesn't.
  const Case cases[] = {
      {"%d|%5d|%-5d|%05d|%+d|% d", tuple({i(42), i(-42), i(7), i(-7), i(3), i(3)}),
       "(42, -42, 7, -7, 3, 3)"},
      {"%i %u %.3d %8.3d", tuple({i(1), i(2), i(5), i(-5)}), "(1, 2, 5, -5)"},
      {"%x %X %o %#x %#X %08x", tuple({i(255), i(255), i(8), i(255), i(255), i(255)}),
       "(255, 255, 8, 255, 255, 255)"},
      {"%d %d", tuple({i(std::numeric_limits<std::int64_t>::min()),
                       i(std::numeric_limits<std::int64_t>::max())}),
       "(-9223372036854775808, 9223372036854775807)"},
      {"%f %.2f %10.3f %-10.1f| %+.0f %#.0f", tuple({f(3.14159), f(2.675), f(-1.5), f(0.25),
                                                    f(2.5), f(3.0)}),
       "(3.14159, 2.675, -1.5, 0.25, 2.5, 3.0)"},
      {"%e %E %.2e %g %G %.3g %g %g", tuple({f(12345.678), f(0.00012), f(1e100), f(0.0001),
                                             f(1e-5), f(1234567.0), f(100000.0), f(1e16)}),
       "(12345.678, 0.00012, 1e100, 0.0001, 1e-5, 1234567.0, 100000.0, 1e16)"},
      {"%f %e %g", tuple({i(3), b(true), i(-2)}), "(3, True, -2)"},
      {"%s %r %s %r %a", tuple({i(1), str("it's"), f(0.1), tuple({i(1), str("a")}), Value{}}),
       "(1, \"it's\", 0.1, (1, 'a'), None)"},
      {"%5s|%-5s|%.2s|%8.3r", tuple({str("ab"), str("ab"), str("abcdef"), str("abcdef")}),
       "('ab', 'ab', 'abcdef', 'abcdef')"},
      {"%(x)s-%(y)05.1f-%(x)r", dict({{str("x"), str("q")}, {str("y"), f(2.25)}}),
       "{'x': 'q', 'y': 2.25}"},
      {"100%% %s", i(1), "1"},
      {"%c%c%c", tuple({i(72), i(0xE9), i(0x1F600)}), "(72, 0xE9, 0x1F600)"},
      {"%s", list({i(1), list({})}), "[1, []]"},
      {"%.3f %.1f %.0f", tuple({f(-0.0), f(0.05), f(0.5)}), "(-0.0, 0.05, 0.5)"},
      {"%f %e %F", tuple({f(INFINITY), f(-INFINITY), f(NAN)}),
       "(float('inf'), float('-inf'), float('nan'))"},
      {"%10f|%-8e|%+g", tuple({f(INFINITY), f(-INFINITY), f(NAN)}),
       "(float('inf'), float('-inf'), float('nan'))"},
      // Texts past the formatter's own bytes, and fixed digits either side
      // of 64 bits.
      {"%-300s|%300d|%0290.3f", tuple({str("name"), i(-5), f(-2.5)}), "('name', -5, -2.5)"},
      {"%.17f %.5f %.0f %f", tuple({f(0.1), f(1e15 + 0.5), f(9.5), f(1.0 / 3.0)}),
       "(0.1, 1e15 + 0.5, 9.5, 1.0 / 3.0)"},
  };
  std::string input;
  // One case per line, with a tab between format and arguments. Neither part may contain a tab or
  // a newline, because the script splits on the tab and unpacks exactly two fields.
  for (const Case& c : cases) input += std::string(c.format) + "\t" + c.python_args + "\n";
  const auto lines = run_python(
      "import sys\n"
      "for line in sys.stdin:\n"
      "    fmt, args = line.rstrip('\\n').split('\\t')\n"
      "    sys.stdout.buffer.write((fmt % eval(args)).encode() + b'\\n')\n",
      input);
  ASSERT_TRUE(lines.has_value());
  // Results are matched to cases by position, so the counts must agree before the loop indexes the
  // lines. A case that raises in Python, or whose text holds a newline, would break the pairing.
  ASSERT_EQ(lines->size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].format);
    EXPECT_EQ(percent(cases[k].format, cases[k].args), (*lines)[k]);
  }
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

// The C library's own text of one conversion, the oracle of the numeric
// conversions (negative hex and octal included, as 64-bit two's complement).
std::string c_library_text(const std::string& spec, char letter, double x, std::int64_t n) {
  // The longest text in the grid is the largest double under %f with 20 decimals: 309 digits, a
  // point and 20 more, about 330 characters, so the buffer never cuts the oracle short.
  char buffer[8192];
  std::string format = spec;
  if (letter == 'd' || letter == 'i' || letter == 'u') {
    // The spec arrives with its percent sign, flags and sizes but no letter. All three decimal
    // letters become a signed conversion, so %u of -7 is expected to read -7, as in Python, and
    // not as a huge unsigned number.
    format += "lld";
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(n));
  } else if (letter == 'x' || letter == 'X' || letter == 'o') {
    format += std::string("ll") + letter;
    // The cast gives the two's complement reading of negatives: -7 in hex becomes
    // fffffffffffffff9.
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<unsigned long long>(n));
  } else {
    format += letter;
    std::snprintf(buffer, sizeof buffer, format.c_str(), x);
  }
  return buffer;
}

// Every flag set, width and precision against snprintf, for ints and for
// finite floats of every size, rounding ties and signed zeros.
TEST_F(PercentFormatTest, NumberConversionsMatchTheCLibrary) {
  const char* const flag_sets[] = {"", "-", "+", " ", "0", "+0", "- ", "-0", "#", "#0", "+ "};
  // For ints the C rules for precision apply, and they differ from Python's: zero with .0 gives no
  // digits at all, and a precision switches off the 0 flag, so %010.4d of 7 is six spaces and
  // 0007.
  const char* const sizes[] = {"", "1", "8", "12", ".0", ".1", ".3", "10.4", ".17", "25.20"};
  const std::int64_t ints[] = {0,       7,        -7,
                               255,     -255,     1234567,
                               std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()};
  // The ties 0.5, 1.5 and 2.5 with .0 round to even, giving 0, 2 and 2. The last two values change
  // size when rounded: %g of 999999.5 carries into a seventh digit and turns into 1e+06, and %.3g
  // of 9.9999e-5 rounds up to 0.0001, which leaves exponent style.
  const double floats[] = {0.0, -0.0, 0.125, 2.675, -1.5, 0.5, 1.5, 2.5, 1e-5, 123456.789,
                           1e16, 1e22, -1e100, 5e-324, std::numeric_limits<double>::max(),
                           1.0 / 3.0, 0.1, 999999.5, 9.9999e-5};
  int checked = 0;
  for (const char* flags : flag_sets) {
    for (const char* size : sizes) {
      const std::string spec = std::string("%") + flags + size;
      for (const char letter : {'d', 'i', 'u', 'x', 'X', 'o'}) {
        for (const std::int64_t n : ints) {
          SCOPED_TRACE(spec + letter + " of " + std::to_string(n));
          EXPECT_EQ(percent(spec + letter, i(n)), c_library_text(spec, letter, 0, n));
          ++checked;
        }
      }
      for (const char letter : {'f', 'F', 'e', 'E', 'g', 'G'}) {
        for (const double x : floats) {
          SCOPED_TRACE(spec + letter + " of " + std::to_string(x));
          EXPECT_EQ(percent(spec + letter, f(x)), c_library_text(spec, letter, x, 0));
          ++checked;
        }
      }
    }
  }
  // Guards against a loop that no longer runs. The grid is 11 flag sets by 10 sizes, each with 6
  // letters on 8 ints and 6 letters on 19 floats, so 110 times 162, or 17820 checks.
  EXPECT_GT(checked, 10000);
}

}  // namespace
}  // namespace kelto_script
