// A package of several modules checked together: module order, modules
// without a tree, components across modules, star imports and calls across
// modules, with the diagnostics in module order.
#include <gtest/gtest.h>


#include <functional>
#include <random>

#include "tests/script/small_stack.h"
#include "tests/script/checker/checker_test_support.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::describe;

// Checks packages of several modules and compares the diagnostics of all of them in one list. The
// first tests use small packages to pin what one module may know of another. The later ones put
// the checker under load, with randomly damaged sources and with trees close to the nesting limit
// on a small stack. A number after `@` is the module's position in the order it was added, and
// module 0 is listed without one.
TEST(CheckerPackage, ModuleOrderFollowsTheNames) {
  CheckPackage package;
  package.add("alpha", "a = beta.speed\ndef f():\n    return beta.speed\n");
  package.add("beta", "speed = 1\n");
  package.add("gamma", "g = beta.speed + gamma.g2\ng2 = 1\nh = beta.nothing\n");
  // `alpha` sorts before `beta`, so its top-level read is a 37, while the same read inside `f` is
  // accepted. `gamma` comes after `beta` and may read it, and is reported only for the member that
  // does not exist.
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{"37 1:5 beta", "36 3:5@2 nothing"}));
}

TEST(CheckerPackage, ModulesWithoutTreesAndHiddenModules) {
  CheckPackage package;
  package.add("main", "def f(beta):\n    return ghost.x + beta\nghost = 2\n");
  package.add_without_tree("ghost");
  package.add("beta", "main = 1\nx = main\n");
  // `ghost` has no tree but still takes index 1, so `beta` is listed as `@2`. Binding `ghost` in
  // `main` is not reported as hiding a module, unlike binding `beta` or `main`.
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{"61 1:7 beta|f", "61 1:1@2 main|"}));
}

TEST(CheckerPackage, ComponentsAreDeclaredOncePerPackage) {
  CheckPackage package;
  package.add("alpha", "component Stats:\n    hp: int\n");
  package.add("beta", "component Other:\n    x: int\n");
  package.add("gamma", "component Stats:\n    mp: int\n    mp: int\n");
  // The later `Stats` is the one reported. Its fields are still checked, so the repeated `mp`
  // appears as well.
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{"29 1:1@2 Stats", "30 3:5@2 mp"}));
}

TEST(CheckerPackage, StarImportBindsTheOtherModulesNames) {
  CheckPackage package;
  package.add("alpha", "from beta import *\nx = speed + hidden\n");
  package.add("beta", "speed = 1\nif speed:\n    hidden = 2\n");
  package.add("gamma", "x = speed\n");
  // The star import also brings in `hidden`, which `beta` binds inside an `if`. `gamma` has no
  // import, so the bare `speed` there is undefined.
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{"35 1:1 ", "25 1:5@2 speed"}));
}

TEST(CheckerPackage, CallsAcrossModulesWithWrongArityAndKeywords) {
  CheckPackage package;
  package.add("enemy", "def spawn(kind, x=0, y=0):\n    pass\n");
  package.add("main",
              "def go():\n    enemy.spawn()\n    enemy.spawn(1, 2, 3, 4)\n"
              "    enemy.spawn(1, z=2)\n    enemy.spawn(1, kind=2)\n    enemy.spawn(1, y=2)\n");
  // The limit counts parameters with defaults, so with three of them the fourth value is the first
  // one too many. The last call, with `y=2`, fits and is not listed.
  EXPECT_EQ(describe(package.run()),
            (std::vector<std::string>{
                "59 2:5@1 enemy.spawn|kind|kind, x, y",
                "58 3:26@1 enemy.spawn|4|kind, x, y",
                "57 4:20@1 enemy.spawn|z|kind, x, y",
                "60 5:20@1 enemy.spawn|kind|kind, x, y",
            }));
}

TEST(CheckerPackage, DiagnosticsComeInModuleOrder) {
  CheckPackage package;
  package.add("b", "undefined_b\n");
  package.add("a", "undefined_a\nimport mymodule\n");
  const CheckResult result = package.run();
  EXPECT_EQ(describe(result),
            (std::vector<std::string>{"25 1:1 undefined_b", "35 2:1@1 ", "25 1:1@1 undefined_a"}));
}

// Whatever the parser makes of damaged source, the checker reports and
// returns: cut-off and shuffled pieces of a realistic package.
TEST(CheckerPackage, DamagedSourcesNeverStopTheChecker) {
  const std::string whole =
      "component Stats:\n    hp: int\n    tags: list[str]\n"
      "SPEED: tune(1, 6) = 2\nfrom player import *\nimport os.path as p\n"
      "def f(a, b=1, *c):\n    global g\n    for x in [y for y in a if y]:\n"
      "        while x:\n            break\n        else:\n            continue\n"
      "    try:\n        storage.save(f\"score.{a}\" + b)\n    except E as e:\n        raise\n"
      "    return lambda q=a: q.map.get(world.get(e) is None, pivot=1)\n"
      "x = {k: v for k, v in {}.items()}\nf(1, 2, 3, b=4, **x)\nplayer.speed[1:2] = -x\n"
      "net = 0\nnet.send(print(1))\ndel x.y, x[0]\nassert x, \"m\"\n";
  // The fixed seed makes every run damage the text in the same 300 ways, so a failing round can be
  // repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    std::string source = whole;
    const std::size_t cut = random() % source.size();
    // Rounds rotate through three kinds of damage: cutting off the tail, removing up to 39
    // characters, and inserting one. The literal has 13 characters, so a draw of 13 picks its
    // terminating NUL and inserts a zero byte.
    if (round % 3 == 0) source.resize(cut);
    else if (round % 3 == 1) source.erase(cut, random() % 40);
    else source.insert(cut, std::string(1, "()[]{}:,.=\n *"[random() % 14]));
    CheckPackage package;
    package.add("score", source);
    package.add("player", source.substr(source.size() / 2));
    CheckOptions options;
    options.mechanic_modules = {"score", "player"};
    options.target_version = "26.7";
    const CheckResult result = package.run(options);
    // No particular diagnostics are expected of damaged text. The round must return, and each
    // diagnostic must be counted as either an error or a warning.
    EXPECT_EQ(static_cast<std::size_t>(result.errors + result.warnings), result.diagnostics.size());
  }
}

using testing::on_small_stack;

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out.append(piece);
  return out;
}

// Trees as deep as the parser makes them are checked, mechanic rules and
// all, on a small stack.
TEST(CheckerPackage, DeepestTreesFitASmallStack) {
  // The eight levels held back leave room for what surrounds the repeated piece. If a source went
  // over the limit, the check for zero parse diagnostics would fail.
  const std::size_t n = kMaxNesting - 8;
  std::string defs;
  // Builds one function inside another, each indented by one more space: `def f0(a=x):`, then `
  // def f1(a=x):`, and so on. The `return` goes in the innermost body.
  for (std::size_t i = 0; i < n; ++i) {
    defs += std::string(i, ' ') + "def f" + std::to_string(i) + "(a=x):\n";
  }
  defs += std::string(n, ' ') + "return storage.save(a)\n";
  const std::string sources[] = {
      "x = " + repeat("(", n) + "y" + repeat(")", n) + "\n",
      "x = " + repeat("lambda q=y: ", n) + "0\n",
      "x = " + repeat("[", n) + "y" + repeat(" for y in z]", n) + "\n",
      "x = y" + repeat(".map", n) + "\n",
      "x = " + repeat("-", n) + "y\n",
      "x = " + repeat("f(k=", n) + "y" + repeat(")", n) + "\n",
      "storage.save(\"k\"" + repeat(" + \"k\"", n) + ")\n",
      "x = y" + repeat(" == None", n) + "\n",
      repeat("if x: ", n) + "print(net)\n",
      defs,
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 24));
    // The counts live outside the lambda because the package and its trees are destroyed before it
    // returns.
    std::size_t diagnostics = 0;
    std::size_t parse_diagnostics = 0;
    // Parsing, checking and destroying the package all happen on the small stack, so deep
    // recursion in any of them would show here.
    on_small_stack([&] {
      CheckPackage package;
      package.add("main", source);
      parse_diagnostics = package.parse_diagnostics.size();
      CheckOptions options;
      options.mechanic_modules = {"main"};
      options.target_version = "1";
      diagnostics = package.run(options).diagnostics.size();
    });
    EXPECT_EQ(parse_diagnostics, 0u);
    // Every source holds something to report, so a count of zero would mean that the checker gave
    // up on the deep tree without saying so.
    EXPECT_GT(diagnostics, 0u);
  }
}

}  // namespace
}  // namespace kelto_script
