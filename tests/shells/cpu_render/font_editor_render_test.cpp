// The font editor pane drawn by the CPU renderer, kept as PNG goldens; and
// a glyph painted with strokes, saved through the C interface, loaded again
// and drawn by the engine in a fixture game: the game's pixels show the
// painted ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/ui/test_support/canvas_event.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_font.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/font/font_view.h"

namespace klshell {
namespace {

// Drives the font editor pane through pointer events and checks the result as pictures and as
// pixels. FontPane wraps a live view with its C handle; paintCross draws two diagonals into the
// box of 'A', and crossCells states which cells that should light. One test compares rendered
// panes with PNG goldens. The other takes the edited font out as JSON and PNG, loads it into a
// second pane, then hands the same bytes to a game session whose rendered frame must show the
// cross. The box positions and the advance of 6 in kFont are repeated as plain numbers in the
// tests, so they must change together.
constexpr const char* kFont =
    R"({"name":"pixel","lineHeight":7,"baseline":6,"size":8,"atlasWidth":16,"atlasHeight":8,)"
    R"("glyphs":{"65":{"x":1,"y":1,"w":5,"h":5,"xoff":0,"yoff":1,"advance":6},)"
    R"("66":{"x":8,"y":1,"w":5,"h":5,"xoff":0,"yoff":1,"advance":6},)"
    R"("32":{"x":0,"y":0,"w":0,"h":0,"xoff":0,"yoff":0,"advance":3}}})";

using Cell = std::pair<int, int>;

// The handle points at this object's own view, so a pane has to stay where it was built: a copied
// handle would still point at the first pane's view.
struct FontPane {
  klu::font::FontView view;
  KLUView handle{&view, 0};
  double clock = 0;

  // Theme, touch mode and size are all set before the first frame, so the view is laid out with
  // them from the start.
  FontPane(float w, float h, bool dark, bool touch) {
    view.attach(9, nullptr);
    view.setSystemDark(dark);
    view.setTouch(touch);
    view.setSize(w, h);
    view.frame(clock);
  }
  // The x and y are atlas pixels, not window positions; canvasEvent turns them into an event for
  // the view as it is currently laid out.
  void send(int32_t type, int x, int y) {
    const KLUEvent e = klu::test::canvasEvent(view, type, x, y);
    view.handleEvent(&e);
  }
  // The drag jumps straight to the far end with no steps between. The editor itself has to fill
  // the cells along the way, which the reload test proves by expecting whole diagonals.
  void stroke(Cell from, Cell to) {
    send(klu::kEventPointerDown, from.first, from.second);
    send(klu::kEventPointerDrag, to.first, to.second);
    send(klu::kEventPointerUp, to.first, to.second);
  }
  std::vector<uint32_t> render(int w, int h) { return test::renderViewFrame(view, &handle, &clock, w, h); }
};

// An X across the 'A' box: its pixels relative to the box.
void paintCross(FontPane& pane) {
  pane.render(900, 640);  // the first draw fits the canvas to the glyph
  // The 'A' box starts at atlas pixel (1, 1) and is 5 wide and high, so (1, 1) and (5, 5) are its
  // opposite corners.
  pane.stroke({1, 1}, {5, 5});
  pane.stroke({1, 5}, {5, 1});
}

// Cells count from the box's own corner, so atlas pixel (1, 1) is cell (0, 0) here. The two
// diagonals meet at (2, 2), which the set keeps once: 9 cells, not 10.
std::set<Cell> crossCells() {
  std::set<Cell> out;
  for (int i = 0; i < 5; ++i) {
    out.insert({i, i});
    out.insert({i, 4 - i});
  }
  return out;
}

// Calls the reader twice: with no buffer it answers the size, then it fills a buffer of that size.
// A reader that answers 0 gives an empty vector, which callers check for.
std::vector<uint8_t> bytesOf(unsigned (*read)(KLUView*, char*, unsigned), KLUView* view) {
  std::vector<uint8_t> out(read(view, nullptr, 0));
  read(view, reinterpret_cast<char*>(out.data()), unsigned(out.size()));
  return out;
}

TEST(FontEditorRender, EveryLook) {
  struct Look {
    const char* name;
    bool dark, touch;
    float w, h;
  };
  for (const Look& look : {Look{"font_editor_light.png", false, false, 900, 640},
                           Look{"font_editor_dark.png", true, false, 900, 640},
                           Look{"font_editor_touch_narrow.png", false, true, 520, 760}}) {
    SCOPED_TRACE(look.name);
    FontPane pane(look.w, look.h, look.dark, look.touch);
    // No atlas picture is passed, just the JSON, so the ink in the glyph boxes comes from the
    // strokes painted below.
    ASSERT_EQ(klu_view_font_load(&pane.handle, kFont, int(std::strlen(kFont)), nullptr, 0, nullptr, 0, nullptr), 1);
    klu_view_set_document_name(&pane.handle, "pixel");
    paintCross(pane);
    // The sample uses all three glyphs of kFont, including the space, which has no pixels and just
    // an advance of 3.
    pane.view.sampleText = "AB A";
    // paintCross drew at 900 by 640 whatever the look. This draw at the look's own size comes
    // first, and the golden is compared with the one after it.
    pane.render(int(look.w), int(look.h));
    test::expectPictureGolden(look.name, pane.render(int(look.w), int(look.h)), int(look.w), int(look.h));
  }
}

TEST(FontEditorRender, APaintedGlyphIsDrawnByTheGameAsPainted) {
  FontPane pane(900, 640, false, false);
  ASSERT_EQ(klu_view_font_load(&pane.handle, kFont, int(std::strlen(kFont)), nullptr, 0, nullptr, 0, nullptr), 1);
  paintCross(pane);
  // Both halves are needed: the JSON holds the boxes and metrics, the PNG the painted pixels.
  const std::vector<uint8_t> json = bytesOf(klu_view_font_json, &pane.handle);
  const std::vector<uint8_t> png = bytesOf(klu_view_font_atlas_png, &pane.handle);
  ASSERT_FALSE(json.empty());
  ASSERT_FALSE(png.empty());

  // Loaded again, the glyph holds the same pixels.
  FontPane again(900, 640, false, false);
  ASSERT_EQ(klu_view_font_load(&again.handle, reinterpret_cast<const char*>(json.data()), int(json.size()), png.data(),
                               int(png.size()), nullptr, 0, nullptr),
            1);
  std::set<Cell> reloaded;
  // Adds the box's corner (1, 1) to get from cell to atlas pixel; a nonzero low byte counts as
  // painted. The test compares whole sets, so a stray pixel inside the box fails as well as a
  // missing one.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (again.view.document.pixel(1 + x, 1 + y) & 255) reloaded.insert({x, y});
  EXPECT_EQ(reloaded, crossCells());

  // A fixture game writes "AA" in the font; the lit pixels of its frame are
  // the cross twice, one advance apart.
  klu::game::Session s;
  // The script's font='pixel' finds these two files by the name before .font.json and .font.png.
  s.putFile("pixel.font.json", json);
  s.putFile("pixel.font.png", png);
  const std::string game =
      "def start():\n"
      "    world.spawn(text=Text('AA', font='pixel'), x=20, y=20)\n"
      "def update():\n"
      "    pass\n";
  s.putFile("main.py", std::vector<uint8_t>(game.begin(), game.end()));
  s.start(0);
  // A script error would leave nothing useful to draw, so the run state is checked first and the
  // session's message is printed on failure.
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  const KLUGamePicture* picture = s.render();
  ASSERT_NE(picture, nullptr);
  GameRenderer renderer;
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  // The user pointer given to readPixels is the session, which owns the images that the picture's
  // batches name by id.
  const GameImageLookup lookup = [](void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); };
  // At scale 1 one font pixel covers one output pixel, which lets cells be compared without
  // dividing.
  ASSERT_TRUE(renderer.readPixels(picture, lookup, &s, 1, &pixels, &w, &h));
  std::set<Cell> lit;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // Picks out near-white text pixels. Any other bright pixel in the frame would join the set
      // and break the final comparison.
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) lit.insert({x, y});
    }
  ASSERT_FALSE(lit.empty());
  // The starting values lie just past the last column and row, so the first lit pixel replaces
  // both.
  int minX = w, minY = h;
  for (const Cell& c : lit) {
    minX = std::min(minX, c.first);
    minY = std::min(minY, c.second);
  }
  std::set<Cell> shown;
  // Moving the top left lit pixel to (0, 0) takes the spawn position and the glyph's yoff out of
  // the comparison. It works because the cross has ink in its own first row and column.
  for (const Cell& c : lit) shown.insert({c.first - minX, c.second - minY});
  std::set<Cell> expected;
  for (const Cell& c : crossCells()) {
    expected.insert(c);
    // The second 'A' stands one advance of 6 to the right: cell (4, 4) is expected again at (10,
    // 4).
    expected.insert({c.first + 6, c.second});
  }
  EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace klshell
