// Jump to Definition's lookup: the name and its qualifier at a column, and
// where a name leads among the project's modules, through the script's
// imports, and the engine API.
#include <gtest/gtest.h>

#include "tests/ui/code/help_fixture.h"
#include "ui/code/symbols/definition_lookup.h"

namespace klu::code {
namespace {

struct NameCase {
  const char* line;
  int column;
  const char* name;
  const char* qualifier;
};

TEST(NameAtColumn, FindsTheNameAndWhatIsWrittenBeforeIt) {
  const NameCase cases[] = {
      {"x = speed + 1", 9, "speed", ""},        // just after the word
      {"x = speed", 9, "speed", ""},            // at the line's end
      {"x = speed", 4, "speed", ""},            // on its first byte
      {"x = 42", 5, "", ""},                    // a number
      {"def update():", 1, "", ""},             // a keyword
      {"a = b + c", 6, "", ""},                 // an operator between blanks
      {"player . speed", 10, "speed", "player"},
      {"a.b.c", 4, "c", "b"},                   // one level only
      {"f().x", 4, "x", ""},                    // after a call there is none
      {"follow.camera(", 9, "camera", "follow"},
      {"follow.camera(", 2, "follow", ""},
      {"x = 2.y", 6, "y", ""},                  // a number is no qualifier
      {"", 0, "", ""},
      {"  speed", -3, "", ""},                  // the column clamped to the start
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " @" + std::to_string(c.column));
    const NameAtColumn at = nameAtColumn(c.line, c.column);
    EXPECT_EQ(at.name, c.name);
    EXPECT_EQ(at.qualifier, c.qualifier);
  }
  const NameAtColumn at = nameAtColumn("x = speed + 1", 6);
  EXPECT_EQ(at.start, 4);
  EXPECT_EQ(at.end, 9);
}

Definition def(const char* name, SymbolKind kind, int line) { return {name, kind, line, {}}; }

ImportEntry from(const char* module, const char* name, const char* alias = "") { return {module, name, alias, 0}; }
ImportEntry import(const char* module, const char* alias = "") { return {module, "", alias, 0}; }

std::vector<ModuleSummary> project(std::vector<ImportEntry> imports = {}) {
  return {
      {"main", {def("update", SymbolKind::Function, 4), def("SPEED", SymbolKind::Variable, 0)}, std::move(imports)},
      {"follow", {def("camera", SymbolKind::Function, 3), def("update", SymbolKind::Function, 9),
                  def("lag", SymbolKind::Variable, 1)}, {}},
      {"enemies", {def("lag", SymbolKind::Variable, 2), def("chase", SymbolKind::Function, 5),
                   def("Bat", SymbolKind::Component, 7)}, {}},
      {"util", {def("spawn_wave", SymbolKind::Function, 6)}, {}},
  };
}

std::string where(const std::vector<Symbol>& found) {
  std::string text;
  for (const Symbol& s : found)
    text += (text.empty() ? "" : " ") + (s.api ? "api:" + s.owner : s.module) + ":" + std::to_string(s.line);
  return text;
}

struct Case {
  const char* name;
  const char* qualifier;
  const char* found;
};

void expectResolved(const std::vector<ModuleSummary>& modules, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qualifier) + "." + c.name);
    EXPECT_EQ(where(resolveDefinition(modules, 0, c.name, c.qualifier)), c.found);
  }
}

// The engine API as a help with world.spawn, Entity.spawn and print().
struct ApiHelp {
  testing::FixturePages help;
  ApiHelp() {
    help.toc = {{"Kelto Modules", true,
                 {{"world", "reference/kelto/world", false},
                  {"world.spawn", "reference/kelto/world/spawn", true},
                  {"Entity", "reference/kelto/Entity", false},
                  {"spawn()", "reference/kelto/Entity/spawn", true},
                  {"print()", "reference/kelto/print", false}}}};
  }
};

TEST(ResolveDefinition, FollowsTheWayScriptsReachEachOther) {
  ApiHelp api;
  expectResolved(project(), {
      {"update", "", "main:4"},             // this file first, though follow has one too
      {"follow", "", "follow:0"},           // a module's name: its top
      {"chase", "", "enemies:5"},
      {"lag", "", "follow:1 enemies:2"},    // two places: Jump to Symbol chooses
      {"camera", "follow", "follow:3"},
      {"update", "follow", "follow:9"},
      {"chase", "follow", "enemies:5"},     // not there: every function of that name
      {"lag", "nowhere", ""},               // variables are left out of that fallback
      {"def", "", ""},
      {"", "", ""},
  });
}

TEST(ResolveDefinition, ImportsBindNamesAsScriptsDo) {
  ApiHelp api;
  expectResolved(project({from("enemies", "Bat", "B")}), {{"B", "", "enemies:7"}});
  expectResolved(project({from("enemies", "Owl", "B")}), {{"B", "", "enemies:0"}});  // no Owl: the module
  expectResolved(project({from("nowhere", "util", "B")}), {{"B", "", "util:0"}});    // no module nowhere: util
  // The first import of a local name decides; later ones are not looked at.
  expectResolved(project({from("enemies", "Bat", "B"), from("follow", "camera", "B")}), {{"B", "", "enemies:7"}});
  expectResolved(project({import("lib.util", "u")}), {
      {"u", "", "util:0"},
      {"spawn_wave", "u", "util:6"},
      {"chase", "u", "enemies:5"},  // util has none: the fallback, not another module named u
  });
  expectResolved(project({import("..util")}), {{"util", "", "util:0"}});
  // A name imported from a module stands for a definition whose members are not indexed.
  expectResolved(project({from("enemies", "Bat")}), {{"chase", "Bat", "enemies:5"}});
  // ... unless it names a module itself.
  expectResolved(project({from("lib", "util")}), {{"spawn_wave", "util", "util:6"}});
}

TEST(ResolveDefinition, AnEngineNameLeadsToItsApiSymbols) {
  ApiHelp api;
  expectResolved(project(), {
      {"spawn", "world", "api:world:0"},             // the member of the owner written
      {"print", "", "api::0"},                       // a name without owner first
      {"spawn", "", "api:world:0 api:Entity:0"},     // else every owner's: Jump to Symbol chooses
      {"spawn", "hero", "api:world:0 api:Entity:0"}, // an owner no one has: all of them
  });
}

}  // namespace
}  // namespace klu::code
