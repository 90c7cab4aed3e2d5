// A session advanced without drawing: every shown pane is framed twice a
// tick, and what the workspace raised is answered between the two passes.
#include <gtest/gtest.h>

#include <map>

#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/view/view.h"

namespace klshell {
namespace {

uint32_t framesOf(KLUView* view) { return klu::capi::viewOf(view)->frameCounter; }

TEST(SessionTick, FramesEveryShownPaneTwiceAndAnswersTheEventsBetween) {
  klu::testing::TempDir dir;
  ensureFolder(dir.path() + "/Game");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"tick-test\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(dir.path() + "/Game", nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  klu_chrome_resize(session->workspace, 1200, 800);
  session->tick(1);
  std::map<KLUView*, uint32_t> before;
  size_t shown = 0;
  for (const PaneInfo& pane : session->panes()) {
    before[pane.view] = framesOf(pane.view);
    shown += pane.shown && pane.width > 0 && pane.height > 0;
  }
  ASSERT_GT(shown, 1u);
  // A split: the new pane is framed with the others, and the event it raised is answered.
  ASSERT_TRUE(klu_chrome_run_command(session->workspace, "pane.split-right"));
  session->tick(2);
  KLUChromeEvent e{};
  EXPECT_EQ(klu_chrome_next_event(session->workspace, &e), 0) << "the events were answered";
  size_t added = 0;
  for (const PaneInfo& pane : session->panes()) {
    auto had = before.find(pane.view);
    if (had == before.end()) {
      ++added;
      EXPECT_EQ(framesOf(pane.view), 2u) << "the new pane";
    } else if (pane.shown && pane.width > 0 && pane.height > 0) {
      EXPECT_EQ(framesOf(pane.view) - had->second, 2u) << pane.viewKind;
    } else {
      EXPECT_EQ(framesOf(pane.view), had->second) << "a hidden pane is not advanced";
    }
  }
  EXPECT_EQ(added, 1u);
}

// The chrome replaced a pane's view behind the session's back (a picture opened
// straight into the workspace): the autosave's next tick asks only the views
// that are there, and the picture's edit is kept.
TEST(SessionTick, TheAutosaveTickAfterTheChromeChangedItsPanesKeepsThePicturesEdit) {
  klu::testing::TempDir dir;
  ensureFolder(dir.path() + "/Game");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"tick-picture\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  std::vector<uint32_t> paper(16 * 16, 0x336699FFu);
  paper[0] = 0xFFFFFFFFu;
  const std::vector<uint8_t> png = klu::encodePng(paper.data(), 16, 16);
  dir.write("Game/hero.png", std::string(png.begin(), png.end()));
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(dir.path() + "/Game", nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  klu_chrome_resize(session->workspace, 1280, 800);
  session->tick(1);
  ASSERT_TRUE(session->runWorkspaceCommand("workspace.pixel-art"));
  klu_chrome_open_file(session->workspace, "hero.png", 5);
  const double now = steadySeconds();
  session->autosaveTick(now);
  session->tick(2);
  KLUView* sprite = nullptr;
  for (const PaneInfo& pane : session->panes())
    if (pane.viewKind == 7 && pane.shown) sprite = pane.view;
  ASSERT_NE(sprite, nullptr);
  klu_view_canvas_command(sprite, 10);  // flipped left to right
  for (double later : {3.0, 30.0, 60.0}) session->autosaveTick(now + later);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(readWholeFile(dir.path() + "/Game/hero.png", saved));
  EXPECT_NE(saved, png);
}

}  // namespace
}  // namespace klshell
