// The math module from scripts: every function name runs its own function
// (checked against python3's math module), and the engine's own answers
// where it parts from Python: rounding limits, gcd, factorial and dist.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_expressions.h"
#include "tests/engine/host/python_lines.h"

namespace kelto_script::testing {
namespace {

// Holds the script math functions to three sources of truth. Python evaluates a list of
// expressions and its printed lines are compared with the engine's repr, a script shared with the
// web page compares its own table, and a last list spells out answers and failures expected of the
// engine itself. Comparing repr text makes the float checks exact, with no tolerance. In the first
// and last tests every expression becomes its own script function, so one that fails does not stop
// the rest.
class HostMath : public HostExpressions {};

// One expression for the engine and the text Python evaluates for it. The texts differ where the
// order of operations can change the last bit: math.radians(90) is held to 90 * math.pi / 180,
// multiplied first and then divided, and not to Python's own math.radians.
struct OracleCase {
  const char* kelto;
  const char* python;  // null: the same text
};

// One case per math function at least, each with arguments that tell the
// function apart from its neighbours in the names table.
const OracleCase kOracle[] = {
    {"math.sin(0.5)", nullptr},
    {"math.cos(2)", nullptr},
    {"math.tan(1)", nullptr},
    {"math.asin(0.5)", nullptr},
    {"math.acos(0.25)", nullptr},
    {"math.atan(3)", nullptr},
    {"math.atan2(1, -2)", nullptr},
    {"math.sqrt(2)", nullptr},
    {"math.sqrt(-0.0)", nullptr},
    {"math.pow(2, 0.5)", nullptr},
    {"math.exp(1.5)", nullptr},
    {"math.log(10)", nullptr},
    {"math.log(8, 2)", nullptr},
    {"math.log(100, 10)", nullptr},
    {"math.floor(2.5)", nullptr},
    {"math.floor(-2.5)", nullptr},
    {"math.floor(7)", nullptr},
    {"math.floor(True)", nullptr},
    {"math.ceil(2.5)", nullptr},
    {"math.ceil(-2.5)", nullptr},
    {"math.trunc(-2.5)", nullptr},
    {"math.trunc(2.7)", nullptr},
    {"math.fabs(-3)", nullptr},
    {"math.fabs(2.5)", nullptr},
    {"math.fmod(-7, 3)", nullptr},
    {"math.fmod(7.5, 2)", nullptr},
    {"math.radians(90)", "90 * math.pi / 180"},
    {"math.radians(1)", "1 * math.pi / 180"},
    {"math.degrees(1)", "1 * 180 / math.pi"},
    {"math.hypot(3, 4)", nullptr},
    {"math.copysign(3, -0.0)", nullptr},
    {"math.copysign(-2, 1)", nullptr},
    {"math.isnan(math.nan)", nullptr},
    {"math.isnan(1.0)", nullptr},
    {"math.isinf(-math.inf)", nullptr},
    {"math.isinf(1e308)", nullptr},
    {"math.isfinite(1e308)", nullptr},
    {"math.isfinite(math.nan)", nullptr},
    {"math.isclose(1.0, 1.0 + 1e-10)", nullptr},
    {"math.isclose(0.0, 1e-12)", nullptr},
    {"math.isclose(0.0, 1e-12, abs_tol=1e-9)", nullptr},
    {"math.isclose(1.0, 1.1, rel_tol=0.2)", nullptr},
    {"math.isclose(math.inf, math.inf)", nullptr},
    {"math.log10(1000)", nullptr},
    {"math.log10(2)", nullptr},
    {"math.log2(8)", nullptr},
    {"math.log2(10)", nullptr},
    {"math.gcd(-12, 18)", nullptr},
    {"math.gcd(0, 0)", nullptr},
    {"math.gcd(-9223372036854775807 - 1, 6)", nullptr},
    {"math.factorial(0)", nullptr},
    {"math.factorial(20)", nullptr},
    {"math.dist((0, 0), (3, 4))", nullptr},
    {"math.dist([1, 2, 3], (4, 6, 15))", nullptr},
    {"math.pi", nullptr},
    {"math.tau", nullptr},
    {"math.e", nullptr},
};

TEST_F(HostMath, EveryFunctionAgreesWithPythonsMathModule) {
  std::vector<std::string> expressions;
  // Python needs the import, while the engine's expressions use math without one.
  std::string program = "import math\n";
  for (const OracleCase& c : kOracle) {
    expressions.push_back(c.kelto);
    // One printed line per case, in table order, so line i of the output belongs to expression i.
    program += std::string("print(repr(") + (c.python ? c.python : c.kelto) + "))\n";
  }
  // Without Python the test fails and does not pass as skipped, so a missing interpreter cannot
  // hide a wrong answer.
  const auto want = python_lines(program);
  if (!want) GTEST_FAIL() << "python3 is not available";
  // An exception in Python would end its output early. The sizes must match before the loop
  // indexes both lists.
  ASSERT_EQ(want->size(), expressions.size());
  const std::vector<std::string> got = results(expressions);
  for (size_t i = 0; i < expressions.size(); ++i) EXPECT_EQ(got[i], (*want)[i]) << expressions[i];
}

// One table of results every build gives, the last bit included: the web
// runtime's page runs the same rows (tests/shells/web/maths).
TEST_F(HostMath, EveryRowOfTheTableEveryBuildSharesHolds) {
  std::ifstream file(std::string(KELTO_TEST_DATA_DIR) + "/../shells/web/maths/main.py");
  // Stops here if the script cannot be opened, before an empty source is loaded in its place.
  ASSERT_TRUE(file);
  std::stringstream source;
  source << file.rdbuf();
  // The added function sees CASES because it is part of the same module. The newlines in front
  // start it on a line of its own even if the script does not end with one.
  load(source.str() + "\n\ndef row_count():\n    return len(CASES)\n");
  EXPECT_EQ(vm->value_repr(value_of("table_differences")), "[]");
  // An empty table would have no differences either, so the number of rows is checked too. It has
  // to be changed here when rows are added or removed.
  EXPECT_EQ(vm->value_repr(value_of("row_count")), "62");
}

// The float limits are those of a signed 64-bit integer: 9.2233720368547758e18 is 2^63, one past
// the largest, while -2^63 is the smallest and still fits. Likewise 20! fits and 21!, about
// 5.1e19, does not. The gcd of -2^63 and 0 would be 2^63 and fails, but with 1 the result is 1.
TEST_F(HostMath, TheEnginesOwnAnswersAndFailures) {
  // A negative rel_tol counts by its size. Between 1.0 and 2.0 the gap of 1 is within |-1 * 2.0| =
  // 2, so they are close; between 1.0 and 3.0 the gap of 2 is beyond |-0.1 * 3.0| = 0.3.
  const ExpressionCase cases[] = {
      {"math.floor(1e300)", "fail: cannot convert this float to an integer: it is beyond 64 bits"},
      {"math.ceil(-1e19)", "fail: cannot convert this float to an integer: it is beyond 64 bits"},
      {"math.trunc(math.inf)", "fail: cannot convert this float to an integer: it is beyond 64 bits"},
      {"math.floor(9.2233720368547758e18)", "fail: cannot convert this float to an integer: it is beyond 64 bits"},
      {"math.floor(-9.2233720368547758e18)", "-9223372036854775808"},
      {"math.floor(math.nan)", "fail: cannot convert float NaN to integer"},
      {"math.floor('x')", "0"},
      {"math.sqrt(-1)", "fail: math.sqrt of a negative number"},
      {"math.sqrt(math.nan)", "nan"},
      {"math.log(0)", "-inf"},
      {"math.log(-1)", "nan"},
      {"math.asin(2)", "nan"},
      {"math.pow(10, 400)", "inf"},
      {"math.gcd(2.0, 4)", "fail: math.gcd needs integers"},
      {"math.gcd(True, 4)", "fail: math.gcd needs integers"},
      {"math.gcd(-9223372036854775807 - 1, 0)", "fail: math.gcd result is beyond 64 bits"},
      {"math.gcd(-9223372036854775807 - 1, -9223372036854775807 - 1)", "fail: math.gcd result is beyond 64 bits"},
      {"math.gcd(-9223372036854775807 - 1, 1)", "1"},
      {"math.factorial(21)", "fail: factorial() result is beyond 64 bits"},
      {"math.factorial(-1)", "fail: factorial() only accepts non-negative integers"},
      {"math.factorial(3.0)", "fail: factorial() only accepts non-negative integers"},
      {"math.dist((0, 0), (1, 2, 3))", "fail: both points must have the same dimension"},
      {"math.dist((), ())", "fail: both points must have the same dimension"},
      {"math.dist((0, 0, 0, 0, 100), (0, 0, 0, 3, 0))", "3.0"},
      {"math.isclose(1.0, math.nan)", "False"},
      {"math.isclose(1.0, 2.0, rel_tol=-1, abs_tol=-1)", "True"},
      {"math.isclose(1.0, 3.0, rel_tol=-0.1, abs_tol=-1)", "False"},
  };
  expect_cases(cases, [&](const std::vector<std::string>& e) { return results(e); });
}

}  // namespace
}  // namespace kelto_script::testing
