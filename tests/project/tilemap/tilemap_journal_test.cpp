// The edit journal: one step per edit with the first old value of every
// cell, steps dropped when they change nothing, undo and redo of cells,
// sizes, kinds and the floating block, and the stacks bounded in bytes.
#include <gtest/gtest.h>

#include <string>

#include "project/tilemap/tilemap_document.h"
#include "tests/project/tilemap/tilemap_edits_fixture.h"

namespace {

using namespace klu::tilemap;

using tilemap_test::tile;

// Drives a tilemap document through edits, undo and redo and checks its step stacks, its revision
// number and its content. Edits go between beginEdit and commitStep or cancelEdit, while calls
// such as setMapSize make a step by themselves. Undo moves a step to the redo stack and redo moves
// it back, so several tests compare the saved text before and after such a trip.
TEST(TilemapJournal, AStrokeIsOneStepHoldingTheFirstOldValue) {
  TilemapDocument map;
  map.beginEdit();
  map.setCell(1, 1, tile(1, 0));
  map.setCell(1, 1, tile(2, 0));
  map.setCell(1, 1, tile(3, 0));
  map.commitStep();
  ASSERT_EQ(map.undoSteps.size(), 1u);
  ASSERT_EQ(map.undoSteps[0].changes.size(), 1u);
  // This refers into the undo stack, so it has to be read before undo takes the step off.
  const CellChange& c = map.undoSteps[0].changes[0].cells.at(0);
  EXPECT_EQ(c.oldCell, TilemapCell{});
  EXPECT_EQ(c.newCell, tile(3, 0));
  EXPECT_TRUE(map.undo());
  EXPECT_EQ(map.cellAt(1, 1), TilemapCell{});
  EXPECT_TRUE(map.redo());
  EXPECT_EQ(map.cellAt(1, 1), tile(3, 0));
}

TEST(TilemapJournal, AStrokeThatPaintsTheOldValueBackKeepsNothing) {
  TilemapDocument map;
  map.beginEdit();
  map.setCell(0, 0, tile(1, 1));
  map.commitStep();
  // Undoing puts one step on the redo stack, which lets the test see that an empty commit leaves
  // it alone.
  ASSERT_TRUE(map.undo());
  // Taken after the undo, because undoing raises the revision itself.
  const int revision = map.revision;
  map.beginEdit();
  map.setCell(0, 0, tile(5, 5));
  map.setCell(0, 0, TilemapCell{});
  map.commitStep();
  EXPECT_TRUE(map.undoSteps.empty());
  EXPECT_EQ(map.redoSteps.size(), 1u);  // the redo stack survives
  EXPECT_EQ(map.revision, revision);
}

TEST(TilemapJournal, ASelectionAloneIsAStepThatDoesNotAskForASave) {
  TilemapDocument map;
  const int revision = map.revision;
  map.selectAllCells();
  EXPECT_EQ(map.revision, revision);
  ASSERT_EQ(map.undoSteps.size(), 1u);
  EXPECT_TRUE(map.undo());
  EXPECT_TRUE(map.selection().empty());
  // Making the selection left the revision alone, but undoing it counts as a change.
  EXPECT_EQ(map.revision, revision + 1);
  // Selected things alone are no step.
  map.beginEdit();
  map.selectedThings.push_back({0, 0});
  map.commitStep();
  EXPECT_TRUE(map.undoSteps.empty());
}

TEST(TilemapJournal, UndoWaitsForTheOpenEditAndCancelTakesItBack) {
  TilemapDocument map;
  map.setMapSize(4, 4, 16, 16);
  map.selectAllCells();
  map.beginEdit();
  map.setCell(2, 2, tile(1, 1));
  map.setSelection({});
  // Two steps are on the stack, so the refusal comes from the open edit and not from a lack of
  // steps.
  EXPECT_FALSE(map.undo());
  EXPECT_EQ(map.cellAt(2, 2), tile(1, 1));
  map.cancelEdit();
  EXPECT_EQ(map.cellAt(2, 2), TilemapCell{});
  EXPECT_FALSE(map.selection().empty());
  // The resize and the first selection remain; the cancelled edit adds nothing.
  EXPECT_EQ(map.undoSteps.size(), 2u);
}

TEST(TilemapJournal, ShrinkingAndGrowingComeBackWithUndo) {
  TilemapDocument map;
  map.setMapSize(10, 10, 16, 16);
  map.beginEdit();
  // Cell (9, 9) and the thing at (8, 8) both fall outside the later 5 by 5 map, so undo has to
  // bring back a tile, its tag and a thing.
  map.setCell(9, 9, TilemapCell{3, 4, 7, 1});
  map.setCell(0, 0, tile(1, 1));
  map.commitStep();
  map.currentKind = "coin";
  map.placeThing(8, 8);
  const std::string first = map.toJson();
  map.setMapSize(20, 20, 16, 16);
  map.setMapSize(5, 5, 8, 8);
  EXPECT_EQ(map.rows, 5);
  EXPECT_TRUE(map.things.empty());
  ASSERT_TRUE(map.undo());
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(map.toJson(), first);
  ASSERT_TRUE(map.redo());
  ASSERT_TRUE(map.redo());
  EXPECT_EQ(map.rows, 5);
  EXPECT_EQ(map.cellWidth, 8);
  map.setMapSize(5, 5, 8, 8);  // the same size makes no step
  EXPECT_TRUE(map.redoSteps.empty());
}

TEST(TilemapJournal, AKindChangeWhoseIndexMovedIsRefused) {
  TilemapDocument map;
  ASSERT_TRUE(map.addKind("door", "door.png", -3));
  // The frame given as -3 is stored as 0.
  EXPECT_EQ(map.kinds[0].frame, 0);
  map.beginEdit();
  ThingKind wrong;
  wrong.name = "window";
  wrong.sprite = "w";
  ThingKind next = wrong;
  next.sprite = "x";
  // Kind 0 is "door", so an old value named "window" does not match it and nothing is recorded.
  map.recordKindChange(0, wrong, next);
  EXPECT_TRUE(map.openStep.changes.empty());
  map.commitStep();
  EXPECT_EQ(map.undoSteps.size(), 1u);
  // A name already in use and an empty sprite are both refused.
  EXPECT_FALSE(map.addKind("door", "other", 0));
  EXPECT_FALSE(map.addKind("gate", "", 0));
}

TEST(TilemapJournal, PastingCellsMakesAFloatingBlockThatUndoRemoves) {
  TilemapDocument map;
  map.setCell(0, 0, tile(1, 1));
  map.setSelection({0, 0, 1, 1});
  ASSERT_TRUE(map.copySelection());
  map.setSelection({3, 3, 3, 3});
  const int revision = map.revision;
  ASSERT_TRUE(map.pasteCells());
  EXPECT_EQ(map.revision, revision + 1);
  EXPECT_TRUE(map.floating);
  // The copied block is two rows high and lands at row 3, so the selection grows to rows 3 to 4.
  // Undo shrinks it to row 3 again.
  EXPECT_EQ(map.selection().row1, 4);
  ASSERT_TRUE(map.undo());
  EXPECT_FALSE(map.floating);
  EXPECT_EQ(map.selection().row0, 3);
  EXPECT_EQ(map.selection().row1, 3);
}

TEST(TilemapJournal, TopStepReportsKindCountAndKey) {
  TilemapDocument map;
  // The starting values differ from the expected ones, so the checks prove that an empty stack
  // still overwrites all three outputs.
  uint8_t kind = 9;
  int32_t count = 9;
  std::string key = "x";
  map.topStep(false, &kind, &count, &key);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(key, "");
  map.currentKind = "coin";
  map.beginEdit();
  map.placeThing(0, 0);
  map.placeThing(0, 1);
  map.placeThing(0, 2);
  // The commit must count the three placed things itself and not keep this number.
  map.openStep.count = 99;
  map.commitStep();
  map.topStep(false, &kind, &count, nullptr);
  EXPECT_EQ(kind, kStepPlace);
  EXPECT_EQ(count, 3);
}

TEST(TilemapJournal, TheStacksStayWithinTheirBytes) {
  TilemapDocument map;
  map.setMapSize(256, 256, 16, 16);
  map.stampColumn = 0;
  for (int i = 0; i < 120; ++i) {
    // Alternating the tile makes each fill change all 65,536 cells. Repeating one tile would
    // change nothing, and the step would be dropped.
    map.stampRow = i % 2;
    map.beginEdit();
    map.floodFill(0, 0);
    map.commitStep();
    ASSERT_LE(map.journalBytes(), kTilemapJournalBytes);
  }
  EXPECT_LT(map.undoSteps.size(), 120u);
  // The lower bound shows that old steps are dropped a few at a time and the stack is not simply
  // emptied.
  EXPECT_GT(map.undoSteps.size(), 10u);
  // What is left still undoes and redoes cleanly.
  const std::string now = map.toJson();
  while (map.undo()) {
  }
  while (map.redo()) {
  }
  EXPECT_EQ(map.toJson(), now);
}

}  // namespace
