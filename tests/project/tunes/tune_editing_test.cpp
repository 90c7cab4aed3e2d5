// Listing a project's settings by mechanic and script, and writing chosen
// values into the scripts' literals as undoable edits.
#include "project/tunes/tune_editing.h"

#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/json/json_text.h"
#include "tests/project/mechanics/language_scope.h"
#include "tests/project/mechanics/mechanic_fixtures.h"
#include "tests/project/project_fixture.h"

namespace klu::tunes {
namespace {

using project_test::putText;
using project_test::textOf;

// Lists a project's tunable settings and writes new values for them into script source and the
// settings file. The tests fill a session with small files, call the editing functions and read
// the bytes back. Refused or pointless writes must return false. Successful ones are followed
// through the asset registry, whose undo must bring the earlier content back.
std::string settingsWith(const std::string& mechanics) { return "{\"mechanics\": [" + mechanics + "]}"; }

std::vector<std::string> titles(const std::vector<Group>& groups) {
  std::vector<std::string> out;
  for (const Group& g : groups) out.push_back(g.title);
  return out;
}

TEST(TuneEditing, MechanicsComeFirstThenScriptsThatDeclareSettings) {
  project_test::registerFixtureMechanics();
  game::Session s;
  // Covers odd entries: "auto" as a string counts as on, and a hook set to false gives an empty
  // hook name. "gone" has no script, so it is left out of the list.
  putText(s, "settings.keltoproj",
          settingsWith("{\"id\": \"jump\", \"auto\": \"no\", \"hooks\": {\"update\": \"early\"}},"
                       "{\"id\": \"gone\"}, {\"id\": \"mystery\", \"hooks\": {\"update\": false}}"));
  // This script declares no settings, yet its mechanic is listed. Plain scripts such as beta.py
  // are left out in that case.
  putText(s, "jump.py", "def f():\n    pass\n");
  putText(s, "mystery.py", "A: tune() = True\n");
  putText(s, "main.py", "SPEED: tune(1, 6) = 2\n");
  putText(s, "Zeta.py", "Z: tune(0, 1, step=0.5) = 0.5\n");
  putText(s, "alpha.py", "A: tune() = False\n");
  putText(s, "beta.py", "B = 1\n");
  putText(s, "levels/a.py", "A: tune() = False\n");
  putText(s, ".hidden.py", "A: tune() = False\n");

  std::vector<Group> groups = collect(s, false);
  // "Jump" is the registered title, while "mystery" is not registered and shows its id.
  ASSERT_EQ(titles(groups), (std::vector<std::string>{"Jump", "mystery"}));
  EXPECT_EQ(groups[0].mechanicId, "jump");
  EXPECT_EQ(groups[0].moduleFile, "jump.py");
  EXPECT_TRUE(groups[0].autoRun);
  EXPECT_EQ(groups[0].updateHook, "early");
  EXPECT_TRUE(groups[0].tunes.empty());
  EXPECT_EQ(groups[1].updateHook, "");
  ASSERT_EQ(groups[1].tunes.size(), 1u);

  groups = collect(s, true);
  // main.py leads, and the others follow in byte order, where a capital Z sorts before a small a.
  // Scripts of listed mechanics are not repeated, and files in folders or with a leading dot are
  // skipped.
  EXPECT_EQ(titles(groups), (std::vector<std::string>{"Jump", "mystery", "main.py", "Zeta.py", "alpha.py"}));
  EXPECT_EQ(groups[2].moduleName, "main");
  EXPECT_TRUE(groups[2].mechanicId.empty());

  // The title follows the language in force while this object lives.
  project_test::LanguageScope french("fr");
  EXPECT_EQ(collect(s, false)[0].title, "Saut");
}

// One source text, the edits applied to it in a single call, and the text expected afterwards.
struct WriteCase {
  const char* source;
  std::vector<TuneEdit> edits;
  const char* written;  // null: no edit, no undo step
};

TEST(TuneEditing, WritesReplaceExactlyTheLiteral) {
  // Values are fitted to the declared range and step first: 99 becomes 6 in 1 to 6, 3.6 becomes 4,
  // and 2.4 becomes 2, which is no change. A different spelling is still rewritten, so 2.50 turns
  // into 2.5. In the two-setting case 9 grows to 10, and the second literal must still be found
  // after that shift. When one name comes twice, the last value wins. Source that does not parse
  // is left alone.
  const WriteCase cases[] = {
      {"SPEED: tune(1, 6) = 2  # Speed\nx = 2\n", {{"SPEED", 99}}, "SPEED: tune(1, 6) = 6  # Speed\nx = 2\n"},
      {"SPEED: tune(1, 6) = 2\n", {{"SPEED", 3.6}}, "SPEED: tune(1, 6) = 4\n"},
      {"SPEED: tune(1, 6) = 2\n", {{"SPEED", 2}}, nullptr},
      {"SPEED: tune(1, 6) = 2\n", {{"SPEED", 2.4}}, nullptr},
      {"SPEED: tune(0.5, 6, step=0.5) = 2.50\n", {{"SPEED", 2.5}}, "SPEED: tune(0.5, 6, step=0.5) = 2.5\n"},
      {"SPEED: tune(1, 6) = +2\n", {{"SPEED", 2}}, "SPEED: tune(1, 6) = 2\n"},
      {"X: tune(-3, 3) = -1\n", {{"X", 2}}, "X: tune(-3, 3) = 2\n"},
      {"ON: tune() = False\n", {{"ON", 0.3}}, "ON: tune() = True\n"},
      {"A: tune(1, 20) = 9\nB: tune(1, 20) = 3\n", {{"A", 10}, {"B", 4}},
       "A: tune(1, 20) = 10\nB: tune(1, 20) = 4\n"},
      {"A: tune(1, 20) = 9\n", {{"A", 10}, {"A", 12}}, "A: tune(1, 20) = 12\n"},
      {"A: tune(1, 20) = 9\n", {{"B", 3}}, nullptr},
      {"A: tune(1, 20) = 9\n", {}, nullptr},
      {"A: tune(1, 20) = 9\nx = (\n", {{"A", 3}}, nullptr},
      {"x = 1\n\n\nA: tune(1, 20) = 9 # moved\n", {{"A", 3}}, "x = 1\n\n\nA: tune(1, 20) = 3 # moved\n"},
      {"def f():\n    return 9\nA: tune(1, 20) = 9\n", {{"A", 3}}, "def f():\n    return 9\nA: tune(1, 20) = 3\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.source);
    game::Session s;
    putText(s, "main.py", c.source);
    game::AssetRegistry* r = s.assets();
    // Brings the registry up to date before the undo groups are counted, so the difference below
    // comes from the write alone.
    r->refresh();
    const size_t groups = r->undoGroupCount();
    EXPECT_EQ(writeValues(s, "main.py", c.edits), c.written != nullptr);
    EXPECT_EQ(textOf(s.fileBytes("main.py")), c.written ? c.written : c.source);
    // Several edits in one call share one undo group.
    EXPECT_EQ(r->undoGroupCount(), groups + (c.written ? 1 : 0));
    if (c.written) {
      ASSERT_TRUE(r->undo());
      EXPECT_EQ(textOf(s.fileBytes("main.py")), c.source);
    }
  }
  // A session without the file is refused, with no error to handle.
  game::Session empty;
  EXPECT_FALSE(writeValue(empty, "main.py", "A", 1));
}

TEST(TuneEditing, ResetWritesTheManifestsDefaults) {
  project_test::registerFixtureMechanics();
  game::Session s;
  putText(s, "settings.keltoproj", settingsWith("{\"id\": \"jump\"}"));
  std::string module = project_test::fixtureText("jump", "jump.py");
  putText(s, "jump.py", module);
  EXPECT_FALSE(resetMechanic(s, "jump"));  // every setting holds its default
  ASSERT_TRUE(writeValues(s, "jump.py", {{"HEIGHT", 7}, {"FLOATY", 1}}));
  // Proves that the text differs first; otherwise the reset below would have nothing to restore.
  ASSERT_NE(textOf(s.fileBytes("jump.py")), module);
  EXPECT_TRUE(resetMechanic(s, "jump"));
  EXPECT_EQ(textOf(s.fileBytes("jump.py")), module);
  EXPECT_FALSE(resetMechanic(s, "physics"));  // not listed
  putText(s, "settings.keltoproj", settingsWith("{\"id\": \"jump\"}, {\"id\": \"unknown\"}"));
  EXPECT_FALSE(resetMechanic(s, "unknown"));  // not registered
}

TEST(TuneEditing, AutoIsWrittenInPlaceAndOnlyWhenItChanges) {
  game::Session s;
  putText(s, "settings.keltoproj",
          settingsWith("{\"id\": \"a\"}, {\"id\": \"jump\", \"auto\": true, \"hooks\": {}, \"auto\": 3}, {\"id\": \"b\"}"));
  game::AssetRegistry* r = s.assets();
  r->refresh();
  // Loads the settings from the session on each call, so it shows what was written and not a
  // cached copy.
  auto entries = [&] {
    ProjectSettings settings;
    loadSettings(settings, s);
    std::vector<std::string> out;
    for (const MechanicEntry& e : settings.mechanics) out.push_back(klu::toJsonText(e.json));
    return out;
  };
  // The entry as the change carries it: "auto" false appended last; the
  // file itself is written with sorted keys.
  auto lastEntryWritten = [&] {
    // Reads the newest journal change, so it must run right after a successful write. Index 1 is
    // the place of "jump", counted from zero.
    const game::AssetChange& c = r->journal().back();
    SettingsChange change;
    EXPECT_TRUE(SettingsChange::parse(std::string(c.bytes.begin(), c.bytes.end()), change));
    EXPECT_EQ(change.index, 1);
    return change.after;
  };
  // The first "auto" is already true, so nothing is written. An id that is not listed is refused
  // as well.
  EXPECT_FALSE(setMechanicAuto(s, "jump", true));
  EXPECT_FALSE(setMechanicAuto(s, "missing", false));
  ASSERT_TRUE(setMechanicAuto(s, "jump", false));
  // Both old "auto" members are gone, and a single false one takes their place.
  EXPECT_EQ(lastEntryWritten(), "{\"id\":\"jump\",\"hooks\":{},\"auto\":false}");
  EXPECT_EQ(entries(), (std::vector<std::string>{"{\"id\":\"a\"}", "{\"auto\":false,\"hooks\":{},\"id\":\"jump\"}",
                                                 "{\"id\":\"b\"}"}));
  EXPECT_FALSE(setMechanicAuto(s, "jump", false));
  ASSERT_TRUE(setMechanicAuto(s, "jump", true));
  // On is the default, so switching it on removes the member instead of writing true.
  EXPECT_EQ(lastEntryWritten(), "{\"hooks\":{},\"id\":\"jump\"}");
  EXPECT_EQ(entries()[1], "{\"hooks\":{},\"id\":\"jump\"}");
  // Two undos match the two successful writes; the refused calls left no steps.
  ASSERT_TRUE(r->undo());
  ASSERT_TRUE(r->undo());
  // Both "auto" members are back, in the written key order.
  EXPECT_EQ(entries()[1], "{\"auto\":true,\"auto\":3,\"hooks\":{},\"id\":\"jump\"}");
}

TEST(TuneEditing, UpdateCallNamesTheModule) {
  Group g;
  // Only the module name is set, so the call text depends on no file, title or mechanic id.
  g.moduleName = "jump";
  EXPECT_EQ(updateCallText(g), "jump.update()");
}

}  // namespace
}  // namespace klu::tunes
