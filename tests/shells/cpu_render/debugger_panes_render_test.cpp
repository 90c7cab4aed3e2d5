// The debugger panes drawn by the CPU renderer at desktop and touch metrics,
// over the fixture game paused at frame 349 with the hero picked, kept as
// PNG goldens (KELTO_UPDATE_GOLDEN=1 rewrites them). The console is drawn
// before any run, since its run headers carry the wall-clock time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/app_settings/app_settings.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/debugger/timeline_view.h"

namespace klshell {
namespace {

struct DebuggerPane {
  const char* name;
  std::unique_ptr<klu::View> (*make)();
  int width, height;
  bool withGame;
};

const DebuggerPane kPanes[] = {
    {"run", [] { return std::unique_ptr<klu::View>(new klu::PreviewView); }, 700, 460, true},
    {"timeline", [] { return std::unique_ptr<klu::View>(new klu::TimelineView); }, 700, 140, true},
    {"outliner", [] { return std::unique_ptr<klu::View>(new klu::OutlinerView); }, 320, 360, true},
    {"console", [] { return std::unique_ptr<klu::View>(new klu::ConsoleView); }, 560, 240, false},
    {"inspector", [] { return std::unique_ptr<klu::View>(new klu::InspectorView); }, 340, 520, true},
};

TEST(DebuggerPanesRender, EachPaneAtDesktopAndTouch) {
  klu::settings::set(klu::settings::kPreviewScale, 0);
  klu::settings::set(klu::settings::kFrameCounter, 1);
  for (bool touch : {false, true}) {
    klu::test::WalkSession walk;
    klu::test::pauseOnHero(walk.session, 349);
    klu::game::Session empty;
    for (const DebuggerPane& pane : kPanes) {
      std::string name = std::string("debugger_") + pane.name + (touch ? "_touch.png" : "_desktop.png");
      SCOPED_TRACE(name);
      std::unique_ptr<klu::View> v = pane.make();
      klu::test::readyPane(*v, pane.withGame ? &walk.session : &empty, float(pane.width), float(pane.height), touch);
      const KLUFrame* f = v->frame(0);
      CpuRenderer r;
      ASSERT_TRUE(r.beginTarget(pane.width, pane.height, f->background));
      r.drawList(f, 0, 0, 1);
      test::expectPictureGolden(name, r.pixels(), pane.width, pane.height);
    }
  }
}

}  // namespace
}  // namespace klshell
