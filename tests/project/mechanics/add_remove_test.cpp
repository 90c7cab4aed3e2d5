// Adding and removing mechanics as single undo steps, the dependents walk,
// and a removal that never takes files the mechanic did not bring.
#include "project/mechanics/add_remove.h"

#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/mechanics/add_plan.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "tests/project/mechanics/mechanic_fixtures.h"
#include "tests/project/project_fixture.h"

namespace klu::mechanics {
namespace {

using project_test::kIdleMain;
using project_test::putText;
using project_test::textOf;

// Each test fills a session with project files, runs add, remove, dependents or removalChanges on
// it, and reads the outcome back from the file bytes, the path list and the listed entries. This
// helper parses the settings anew at every call, so it shows the state after an add, undo or redo,
// in the order of the entries. Tests that use jump or physics as known mechanics register the
// fixtures first, since the registry outlives a single test. The dependents test registers nothing
// and states its relations as settings entries.
std::vector<std::string> listedIds(game::Session& s) {
  ProjectSettings settings;
  readSessionSettings(settings, s);
  std::vector<std::string> ids;
  for (const MechanicEntry& e : settings.mechanics) ids.push_back(e.id);
  return ids;
}

TEST(AddRemove, AddingBringsTheRequiredOnesInOneUndoStep) {
  project_test::registerFixtureMechanics();
  game::Session s;
  putText(s, "main.py", kIdleMain);
  putText(s, "settings.keltoproj", "{}");
  game::AssetRegistry* r = s.assets();
  r->refresh();
  const std::vector<std::string> before = project_test::pathsOf(s);
  // Both outputs start with a marker: a successful add must leave the error text alone, and must
  // replace the ids rather than append, so "x" has to be gone.
  std::string error = "untouched";
  std::vector<std::string> ids{"x"};
  ASSERT_TRUE(add(s, "jump", &error, &ids));
  EXPECT_EQ(error, "untouched");
  // The required mechanic goes in ahead of the one that was asked for.
  EXPECT_EQ(ids, (std::vector<std::string>{"physics", "jump"}));
  EXPECT_EQ(listedIds(s), (std::vector<std::string>{"physics", "jump"}));
  EXPECT_EQ(textOf(s.fileBytes("jump.py")), project_test::fixtureText("jump", "jump.py"));
  // Putting the files in above leaves no undo group, so a count of one means that both mechanics
  // and their entries went in together.
  EXPECT_EQ(r->undoGroupCount(), 1u);

  // Refused: the plan's message, nothing changed, the ids left alone.
  ids = {"kept"};
  EXPECT_FALSE(add(s, "jump", &error, &ids));
  EXPECT_EQ(error, "Jump is already in this project.");
  EXPECT_EQ(ids, (std::vector<std::string>{"kept"}));
  EXPECT_EQ(r->undoGroupCount(), 1u);

  // The settings file was there before the add, so equal paths alone would not show that its
  // entries were taken back; the id list checks that.
  ASSERT_TRUE(r->undo());
  EXPECT_EQ(project_test::pathsOf(s), before);
  EXPECT_TRUE(listedIds(s).empty());
  ASSERT_TRUE(r->redo());
  EXPECT_EQ(listedIds(s), (std::vector<std::string>{"physics", "jump"}));
}

// The entries are the inside of a "mechanics" array, asked is the id the walk starts from, and
// dependents is the expected result in order.
struct DependentsCase {
  const char* entries;
  const char* asked;
  std::vector<std::string> dependents;
};

TEST(AddRemove, DependentsComeBeforeWhatTheyRequire) {
  // In the chain, C requires B and B requires A, so A gives C, then B. In the diamond D appears
  // once, ahead of B and C. The cycle ends without naming A itself. Requirements match ids, not
  // modules, so "amod" finds nothing. A "requires" that is a plain string counts as none, while an
  // array only loses its unusable members, here the 3.
  const DependentsCase cases[] = {
      {R"({"id": "A"}, {"id": "B"})", "A", {}},
      {R"({"id": "A"}, {"id": "B", "requires": ["A"]}, {"id": "C", "requires": ["B"]})", "A", {"C", "B"}},
      {R"({"id": "A"}, {"id": "B", "requires": ["A"]}, {"id": "C", "requires": ["A"]},)"
       R"( {"id": "D", "requires": ["B", "C"]})",
       "A",
       {"D", "B", "C"}},
      {R"({"id": "A", "requires": ["B"]}, {"id": "B", "requires": ["A"]})", "A", {"B"}},
      {R"({"id": "A", "module": "amod"}, {"id": "B", "requires": ["amod"]})", "A", {}},
      {R"({"id": "A"}, {"id": "B", "requires": "A"}, {"id": "C", "requires": [3, "A"]})", "A", {"C"}},
  };
  for (const DependentsCase& c : cases) {
    SCOPED_TRACE(c.entries);
    game::Session s;
    putText(s, "settings.keltoproj", std::string("{\"mechanics\": [") + c.entries + "]}");
    EXPECT_EQ(dependents(s, c.asked), c.dependents);
  }
}

TEST(AddRemove, RemovingWithDependentsTakesThemAllAndUndoesAsOne) {
  project_test::registerFixtureMechanics();
  game::Session s;
  putText(s, "main.py", kIdleMain);
  ASSERT_TRUE(add(s, "jump", nullptr, nullptr));
  game::AssetRegistry* r = s.assets();
  // Taken after the add, because undoing the removal must lead back to this state and not to the
  // project before it.
  const std::vector<std::string> added = project_test::pathsOf(s);
  const std::string jumpText = textOf(s.fileBytes("jump.py"));

  // Without its dependents, jump's entry stays and still names physics.
  game::AssetChangeList alone = removalChanges(s, "physics", false);
  // The list is only a plan: nothing is applied yet, so the second plan below still finds both
  // mechanics in place.
  ASSERT_EQ(alone.size(), 2u);
  EXPECT_EQ(alone[0].kind, game::kRemoveFile);
  EXPECT_EQ(alone[0].name, "physics.py");
  EXPECT_EQ(alone[1].kind, game::kSettingsChange);

  const game::AssetChangeList both = removalChanges(s, "physics", true);
  // Jump depends on physics, so its file is at index 0 and physics.py follows at index 2.
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(both[0].name, "jump.py");
  // A removal carries the bytes of the file it takes away.
  EXPECT_EQ(textOf(&both[0].bytes), jumpText);
  EXPECT_EQ(both[2].name, "physics.py");
  ASSERT_TRUE(remove(s, "physics", true));
  EXPECT_EQ(s.fileBytes("jump.py"), nullptr);
  EXPECT_EQ(s.fileBytes("physics.py"), nullptr);
  EXPECT_NE(s.fileBytes("main.py"), nullptr);
  EXPECT_TRUE(listedIds(s).empty());
  // One undo restores both mechanics. The group of the earlier add lies beneath it and stays
  // applied, so the two ids are listed again.
  ASSERT_TRUE(r->undo());
  EXPECT_EQ(project_test::pathsOf(s), added);
  EXPECT_EQ(listedIds(s), (std::vector<std::string>{"physics", "jump"}));
  EXPECT_EQ(textOf(s.fileBytes("jump.py")), jumpText);

  // A mechanic that another one requires can still be removed alone; jump stays listed with its
  // requirement unmet.
  ASSERT_TRUE(remove(s, "physics", false));
  EXPECT_EQ(listedIds(s), (std::vector<std::string>{"jump"}));
  EXPECT_FALSE(remove(s, "physics", false));  // no longer listed
  EXPECT_FALSE(remove(s, "nothing", true));
}

TEST(AddRemove, AnUnknownMechanicTakesOnlyItsOwnModuleFile) {
  project_test::registerFixtureMechanics();
  struct Case {
    const char* entries;
    const char* asked;
    std::vector<std::string> removedFiles;
  };
  // No record exists for ghost, so its file is worked out from the entry: the module name, or the
  // id when there is none. Nothing is taken when that name is main, is the project's main script,
  // leads out of the project or is shared with another entry. Jump is registered, so the files of
  // its record count and the entry's module "main" is ignored.
  const Case cases[] = {
      {R"({"id": "ghost"})", "ghost", {"ghost.py"}},
      {R"({"id": "ghost", "module": "main"})", "ghost", {}},
      {R"({"id": "ghost", "module": "game"})", "ghost", {}},  // the project's main script
      {R"({"id": "ghost", "module": "../ghost"})", "ghost", {}},
      {R"({"id": "ghost", "module": "other"}, {"id": "twin", "module": "other"})", "ghost", {}},
      {R"({"id": "jump", "module": "main"})", "jump", {"jump.py"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    game::Session s;
    // Every candidate file is present in each case, so an empty result means the file was spared
    // and not that it was absent.
    putText(s, "main.py", kIdleMain);
    putText(s, "game.py", kIdleMain);
    putText(s, "ghost.py", "x = 1\n");
    putText(s, "other.py", "x = 1\n");
    putText(s, "jump.py", "x = 1\n");
    putText(s, "settings.keltoproj",
            std::string(R"({"player": {"main": {"name": "game.py"}}, "mechanics": [)") + c.entries + "]}");
    const game::AssetChangeList changes = removalChanges(s, c.asked, false);
    std::vector<std::string> files;
    for (const game::AssetChange& change : changes)
      if (change.kind == game::kRemoveFile) files.push_back(change.name);
    EXPECT_EQ(files, c.removedFiles);
    // Calling back() on an empty list is undefined, so the test must stop here first. The settings
    // change comes last even when no file goes.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().kind, game::kSettingsChange);
  }
}

TEST(AddRemove, FilesThePersonRemovedAreSkipped) {
  project_test::registerFixtureMechanics();
  game::Session s;
  putText(s, "main.py", kIdleMain);
  ASSERT_TRUE(add(s, "jump", nullptr, nullptr));
  // Null bytes of length 0 take the file out of the session while its entry stays listed.
  s.putFile("jump.py", nullptr, 0);
  const game::AssetChangeList changes = removalChanges(s, "jump", false);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].kind, game::kSettingsChange);
  EXPECT_TRUE(remove(s, "jump", false));
  // Removing jump leaves physics in place, although adding jump had brought it in.
  EXPECT_EQ(listedIds(s), (std::vector<std::string>{"physics"}));
}

}  // namespace
}  // namespace klu::mechanics
