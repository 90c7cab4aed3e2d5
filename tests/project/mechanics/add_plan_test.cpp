// Planning a mechanic's addition: every refusal with its message, and the
// order of the mechanics, files and settings entries an accepted plan brings.
#include "project/mechanics/add_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "project/mechanics/add_remove.h"
#include "project/mechanics/mechanic_files.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "tests/project/mechanics/language_scope.h"
#include "tests/project/mechanics/mechanic_fixtures.h"
#include "tests/project/project_fixture.h"

namespace klu::mechanics {
namespace {

using project_test::fixtureMechanic;
using project_test::kIdleMain;
using project_test::putText;
using project_test::registerMechanic;

// A registered mechanic of one module file with the given text.
Mechanic simple(const std::string& id, const std::string& title, const std::string& module = "def f():\n    pass\n") {
  // The result passes each check of the plan as it stands: its one file is both listed and held in
  // the archive, and the files count as read. A test then spoils a single thing, so a refusal can
  // come from nothing else.
  Mechanic m;
  m.id = id;
  m.title = title;
  m.module = id;
  m.version = "1";
  m.files = {id + ".py"};
  m.filesRead = true;
  packs::PackFile f;
  f.name = id + ".py";
  f.bytes.assign(module.begin(), module.end());
  m.archiveFiles.push_back(std::move(f));
  m.hooksJson = "{}";
  return m;
}

// Later putText calls on the same paths replace these two files, so a test can start from here and
// change only what it needs.
void project(game::Session& s, const std::string& settings = "{}") {
  putText(s, "main.py", kIdleMain);
  putText(s, "settings.keltoproj", settings);
}

// One row of the table below. The message is compared in full, except for the compile refusal,
// whose row leaves it empty.
struct Refusal {
  const char* what;
  std::function<void(game::Session&)> prepare;  // registers and edits the project
  std::string id;
  uint8_t status;
  std::string message;
};

TEST(AddPlan, EachRefusalWithItsMessage) {
  const Refusal cases[] = {
      {"unknown id", [](game::Session&) {}, "nope", kUnavailable, "This mechanic isn't in this version of Kelto."},
      {"missing requirement",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // ghost isn't registered, so there is no title to show and the message falls back on the
         // id.
         a.requiredMechanics = {"ghost"};
         registerMechanic(a);
       },
       "a", kUnavailable, "Alpha needs ghost, which this version of Kelto doesn't have."},
      {"already added", [](game::Session& s) { putText(s, "settings.keltoproj", R"({"mechanics": [{"id": "jump"}]})"); },
       "jump", kAlreadyAdded, "Jump is already in this project."},
      {"archive not read",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         a.filesRead = false;
         registerMechanic(a);
       },
       "a", kFilesMissing, "Alpha's files aren't here yet."},
      {"file not in the archive",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // The list now names a file that the archive doesn't hold. This gives the same refusal as
         // an archive that was not read.
         a.files.push_back("extra.png");
         registerMechanic(a);
       },
       "a", kFilesMissing, "Alpha's files aren't here yet."},
      {"file exists on the asked one", [](game::Session& s) { putText(s, "jump.py", "x = 1\n"); }, "jump",
       kFileExists,
       "Jump can't be added: this project has a file called jump.py already. Rename your file, then add it."},
      {"file exists", [](game::Session& s) { putText(s, "physics.py", "x = 1\n"); }, "jump", kFileExists,
       "Physics can't be added: this project has a file called physics.py already. Rename your file, then add "
       "it."},
      {"gate listed",
       [](game::Session& s) {
         // The gate is found in the hooks of the settings entry, so a listed mechanic blocks a
         // second gate through the project's settings alone.
         putText(s, "settings.keltoproj", R"({"mechanics": [{"id": "pauser", "hooks": {"gate": "playing"}}]})");
         Mechanic g = simple("g", "Gate");
         g.gate = "playing";
         registerMechanic(g);
       },
       "g", kSecondGate,
       "Gate can't be added: pauser already decides when this game is paused, and only one mechanic can."},
      {"two gates in one plan",
       [](game::Session&) {
         Mechanic g = simple("g", "Gate");
         g.gate = "playing";
         // h is planned before g, so it already holds the gate when g is checked. The two gates
         // have different names, "playing" and "open", and still clash: what counts is having one.
         g.requiredMechanics = {"h"};
         Mechanic h = simple("h", "Hold");
         h.gate = "open";
         registerMechanic(g);
         registerMechanic(h);
       },
       "g", kSecondGate,
       "Gate can't be added: Hold already decides when this game is paused, and only one mechanic can."},
      {"pack registered",
       [](game::Session&) {
         packs::Pack p;
         p.id = "tiles";
         p.title = "Tile Set";
         // Registering a pack makes it known but doesn't put it in the project, so it is still
         // missing. It does let the message say "Tile Set", where the unknown pack in the next
         // case is shown by its id.
         packs::insertPack(std::move(p));
         Mechanic a = simple("a", "Alpha");
         a.requiredPacks = {"tiles"};
         registerMechanic(a);
       },
       "a", kPackMissing, "Alpha needs the asset pack Tile Set. Add the pack to this project first."},
      {"pack unknown",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         a.requiredPacks = {"rocks"};
         registerMechanic(a);
       },
       "a", kPackMissing, "Alpha needs the asset pack rocks. Add the pack to this project first."},
      {"game function",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // An entry without a dot is passed over and main.start is there in main.py, so the first
         // one to be missed is on_hit.
         a.requiredGame = {"nodot", "main.start", "main.on_hit"};
         registerMechanic(a);
       },
       "a", kGameFunctionMissing, "Alpha needs a on_hit() in main.py, which it calls. Add one, then add Alpha."},
      {"game module",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // A module file that doesn't exist is refused with the same message as a missing
         // function.
         a.requiredGame = {"level.build"};
         registerMechanic(a);
       },
       "a", kGameFunctionMissing, "Alpha needs a build() in level.py, which it calls. Add one, then add Alpha."},
      {"engine name",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // Entity is known and passes; warp.drive is the one refused. The language is set too high
         // as well, so this case also fixes the order: the missing name is reported before the
         // newer language.
         a.uses = {"Entity", "warp.drive"};
         a.language = 2;
         registerMechanic(a);
       },
       "a", kEngineNameMissing, "Alpha needs warp.drive, which this version of Kelto doesn't have. Update Kelto to add it."},
      {"newer language",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         // The same language number as above but with no unknown name, so now the language itself
         // is the reason given.
         a.language = 2;
         a.components = {{"Body", {"x", "y", "z"}}};
         registerMechanic(a);
       },
       "a", kNewerLanguage,
       "Alpha is written for a newer Kelto Script than this version of Kelto has. Update Kelto to add it."},
      {"component clash",
       [](game::Session& s) {
         putText(s, "world.py", "component Body:\n    x: float\n    y: float\n");
         Mechanic a = simple("a", "Alpha");
         // The message lists the fields in the order they are declared here, z, x, y, beside those
         // of the project's file.
         a.components = {{"Body", {"z", "x", "y"}}};
         registerMechanic(a);
       },
       "a", kComponentClash,
       "Alpha can't be added: its component Body has z, x, y, and world.py's Body has x, y. Rename one of them, "
       "or give them the same fields."},
      {"component clash in one plan",
       [](game::Session&) {
         Mechanic a = simple("a", "Alpha");
         a.components = {{"Body", {"x"}}};
         // Beta is planned first, so Alpha is compared with a component that isn't in the project
         // yet. The message then names Beta by its title where a file name would stand.
         a.requiredMechanics = {"b"};
         Mechanic b = simple("b", "Beta");
         b.components = {{"Body", {"y"}}};
         registerMechanic(a);
         registerMechanic(b);
       },
       "a", kComponentClash,
       "Alpha can't be added: its component Body has x, and Beta's Body has y. Rename one of them, or give them "
       "the same fields."},
      {"does not compile",
       [](game::Session&) { registerMechanic(simple("a", "Alpha", "x = 1\ndef f(:\n    pass\n")); }, "a",
       kDoesNotCompile, ""},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Done again for each case, since the cases register different mechanics under the same ids,
    // such as a and g.
    project_test::registerFixtureMechanics();
    game::Session s;
    project(s);
    // Runs after the plain project is made, so the files and settings it writes replace the plain
    // ones.
    c.prepare(s);
    // Taken after the preparation and before the plan, to show that planning leaves the session's
    // settings and files untouched.
    const std::string settingsBefore = project_test::textOf(s.fileBytes("settings.keltoproj"));
    const size_t files = s.filePaths().size();
    const AddPlan plan = planAdd(s, c.id);
    EXPECT_EQ(plan.status, c.status);
    if (c.status == kDoesNotCompile)
      EXPECT_EQ(plan.message.rfind("Alpha can't be added: with it, a.py doesn't compile (line 2: ", 0), 0u) << plan.message;
    else
      EXPECT_EQ(plan.message, c.message);
    // A refused plan brings nothing at all, not even a required mechanic that could have been
    // added by itself.
    EXPECT_TRUE(plan.ids.empty());
    EXPECT_TRUE(plan.changes.empty());
    EXPECT_EQ(project_test::textOf(s.fileBytes("settings.keltoproj")), settingsBefore);
    EXPECT_EQ(s.filePaths().size(), files);
  }
}

TEST(AddPlan, RequiredMechanicsComeFirst) {
  project_test::registerFixtureMechanics();
  game::Session s;
  // The entry already listed takes index 0, which puts physics at 1 and jump at 2.
  project(s, R"({"mechanics": [{"id": "old"}]})");
  const AddPlan plan = planAdd(s, "jump");
  ASSERT_EQ(plan.status, kCanAdd) << plan.message;
  EXPECT_TRUE(plan.message.empty());
  EXPECT_EQ(plan.ids, (std::vector<std::string>{"physics", "jump"}));
  // Each mechanic brings its file and then its settings entry: two mechanics with one file each
  // make four changes.
  ASSERT_EQ(plan.changes.size(), 4u);
  EXPECT_EQ(plan.changes[0].kind, game::kAddFile);
  EXPECT_EQ(plan.changes[0].name, "physics.py");
  EXPECT_EQ(plan.changes[1].kind, game::kSettingsChange);
  EXPECT_EQ(plan.changes[2].name, "jump.py");
  EXPECT_EQ(plan.changes[3].kind, game::kSettingsChange);
  EXPECT_NE(plan.changes[0].id, plan.changes[2].id);
  // The entries are appended after the listed ones, in order.
  SettingsChange first, second;
  // The bytes of a settings change are text that SettingsChange can parse back, which gives the
  // index and the new entry.
  ASSERT_TRUE(SettingsChange::parse(std::string(plan.changes[1].bytes.begin(), plan.changes[1].bytes.end()), first));
  ASSERT_TRUE(SettingsChange::parse(std::string(plan.changes[3].bytes.begin(), plan.changes[3].bytes.end()), second));
  EXPECT_EQ(first.index, 1);
  EXPECT_EQ(second.index, 2);
  EXPECT_EQ(second.after, projectEntryJson(fixtureMechanic("jump")));

  // A requirement the project lists is neither checked nor added again.
  game::Session listed;
  project(listed, R"({"mechanics": [{"id": "physics"}]})");
  // Being listed in the settings is enough: physics.py isn't in this project, and the plan still
  // brings only jump.
  EXPECT_EQ(planAdd(listed, "jump").ids, (std::vector<std::string>{"jump"}));
}

TEST(AddPlan, MechanicsThatRequireEachOtherAreAddedOnce) {
  project_test::registerFixtureMechanics();
  Mechanic a = simple("a", "Alpha");
  // b is named twice and requires a in turn. The plan must neither repeat b nor go round in
  // circles, and b still comes before a, the mechanic that was asked for.
  a.requiredMechanics = {"b", "b"};
  Mechanic b = simple("b", "Beta");
  b.requiredMechanics = {"a"};
  registerMechanic(a);
  registerMechanic(b);
  game::Session s;
  project(s);
  const AddPlan plan = planAdd(s, "a");
  ASSERT_EQ(plan.status, kCanAdd) << plan.message;
  EXPECT_EQ(plan.ids, (std::vector<std::string>{"b", "a"}));
}

TEST(AddPlan, TheFilesArriveInTheLanguage) {
  project_test::registerFixtureMechanics();
  // Must stand before planAdd, since the plan already holds the finished text of the files.
  project_test::LanguageScope french("fr");
  game::Session s;
  project(s);
  const AddPlan plan = planAdd(s, "jump");
  ASSERT_EQ(plan.status, kCanAdd) << plan.message;
  // Position 2 is jump.py, after physics.py and its settings entry. A refused plan has no changes,
  // so the status check above must stop the test first.
  const std::string text(plan.changes[2].bytes.begin(), plan.changes[2].bytes.end());
  EXPECT_NE(text.find("# La hauteur d'un saut"), std::string::npos);
}

TEST(AddPlan, TheProjectsOwnCompileFaultDoesNotBlock) {
  project_test::registerFixtureMechanics();
  game::Session s;
  project(s);
  // main.py can't compile with or without the mechanic, so the fault isn't put down to jump.
  putText(s, "main.py", "def start(:\n");
  EXPECT_EQ(planAdd(s, "jump").status, kCanAdd);
}

TEST(AddPlan, SyntaxErrorsHideComponentsAndPassTheGameCheck) {
  project_test::registerFixtureMechanics();
  Mechanic a = simple("a", "Alpha");
  // Body with only q would clash with the x in world.py, but that file has a syntax error and its
  // components aren't compared. For the same reason world.make can't be looked up and is let
  // through.
  a.components = {{"Body", {"q"}}};
  a.requiredGame = {"world.make"};
  registerMechanic(a);
  game::Session s;
  project(s);
  putText(s, "world.py", "component Body:\n    x: float\ndef (\n");
  EXPECT_EQ(planAdd(s, "a").status, kCanAdd);
  // Fields compare sorted.
  putText(s, "world.py", "component Body:\n    y: float\n    q: float\ndef make():\n    pass\n");
  // world.py parses now, so its Body really is compared, and the plan passes because both have the
  // fields q and y.
  Mechanic b = simple("b", "Beta");
  b.components = {{"Body", {"y", "q"}}};
  registerMechanic(b);
  EXPECT_EQ(planAdd(s, "b").status, kCanAdd);
}

TEST(AddPlan, LongMessagesAreCutWholeCharacters) {
  project_test::registerFixtureMechanics();
  std::string title;
  // Each character takes two bytes, so a cut at an odd length would split one in half.
  for (int i = 0; i < 600; ++i) title += "\xC3\xA9";  // 1200 bytes
  registerMechanic(simple("a", title));
  game::Session s;
  // Lists a itself, which gives a message that starts with the title and is therefore too long
  // from its first part on.
  project(s, R"({"mechanics": [{"id": "a"}]})");
  const AddPlan plan = planAdd(s, "a");
  EXPECT_EQ(plan.status, kAlreadyAdded);
  // 1022 bytes are 511 whole characters; one byte more would leave half a character at the end.
  EXPECT_EQ(plan.message.size(), 1022u);
  EXPECT_EQ(plan.message, title.substr(0, 1022));
}

}  // namespace
}  // namespace klu::mechanics
