// The project's symbol index: the engine API's symbols read from the help's
// reference contents, the candidate list of Jump to Symbol, and the code
// view's module summaries kept until a script changes.
#include <gtest/gtest.h>

#include "tests/ui/code/code_view_support.h"
#include "tests/ui/code/help_fixture.h"
#include "ui/code/symbols/symbol_index.h"

namespace klu::code {
namespace {

// Checks how symbols are gathered from the help's reference contents and from the scripts of a
// project. described flattens a Symbol into one string with its kind as a number, so that whole
// lists can be compared in order, as in update:0:main for a function of a script. FixturePages is
// not passed to the functions under test: filling its toc is enough for apiSymbols and allSymbols
// to read from it.
std::string described(const Symbol& s) {
  return s.qualifiedName() + ":" + std::to_string(int(s.kind)) + (s.api ? ":api:" + s.helpPage : ":" + s.module);
}

std::vector<std::string> describedAll(const std::vector<Symbol>& list) {
  std::vector<std::string> out;
  for (const Symbol& s : list) out.push_back(described(s));
  return out;
}

// A reference section as the help's contents list it.
HelpContentsEntry reference(std::vector<HelpContentsItem> items) { return {"Kelto Types", true, std::move(items)}; }

TEST(ApiSymbols, ReadFromTheReferenceItemsOfTheHelp) {
  testing::FixturePages help;
  // A bare (), a name ending in a dot, 9lives and the item without a page give no symbol, nor does
  // Getting Started. The parentheses make tween a function, kind 0, while world.spawn without them
  // is kind 2.
  help.toc = {
      {"Getting Started", false, {{"Moving", "docs/moving", false}}},
      reference({{"Entity", "reference/kelto/Entity", false},
                 {"x", "reference/kelto/Entity/x", true},
                 {"tween()", "reference/kelto/Entity/tween", true},
                 {"world", "reference/kelto/world", false},
                 {"world.spawn", "reference/kelto/world/spawn", true},
                 {"print()", "reference/kelto/print", false},
                 {"()", "reference/kelto/nothing", false},
                 {"Entity.", "reference/kelto/dot", false},
                 {"net", "reference/kelto/net", false},
                 {"9lives", "reference/kelto/nine", false},
                 {"orphan", "", false}}),
  };
  EXPECT_EQ(describedAll(apiSymbols()),
            (std::vector<std::string>{"Entity:4:api:reference/kelto/Entity", "Entity.x:2:api:reference/kelto/Entity/x",
                                      "Entity.tween:0:api:reference/kelto/Entity/tween",
                                      "world:3:api:reference/kelto/world",
                                      "world.spawn:2:api:reference/kelto/world/spawn",
                                      "print:0:api:reference/kelto/print"}));
  EXPECT_EQ(findApiSymbols("spawn", "world", false).size(), 1u);
  EXPECT_TRUE(findApiSymbols("spawn", "", false).empty()) << "an empty owner matches only symbols without one";
  // With true as the last argument an empty owner no longer restricts the search, so world.spawn
  // is found.
  EXPECT_EQ(findApiSymbols("spawn", "", true).size(), 1u);
  EXPECT_TRUE(findApiSymbols("Spawn", "world", false).empty()) << "names are case-sensitive";
  // A change of the help is seen at the next use.
  help.toc = {reference({{"draw", "reference/kelto/draw", false}})};
  // The number goes up together with the new contents; the next call returns draw alone and none
  // of the six earlier symbols.
  ++help.generationNumber;
  EXPECT_EQ(describedAll(apiSymbols()), (std::vector<std::string>{"draw:3:api:reference/kelto/draw"}));
}

TEST(AllSymbols, ThisFileThenEachModuleBeforeItsDefinitionsThenTheApi) {
  testing::FixturePages help;
  help.toc = {reference({{"world", "reference/kelto/world", false}})};
  const std::vector<ModuleSummary> modules = {
      {"main", {{"update", SymbolKind::Function, 3, {}}, {"lib", SymbolKind::Module, 0, {}}}, {}},
      {"enemies", {{"Bat", SymbolKind::Component, 1, {}}}, {}},
      {"", {{"lost", SymbolKind::Variable, 0, {}}}, {}},
  };
  // main gets no row because it is this file, its definition of kind Module is left out, and the
  // module with an empty name adds only its definition.
  EXPECT_EQ(describedAll(allSymbols(modules, 0)),
            (std::vector<std::string>{"update:0:main", "enemies:3:enemies", "Bat:1:enemies", "lost:2:",
                                      "world:3:api:reference/kelto/world"}));
}

TEST(ModuleIndex, ThisFileLiveAndTheOtherScriptsUntilTheyChange) {
  testing::ViewFixture f;
  f.view.setText("def update():\n    pass\nimport enemies as e\n");
  // 9 cannot be an index here, so the 0 below proves that moduleIndex wrote it.
  size_t thisFile = 9;
  std::vector<ModuleSummary> index = f.view.moduleIndex(&thisFile);
  ASSERT_EQ(index.size(), 1u) << "a project of one script";
  EXPECT_EQ(thisFile, 0u);
  EXPECT_EQ(index[0].name, "main");
  ASSERT_EQ(index[0].imports.size(), 1u);
  EXPECT_EQ(index[0].imports[0].localName(), "e");

  // main.py is the view's own module: this stored text must neither add an entry nor replace the
  // live text.
  f.view.setProjectFile("main.py", "def other():\n    pass\n");
  f.view.setProjectFile("enemies.py", "def chase():\n    pass\n");
  index = f.view.moduleIndex();
  ASSERT_EQ(index.size(), 2u) << "the view's own module is not listed twice";
  EXPECT_EQ(index[1].name, "enemies");
  EXPECT_EQ(index[1].definitions[0].name, "chase");

  f.view.setProjectFile("enemies.py", "def flee():\n    pass\n");
  EXPECT_EQ(f.view.moduleIndex()[1].definitions[0].name, "flee");
  // This file's definitions follow its edits.
  f.view.goToLine(0, 4);
  // Column 4 lies just behind def and its blank, so the typed x lands in front of update.
  testing::type(f.view, "x");
  EXPECT_EQ(f.view.moduleIndex()[0].definitions[0].name, "xupdate");
}

}  // namespace
}  // namespace klu::code
