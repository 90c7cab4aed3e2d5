// Unnecessary imports that the compiled program does not honour are marked
// in the result, so that the editor keeps them visible. The compiler is the
// oracle: what a module-level read of the imported name loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/script/checker/checker_test_support.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::describe;
using testing::kPlayer;

// Compares two answers to the same question: whether an import has an effect in the compiled
// program. For each table row the compiler's listing shows which instruction reads the imported
// name, and the checker's `unhonoured_imports` must agree with it. The last two tests check that
// these marks are indices into the diagnostics of the whole package.
const char* const kEnemy = "speed = 2\n";

// One import, a read of the name it binds, and the load expected if the import takes effect. Rows
// with `expect_honoured` false must fail the comparison in the compiler and be marked by the
// checker.
struct ImportCase {
  const char* import;
  const char* probe;     // read at the top level after the import
  const char* honoured;  // the instruction that reads the probe when the import is honoured
  bool expect_honoured;
};

const ImportCase kCases[] = {
    {"from player import move", "move", "load_global player.move", true},
    {"from player import speed", "speed", "load_global player.speed", true},
    {"from player import move as go", "go", "load_global player.move", false},
    {"from enemy import speed", "speed", "load_global enemy.speed", false},
    {"from player import *", "move", "load_global player.move", true},
    {"from enemy import *", "speed", "load_global enemy.speed", false},
    {"from kelto import Sprite", "Sprite", "load_global Sprite", true},
    {"from kelto import Sprite as S", "S", "load_global Sprite", false},
    {"from math import sqrt", "sqrt", "load_global math.sqrt", false},
    {"import player", "player.speed", "load_global player.speed", true},
    {"import player as p", "p.speed", "load_global player.speed", true},
    {"import world", "world.spawn", "load_global world.spawn", true},
    {"import math as m", "m.pi", "load_global math.pi", false},
    {"import player as enemy", "enemy.speed", "load_global player.speed", false},
    {"import mymodule", "mymodule.x", "load_global mymodule.x", false},
    {"import player, mymodule", "mymodule.x", "load_global mymodule.x", false},
};

// The instruction that reads the probe before `store_global main.probe`.
std::string compiled_read(const std::string& source) {
  // This is the compiler tests' package, not the `CheckPackage` used below. `main` is added first
  // because its function is later taken from index 0.
  testing::Package package;
  package.add("main", source);
  package.add("player", kPlayer);
  package.add("enemy", kEnemy);
  const Program program = package.compile();
  // EXPECT is needed here because a gtest ASSERT cannot be used in a function that returns a
  // value. The early return below then keeps an empty program from being indexed.
  EXPECT_TRUE(program.diagnostics.empty());
  if (program.functions.empty()) return {};
  const std::vector<std::string> lines =
      testing::listing(program, program.functions[program.module_functions[0]]);
  const auto store = std::find(lines.begin(), lines.end(), "store_global main.probe");
  // The read is the line just before the store. For `from player import move` that is `load_global
  // player.move`. If the store is missing or comes first there is no such line, and the empty
  // string returned equals no row's `honoured` text.
  return store == lines.begin() || store == lines.end() ? std::string() : *(store - 1);
}

TEST(CheckerImports, UnhonouredImportsAgreeWithTheCompiledProgram) {
  for (const ImportCase& c : kCases) {
    const std::string source = std::string(c.import) + "\nprobe = " + c.probe + "\n";
    SCOPED_TRACE(source);
    EXPECT_EQ(compiled_read(source) == c.honoured, c.expect_honoured);
    CheckPackage package;
    package.add("main", source);
    package.add("player", kPlayer);
    package.add("enemy", kEnemy);
    const CheckResult result = package.run();
    // Stops the test before `diagnostics[0]` would index an empty list.
    ASSERT_FALSE(result.diagnostics.empty());
    EXPECT_EQ(result.diagnostics[0].code, 35);
    // The import is the first diagnostic, so an unhonoured one is marked as index 0 and an
    // honoured one leaves the list empty.
    const std::vector<std::uint32_t> expected =
        c.expect_honoured ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0};
    EXPECT_EQ(result.unhonoured_imports, expected);
  }
}

TEST(CheckerImports, OnlyUnhonouredImportsAreMarked) {
  CheckPackage package;
  package.add("main", "import sys\nimport player\nfoo()\nfrom player import move as go\n"
                      "from kelto import log\n");
  package.add("player", kPlayer);
  const CheckResult result = package.run();
  EXPECT_EQ(describe(result), (std::vector<std::string>{"35 2:1 ", "35 4:1 ", "35 5:1 ",
                                                          "32 1:8 sys", "25 3:1 foo"}));
  EXPECT_EQ(result.unhonoured_imports, std::vector<std::uint32_t>{1});
}

TEST(CheckerImports, MarksPointIntoTheWholePackagesDiagnostics) {
  CheckPackage package;
  package.add("alpha", "foo()\nimport mymodule\n");
  package.add("main", "import nothing_here\n");
  const CheckResult result = package.run();
  EXPECT_EQ(describe(result),
            (std::vector<std::string>{"35 2:1 ", "25 1:1 foo", "35 1:1@1 "}));
  // `main`'s import is the first diagnostic of its own module but the third of the package, after
  // two from `alpha`, so its mark is 2 and not 0.
  EXPECT_EQ(result.unhonoured_imports, (std::vector<std::uint32_t>{0, 2}));
}

}  // namespace
}  // namespace kelto_script
