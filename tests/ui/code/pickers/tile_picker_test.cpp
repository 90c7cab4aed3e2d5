// Tiles in the code as a person meets them: the thumbnail before a tile
// tuple, a click on it opening the tile picker over the project's picture, a
// press on a cell or a dragged range writing the tuple, Escape restoring it
// in one step and the arrow keys walking the cells.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Runs the tile picker from chip to written tuple in a view over a small project. The project is a
// base class, so it is built before the view that uses it and destroyed after it. Tests set a
// script, draw a frame, find a chip or cell by id and send events to it, then compare the whole
// text. Chips are named by line and cells by column and row. Sprite tuples hold pixels (x, y,
// width, height), whereas GridMap tuples hold a column and a row, so the same pick is written
// differently for each.
struct Tiles : ::testing::Test, testing::AssetProject {
  testing::ViewFixture f;
  CodeView& v = f.view;
  Tiles() {
    // tiles: 64 x 32, no grid of its own.
    session.putFile("tiles.png", testing::plainPicture(64, 32, 0x336699FFu));
    // The picture is already stored at this point, so the view starts with the complete project.
    v.setProject(&session);
  }
  const KLUFrame* frame() { return v.frame(v.now + 0.016); }
  const Element* element(const std::string& id) {
    for (const Element& e : v.elements)
      if (v.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  // Sends one event and draws nothing, so a test can look at the text in the middle of a drag.
  void pointer(int type, float x, float y, uint32_t modifiers = 0) {
    KLUEvent e = testing::pointer(type, x, y);
    e.modifiers = modifiers;
    v.handleEvent(&e);
  }
  // The frame before the search brings the cell positions up to date; the one after it shows or
  // removes the card.
  bool click(const std::string& id, uint32_t modifiers = 0) {
    frame();
    const Element* e = element(id);
    if (!e) return false;
    const float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    pointer(kEventPointerDown, x, y, modifiers);
    pointer(kEventPointerUp, x, y, modifiers);
    frame();
    return true;
  }
  void press(int key, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e = testing::key(key, modifiers, character);
    v.handleEvent(&e);
    frame();
  }
  std::string label(const std::string& id) {
    const Element* e = element(id);
    return e ? std::string(v.elements.text(e->label)) : "";
  }
};

TEST_F(Tiles, ChipsShowBeforeTuplesOfPlainNumbers) {
  struct Case {
    const char* text;
    // The line that carries the chip, or -1 where no chip may appear.
    int chipLine;
    const char* label;
  } cases[] = {
      {"s = Sprite(\"hero\", tile=(16, 0, 16, 16))", 0, "hero, column 1, row 0"},
      {"grid = GridMap(image=\"tiles\", size=8)\ngrid.set(row=0, column=0, tile = (1, 2))", 1, "tiles, column 1, row 2"},
      {"s = Sprite(\"ghost\", tile=(0, 0, 32, 16))", 0, "ghost, 32 \xC3\x97 16"},
      {"s = Sprite(tile=(0, 0, 32, 16))", 0, "32 \xC3\x97 16"},
      {"TILE = 16\ns = Sprite(\"hero\", tile=(0, TILE, 16, 16))", -1, ""},
      {"level = world.spawn(layer=1, map = GridMap(image=\"tiles\", size=8))\nlevel.map.set(row=0, column=0, "
       "tile=(1, 2))",
       1, "tiles, column 1, row 2"},
      {"level = world.spawn(map=GridMap(tilemap=\"level\"))\nlevel.map.set(row=0, column=0, tile=(3, 0))", 1,
       "hero, column 3, row 0"},
      {"level = world.spawn(map=GridMap(image=\"tiles\"))\nother.map.set(row=0, column=0, tile=(1, 2))", 1, "Column 1, row 2"},
      {"s = Sprite(\"hero\", mytile=(1, 2))", -1, ""},
      {"s = Sprite(\"hero\", tile=(1, 2", -1, ""},
  };
  // The same view takes every script in turn, so chips left over from the previous one would show
  // up here.
  for (const Case& c : cases) {
    v.setText(c.text);
    frame();
    const std::string id = "code.tile." + std::to_string(c.chipLine);
    if (c.chipLine < 0) {
      // There is no id to look for, so the view's own list has to be empty.
      EXPECT_TRUE(v.tileChips.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(label(id), c.label) << c.text;
  }
}

TEST_F(Tiles, TheChipShowsTheTileOfThePicture) {
  // x = 32 with cells 16 wide is column 2, the third cell.
  v.setText("s = Sprite(\"hero\", tile=(32, 0, 16, 16))");
  const KLUFrame* shown = frame();
  const Element* chip = element("code.tile.0");
  ASSERT_NE(chip, nullptr);
  EXPECT_FLOAT_EQ(chip->rect.width(), 2 * v.buffer.layout.advance);
  // Counted instead of noted as a flag, so a tile drawn twice fails too.
  int thumbnails = 0;
  // The width of 14 and the chip's edges separate the thumbnail from other pictures in the frame.
  for (const testing::DrawnPicture& p : testing::picturesOf(*shown))
    if (p.x1 - p.x0 == 14 && p.x0 >= chip->rect.left && p.x1 <= chip->rect.right) {
      // The third cell of hero is blue.
      if (testing::pixelOf(v.texture(p.id), 0, 0) == 0x0000FFFFu) ++thumbnails;
    }
  EXPECT_EQ(thumbnails, 1);
}

TEST_F(Tiles, AClickOnTheChipOpensThePickerAndACellWritesTheTuple) {
  v.setText("s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.0"));
  ASSERT_NE(element("code.tile"), nullptr) << "the picker's card shows";
  // The open card marks the tile already in the code: 16 / 16 is column 1.
  EXPECT_NE(element("code.tile.cell.1.0")->flags & kElementSelected, 0u);
  EXPECT_EQ(label("code.tile.cell.3.0"), "Column 3, row 0");
  EXPECT_EQ(element("code.tile.cell.4.0"), nullptr) << "hero has four columns";
  ASSERT_TRUE(click("code.tile.cell.3.0"));
  // Column 3 is written as pixels, 3 * 16 = 48, and the size stays 16 by 16.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(48, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.cell.0.0"));
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(0, 0, 16, 16))\n");
  press(kKeyEscape);
  EXPECT_EQ(element("code.tile"), nullptr);
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n") << "both writes go back in one step";
  // The picks are not left behind as steps to redo.
  EXPECT_TRUE(v.buffer.history.redoStack.empty());
}

TEST_F(Tiles, ADraggedRangeWritesARectangleAndReturnKeepsIt) {
  v.setText("s = Sprite(\"hero\", tile=(0, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.0"));
  const Element* from = element("code.tile.cell.1.0");
  const Element* to = element("code.tile.cell.2.0");
  ASSERT_TRUE(from && to);
  const float y = (from->rect.top + from->rect.bottom) / 2;
  const float x0 = (from->rect.left + from->rect.right) / 2, x1 = (to->rect.left + to->rect.right) / 2;
  // All positions are worked out before the first event, while the element pointers still belong
  // to the frame just drawn.
  const float farRight = element("code.tile")->rect.right + 40;
  pointer(kEventPointerDown, x0, y);
  pointer(kEventPointerDrag, x1, y);
  // Columns 1 to 2 give x = 16 and a width of 2 * 16 = 32. The text follows the drag before the
  // button is released.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 32, 16))\n");
  pointer(kEventPointerDrag, farRight, y);  // past the grid: the last column
  pointer(kEventPointerUp, farRight, y);
  frame();
  // Clamped to column 3, the range covers three columns, so the width is 48.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 48, 16))\n");
  press(kKeyReturn);
  EXPECT_EQ(element("code.tile"), nullptr);
  press(kKeyCharacter, kModPrimary, 'z');
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(0, 0, 16, 16))\n") << "the drag was one undo step";
}

TEST_F(Tiles, TypingTheTupleOpensThePickerOverAGridMapsCells) {
  testing::setMarked(v, "grid = GridMap(image=\"tiles\", size=8)\ngrid.set(row=1, column=2, tile=|)\n");
  testing::type(v, "(");
  frame();
  ASSERT_NE(element("code.tile"), nullptr);
  // 64 / 8 gives 8 columns and 32 / 8 gives 4 rows, which makes 7.3 the last cell.
  EXPECT_NE(element("code.tile.cell.7.3"), nullptr) << "8-pixel cells over 64 x 32";
  ASSERT_TRUE(click("code.tile.cell.5.2"));
  // The cell goes in as column and row, not as pixels, and the closing parenthesis of the set call
  // is kept.
  EXPECT_EQ(v.text(), "grid = GridMap(image=\"tiles\", size=8)\ngrid.set(row=1, column=2, tile=(5, 2))\n");
  press(kKeyDown);  // opened by typing: the arrow moves the caret and the picker lets go
  EXPECT_EQ(element("code.tile"), nullptr);
}

TEST_F(Tiles, AChipOfAMapSpawnedWithItsEntityOpensThePickerOverItsTileset) {
  // The tuple names no picture. It is reached in steps: level.map leads to the spawn call, its
  // GridMap names a tilemap, and that tilemap names the tileset.
  v.setText("level = world.spawn(layer=1, map=GridMap(tilemap=\"level\"))\nlevel.map.set(row=0, column=0, tile=(1, 0))\n");
  ASSERT_TRUE(click("code.tile.1"));
  ASSERT_NE(element("code.tile"), nullptr) << "the picker's card shows over hero, the tilemap's tileset";
  EXPECT_NE(element("code.tile.cell.1.0")->flags & kElementSelected, 0u);
  ASSERT_TRUE(click("code.tile.cell.2.0"));
  EXPECT_EQ(v.text(), "level = world.spawn(layer=1, map=GridMap(tilemap=\"level\"))\nlevel.map.set(row=0, column=0, tile=(2, 0))\n");
}

TEST_F(Tiles, ShowPickerMakesTheArrowsWalkTheCells) {
  testing::setMarked(v, "s = Sprite(\"hero\", tile=(|0, 0, 16, 16))\n");
  // Opened by this key, the picker takes the arrow keys itself; opened by typing, it leaves them
  // to the caret.
  press(kKeyReturn, kModAlt);
  ASSERT_NE(element("code.tile"), nullptr);
  press(kKeyRight);
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n");
  press(kKeyRight, kModShift);
  // Shift keeps column 1 as the start and extends the range to column 2, doubling the width.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 32, 16))\n");
  press(kKeyRight);
  press(kKeyRight);
  press(kKeyRight);  // clamped at the last column
  // A plain arrow drops the range, so the width is back to 16, and the extra presses stay at
  // column 3.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(48, 0, 16, 16))\n");
}

TEST_F(Tiles, AComputedPartIsNotedAndWrittenOverWithNumbers) {
  v.setText("TILE = 32\ns = Sprite(\"hero\", tile=(TILE, 0, 16, 16), animation=\"run\")\n");
  // Column 26 lies inside the word TILE. A tuple with a name in it gets no chip, so the picker is
  // opened from the keyboard.
  v.buffer.moveCaret({1, 26}, false);
  press(kKeyReturn, kModAlt);
  ASSERT_NE(element("code.tile"), nullptr);
  // TILE is looked up in the script: 32 / 16 is column 2.
  EXPECT_NE(element("code.tile.cell.2.0")->flags & kElementSelected, 0u);
  const KLUFrame* shown = frame();
  EXPECT_TRUE(testing::drawsText(*shown, "x is worked out in code: TILE. Picking writes numbers over it."));
  EXPECT_TRUE(testing::drawsText(*shown, "tile and animation can\xE2\x80\x99t be used together."));
  ASSERT_TRUE(click("code.tile.cell.1.0"));
  // The name in the tuple gives way to 16, while its definition and the animation argument stay
  // untouched.
  EXPECT_EQ(v.text(), "TILE = 32\ns = Sprite(\"hero\", tile=(16, 0, 16, 16), animation=\"run\")\n");
}

TEST_F(Tiles, TheOpenLinkAsksForTheSpriteEditor) {
  v.setText("s = Sprite(\"hero\", tile=(0, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.0"));
  const Element* link = element("code.tile.open");
  ASSERT_NE(link, nullptr);
  const float x = (link->rect.left + link->rect.right) / 2, y = (link->rect.top + link->rect.bottom) / 2;
  pointer(kEventPointerDown, x, y);
  pointer(kEventPointerUp, x, y);
  // Kept from the first frame after the release, since the request is read from the frame itself.
  const KLUFrame* after = frame();
  EXPECT_EQ(after->shellRequestKind, kRequestOpenFile);
  // The script says "hero", but the request carries the file name with its extension.
  EXPECT_STREQ(after->shellRequestText, "hero.png");
  EXPECT_EQ(element("code.tile"), nullptr);
}

// The same view as a touch screen shows it.
struct TouchTiles : Tiles {
  // Switches to touch once the base has set up the project, so the tests inherit the same
  // pictures.
  TouchTiles() { v.setTouch(true); }
};

TEST_F(TouchTiles, ATapOnACellWritesItAndDoneKeepsTheText) {
  v.setText("s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.0"));
  ASSERT_NE(element("code.tile"), nullptr) << "the picker's card shows";
  ASSERT_NE(element("code.tile.done"), nullptr) << "a touch card has Done";
  EXPECT_GE(element("code.tile.done")->rect.height(), 40.0f);
  ASSERT_TRUE(click("code.tile.cell.2.0"));
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(32, 0, 16, 16))\n");
  // Looked up again because the tap before this drew new frames.
  const Element* from = element("code.tile.cell.0.0");
  const Element* to = element("code.tile.cell.1.0");
  ASSERT_TRUE(from && to);
  const float y = (from->rect.top + from->rect.bottom) / 2;
  pointer(kEventPointerDown, (from->rect.left + from->rect.right) / 2, y);
  pointer(kEventPointerDrag, (to->rect.left + to->rect.right) / 2, y);
  pointer(kEventPointerUp, (to->rect.left + to->rect.right) / 2, y);
  frame();
  // The range starts at column 0 and replaces the earlier tap; two cells make the width 32.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(0, 0, 32, 16))\n") << "a finger dragged over two cells";
  ASSERT_TRUE(click("code.tile.done"));
  EXPECT_EQ(element("code.tile"), nullptr) << "Done closes the card";
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(0, 0, 32, 16))\n");
  press(kKeyCharacter, kModPrimary, 'z');
  // The tap and the drag are undone together, back to the tuple from before the card opened.
  EXPECT_EQ(v.text(), "s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n") << "the opening is one undo step";
}

// Guards the other side of the touch test: in a view not set to touch, the card opens without the
// button.
TEST_F(Tiles, TheDesktopCardHasNoDoneButton) {
  v.setText("s = Sprite(\"hero\", tile=(16, 0, 16, 16))\n");
  ASSERT_TRUE(click("code.tile.0"));
  ASSERT_NE(element("code.tile"), nullptr);
  EXPECT_EQ(element("code.tile.done"), nullptr);
}

}  // namespace
}  // namespace klu::code
