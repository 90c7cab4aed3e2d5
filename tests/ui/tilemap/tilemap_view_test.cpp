// The tilemap pane driven by pointer records and keys: the map's cells
// after each stroke, the stamp picked in the tileset, selections lifted
// and moved, the Resize Map sheet, the layout's sizes and the textures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

using klu::sprite::testing::elementNamed;

// A press paints its cell at once, and a single move to column 9 must fill the cells it skipped.
// The whole stroke is one undo step. The second pane checks a line that is steeper than it is
// wide.
TEST(TilemapPane, APencilMoveFillsTheLineFromTheLastCell) {
  MapPane pane;
  pane.load(4, 10);
  pane.sendCell(kEventPointerDown, 2, 2);
  EXPECT_EQ(pane.cells(), ". . . . . . . . . ./. . . . . . . . . ./. . 0,0 . . . . . . ./. . . . . . . . . .");
  pane.sendCell(kEventPointerDrag, 2, 9);
  pane.sendCell(kEventPointerUp, 2, 9);
  EXPECT_EQ(pane.cells(),
            ". . . . . . . . . ./. . . . . . . . . ./. . 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0/. . . . . . . . . .");
  EXPECT_EQ(pane.view.document.undoSteps.size(), 1u);
  EXPECT_FALSE(pane.view.editing());

  MapPane steep;
  steep.load(4, 3);
  steep.sendCell(kEventPointerDown, 0, 0);
  steep.sendCell(kEventPointerDrag, 3, 1);
  steep.sendCell(kEventPointerUp, 3, 1);
  // 1/3 rounds to 0 and 2/3 to 1.
  EXPECT_EQ(steep.cells(), "0,0 . ./0,0 . ./. 0,0 ./. 0,0 .");
}

// Runs four tools over the same prepared map. Fill takes the eight empty cells and stops at the
// painted row; the rectangle ending at 5,9 is cut to the map, leaving rows 1 to 2 and columns 2 to
// 3.
TEST(TilemapPane, EachToolPaintsAsItsStrokeSays) {
  struct Case {
    const char* name;
    unsigned tool;
    std::vector<std::pair<int, int>> cells;
    const char* after;
  };
  // A 3 x 4 map whose top row holds tile (1, 0) before each case.
  const Case cases[] = {
      {"eraser line", 1, {{0, 0}, {0, 2}}, ". . . 1,0/. . . ./. . . ."},
      {"fill at each new cell only", 2, {{2, 0}}, "1,0 1,0 1,0 1,0/0,0 0,0 0,0 0,0/0,0 0,0 0,0 0,0"},
      {"rectangle past the edge", 3, {{1, 2}, {5, 9}}, "1,0 1,0 1,0 1,0/. . 0,0 0,0/. . 0,0 0,0"},
      {"eyedropper paints nothing", 4, {{0, 1}, {2, 2}}, "1,0 1,0 1,0 1,0/. . . ./. . . ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPane pane;
    pane.load(3, 4);
    // The top row is painted with another tile than the one the case uses, so the result shows
    // which cells the tool touched.
    pane.view.document.stampColumn = 1;
    pane.view.setTool(0);
    pane.drag({{0, 0}, {0, 3}});
    pane.view.document.stampColumn = 0;
    pane.view.setTool(c.tool);
    pane.drag(c.cells);
    EXPECT_EQ(pane.cells(), c.after);
    // Preparing the row is one step and the tool's stroke a second; the eyedropper changes no cell
    // and adds none.
    EXPECT_EQ(pane.view.document.undoSteps.size(), c.tool == 4 ? 1u : 2u);
    EXPECT_TRUE(pane.view.rectPreview.empty());
  }
}

// The cell is painted with tile 2,3 and the stamp set back to 0,0, so the values found at the end
// can come from the eyedropper alone.
TEST(TilemapPane, TheEyedropperTakesTheTileAsTheStamp) {
  MapPane pane;
  pane.load(3, 4);
  pane.view.document.stampColumn = 2;
  pane.view.document.stampRow = 3;
  pane.drag({{1, 1}});
  pane.view.setTool(4);
  pane.view.document.stampColumn = 0;
  pane.view.document.stampRow = 0;
  pane.drag({{1, 1}});
  EXPECT_EQ(pane.view.document.stampColumn, 2);
  EXPECT_EQ(pane.view.document.stampRow, 3);
}

// Undo with the button still down throws away the open stroke and leaves the finished one. A
// second undo then takes back the finished one, and with Shift it returns.
TEST(TilemapPane, UndoDuringAStrokeTakesBackOnlyThatStroke) {
  MapPane pane;
  pane.load(2, 4);
  pane.drag({{0, 0}});
  pane.sendCell(kEventPointerDown, 1, 0);
  pane.sendCell(kEventPointerDrag, 1, 3);
  EXPECT_TRUE(pane.view.editing());
  EXPECT_TRUE(pane.key(kKeyCharacter, 'z', kModPrimary));
  EXPECT_FALSE(pane.view.editing());
  EXPECT_EQ(pane.cells(), "0,0 . . ./. . . .");
  // The stroke is already gone, so its late release must not record a step.
  pane.sendCell(kEventPointerUp, 1, 3);
  EXPECT_EQ(pane.view.document.undoSteps.size(), 1u);
  pane.key(kKeyCharacter, 'z', kModPrimary);
  EXPECT_EQ(pane.cells(), ". . . ./. . . .");
  pane.key(kKeyCharacter, 'Z', kModPrimary | kModShift);
  EXPECT_EQ(pane.cells(), "0,0 . . ./. . . .");
}

// A cancel takes back cells that were already painted during the stroke and leaves no undo step
// behind.
TEST(TilemapPane, ACancelledStrokeLeavesTheMapAsItWas) {
  MapPane pane;
  pane.load(2, 3);
  pane.sendCell(kEventPointerDown, 0, 0);
  pane.sendCell(kEventPointerDrag, 0, 2);
  pane.sendCell(kEventPointerCancel, 0, 2);
  EXPECT_EQ(pane.cells(), ". . ./. . .");
  EXPECT_TRUE(pane.view.document.undoSteps.empty());
}

// The drag runs from the lower right tile to the upper left one, and the stamp still starts at the
// smaller column and row: columns 1 to 3 make a width of 3, rows 2 to 5 a height of 4. Picking a
// stamp also swaps the eraser for the pencil, without an undo step.
TEST(TilemapPane, DraggingOverTheTilesetPicksAStampAndLeavesTheEraser) {
  MapPane pane;
  pane.load(4, 4, 4, 6);
  pane.view.setTool(1);
  ASSERT_GT(pane.view.tilesetRect.right, pane.view.tilesetRect.left);
  pane.sendTile(kEventPointerDown, 3, 5);
  pane.sendTile(kEventPointerDrag, 1, 2);
  pane.sendTile(kEventPointerUp, 1, 2);
  const TilemapDocument& d = pane.view.document;
  EXPECT_EQ(d.stampColumn, 1);
  EXPECT_EQ(d.stampRow, 2);
  EXPECT_EQ(d.stampWidth, 3);
  EXPECT_EQ(d.stampHeight, 4);
  EXPECT_EQ(d.tool, 0);
  EXPECT_TRUE(d.undoSteps.empty());
  // The stamp is laid out from the stroke's first cell.
  pane.view.document.stampHeight = 1;
  // The stamp is three tiles wide, so the fourth cell starts over with its first tile, 1,2.
  pane.drag({{0, 0}, {0, 3}});
  EXPECT_EQ(pane.cells(), "1,2 2,2 3,2 1,2/. . . ./. . . ./. . . .");
}

// Follows two tiles from selection to floating and back. A press inside the selection lifts it,
// Escape returns it to where it was taken from, and Return writes it down.
TEST(TilemapPane, ALiftedSelectionMovesAndEscapePutsEverythingBack) {
  MapPane pane;
  pane.load(3, 4);
  pane.drag({{0, 0}, {0, 1}});
  const std::string before = pane.cells();
  pane.key(kKeyCharacter, 'm');
  EXPECT_EQ(pane.view.document.tool, 5);
  pane.drag({{0, 0}, {0, 1}});
  EXPECT_FALSE(pane.view.document.selection().empty());
  pane.sendCell(kEventPointerDown, 0, 0);
  EXPECT_TRUE(pane.view.document.floating);
  pane.sendCell(kEventPointerDrag, 2, 2);
  EXPECT_EQ(pane.view.document.floatingRow, 2);
  EXPECT_EQ(pane.view.document.floatingColumn, 2);
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_FALSE(pane.view.document.floating);
  EXPECT_EQ(pane.cells(), before);

  // Dragged, released and written down by Return; arrow keys are a step each.
  pane.sendCell(kEventPointerDown, 0, 0);
  pane.sendCell(kEventPointerDrag, 1, 0);
  pane.sendCell(kEventPointerUp, 1, 0);
  const size_t steps = pane.view.document.undoSteps.size();
  EXPECT_TRUE(pane.key(kKeyRight));
  // The arrow key's move counts as a step of its own. It takes the tiles from column 0 to column 1
  // after the drag brought them to row 1.
  EXPECT_EQ(pane.view.document.undoSteps.size(), steps + 1);
  EXPECT_TRUE(pane.key(kKeyReturn));
  EXPECT_EQ(pane.cells(), ". . . ./. 0,0 0,0 ./. . . .");
  // Nothing floats after Return, so the pane no longer takes the arrow key.
  EXPECT_FALSE(pane.key(kKeyLeft));
}

// Letters choose tools in either case, as 'M' shows, and a letter without a meaning is reported as
// not handled.
TEST(TilemapPane, ToolKeysAndToggles) {
  MapPane pane;
  pane.load(2, 2);
  const std::pair<char, int> keys[] = {{'e', 1}, {'g', 2}, {'u', 3}, {'i', 4}, {'M', 5}, {'b', 0}};
  for (auto [c, tool] : keys) {
    EXPECT_TRUE(pane.key(kKeyCharacter, c));
    EXPECT_EQ(pane.view.document.tool, tool) << c;
  }
  EXPECT_FALSE(pane.key(kKeyCharacter, 'q'));
  pane.key(kKeyCharacter, 't');
  EXPECT_TRUE(pane.view.document.tagMode);
  pane.frame();
  const Element* showTags = elementNamed(pane.view, "tilemap.showTags");
  ASSERT_NE(showTags, nullptr);
  // While tags are being painted they have to be visible, so the switch shows as on and cannot be
  // changed.
  EXPECT_TRUE(showTags->flags & kElementDisabled);
  EXPECT_TRUE(showTags->flags & kElementSelected);
  // A tag swatch turns tag painting on with its tag.
  const Element* swatch = elementNamed(pane.view, "tilemap.tag.5");
  ASSERT_NE(swatch, nullptr);
  pane.view.onAction(*swatch, 0);
  EXPECT_EQ(pane.view.document.currentTag, 5);
  pane.drag({{1, 1}});
  // In this mode the pencil writes the chosen tag into the cell.
  EXPECT_EQ(pane.view.document.cellAt(1, 1).tag, 5);
  const Element* pencil = elementNamed(pane.view, "tilemap.tool.Pencil");
  ASSERT_NE(pencil, nullptr);
  EXPECT_STREQ(pane.view.elements.text(pencil->label), "Pencil (B)");
}

// Covers the sheet from opening to undo: it starts from the map's size, keeps typed columns within
// 1 to 256, holds back presses on the map and resizes in one step.
TEST(TilemapPane, TheResizeSheetClampsTypedNumbersAndResizesAsOneStep) {
  MapPane pane;
  pane.load(12, 20);
  pane.drag({{0, 0}, {0, 19}});
  pane.view.onMenuCommand(205);
  pane.frame();
  EXPECT_TRUE(pane.view.resizeSheetOpen);
  const Element* apply = elementNamed(pane.view, "tilemap.resize.apply");
  ASSERT_NE(apply, nullptr);
  // The sheet opens with the present size, so there is nothing to apply yet.
  EXPECT_TRUE(apply->flags & kElementDisabled);
  const Element* columns = elementNamed(pane.view, "tilemap.resize.columns");
  ASSERT_NE(columns, nullptr);
  EXPECT_STREQ(pane.view.elements.text(columns->valueText), "20");
  struct Typed {
    const char* text;
    int32_t columns;
  };
  // Text that gives no number counts as too small and ends at 1. In " 15x" the blank is skipped
  // and reading stops at the x, which leaves 15.
  for (const Typed& t : {Typed{"300", 256}, Typed{"0", 1}, Typed{"-5", 1}, Typed{"abc", 1}, Typed{" 15x", 15}}) {
    pane.view.resizeField = 0;
    pane.view.onTextInput(t.text, 0);
    EXPECT_EQ(pane.view.resizeColumns, t.columns) << t.text;
  }
  // With 2 as its second argument the input is dropped, and the 15 typed before stays.
  pane.view.onTextInput("40", 2);
  EXPECT_EQ(pane.view.resizeColumns, 15);
  // A press outside the sheet does nothing.
  EXPECT_TRUE(pane.sendCell(kEventPointerDown, 5, 5));
  EXPECT_EQ(pane.view.document.cellAt(5, 5).present, 0);
  const Element* centre = elementNamed(pane.view, "tilemap.resize.anchor.center");
  ASSERT_NE(centre, nullptr);
  pane.view.onAction(*centre, 0);
  pane.frame();
  EXPECT_TRUE(pane.key(kKeyReturn));
  EXPECT_FALSE(pane.view.resizeSheetOpen);
  EXPECT_EQ(pane.view.document.columns, 15);
  EXPECT_EQ(pane.view.document.rows, 12);
  // Seven cells take 28 characters with their blanks, and the 29th begins the eighth cell. The old
  // top row was full across 20 columns, so whichever 15 are kept start with painted cells.
  EXPECT_EQ(pane.cells().substr(0, 29), "0,0 0,0 0,0 0,0 0,0 0,0 0,0 0");
  pane.view.canvasCommand(0);
  EXPECT_EQ(pane.view.document.columns, 20);
  // Undo has to bring back the cut columns with their contents, not just the old width.
  EXPECT_EQ(pane.view.document.cellAt(0, 19).present, 1);
  // Escape closes it without a change.
  pane.view.openResizeSheet();
  // The field is changed directly, so that there is a pending size for Escape to discard.
  pane.view.resizeColumns = 3;
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_FALSE(pane.view.resizeSheetOpen);
  EXPECT_EQ(pane.view.document.columns, 20);
}

// The rows build on each other, as each command acts on the map the one before left: a column is
// added and removed, then a row, then the cell size goes to 8. The last two commands must change
// nothing.
TEST(TilemapPane, MapSettingsRowsChangeTheMap) {
  MapPane pane;
  pane.load(2, 3);
  struct Row {
    int id;
    int32_t rows, columns, cell;
  };
  for (const Row& r : {Row{200, 2, 4, 16}, Row{201, 2, 3, 16}, Row{202, 3, 3, 16}, Row{203, 2, 3, 16},
                       Row{108, 2, 3, 8}, Row{2301, 2, 3, 8}, Row{9000, 2, 3, 8}}) {
    pane.view.onMenuCommand(r.id);
    EXPECT_EQ(pane.view.document.rows, r.rows) << r.id;
    EXPECT_EQ(pane.view.document.columns, r.columns) << r.id;
    EXPECT_EQ(pane.view.document.cellWidth, r.cell) << r.id;
  }
  pane.view.onMenuCommand(300);
  // The map was loaded with the image name "tiles"; this command takes the name off.
  EXPECT_EQ(pane.view.document.image, "");
}

// The side panel is 170 wide below a pane width of 560 and 220 from there on, so the first two
// cases sit on either side of the limit.
TEST(TilemapPane, TheSidebarAndTilesetScaleFollowTheRoomThereIs) {
  struct Case {
    float width;
    float side;
  };
  for (const Case& c : {Case{559, 170}, Case{560, 220}}) {
    MapPane pane(c.width, 600);
    pane.load(4, 4, 1, 1);
    EXPECT_EQ(pane.view.sidePanelRect.width(), c.side) << c.width;
  }
  struct Scale {
    int tilesetColumns;
    float scale;
  };
  // The tiles area of a 560-wide pane is 220 - 24 = 196 pixels wide.
  for (const Scale& s : {Scale{3, 4}, Scale{6, 2}, Scale{13, 196.0f / 208}}) {
    MapPane pane(560, 700);
    pane.load(4, 4, s.tilesetColumns, 1);
    // A tileset of 3 columns is 48 pixels wide and fits four times into 196; 6 columns are 96 wide
    // and fit twice. 13 columns need 208, more than there is, so the scale drops below 1 to the
    // exact ratio.
    EXPECT_FLOAT_EQ(pane.view.tilesetScale, s.scale) << s.tilesetColumns;
  }
}

// Compares one pixel of a cut-out tile with the whole sheet, then asks for textures that do not
// exist, which have to come back as null.
TEST(TilemapPane, TexturesOutsideTheTilesetAreNull) {
  MapPane pane;
  pane.load(2, 2, 4, 6);
  EXPECT_NE(pane.view.texture(kTextureTileset), nullptr);
  const KLUImage* tile = pane.view.texture(kTextureTileBase + 5);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->width, 16);
  EXPECT_EQ(tile->height, 16);
  // Tile 5 is column 1, row 1: its inner pixels are that tile's colour.
  const std::vector<uint8_t> png = tilesetPng(4, 6);
  const uint8_t* rgba = static_cast<const uint8_t*>(tile->pixels);
  const std::vector<uint32_t>& sheet = *pane.view.document.tilesetImage;
  // The sheet is 4 * 16 = 64 pixels wide. Tile 5 starts at 16,16, and 3 further in each way is
  // past its dark edge, so the pixel is at 19,19.
  const uint32_t expected = sheet[size_t(16 + 3) * 64 + 16 + 3];
  // The four bytes are joined by shifts with red on top, so the comparison does not depend on the
  // machine's byte order.
  EXPECT_EQ(uint32_t(rgba[(3 * 16 + 3) * 4]) << 24 | uint32_t(rgba[(3 * 16 + 3) * 4 + 1]) << 16 |
                uint32_t(rgba[(3 * 16 + 3) * 4 + 2]) << 8 | rgba[(3 * 16 + 3) * 4 + 3],
            expected);
  // A 4 x 6 tileset has tiles 0 to 23, so 24 is the first one past the end.
  EXPECT_EQ(pane.view.texture(kTextureTileBase + 24), nullptr);
  EXPECT_EQ(pane.view.texture(0x8003), nullptr);
  // A map loaded from an empty object has no tileset here, so even tile 0 has no texture.
  pane.view.loadText("{}", 2);
  EXPECT_EQ(pane.view.texture(kTextureTileBase), nullptr);
}

// With no file open the canvas, tools and tag swatches have to be left out of the layout. The flag
// is set directly, so a new layout is asked for before the frame.
TEST(TilemapPane, AnEmptyPaneHasOnlyTheHeaderAndTheNewButton) {
  MapPane pane;
  pane.view.noFile = true;
  pane.view.relayout = 1;
  pane.frame();
  EXPECT_NE(elementNamed(pane.view, "tilemap.new"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.canvas"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.tools"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.tag.0"), nullptr);
}

// Four buttons of 88 with three gaps of 8 and 12 at each side make 352 + 24 + 24 = 400, the pane's
// width.
TEST(TilemapPane, TheToolTrayLaysOutFourButtonsARowOnANarrowPane) {
  MapPane pane(400, 720, true);
  pane.load(4, 4);
  Insets tray{1, 400, 400, 0, 0};
  pane.view.setInsets(&tray);
  pane.frame();
  const Element* eraser = elementNamed(pane.view, "tilemap.tool.Eraser");
  const Element* eyedropper = elementNamed(pane.view, "tilemap.tool.Eyedropper");
  ASSERT_NE(eraser, nullptr);
  ASSERT_NE(eyedropper, nullptr);
  EXPECT_EQ(eraser->rect.width(), 88);
  EXPECT_EQ(eraser->rect.height(), 64);
  EXPECT_EQ(eyedropper->rect.left, 12);
  // The eyedropper is the fifth tool and opens the second row: the tray starts at 400, then come
  // 12 of margin and 72 for a 64-high row with its gap of 8.
  EXPECT_EQ(eyedropper->rect.top, 400 + 12 + 72);
  EXPECT_EQ(elementNamed(pane.view, "tilemap.tag.0"), nullptr);
}

}  // namespace
}  // namespace klu::tilemap::testing
