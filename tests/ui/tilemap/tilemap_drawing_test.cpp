// What the pane's frame holds: the map's tiles grouped by tile in row order,
// grid lines, layers kept while panning and drawn anew on zooming, and the
// Map Settings menu's rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/tilemap/tilemap_pane.h"

namespace klu::tilemap::testing {
namespace {

// Finds a layer by its id, not its position, and gives null when the frame has none with that id.
// The frame itself must not be null.
const KLULayerEntry* layerOf(const KLUFrame* f, int id) {
  for (uint32_t i = 0; i < f->layerCount; ++i)
    if (f->layers[i].id == id) return &f->layers[i];
  return nullptr;
}

// Expects the pictures sorted by tile number first, then by row and column. Of eight cells, seven
// hold a tile at first, and the one beyond the tileset adds no picture.
TEST(TilemapDrawing, TilesAreGroupedByTileInRowOrder) {
  MapPane pane;
  pane.load(2, 4, 4, 2);
  TilemapDocument& d = pane.view.document;
  // Tile numbers run along the four columns of the tileset: 5 is column 1, row 1. A -1 leaves the
  // cell empty.
  const int tiles[2][4] = {{2, 0, 2, 5}, {0, -1, 5, 2}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      if (tiles[r][c] >= 0) d.cellAt(r, c) = TilemapCell{int16_t(tiles[r][c] % 4), int16_t(tiles[r][c] / 4), 0, 1};
  // A cell whose tile lies outside the tileset is not drawn.
  d.cellAt(1, 1) = TilemapCell{9, 0, 0, 1};
  // The cells were written directly, so the generation is raised by hand to mark the map as
  // changed.
  ++d.generation;
  const KLULayerEntry* tilesLayer = layerOf(pane.frame(), 2);
  ASSERT_NE(tilesLayer, nullptr);
  std::vector<std::string> drawn;
  const float side = 16 * pane.view.zoom;
  for (uint32_t i = 0; i < tilesLayer->commandCount; ++i) {
    const KLUDrawCommand& k = tilesLayer->commands[i];
    ASSERT_EQ(k.kind, kDrawPicture);
    // Dividing by the zoomed cell side turns a picture's corner back into row and column; tile 5
    // at 0,3 reads "5@0,3".
    drawn.push_back(std::to_string(k.textOffset - kTextureTileBase) + "@" + std::to_string(int(k.y0 / side)) + "," +
                    std::to_string(int(k.x0 / side)));
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"0@0,1", "0@1,0", "2@0,0", "2@0,2", "2@1,3", "5@0,3", "5@1,2"}));
}

// Ten columns need 11 upright lines and eight rows need 9 level ones. A layer's version tells
// whether it was drawn anew: panning must keep it, zooming must change it.
TEST(TilemapDrawing, GridLinesAndLayersKeptWhilePanning) {
  MapPane pane;
  pane.load(8, 10);
  const KLULayerEntry* overlay = layerOf(pane.frame(), 3);
  ASSERT_NE(overlay, nullptr);
  int lines = 0;
  for (uint32_t i = 0; i < overlay->commandCount; ++i) lines += overlay->commands[i].kind == kDrawLine;
  EXPECT_EQ(lines, 11 + 9);
  const int32_t tilesVersion = layerOf(pane.frame(), 2)->version;
  const int32_t overlayVersion = layerOf(pane.frame(), 3)->version;
  pane.view.panX += 40;
  // The pan was written straight into the view, so a redraw is asked for by hand.
  pane.view.redraw = 1;
  const KLUFrame* f = pane.frame();
  EXPECT_EQ(layerOf(f, 2)->version, tilesVersion);
  EXPECT_EQ(layerOf(f, 3)->version, overlayVersion);
  pane.view.canvasCommand(19);
  f = pane.frame();
  EXPECT_NE(layerOf(f, 2)->version, tilesVersion);
  EXPECT_NE(layerOf(f, 3)->version, overlayVersion);
  pane.view.showGrid = false;
  pane.view.refresh();
  overlay = layerOf(pane.frame(), 3);
  lines = 0;
  for (uint32_t i = 0; i < overlay->commandCount; ++i) lines += overlay->commands[i].kind == kDrawLine;
  EXPECT_EQ(lines, 0);
}

// One row by 256 columns sits at both limits, so adding a column and removing a row have to be
// disabled while removing a column stays possible.
TEST(TilemapDrawing, TheMapSettingsMenuOffersWhatTheMapAllows) {
  MapPane pane;
  pane.load(1, 256);
  const Element* settings = klu::sprite::testing::elementNamed(pane.view, "tilemap.settings");
  ASSERT_NE(settings, nullptr);
  pane.view.onAction(*settings, 0);
  const KLUFrame* f = pane.frame();
  ASSERT_GT(f->menuRowCount, 0u);
  auto row = [&](int id) -> const MenuRow* {
    for (uint32_t i = 0; i < f->menuRowCount; ++i)
      if (f->menuRows[i].value == id) return &f->menuRows[i];
    return nullptr;
  };
  ASSERT_NE(row(200), nullptr);
  EXPECT_FALSE(row(200)->flags & kMenuRowEnabled);  // 256 columns already
  EXPECT_TRUE(row(201)->flags & kMenuRowEnabled);
  EXPECT_FALSE(row(203)->flags & kMenuRowEnabled);  // one row
  // The map was loaded with 16-pixel cells, so that size is ticked and the 8-pixel one is not.
  EXPECT_TRUE(row(116)->flags & kMenuRowChecked);
  EXPECT_FALSE(row(108)->flags & kMenuRowChecked);
  EXPECT_TRUE(row(300)->flags & kMenuRowEnabled);
  EXPECT_FALSE(row(300)->flags & kMenuRowChecked);  // the map names "tiles"
  EXPECT_STREQ(row(204)->label, "Zoom to Fit\tCtrl+0");
}

}  // namespace
}  // namespace klu::tilemap::testing
