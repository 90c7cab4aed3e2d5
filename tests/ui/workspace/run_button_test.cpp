// The toolbar's Run button names what a press does now: Stop while the game
// runs, Run again once it stopped, with nothing else changing in between.
#include <gtest/gtest.h>

#include "project/session/session.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

struct RunButton : ChromeLayoutFixture {
  game::Session session;
  void SetUp() override {
    ChromeLayoutFixture::SetUp();
    session.putText("main.py", "def update():\n    pass\n");
    chrome.setSession(&session);
    fresh();
    use(h(0.5, pane(kPaneCode), pane(kPanePreview)), 1200, 700);
  }
  void TearDown() override { chrome.setSession(nullptr); }
  // The label after the chrome caught up with the game, as a frame does.
  std::string label() {
    chrome.update();
    chrome.refresh();
    for (const char* id : {"run.run", "run.stop"}) {
      if (const Element* e = element(id)) return std::string(id) + " " + chrome.elements.text(e->label);
    }
    return "none";
  }
};

TEST_F(RunButton, FollowsTheRunStateWithoutAnotherLayout) {
  EXPECT_EQ(label(), "run.run Run");
  session.start(0);
  ASSERT_EQ(session.runState(), 1);
  EXPECT_EQ(label(), "run.stop Stop");
  session.stop();
  EXPECT_EQ(label(), "run.run Run");
}

}  // namespace
}  // namespace klu
