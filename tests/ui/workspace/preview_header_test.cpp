// The Preview pane's header offers Reload while the code changed under a
// running game, in the widest form that fits, and Debug while the game is
// paused, until the person has paused often or is already debugging.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

struct PreviewHeader : ChromeLayoutFixture {
  // One Preview pane of the given width beside a Console, laid out by hand
  // so the pane can be narrower than its minimum.
  void layOutPreview(float paneWidth) {
    fresh();
    use(h(0.5, {pane(kPanePreview), pane(kPaneConsole)}), 1200, 700);
    chrome.elements.clear();
    chrome.layoutTree(chrome.layout.root, 0, 44, 1200, 700);
    PaneRecord& r = chrome.panes[0];
    r.headerRect[2] = r.contentRect[2] = paneWidth;
    chrome.layoutPaneHeader(0, -1);
  }
  int reloadForm() {
    const Element* e = element("pane.1.reload");
    return e ? int(unsigned(e->tag) >> 16) : -1;
  }
};

TEST_F(PreviewHeader, ReloadTakesTheWidestFormThatFitsWhileTheCodeChanged) {
  struct Case {
    float width;
    bool changed;
    int form;
  };
  const Case cases[] = {{600, true, 0}, {600, false, -1}, {150, true, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    chrome.focus.codeChanged = c.changed;
    layOutPreview(c.width);
    EXPECT_EQ(reloadForm(), c.form);
    if (const Element* e = element("pane.1.reload")) {
      EXPECT_STREQ(chrome.elements.text(e->label), "Code changed \xc2\xb7 Reload");
    }
  }
  // As the header narrows the shorter forms take over before the button goes,
  // and whatever form is chosen stays inside the header.
  chrome.focus.codeChanged = 1;
  bool seen[3] = {};
  for (float w = 600; w >= 180; w -= 2) {
    layOutPreview(w);
    int form = reloadForm();
    if (form < 0) continue;
    seen[form] = true;
    EXPECT_LE(element("pane.1.reload")->rect.right, w - 4) << w;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(PreviewHeader, ReloadAsksTheSessionAndFallsBackToRestart) {
  chrome.focus.codeChanged = 1;
  chrome.runState = 1;
  fresh();
  use(h(0.5, {pane(kPanePreview), pane(kPaneConsole)}), 1200, 700);
  drain();
  ASSERT_TRUE(click("pane.1.reload"));
  EXPECT_TRUE(commandPosted("run.restart"));
}

TEST_F(PreviewHeader, DebugIsOfferedOnlyWhilePausedAFewTimesOutsideTheDebugWorkspace) {
  struct Case {
    int runState;
    uint32_t pauses, workspace;
    bool shown;
  };
  const Case cases[] = {{2, 1, 0, true}, {2, 3, 1, true}, {2, 4, 0, false}, {1, 1, 0, false}, {2, 1, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.runState << " " << c.pauses << " " << c.workspace);
    chrome.focus.runState = c.runState;
    chrome.focus.pauseCount = c.pauses;
    chrome.workspaceLayouts.workspace = c.workspace;
    layOutPreview(600);
    const Element* e = element("pane.1.debug");
    ASSERT_EQ(e != nullptr, c.shown);
    if (!e) continue;
    const std::string label = chrome.elements.text(e->label);
    EXPECT_EQ(label.rfind("Debug ", 0), 0u) << label;
    EXPECT_GT(label.size(), std::strlen("Debug ")) << "the shortcut is part of the label";
    EXPECT_EQ(e->command, 23);
  }
}

TEST_F(PreviewHeader, DebugRunsTheDebugWorkspaceCommand) {
  chrome.focus.runState = 2;
  chrome.focus.pauseCount = 1;
  fresh();
  use(h(0.5, {pane(kPanePreview), pane(kPaneConsole)}), 1200, 700);
  chrome.focus.runState = 2;
  layOut();
  drain();
  ASSERT_TRUE(click("pane.1.debug"));
  EXPECT_EQ(chrome.workspaceLayouts.workspace, 3u);
}

}  // namespace
}  // namespace klu
