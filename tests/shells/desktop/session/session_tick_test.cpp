// A session advanced without drawing: every shown pane is framed twice a
// tick, and what the workspace raised is answered between the two passes.
#include <gtest/gtest.h>

#include <map>

#include "shells/desktop/session/session_project.h"
#include "shells/platform/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_chrome.h"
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

}  // namespace
}  // namespace klshell
