// Long flat code (sums of thousands of terms, elif chains of thousands of
// branches, long chains of conditional values) is parsed, checked, compiled
// and run on a small thread stack. (CPython itself refuses chains this long
// at compile time, so the expected lines are worked out here.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/checker/module_interface.h"
#include "script/vm/vm.h"
#include "tests/script/checker/checker_test_support.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/small_stack.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script {
namespace {

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

std::string flat_program() {
  std::string source = "total = 0" + repeat(" + 1", 10000) + "\nprint(total)\n";
  source += "mixed = 100" + repeat(" - 2 * 3 + 7 // 2", 3000) + "\nprint(mixed)\n";
  source += "def branch(n):\n    if n == 0:\n        return 'zero'\n";
  for (int i = 1; i < 1500; ++i)
    source += "    elif n == " + std::to_string(i) + ":\n        return 'b" + std::to_string(i) + "'\n";
  source += "    else:\n        return 'other'\n";
  source += "print(branch(0), branch(1), branch(1234), branch(1499), branch(5000))\n";
  // Branches small enough that 2,000 of them fit one function's jumps.
  source += "def many(a):\n    if a:\n        pass\n" + repeat("    elif a:\n        pass\n", 2000) +
            "    return 1\n";
  source += "def pick(n):\n    return ";
  for (int i = 0; i < 1500; ++i) source += "'p" + std::to_string(i) + "' if n == " + std::to_string(i) + " else ";
  source += "'none'\n";
  source += "print(pick(0), pick(1499), pick(-1), [1" + repeat(" + 1", 5000) + "], many(0))\n";
  return source;
}

// Runs of 2,000 attributes, calls and subscripts, alone and mixed, each
// link over the last (not nested in brackets).
std::string trailer_program() {
  std::string source = "def me():\n    return me\nprint(me" + repeat("()", 2000) + " is me)\n";
  source += "x = 7\nfor i in range(2000):\n    x = [x]\nprint(x" + repeat("[0]", 2000) + ")\n";
  source += "print('a'" + repeat(".upper().lower()", 1000) + ")\n";
  source += "d = {'k': ['Ab']}\nfor i in range(600):\n    d = {'k': [d]}\n";
  source += "print(d" + repeat(".get('k')[0]", 600) + ".get('k')[0].swapcase())\n";
  // Attributes alone: nothing here has them, so only the failure is run.
  source += "def never():\n    return me" + repeat(".x", 2000) + "\n";
  source += "print(hasattr(me" + repeat("()", 100) + ", 'x'))\n";
  source += "never()\n";
  return source;
}

struct FlatRun {
  std::vector<std::string> check_codes;
  std::vector<std::string> lines;
  std::string problem;
};

// Parses, checks (with the mechanic rules too), extracts the interface,
// compiles and runs `source` on a small stack.
FlatRun run_flat(const std::string& source) {
  FlatRun out;
  std::vector<std::string>& check_codes = out.check_codes;
  testing::on_small_stack([&] {
    testing::CheckPackage checked;
    checked.add("main", source);
    checked.add("moves", source);
    for (const Diagnostic& d : checked.parse_diagnostics) check_codes.push_back(testing::describe(d));
    CheckOptions options;
    options.mechanic_modules = {"moves"};
    for (const Diagnostic& d : checked.run(options).diagnostics)
      if (!is_warning(d.code) && d.module == 0) check_codes.push_back(testing::describe(d));
    const ModuleInterface interface =
        extract_interface(checked.modules[0].module, checked.sources[0], checked.symbols);
    if (interface.functions.empty()) check_codes.push_back("no functions in the interface");
    testing::Package package;
    const Program program = testing::compile_one(package, "main", source);
    for (const Diagnostic& d : program.diagnostics)
      if (!is_warning(d.code)) check_codes.push_back("compile " + std::to_string(d.code));
    if (!check_codes.empty()) return;
    auto vm = std::make_unique<VM>(program, 0x100000);
    testing::TestHost host(*vm);
    vm->set_host(&host);
    const RunResult r = vm->run_modules();
    if (!r.ok()) out.problem = r.failure.message;
    out.lines = vm->printed_lines();
  });
  return out;
}

TEST(VmFlatChains, LongFlatCodeRunsOnASmallStack) {
  const FlatRun run = run_flat(flat_program());
  const std::vector<std::string> expected = {
      "10000", std::to_string(100 + 3000 * (-2 * 3 + 7 / 2)), "zero b1 b1234 b1499 other",
      "p0 p1499 none [5001] 1"};
  EXPECT_EQ(run.check_codes, std::vector<std::string>{});
  EXPECT_EQ(run.problem, "");
  EXPECT_EQ(run.lines, expected);
}

TEST(VmFlatChains, LongRunsOfAttributesCallsAndSubscriptsRunOnASmallStack) {
  const FlatRun run = run_flat(trailer_program());
  const std::vector<std::string> expected = {"True", "7", "a", "aB", "False"};
  EXPECT_EQ(run.check_codes, std::vector<std::string>{});
  EXPECT_EQ(run.problem, "function object has no attribute 'x'");
  EXPECT_EQ(run.lines, expected);
}

// Brackets inside brackets still meet the bound: a call in an argument in
// a call... is nesting, not a run.
TEST(VmFlatChains, NestedTrailersStillMeetTheBound) {
  std::string nested = "x = ";
  for (int i = 0; i < 210; ++i) nested += "f(";
  nested += "0" + repeat(")", 210) + "\n";
  std::string indexed = "x = a";
  for (int i = 0; i < 210; ++i) indexed += "[a";
  indexed += repeat("]", 210) + "\n";
  for (const std::string& source : {nested, indexed}) {
    testing::CheckPackage checked;
    checked.add("main", source);
    ASSERT_FALSE(checked.parse_diagnostics.empty());
    EXPECT_EQ(checked.parse_diagnostics[0].code, diagnostic_code::nesting_too_deep);
  }
}

}  // namespace
}  // namespace kelto_script
