// The Undo and Redo texts named after the step on top of each stack.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

// Sets just the three fields the label tests vary; the other fields of the step keep their default
// values.
TilemapUndoStep step(uint8_t kind, int32_t count, const std::string& key) {
  TilemapUndoStep s;
  s.kind = kind;
  s.count = count;
  s.key = key;
  return s;
}

TEST(TilemapUndoLabels, EachKindAndCountNamesItsStep) {
  struct Case {
    uint8_t kind;
    int32_t count;
    const char* key;
    const char* undo;
    const char* redo;
  };
  // The count changes the wording for some kinds only: a move of 0 still reads as one thing, while
  // Add Kind with 4 and Unlink with 9 show no number. Kind 16 falls back to the plain texts, even
  // with a key and a count.
  const Case cases[] = {
      {kStepEdit, 40, "", "Undo", "Redo"},
      {kStepPlace, 1, "", "Undo Place Thing", "Redo Place Thing"},
      {kStepPlace, 3, "", "Undo Place 3 Things", "Redo Place 3 Things"},
      {kStepMove, 0, "", "Undo Move Thing", "Redo Move Thing"},
      {kStepMove, 2, "", "Undo Move 2 Things", "Redo Move 2 Things"},
      {kStepAddKind, 4, "", "Undo Add Kind", "Redo Add Kind"},
      {kStepSet, 1, "hp", "Undo Set “hp”", "Redo Set “hp”"},
      {kStepSet, 3, "hp", "Undo Set “hp” on 3 Things", "Redo Set “hp” on 3 Things"},
      {kStepRemoveProperty, 1, "door", "Undo Remove Property “door”", "Redo Remove Property “door”"},
      {kStepRemoveProperty, 5, "door", "Undo Remove “door” from 5 Things", "Redo Remove “door” from 5 Things"},
      {kStepUnlink, 9, "to", "Undo Unlink “to”", "Redo Unlink “to”"},
      {16, 2, "x", "Undo", "Redo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undo);
    MapPane pane;
    pane.load(2, 2);
    // The same step goes on both stacks, so one row checks both texts; a new pane per row keeps
    // earlier steps out.
    pane.view.document.undoSteps.push_back(step(c.kind, c.count, c.key));
    pane.view.document.redoSteps.push_back(step(c.kind, c.count, c.key));
    EXPECT_EQ(undoLabel(pane.view, false), c.undo);
    EXPECT_EQ(undoLabel(pane.view, true), c.redo);
  }
}

TEST(TilemapUndoLabels, FollowTheDocumentsStacks) {
  MapPane pane;
  pane.load(3, 3);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo");
  EXPECT_EQ(undoLabel(pane.view, true), "Redo");
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.addKind("coin", "coin", 0));
  d.currentKind = "coin";
  d.beginEdit();
  ASSERT_TRUE(d.placeThing(1, 1));
  d.commitStep();
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Place Thing");
  // Undoes the placement: its step moves to the redo stack, and the Add Kind step, recorded before
  // beginEdit, becomes the top of the undo stack.
  pane.view.canvasCommand(0);
  EXPECT_EQ(undoLabel(pane.view, true), "Redo Place Thing");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Add Kind");
}

TEST(TilemapUndoLabels, ALongKeyIsCutWithoutSplittingACharacter) {
  MapPane pane;
  pane.load(1, 1);
  std::string key;
  // 120 two-byte characters make 240 bytes, more than the 199 the label may take. The opening text
  // is 13 bytes, so up to 186 remain for the key. A closing quote has three bytes and would make
  // the remainder odd, so the parity check below also expects a cut label to end without one.
  for (int i = 0; i < 120; ++i) key += "é";
  pane.view.document.undoSteps.push_back(step(kStepLink, 1, key));
  const std::string label = undoLabel(pane.view, false);
  EXPECT_LE(label.size(), 199u);
  EXPECT_EQ(label.rfind("Undo Link “", 0), 0u);
  // Whole two-byte characters only after the opening text.
  EXPECT_EQ((label.size() - std::string("Undo Link “").size()) % 2, 0u);
}

}  // namespace
}  // namespace klu::tilemap::testing
