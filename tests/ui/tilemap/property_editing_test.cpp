// The properties panel of the selected things: its rows and notes, values
// typed and toggled, keys named and renamed with their refusals, and links
// picked on the map, each change one step with its undo label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

using klu::sprite::testing::elementNamed;

// A map pane with three chests in row 1, at columns 1, 3 and 5, and no undo steps. The helpers run
// a frame after each change, so a test reads the panel as laid out after that change.
struct PropsPane : MapPane {
  PropsPane() {
    load(6, 8);
    TilemapDocument& d = view.document;
    d.addKind("chest", "chest", 0);
    d.addKind("door", "door", 0);
    view.setThingsLayer(true);
    for (const CellPosition& c : {CellPosition{1, 1}, CellPosition{1, 3}, CellPosition{1, 5}}) {
      // The kind is set after setThingsLayer, because switching to that layer can choose a current
      // kind itself.
      d.currentKind = "chest";
      sendCell(kEventPointerDown, c.row, c.column);
      sendCell(kEventPointerUp, c.row, c.column);
    }
    // Dropping the steps of the setup lets tests count undo steps from zero.
    d.undoSteps.clear();
    frame();
  }
  // The old selection is cleared first and the cells are then added one at a time, so the panel
  // ends up showing exactly these things.
  void select(const std::vector<CellPosition>& cells) {
    view.document.clearThingSelection();
    for (const CellPosition& c : cells) view.document.selectThing(c.row, c.column, true);
    view.refresh();
    frame();
  }
  // The frame comes first so that the lookup sees the current layout. Use the result before the
  // next frame, which may lay the elements out again; null means there is no such element.
  const Element* element(const std::string& id) {
    frame();
    return elementNamed(view, id.c_str());
  }
  // True means only that the element was found; what onAction returned is not passed on.
  bool press(const std::string& id) {
    const Element* e = element(id);
    if (!e) return false;
    // onAction takes a reference and may change the elements while it runs, so it gets a copy that
    // does not live among them.
    const Element copy = *e;
    view.onAction(copy, 0);
    frame();
    return true;
  }
  void type(const char* text, int how = 0) {
    view.onTextInput(text, how);
    frame();
  }
  // Gives the value as JSON, so a text comes with its quotes and an empty one is two quotes. A
  // missing thing and a missing key both give "-".
  std::string value(int row, int column, const char* key) const {
    const ThingBody* t = view.document.thingAt(row, column);
    const Property* p = t ? t->findProperty(key) : nullptr;
    return p ? p->json : "-";
  }
};

TEST(PropertiesPanel, ARowSaysHowManyHaveTheKeyAndWhenValuesDiffer) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeNumberProperty("gold", "5"), kStepSet));
  pane.select({{1, 1}, {1, 3}});
  const Element* key = pane.element("tilemap.prop.gold.key");
  ASSERT_NE(key, nullptr);
  // Of the two selected chests only the one at (1, 1) has the key.
  EXPECT_STREQ(pane.view.elements.text(key->valueText), "1 of 2");
  const Element* value = pane.element("tilemap.prop.gold.value");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(pane.view.elements.text(value->valueText), "5");
  // Two things selected: no code hint.
  EXPECT_EQ(pane.element("tilemap.props.code"), nullptr);
  // 5.0 equals 5 as a number but still counts as a different value, so the row says mixed.
  ASSERT_TRUE(d.setProperty({{1, 3}}, makeNumberProperty("gold", "5.0"), kStepSet));
  // The document was changed directly, not through the panel, so the view is refreshed by hand.
  pane.view.refresh();
  EXPECT_STREQ(pane.view.elements.text(pane.element("tilemap.prop.gold.value")->valueText), "mixed");
  // One thing without properties: the empty note, Add Property and the hint with its cell.
  pane.select({{1, 5}});
  EXPECT_NE(pane.element("tilemap.props.empty"), nullptr);
  EXPECT_NE(pane.element("tilemap.prop.add"), nullptr);
  const Element* hint = pane.element("tilemap.props.code");
  ASSERT_NE(hint, nullptr);
  EXPECT_STREQ(pane.view.elements.text(hint->label), "Code reads them: map.props(1, 5)");
}

TEST(PropertyEditing, TypedNumbersAreNormalisedAndRefusedTextShowsUnderTheRow) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}, {1, 3}}, makeNumberProperty("gold", "1"), kStepSet));
  // With the setup's step gone, the count at the end covers only what was typed.
  d.undoSteps.clear();
  pane.select({{1, 1}, {1, 3}});
  ASSERT_TRUE(pane.press("tilemap.prop.gold.value"));
  // A request other than zero shows that the press asked for text input.
  EXPECT_NE(pane.view.textRequest, 0u);
  // Leading zeros are dropped and both holders get the number: 007 is stored as 7, in one step
  // whose label counts two things.
  pane.type("007");
  EXPECT_EQ(pane.value(1, 1, "gold"), "7");
  EXPECT_EQ(pane.value(1, 3, "gold"), "7");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Set “gold” on 2 Things");
  ASSERT_TRUE(pane.press("tilemap.prop.gold.value"));
  // Refused text leaves the old 7 in place and files the problem under the key, which is how the
  // message finds its row.
  pane.type("abc");
  EXPECT_EQ(pane.value(1, 1, "gold"), "7");
  EXPECT_EQ(pane.view.propertyProblem, kNotANumber);
  EXPECT_EQ(pane.view.propertyProblemKey, "gold");
  EXPECT_STREQ(keyProblemMessage(pane.view.propertyProblem), "Type a number.");
  // Starting to edit that value again clears the refusal; blanks change nothing.
  ASSERT_TRUE(pane.press("tilemap.prop.gold.value"));
  EXPECT_EQ(pane.view.propertyProblem, 0);
  pane.type("   ");
  EXPECT_EQ(pane.view.propertyProblem, 0);
  // Only 007 left a step; neither the refused text nor the blanks did.
  EXPECT_EQ(d.undoSteps.size(), 1u);
}

TEST(PropertyEditing, TextKeepsItsSpacesAndYesNoTogglesEveryHolderInOneStep) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeTextProperty("say", "hi"), kStepSet));
  // The two holders start with different values, so the first press cannot simply flip each one:
  // it sets both to true, and the second press sets both to false.
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeYesNoProperty("open", true), kStepSet));
  ASSERT_TRUE(d.setProperty({{1, 3}}, makeYesNoProperty("open", false), kStepSet));
  pane.select({{1, 1}, {1, 3}});
  ASSERT_TRUE(pane.press("tilemap.prop.say.value"));
  pane.type("  hello  ");
  EXPECT_EQ(d.thingAt(1, 1)->findProperty("say")->text, "  hello  ");
  // Setup and text editing have already left steps, so the two toggles are counted from here.
  const size_t steps = d.undoSteps.size();
  ASSERT_TRUE(pane.press("tilemap.prop.open.value"));
  EXPECT_EQ(pane.value(1, 1, "open"), "true");
  EXPECT_EQ(pane.value(1, 3, "open"), "true");
  ASSERT_TRUE(pane.press("tilemap.prop.open.value"));
  EXPECT_EQ(pane.value(1, 1, "open"), "false");
  EXPECT_EQ(pane.value(1, 3, "open"), "false");
  EXPECT_EQ(d.undoSteps.size(), steps + 2);
  ASSERT_TRUE(pane.press("tilemap.prop.open.remove"));
  EXPECT_EQ(pane.value(1, 1, "open"), "-");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Remove “open” from 2 Things");
}

TEST(PropertyEditing, NamingANewKeyTrimsItRefusesOwnKeysAndOpensTheValue) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  // No chest has a property yet, which is why there are no keys to offer in a menu.
  pane.select({{1, 1}, {1, 3}});
  // Nothing to offer: Add Property names a new key at once.
  ASSERT_TRUE(pane.press("tilemap.prop.add"));
  EXPECT_EQ(pane.view.propertyEditMode, PropertyEditMode::NamingKey);
  EXPECT_NE(pane.view.textRequest, 0u);
  pane.type("row");
  // After a refusal the naming stays open: the mode and the typed text are kept and input is still
  // requested, so the key can be corrected.
  EXPECT_EQ(pane.view.propertyProblem, uint8_t(KeyProblem::Reserved));
  EXPECT_EQ(pane.view.propertyEditMode, PropertyEditMode::NamingKey);
  EXPECT_EQ(pane.view.newKeyText, "row");
  EXPECT_NE(pane.view.textRequest, 0u);
  // With 1 as the second argument the same refused key ends the naming instead, and nothing is
  // added.
  pane.type("row", 1);
  EXPECT_EQ(pane.view.propertyEditMode, PropertyEditMode::Idle);
  EXPECT_EQ(pane.value(1, 1, "row"), "-");
  ASSERT_TRUE(pane.press("tilemap.prop.add"));
  pane.type(" hp ");
  // The spaces around hp are gone, and both things get the key with an empty text as its value.
  EXPECT_EQ(pane.value(1, 1, "hp"), "\"\"");
  EXPECT_EQ(pane.value(1, 3, "hp"), "\"\"");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Add Property “hp”");
  // The next layout starts editing the new key's value.
  EXPECT_EQ(pane.view.propertyEditMode, PropertyEditMode::EditingValue);
  EXPECT_EQ(pane.view.propertyEditKey, "hp");
  // The new property is a text, so the 9 is stored as text and not as a number.
  pane.type("9");
  EXPECT_EQ(d.thingAt(1, 3)->findProperty("hp")->text, "9");
}

TEST(PropertyEditing, RenamingToAKeyAHolderHasIsRefusedUnderTheRow) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeTextProperty("a", "x"), kStepSet));
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeTextProperty("b", "y"), kStepSet));
  pane.select({{1, 1}});
  // The press on the key button chooses the property that the following menu command works on, so
  // it comes before each 5100.
  ASSERT_TRUE(pane.press("tilemap.prop.a.key"));
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5100));
  EXPECT_EQ(pane.view.propertyEditMode, PropertyEditMode::RenamingKey);
  pane.type("b", 1);
  // The same thing already holds b. The problem is filed under a, the row being renamed, not under
  // the key that is in the way.
  EXPECT_EQ(pane.view.propertyProblem, uint8_t(KeyProblem::Taken));
  EXPECT_EQ(pane.view.propertyProblemKey, "a");
  EXPECT_STREQ(keyProblemMessage(pane.view.propertyProblem), "This thing already has this key.");
  const size_t steps = d.undoSteps.size();
  ASSERT_TRUE(pane.press("tilemap.prop.a.key"));
  pane.view.onPropertyMenuCommand(5100);
  // Renaming a key to its own name is accepted silently and leaves no undo step.
  pane.type("a");
  EXPECT_EQ(d.undoSteps.size(), steps);
  ASSERT_TRUE(pane.press("tilemap.prop.a.key"));
  pane.view.onPropertyMenuCommand(5100);
  pane.type("c");
  // The value moves along with the key: x was stored under a and is now under c.
  EXPECT_EQ(pane.value(1, 1, "c"), "\"x\"");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Rename Property “a”");
}

TEST(PropertyEditing, TheStatusLineSaysHowToPickTheLinkTargetUntilItIsPicked) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeLinkProperty("door", 0, 0), kStepSet));
  pane.select({{1, 1}});
  // Joins the drawn texts with bars into one string, so a check can search them all and print them
  // when it fails.
  auto status = [&] {
    std::string all;
    for (const std::string& t : klu::sprite::testing::texts(pane.frame(), 24)) all += t + "|";
    return all;
  };
  ASSERT_TRUE(pane.press("tilemap.prop.door.value"));
  ASSERT_TRUE(pane.view.onPropertyMenuCommand(5103));
  pane.frame();
  EXPECT_NE(status().find("Click the thing or cell for door · Esc cancels"), std::string::npos) << status();
  // The result shows that the view used the key; the prompt must then be gone from the next frame.
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_EQ(status().find("Click the thing"), std::string::npos) << "picking ended: " << status();
}

TEST(PropertyEditing, ARightClickOnAPropertyRowOpensItsKeyMenuAtThePointer) {
  PropsPane pane;
  ASSERT_TRUE(pane.view.document.setProperty({{1, 1}}, makeNumberProperty("hp", "3"), kStepSet));
  pane.select({{1, 1}});
  const Element* value = pane.element("tilemap.prop.hp.value");
  ASSERT_NE(value, nullptr);
  // The point lies just inside the value's left edge at half its height, so the click lands on the
  // value and not on the key button, and the key menu must open all the same.
  const float x = value->rect.left + 3, y = (value->rect.top + value->rect.bottom) / 2;
  KLUEvent click{};
  click.type = kEventSecondaryPress;
  click.x = x;
  click.y = y;
  ASSERT_TRUE(pane.view.handleEvent(&click));
  const KLUFrame* f = pane.frame();
  ASSERT_NE(f, nullptr);
  ASSERT_GE(f->menuRowCount, 1u);
  EXPECT_STREQ(f->menuRows[0].label, "Rename…");
  EXPECT_FLOAT_EQ(f->menuX, x);
  EXPECT_FLOAT_EQ(f->menuY, y);
  // The right click has to set menuKey itself, since no key button was pressed; the command below
  // relies on it.
  EXPECT_EQ(pane.view.menuKey, "hp");
  // Its rows work as the key button's: Remove Property takes the key off.
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5102));
  EXPECT_EQ(pane.value(1, 1, "hp"), "-");
}

TEST(PropertyEditing, PickOnMapLinksEveryHolderInOneStepAndClearUnlinks) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}, {1, 3}, {1, 5}}, makeLinkProperty("to", 0, 0), kStepSet));
  d.undoSteps.clear();
  pane.select({{1, 1}, {1, 3}, {1, 5}});
  ASSERT_TRUE(pane.press("tilemap.prop.to.value"));
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5103));
  EXPECT_TRUE(pane.view.linkPicking);
  // Changing the selection meanwhile does not change which things get the link.
  pane.select({{1, 1}});
  // The pick is a press and release on (4, 6), an empty cell, and the link stores that row and
  // column.
  pane.sendCell(kEventPointerDown, 4, 6);
  pane.sendCell(kEventPointerUp, 4, 6);
  EXPECT_FALSE(pane.view.linkPicking);
  for (int c : {1, 3, 5}) {
    const Property* p = d.thingAt(1, c)->findProperty("to");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->linkRow, 4);
    EXPECT_EQ(p->linkColumn, 6);
  }
  // Three things were linked by one pick, yet a single undo takes it back.
  EXPECT_EQ(d.undoSteps.size(), 1u);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Link “to”");
  // Escape while picking ends it with nothing recorded.
  ASSERT_TRUE(pane.press("tilemap.prop.to.value"));
  pane.view.onPropertyMenuCommand(5103);
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_FALSE(pane.view.linkPicking);
  EXPECT_EQ(d.undoSteps.size(), 1u);
  ASSERT_TRUE(pane.press("tilemap.prop.to.value"));
  pane.view.onPropertyMenuCommand(5105);
  // Since the selection was narrowed to (1, 1) above, clearing takes the link off that chest only
  // and (1, 3) keeps its own.
  EXPECT_EQ(pane.value(1, 1, "to"), "-");
  EXPECT_NE(pane.value(1, 3, "to"), "-");
}

TEST(PropertyEditing, AddPropertyOffersKeysOfTheSameKindsAndAddToAllCopiesTheFirst) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  // The third chest is not selected, but it is of the same kind as the selected ones, so its key
  // is offered to them.
  ASSERT_TRUE(d.setProperty({{1, 5}}, makeNumberProperty("gold", "3"), kStepSet));
  pane.select({{1, 1}, {1, 3}});
  ASSERT_TRUE(pane.press("tilemap.prop.add"));
  ASSERT_EQ(pane.view.addMenuKeys.size(), 1u);
  EXPECT_EQ(pane.view.addMenuKeys[0], "gold");
  const KLUFrame* f = pane.frame();
  ASSERT_NE(f, nullptr);
  ASSERT_GE(f->menuRowCount, 1u);
  EXPECT_STREQ(f->menuRows[0].label, "gold · on 1 × chest");
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5200));
  // Command 5200 takes the first offered key. The things get it as a number starting at 0; the 3
  // on the other chest is not copied.
  EXPECT_EQ(pane.value(1, 1, "gold"), "0");
  EXPECT_EQ(pane.value(1, 3, "gold"), "0");
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeNumberProperty("gold", "8"), kStepSet));
  // This leaves gold on (1, 1) alone with the value 8, so the copy to (1, 3) can come from nowhere
  // else.
  ASSERT_TRUE(d.removeProperty({{1, 3}}, "gold", kStepRemoveProperty));
  pane.select({{1, 1}, {1, 3}});
  ASSERT_TRUE(pane.press("tilemap.prop.gold.key"));
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5101));
  EXPECT_EQ(pane.value(1, 3, "gold"), "8");
}

}  // namespace
}  // namespace klu::tilemap::testing

namespace klu::tilemap::testing {
namespace {

TEST(PropertyEditing, ChangingATypeThatLosesAValueAsksFirst) {
  PropsPane pane;
  TilemapDocument& d = pane.view.document;
  ASSERT_TRUE(d.setProperty({{1, 1}}, makeTextProperty("hp", "hello"), kStepSet));
  ASSERT_TRUE(d.setProperty({{1, 3}}, makeTextProperty("n", "12"), kStepSet));
  pane.select({{1, 3}});
  ASSERT_TRUE(pane.press("tilemap.prop.n.type"));
  // The text 12 reads as a number, so nothing is lost and the type changes without a question.
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5001));
  EXPECT_EQ(pane.value(1, 3, "n"), "12");
  EXPECT_EQ(d.thingAt(1, 3)->findProperty("n")->type, PropertyType::Number);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Change Type of “n”");
  pane.select({{1, 1}});
  ASSERT_TRUE(pane.press("tilemap.prop.hp.type"));
  // hello is no number, so the command is handled but the value stays, and a menu headed by the
  // question opens instead.
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5001));
  EXPECT_EQ(pane.value(1, 1, "hp"), "\"hello\"");
  const KLUFrame* f = pane.frame();
  ASSERT_EQ(f->menuRowCount, 4u);
  EXPECT_STREQ(f->menuRows[0].label, "Clear the value of “hp”?");
  // Command 5107 declines and keeps the text. The type change must then be started again before
  // 5106 can accept it, which replaces the text with 0.
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5107));
  EXPECT_EQ(pane.value(1, 1, "hp"), "\"hello\"");
  ASSERT_TRUE(pane.press("tilemap.prop.hp.type"));
  pane.view.onPropertyMenuCommand(5001);
  EXPECT_TRUE(pane.view.onPropertyMenuCommand(5106));
  EXPECT_EQ(pane.value(1, 1, "hp"), "0");
  // Thing or Cell replaces the values only when a cell is picked; Escape leaves them.
  ASSERT_TRUE(pane.press("tilemap.prop.hp.type"));
  // This type needs a target, so the command starts picking on the map and changes no value yet.
  pane.view.onPropertyMenuCommand(5003);
  EXPECT_TRUE(pane.view.linkPicking);
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_EQ(pane.value(1, 1, "hp"), "0");
}

}  // namespace
}  // namespace klu::tilemap::testing
