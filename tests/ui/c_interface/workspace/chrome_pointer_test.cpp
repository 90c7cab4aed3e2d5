// A person's mouse through the chrome's C interface, as the shell hands it
// over: dragging a divider and docking a pane by its header change the
// layouts document exactly as the same changes made on the layout do.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/view/event.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/pane_kinds.h"

namespace {

using chrome_probe::layoutsJson;
using chrome_probe::paneOfKind;

void mouse(KLUChrome* c, int type, float x, float y) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.clickCount = type == klu::kEventPointerDown ? 1 : 0;
  klu_chrome_event(c, &e);
  klu_chrome_frame(c, 0);
}

TEST(CInterfaceChromePointer, DraggingADividerAndDockingAPaneWriteTheLayoutAsTheModelWould) {
  KLUChrome* c = klu_chrome_create(nullptr);
  klu_chrome_resize(c, 1200, 800);
  klu_chrome_frame(c, 0);
  // The Files pane ends where the first divider's line begins.
  KLUPaneFrame files = paneOfKind(c, klu::kPaneFiles);
  float line = files.x + files.width;
  ASSERT_EQ(line, 204);
  mouse(c, klu::kEventHover, line, 400);
  mouse(c, klu::kEventPointerDown, line, 400);
  mouse(c, klu::kEventPointerDrag, line + 50, 400);
  mouse(c, klu::kEventPointerDrag, line + 100, 400);
  mouse(c, klu::kEventPointerUp, line + 100, 400);
  EXPECT_EQ(paneOfKind(c, klu::kPaneFiles).width, 304);
  // The Console pane, picked up by its header's empty middle, docks along the left edge.
  KLUPaneFrame console = paneOfKind(c, klu::kPaneConsole);
  float hx = console.x + 120, hy = console.y - 16;
  mouse(c, klu::kEventPointerDown, hx, hy);
  mouse(c, klu::kEventPointerDrag, hx - 40, hy + 40);
  mouse(c, klu::kEventPointerDrag, 10, 400);
  mouse(c, klu::kEventPointerUp, 10, 400);
  KLUPaneFrame docked = paneOfKind(c, klu::kPaneConsole);
  EXPECT_EQ(docked.x, 0);
  EXPECT_EQ(docked.y, 44 + 32);
  EXPECT_EQ(docked.height, 800 - 44 - 32);
  std::string driven = layoutsJson(c);

  // The same two changes made on the layout itself.
  KLUChrome* model = klu_chrome_create(nullptr);
  klu_chrome_resize(model, 1200, 800);
  klu_chrome_frame(model, 0);
  klu::Chrome& m = *static_cast<klu::Chrome*>(klu::capi::viewOf(model));
  m.layout.root->ratio = 304.0 / 1199;
  m.layoutChanged(true);
  ASSERT_TRUE(m.layout.move(console.id, 0, 0));
  m.layoutChanged(true);
  EXPECT_EQ(driven, layoutsJson(model));
  EXPECT_NE(driven.find("0.253545"), std::string::npos) << driven;
  klu_chrome_destroy(model);
  klu_chrome_destroy(c);
}

}  // namespace
