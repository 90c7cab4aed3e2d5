// The assistant pane drawn by the CPU renderer, kept as PNG goldens: an app
// at work with its steps, a waiting change, a rejected one and its changes.
#include <gtest/gtest.h>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/mcp/assistant_view.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

TEST(AssistantRender, AnAppAtWork) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    klu::AssistantView pane;
    pane.attach(klu::kViewAssistant, nullptr);
    pane.setSystemDark(dark);
    pane.setSize(360, 720);
    klu::AssistantApp app;
    app.id = 1;
    app.clientId = "claude-code";
    app.state = "working";
    app.steps = {{"Read main.py", 0, 0}, {"Wrote enemy.py", 0, 1}, {"A class refused", 1, 0}};
    app.proposals = {{3, "Makes the hero jump higher", "waiting", 0, 0}, {2, "Removes the coins", "rejected", 0, 0}};
    app.changes = {{1, "Wrote enemy.py", 0, 0, 0, 0}, {4, "Set the title", 0, 1, 0, 0}};
    pane.apps.push_back(app);
    const KLUFrame* f = pane.frame(0);
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(360, 720, f->background));
    r.drawList(f, 0, 0, 1);
    test::expectPictureGolden(dark ? "assistant_dark.png" : "assistant_light.png", r.pixels(), 360, 720);
  }
}

}  // namespace
}  // namespace klshell
