// The checker's names, scopes, imports and statement rules, one module at a
// time in a package that also has a module `player`.
#include <gtest/gtest.h>

#include "tests/script/checker/checker_test_support.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::DiagnosticsCase;
using testing::describe;

// Runs tables of short sources through the checker and compares the full list of diagnostics. Each
// source is module `main` at index 0, so its entries carry no `@`, with a sibling `player` that
// defines only `speed`. The tables cover names and scopes, imports, statements, components and
// tune settings. The last tests call the checker more directly, to pin its empty result, its
// symbol table, its module indices and its counts.
void run_cases(const std::vector<DiagnosticsCase>& cases) {
  for (const DiagnosticsCase& c : cases) {
    SCOPED_TRACE(c.source);
    CheckPackage package;
    package.add("main", c.source);
    package.add("player", "speed = 1\n");
    // The ASSERT returns from this helper only. The remaining rows of that table are skipped, but
    // the test that called it goes on.
    ASSERT_TRUE(package.parse_diagnostics.empty());
    const CheckResult result = package.run();
    EXPECT_EQ(describe(result), c.expected);
    // Checked for every row, so a diagnostic that was listed but not counted, or counted but not
    // listed, fails.
    EXPECT_EQ(static_cast<std::size_t>(result.errors + result.warnings),
              result.diagnostics.size());
  }
}

// An annotation without a value does not define `x`, and `global g` in a function does not define
// `g` for the module's own code. Names inside an f-string, `del foo` and `z += 1` are not
// reported. In `[y for y in y]` the last `y` is looked up outside the comprehension, hence the 25
// at column 18. A nested function may read a name its outer function binds later.
TEST(CheckerNames, UndefinedNamesAndWhatIsAlwaysDefined) {
  run_cases({
      {"print(__name__)\n", {}},
      {"foo()\n", {"25 1:1 foo"}},
      {"def f():\n    x = tune(1, 5)\n", {"46 2:9 tune"}},
      {"x = tune(1, 2)\n", {"46 1:5 tune"}},
      {"print(speed)\n", {"25 1:7 speed"}},
      {"x: int\n", {"25 1:1 x"}},
      {"x = 1\nx: int\n", {}},
      {"x = f\"{undefined_name}\"\n", {}},
      {"z += 1\n", {}},
      {"x = 1\nx += y\n", {"25 2:6 y"}},
      {"del foo\n", {}},
      {"def f():\n    global g\n    g = 1\nh = g\n", {"25 4:5 g"}},
      {"f = lambda x: x + y\n", {"25 1:19 y"}},
      {"f = lambda x, d=q: x\n", {"25 1:17 q"}},
      {"xs = []\nys = [x for x in xs if x]\n", {}},
      {"zs = [y for x in [[1]] for y in x]\n", {}},
      {"zs = [y for y in y]\n", {"25 1:18 y"}},
      {"d = {k: v for k, v in pairs}\n", {"25 1:23 pairs"}},
      {"world.spawn(Sprite())\nlog(len([]))\n", {}},
      {"def f(a):\n    return a + b\n", {"25 2:16 b"}},
      {"def f():\n    def g():\n        return n\n    n = 1\n    return g\n", {}},
  });
}

// At the top level `player.x` earns two diagnostics, the missing member and the module order,
// since `main` sorts before `player`. Inside a function only the member is wrong. A parameter
// named `player` hides the module, so `player.x` is then not checked as a member.
TEST(CheckerNames, ModuleMembersAndModuleOrder) {
  run_cases({
      {"def f():\n    player.x\n", {"36 2:5 x"}},
      {"player.x\n", {"36 1:1 x", "37 1:1 player"}},
      {"player.speed\n", {"37 1:1 player"}},
      {"def f():\n    return player.speed\n", {}},
      {"def f(player):\n    return player.x\n", {"61 1:7 player|f"}},
      {"main.x = 1\n", {}},
  });
}

// The text after the bar is the function that holds the binding and is empty at the top level.
// `global player` inside `hit` keeps the assignment from being reported, and a module may bind its
// own name.
TEST(CheckerNames, BindingsThatHideAModule) {
  run_cases({
      {"def hit(player):\n    pass\n", {"61 1:9 player|hit"}},
      {"player = 3\n", {"61 1:1 player|"}},
      {"def hit():\n    a, player = 1, 2\n", {"61 2:8 player|hit"}},
      {"def hit():\n    global player\n    player = 2\n", {}},
      {"for player in []:\n    pass\n", {"61 1:5 player|"}},
      {"def player():\n    pass\n", {"61 1:1 player|"}},
      {"main = 1\n", {}},
  });
}

// Code 35 marks an import that is not needed and 32 one that is unavailable. For `os.path` only
// the first part, `os`, is named. Inside a function an unknown module such as `nowhere` passes,
// while `sys` is still refused.
TEST(CheckerImports, UnnecessaryAndUnavailableImports) {
  run_cases({
      {"import foo as player\n", {"35 1:1 "}},
      {"import sys\n", {"32 1:8 sys"}},
      {"import mymodule\n", {"35 1:1 "}},
      {"import mymodule, os.path\n", {"32 1:18 os"}},
      {"def f():\n    import os.path\n", {"32 2:12 os"}},
      {"from player import speed\n", {"35 1:1 "}},
      {"from kelto import x\n", {"35 1:1 "}},
      {"from math import x\n", {"35 1:1 "}},
      {"from nowhere import x\n", {"32 1:1 nowhere"}},
      {"def f():\n    from nowhere import x\n", {}},
      {"from sys import x\n", {"32 1:1 sys"}},
      {"def f():\n    from sys import x\n", {"32 2:5 sys"}},
      {"from time import x\n", {"32 1:1 time"}},
      {"from player import *\nprint(speed)\n", {"35 1:1 "}},
      {"global x\n", {"33 1:1 "}},
      {"def f():\n    global x\n    x = 1\n", {}},
  });
}

// A `def` inside a loop starts afresh, so `break` in its body has no loop, and a loop's `else`
// does not belong to that loop either. A refused `try`, `raise` or `return` is still searched,
// which is why `foo` and `bad` are reported as well.
TEST(CheckerStatements, ReturnBreakContinueAndExceptions) {
  run_cases({
      {"return\n", {"26 1:1 "}},
      {"return foo\n", {"26 1:1 ", "25 1:8 foo"}},
      {"for i in range(3):\n    def f():\n        break\n", {"27 3:9 "}},
      {"for i in range(3):\n    pass\nelse:\n    break\n", {"27 4:5 "}},
      {"while True:\n    break\nelse:\n    continue\n", {"28 4:5 "}},
      {"continue\n", {"28 1:1 "}},
      {"for i in range(3):\n    if i:\n        continue\n    break\n", {}},
      {"try:\n    foo()\nexcept:\n    pass\n", {"45 1:1 try", "25 2:5 foo"}},
      {"raise ValueError(bad)\n", {"45 1:1 raise", "25 1:18 bad"}},
  });
}

// A repeated field or component is reported at its second appearance. The field's type makes no
// difference: `hp: float` after `hp: int` is still a 30.
TEST(CheckerStatements, ComponentDeclarations) {
  run_cases({
      {"component Stats:\n    hp: int\n    hp: float\n", {"30 3:5 hp"}},
      // Only what a component's row stores: a vector, a list or a dict is
      // refused where it is declared, not when the game runs.
      {"component Stats:\n    hp: int\n    speed: float\n    on: bool\n    name: str\n"
       "    target: Entity\n",
       {}},
      {"component Mover:\n    vel: Vector2\n    at: Vector3i\n    tint: Color\n",
       {"31 2:5 vel", "31 3:5 at", "31 4:5 tint"}},
      {"component Stats:\n    tags: list[str]\n", {"31 2:5 tags"}},
      {"component Stats:\n    tags: list[list[str]]\n", {"31 2:5 tags"}},
      {"component A:\n    d: dict[str, int]\n    v: Vector2[3]\n    t: tuple\n",
       {"31 2:5 d", "31 3:5 v", "31 4:5 t"}},
      {"component A:\n    x: int\ncomponent A:\n    y: int\n", {"29 3:1 A"}},
  });
}

// A tune setting may be bound only once in its module, so a later `SPEED = 3`, an unpacking or
// `+=` gives 52 at the name, while a local `SPEED` in a function is a different variable. `tune(6,
// 1)` has its bounds the wrong way round and gives 48. `tune()` without bounds accepts `True` and
// refuses 1.
TEST(CheckerStatements, TuneSettings) {
  run_cases({
      {"SPEED: tune(1, 6) = 2\nSPEED = 3\n", {"52 2:1 SPEED"}},
      {"SPEED: tune(1, 6) = 2\na, SPEED = 1, 2\n", {"52 2:4 SPEED"}},
      {"SPEED: tune(1, 6) = 2\nSPEED += 1\n", {"52 2:1 SPEED"}},
      {"SPEED: tune(1, 6) = 2\ndef f():\n    SPEED = 3\n", {}},
      {"SPEED: tune(1, 6) = 2\nSPEED: tune(1, 6) = 3\n", {"52 2:1 SPEED"}},
      {"def f():\n    x: tune(1, 2) = 1\n", {"46 2:5 "}},
      {"if True:\n    x: tune(1, 2) = 1\n", {"46 2:5 "}},
      {"SPEED: tune(6, 1) = 2\n", {"48 1:8 SPEED"}},
      {"X: tune(1, 6)\n", {"50 1:1 X"}},
      {"ON: tune() = 1\n", {"51 1:14 ON"}},
      {"ON: tune() = True\nprint(ON)\n", {}},
      {"a.b: tune(1, 2) = 1\n", {"46 1:1 ", "25 1:1 a"}},
  });
}

// With no modules each list must be empty and both counts zero, so a caller needs no special case.
TEST(CheckerEntry, EmptyPackageGivesAnEmptyResult) {
  SymbolTable symbols;
  const CheckResult result = check({}, symbols);
  EXPECT_TRUE(result.diagnostics.empty());
  EXPECT_EQ(result.errors, 0);
  EXPECT_EQ(result.warnings, 0);
  EXPECT_TRUE(result.needs_version.empty());
  EXPECT_TRUE(result.needs_example.empty());
  EXPECT_TRUE(result.unhonoured_imports.empty());
}

TEST(CheckerEntry, ConstructingInternsTheNameTables) {
  SymbolTable symbols;
  // Shows that the table starts without the name, so that the lookups below can only succeed
  // through the constructor.
  EXPECT_EQ(symbols.find("NotImplementedError"), kNoSymbol);
  // No module is checked. Construction alone must intern the names, here a builtin, an unavailable
  // module, the `kelto` module and `tune`.
  Checker checker(symbols);
  EXPECT_NE(symbols.find("NotImplementedError"), kNoSymbol);
  EXPECT_NE(symbols.find("gc"), kNoSymbol);
  EXPECT_NE(symbols.find("kelto"), kNoSymbol);
  EXPECT_NE(symbols.find("tune"), kNoSymbol);
}

TEST(CheckerEntry, ModuleWithoutTreeCountsInTheIndexOnly) {
  CheckPackage package;
  package.add("alpha", "x = 1\n");
  package.add_without_tree("ghost");
  package.add("main", "def f():\n    ghost.x\n    alpha.nothing\nundefined\n");
  const CheckResult result = package.run();
  // `ghost` takes index 1 and pushes `main` to 2, but as a name it is unknown, so `ghost.x` is an
  // undefined name (25) and not a missing member (36) as for `alpha.nothing`.
  EXPECT_EQ(describe(result), (std::vector<std::string>{"25 2:5@2 ghost", "36 3:5@2 nothing",
                                                          "25 4:1@2 undefined"}));
  EXPECT_EQ(result.errors, 3);
  EXPECT_EQ(result.warnings, 0);
}

// Each of the four statements earns one diagnostic, and the two counts split them evenly.
TEST(CheckerEntry, ErrorsAndWarningsAddUpToTheDiagnostics) {
  CheckPackage package;
  package.add("main", "global g\nimport mymodule\nfoo()\nreturn\n");
  const CheckResult result = package.run();
  EXPECT_EQ(result.warnings, 2);
  EXPECT_EQ(result.errors, 2);
  EXPECT_EQ(result.diagnostics.size(), 4u);
}

TEST(CheckerEntry, TextsOutliveTheCallInTheSymbolTable) {
  CheckPackage package;
  package.add("main", "def f(a, b=1):\n    pass\nf(1, 2, 3)\n");
  const CheckResult result = package.run();
  ASSERT_EQ(result.diagnostics.size(), 1u);
  // The text is put together during the check, yet it is found in the package's symbol table
  // afterwards. The result may therefore be read after the call, as long as that table is still
  // alive.
  EXPECT_NE(package.symbols.find(result.diagnostics[0].text), kNoSymbol);
  EXPECT_EQ(result.diagnostics[0].text, "f|3|a, b");
}

}  // namespace
}  // namespace kelto_script
