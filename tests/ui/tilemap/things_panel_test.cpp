// The Things panel's counts and buttons, the map's context menu on the
// things layer, the touch Edit bar and the New Kind sheet, driven through
// their elements, menu answers and text input as the shell would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

using klu::sprite::testing::elementNamed;

// A picture of one colour, since the tests depend on its size alone: with 16-pixel cells, 64 x 16
// gives four frames and 16 x 16 gives one.
std::vector<uint8_t> picturePng(int w, int h) {
  std::vector<uint32_t> p(size_t(w) * size_t(h), 0xC04020FFu);
  return encodePng(p.data(), w, h);
}

// A pane on the things layer with a project behind it. With sprites the project holds two pictures
// and the map one kind, "door", drawn with the "coin" sprite. Without them the panel has nothing
// to place and shows its other buttons.
struct PanelPane : MapPane {
  game::Session session;
  explicit PanelPane(bool withSprites = true, float width = 900, bool touch = false) : MapPane(width, 640, touch) {
    load(6, 8);
    if (withSprites) {
      session.putFile("hero.png", picturePng(64, 16));
      session.putFile("coin.png", picturePng(16, 16));
      view.document.addKind("door", "coin", 0);
    }
    view.setProject(&session);
    // Clears the step list after the setup, so the Undo button starts out disabled and labels
    // belong to the test.
    view.document.undoSteps.clear();
    view.setThingsLayer(true);
    frame();
  }
  // Acts on the element with this id as a tap would, and returns false when the current layout has
  // none. It does not look at the disabled flag, so a test can also send an action to a button
  // that is turned off. A frame runs before the lookup and another after the action, so the caller
  // sees the new layout.
  bool press(const char* id) {
    frame();
    const Element* e = elementNamed(view, id);
    if (!e) return false;
    // The action is given a copy, so it does not rely on an entry of the view's own list, which
    // may be laid out anew meanwhile.
    const Element copy = *e;
    view.onAction(copy, 0);
    frame();
    return true;
  }
  // Presses and releases in one cell with the pencil. The kind and the tool stay set afterwards,
  // so a test that needs others sets them again after the last call.
  void place(const char* kind, int row, int column) {
    view.document.currentKind = kind;
    view.setTool(0);
    sendCell(kEventPointerDown, row, column);
    sendCell(kEventPointerUp, row, column);
  }
  // The labels of the pending menu's rows, "-" for a separator, "!" before a disabled row.
  std::vector<std::string> menu() {
    const KLUFrame* f = frame();
    std::vector<std::string> rows;
    // A missing frame counts as a menu without rows, so the result is empty rather than a crash.
    for (uint32_t i = 0; f && i < f->menuRowCount; ++i) {
      const MenuRow& r = f->menuRows[i];
      if (r.flags & kMenuRowSeparator) {
        rows.push_back("-");
        continue;
      }
      std::string label = r.label;
      // A label may carry its shortcut after a tab, as in "Zoom to Fit\tCtrl+0"; the part from the
      // tab on is cut, so the expected lists hold plain names.
      const size_t tab = label.find('\t');
      if (tab != std::string::npos) label.resize(tab);
      rows.push_back(std::string(r.flags & kMenuRowEnabled ? "" : "!") + label);
    }
    return rows;
  }
};

// Four things are placed, then the map shrinks from eight columns to six. The coin at 2,7 drops
// out of the count, which leaves two coins and one door, with the coin first although the door was
// placed first.
TEST(ThingsPanel, CountsTheThingsInsideTheMapAndARowSelectsThem) {
  PanelPane pane;
  pane.place("door", 0, 0);
  pane.place("coin", 1, 1);
  pane.place("coin", 2, 7);
  pane.place("coin", 3, 3);
  TilemapDocument& d = pane.view.document;
  // A resize leaves the coin in column 7 outside the map.
  d.setMapSize(6, 6, 16, 16);
  const std::vector<ThingCount> counts = thingCounts(d);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].name, "coin");
  EXPECT_EQ(counts[0].count, 2u);
  EXPECT_EQ(counts[1].name, "door");
  EXPECT_EQ(counts[1].count, 1u);
  pane.frame();
  const Element* row = elementNamed(pane.view, "tilemap.count.coin");
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(pane.view.elements.text(row->label), "Select All “coin”");
  EXPECT_STREQ(pane.view.elements.text(row->valueText), "2");
  // The row selects the two coins it counted and switches to the selection tool, 5, so they can be
  // moved or deleted at once.
  ASSERT_TRUE(pane.press("tilemap.count.coin"));
  EXPECT_EQ(d.tool, 5);
  ASSERT_EQ(d.selectedThings.size(), 2u);
  for (const CellPosition& c : d.selectedThings) EXPECT_EQ(d.thingAt(c.row, c.column)->kind, "coin");
  // Delete is there while something is selected and removes it as one step.
  ASSERT_TRUE(pane.press("tilemap.things.delete"));
  // The door is the one kind left in the counts, and with the selection gone the Delete button
  // goes too.
  EXPECT_EQ(thingCounts(d).size(), 1u);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Remove 2 Things");
  EXPECT_EQ(elementNamed(pane.view, "tilemap.things.delete"), nullptr);
}

// With no sprite in the project the panel drops the kind list and the New Kind button. Each of the
// two buttons shown instead leaves a request for the shell, told apart by its number and text.
TEST(ThingsPanel, WithoutSpritesItOffersNewSpriteAndAnAssetPack) {
  PanelPane pane(false);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.things.newKind"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.things"), nullptr);
  ASSERT_TRUE(pane.press("tilemap.things.newSprite"));
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(pane.view.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 6);
  EXPECT_STREQ(text, "image");
  ASSERT_TRUE(pane.press("tilemap.things.addPack"));
  ASSERT_TRUE(pane.view.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 14);
  EXPECT_STREQ(text, "file.asset-packs");
}

// A secondary press on a thing selects it first, so the menu's rows act on that thing. The test
// then sends the rows' commands one after another.
TEST(ThingsMenu, OnAThingItSelectsItAndPicksItsKind) {
  PanelPane pane;
  pane.place("door", 2, 3);
  TilemapDocument& d = pane.view.document;
  // A kind other than the door's is made current, so the later change to "door" can be put down to
  // the menu's Pick row.
  d.currentKind = "hero";
  const KLUEvent e = pane.atCell(kEventSecondaryPress, 2, 3);
  ASSERT_TRUE(pane.view.handleEvent(&e));
  EXPECT_TRUE(d.isThingSelected(2, 3));
  // Paste is disabled because the thing clipboard is empty at this point; the Pick and Select All
  // rows are named after the kind under the pointer.
  const std::vector<std::string> expected = {"Cut", "Copy", "!Paste", "Delete", "-", "Select All Things", "Deselect",
                                             "-", "Pick “door” to Place", "Select All “door”", "-", "Show Names",
                                             "Show Tiles Layer"};
  EXPECT_EQ(pane.menu(), expected);
  EXPECT_TRUE(pane.view.onThingsMenuCommand(3006));
  EXPECT_EQ(d.currentKind, "door");
  EXPECT_EQ(d.tool, 0);
  // The order matters: the clipboard has to be filled while the door is still on the map, as 3003
  // removes it.
  EXPECT_TRUE(pane.view.onThingsMenuCommand(3001));
  EXPECT_TRUE(thingClipboard().has);
  EXPECT_TRUE(pane.view.onThingsMenuCommand(3003));
  EXPECT_EQ(d.thingAt(2, 3), nullptr);
  pane.view.onMenuCommand(3009);
  EXPECT_FALSE(d.thingsLayer);
}

// With no things on the map the two rows named after a kind are left out, while the edit rows stay
// in place but disabled.
TEST(ThingsMenu, OnAnEmptyCellWithNothingSelectedThereIsNoPickRow) {
  PanelPane pane;
  const KLUEvent e = pane.atCell(kEventSecondaryPress, 4, 4);
  ASSERT_TRUE(pane.view.handleEvent(&e));
  const std::vector<std::string> expected = {"!Cut", "!Copy", "!Paste", "!Delete", "-", "!Select All Things",
                                             "!Deselect", "-", "Show Names", "Show Tiles Layer"};
  EXPECT_EQ(pane.menu(), expected);
}

// The finger's press, long press and lift are sent as one record whose type changes, so they share
// a position. The thing is selected at the long press, but the menu waits for the lift.
TEST(ThingsMenu, ALongPressSelectsAThingAndOpensTheMenuWhenTheFingerLifts) {
  PanelPane pane(true, 900, true);
  pane.place("door", 1, 1);
  TilemapDocument& d = pane.view.document;
  // Clearing the selection first makes sure that the long press is what selects the door.
  d.clearThingSelection();
  KLUEvent e = pane.atCell(kEventPointerDown, 1, 1);
  e.pointerKind = kPointerTouch;
  ASSERT_TRUE(pane.view.handleEvent(&e));
  e.type = kEventLongPress;
  ASSERT_TRUE(pane.view.handleEvent(&e));
  EXPECT_TRUE(d.isThingSelected(1, 1));
  EXPECT_TRUE(pane.menu().empty());
  e.type = kEventPointerUp;
  ASSERT_TRUE(pane.view.handleEvent(&e));
  EXPECT_FALSE(pane.menu().empty());
  // The same touch must not also act as a stroke that takes the door away.
  EXPECT_NE(d.thingAt(1, 1), nullptr);
}

// Lays the bar out in canvases of several widths. In the 300-wide one the bar runs from 48 to 332
// inside 40 to 340, so its six buttons just fit with 8 pixels on each side. At 200 it falls back
// to two buttons, 92 wide, and at 100 even those do not fit and there is no bar.
TEST(EditBar, ItsButtonsFitThePaneAndFollowTheLayer) {
  struct Case {
    float canvasWidth;
    bool things;
    float width;
    int buttons;
  };
  for (const Case& c : {Case{300, true, 284, 6}, Case{200, true, 92, 2}, Case{100, true, 0, 0},
                        Case{300, false, 232, 5}}) {
    SCOPED_TRACE(c.canvasWidth);
    PanelPane pane(true, 900, true);
    pane.view.document.thingsLayer = c.things;
    // The old elements are cleared and the bar alone is laid out. No frame runs in between, so the
    // canvas area set here is the one the bar is measured against, and the count below sees
    // nothing but its buttons.
    pane.view.elements.clear();
    pane.view.canvasArea = {40, 60, 40 + c.canvasWidth, 500};
    pane.view.layoutEditBar();
    EXPECT_FLOAT_EQ(pane.view.editBarRect.width(), c.width);
    int buttons = 0;
    // Each comparison adds 0 or 1; the group number separates the bar's buttons from other
    // elements.
    for (const Element& e : pane.view.elements) buttons += e.group == 23 && e.kind == kRoleButton;
    EXPECT_EQ(buttons, c.buttons);
    if (c.width > 0) {
      EXPECT_FLOAT_EQ(pane.view.editBarRect.left, 48);
      EXPECT_FLOAT_EQ(pane.view.editBarRect.bottom, 470);
    }
  }
}

// Takes a door through placing, undo, redo and delete with the bar's buttons, checking the
// document after each.
TEST(EditBar, UndoAndDeleteActOnTheThingsLayer) {
  PanelPane pane(true, 900, true);
  TilemapDocument& d = pane.view.document;
  pane.frame();
  const Element* undo = elementNamed(pane.view, "tilemap.undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(undo->flags & kElementDisabled);
  pane.place("door", 2, 2);
  pane.frame();
  // Looked up again, since the label and the flags are those of the newest layout.
  undo = elementNamed(pane.view, "tilemap.undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->flags & kElementDisabled);
  EXPECT_STREQ(pane.view.elements.text(undo->label), "Undo Place Thing");
  ASSERT_TRUE(pane.press("tilemap.undo"));
  EXPECT_EQ(d.thingAt(2, 2), nullptr);
  ASSERT_TRUE(pane.press("tilemap.redo"));
  ASSERT_NE(d.thingAt(2, 2), nullptr);
  // Selected by hand so that the bar's Delete button has something to act on.
  d.selectThing(2, 2, false);
  pane.frame();
  ASSERT_TRUE(pane.press("tilemap.delete"));
  EXPECT_EQ(d.thingAt(2, 2), nullptr);
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Remove Thing");
}

// Fills in the sheet step by step: sprite, frame, name, then Return. The new kind has to carry
// what was chosen, become current and be one undo step.
TEST(NewKindSheet, PreselectsTheCurrentKindsSpriteAndAddsANamedKind) {
  PanelPane pane;
  TilemapDocument& d = pane.view.document;
  // The current kind uses the "hero" sprite, which is the one the sheet has to open with.
  d.addKind("player", "hero", 0);
  d.currentKind = "player";
  ASSERT_TRUE(pane.press("tilemap.things.newKind"));
  ASSERT_TRUE(pane.view.newKindOpen);
  // The cast turns a negative index, meaning no sprite, into a huge number, so this check fails
  // before the index is used.
  ASSERT_LT(size_t(pane.view.newKindSprite), pane.view.newKindSprites.size());
  EXPECT_EQ(pane.view.newKindSprites[size_t(pane.view.newKindSprite)], "hero");
  const Element* add = elementNamed(pane.view, "tilemap.newKind.add");
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->flags & kElementDisabled);
  // hero.png is 64 x 16 on a map of 16-pixel cells: four frames.
  for (int i = 0; i < 5; ++i) pane.press("tilemap.newKind.frameMore");
  EXPECT_EQ(pane.view.newKindFrame, 3);
  EXPECT_TRUE(elementNamed(pane.view, "tilemap.newKind.frameMore")->flags & kElementDisabled);
  // A name that a sprite has is refused; blanks around a name are trimmed.
  ASSERT_TRUE(pane.press("tilemap.newKind.name"));
  // "coin" is the name of a picture in the project, so the Add button has to stay disabled.
  pane.view.onTextInput("coin", 0);
  pane.frame();
  EXPECT_TRUE(elementNamed(pane.view, "tilemap.newKind.add")->flags & kElementDisabled);
  ASSERT_TRUE(pane.press("tilemap.newKind.name"));
  pane.view.onTextInput(" \tguard  ", 1);
  pane.frame();
  EXPECT_EQ(pane.view.newKindName, "guard");
  EXPECT_FALSE(elementNamed(pane.view, "tilemap.newKind.add")->flags & kElementDisabled);
  // Presses outside the sheet are swallowed while it is open.
  const size_t before = d.things.size();
  pane.sendCell(kEventPointerDown, 0, 0);
  pane.sendCell(kEventPointerUp, 0, 0);
  EXPECT_EQ(d.things.size(), before);
  // Return does the work of the Add button, which the valid name has just enabled.
  EXPECT_TRUE(pane.key(kKeyReturn));
  EXPECT_FALSE(pane.view.newKindOpen);
  const ThingKind* guard = d.findKind("guard");
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->sprite, "hero");
  EXPECT_EQ(guard->frame, 3);
  EXPECT_EQ(d.currentKind, "guard");
  EXPECT_EQ(undoLabel(pane.view, false), "Undo Add Kind");
  pane.frame();
  EXPECT_NE(elementNamed(pane.view, "tilemap.thing.guard"), nullptr);
}

// Goes through the sprite menu and then leaves the sheet by Escape, with the number of kinds
// unchanged.
TEST(NewKindSheet, ChoosingASpriteResetsTheFrameAndEscapeClosesWithoutAKind) {
  PanelPane pane;
  TilemapDocument& d = pane.view.document;
  const size_t kinds = d.kinds.size();
  ASSERT_TRUE(pane.press("tilemap.things.newKind"));
  // Asks for the next frame first, so that the reset to 0 after choosing a sprite has something to
  // undo where the sprite has more than one frame.
  pane.press("tilemap.newKind.frameMore");
  ASSERT_TRUE(pane.press("tilemap.newKind.sprite"));
  const std::vector<std::string> rows = pane.menu();
  ASSERT_EQ(rows.size(), pane.view.newKindSprites.size());
  // The menu has a row for each sprite, and command 4001 chooses the one at index 1.
  pane.view.onMenuCommand(4001);
  EXPECT_EQ(pane.view.newKindSprite, 1);
  EXPECT_EQ(pane.view.newKindFrame, 0);
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_FALSE(pane.view.newKindOpen);
  EXPECT_EQ(d.kinds.size(), kinds);
}

}  // namespace
}  // namespace klu::tilemap::testing
