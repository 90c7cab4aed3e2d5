// str.format templates: fields, numbering, index and attribute steps,
// conversions and nested specs, checked against python3's str.format, and
// each failure with its kind and message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/builtins/number_ops_python.h"
#include "tests/script/vm/operators_test_vm.h"
#include "script/builtins/text/str_format.h"

namespace kelto_script {
namespace {

using testing::python_available;
using testing::run_python;

// The name is a borrowed C string; expand copies it into a std::string, because CallArgs takes its
// keyword names as an array of those.
struct Keyword {
  const char* name;
  Value value;
};

struct StrFormatTest : testing::VmFixture {
  // The expanded template, or "fail <kind>: <message>".
  std::string expand(std::string_view tmpl, std::vector<Value> positional,
                     std::vector<Keyword> keywords = {}) {
    // Names and values go into two parallel arrays, so entry k of one belongs to entry k of the
    // other. Both are filled before data() is taken below, since a later push_back could move the
    // buffer and leave CallArgs with a dangling pointer.
    std::vector<std::string> names;
    std::vector<Value> values;
    for (const Keyword& k : keywords) {
      names.emplace_back(k.name);
      values.push_back(k.value);
    }
    VM::CallArgs args;
    args.positional = positional.data();
    args.count = static_cast<std::uint32_t>(positional.size());
    args.keyword_names = names.data();
    args.keyword_values = values.data();
    args.keyword_count = static_cast<std::uint32_t>(values.size());
    Value out;
    VM::Failure failure;
    // Success and failure both come back as text, so one EXPECT_EQ covers either. In the tables
    // below kind 3 goes with a positional index out of range, 4 with a name, key or index that
    // cannot be looked up, 5 with a malformed template or spec, and 13 with the frame budget.
    if (!expand_format_template(vm, tmpl, args, &out, &failure))
      return "fail " + std::to_string(failure.kind) + ": " + failure.message;
    const ByteView view = value_as_str(out);
    return std::string(view.data, view.length);
  }
};

TEST_F(StrFormatTest, EdgeCasesGiveTheDocumentedResults) {
  struct Case {
    const char* tmpl;
    std::vector<Value> positional;
    std::vector<Keyword> keywords;
    const char* result;
  };
  // The two dicts tell str keys from int keys: {d[hp]} has to look up the str 'hp', while the
  // digits in {d[1]} have to become the int 1, or the lookup in d_int would fail.
  const Value d_hp = dict({{str("hp"), i(3)}});
  const Value d_int = dict({{i(1), str("x")}});
  // Automatic numbers are handed out left to right, a field before the fields nested in its spec.
  // {:>{}} with 'a' and 3 takes argument 0 as the value and argument 1 as the width, so the spec
  // becomes >3 and two spaces go in front of the a. {007} shows that the error repeats the index
  // as written, not the parsed 7.
  const Case cases[] = {
      {"{{}}", {}, {}, "{}"},
      {"a}b", {}, {}, "fail 5: Single '}' encountered in format string"},
      {"a{", {}, {}, "fail 5: Single '{' encountered in format string"},
      {"{0", {i(1)}, {}, "fail 5: Single '{' encountered in format string"},
      {"{} {}", {i(1), i(2)}, {}, "1 2"},
      {"{1} {0}", {str("a"), str("b")}, {}, "b a"},
      {"{} {0}", {i(1)}, {},
       "fail 5: cannot switch from automatic field numbering to manual field specification"},
      {"{0} {}", {i(1)}, {},
       "fail 5: cannot switch from manual field specification to automatic field numbering"},
      {"{}", {}, {}, "fail 3: Replacement index 0 out of range for positional args tuple"},
      {"{007}", {i(1)}, {}, "fail 3: Replacement index 007 out of range for positional args tuple"},
      {"{name}", {}, {{"name", str("ok")}}, "ok"},
      {"{nope}", {}, {}, "fail 4: 'nope'"},
      {"{0[1]}", {list({i(5), i(6)})}, {}, "6"},
      {"{0[2]}", {list({i(5), i(6)})}, {}, "fail 4: '2'"},
      {"{0[-1]}", {list({i(5), i(6)})}, {}, "fail 4: '-1'"},
      {"{d[hp]}", {}, {{"d", d_hp}}, "3"},
      {"{d[1]}", {}, {{"d", d_int}}, "x"},
      {"{0[1}", {list({i(1)})}, {}, "fail 5: Missing ']' in format string"},
      {"{!r}", {str("hi")}, {}, "'hi'"},
      {"{!a}", {str("hi")}, {}, "'hi'"},
      {"{!x}", {i(1)}, {}, "fail 5: Unknown conversion specifier x"},
      {"{0!rr}", {i(1)}, {}, "fail 5: expected ':' after conversion specifier"},
      {"{:>{}}", {str("a"), i(3)}, {}, "  a"},
      {"{:{w}}", {i(7)}, {{"w", i(4)}}, "   7"},
      {"{:{", {i(1)}, {}, "fail 5: Single '{' encountered in format string"},
      {"{!r:>6}", {str("a")}, {}, "   'a'"},
      {"{:d}", {str("a")}, {}, "fail 5: Unknown format code 'd' for object of type 'str'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(expand(c.tmpl, c.positional, c.keywords), c.result);
  }
}

// Index keys read as the template gives them; names never mix numbering.
TEST_F(StrFormatTest, IndexStepsAndNamesFollowTheirRules) {
  // On a sequence the key is read as a leading integer: ' +2' gives 2, '1x' gives 1 and an empty
  // key gives 0, so this tuple yields c, b and a. Python raises an error for these three.
  const Value t = tuple({str("a"), str("b"), str("c")});
  struct Case {
    const char* tmpl;
    std::vector<Value> positional;
    const char* result;
  };
  // Nested fields are put into the spec before it is parsed: {0:{1}x} with 255 and '#' becomes #x
  // and prints 0xff. Outer and nested fields share one numbering mode, so {0:{}} fails. A width of
  // 999999999 parses and then exhausts the budget, whereas twenty nines already fail while the
  // number is read.
  const Case cases[] = {
      {"{0[ +2]}", {t}, "c"},
      {"{0[1x]}", {t}, "b"},
      {"{0[]}", {t}, "a"},
      {"{0[99999999999999999999]}", {t}, "fail 4: '99999999999999999999'"},
      {"{0[0][0]}", {list({t})}, "a"},
      {"{0[a]}", {i(5)}, "fail 4: 'a'"},
      {"{0[a]}", {set({str("a")})}, "fail 4: 'a'"},
      {"{0[2x]}", {dict({{i(2), str("two")}})}, "two"},
      {"{0[99999999999999999999]}", {dict({{i(1), i(1)}})}, "fail 4: '99999999999999999999'"},
      {"{99999999999999999999}", {i(1)},
       "fail 3: Replacement index 99999999999999999999 out of range for positional args tuple"},
      {"{:{}}{}", {i(1), i(3), i(9)}, "  19"},
      {"{0:{1}}", {i(1), str(">4")}, "   1"},
      {"{0:{}}", {i(1), i(3)},
       "fail 5: cannot switch from manual field specification to automatic field numbering"},
      {"{:}{!s:}", {i(1), i(2)}, "12"},
      {"{0:>{1}}}}", {i(1), i(3)}, "  1}"},
      {"{0:{99999}}", {i(1), i(1)},
       "fail 3: Replacement index 99999 out of range for positional args tuple"},
      {"{:{0}}", {i(1), i(1)},
       "fail 5: cannot switch from automatic field numbering to manual field specification"},
      {"{0:{1}}", {i(1), i(999999999)}, "fail 13: frame budget exhausted"},
      {"{0:{1}}", {i(1), str("99999999999999999999")},
       "fail 5: Too many decimal digits in format string"},
      {"{:{x}", {i(1)}, "fail 5: Single '{' encountered in format string"},
      {"{0:{1}x}", {i(255), str("#")}, "0xff"},
      {"{0:{}", {i(1)}, "fail 5: Single '{' encountered in format string"},
      {"{:a{}", {i(1)}, "fail 5: Single '{' encountered in format string"},
      {"{0:a{b}", {i(1)}, "fail 5: Single '{' encountered in format string"},
      {"{:{}{}}", {i(1), str(">"), i(3)}, "  1"},
      {"{!}", {i(1)}, "fail 5: expected ':' after conversion specifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tmpl);
    EXPECT_EQ(expand(c.tmpl, c.positional), c.result);
  }
}

// A .name step reads the attribute as load_attr does, its failure included.
TEST_F(StrFormatTest, AttributeStepsReadAsLoadAttr) {
  const Value v = Value::from_vector2(1.5f, 2.0f);
  Value direct;
  VM::Failure direct_failure;
  const bool ok = vm.get_attribute(v, "x", &direct, &direct_failure);
  // Whatever get_attribute gives for x, value or failure, becomes the expected text in the form
  // expand uses, so the test fixes no wording of its own.
  const std::string expected =
      ok ? vm.value_text(direct)
         : "fail " + std::to_string(direct_failure.kind) + ": " + direct_failure.message;
  EXPECT_EQ(expand("{0.x}", {v}), expected);
  EXPECT_EQ(expand("{.x}", {v}), expected);
}

TEST_F(StrFormatTest, AgreesWithPythonStrFormat) {
  if (!python_available()) GTEST_FAIL() << "python3 not found";
  struct Case {
    const char* tmpl;
    std::vector<Value> positional;
    std::vector<Keyword> keywords;
    const char* python_call;  // the arguments of format(...)
  };
  const Case cases[] = {
      {"x={} y={}", {i(1), f(2.5)}, {}, "1, 2.5"},
      {"{0}{1}{0}", {str("ab"), i(-3)}, {}, "'ab', -3"},
      {"{name:>8}|{score:08.3f}", {}, {{"name", str("Ana")}, {"score", f(3.14159)}},
       "name='Ana', score=3.14159"},
      {"{:,} {:_} {:+d} {:#x} {:b}", {i(1234567), i(1048576), i(5), i(255), i(10)}, {},
       "1234567, 1048576, 5, 255, 10"},
      {"{!r} {!s} {!a}", {str("it's"), str("x"), str("y")}, {}, "\"it's\", 'x', 'y'"},
      {"{0[0]}-{0[1][k]}", {list({i(9), dict({{str("k"), str("v")}})})}, {}, "[9, {'k': 'v'}]"},
      {"{:^{}}|{:{}{}}", {str("mid"), i(9), i(42), str("<"), i(5)}, {},
       "'mid', 9, 42, '<', 5"},
      {"{{{}}} {{x}}", {i(7)}, {}, "7"},
      {"{:.2%} {:e} {:g}", {f(0.256), f(12345.0), f(1e-10)}, {}, "0.256, 12345.0, 1e-10"},
      {"{} {} {}", {Value{}, b(true), list({i(1), str("a")})}, {}, "None, True, [1, 'a']"},
      {"{:\xc3\xa9^7}|{:.3}", {str("\xe2\x82\xac"), str("h\xc3\xa9llo")}, {},
       "'\\u20ac', 'h\\xe9llo'"},
      {"{0:{1}.{2}f}", {f(3.14159), i(10), i(2)}, {}, "3.14159, 10, 2"},
      {"{d[hp]} {d[1]}", {}, {{"d", dict({{str("hp"), i(3)}, {i(1), str("one")}})}},
       "d={'hp': 3, 1: 'one'}"},
      // A text past the formatter's own bytes, field by field.
      {"{:<6}{:>10.4f}{}{:*^300}{:=+280d}", {i(7), f(0.875), str("!"), str("mid"), i(12)}, {},
       "7, 0.875, '!', 'mid', 12"},
  };
  std::string input;
  for (const Case& c : cases) input += std::string(c.tmpl) + "\t" + c.python_call + "\n";
  const auto lines = run_python(
      "import sys\n"
      "for line in sys.stdin.buffer:\n"
      "    tmpl, args = line.decode().rstrip('\\n').split('\\t')\n"
      "    text = eval('tmpl.format(' + args + ')')\n"
      "    sys.stdout.buffer.write(text.encode() + b'\\n')\n",
      input);
  ASSERT_TRUE(lines.has_value());
  // ASSERT ends the test here if the counts differ; with EXPECT the loop below could index past
  // the end of a shorter result.
  ASSERT_EQ(lines->size(), std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].tmpl);
    EXPECT_EQ(expand(cases[k].tmpl, cases[k].positional, cases[k].keywords), (*lines)[k]);
  }
}

TEST_F(StrFormatTest, ResultStaysWithinTheFrameBudget) {
  VMLimits limits = vm.limits();
  // The budget is 65536 bytes. The 4096-byte argument fits, but 32 {0} fields repeating it would
  // need 131072, twice the budget, so the failure has to come from the growing result.
  limits.frame_bytes = 1 << 16;
  vm.set_limits(limits);
  const std::string big(1 << 12, 'a');
  std::string tmpl;
  for (int k = 0; k < 32; ++k) tmpl += "{0}";
  EXPECT_EQ(expand(tmpl, {str(big)}), "fail 13: frame budget exhausted");
}

}  // namespace
}  // namespace kelto_script
