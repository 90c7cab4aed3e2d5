// The kit board drawn by the CPU renderer in each look, kept as PNG goldens.
#include <gtest/gtest.h>

#include <cmath>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {
namespace {

// Draws the kit board in each look and compares it with a stored picture. The view keeps its size
// of 800 by 900 in each case; the scale applies only to the target and the drawing, so 1.5 gives a
// picture of 1200 by 1350.
TEST(KitBoardRender, EveryLook) {
  struct Look {
    const char* name;
    bool dark, touch;
    float scale, scroll;
  };
  const Look looks[] = {
      {"kit_board_light_1x.png", false, false, 1, 0},  {"kit_board_dark_1x.png", true, false, 1, 0},
      {"kit_board_light_1.5x.png", false, false, 1.5f, 0}, {"kit_board_dark_2x.png", true, false, 2, 0},
      {"kit_board_light_scrolled.png", false, false, 1, 400}, {"kit_board_dark_touch.png", true, true, 1, 0},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    klu::KitBoardView kit;
    kit.attach(0, nullptr);
    kit.setSystemDark(look.dark);
    kit.setTouch(look.touch);
    kit.setSize(800, 900);
    kit.frame(0);
    // The scroll comes between two frames: the first is run before there is anything to scroll,
    // and the second, taken after it, is the one drawn.
    kit.scrollTo(look.scroll);
    const KLUFrame* f = kit.frame(1);
    int w = static_cast<int>(std::lround(800 * look.scale)), h = static_cast<int>(std::lround(900 * look.scale));
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(w, h, f->background));
    r.drawList(f, 0, 0, look.scale);
    test::expectPictureGolden(look.name, r.pixels(), w, h);
  }
}

}  // namespace
}  // namespace klshell
