// Calls of a module's own defs and of `M.f` defs of other modules against
// their signatures: unknown keywords, too many values, values given twice and
// parameters left out.
#include <gtest/gtest.h>

#include "tests/script/checker/checker_test_support.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::DiagnosticsCase;
using testing::describe;

TEST(CheckerCalls, ArgumentsAgainstTheSignature) {
  // Each source follows `def f(a, b=1)` in module `main`.
  const DiagnosticsCase cases[] = {
      {"f()\n", {"59 3:1 f|a|a, b"}},
      {"f(1, 2, 3)\n", {"58 3:9 f|3|a, b"}},
      {"f(1, a=2)\n", {"60 3:6 f|a|a, b"}},
      {"f(c=1)\n", {"57 3:3 f|c|a, b", "59 3:1 f|a|a, b"}},
      {"f(*xs)\n", {"25 3:4 xs"}},
      {"f(**kw)\n", {"25 3:5 kw"}},
      {"f(1, 2, 3, b=4)\n", {"58 3:9 f|3|a, b", "60 3:12 f|b|a, b"}},
      {"f(1)\nf(a=1, b=2)\nf(1, b=2)\n", {}},
      {"def g():\n    pass\ng(1)\n", {"58 5:3 g|1|"}},
      {"def h(x, y, z=1):\n    pass\nh(z=1)\n", {"59 5:1 h|x|x, y, z"}},
      {"def t():\n    f = print\n    f()\n", {}},
      {"def t(f):\n    f()\n", {}},
      {"def t():\n    global f\n    f()\n", {}},
      {"g = lambda: f()\n", {"59 3:13 f|a|a, b"}},
      {"def t():\n    def k(a):\n        pass\n    k()\n", {}},
  };
  for (const DiagnosticsCase& c : cases) {
    SCOPED_TRACE(c.source);
    // A new package for each row keeps one row's modules and symbols out of the next.
    CheckPackage package;
    package.add("main", std::string("def f(a, b=1):\n    pass\n") + c.source);
    // A failed ASSERT leaves the whole test, so the rows after it are not run.
    ASSERT_TRUE(package.parse_diagnostics.empty());
    EXPECT_EQ(describe(package.run()), c.expected);
  }
}

TEST(CheckerCalls, NamesBoundMoreThanOnceHaveNoSignature) {
  const char* sources[] = {
      "def f(a):\n    pass\ndef f(a, b):\n    pass\nf()\n",
      "def f(a):\n    pass\nf = 3\nf()\n",
      "def f(a):\n    pass\nimport f\nf()\n",
      "def f(a):\n    pass\ncomponent f:\n    x: int\nf()\n",
      "def f(a):\n    pass\ndef g():\n    global f\nf()\n",
      "if True:\n    def f(a):\n        pass\nf()\n",
      "def f(a):\n    pass\nfor f in []:\n    pass\nf()\n",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    CheckPackage package;
    package.add("main", source);
    const CheckResult result = package.run();
    // Only code 59 is ruled out, since some of these sources may earn other diagnostics, such as
    // one for the import.
    for (const Diagnostic& d : result.diagnostics) EXPECT_NE(d.code, 59) << describe(d);
  }
}

TEST(CheckerCalls, CallsAcrossModules) {
  CheckPackage package;
  package.add("main", "def f():\n    other.f(1, 2)\n    other.f(a=1)\n    other.f(b=1)\n"
                      "def g(other):\n    other.f(1, 2)\n");
  package.add("other", "def f(a):\n    pass\n");
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{"58 2:16 other.f|2|a", "57 4:13 other.f|b|a",
                                      "59 4:5 other.f|a|a", "61 5:7 other|g"}));
}

}  // namespace
}  // namespace kelto_script
