// The Guide pane drawn by the CPU renderer: the built-in guide on its second
// step with the first one done, and its last step with the end card, kept
// as PNG goldens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shells/cpu_render/view_frame_pixels.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/help/guide_view.h"
#include "ui/workspace/chrome.h"

namespace klshell {
namespace {

TEST(GuideViewRender, AStepAndTheEndCard) {
  struct Case {
    const char* name;
    unsigned current;
    std::vector<bool> done;
    bool dark;
  } cases[] = {
      {"guide_step_light.png", 1, {true, false, false, false}, false},
      {"guide_step_dark.png", 1, {true, false, false, false}, true},
      {"guide_done_light.png", 3, {true, true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    klu::FocusContext context;
    klu::GuideView view;
    view.attach(72, nullptr);
    view.focusContext = &context;
    view.setSystemDark(c.dark);
    view.setSize(360, 560);
    view.frame(0);
    view.current = c.current;
    view.done = c.done;
    view.relayout = 1;
    test::expectPictureGolden(c.name, test::viewFramePixels(view, 360, 560), 360, 560);
  }
}

}  // namespace
}  // namespace klshell
