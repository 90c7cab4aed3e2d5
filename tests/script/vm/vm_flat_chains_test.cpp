// Long flat code (sums of thousands of terms, elif chains of thousands of
// branches, long chains of conditional values) is parsed, checked, compiled
// and run on a small thread stack. (CPython itself refuses chains this long
// at compile time, so the expected lines are worked out here.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

TEST(VmFlatChains, LongFlatCodeRunsOnASmallStack) {
  const std::string source = flat_program();
  const std::vector<std::string> expected = {
      "10000", std::to_string(100 + 3000 * (-2 * 3 + 7 / 2)), "zero b1 b1234 b1499 other",
      "p0 p1499 none [5001] 1"};
  std::vector<std::string> check_codes;
  std::vector<std::string> lines;
  std::string problem;
  testing::on_small_stack([&] {
    testing::CheckPackage checked;
    checked.add("main", source);
    for (const Diagnostic& d : checked.parse_diagnostics) check_codes.push_back(testing::describe(d));
    for (const Diagnostic& d : checked.run().diagnostics)
      if (!is_warning(d.code)) check_codes.push_back(testing::describe(d));
    testing::Package package;
    const Program program = testing::compile_one(package, "main", source);
    for (const Diagnostic& d : program.diagnostics)
      if (!is_warning(d.code)) check_codes.push_back("compile " + std::to_string(d.code));
    if (!check_codes.empty()) return;
    auto vm = std::make_unique<VM>(program, 0x100000);
    testing::TestHost host(*vm);
    vm->set_host(&host);
    const RunResult r = vm->run_modules();
    if (!r.ok()) problem = r.failure.message;
    lines = vm->printed_lines();
  });
  EXPECT_EQ(check_codes, std::vector<std::string>{});
  EXPECT_EQ(problem, "");
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace kelto_script
