// Inputs the fuzz targets found faults with, kept as ordinary cases: each
// names the behaviour that was broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

TEST(FuzzRegressions, RepeatedParameterNamesStillCompileToVerifiedCode) {
  // The repeated name shares one slot; counting it twice as a parameter
  // made a function with more parameters than locals.
  const std::vector<std::string> sources = {
      "def f(a, a):\n    return a\n",
      "def f(e, lives: int = 3, e):\n    b = e\n",
      "g = lambda a, b, a: a + b\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    testing::Package package;
    const Program program = testing::compile_one(package, "main", source);
    EXPECT_FALSE(package.parse_diagnostics.empty());
    for (const Diagnostic& d : program.diagnostics) EXPECT_FALSE(testing::is_verification_failure(d)) << d.text;
    for (const FunctionCode& function : program.functions)
      EXPECT_LE(function.param_count, function.local_count);
  }
}

}  // namespace
}  // namespace kelto_script
