// The tilemap editor's C functions as a shell calls them: loading a map and
// its tileset, painting, the generation and editing queries it saves by, the
// text taken back, canvas actions, and handles of another kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/tilemap/tilemap_pane.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/editors/klu_tilemap.h"
#include "ui/sprite/sprite_view.h"

namespace {

using klu::tilemap::testing::MapPane;

// Loads maps and tilesets through the C functions, paints with pointer events and reads the map
// back as JSON. The helper asks for the length with a null buffer and then fills one of exactly
// that size, so the map must not change in between. The saved text is loaded into a second pane
// and its cells are compared there, which tests writing and reading together. Generation and
// editing tell a shell that something changed and whether a stroke is still going on.
std::string savedJson(KLUView* handle) {
  std::string out(klu_view_tilemap_json(handle, nullptr, 0), '\0');
  EXPECT_EQ(klu_view_tilemap_json(handle, out.data(), int(out.size())), out.size());
  return out;
}

TEST(CInterfaceTilemap, APaintedRowIsSavedAndReadBack) {
  MapPane pane;
  KLUView handle{&pane.view, 0};
  klu::tilemap::TilemapDocument blank;
  // Rows come before columns: this is a map of 3 rows with 6 cells each, as the cell texts below
  // show.
  blank.reset(3, 6, 16);
  blank.image = "tiles";
  const std::string text = blank.toJson();
  ASSERT_EQ(klu_view_tilemap_load(&handle, text.data(), int(text.size())), 1);
  EXPECT_STREQ(klu_view_tilemap_image(&handle), "tiles");
  const std::vector<uint8_t> png = klu::tilemap::testing::tilesetPng(4, 2);
  EXPECT_EQ(klu_view_tilemap_set_image(&handle, png.data(), int(png.size())), 1);
  // The first 3 bytes of a PNG cannot be decoded. The full picture is set again afterwards, so the
  // painting does not depend on what the refused call left behind.
  EXPECT_EQ(klu_view_tilemap_set_image(&handle, png.data(), 3), 0);
  ASSERT_EQ(klu_view_tilemap_set_image(&handle, png.data(), int(png.size())), 1);
  pane.frame();
  const int generation = klu_view_generation(&handle);

  pane.view.document.stampColumn = 2;
  pane.view.document.stampRow = 1;
  pane.sendCell(klu::kEventPointerDown, 1, 0);
  // One drag event jumps from column 0 to column 5, and the cells between have to be filled as
  // well.
  pane.sendCell(klu::kEventPointerDrag, 1, 5);
  EXPECT_EQ(klu_view_editing(&handle), 1);
  pane.sendCell(klu::kEventPointerUp, 1, 5);
  EXPECT_EQ(klu_view_editing(&handle), 0);
  EXPECT_NE(klu_view_generation(&handle), generation);

  MapPane other;
  KLUView otherHandle{&other.view, 0};
  const std::string saved = savedJson(&handle);
  ASSERT_EQ(klu_view_tilemap_load(&otherHandle, saved.data(), int(saved.size())), 1);
  // A dot is an empty cell, a slash ends a row, and 2,1 is the stamp's column and row in the
  // tileset.
  EXPECT_EQ(other.cells(), ". . . . . ./2,1 2,1 2,1 2,1 2,1 2,1/. . . . . .");
  // A buffer too small gets nothing written, and the size it needs.
  char small[8] = "xxxxxxx";
  EXPECT_EQ(klu_view_tilemap_json(&handle, small, int(sizeof small)), saved.size());
  EXPECT_STREQ(small, "xxxxxxx");

  // Command 0 takes back the whole stroke in one step, all six cells, and command 1 brings it
  // back.
  EXPECT_EQ(klu_view_canvas_command(&handle, 0), 1);
  EXPECT_EQ(pane.cells(), ". . . . . ./. . . . . ./. . . . . .");
  EXPECT_EQ(klu_view_canvas_command(&handle, 1), 1);
  EXPECT_EQ(pane.view.document.cellAt(1, 3).tileColumn, 2);
  // A command the map does not take gives 0 here, whereas the sprite editor answers 1 even to an
  // unknown number.
  EXPECT_EQ(klu_view_canvas_command(&handle, 4), 0);
  EXPECT_EQ(klu_view_canvas_command(&handle, 22), 0);
}

TEST(CInterfaceTilemap, TextThatIsNoMapGivesABlankMap) {
  MapPane pane;
  KLUView handle{&pane.view, 0};
  EXPECT_EQ(klu_view_tilemap_load(&handle, "not json", 8), 0);
  EXPECT_EQ(pane.view.document.rows, 16);
  EXPECT_EQ(pane.view.document.columns, 16);
  EXPECT_EQ(klu_view_tilemap_load(&handle, nullptr, 5), 0);
}

TEST(CInterfaceTilemap, OtherViewsAndNullHandlesAreRefused) {
  klu::sprite::SpriteView sprite;
  sprite.attach(7, nullptr);
  KLUView spriteHandle{&sprite, 0};
  EXPECT_EQ(klu_view_tilemap_load(&spriteHandle, "{}", 2), 0);
  // The refusal is an empty text, not null, so a shell can read the result without checking it.
  EXPECT_STREQ(klu_view_tilemap_image(&spriteHandle), "");
  EXPECT_EQ(klu_view_tilemap_json(&spriteHandle, nullptr, 0), 0u);
  EXPECT_EQ(klu_view_tilemap_set_image(nullptr, nullptr, 0), 0);
  EXPECT_STREQ(klu_view_tilemap_image(nullptr), "");
}

}  // namespace
