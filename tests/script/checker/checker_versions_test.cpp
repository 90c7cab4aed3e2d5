// Version-gated features: the comparison of version texts, the feature
// table, what the checker records as the version a package needs, and code
// 62 against a target version.
#include <gtest/gtest.h>

#include "tests/script/checker/checker_test_support.h"
#include "script/checker/check_versions.h"

namespace kelto_script {
namespace {

using testing::CheckPackage;
using testing::describe;

// Pins how the checker decides which engine version a script package needs. The comparison and the
// feature table are called directly; the other tests go through CheckPackage, which takes module
// texts, runs the checker and returns needs_version, needs_example and the diagnostics. Modules
// have to be added before run(), and a fresh package per table row keeps one row's sources out of
// the next.
TEST(CheckerVersions, CompareVersions) {
  struct Row {
    const char* a;
    const char* b;
    int expected;
  };
  // Parts compare as numbers, and a missing or empty part counts as 0: 26.10 beats 26.9 because 10
  // > 9, and 26..8 equals 26.0.8. Text after a part's digits is ignored, so 26.8rc1 ties with
  // 26.8. The last row has a part too big for 32 bits, which must still rank above 1.
  const Row rows[] = {
      {"26.8", "26.7", 1},   {"26.7", "26.8", -1}, {"26.8", "26.8.0", 0}, {"26.10", "26.9", 1},
      {"", "", 0},           {"26.8rc1", "26.8", 0}, {"27", "26.8", 1},   {"26", "26.0.1", -1},
      {"x", "0", 0},         {"26..8", "26.0.8", 0}, {"99999999999", "1", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
    EXPECT_EQ(compare_versions(row.a, row.b), row.expected);
  }
}

TEST(CheckerVersions, FeatureTable) {
  std::size_t count = 0;
  const VersionFeature* table = version_features(&count);
  // The size and both end entries are fixed here, so a feature added to or removed from the table
  // needs this test changed as well.
  ASSERT_EQ(count, 11u);
  EXPECT_EQ(table[0].key, "world.near");
  EXPECT_EQ(table[10].key, "attribute over component");
  // The count pointer is optional; without it the same table comes back.
  EXPECT_EQ(version_features(nullptr), table);
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(feature_version(table[i].key), "26.8");
  EXPECT_TRUE(feature_version("world").empty());
  EXPECT_TRUE(feature_version("Rect(size=)").empty());
}

struct NeedsCase {
  const char* source;  // module `main`, beside `player`
  const char* needs_example;  // empty when nothing is recorded
};

TEST(CheckerVersions, UsesThatAreRecorded) {
  // On a world.get result, is, == and != against None are recorded but < is not, and a variable
  // loses its link once it is reassigned. A parameter or local named world hides the engine's.
  // With two uses, as in world.near then Rect(pivot=), the earlier one becomes the example.
  const NeedsCase cases[] = {
      {"p = 1\nworld.near(p, 40)\n", "world.near"},
      {"def f(e):\n    if world.get(e) is None:\n        pass\n", "world.get() is None"},
      {"def f(e):\n    x = world.get(e)\n    if x == None:\n        pass\n", "world.get() is None"},
      {"def f(e):\n    x = world.get(e)\n    if None != x:\n        pass\n", "world.get() is None"},
      {"def f(e):\n    x = world.get(e)\n    x = 5\n    if x is None:\n        pass\n", ""},
      {"def f(e):\n    x = world.get(e)\n    if x < None:\n        pass\n", ""},
      {"def f(world, e):\n    if world.get(e) is None:\n        pass\n", ""},
      {"center = 1\nRect(pivot=center)\n", "Rect(pivot=)"},
      {"Rect(size=2)\n", ""},
      {"Sound(\"a\", pitch=2)\n", "Sound(pitch=)"},
      {"def f(e):\n    e.map.get(1, 2)\n", ".map.get"},
      {"def f(e):\n    return e.map.rows + e.map.columns + len(e.map.things)\n", ".map.rows"},
      {"def f(e):\n    e.sound.pitch = 2\n", ".sound.pitch"},
      {"world.map.get(1, 2)\n", ""},
      {"def f():\n    return player.map.get\n", ""},
      {"def f(player):\n    return player.map.get\n", ".map.get"},
      {"def f():\n    world = make_world()\n    world.near(1)\n", ""},
      {"player = 3\nprint(player)\n", "main.player"},
      {"world.near(1)\nRect(pivot=1)\n", "world.near"},
      {"component Stats:\n    hp: int\ncomponent Health:\n    Stats: int\n"
       "def f(e):\n    h = e.Health\n    return h.Stats\n",
       "h.Stats"},
      {"component Stats:\n    hp: int\ncomponent Health:\n    Stats: int\n"
       "def f(e):\n    return e.Health.Stats\n",
       ""},
      {"component Stats:\n    hp: int\ndef f(e):\n    return e.bag.Stats\ndef g(e):\n    e.bag = {}\n",
       "bag.Stats"},
  };
  for (const NeedsCase& c : cases) {
    SCOPED_TRACE(c.source);
    CheckPackage package;
    package.add("main", c.source);
    package.add("player", "speed = 1\n");
    ASSERT_TRUE(package.parse_diagnostics.empty());
    const CheckResult result = package.run();
    for (const Diagnostic& d : result.diagnostics) EXPECT_NE(d.code, 62);
    EXPECT_EQ(result.needs_example, c.needs_example);
    // Dereferencing reads the first character, which is the terminator for an empty text, so a row
    // without an example also expects an empty version.
    EXPECT_EQ(result.needs_version, *c.needs_example ? "26.8" : "");
  }
}

TEST(CheckerVersions, OwnNameOverModuleThroughAnotherModule) {
  CheckPackage package;
  package.add("main", "def f():\n    return player.main\n");
  package.add("player", "main = 1\n");
  const CheckResult result = package.run();
  EXPECT_EQ(result.needs_example, "player.main");
}

TEST(CheckerVersions, TargetVersionReportsNewerUses) {
  const char* source = "p = 1\nworld.near(p, 40)\ndef f(e):\n    e.map.get(1)\n";
  struct Row {
    const char* target;
    std::vector<std::string> expected;
  };
  // Both uses need 26.8, so a target of 26.7 reports both with line and column, while an equal,
  // newer or empty target reports none.
  const Row rows[] = {
      {"26.7", {"62 2:1 world.near|26.8", "62 4:5 .map.get|26.8"}},
      {"26.8", {}},
      {"27", {}},
      {"", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    CheckPackage package;
    package.add("main", source);
    CheckOptions options;
    options.target_version = row.target;
    const CheckResult result = package.run(options);
    EXPECT_EQ(describe(result), row.expected);
    // The recorded need does not depend on the target, so these two hold for all four rows.
    EXPECT_EQ(result.needs_version, "26.8");
    EXPECT_EQ(result.needs_example, "world.near");
  }
}

}  // namespace
}  // namespace kelto_script
