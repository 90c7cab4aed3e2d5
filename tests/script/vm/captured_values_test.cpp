// Values a closure captured, read by the closure as the loop runs it: the
// same answers as Python gives, nested closures and recursion among them.
#include <gtest/gtest.h>

#include "tests/script/builtins/builtin_test_support.h"

namespace kelto_script {
namespace {

// No expected values are written here; by hand, nested(2)(3)(4) is 2 * 100 + 3 * 10 + 4 = 234,
// with a read from two functions out, and walk(5)(4) is 20, since step reaches both itself and n
// through its captures.
TEST(CapturedValues, ClosuresReadWhatTheyCapturedAsPythonDoes) {
  // The sum is 55 for 0 to 10 plus 29 * 10 for 11 to 39, so 345. counter() gives 8, as the eighth
  // bump sees the cell the first seven changed. makers binds k as a default, so each lambda keeps
  // its own value: [0, 1, 4, 9].
  testing::expect_python_agrees(
      {
          "[clamp(v) for v in (-5, 3, 99)]",
          "sum(clamp(v) for v in range(-20, 40))",
          "adder(3)(4)",
          "nested(2)(3)(4)",
          "[f() for f in makers(4)]",
          "counter()",
          "walk(5)(4)",
          "with_default(3)()",
          "with_default(3)(10)",
      },
      "def make_clamp(low, high):\n"
      "    def clamp(v):\n"
      "        if v < low:\n"
      "            return low\n"
      "        if v > high:\n"
      "            return high\n"
      "        return v\n"
      "    return clamp\n"
      "clamp = make_clamp(0, 10)\n"
      "def adder(n):\n"
      "    return lambda x: x + n\n"
      "def nested(a):\n"
      "    def g(b):\n"
      "        def h(c):\n"
      "            return a * 100 + b * 10 + c\n"
      "        return h\n"
      "    return g\n"
      "def makers(n):\n"
      "    return [lambda k=k: k * k for k in range(n)]\n"
      "def counter():\n"
      "    cell = [0]\n"
      "    def bump():\n"
      "        cell[0] += 1\n"
      "        return cell[0]\n"
      "    for i in range(7):\n"
      "        bump()\n"
      "    return bump()\n"
      "def walk(n):\n"
      "    def step(k):\n"
      "        return 0 if k == 0 else step(k - 1) + n\n"
      "    return step\n"
      "def with_default(base):\n"
      "    def f(extra=1):\n"
      "        return base + extra\n"
      "    return f\n");
}

}  // namespace
}  // namespace kelto_script
