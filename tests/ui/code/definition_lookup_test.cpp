// Jump to Definition's lookup: the name and its qualifier at a column, and
// where a name leads among the project's modules and the engine API.
#include <gtest/gtest.h>

#include "ui/code/definition_lookup.h"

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

SymbolEntry def(const char* name, uint8_t kind, int line) {
  SymbolEntry e;
  e.name = name;
  e.kind = kind;
  e.line = line;
  return e;
}

std::vector<ModuleSymbols> project() {
  return {
      {"main", {def("update", kSymbolFunction, 4), def("SPEED", kSymbolConstant, 0)}},
      {"follow", {def("camera", kSymbolFunction, 3), def("update", kSymbolFunction, 9), def("lag", kSymbolName, 1)}},
      {"enemies", {def("lag", kSymbolName, 2), def("chase", kSymbolFunction, 5)}},
  };
}

std::string where(const std::vector<SymbolEntry>& found) {
  std::string text;
  for (const SymbolEntry& s : found)
    text += (text.empty() ? "" : " ") + (s.isApi ? "api:" + s.qualifier : s.file) + ":" + std::to_string(s.line);
  return text;
}

TEST(ResolveDefinition, FollowsTheWayScriptsReachEachOther) {
  const struct {
    const char* name;
    const char* qualifier;
    const char* found;
  } cases[] = {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.qualifier) + "." + c.name);
    EXPECT_EQ(where(resolveDefinition(project(), 0, c.name, c.qualifier)), c.found);
  }
}

TEST(ResolveDefinition, AnEngineNameLeadsToItsApiSymbol) {
  const std::vector<SymbolEntry> spawn = resolveDefinition(project(), 0, "spawn", "World");
  ASSERT_EQ(spawn.size(), 1u);
  EXPECT_TRUE(spawn[0].isApi);
  EXPECT_EQ(spawn[0].qualifier, "World");
  // A name no script defines falls to the API, whatever owns it there.
  const std::vector<SymbolEntry> bare = resolveDefinition(project(), 0, "spawn", "");
  ASSERT_FALSE(bare.empty());
  for (const SymbolEntry& s : bare) EXPECT_TRUE(s.isApi);
}

}  // namespace
}  // namespace klu::code
