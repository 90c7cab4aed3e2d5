// The things layer driven by pointer records and keys: things placed,
// removed, picked, selected, moved and deleted with their properties, each
// gesture one undo step named after what it did.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

using klu::sprite::testing::elementNamed;

// "kind@row,column" of every thing, in the document's order.
std::string things(const TilemapDocument& d) {
  // The string comes out in the order of d.things, so a test that compares it also checks where a
  // replaced or moved thing ends up in the list. An empty map gives "".
  std::string out;
  for (const Thing& t : d.things) {
    if (!out.empty()) out += " ";
    out += t.kind + "@" + std::to_string(t.row) + "," + std::to_string(t.column);
  }
  return out;
}

// A 6 x 8 map with two kinds, already switched to the things layer by Shift+L. The closing frame
// lays the pane out, so a test can look up elements by name straight away.
struct ThingsPane : MapPane {
  ThingsPane() {
    load(6, 8);
    view.document.addKind("coin", "coin", 0);
    view.document.addKind("door", "door", 0);
    // The setup's own steps are dropped, so the undo labels the tests read come from their own
    // gestures.
    view.document.undoSteps.clear();
    EXPECT_TRUE(key(kKeyCharacter, 'L', kModShift));
    frame();
  }
};

// Expects the switch to take "coin", the kind added first, and to turn off the tools that have no
// use for things.
TEST(TilemapThings, TheLayerSwitchChoosesTheFirstKindAndRelabelsTheTools) {
  ThingsPane pane;
  TilemapDocument& d = pane.view.document;
  EXPECT_TRUE(d.thingsLayer);
  EXPECT_EQ(d.currentKind, "coin");
  struct Row {
    const char* id;
    const char* label;
    bool disabled;
  };
  for (const Row& r : {Row{"tilemap.tool.Pencil", "Place (B)", false}, Row{"tilemap.tool.Eraser", "Remove (E)", false},
                       Row{"tilemap.tool.Fill", "Fill (G)", true}, Row{"tilemap.tool.Rectangle", "Rectangle (U)", true},
                       Row{"tilemap.tool.Eyedropper", "Pick (I)", false}, Row{"tilemap.tags", "Paint Tags (T)", true},
                       Row{"tilemap.showNames", "Show Names (N)", false}}) {
    const Element* e = elementNamed(pane.view, r.id);
    ASSERT_NE(e, nullptr) << r.id;
    EXPECT_STREQ(pane.view.elements.text(e->label), r.label);
    // The masked flag is an integer bit, so it is turned into a bool before it is compared with
    // the table's value.
    EXPECT_EQ(bool(e->flags & kElementDisabled), r.disabled) << r.id;
  }
  ASSERT_NE(elementNamed(pane.view, "tilemap.thing.door"), nullptr);
  // Tool 2 is the disabled Fill; choosing it on this layer has to leave the pencil, tool 0, in
  // place.
  pane.view.setTool(2);
  EXPECT_EQ(d.tool, 0);
  // The segment of the header goes back.
  const Element* tiles = elementNamed(pane.view, "tilemap.layer.tiles");
  ASSERT_NE(tiles, nullptr);
  pane.view.onAction(*tiles, 0);
  EXPECT_FALSE(d.thingsLayer);
}

// Walks one row of the map through four gestures and reads the undo label after each one that
// changes the map. The label carries the count when more than one thing is touched.
TEST(TilemapThings, PlacingRemovingAndPickingAreStepsOfTheirOwn) {
  ThingsPane pane;
  TilemapDocument& d = pane.view.document;
  // A press and one move place along the line between them.
  pane.sendCell(kEventPointerDown, 0, 0);
  // One event jumps from column 0 to column 3, so the coins in columns 1 and 2 have to come from
  // the line between the two points.
  pane.sendCell(kEventPointerDrag, 0, 3);
  pane.sendCell(kEventPointerUp, 0, 3);
  EXPECT_EQ(things(d), "coin@0,0 coin@0,1 coin@0,2 coin@0,3");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Place 4 Things");
  const Element* door = elementNamed(pane.view, "tilemap.thing.door");
  ASSERT_NE(door, nullptr);
  pane.view.onAction(*door, 0);
  // A drag of one cell is a press and a release. The cell already holds a coin, so the door takes
  // its place in the list and the step is named a replacement.
  pane.drag({{0, 1}});
  EXPECT_EQ(things(d), "coin@0,0 door@0,1 coin@0,2 coin@0,3");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Replace Thing");
  pane.key(kKeyCharacter, 'e');
  pane.drag({{0, 2}, {0, 3}});
  EXPECT_EQ(things(d), "coin@0,0 door@0,1");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Remove 2 Things");
  pane.key(kKeyCharacter, 'i');
  pane.drag({{0, 1}});
  EXPECT_EQ(d.currentKind, "door");
  EXPECT_EQ(d.tool, 0);
  // The pick recorded no step, so this undo reaches back to the removal and both coins return.
  pane.view.canvasCommand(0);
  EXPECT_EQ(things(d), "coin@0,0 door@0,1 coin@0,2 coin@0,3");
  EXPECT_EQ(undoLabel(pane.view, true), "Redo Remove 2 Things");
}

// Gives one of two things a property and follows it through a drag, an arrow key, a delete and the
// undos.
TEST(TilemapThings, SelectedThingsMoveWithTheirPropertiesAndAreDeleted) {
  ThingsPane pane;
  TilemapDocument& d = pane.view.document;
  pane.drag({{1, 1}});
  pane.drag({{1, 2}});
  const Property hp = makeNumberProperty("hp", "3");
  ASSERT_TRUE(d.setProperty({CellPosition{1, 1}}, hp, kStepSet));
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Set “hp”");
  pane.key(kKeyCharacter, 'm');
  // A box over both selects them; dragging one drags both.
  pane.drag({{0, 0}, {2, 2}});
  EXPECT_EQ(d.selectedThings.size(), 2u);
  // The press lands on a selected coin. Going from 1,1 to 3,2 shifts the selection by two rows and
  // one column, so the coin at 1,2 ends at 3,3.
  pane.sendCell(kEventPointerDown, 1, 1);
  pane.sendCell(kEventPointerDrag, 3, 2);
  EXPECT_TRUE(pane.view.editing());
  pane.sendCell(kEventPointerUp, 3, 2);
  EXPECT_EQ(things(d), "coin@3,2 coin@3,3");
  ASSERT_NE(d.thingAt(3, 2), nullptr);
  ASSERT_NE(d.thingAt(3, 2)->findProperty("hp"), nullptr);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Move 2 Things");
  // Arrow keys move the selection a cell a step.
  EXPECT_TRUE(pane.key(kKeyUp));
  EXPECT_EQ(things(d), "coin@2,2 coin@2,3");
  EXPECT_TRUE(pane.key(kKeyDelete));
  EXPECT_EQ(things(d), "");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Remove 2 Things");
  // Three undos take back the delete, the arrow key's move and the drag in that order, which
  // leaves both coins, and the property, where they were before the drag.
  pane.view.canvasCommand(0);
  pane.view.canvasCommand(0);
  pane.view.canvasCommand(0);
  EXPECT_EQ(things(d), "coin@1,1 coin@1,2");
  EXPECT_NE(d.thingAt(1, 1)->findProperty("hp"), nullptr);
}

// An undo in the middle of a gesture gives up that gesture and stops there: the step that placed
// the coin stays.
TEST(TilemapThings, UndoDuringADragDropsTheDragOnly) {
  ThingsPane pane;
  TilemapDocument& d = pane.view.document;
  pane.drag({{1, 1}});
  pane.key(kKeyCharacter, 'm');
  pane.sendCell(kEventPointerDown, 1, 1);
  pane.sendCell(kEventPointerDrag, 4, 4);
  pane.key(kKeyCharacter, 'z', kModPrimary);
  EXPECT_FALSE(pane.view.editing());
  EXPECT_EQ(things(d), "coin@1,1");
  // The release arrives after its drag was dropped, so it must not move the coin to 4,4.
  pane.sendCell(kEventPointerUp, 4, 4);
  EXPECT_EQ(things(d), "coin@1,1");
  // A stroke cancelled by the pointer puts nothing down.
  pane.key(kKeyCharacter, 'b');
  pane.sendCell(kEventPointerDown, 5, 0);
  pane.sendCell(kEventPointerDrag, 5, 3);
  pane.sendCell(kEventPointerCancel, 5, 3);
  EXPECT_EQ(things(d), "coin@1,1");
}

// The coin cut from 0,0 is to land at 4,5, the cell last hovered. Pasting leaves it pending with
// the selection tool chosen, and Return puts it down.
TEST(TilemapThings, CutAndPasteFollowThePointer) {
  ThingsPane pane;
  TilemapDocument& d = pane.view.document;
  pane.drag({{0, 0}});
  pane.view.canvasCommand(2);
  EXPECT_EQ(d.selectedThings.size(), 1u);
  pane.view.canvasCommand(8);
  EXPECT_EQ(things(d), "");
  pane.sendCell(kEventHover, 4, 5);
  pane.view.canvasCommand(9);
  EXPECT_TRUE(d.pasting);
  EXPECT_EQ(d.tool, 5);
  EXPECT_TRUE(pane.key(kKeyReturn));
  EXPECT_EQ(things(d), "coin@4,5");
}

}  // namespace
}  // namespace klu::tilemap::testing
