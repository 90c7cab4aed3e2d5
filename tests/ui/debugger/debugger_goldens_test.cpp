// Draw-list goldens of each debugger pane at desktop and touch metrics, over
// the fixture game paused at frame 349 with the hero picked
// (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "project/app_settings/app_settings.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/debugger/timeline_view.h"

namespace klu::test {
namespace {

struct Pane {
  const char* name;
  std::unique_ptr<View> (*make)();
  float width, height;
};

const Pane kPanes[] = {
    {"run", [] { return std::unique_ptr<View>(new PreviewView); }, 700, 460},
    {"timeline", [] { return std::unique_ptr<View>(new TimelineView); }, 700, 140},
    {"outliner", [] { return std::unique_ptr<View>(new OutlinerView); }, 320, 360},
    {"console", [] { return std::unique_ptr<View>(new ConsoleView); }, 560, 420},
    {"inspector", [] { return std::unique_ptr<View>(new InspectorView); }, 340, 520},
};

TEST(DebuggerGoldens, EachPaneAtDesktopAndTouch) {
  settings::set(settings::kPreviewScale, 0);
  settings::set(settings::kFrameCounter, 1);
  for (bool touch : {false, true}) {
    WalkSession walk;
    pauseOnHero(walk.session, 349);
    for (const Pane& pane : kPanes) {
      std::string name = std::string("debugger_") + pane.name + (touch ? "_touch.txt" : "_desktop.txt");
      SCOPED_TRACE(name);
      std::unique_ptr<View> v = pane.make();
      readyPane(*v, &walk.session, pane.width, pane.height, touch);
      std::string text = frameText(*v->frame(0));
      // The console's run headers carry the wall-clock time of the run's start.
      text = std::regex_replace(text, std::regex("[0-9][0-9]:[0-9][0-9]"), "HH:MM");
      expectGolden(name, text);
    }
  }
}

}  // namespace
}  // namespace klu::test
