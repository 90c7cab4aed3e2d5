// Builtins over text, types and simple values, run from script code: most
// cases against python3, the rest (where Kelto Script has no classes, or
// prints through the VM) against their written outcome.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/builtins/builtin_test_support.h"

namespace kelto_script {
namespace {

// Four of the tests check tables of expressions over the length, conversion, number text, type and
// formatting builtins, either against python3 or against written outcomes. The last one drives
// ScriptRunner itself, because print returns None and its effect can only be seen in the lines the
// VM has collected.
TEST(BuiltinTextTypes, AgreeWithPython) {
  // Several cases sit at an edge. len('héllo') is 5 because characters are counted, not bytes, and
  // range(10, 0, -3) has 4 items: 10, 7, 4 and 1. 0x10FFFF is the last code point, so chr fails
  // one above it, and abs(-0.0) must lose its sign, which the repr shows.
  testing::expect_python_agrees({
      "len('héllo')", "len([1, 2, 3])", "len({1: 2})", "len({1, 2, 2})", "len((1,))",
      "len(range(10, 0, -3))", "len(range(0, 10, 3))", "len(range(5, 5))", "len(range(0))",
      "len(5)", "len(None)", 
      "abs(-5)", "abs(True)", "abs(-0.0)", "abs(-2.5)", "abs('x')", "abs(-9223372036854775807)",
      "str()", "str(1.5)", "str(None)", "str([1, 'a'])", "str('x')", 
      "bool()", "bool(0)", "bool('a')", "bool([])", "bool(0.0)", 
      "repr('a')", "repr([1, 'b', None])", "repr(1e16)", "repr(0.1)",
      "ord('é')", "ord('a')", "ord('ab')", "ord('')", 
      "chr(233)", "chr(True)", "ord(chr(0x10FFFF))", "chr(0x110000)", "chr(-1)",
      "chr(1.0)", "chr('a')",
      "hex(255)", "hex(-1)", "hex(0)", "hex(True)", "bin(5)", "bin(-5)", "oct(8)", "oct(0)",
      "hex(1.0)", "bin('1')", "oct(None)", "hex(-9223372036854775807)",
      "isinstance(True, int)", "isinstance(1, bool)", "isinstance(1.0, int)",
      "isinstance({1}, dict)", "isinstance({1}, set)", "isinstance({}, dict)",
      "isinstance('a', (int, (str, list)))", "isinstance([], (int, (str, list)))",
      "isinstance(1.5, (int, (str, list)))", "isinstance(range(3), range)",
      
      "type(3) == int", "type('a') == str", "type([]) == list", "type(()) == tuple",
      "type({}) == dict", "type(set()) == set", "type(1.5) == float", "type(True) == bool",
      "type(range(2)) == range",
      "callable(print)", "callable(len)", "callable(range(3))", "callable('f')", "callable(1)",
      "format(3.14159, '.2f')", "format(5)", "format(255, 'x')", "format('ab', '>4')",
      "format(1.5)", "format(7, '05d')",
      
  });
}

TEST(BuiltinTextTypes, KeywordsAreRefusedNamingTheFirstOne) {
  // An accepted keyword is passed over when the offender is named: with sep, y and z given to
  // print, the message names 'y'.
  testing::expect_outcomes({
      {"len([], key=1)", "TypeError: 'key' is an invalid keyword argument for len()"},
      {"abs(-1, x=2)", "TypeError: 'x' is an invalid keyword argument for abs()"},
      {"repr(1, a=1, b=2)", "TypeError: 'a' is an invalid keyword argument for repr()"},
      {"print(1, x=2)", "TypeError: 'x' is an invalid keyword argument for print()"},
      {"print(1, sep=' ', y=2, z=3)", "TypeError: 'y' is an invalid keyword argument for print()"},
      {"len()", "TypeError: len() takes 1 argument (0 given)"},
      {"getattr(1)", "TypeError: getattr() takes 2 to 3 arguments (1 given)"},
  });
}

TEST(BuiltinTextTypes, KeltoOutcomesWherePythonDiffers) {
  // type(None) answers with a str, so its repr carries outer double quotes around a text that
  // itself holds single ones. Lists of classes nest as tuples do, so int is found three levels
  // down, and a class argument that names no type gives False where python3 would raise a
  // TypeError.
  testing::expect_outcomes({
      // Types without a builtin are answered by their class text.
      {"type(None)", "\"<class 'NoneType'>\""},
      {"type(print)", "\"<class 'builtin_function_or_method'>\""},
      {"type(3) is int", "True"},
      // Texts of the argument checks, kept the same for every builtin.
      {"len([], [])", "TypeError: len() takes 1 argument (2 given)"},
      {"str(1, 2)", "TypeError: str() takes 0 to 1 arguments (2 given)"},
      {"bool(1, 2)", "TypeError: bool() takes 0 to 1 arguments (2 given)"},
      {"isinstance(1)", "TypeError: isinstance() takes 2 arguments (1 given)"},
      {"ord(5)", "TypeError: ord() expected string of length 1, not 'int'"},
      {"ord(None)", "TypeError: ord() expected string of length 1, not 'NoneType'"},
      {"getattr(1, 5)", "TypeError: attribute name must be string"},
      {"hasattr(1, 5)", "TypeError: hasattr(): attribute name must be string"},
      {"isinstance(1, len)", "False"},
      // A str names a type word, which is how engine values and entities are tested.
      {"isinstance(1, 'int')", "True"},
      {"isinstance([], 'list')", "True"},
      {"isinstance(1, '')", "False"},
      {"isinstance(print, 'builtin')", "True"},
      {"isinstance(print, 'builtin_function_or_method')", "True"},
      {"isinstance(1, None)", "False"},
      {"isinstance(1, {int: 1})", "False"},
      {"isinstance(1, [])", "False"},
      {"isinstance(1, [str, [float, [int]]])", "True"},
      // Without classes there are no attributes on plain values to read.
      {"hasattr(1, 'real')", "False"},
      {"getattr(1, 'x') if False else 0", "0"},
  });
}

TEST(BuiltinTextTypes, TypeFollowsARebindingOfTheBuiltinName) {
  // The prelude runs at top level before any test function, so type(3) answers with whatever the
  // global int holds by then. str is not rebound and still compares equal.
  testing::expect_outcomes({{"type(3)", "'rebound'"}, {"type('a') == str", "True"}},
                           "int = 'rebound'\n");
}

TEST(BuiltinTextTypes, PrintJoinsItsValuesIntoLines) {
  struct Case { const char* call; std::vector<std::string> lines; };
  // A None for sep or end means the default, a space or a newline. The newline that ends a print
  // closes its line without adding an empty one, while a newline inside a value splits the text in
  // two.
  const Case cases[] = {
      {"print('a', 1, None)", {"a 1 None"}},
      {"print(sep='-')", {""}},
      {"print(1, 2, sep=None)", {"1 2"}},
      {"print(1, 2, sep='--', end='!\\n')", {"1--2!"}},
      {"print('x', end=None)", {"x"}},
      {"print([1, 'a'], 2.5, flush=True, file=None)", {"[1, 'a'] 2.5"}},
      {"print('a\\nb')", {"a", "b"}},
  };
  std::vector<std::string> expressions;
  for (const Case& c : cases) expressions.push_back(c.call);
  testing::ScriptRunner runner;
  // Stopping here is necessary: when compilation fails the runner has no VM, and both outcome and
  // vm would dereference a null pointer.
  ASSERT_TRUE(runner.load(expressions));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].call);
    // All cases share one VM, so lines left by the previous call would otherwise be compared with
    // this one's.
    runner.vm().clear_printed_lines();
    EXPECT_EQ(runner.outcome(i), "None");
    runner.vm().flush_print();
    EXPECT_EQ(runner.vm().printed_lines(), cases[i].lines);
  }
}

}  // namespace
}  // namespace kelto_script
