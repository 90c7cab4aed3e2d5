// Format specifications: Python's mini-language checked against python3's
// format(), the deliberate differences on their own, refusals, the width
// bound and the shared text helpers.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/operators_test_vm.h"
#include "script/builtins/value_format.h"

namespace kelto_script {
namespace {

using testing::python_available;
using testing::run_python;

// Runs apply_format_spec on the fixture's VM and folds both outcomes into one string, so a table
// row can expect a refusal in the same column as a text.
struct FormatSpecTest : testing::VmFixture {
  // The formatted text, or "refused: " and the message.
  std::string format(const Value& value, std::string_view spec) {
    // The marker shows whether a refused call wrote to the output; an empty string could not tell
    // "not written" from "cleared".
    std::string out = "untouched";
    std::string error;
    if (!apply_format_spec(vm, value, spec, out, error)) {
      EXPECT_EQ(out, "untouched") << "a refusal leaves the output as it was";
      return "refused: " + error;
    }
    return out;
  }
};

TEST_F(FormatSpecTest, EdgeCasesGiveTheDocumentedTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Value value;
    const char* spec;
    const char* result;
  };
  // A bool reads as True only with an empty spec or s; a width or d turns it into the integer 1. A
  // leading 0 pads after the sign, so -42 with 08 is -0000042, but an explicit < brings back
  // spaces on the right. Centring puts the odd fill character on the right: "ab" in five columns
  // has one star before and two after. A point without digits still counts as a precision, which
  // rounds 3.7 to 4.0.
  const Case cases[] = {
      {b(true), "", "True"},
      {b(true), ">3", "  1"},
      {b(true), "d", "1"},
      {i(-5), "#b", "-0b101"},
      {i(255), "#X", "0XFF"},
      {i(255), ",x", "ff"},
      {i(1048576), ",", "1,048,576"},
      {i(1048576), "_", "1_048_576"},
      {i(-42), "08", "-0000042"},
      {i(-42), "<08", "-42     "},
      {i(-42), "=+8", "-     42"},
      {f(2.7), "d", "2"},
      {f(-2.7), "n", "-2"},
      {f(inf), "d", "refused: cannot format this float as an integer"},
      {f(1.0), "", "1.0"},
      {f(10.0), ".3", "10.0"},
      {f(1e20), ".3", "1e+20"},
      {f(3.7), ".", "4.0"},
      {f(0.123), "%", "12.300000%"},
      {f(0.5), ".0%", "50%"},
      {f(65536), ",.1f", "65,536.0"},
      {f(1.0), "#.0f", "1."},
      {f(-0.0), "", "-0.0"},
      {f(nan), "+F", "+NAN"},
      {f(inf), "%", "inf"},
      {i(65), "c", "A"},
      {i(65), "3c", "A  "},
      {i(-1), "c", "refused: %c arg not in range(0x110000)"},
      {str("h\xc3\xa9llo"), ".2", "h\xc3\xa9"},
      {str("ab"), "*^5", "*ab**"},
      {str("ab"), "\xe2\x82\xac>4", "\xe2\x82\xac\xe2\x82\xac" "ab"},
      {str("ab"), "05", "000ab"},
      {i(42), "5s", "42   "},
      {i(42), ".2d", "42"},
      {str("x"), "+", "x"},
      {i(3), "10.2fz", "refused: Invalid format specifier '10.2fz'"},
      {str("a"), "d", "refused: Unknown format code 'd' for object of type 'str'"},
      {f(2.5), "x", "refused: Unknown format code 'x' for object of type 'float'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(vm.value_repr(c.value)) + " with '" + c.spec + "'");
    EXPECT_EQ(format(c.value, c.spec), c.result);
  }
}

// Where the script language knowingly parts from Python: floats take d and
// n, every value takes s, precision is ignored for integers, misplaced
// options are ignored, # only marks the point of f.
TEST_F(FormatSpecTest, DeliberateDifferencesFromPython) {
  struct Case {
    Value value;
    const char* spec;
    const char* result;
  };
  // Zero padding is not grouped: 7 with "+012," is a sign and eleven digits without a comma, where
  // Python would group the zeros too. For text, = aligns like >, while the sign, # and comma do
  // nothing. A float under d is cut toward zero before it is padded, so 9.99 with 05d gives 00009.
  const Case cases[] = {
      {f(9.99), "05d", "00009"},
      {f(-1e18), ",n", "-1,000,000,000,000,000,000"},
      {i(7), ".3", "7"},
      {i(7), "+.3x", "+7"},
      {Value{}, "s", "None"},
      {Value{}, ">6", "  None"},
      {Value::from_vector2(0.5f, 2.0f), "", "(0.5, 2.0)"},
      {str("ab"), "=6", "    ab"},
      {str("ab"), "+#6,", "ab    "},
      {i(65), "=+4c", "   A"},
      {i(7), "+012,", "+00000000007"},
      {f(std::numeric_limits<double>::infinity()), ".1%", "inf"},
      {f(-std::numeric_limits<double>::quiet_NaN()), "%", "nan"},
      {f(100.0), ".3", "100.0"},
      {f(1.0), ".0", "1.0"},
      {f(2.0), "#g", "2"},
      {f(0.5), "#.0%", "50%"},
      {b(false), "", "False"},
      {b(false), "s", "False"},
      {b(true), "^5", "  1  "},
      {f(1e20), ",G", "1E+20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(vm.value_repr(c.value)) + " with '" + c.spec + "'");
    EXPECT_EQ(format(c.value, c.spec), c.result);
  }
}

TEST_F(FormatSpecTest, NonFiniteFloatsReadAsPythonWritesThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x;
    const char* spec;
    const char* result;
  };
  // The letter case follows the type code, so E and G give INF. Zero padding still goes between
  // sign and word: -inf with 08.2f is the sign, four zeros and "inf", eight columns in all. A NaN
  // drops its own minus but takes the sign that + or a space asks for.
  const Case cases[] = {
      {inf, "", "inf"},        {-inf, "", "-inf"},    {nan, "", "nan"},
      {-nan, "", "nan"},       {inf, "E", "INF"},     {-inf, "G", "-INF"},
      {nan, "f", "nan"},       {inf, "+", "+inf"},    {nan, " ", " nan"},
      {-inf, "08.2f", "-0000inf"}, {inf, ",.2f", "inf"}, {-inf, ">7e", "   -inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.spec + "'");
    EXPECT_EQ(format(f(c.x), c.spec), c.result);
  }
}

TEST_F(FormatSpecTest, RefusalsNameTheProblem) {
  struct Case {
    Value value;
    const char* spec;
    const char* message;
  };
  // In "<<<" the first < is the fill, the second the alignment and the third is left as a type
  // code, hence the unknown code; a fourth character has no place in the grammar, so the whole
  // spec is invalid. 9.3e18 lies just past the largest 64-bit integer, about 9.22e18, and 0x110000
  // is one past the last Unicode code point.
  const Case cases[] = {
      {i(1), "<<<<", "Invalid format specifier '<<<<'"},
      {i(1), "<<<", "Unknown format code '<' for object of type 'int'"},
      {i(1), "dd", "Invalid format specifier 'dd'"},
      {f(std::nan("")), "d", "cannot format this float as an integer"},
      {f(9.3e18), "n", "cannot format this float as an integer"},
      {i(0x110000), "c", "%c arg not in range(0x110000)"},
      {str("a"), "x", "Unknown format code 'x' for object of type 'str'"},
      {Value{}, "d", "Unknown format code 'd' for object of type 'NoneType'"},
      {b(true), "s5", "Invalid format specifier 's5'"},
      {i(1), "\xc3\xa9", "Invalid format specifier '\xc3\xa9'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(format(c.value, c.spec), std::string("refused: ") + c.message);
  }
}

// No constant bounds a field: it is made whole while the frame can hold it,
// and refused before any padding or digit is made once it cannot; the
// numbers themselves stop where Python's do.
TEST_F(FormatSpecTest, WidthsAndPrecisionsAreBoundedByTheFrameBudget) {
  EXPECT_EQ(format(i(1), "4097").size(), 4097u);
  EXPECT_EQ(format(i(1), "1000000").size(), 1000000u);
  // The digit and point before the decimals make up the extra two: "1." and 100,000 decimals.
  EXPECT_EQ(format(f(1.5), ".100000f").size(), 100002u);
  EXPECT_EQ(format(f(0.1), ".4096f").size(), 4098u);
  // 1e300 has 301 digits before the point, which take 100 commas, then come the point and the
  // 4,096 decimals.
  EXPECT_EQ(format(f(1e300), ",.4096f").size(), 301u + 100u + 1u + 4096u);
  // Width counts characters while size counts bytes: 299,999 fills of two bytes each, and one byte
  // for the "a".
  EXPECT_EQ(format(str("a"), "\xc3\xa9>300000").size(), 2u * 299999u + 1u);
  EXPECT_EQ(format(i(1), "1000000000"), "refused: frame budget exhausted");
  // The largest 64-bit signed integer is still read as a width and falls to the budget; one more,
  // below, is refused while the digits are being read.
  EXPECT_EQ(format(i(1), "9223372036854775807"), "refused: frame budget exhausted");
  EXPECT_EQ(format(str("a"), "\xc3\xa9>10000000"), "refused: frame budget exhausted");
  EXPECT_EQ(format(f(1.0), ".1000000000f"), "refused: frame budget exhausted");
  EXPECT_EQ(format(f(1.0), ".1000000000e"), "refused: frame budget exhausted");
  // The largest 32-bit signed integer is still a valid precision and meets the budget instead;
  // 2147483648 is the first to be called too big.
  EXPECT_EQ(format(f(1.0), ".2147483647"), "refused: frame budget exhausted");
  // This is 2^64 + 1, which would become a width of 1 if the reader let 64 bits wrap.
  EXPECT_EQ(format(str("a"), ">18446744073709551617"),
            "refused: Too many decimal digits in format string");
  EXPECT_EQ(format(str("a"), "9223372036854775808"),
            "refused: Too many decimal digits in format string");
  EXPECT_EQ(format(f(1.0), ".99999999999999999999f"),
            "refused: Too many decimal digits in format string");
  // This is 2^32 + 1, which cut to 32 bits would pass as a precision of 1.
  EXPECT_EQ(format(f(1.0), ".4294967297f"), "refused: precision too big");
  EXPECT_EQ(format(f(1.0), ".2147483648"), "refused: precision too big");
  // A text's precision only cuts, and an integer's is ignored: any that
  // can be read is taken, and none wraps into a cut or a negative count.
  EXPECT_EQ(format(str("abc"), ".2147483648"), "abc");
  EXPECT_EQ(format(str("abc"), ".9223372036854775807"), "abc");
  // This is 2^32 + 2, which cut to 32 bits would leave only "ab".
  EXPECT_EQ(format(str("abcdef"), ".4294967298"), "abcdef");
  EXPECT_EQ(format(i(7), ".9999999999"), "7");
  // A fill is one character: a run of continuation bytes is no fill.
  EXPECT_EQ(format(str("a"), "\xc3\xa9\xa9\xa9\xa9>9"),
            "refused: Invalid format specifier '\xc3\xa9\xa9\xa9\xa9>9'");
}

// The room is what the frame has left, not what it started with.
TEST_F(FormatSpecTest, AFieldThatFitAnEmptyFrameIsRefusedInAFullOne) {
  // The same width must succeed first, or the refusal below would say nothing about the space
  // already taken.
  EXPECT_EQ(format(i(1), "5000000").size(), 5000000u);
  const std::string big(48u << 20, 'x');
  // The false asks for a frame str rather than a persistent one, so its 48 MiB count against the
  // budget for the rest of the test.
  ASSERT_NE(vm.new_str_object(big.data(), static_cast<std::uint32_t>(big.size()), false), nullptr);
  EXPECT_EQ(format(i(1), "5000000"), "refused: frame budget exhausted");
  // The refusal depends on the size asked for: a small field still fits in what is left.
  EXPECT_EQ(format(i(1), "4097").size(), 4097u);
}

// The caller gets no error here: a spec that does not suit the type ("d" on a str) and one that
// does not parse ("9d9") both give the value's plain text, and only a usable spec changes it.
TEST_F(FormatSpecTest, FormatOrTextFallsBackToTheDisplayText) {
  EXPECT_EQ(format_or_text(vm, str("name"), "d"), "name");
  EXPECT_EQ(format_or_text(vm, i(5), "9d9"), "5");
  EXPECT_EQ(format_or_text(vm, i(5), "03"), "005");
}

// An f-string field whose spec is computed at run time formats through the
// same routine and fails with its refusal as a ValueError.
TEST_F(FormatSpecTest, DynamicFieldOpcodeUsesTheSpec) {
  EXPECT_EQ(describe(run(&VM::op_format, Opcode::format_dynamic, 0, {i(42), str(">5")})),
            "'   42'");
  // A spec that is not a str does not fail the field: with the integer 3 the result is still 0.5.
  EXPECT_EQ(describe(run(&VM::op_format, Opcode::format_dynamic, 0, {f(0.5), i(3)})), "'0.5'");
  EXPECT_EQ(describe(run(&VM::op_format, Opcode::format_dynamic, 0, {str("a"), str("d")})),
            "fail 5: Unknown format code 'd' for object of type 'str'");
  // describe puts quotes around the text, so 5,000 columns come to 5,002 bytes.
  EXPECT_EQ(describe(run(&VM::op_format, Opcode::format_dynamic, 0, {i(1), str("5000")})).size(),
            5002u);
  // Running out of budget fails with its own kind, 13, and not with the 5 of a bad spec.
  EXPECT_EQ(describe(run(&VM::op_format, Opcode::format_dynamic, 0, {i(1), str("1000000000")})),
            "fail 13: frame budget exhausted");
}

// A formatting that runs while another holds the buffer works in a fresh
// one: neither sees the other's text, and the buffer comes home after.
TEST(BorrowedText, NestedBorrowsKeepTheirOwnTexts) {
  std::string home;
  home.reserve(100);
  {
    BorrowedText outer(home);
    outer.text() = "outer";
    {
      // The inner borrow begins empty although the outer one holds text, and it ends first, so the
      // outer text has to survive its return.
      BorrowedText inner(home);
      EXPECT_TRUE(inner.text().empty());
      inner.text() = "inner";
    }
    EXPECT_EQ(outer.text(), "outer");
  }
  // The outer borrow ends last; the reserved capacity must be back at home and not replaced by the
  // inner borrow's small string.
  EXPECT_GE(home.capacity(), 100u);
  {
    // Only capacity is reused between borrows: the "outer" written before must not show here.
    BorrowedText again(home);
    EXPECT_TRUE(again.text().empty());
    // A text grown past the kept size is let go.
    again.text().assign(BorrowedText::kKeptTextBytes + 1, 'x');
  }
  EXPECT_LE(home.capacity(), BorrowedText::kKeptTextBytes);
}

TEST(GroupDigits, SeparatesEveryThirdDigitFromTheRight) {
  EXPECT_EQ(group_digits("1048576", ','), "1,048,576");
  // Three digits make one full group, so no separator may appear in front of it.
  EXPECT_EQ(group_digits("123", ','), "123");
  EXPECT_EQ(group_digits("1234", '_'), "1_234");
  EXPECT_EQ(group_digits("", ','), "");
}

TEST(DecodeUtf8, OneCodePointPerCharacter) {
  using V = std::vector<std::uint32_t>;
  EXPECT_EQ(decode_utf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), (V{'a', 0xE9, 0x20AC, 0x1F600}));
  // The literal is split because a hex escape takes every hex digit that follows, and "a" is one.
  // A stray continuation byte at the start decodes to the marker 0xFFFFFFFF and does not swallow
  // the next character.
  EXPECT_EQ(decode_utf8("\x80" "a"), (V{0xFFFFFFFFu, 'a'}));
  EXPECT_EQ(decode_utf8("\xc3"), (V{0xFFFFFFFFu}));
  // A lead byte that UTF-8 does not allow gives one marker together with its continuation bytes,
  // not one for each byte.
  EXPECT_EQ(decode_utf8("\xf8\x80\x80\x80\x80"), (V{0xFFFFFFFFu}));
  // Continuation bytes beyond what a character needs are absorbed into it, so "a" stays a single
  // code point.
  EXPECT_EQ(decode_utf8("a\x80\x80"), (V{'a'}));
  EXPECT_EQ(decode_utf8(""), V{});
  EXPECT_EQ(first_code_points("\x80\xc3\xa9" "bc", 2), "\xc3\xa9");
}

// A table of values and specs formatted here and by python3's format().
TEST_F(FormatSpecTest, AgreesWithPythonFormat) {
  // A missing python3 fails the test rather than skipping it, so the comparison cannot drop out
  // unnoticed.
  if (!python_available()) GTEST_FAIL() << "python3 not found";
  // Both fields must denote the same value: one is formatted here, the other is source text that
  // the Python script evaluates.
  struct Literal {
    Value value;
    const char* python;
  };
  // The smallest 64-bit integer has no positive counterpart in 64 bits, so a plain negation could
  // not give the digits that follow its minus sign.
  const Literal ints[] = {
      {i(0), "0"}, {i(7), "7"}, {i(-42), "-42"}, {i(255), "255"}, {i(1048576), "1048576"},
      {i(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {i(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
  };
  const char* int_specs[] = {"",     "d",    "8",    ">8",  "<8",   "^9",  "=+10", "08",  "+",
                             " ",    "x",    "#x",   "X",   "#X",   "o",   "#o",   "b",   "#b",
                             ",",    "_",    "*^11,", "\xe2\x82\xac>6", "-^7",  "#010x",
                             "e",    ".2f",  "%",    "g",   ".3E",  "_d",  "=9",
                             ">300", "\xe2\x82\xac<257", "=+270,"};
  // The largest finite double writes 309 digits before the point under f, the longest number in
  // this table.
  const Literal floats[] = {
      {f(0.0), "0.0"},      {f(-0.0), "-0.0"},       {f(1.5), "1.5"},
      {f(-2.25), "-2.25"},  {f(0.1), "0.1"},         {f(1e20), "1e20"},
      {f(1e-7), "1e-07"},   {f(3.14159), "3.14159"}, {f(123456.789), "123456.789"},
      {f(1e16), "1e16"},    {f(2.5), "2.5"},         {f(0.000123), "0.000123"},
      {f(std::numeric_limits<double>::infinity()), "float('inf')"},
      {f(-std::numeric_limits<double>::infinity()), "float('-inf')"},
      {f(std::numeric_limits<double>::quiet_NaN()), "float('nan')"},
      {f(1.7976931348623157e308), "1.7976931348623157e308"},
  };
  const char* float_specs[] = {"",     "f",    ".2f",   "e",    ".3e",   "E",    "g",
                               ".3g",  "G",    "%",     ".1%",  ",.2f",  "_f",   "+",
                               " .3",  ".12",  "010.2f", "<12", "^12",   "=+12.3f", "F",
                               "+F",   "#.0f", ".0f",   ".0e",  "-",     ",",    "12,.1f",
                               "*>14.4g", ".17g", ".30f", ">260.3f", "#.0f", "=+9.1f",
                               "^12.2%", ".17f", "x<11.4f"};
  // Characters past ASCII are spelled as Python escapes in the literals, while the fills in the
  // specs travel as raw UTF-8.
  const Literal strs[] = {
      {str(""), "''"}, {str("ab"), "'ab'"}, {str("h\xc3\xa9llo"), "'h\\xe9llo'"},
      {str("\xe2\x82\xac" "x"), "'\\u20acx'"}, {str("\xf0\x9f\x98\x80!"), "'\\U0001f600!'"},
  };
  const char* str_specs[] = {"", "s", ">5", "<5", "^6", ".2", "*^7.3", "\xe2\x82\xac>4", ".0",
                             "10", ".1s", "^"};
  // The pairs point into the arrays above, which must outlive them.
  std::vector<std::pair<const Literal*, const char*>> cases;
  for (const Literal& v : ints)
    for (const char* s : int_specs) cases.emplace_back(&v, s);
  for (const Literal& v : floats)
    for (const char* s : float_specs)
      // Python writes inf% and nan%; here a non-finite value never gets the sign.
      if (std::isfinite(v.value.as_float()) || !std::strchr(s, '%')) cases.emplace_back(&v, s);
  for (const Literal& v : strs)
    for (const char* s : str_specs) cases.emplace_back(&v, s);
  // Only 7 is tried with c. Python raises OverflowError for a number outside the code point range,
  // such as -42, and the script catches ValueError alone, so such a case would end it early.
  cases.emplace_back(&ints[1], "c");
  std::string input;
  // Each case is one line with a tab between its two parts, so no literal or spec may contain a
  // tab or a newline.
  for (const auto& [v, s] : cases) input += std::string(v->python) + "\t" + s + "\n";
  // Only the newline is stripped, since the spec may be empty or a single space, and a wider strip
  // would lose it or the tab before it. Bytes are decoded and encoded explicitly, which keeps the
  // locale out of the result. A ValueError is printed with the same "refused: " prefix that the
  // fixture uses, so refusals compare like any other text.
  const auto lines = run_python(
      "import sys\n"
      "for line in sys.stdin.buffer:\n"
      "    literal, spec = line.decode().rstrip('\\n').split('\\t')\n"
      "    try:\n"
      "        sys.stdout.buffer.write(format(eval(literal), spec).encode() + b'\\n')\n"
      "    except ValueError as e:\n"
      "        sys.stdout.buffer.write(('refused: ' + str(e)).encode() + b'\\n')\n",
      input);
  ASSERT_TRUE(lines.has_value());
  // Answers are matched to cases by position alone, so a lost or extra line must stop the test
  // before the loop indexes them.
  ASSERT_EQ(lines->size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(std::string(cases[k].first->python) + " with '" + cases[k].second + "'");
    EXPECT_EQ(format(cases[k].first->value, cases[k].second), (*lines)[k]);
  }
}

}  // namespace
}  // namespace kelto_script
