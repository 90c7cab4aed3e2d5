// The toolbar's Run button turns into Stop while the game runs and back
// when it stops, on the chrome's own frames.
#include <gtest/gtest.h>

#include <cstring>

#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

struct ToolbarRunButton : ChromeLayoutFixture {
  game::Session session;
  void SetUp() override {
    ChromeLayoutFixture::SetUp();
    session.putText("main.py", "def update():\n    pass\n");
    chrome.setSession(&session);
    fresh();
    use(h(0.5, {pane(kPaneCode), pane(kPanePreview)}), 1200, 800);
  }
  void TearDown() override { chrome.setSession(nullptr); }
  // One frame as the shell asks for it.
  void frame(double now) {
    chrome.update();
    chrome.frame(now);
  }
  // The label of the toolbar button with that command id, or null when there is none.
  const char* label(const char* id) {
    const Element* e = element(id);
    return e ? chrome.elements.text(e->label) : nullptr;
  }
};

TEST_F(ToolbarRunButton, ReadsStopWhileTheGameRunsAndRunOnceItStops) {
  ASSERT_STREQ(label("run.run"), "Run");
  session.start(0);
  ASSERT_EQ(session.runState(), 1);
  frame(0.1);
  EXPECT_EQ(element("run.run"), nullptr);
  EXPECT_STREQ(label("run.stop"), "Stop");
  session.stop();
  frame(0.2);
  EXPECT_EQ(element("run.stop"), nullptr);
  EXPECT_STREQ(label("run.run"), "Run");
}

// French names the Run menu with a noun; its button says the verb.
TEST_F(ToolbarRunButton, SaysTheVerbInFrenchWhereTheMenuTitleIsANoun) {
  l10n_set_language(unsigned(l10n_find_language("fr")));
  frame(0.1);
  EXPECT_STREQ(label("run.run"), "Exécuter");
  session.start(0);
  frame(0.2);
  EXPECT_STREQ(label("run.stop"), "Arrêter");
  l10n_set_language(0);
}

}  // namespace
}  // namespace klu
