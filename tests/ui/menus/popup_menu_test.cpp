/*
 * Drives the popup menu through its row list, layout, hit testing, keys and drawing. A test fills
 * a PopupMenu with openPopupMenu and addPopupRow, sets relayout and runs a frame, which turns the
 * rows into elements whose rectangles, flags and texts are then checked. Keys take another path:
 * menuKey reads and changes the menu's own state, so those tests need no frame between keys. A row
 * is known throughout by its index in the row list, separators and submenu rows included, and -1
 * means no row.
 */
#include "ui/menus/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/test_support/draw_list_text.h"
#include "tests/ui/test_support/test_view.h"
#include "ui/commands/command_table.h"

namespace klu::test {
namespace {

// Its layout and draw hand straight over to the menu functions, so a test can fill the menu and
// read back elements and draw commands without a real window.
class MenuView : public View {
 public:
  PopupMenu menu;
  void layout() override { layoutMenus(*this, menu); }
  void draw(double) override { drawMenus(*this, menu, frameLayer(9, 0, nullptr)); }
};

// Edit-like rows: Undo, Redo (disabled), separator, Cut (checked), Export ▸ [Web, Windows], Close.
void editRows(PopupMenu& m) {
  // The number after the row kind is the level: 0 for the main popup, 1 for the submenu of the row
  // above. Rows 5 and 6 therefore belong to Export at 4, and Close is row 7. A row with a command
  // can leave its shortcut empty, as Undo still shows Ctrl+Z; Cut has command -1 and brings its
  // own text.
  addPopupRow(m, kPopupRowPlain, 0, true, false, commandIndex("edit.undo"), 1, 0, "Undo", "");
  addPopupRow(m, kPopupRowPlain, 0, false, false, commandIndex("edit.redo"), 1, 0, "Redo", "");
  addPopupRow(m, kPopupRowSeparator, 0, true, false, -1, 0, 0, "", "");
  addPopupRow(m, kPopupRowPlain, 0, true, true, -1, 1, 0, "Cut", "Ctrl+X");
  addPopupRow(m, kPopupRowSubmenu, 0, true, false, -1, 0, 0, "Export", "");
  addPopupRow(m, kPopupRowPlain, 1, true, false, commandIndex("file.export-web"), 1, 0, "For the Web…", "");
  addPopupRow(m, kPopupRowPlain, 1, true, false, -1, 1, 0, "For Windows…", "");
  addPopupRow(m, kPopupRowPlain, 0, true, false, -1, 1, 0, "Close", "");
}

struct PopupFixture : ::testing::Test {
  MenuView view;
  void SetUp() override {
    view.attach(192, nullptr);
    view.setSystemDark(0);
    view.setSize(800, 600);
    openPopupMenu(view.menu, 100, 50, 1, 0);
    editRows(view.menu);
    // The menu was filled directly, so the view must be asked for a layout before the frame makes
    // the elements.
    view.relayout = 1;
    view.frame(0);
  }
  // For ids that must exist: indexOf gives -1 for an absent one, which would index outside the
  // list. Absence is checked through indexOf itself.
  const Element& element(const char* id) { return view.elements[view.elements.indexOf(elementId(id))]; }
};

TEST_F(PopupFixture, LayoutAddsThePopupAndItsRowsWithTheirFlagsAndShortcuts) {
  const Element& popup = element("menu.open");
  EXPECT_EQ(popup.kind, kRoleMenu);
  EXPECT_EQ(popup.actions, 0);
  EXPECT_STREQ(view.elements.text(popup.label), "Menu");
  // Width: the widest of 180 and label + 22 + 14 (+ shortcut + 28): "Undo" with "Ctrl+Z" is 28 + 36 + 42 + 28.
  EXPECT_EQ(view.menu.main.width(), 180);
  // Height: 8 + 6 rows of 28 + one separator of 9.
  EXPECT_EQ(view.menu.main.height(), 8 + 5 * 28 + 9);
  // The height counts the five level-0 rows and the separator, 8 + 140 + 9 = 157; the two rows of
  // the closed submenu add nothing.
  EXPECT_EQ(view.menu.main.left, 100);
  const Element& undo = element("menu.row.0");
  EXPECT_EQ(undo.command, kMenuRowCommand);
  EXPECT_EQ(undo.tag, 0);
  EXPECT_EQ(undo.group, kMenuGroup);
  EXPECT_STREQ(view.elements.text(undo.valueText), "Ctrl+Z");
  // The popup's top is 50 and its rows start 4 below. With rows of 28 and a separator of 9, Cut
  // lands at 54 + 28 + 28 + 9 = 119.
  EXPECT_EQ(undo.rect.top, 54);
  EXPECT_EQ(element("menu.row.1").flags, kElementDisabled);
  EXPECT_STREQ(view.elements.text(element("menu.row.1").valueText), "Ctrl+Y");
  EXPECT_EQ(element("menu.row.3").flags, 6u);
  EXPECT_STREQ(view.elements.text(element("menu.row.3").valueText), "Ctrl+X");
  EXPECT_EQ(element("menu.row.3").rect.top, 54 + 2 * 28 + 9);
  // A submenu row has flag 8 while closed; opening it adds 16, which makes the 24 of the next
  // test.
  EXPECT_EQ(element("menu.row.4").flags, 8u);
  EXPECT_EQ(view.elements.indexOf(elementId("menu.row.5")), -1);  // the closed submenu's rows
  ASSERT_EQ(view.menu.separators.count, 1u);
  EXPECT_EQ(view.menu.separators[0].left, 110);
  // The separator's band runs from 110 to 119, and its line is drawn 4 below the top of the band.
  EXPECT_EQ(view.menu.separators[0].y, 54 + 56 + 4);
}

TEST_F(PopupFixture, TheSubmenuOpensBesideItsRowAndKeepsRowIds) {
  // openSubmenu holds the index of the parent row, here Export, not of the submenu's first row.
  view.menu.openSubmenu = 4;
  view.relayout = 1;
  view.frame(1);
  EXPECT_EQ(element("menu.row.4").flags, 24u);
  const Element& sub = element("menu.sub");
  EXPECT_STREQ(view.elements.text(sub.label), "Export");
  EXPECT_EQ(view.menu.sub.left, view.menu.main.right - 4);
  // The submenu has the same 4-point margin above its rows, so starting 4 higher puts its first
  // row level with Export: top 147 - 4 = 143, and row 5 at 147.
  EXPECT_EQ(view.menu.sub.top, element("menu.row.4").rect.top - 4);
  EXPECT_STREQ(view.elements.text(element("menu.row.5").label), "For the Web…");
  EXPECT_EQ(element("menu.row.6").rect.top, view.menu.sub.top + 4 + 28);
  // Near the right edge the submenu opens to the left of the main popup.
  openPopupMenu(view.menu, 560, 50, 1, 0);
  editRows(view.menu);
  view.menu.openSubmenu = 4;
  view.relayout = 1;
  view.frame(2);
  // The main popup spans 560 to 740. A submenu starting at 736 would pass the view's edge at 800,
  // so it flips and overlaps the left side by the same 4 points.
  EXPECT_EQ(view.menu.sub.right, view.menu.main.left + 4);
}

TEST_F(PopupFixture, APopupWiderThanTheViewIsCutAndPlacedFourPointsFromTheLeft) {
  view.setSize(150, 600);
  // The new size alone brings a new layout; relayout is not set here.
  view.frame(3);
  // 150 less 4 points on either side, below the usual minimum of 180.
  EXPECT_EQ(view.menu.main.width(), 142);
  EXPECT_EQ(view.menu.main.left, 4);
  view.setSize(800, 100);  // taller than the view: held at the top margin
  view.frame(4);
  EXPECT_EQ(view.menu.main.top, 4);
}

TEST_F(PopupFixture, RowsAreHitByThePointer) {
  struct Case {
    float x, y;
    const char* id;
  };
  // Redo is disabled yet still hit, so a click on it does not fall through. The two misses lie
  // inside the popup: x 103 is in the margin left of the rows, and y 115 is in the separator's
  // band from 110 to 119.
  const Case cases[] = {{150, 60, "menu.row.0"}, {150, 90, "menu.row.1"}, {150, 125, "menu.row.3"},
                        {103, 60, nullptr},      {150, 115, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    int i = view.elements.hitTest(c.x, c.y, 0, 0);
    if (c.id) {
      ASSERT_GE(i, 0);
      EXPECT_EQ(view.elements[i].id, elementId(c.id));
    } else {
      // A miss may still find an element, such as the popup itself, so it is enough that the
      // element is not a row.
      EXPECT_TRUE(i < 0 || view.elements[i].command != kMenuRowCommand);
    }
  }
}

TEST_F(PopupFixture, KeyboardNavigation) {
  // The steps run in order on one menu, and each starts from the row the one before it left.
  struct Step {
    int key;
    int character;
    int keyboardRow, subKeyboardRow, choose, openBar;
    bool open;
  };
  view.menu.openSubmenu = -1;
  const Step steps[] = {
      {kKeyDown, 0, 0, -1, -1, -1, true},       // first selectable row
      {kKeyDown, 0, 3, -1, -1, -1, true},       // past the disabled row and the separator
      {kKeyUp, 0, 0, -1, -1, -1, true},
      {kKeyUp, 0, 7, -1, -1, -1, true},         // wraps; submenu rows are not at this level
      {kKeyCharacter, 'e', 4, -1, -1, -1, true}, // letters compare without case
      {kKeyCharacter, 'c', 7, -1, -1, -1, true}, // from the row after: Close before Cut
      {kKeyCharacter, 'c', 3, -1, -1, -1, true},
      {kKeyCharacter, 'e', 4, -1, -1, -1, true},
      {kKeyRight, 0, 4, -1, 4, -1, true},       // a submenu row is chosen
      {kKeyLeft, 0, 4, -1, -1, 0, true},        // a menu-bar menu: the previous one
      {kKeyReturn, 0, 4, -1, 4, -1, true},
      {kKeyEscape, 0, -1, -1, -1, -1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key * 1000 + s.character);
    KLUEvent e = keyEvent(s.key);
    e.character = s.character;
    // menuKey only reports a choice and leaves acting on it to the caller. After Right gives
    // choose 4 the submenu is still closed, which is why the next Left moves along the menu bar,
    // from menu 1 to 0, instead of leaving a submenu.
    MenuKeyResult r = menuKey(view.menu, &e, 5);
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.choose, s.choose);
    EXPECT_EQ(r.openBarMenu, s.openBar);
    EXPECT_EQ(bool(view.menu.open), s.open);
    if (s.open) {
      EXPECT_EQ(view.menu.keyboardRow, s.keyboardRow);
    }
  }
  KLUEvent down = keyEvent(kKeyDown);
  EXPECT_FALSE(menuKey(view.menu, &down, 5).handled);  // closed
}

TEST_F(PopupFixture, SubmenuLevelAndClosing) {
  view.menu.openSubmenu = 4;
  view.menu.keyboardRow = 4;
  // With a row set at the submenu level, keys act there: Down goes from 5 to 6 and wraps to 5,
  // without reaching Close at 7.
  view.menu.subKeyboardRow = 5;
  KLUEvent down = keyEvent(kKeyDown);
  menuKey(view.menu, &down, 5);
  EXPECT_EQ(view.menu.subKeyboardRow, 6);
  menuKey(view.menu, &down, 5);
  EXPECT_EQ(view.menu.subKeyboardRow, 5);
  KLUEvent enter = keyEvent(kKeyReturn);
  // The submenu's row is chosen, not Export, although keyboardRow is still 4.
  EXPECT_EQ(menuKey(view.menu, &enter, 5).choose, 5);
  KLUEvent escape = keyEvent(kKeyEscape);
  // Escape leaves one level at a time: the submenu closes first and the main popup stays open.
  menuKey(view.menu, &escape, 5);
  EXPECT_EQ(view.menu.openSubmenu, -1);
  EXPECT_EQ(view.menu.subKeyboardRow, -1);
  EXPECT_TRUE(view.menu.open);
  KLUEvent right = keyEvent(kKeyRight);
  // Undo has no submenu to enter, so Right moves from bar menu 1 to 2. On Export it would report
  // choose 4.
  view.menu.keyboardRow = 0;
  EXPECT_EQ(menuKey(view.menu, &right, 5).openBarMenu, 2);  // the next bar menu
}

// With no keyboard row, a letter looks from the row after a submenu the
// pointer opened, else from the first row.
TEST_F(PopupFixture, LettersStartAfterASubmenuOpenedByThePointer) {
  struct Case {
    int openSubmenu;
    int character;
    int keyboardRow;
  };
  // With the submenu of row 4 open the search starts at 5: 'c' meets Close at 7, 'u' wraps round
  // to Undo at 0, and 'e' goes the whole way round back to Export.
  const Case cases[] = {{4, 'c', 7}, {-1, 'c', 3}, {4, 'u', 0}, {4, 'e', 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.openSubmenu) + " " + char(c.character));
    view.menu.openSubmenu = c.openSubmenu;
    view.menu.keyboardRow = -1;
    // No keyboard row in the submenu means that letters search the main level even while the
    // submenu is open.
    view.menu.subKeyboardRow = -1;
    KLUEvent e = keyEvent(kKeyCharacter);
    e.character = c.character;
    EXPECT_TRUE(menuKey(view.menu, &e, 5).handled);
    EXPECT_EQ(view.menu.keyboardRow, c.keyboardRow);
    EXPECT_EQ(view.menu.subKeyboardRow, -1);
  }
}

TEST(PopupMenu, AllDisabledRowsSelectNothingAndAButtonMenuIgnoresLeft) {
  PopupMenu m;
  // The fourth argument is the index in the menu bar; -1 says the popup belongs to no bar, so Left
  // and Right have no neighbour to open.
  openPopupMenu(m, 0, 0, -1, 1);
  addPopupRow(m, kPopupRowSeparator, 0, true, false, -1, 0, 0, "", "");
  addPopupRow(m, kPopupRowPlain, 0, false, false, -1, 1, 0, "Off", "");
  for (int key : {kKeyDown, kKeyUp, kKeyLeft, kKeyRight, kKeyReturn}) {
    KLUEvent e = keyEvent(key);
    MenuKeyResult r = menuKey(m, &e, 5);
    // An open menu takes these keys even when they do nothing, so they do not reach whatever lies
    // behind it.
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.choose, -1);
    EXPECT_EQ(r.openBarMenu, -1);
  }
  EXPECT_EQ(m.keyboardRow, -1);
  EXPECT_TRUE(m.open);
  // A held menu leaves keys to others, but it still counts as open: the first closeMenu returns
  // true and empties the rows, and the second finds nothing to close.
  m.held = 1;
  KLUEvent down = keyEvent(kKeyDown);
  EXPECT_FALSE(menuKey(m, &down, 5).handled);
  EXPECT_TRUE(closeMenu(m));
  EXPECT_FALSE(closeMenu(m));
  EXPECT_EQ(m.rows.count, 0u);
}

TEST(PopupMenu, LongTextsAreCutWithoutSplittingACharacter) {
  PopupMenu m;
  std::string label(126, 'a');
  label += "\xc3\xa9\xc3\xa9";  // two 2-byte characters pass the 127 bytes
  addPopupRow(m, kPopupRowPlain, 0, true, false, -1, 1, 0, label.c_str(), "Ctrl+Alt+Shift+Something+Longer");
  // The limit of 127 bytes falls between the two bytes of the first accented character, so the cut
  // moves back to 126.
  EXPECT_EQ(std::strlen(m.rows[0].label), 126u);
  // 5 + 4 + 6 + 10 + 6 = 31 bytes, the whole shortcut.
  EXPECT_EQ(std::strlen(m.rows[0].shortcut), 31u);
}

// The widest row sets the popup's width, so its label is drawn whole, never cut with an ellipsis.
TEST(PopupMenu, TheWidestRowIsDrawnWhole) {
  MenuView view;
  view.attach(192, nullptr);
  view.setSystemDark(0);
  view.setSize(800, 600);
  openPopupMenu(view.menu, 100, 50, -1, 2);
  for (const char* label : {"Update \"Debug\" to This Layout", "Reset \"Debug\""})
    addPopupRow(view.menu, kPopupRowPlain, 0, true, false, -1, 1, 0, label, "");
  view.relayout = 1;
  const std::string text = frameText(*view.frame(0));
  // The longer label is 29 bytes, 203 points, and with 22 + 14 needs 239. Being over 180 shows
  // that the text sets the width here; at the minimum width the search below would prove nothing.
  ASSERT_GT(view.menu.main.width(), 180);
  // A label the row cannot hold is drawn marked "cut", up to its clip.
  EXPECT_EQ(text.find(" cut "), std::string::npos) << text;
}

TEST_F(PopupFixture, DrawingGolden) {
  view.menu.openSubmenu = 4;
  view.menu.keyboardRow = 4;
  view.relayout = 1;
  view.frame(1);
  // The pointer needs the elements of the frame before it to find Undo. The golden then holds a
  // hovered row and a keyboard row at once, with the submenu open.
  KLUEvent hover = pointerEvent(kEventHover, 150, 60);
  view.handleEvent(&hover);
  std::string text = frameText(*view.frame(2));
  expectGolden("popup_menu_light.txt", text);
  view.menu.held = 1;
  // A held menu stays open but adds nothing to the layer.
  EXPECT_EQ(view.frame(3)->layers[0].commandCount, 0u);
}

}  // namespace
}  // namespace klu::test
