// The session shows the Guide pane through the view picker, as a person
// would, once: a second call finds it already there.
#include <gtest/gtest.h>

#include "shells/desktop/session/core_document_views.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/workspace/klu_guide_view.h"

namespace klshell {
namespace {

// Opens a ProjectSession on a small project folder in a temporary directory and finds the guide by
// looking for view kind 72 in the session's pane list. One test counts panes around two requests
// for the guide. The other follows the guide's progress text from the preferences into the view
// and back, with frames, asset loads and editor flushes called by hand as the window's loop would.
int guidePanes(ProjectSession& session) {
  int count = 0;
  for (const PaneInfo& pane : session.panes()) count += pane.viewKind == 72;
  return count;
}

TEST(SessionGuide, TheGuidePaneIsPickedOnceFromTheViewPicker) {
  klu::testing::TempDir dir;
  ensureFolder(dir.path() + "/Game");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"guide-test\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(dir.path() + "/Game", nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  ASSERT_EQ(guidePanes(*session), 0);
  const size_t before = session->panes().size();
  EXPECT_TRUE(session->showGuidePane());
  EXPECT_EQ(guidePanes(*session), 1);
  EXPECT_EQ(session->panes().size(), before + 1);
  // The second call still answers true: the result says that the guide is there, not that a pane
  // was added.
  EXPECT_TRUE(session->showGuidePane());
  EXPECT_EQ(session->panes().size(), before + 1);
}

// Asks twice: with no buffer for the length, then with a buffer one byte longer, which the second
// answer trims. A text of 10 bytes is read into 11 and comes back as 10.
std::string progressOf(KLUView* view) {
  std::string text(size_t(klu_view_guide_progress(view, nullptr, 0)) + 1, '\0');
  text.resize(size_t(klu_view_guide_progress(view, text.data(), int(text.size()))));
  return text;
}

TEST(SessionGuide, ProgressIsRestoredFromThePreferencesAndStoredWhenItChanges) {
  klu::testing::TempDir dir;
  ensureFolder(dir.path() + "/Game");
  ensureFolder(dir.path() + "/prefs");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"guide-test\"}}");
  dir.write("Game/main.py", "def update():\n    pass\n");
  PrefsStore prefs(dir.path() + "/prefs");
  const std::string stored = R"({"current":2,"done":[0,1],"guide":"first-steps"})";
  std::string error;
  std::unique_ptr<ProjectSession> session =
      ProjectSession::openPlace(dir.path() + "/Game", &prefs, nullptr, &error);
  ASSERT_TRUE(session) << error;
  // The key needs the opened session's projectId, so the progress is stored after opening, but
  // before the guide pane exists to load it.
  prefs.write("guide." + session->projectId, stored);
  session->views = &coreDocumentViews();
  klu_chrome_resize(session->workspace, 1200, 800);
  ASSERT_TRUE(session->showGuidePane());
  KLUView* guide = nullptr;
  for (const PaneInfo& pane : session->panes())
    if (pane.viewKind == 72) guide = pane.view;
  ASSERT_NE(guide, nullptr);
  // Each round flushes right after loading, so the restored progress must also survive the flushes
  // and not be replaced by a new guide's blank state.
  for (int i = 0; i < 4; ++i) {
    klu_chrome_frame(session->workspace, 0);
    session->loadAssets(false);
    session->flushEditors();
  }
  EXPECT_EQ(progressOf(guide), stored);
  const std::string moved = R"({"current":3,"done":[0,1,2],"guide":"first-steps"})";
  // Changes the view directly, with no frame after it: one flush has to notice the difference and
  // write it under the same key.
  klu_view_guide_set_progress(guide, moved.data(), int(moved.size()));
  session->flushEditors();
  EXPECT_EQ(prefs.read("guide." + session->projectId), moved);
}

}  // namespace
}  // namespace klshell
