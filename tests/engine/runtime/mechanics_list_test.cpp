// The project's mechanics list read from settings texts: records, defaults
// and the problem lines in the order they arise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/mechanics_list.h"

namespace klu::mechanics {
namespace {

// Feeds settings text to readProjectMechanics and checks the records and the problem lines it
// gives back. `settings` wraps entries in an otherwise valid file and `read` gathers both results
// of one call, so a case differs from its neighbours just in the part under test. The cases show
// three levels of fault: a bad file gives no records, an entry without a usable module is left
// out, and a bad member is reported while its entry stays with that member's default. Problem
// lines are compared as whole vectors, so their order counts.
struct Read {
  std::vector<ProjectMechanic> list;
  std::vector<std::string> problems;
};

Read read(const std::string& text) {
  Read r;
  r.list = readProjectMechanics(text.data(), text.size(), &r.problems);
  return r;
}

// Entries are pasted in as raw JSON, so a caller can pass several separated by commas, or
// something that isn't an object at all.
std::string settings(const std::string& entries) {
  return "{\"name\": \"Game\", \"mechanics\": [" + entries + "]}";
}

TEST(MechanicsList, WholeFileFaultsGiveNoListAndAtMostOneMessage) {
  struct Case {
    std::string text;
    std::vector<std::string> problems;
  };
  const std::string notJson = "settings.keltoproj is not JSON, so its mechanics are not run.";
  // Empty text, a missing or null "mechanics" and a top level that isn't an object all mean "no
  // mechanics" and stay silent, whereas text of blanks alone is reported. Line breaks after the
  // closing brace are fine, but other text there is not. The last case is well-formed JSON, 100
  // lists deep, and is refused for its nesting.
  const Case cases[] = {
      {"", {}},
      {" \n\t ", {notJson}},
      {"{}", {}},
      {"{\"mechanics\": null}", {}},
      {"[1, 2]", {}},
      {"{\"mechanics\": {}}", {"settings.keltoproj's \"mechanics\" is not a list."}},
      {"{\"mechanics\": \"jump\"}", {"settings.keltoproj's \"mechanics\" is not a list."}},
      {"{} x", {notJson}},
      {"{\"mechanics\": [", {notJson}},
      {"{\"mechanics\": []}\r\n ", {}},
      {std::string(100, '[') + std::string(100, ']'), {notJson}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Read r = read(c.text);
    EXPECT_TRUE(r.list.empty());
    EXPECT_EQ(r.problems, c.problems);
  }
}

TEST(MechanicsList, AnEntryWithOnlyAnIdRunsWithDefaults) {
  const Read r = read(settings("{\"id\": \"jump\"}"));
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_TRUE(r.problems.empty());
  const ProjectMechanic& m = r.list[0];
  EXPECT_EQ(m.id, "jump");
  // Without a "module" member the id doubles as the module name.
  EXPECT_EQ(m.module, "jump");
  EXPECT_TRUE(m.requirements.empty());
  EXPECT_TRUE(m.automatic);
  EXPECT_FALSE(m.hooks.start);
  EXPECT_EQ(m.hooks.update, kUpdateNone);
  EXPECT_FALSE(m.hooks.on_hit_tile || m.hooks.on_hit_body || m.hooks.pauses);
  EXPECT_TRUE(m.hooks.gate.empty());
}

TEST(MechanicsList, EntriesThatCannotRunAreLeftOutWithTheirMessage) {
  struct Case {
    std::string entries;
    std::vector<std::string> modules;
    std::vector<std::string> problems;
  };
  // A module name must be an identifier of ASCII characters: a hyphen, a leading digit or an
  // accented letter rules it out. The message quotes the id, or the module when there is no id.
  // The name main is matched by exact case, so Main passes. Duplicates are judged by module and
  // not by id, and a refused entry doesn't take up its name: the jump with module "3" is dropped,
  // and the jump after it is accepted without a "listed twice" message.
  const Case cases[] = {
      {"3", {}, {"An entry of \"mechanics\" is not an object."}},
      {"{\"id\": \"my-jump\"}", {}, {"The mechanic \"my-jump\" has no module name, so it is not run."}},
      {"{\"module\": \"3d\"}", {}, {"The mechanic \"3d\" has no module name, so it is not run."}},
      {"{}", {}, {"The mechanic \"\" has no module name, so it is not run."}},
      {"{\"id\": 5, \"module\": \"jump\"}", {"jump"}, {}},
      {"{\"id\": \"x\", \"module\": \"main\"}",
       {},
       {"main.py can't be a mechanic: the engine already calls its hooks."}},
      {"{\"module\": \"Main\"}, {\"module\": \"main2\"}", {"Main", "main2"}, {}},
      {"{\"id\": \"a\", \"module\": \"jump\"}, {\"id\": \"b\", \"module\": \"jump\"}",
       {"jump"},
       {"The mechanic jump is listed twice; the first is used."}},
      {"{\"id\": \"jump\", \"module\": \"3\"}, {\"id\": \"jump\"}",
       {"jump"},
       {"The mechanic \"jump\" has no module name, so it is not run."}},
      {"{\"module\": \"caf\xc3\xa9\"}", {}, {"The mechanic \"caf\xc3\xa9\" has no module name, so it is not run."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    const Read r = read(settings(c.entries));
    EXPECT_EQ(moduleNames(r.list), c.modules);
    EXPECT_EQ(r.problems, c.problems);
  }
  // Both entries share the module name, so the table above can't tell which one was kept; the id
  // can.
  const Read twice = read(settings("{\"id\": \"a\", \"module\": \"jump\"}, {\"id\": \"b\", \"module\": \"jump\"}"));
  ASSERT_EQ(twice.list.size(), 1u);
  EXPECT_EQ(twice.list[0].id, "a");
}

TEST(MechanicsList, RequirementsKeepTheirStringsOnly) {
  Read r = read(settings("{\"id\": \"jump\", \"requires\": [\"a\", 3, null, \"b\"]}"));
  ASSERT_EQ(r.list.size(), 1u);
  // The number and the null are dropped without a message; a "requires" that isn't a list is
  // reported, as below.
  EXPECT_EQ(r.list[0].requirements, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(r.problems.empty());
  r = read(settings("{\"id\": \"jump\", \"requires\": \"a\"}"));
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_TRUE(r.list[0].requirements.empty());
  EXPECT_EQ(r.problems, (std::vector<std::string>{"jump's \"requires\" is not a list."}));
}

TEST(MechanicsList, HooksAreReadMemberByMember) {
  struct Case {
    std::string hooks;
    Hooks expected;
    std::vector<std::string> problems;
  };
  // "update" takes "early", "late" or false, in exact case, and true is refused because it doesn't
  // say which side of main is meant. A null gate means none, but an empty or non-identifier name
  // is reported. The last case fixes two orders: problems come as start, pauses, update, gate
  // whatever the order in the text, and of two "start" members the first counts, so the later true
  // is ignored.
  const Case cases[] = {
      {"{\"start\": true, \"update\": \"early\", \"on_hit_tile\": true, \"on_hit_body\": true, "
       "\"pauses\": true, \"gate\": \"playing\"}",
       {true, kUpdateEarly, true, true, true, "playing"},
       {}},
      {"{\"update\": \"late\"}", {false, kUpdateLate, false, false, false, ""}, {}},
      {"{\"update\": false, \"gate\": null}", Hooks{}, {}},
      {"{\"update\": true}", Hooks{}, {"jump's hooks: \"update\" is \"early\", \"late\" or false."}},
      {"{\"update\": \"Early\"}", Hooks{}, {"jump's hooks: \"update\" is \"early\", \"late\" or false."}},
      {"{\"update\": 1}", Hooks{}, {"jump's hooks: \"update\" is \"early\", \"late\" or false."}},
      {"{\"gate\": \"\"}", Hooks{}, {"jump's hooks: \"gate\" names one of its functions."}},
      {"{\"gate\": \"2go\"}", Hooks{}, {"jump's hooks: \"gate\" names one of its functions."}},
      {"{\"gate\": true}", Hooks{}, {"jump's hooks: \"gate\" names one of its functions."}},
      {"{\"start\": 1}", Hooks{}, {"jump's hooks: \"start\" is true or false."}},
      {"[]", Hooks{}, {"jump's hooks are not an object."}},
      {"null", Hooks{}, {"jump's hooks are not an object."}},
      {"{\"gate\": 4, \"update\": 2, \"pauses\": \"y\", \"start\": 0, \"start\": true}",
       Hooks{},
       {"jump's hooks: \"start\" is true or false.", "jump's hooks: \"pauses\" is true or false.",
        "jump's hooks: \"update\" is \"early\", \"late\" or false.",
        "jump's hooks: \"gate\" names one of its functions."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hooks);
    // The "hooks" member is present in each case, so null here is a reported value, unlike an
    // entry that leaves "hooks" out.
    const Read r = read(settings("{\"id\": \"jump\", \"hooks\": " + c.hooks + "}"));
    ASSERT_EQ(r.list.size(), 1u);
    // Compared field by field, so a failure names the member that differs.
    const Hooks& h = r.list[0].hooks;
    EXPECT_EQ(h.start, c.expected.start);
    EXPECT_EQ(h.update, c.expected.update);
    EXPECT_EQ(h.on_hit_tile, c.expected.on_hit_tile);
    EXPECT_EQ(h.on_hit_body, c.expected.on_hit_body);
    EXPECT_EQ(h.pauses, c.expected.pauses);
    EXPECT_EQ(h.gate, c.expected.gate);
    EXPECT_EQ(r.problems, c.problems);
  }
}

TEST(MechanicsList, AutoMustBeABoolAndDefaultsToTrue) {
  Read r = read(settings("{\"id\": \"jump\", \"auto\": false}"));
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_FALSE(r.list[0].automatic);
  r = read(settings("{\"id\": \"jump\", \"auto\": \"no\"}"));
  ASSERT_EQ(r.list.size(), 1u);
  // The text "no" doesn't switch the mechanic off: a value of the wrong type is reported and the
  // default stays.
  EXPECT_TRUE(r.list[0].automatic);
  EXPECT_EQ(r.problems, (std::vector<std::string>{"jump's \"auto\" is true or false."}));
}

TEST(MechanicsList, AnEntrysFaultsComeInOrderAndTheEntryStays) {
  // The text has auto, hooks, requires, but the messages come as requires, hooks, auto: the
  // reader's own order. The faults in jump don't keep dash from being read.
  const Read r = read(settings(
      "{\"id\": \"jump\", \"auto\": 1, \"hooks\": 2, \"requires\": {}}, {\"id\": \"dash\"}"));
  EXPECT_EQ(moduleNames(r.list), (std::vector<std::string>{"jump", "dash"}));
  EXPECT_EQ(r.problems, (std::vector<std::string>{"jump's \"requires\" is not a list.",
                                                  "jump's hooks are not an object.",
                                                  "jump's \"auto\" is true or false."}));
}

TEST(MechanicsList, NoProblemsListGivesTheSameRecords) {
  const std::string text = settings(
      "{\"id\": \"jump\", \"requires\": [\"physics\"], \"hooks\": {\"start\": 3}}, "
      "{\"module\": \"physics\", \"auto\": false, \"hooks\": {\"update\": \"late\"}}, 7");
  std::vector<std::string> problems;
  const auto with = readProjectMechanics(text.data(), text.size(), &problems);
  const auto without = readProjectMechanics(text.data(), text.size(), nullptr);
  // Shows that the text does hold faults, the numeric "start" and the entry 7, so the call with a
  // null list had messages to drop.
  EXPECT_EQ(problems.size(), 2u);
  // A fatal check, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(with.size(), without.size());
  for (size_t i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].id, without[i].id);
    EXPECT_EQ(with[i].module, without[i].module);
    EXPECT_EQ(with[i].requirements, without[i].requirements);
    EXPECT_EQ(with[i].automatic, without[i].automatic);
    EXPECT_EQ(with[i].hooks.update, without[i].hooks.update);
  }
}

}  // namespace
}  // namespace klu::mechanics
