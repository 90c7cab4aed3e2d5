// The entities a script spawns by name and the component names its spawn
// calls pass, read from the raw text.
#include <gtest/gtest.h>

#include "ui/code/assist/spawn_sites.h"

namespace klu::code {
namespace {

// Checks the scan that finds world.spawn calls in raw script text, which must cope with unfinished
// and broken code. findSpawnSites gives the entities whose name is a plain literal, with script
// and line, and spawnComponentNames gives the keywords that are not spawn's own parameters. The
// helper here reduces sites to their names, in the order found, so that a table can compare them.
std::vector<std::string> names(const std::vector<SpawnSite>& sites) {
  std::vector<std::string> out;
  for (const SpawnSite& s : sites) out.push_back(s.name);
  return out;
}

using Names = std::vector<std::string>;

TEST(SpawnSites, NamesGivenAsPlainLiterals) {
  struct Case {
    const char* text;
    Names found;
  };
  // The first case merges two spawns of one name into a single site. A nested call is reported
  // after the call around it, so outer precedes child although child comes first in the text. An
  // unclosed quote ends with its line, which is why later is still found.
  const Case cases[] = {
      {"a = world.spawn(name='player')\nb = world.spawn(name=\"player\")\n", {"player"}},
      {"world.spawn(name='a' + str(1))", {}},
      {"world.spawn(name='a{b}')", {}},
      {"world.spawn(name=f'hero')", {}},
      {"world.spawn(name='a' % x)", {}},
      {"world.spawn(name='a'.upper())", {}},
      {"# world.spawn(name='gone')\n", {}},
      {"s = '#'; world.spawn(name='kept')", {"kept"}},
      {"world.spawn(name  =  'spaced')", {"spaced"}},
      {"world.spawn(name == 'compared')", {}},
      {"world.spawn(sprite=Sprite('x', name='inner'), body=[name='list'])", {}},
      {"world.spawn(parent=world.spawn(name='child'), name='outer')", {"outer", "child"}},
      {"world.spawn(name='broken)\nworld.spawn(name='later')", {"later"}},
      {"world.spawn(name=\n'next line')", {}},
      {"world.spawn(name=)", {}},
      {"world.spawn(", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(names(findSpawnSites(c.text, "main")), c.found);
  }
  EXPECT_TRUE(findSpawnSites("world.spawn", "main").empty()) << "eleven bytes";
}

TEST(SpawnSites, EachSiteKeepsItsScriptAndTheLineOfItsQuote) {
  const std::vector<SpawnSite> sites =
      findSpawnSites("def start():\n    world.spawn(name='player')\n    world.spawn(\n        name='boss')\n", "level");
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].file, "level");
  EXPECT_EQ(sites[0].line, 1);
  EXPECT_EQ(sites[1].line, 3);
  const std::vector<SpawnSite> nested = findSpawnSites("world.spawn(parent=world.spawn(\nname='child'),\nname='outer')", "m");
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[0].line, 2);
  EXPECT_EQ(nested[1].line, 1) << "a nested call found later counts its own line";
}

TEST(SpawnSites, ComponentNamesAreTheOtherKeywords) {
  // sprite and x are left out because they are spawn parameters, and health is listed once
  // although two calls pass it.
  EXPECT_EQ(spawnComponentNames("world.spawn(health=3, sprite=Sprite('a'), x=1)\nworld.spawn(health=1, score=0)"),
            (Names{"health", "score"}));
  EXPECT_EQ(spawnComponentNames("world.spawn(speed="), (Names{"speed"})) << "the '=' may end the text";
  EXPECT_EQ(spawnParameterNames().size(), 23u);
  EXPECT_TRUE(spawnComponentNames("world.spawn(a.b=1)").empty()) << "an attribute is no keyword";
}

}  // namespace
}  // namespace klu::code
