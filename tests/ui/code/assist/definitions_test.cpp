// A script's top-level definitions recognised from the highlighting, and
// the table that follows the text edit by edit.
#include <gtest/gtest.h>

#include "ui/code/assist/definitions.h"
#include "ui/code/text_buffer.h"

namespace klu::code {
namespace {

// The part of a Definition that these tests compare. Equality lets whole vectors be checked at
// once, so a missing, extra or misplaced entry fails.
struct Found {
  std::string name;
  SymbolKind kind;
  int32_t line;
  bool operator==(const Found& o) const { return name == o.name && kind == o.kind && line == o.line; }
};

std::vector<Found> found(const std::vector<Definition>& list) {
  std::vector<Found> out;
  for (const Definition& d : list) out.push_back({d.name, d.kind, d.line});
  return out;
}

// Lets a failed comparison print name, kind and line. It has to be in the same namespace as Found
// for the test library to find it.
std::ostream& operator<<(std::ostream& o, const Found& f) {
  return o << f.name << "/" << int(f.kind) << "@" << f.line;
}

using F = SymbolKind;

TEST(Definitions, EachLineByItsFirstSpans) {
  struct Case {
    const char* text;
    std::vector<Found> expected;
  };
  // A `def` counts at any depth, but `    SPEED = 4` does not. A name is listed once, at its first
  // definition, so the later `def update` and `update = 3` add nothing. Comparisons, `+=`,
  // annotated assignments and several targets at once are no definitions, and neither is text
  // within a triple-quoted string.
  const Case cases[] = {
      {"\n\n\ndef update():\n    pass\n", {{"update", F::Function, 3}}},
      {"def outer():\n    def inner():\n        pass\n", {{"outer", F::Function, 0}, {"inner", F::Function, 1}}},
      {"SPEED = 4\n", {{"SPEED", F::Variable, 0}}},
      {"    SPEED = 4\n", {}},
      {"SPEED == 4\n", {}},
      {"\tSPEED = 4\n", {{"SPEED", F::Variable, 0}}},
      {"class foo:\n    pass\ncomponent health:\n    hp: int = 3\n", {{"foo", F::Class, 0}, {"health", F::Component, 2}}},
      {"def update():\n    pass\ndef update():\n    pass\nupdate = 3\n", {{"update", F::Function, 0}}},
      {"s = \"\"\"\ndef hidden():\n\"\"\"\n", {{"s", F::Variable, 0}}},
      {"a, b = 1, 2\na += 1\na: int = 1\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(found(definitionsOfText(c.text)), c.expected);
  }
}

TEST(Definitions, TheTableFollowsInsertedAndDeletedLines) {
  TextBuffer buffer;
  buffer.setText("SPEED = 4\n\ndef jump():\n    pass\n");
  DefinitionTable table;
  table.rebuild(buffer.lines, buffer.highlights);
  // Hands the edits to the table in the order they were made. Only the last one gets the buffer's
  // change end, the others get 0. The list is cleared afterwards, or the next call would apply the
  // same edits again and shift the lines twice.
  auto apply = [&] {
    for (size_t i = 0; i < buffer.lineChanges.size(); ++i)
      table.applyChange(buffer.lines, buffer.highlights, buffer.lineChanges[i],
                        i + 1 == buffer.lineChanges.size() ? buffer.lastChangeEnd : 0);
    buffer.lineChanges.clear();
  };
  EXPECT_EQ(found(table.definitions()), (std::vector<Found>{{"SPEED", F::Variable, 0}, {"jump", F::Function, 2}}));
  buffer.moveCaret({0, 0}, false);
  // Two line breaks above everything move both definitions down by two, from 0 and 2 to 2 and 4.
  buffer.insertText("# notes\n\n");
  apply();
  EXPECT_EQ(found(table.definitions()), (std::vector<Found>{{"SPEED", F::Variable, 2}, {"jump", F::Function, 4}}));
  // From column 0 to column 0 of the next line takes the `def jump():` line with its break, so the
  // lines below move up by one.
  buffer.select({4, 0}, {5, 0});
  buffer.deleteSelection();
  apply();
  EXPECT_EQ(found(table.definitions()), (std::vector<Found>{{"SPEED", F::Variable, 2}}));
  // Opening a triple-quoted string above a definition hides it.
  buffer.moveCaret({3, 0}, false);
  buffer.insertText("doc = \"\"\"\ndef later():\n");
  apply();
  EXPECT_EQ(found(table.definitions()), (std::vector<Found>{{"SPEED", F::Variable, 2}, {"doc", F::Variable, 3}}));
}

}  // namespace
}  // namespace klu::code
