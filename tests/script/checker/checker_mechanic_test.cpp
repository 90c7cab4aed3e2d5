// The rules of mechanic modules: top-level use of other modules, storage
// keys with the mechanic's prefix, the net module and print. Engine modules
// are judged as the compiled program reaches them, so shadowing or aliasing
// `storage` and `net` does not escape the rules.
#include <gtest/gtest.h>

#include "tests/script/checker/checker_test_support.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::DiagnosticsCase;
using testing::describe;

// Checks a module named `score` beside a plain module `main` and returns the listed diagnostics.
// `score` is added second, so its diagnostics carry `@1`. With `as_mechanic` true it is named in
// `CheckOptions::mechanic_modules`, which switches on the rules tested here: code 53 for other
// modules at the top level, 54 for storage keys, 55 for `net` and 56 for print. With it false the
// options stay at their defaults and none of these may appear.
std::vector<std::string> check_mechanic(const char* source, bool as_mechanic = true) {
  CheckPackage package;
  package.add("main", "SPEED = 1\n");
  package.add("score", source);
  EXPECT_TRUE(package.parse_diagnostics.empty());
  CheckOptions options;
  if (as_mechanic) options.mechanic_modules = {"score"};
  return describe(package.run(options));
}

// The result is compared as a whole, so an extra diagnostic or a changed order fails a row too.
void run_mechanic_cases(const std::vector<DiagnosticsCase>& cases) {
  for (const DiagnosticsCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(check_mechanic(c.source), c.expected);
  }
}

// The prefix includes the dot: `score.best` and even a bare `score.` pass, `scoreboard` does not.
// A built key is judged by how it starts, so `"score." + name` passes and `name + "score."` fails.
// Code 54 points at the key, or at the call when there is no argument, as in `storage.save()`.
TEST(CheckerMechanic, StorageKeysCarryThePrefix) {
  run_mechanic_cases({
      {"storage.save(\"score.best\", 3)\n", {}},
      {"storage.save(\"score.\", 3)\n", {}},
      {"def f(level):\n    storage.save(f\"score.{level}\", 1)\n", {}},
      {"def f(name):\n    storage.save(\"score.\" + name + \"x\", 1)\n", {}},
      {"KEY = \"score.best\"\ndef f():\n    storage.load(KEY)\n", {}},
      {"KEY = \"best\"\nKEY = \"score.best\"\nstorage.has(KEY)\n", {}},
      {"storage.save(\"best\", 3)\n", {"54 1:14@1 score."}},
      {"storage.save(\"scoreboard\", 3)\n", {"54 1:14@1 score."}},
      {"def f(KEY2):\n    storage.save(KEY2)\n", {"54 2:18@1 score."}},
      {"def f(level):\n    storage.delete(f\"{level}.score\")\n", {"54 2:20@1 score."}},
      {"def f(name):\n    storage.save(name + \"score.\")\n", {"54 2:18@1 score."}},
      {"storage.save(3)\n", {"54 1:14@1 score."}},
      {"storage.save()\n", {"54 1:1@1 score."}},
      {"storage.clear()\n", {"54 1:1@1 score."}},
      {"storage.keys()\n", {}},
  });
}

// An alias is followed through several assignments: `s = storage`, then `t = s`, still makes
// `t.load("x")` a storage call. Assigning 0 to `storage` at the top level does not lift the rule
// from a later `storage.save`.
TEST(CheckerMechanic, ShadowedOrAliasedStorageIsStillTheEngineModule) {
  run_mechanic_cases({
      {"storage = 0\nstorage.save(\"best\")\n", {"54 2:14@1 score."}},
      {"def storage():\n    pass\nstorage.save(\"best\")\n", {"54 3:14@1 score."}},
      {"def storage():\n    pass\ndef f():\n    storage.clear()\n", {"54 4:5@1 score."}},
      {"s = storage\ns.save(\"best\")\n", {"54 2:8@1 score."}},
      {"s = storage\nt = s\ndef f():\n    t.load(\"x\")\n", {"54 4:12@1 score."}},
      {"def f():\n    s = storage\n    s.save(\"score.ok\")\n    s.save(\"bad\")\n",
       {"54 4:12@1 score."}},
      // A local of the def around it is not the engine module.
      {"storage = 0\ndef f(storage):\n    storage.save(\"best\")\n", {}},
      {"storage = 0\ns = storage\ns.save(\"best\")\n", {}},
      // Without a binding of its own the name is the engine's wherever it is.
      {"def f(storage):\n    storage.save(\"best\")\n", {"54 2:18@1 score."}},
  });
}

// After `net = 0` a plain read such as `net + 1` is accepted, but `net.connect(1)` is still
// refused. Without that binding, `n = net` is reported at the read and again at the call through
// `n`.
TEST(CheckerMechanic, NetIsRefusedEvenWhenShadowed) {
  run_mechanic_cases({
      {"net.send(1)\n", {"55 1:1@1 net"}},
      {"def f():\n    net.send(1)\n", {"55 2:5@1 net"}},
      {"net = 0\nx = net + 1\n", {}},
      {"net = 0\nnet.connect(1)\n", {"55 2:1@1 net"}},
      {"net = 0\ndef f():\n    net.connect(1)\n", {"55 3:5@1 net"}},
      {"net = 0\ndef f(net):\n    net.connect(1)\n", {}},
      {"n = net\nn.send(1)\n", {"55 1:5@1 net", "55 2:1@1 net"}},
  });
}

// The second `print` call adds nothing, and a module that defines its own `print` gets no warning.
TEST(CheckerMechanic, PrintIsWarnedOncePerModule) {
  run_mechanic_cases({
      {"print(1)\nprint(2)\n", {"56 1:1@1 "}},
      {"def f():\n    print(1)\n", {"56 2:5@1 "}},
      {"def print(x):\n    pass\nprint(1)\n", {}},
  });
}

// What counts is when the code runs. A parameter default is evaluated as the `def` executes, so it
// is top-level use, while function and lambda bodies run later and may read `main`.
TEST(CheckerMechanic, TopLevelUseOfOtherModules) {
  run_mechanic_cases({
      {"x = main.SPEED\n", {"53 1:5@1 main"}},
      {"def f():\n    return main.SPEED\n", {}},
      {"def f(x=main.SPEED):\n    pass\n", {"53 1:9@1 main"}},
      {"g = lambda: main.SPEED\n", {}},
      {"y = 1\nx = score.y\n", {}},
  });
}

// Code 53 names the module behind the binding, so `m.SPEED` and an imported `SPEED` both report
// `main`. Once `SPEED = 2` rebinds the name, reading it is no longer use of the other module.
TEST(CheckerMechanic, ImportsDoNotHideTopLevelUseOfOtherModules) {
  run_mechanic_cases({
      {"import main\nx = main.SPEED\n", {"35 1:1@1 ", "53 2:5@1 main"}},
      {"import main as m\nx = m.SPEED\n", {"35 1:1@1 ", "53 2:5@1 main"}},
      {"from main import SPEED\nx = SPEED\n", {"35 1:1@1 ", "53 2:5@1 main"}},
      {"import main\ndef f():\n    return main.SPEED\n", {"35 1:1@1 "}},
      {"from main import SPEED\nSPEED = 2\nx = SPEED\n", {"35 1:1@1 "}},
  });
}

TEST(CheckerMechanic, MechanicIsExemptFromModuleOrder) {
  CheckPackage package;
  package.add("alpha", "x = beta.speed\n");
  package.add("beta", "speed = 1\n");
  CheckOptions options;
  options.mechanic_modules = {"alpha"};
  // The same package is run twice with only the options changed: the early read of `beta` is a 53
  // for a mechanic and a 37 for an ordinary module.
  EXPECT_EQ(describe(package.run(options)), (std::vector<std::string>{"53 1:5 beta"}));
  EXPECT_EQ(describe(package.run()), (std::vector<std::string>{"37 1:5 beta"}));
}

TEST(CheckerMechanic, DefaultOptionsApplyNoMechanicRule) {
  EXPECT_TRUE(check_mechanic("net.send(1)\nprint(1)\nstorage.clear()\nx = 1\n", false).empty());
  EXPECT_EQ(check_mechanic("x = main.SPEED\n", false), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelto_script
