// Tile edits: stamps repeating across a stroke, tags, fills, rectangles,
// picking, the floating block and the anchored resize.
#include <gtest/gtest.h>

#include "project/tilemap/tilemap_document.h"
#include "tests/project/tilemap/tilemap_edits_fixture.h"

namespace {

using namespace klu::tilemap;

using tilemap_test::tile;

// The last two arguments of paintStamp are the cell where the stroke began, and the pattern is
// laid out from there. Cells are addressed by row and column, while tile() takes the column first.
// At (6, 6) the offset is one each way, giving column 4 + 1 and row 2 + 1.
TEST(TileEdits, ALargerStampRepeatsFromTheStrokesFirstCell) {
  TilemapDocument map;
  map.stampColumn = 4;
  map.stampRow = 2;
  map.stampWidth = map.stampHeight = 2;
  map.paintStamp(5, 5, 5, 5);
  map.paintStamp(6, 6, 5, 5);
  // One row above the start, the offset -1 has to wrap to 1 in a stamp two rows high, which gives
  // tile row 2 + 1 = 3.
  map.paintStamp(4, 5, 5, 5);
  EXPECT_EQ(map.cellAt(5, 5), tile(4, 2));
  EXPECT_EQ(map.cellAt(6, 6), tile(5, 3));
  EXPECT_EQ(map.cellAt(4, 5), tile(4, 3));
}

TEST(TileEdits, TagsFollowTheirRules) {
  TilemapDocument map;
  // Clearing the tag of a cell that isn't there must not create one.
  map.paintTag(0, 0, 0);
  EXPECT_EQ(map.cellAt(0, 0), TilemapCell{});
  map.paintTag(0, 0, 3);
  // A tag alone makes a cell without a tile, marked by -1 for both tile coordinates. Taking the
  // tag away leaves nothing to keep, so the cell is gone again, whereas a cell with a tile keeps
  // the tile.
  EXPECT_EQ(map.cellAt(0, 0), tile(-1, -1, 3));
  map.paintTag(0, 0, 0);
  EXPECT_EQ(map.cellAt(0, 0), TilemapCell{});
  map.setCell(1, 1, tile(2, 2, 5));
  map.paintTag(1, 1, 0);
  EXPECT_EQ(map.cellAt(1, 1), tile(2, 2));
  map.paintStamp(1, 1, 1, 1);  // painting keeps a present cell's tag
  map.setCell(2, 2, tile(2, 2, 9));
  map.paintStamp(2, 2, 2, 2);
  EXPECT_EQ(map.cellAt(2, 2), tile(0, 0, 9));
}

TEST(TileEdits, FloodFillKeepsToTheSeedsTile) {
  TilemapDocument map;
  map.setMapSize(3, 3, 16, 16);
  // Three equal tiles form a wall across the middle row, cutting the empty cells above it off from
  // those below.
  map.setCell(1, 0, tile(7, 7));
  map.setCell(1, 1, tile(7, 7));
  map.setCell(1, 2, tile(7, 7));
  map.setCell(0, 0, tile(-1, -1, 4));
  map.stampColumn = 2;
  map.floodFill(0, 1);  // an empty seed fills the empty and tag-only cells above the wall
  // Tags play no part in comparing cells with the seed, and the fill leaves the tag 4 where it
  // was.
  EXPECT_EQ(map.cellAt(0, 0), tile(2, 0, 4));
  EXPECT_EQ(map.cellAt(0, 2), tile(2, 0));
  EXPECT_EQ(map.cellAt(2, 0), TilemapCell{});
  EXPECT_EQ(map.cellAt(1, 1), tile(7, 7));
  const std::string before = map.toJson();
  map.floodFill(0, 0);  // the seed already holds the stamp
  EXPECT_EQ(map.toJson(), before);
  map.tagMode = 1;
  map.currentTag = 6;
  map.floodFill(2, 2);  // tag mode on an empty seed does nothing
  EXPECT_EQ(map.toJson(), before);
  // In tag mode the fill spreads over the seed's tile as usual but changes only the tag, so the
  // whole wall gets tag 6 and keeps tile (7, 7).
  map.floodFill(1, 0);
  EXPECT_EQ(map.cellAt(1, 2), tile(7, 7, 6));
}

TEST(TileEdits, RectanglesAreClampedAndAnchoredAtTheirCorner) {
  TilemapDocument map;
  map.stampWidth = 2;
  // The corner is clamped to (0, 0) before the pattern is anchored. Anchored at column -3, a stamp
  // two wide would put its second column at (0, 0).
  map.fillRect(-3, -3, 1, 1);
  EXPECT_EQ(map.cellAt(0, 0), tile(0, 0));
  EXPECT_EQ(map.cellAt(1, 1), tile(1, 0));
  EXPECT_EQ(map.cellAt(2, 2), TilemapCell{});
}

TEST(TileEdits, PickingSetsTheStampAndTheTool) {
  TilemapDocument map;
  map.tool = 2;
  // A cell outside the map changes nothing, while an empty cell inside it still switches the tool
  // to 0.
  map.pickTile(50, 50);
  EXPECT_EQ(map.tool, 2);
  map.pickTile(0, 0);
  EXPECT_EQ(map.tool, 0);
  map.setCell(1, 1, tile(3, 4, 8));
  // Picking takes one tile, so a wider stamp must shrink back to one; the cell's tag is picked as
  // well.
  map.stampWidth = 3;
  map.pickTile(1, 1);
  EXPECT_EQ(map.stampColumn, 3);
  EXPECT_EQ(map.stampRow, 4);
  EXPECT_EQ(map.stampWidth, 1);
  EXPECT_EQ(map.currentTag, 8);
}

TEST(TileEdits, ALiftedBlockMovesAndDropsWithoutErasingBelow) {
  TilemapDocument map;
  map.setCell(0, 0, tile(1, 1));
  map.setCell(5, 6, tile(9, 9));
  // Both corners belong to the selection, so this is a block of two by two with one tile and three
  // empty cells.
  map.setSelection({0, 0, 1, 1});
  map.liftSelection();
  EXPECT_EQ(map.cellAt(0, 0), TilemapCell{});
  map.moveFloating(5, 5);
  map.dropFloating();
  EXPECT_EQ(map.cellAt(5, 5), tile(1, 1));
  EXPECT_EQ(map.cellAt(5, 6), tile(9, 9));  // the block's empty cell leaves it
  // Rows 15 to 16 and columns 15 to 16 make four cells, and all four are copied, though a map of
  // 16 by 16 has no row or column 16.
  map.setSelection({15, 15, 16, 16});
  ASSERT_TRUE(map.copySelection());
  EXPECT_EQ(tileClipboard().cells.size(), 4u);
  map.setSelection({});
  EXPECT_FALSE(map.cutSelection());
}

TEST(TileEdits, SizesAreClamped) {
  TilemapDocument map;
  map.setMapSize(0, 300, 0, 0);
  EXPECT_EQ(map.rows, 1);
  EXPECT_EQ(map.columns, 256);
  EXPECT_EQ(map.cellWidth, 1);
  const size_t steps = map.undoSteps.size();
  // The request is compared after clamping, so asking again for the same out-of-range size changes
  // nothing and adds no undo step.
  map.setMapSize(0, 300, 0, 0);
  EXPECT_EQ(map.undoSteps.size(), steps);
}

TEST(TileEdits, TheAnchorKeepsTheContentInPlace) {
  TilemapDocument map;
  map.setMapSize(10, 10, 16, 16);
  // Each tile records the row and column it was set at, so after a resize a cell shows where its
  // content came from.
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) map.setCell(r, c, tile(c, r));
  map.currentKind = "coin";
  map.placeThing(0, 0);
  // Anchor 4 keeps the content centred: ten more rows and columns move it by five each way, things
  // included.
  map.setMapSize(20, 20, 16, 16, 4);
  EXPECT_EQ(map.cellAt(5, 5), tile(0, 0));
  EXPECT_EQ(map.cellAt(14, 14), tile(9, 9));
  EXPECT_EQ(map.cellAt(4, 4), TilemapCell{});
  EXPECT_NE(map.thingAt(5, 5), nullptr);
  ASSERT_TRUE(map.undo());
  // The shift is (5 - 10) / 2 = -2, so new column 0 shows old column 2 and column 4 shows old
  // column 6. The thing from (0, 0) would land in column -2 and is dropped.
  map.setMapSize(10, 5, 16, 16, 4);  // -5 halves toward zero: two columns to the left
  EXPECT_EQ(map.cellAt(0, 0), tile(2, 0));
  EXPECT_EQ(map.cellAt(9, 4), tile(6, 9));
  EXPECT_EQ(map.thingAt(0, 0), nullptr);
  ASSERT_TRUE(map.undo());
  // Anchor 8 holds the lower right corner, so going from 10 to 4 cuts off the first six rows and
  // columns.
  map.setMapSize(4, 4, 16, 16, 8);
  EXPECT_EQ(map.cellAt(0, 0), tile(6, 6));
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(map.cellAt(0, 0), tile(0, 0));
  EXPECT_NE(map.thingAt(0, 0), nullptr);
  map.setTileset("tiles", 8);  // the cell size alone moves nothing
  EXPECT_EQ(map.cellAt(0, 0), tile(0, 0));
  EXPECT_EQ(map.cellWidth, 8);
  EXPECT_EQ(map.image, "tiles");
  // The tileset's name and cell size were changed in one step, so one undo takes back both.
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(map.image, "");
  EXPECT_EQ(map.cellWidth, 16);
}

}  // namespace
