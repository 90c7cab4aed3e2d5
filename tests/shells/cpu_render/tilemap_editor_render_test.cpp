// The tilemap editor pane drawn by the CPU renderer with its own tiles, in
// each look, with each tray page, the Resize Map sheet, a map without a
// tileset and the empty pane, kept as PNG goldens; and a row of tiles painted
// with the pointer, read back through the C interface as the shell saves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/window/view_images.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/editors/klu_tilemap.h"
#include "ui/c_interface/klu_views.h"
#include "ui/tilemap/tilemap_view.h"

namespace klshell {
namespace {

using klu::tilemap::TilemapView;

// Four 16-pixel tiles a row, two rows: grass, stone, water, brick; then the
// same darker.
std::vector<uint8_t> tileset() {
  // Indexed by the tile's column, then by 0 for its main colour and 1 for its detail.
  const uint32_t base[4][2] = {{0x4CA04CFFu, 0x3C8A3CFFu},
                               {0x9A9A9AFFu, 0x7A7A7AFFu},
                               {0x3C78D8FFu, 0x5A90E8FFu},
                               {0xB0503CFFu, 0xE0D0C0FFu}};
  std::vector<uint32_t> p(64 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // t is the tile's column, lx and ly the place inside the tile: x = 37 is column 5 of tile 2.
      const int t = x / 16, lx = x % 16, ly = y % 16;
      bool second = false;
      // Grass: about one pixel in eleven is a speck, for example (0, 0) and (1, 5), where 7 + 15 =
      // 22.
      if (t == 0) second = (lx * 7 + ly * 3) % 11 == 0;
      // Stone: a dark first row and column, and diagonal cracks where lx + ly is a multiple of 9.
      if (t == 1) second = lx == 0 || ly == 0 || (lx + ly) % 9 == 0;
      // Water: dashes on rows 2, 8 and 14, over columns 0 to 4 and 8 to 12.
      if (t == 2) second = (ly % 6 == 2 && lx % 8 < 5);
      // Brick: mortar along rows 0 and 8, with the upright joint at column 0 in the upper half and
      // at column 8 in the lower, so the courses are staggered.
      if (t == 3) second = ly % 8 == 0 || (lx + (ly / 8) * 8) % 16 == 0;
      uint32_t c = base[t][second ? 1 : 0];
      // Halves red, green and blue in one shift. The mask drops the bit each channel would pass to
      // the one below it, and the alpha is put back to full: 0x4CA04CFF becomes 0x265026FF.
      if (y >= 16) c = ((c >> 1) & 0x7F7F7F00u) | 0xFF;
      p[size_t(y * 64 + x)] = c;
    }
  }
  return klu::encodePng(p.data(), 64, 32);
}

// A yellow coin on a clear 16 x 16 square.
std::vector<uint8_t> coinPng() {
  std::vector<uint32_t> p(16 * 16, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Doubling the coordinates puts the centre between pixels 7 and 8, so the coin is
      // symmetrical without fractions. In row 7, pixel 7 gives 2 and is yellow, pixel 3 gives 82
      // and is rim, and pixel 2 gives 122 and stays clear.
      const int dx = 2 * x - 15, dy = 2 * y - 15, r = dx * dx + dy * dy;
      if (r <= 120) p[size_t(y * 16 + x)] = r <= 50 ? 0xF8D040FFu : 0xC89020FFu;
    }
  }
  return klu::encodePng(p.data(), 16, 16);
}

// Four 16 x 16 frames of a figure, each a little taller than the last.
std::vector<uint8_t> heroPng() {
  std::vector<uint32_t> p(64 * 16, 0);
  for (int f = 0; f < 4; ++f) {
    // The feet stay on row 15 while the top rises from row 5 in frame 0 to row 2 in frame 3. The
    // first three rows of each figure are the head's colour.
    for (int y = 5 - f; y < 16; ++y) {
      for (int x = 5; x < 11; ++x) p[size_t(y * 64 + f * 16 + x)] = y < 8 - f ? 0xF0C0A0FFu : 0x3060C0FFu;
    }
  }
  return klu::encodePng(p.data(), 64, 16);
}

// A tilemap view behind a C handle, driven as a shell would drive it. load must come before the
// strokes, as they are aimed with the view's own origin and zoom.
struct TilemapPane {
  TilemapView view;
  KLUView handle{&view, 0};
  double clock = 0;

  TilemapPane(float w, float h, bool dark, bool touch) {
    // An app-wide setting, fixed here so the goldens do not depend on its earlier value.
    klu::settings::set(klu::settings::kPixelGrid, 0);
    view.attach(8, nullptr);
    view.setSystemDark(dark);
    view.setTouch(touch);
    view.setSize(w, h);
    view.frame(clock);
  }
  void load(int rows, int columns, bool withTileset = true) {
    klu::tilemap::TilemapDocument map;
    // The tile size of 16 is the one at() counts with; the two must change together.
    map.reset(rows, columns, 16);
    map.image = "tiles";
    const std::string text = map.toJson();
    ASSERT_EQ(klu_view_tilemap_load(&handle, text.data(), int(text.size())), 1);
    if (withTileset) {
      const std::vector<uint8_t> png = tileset();
      ASSERT_EQ(klu_view_tilemap_set_image(&handle, png.data(), int(png.size())), 1);
    }
    // Runs a frame at the same clock time, so the view has dealt with the new map before events
    // are aimed at its cells.
    view.frame(clock);
  }
  KLUEvent at(int32_t type, int row, int column) const {
    KLUEvent e{};
    e.type = type;
    // The half aims at the middle of the cell. With the origin at 10 and a zoom of 2, column 2
    // gives 10 + 2.5 x 16 x 2 = 90.
    e.x = view.originX + (float(column) + 0.5f) * 16 * view.zoom;
    e.y = view.originY + (float(row) + 0.5f) * 16 * view.zoom;
    e.clickCount = 1;
    return e;
  }
  void send(int32_t type, int row, int column) {
    const KLUEvent e = at(type, row, column);
    view.handleEvent(&e);
  }
  // A Pencil stroke along a row with the tile (column, row) of the tileset.
  void paintRow(int row, int column0, int column1, int tileColumn, int tileRow) {
    view.document.stampColumn = tileColumn;
    view.document.stampRow = tileRow;
    send(klu::kEventPointerDown, row, column0);
    // A single drag event jumps from the first column to the last, so the cells between are filled
    // only because the view joins the two points.
    send(klu::kEventPointerDrag, row, column1);
    send(klu::kEventPointerUp, row, column1);
  }
  std::vector<uint32_t> render(int w, int h) {
    clock += 1.0 / 60;
    const KLUFrame* f = klu_view_frame(&handle, clock);
    ViewImages images(&handle);
    // A new renderer for each picture, so nothing retained from an earlier frame can hide a
    // change.
    CpuRenderer r;
    EXPECT_TRUE(r.beginTarget(w, h, f->background));
    r.drawList(f, 0, 0, 1, 0, &ViewImages::lookup, &images);
    return r.pixels();
  }
};

// A small level: grass below, water, a brick ledge, tags on two cells and a selection.
void dressLevel(TilemapPane& pane) {
  pane.load(10, 14);
  // Row 7 takes the bright grass of the tileset's first row, rows 8 and 9 the darker one below it.
  for (int r = 7; r < 10; ++r) pane.paintRow(r, 0, 13, 0, r == 7 ? 0 : 1);
  pane.paintRow(6, 4, 7, 2, 0);
  pane.paintRow(3, 9, 12, 3, 0);
  pane.view.document.currentTag = 3;
  // With tagMode on, the same kind of stroke puts currentTag on cells (3, 9) and (3, 10). It is
  // switched off again below so that later strokes paint tiles.
  pane.view.document.tagMode = 1;
  pane.paintRow(3, 9, 10, 3, 0);
  pane.view.document.tagMode = 0;
  pane.view.document.showTags = 1;
  pane.view.document.setSelection({1, 1, 2, 3});
  // Set after the strokes, because paintRow overwrites stampColumn each time.
  pane.view.document.stampColumn = 1;
  pane.view.document.stampWidth = 2;
  // The document's fields were written directly, so the view has to be told to catch up.
  pane.view.refresh();
}

TEST(TilemapEditorRender, EveryLook) {
  struct Look {
    const char* name;
    bool dark, touch;
  };
  for (const Look& look : {Look{"tilemap_editor_light.png", false, false}, Look{"tilemap_editor_dark.png", true, false},
                           Look{"tilemap_editor_touch_light.png", false, true},
                           Look{"tilemap_editor_touch_dark.png", true, true}}) {
    SCOPED_TRACE(look.name);
    TilemapPane pane(820, 560, look.dark, look.touch);
    dressLevel(pane);
    test::expectPictureGolden(look.name, pane.render(820, 560), 820, 560);
  }
}

TEST(TilemapEditorRender, EachPageOfTheTouchTray) {
  for (int page = 0; page < 2; ++page) {
    const std::string name = "tilemap_editor_tray_" + std::to_string(page) + ".png";
    SCOPED_TRACE(name);
    TilemapPane pane(420, 720, false, true);
    dressLevel(pane);
    // Only the fourth value, the tray page, differs between the two pictures.
    klu::Insets tray{1, 430, 430, page, 0};
    pane.view.setInsets(&tray);
    test::expectPictureGolden(name, pane.render(420, 720), 420, 720);
  }
}

TEST(TilemapEditorRender, TheResizeSheetTheMissingTilesetAndTheEmptyPane) {
  {
    TilemapPane pane(820, 560, false, false);
    dressLevel(pane);
    pane.view.onMenuCommand(205);
    // Set after the menu command, so that handling it cannot overwrite the values. The map is 14
    // columns wide, so the sheet shows it growing to 20.
    pane.view.resizeColumns = 20;
    pane.view.resizeAnchor = 4;
    pane.view.refresh();
    test::expectPictureGolden("tilemap_editor_resize_sheet.png", pane.render(820, 560), 820, 560);
  }
  {
    TilemapPane pane(820, 560, true, false);
    // The map still names tiles as its image, but no picture is handed over for it.
    pane.load(8, 12, false);
    test::expectPictureGolden("tilemap_editor_no_tileset.png", pane.render(820, 560), 820, 560);
  }
  {
    TilemapPane pane(620, 420, false, false);
    // noFile is a plain field, so relayout is needed for the view to act on it.
    pane.view.noFile = true;
    pane.view.relayout = 1;
    test::expectPictureGolden("tilemap_editor_empty.png", pane.render(620, 420), 620, 420);
  }
}

// The project's sprites for the things: a coin and a hero; "key" has no picture.
void dressThings(TilemapPane& pane, klu::game::Session& session) {
  session.putFile("tiles.png", tileset());
  session.putFile("coin.png", coinPng());
  session.putFile("hero.png", heroPng());
  pane.view.setProject(&session);
  klu::tilemap::TilemapDocument& d = pane.view.document;
  // Drops the selection dressLevel made, which would otherwise stay in the pictures.
  d.setSelection({});
  d.addKind("player", "hero", 0);
  // The kind names a sprite for which the session holds no file. No kind is added for coin, though
  // the tests place coins by that name, which is also the name of coin.png.
  d.addKind("key", "missing", 0);
}

TEST(TilemapEditorRender, TheThingsLayer) {
  for (bool dark : {false, true}) {
    const std::string name = dark ? "tilemap_editor_things_dark.png" : "tilemap_editor_things_light.png";
    SCOPED_TRACE(name);
    // Declared before the pane, so it is still there when the view that points to it is destroyed.
    klu::game::Session session;
    TilemapPane pane(820, 560, dark, false);
    dressLevel(pane);
    dressThings(pane, session);
    klu::tilemap::TilemapDocument& d = pane.view.document;
    pane.view.setThingsLayer(true);
    pane.view.document.currentKind = "player";
    pane.view.setTool(0);
    pane.send(klu::kEventPointerDown, 6, 1);
    pane.send(klu::kEventPointerUp, 6, 1);
    d.currentKind = "coin";
    pane.send(klu::kEventPointerDown, 2, 9);
    // The drag lays coins from column 9 to 12 with one event. The property set on (2, 10) further
    // down depends on the coin in between having been placed.
    pane.send(klu::kEventPointerDrag, 2, 12);
    pane.send(klu::kEventPointerUp, 2, 12);
    ASSERT_TRUE(d.setProperty({klu::tilemap::CellPosition{2, 10}}, klu::tilemap::makeNumberProperty("value", "5"),
                              klu::tilemap::kStepSet));
    // The link starts at the player on (6, 1) and names row 2, column 10, the coin that was just
    // given a value.
    ASSERT_TRUE(d.setProperty({klu::tilemap::CellPosition{6, 1}}, klu::tilemap::makeLinkProperty("goal", 2, 10),
                              klu::tilemap::kStepSet));
    ASSERT_TRUE(d.setProperty({klu::tilemap::CellPosition{6, 1}}, klu::tilemap::makeTextProperty("say", "hi"),
                              klu::tilemap::kStepSet));
    d.currentKind = "key";
    pane.send(klu::kEventPointerDown, 5, 6);
    pane.send(klu::kEventPointerUp, 5, 6);
    // currentKind is still key, and pressing a cell with tool 0 is how things were placed above.
    // The tool is changed first, so that this click on the player's cell does not put a key there.
    pane.view.setTool(5);
    pane.send(klu::kEventPointerDown, 6, 1);
    pane.send(klu::kEventPointerUp, 6, 1);
    d.showNames = true;
    pane.view.refresh();
    test::expectPictureGolden(name, pane.render(820, 560), 820, 560);
  }
}

TEST(TilemapEditorRender, TheThingsPanelWithSeveralSelectedAndOnTouchWithTheEditBar) {
  for (bool touch : {false, true}) {
    const std::string name = touch ? "tilemap_editor_things_touch.png" : "tilemap_editor_things_several.png";
    SCOPED_TRACE(name);
    klu::game::Session session;
    TilemapPane pane(touch ? 1000 : 820, touch ? 700 : 560, false, touch);
    dressLevel(pane);
    dressThings(pane, session);
    klu::tilemap::TilemapDocument& d = pane.view.document;
    pane.view.setThingsLayer(true);
    d.currentKind = "coin";
    pane.view.setTool(0);
    // Separate clicks two columns apart, so the coins do not form one stroke.
    for (int c : {2, 4, 6}) {
      pane.send(klu::kEventPointerDown, 5, c);
      pane.send(klu::kEventPointerUp, 5, c);
    }
    d.currentKind = "player";
    pane.send(klu::kEventPointerDown, 6, 10);
    pane.send(klu::kEventPointerUp, 6, 10);
    // The player was placed last; selecting by kind picks the three coins and leaves it out.
    d.selectThingsOfKind("coin");
    d.currentKind = "coin";
    pane.view.refresh();
    test::expectPictureGolden(name, pane.render(touch ? 1000 : 820, touch ? 700 : 560), touch ? 1000 : 820,
                              touch ? 700 : 560);
  }
}

TEST(TilemapEditorRender, TheThingsPanelWithoutSprites) {
  TilemapPane pane(820, 560, false, false);
  dressLevel(pane);
  klu::game::Session session;
  // The tileset is the only picture in the project, so the panel has no sprite to offer.
  session.putFile("tiles.png", tileset());
  pane.view.setProject(&session);
  pane.view.document.setSelection({});
  pane.view.setThingsLayer(true);
  test::expectPictureGolden("tilemap_editor_things_no_sprites.png", pane.render(820, 560), 820, 560);
  // Here the session is declared after the pane and is destroyed first, so the view must let go of
  // it before the test ends.
  pane.view.setProject(nullptr);
}

TEST(TilemapEditorRender, TheNewKindSheet) {
  for (bool dark : {false, true}) {
    const std::string name = dark ? "tilemap_editor_new_kind_dark.png" : "tilemap_editor_new_kind_light.png";
    SCOPED_TRACE(name);
    klu::game::Session session;
    TilemapPane pane(820, 560, dark, false);
    dressLevel(pane);
    dressThings(pane, session);
    pane.view.setThingsLayer(true);
    pane.view.document.currentKind = "player";
    pane.view.openNewKindSheet();
    // The current kind, player, uses the hero picture of four frames; 2 is the third of them.
    pane.view.newKindFrame = 2;
    // The dark picture types the name of a picture the project already has, the light one a name
    // that is new.
    pane.view.newKindName = dark ? "coin" : "guard";
    pane.view.refresh();
    test::expectPictureGolden(name, pane.render(820, 560), 820, 560);
  }
}

TEST(TilemapEditorRender, ARowOfTilesPaintedWithThePointerIsSavedThroughTheCInterface) {
  TilemapPane pane(820, 560, false, false);
  pane.load(6, 10);
  pane.render(820, 560);
  // Read after the map is loaded and drawn, so only the stroke can account for a different value
  // later.
  const int generation = klu_view_generation(&pane.handle);
  pane.view.document.stampColumn = 3;
  pane.send(klu::kEventPointerDown, 2, 1);
  pane.send(klu::kEventPointerDrag, 2, 8);
  EXPECT_EQ(klu_view_editing(&pane.handle), 1);  // not yet the time to save
  // The stroke ends only here. A shell that waits for editing to return to 0 saves the row as one
  // change, not half of it.
  pane.send(klu::kEventPointerUp, 2, 8);
  EXPECT_EQ(klu_view_editing(&pane.handle), 0);
  EXPECT_NE(klu_view_generation(&pane.handle), generation);
  const std::vector<uint32_t> after = pane.render(820, 560);
  // The painted cells show the brick tile's mortar colour on screen.
  int brick = 0;
  for (int c = 1; c <= 8; ++c) {
    const KLUEvent e = pane.at(klu::kEventHover, 2, c);
    // Looks up the pixel at the middle of the cell; 820 is the width of the rendered picture, so y
    // counts whole rows of it.
    const uint32_t px = after[size_t(int(e.y)) * 820 + size_t(int(e.x))];
    brick += px == 0xB0503CFFu || px == 0xE0D0C0FFu;
  }
  EXPECT_EQ(brick, 8);

  // Called without a buffer, the function returns the length needed. The second call fills a
  // string of that size and must report the same length.
  std::string json(klu_view_tilemap_json(&pane.handle, nullptr, 0), '\0');
  ASSERT_EQ(klu_view_tilemap_json(&pane.handle, json.data(), int(json.size())), json.size());
  klu::tilemap::TilemapDocument saved;
  ASSERT_TRUE(saved.load(json.data(), unsigned(json.size())));
  // Columns 0 and 9 lie just outside the stroke and must be empty, which shows that it neither
  // began early nor ran on.
  for (int c = 0; c < 10; ++c) {
    const bool painted = c >= 1 && c <= 8;
    EXPECT_EQ(saved.cellAt(2, c).present, painted ? 1 : 0) << c;
    if (painted) {
      EXPECT_EQ(saved.cellAt(2, c).tileColumn, 3) << c;
    }
  }
}

}  // namespace
}  // namespace klshell
