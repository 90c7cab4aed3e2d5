// Picking an entity in the Outliner of a paused game, as a person clicks it:
// the window's next frame shows the pick in the Preview (its outline drawn
// over the picture), without anything else having to redraw first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shells/desktop/window/window_session.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The first pane of that kind the window shows (a hidden tab's pane is passed over).
bool shownPaneOfKind(AppWindow& window, int kind, PaneSpot* out) {
  for (int i = 0; window.project() && window.project()->paneAt(i, out); ++i)
    if (out->viewKind == kind && out->view && out->shown) return true;
  return false;
}

// Frames as the window's own loop does: only when something wants one.
void settle(AppWindow& window) {
  for (int i = 0; i < 20; ++i) {
    if (window.wantsFrame()) window.renderFrame();
    window.pumpEvent(5);
  }
}

TEST(AppWindowPick, AnOutlinerPickIsOutlinedInThePreviewAtOnce) {
  klu::testing::TempDir prefs, folder, library;
  folder.write("settings.keltoproj",
               R"({"meta": {"projectID": "pick-1"}, "sceneSize": {"width": 320, "height": 180}})");
  folder.write("main.py",
               "def start():\n    world.spawn(name=\"box\", x=160, y=90, shape=Rect(24, 24, fill=(0.2, 0.2, 0.2)))\n\n\n"
               "def update():\n    pass\n");
  std::string error;
  auto window = test::projectWindow(prefs.path(), folder.path(), library.path(), 1400, 900, &error);
  ASSERT_TRUE(window) << error;
  window->project()->runWorkspaceCommand("workspace.debug");
  window->project()->runWorkspaceCommand("run.run");
  KLUGame* game = window->project()->game();
  for (int i = 0; i < 200 && klu_game_shown_frame(game) < 5; ++i) test::frameAndPump(*window);
  klu_game_set_paused(game, 1);
  for (int i = 0; i < 5; ++i) test::frameAndPump(*window);
  ASSERT_EQ(klu_game_state(game), 2);

  PaneSpot outliner, preview;
  ASSERT_TRUE(shownPaneOfKind(*window, 4, &outliner));
  ASSERT_TRUE(shownPaneOfKind(*window, 2, &preview));
  KLUAccessNode row{};
  bool found = false;
  for (int i = 0, n = klu_view_access_build(outliner.view); i < n && !found; ++i)
    found = klu_view_access_node(outliner.view, unsigned(i), &row) && row.label && std::strcmp(row.label, "box") == 0;
  ASSERT_TRUE(found) << "the Outliner lists the box";
  settle(*window);
  std::vector<uint32_t> before, after;
  int w = 0, h = 0;
  ASSERT_TRUE(window->captureWindow(&before, &w, &h));

  test::clickAt(*window, int(outliner.x + row.x + row.width / 2), int(outliner.y + row.y + row.height / 2));
  EXPECT_NE(klu_game_selected_entity(game), 0u) << "the click picked the box";
  settle(*window);
  ASSERT_TRUE(window->captureWindow(&after, &w, &h));
  ASSERT_EQ(before.size(), after.size());
  // What changed inside the Preview pane: the outline over the picture.
  const int x0 = int(preview.x), y0 = int(preview.y);
  ASSERT_GT(preview.width, 0);
  ASSERT_GT(preview.height, 0);
  const int x1 = int(preview.x + preview.width), y1 = int(preview.y + preview.height);
  // The renderer's own picture of the frame, drawn whole: what the screen must show.
  std::vector<uint32_t> whole;
  int ww = 0, wh = 0;
  ASSERT_TRUE(window->renderOffscreen(&whole, &ww, &wh));
  ASSERT_EQ(whole.size(), after.size());
  size_t changed = 0, wrong = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      changed += before[at] != after[at];
      wrong += after[at] != whole[at];
    }
  EXPECT_GT(changed, 100u) << "the Preview shows the pick";
  EXPECT_EQ(wrong, 0u) << "the Preview shows what a whole redraw shows";
  window->close();
}

}  // namespace
}  // namespace klshell
