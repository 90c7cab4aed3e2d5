// The AI app consent sheet drawn by the CPU renderer, kept as PNG goldens:
// the card over the dimmed window, light and dark, and shown as a sheet.
#include <gtest/gtest.h>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/mcp/mcp_ask_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

TEST(McpAskSheetRender, CardAndSheet) {
  struct Look {
    const char* name;
    const char* client;
    const char* project;
    bool dark, sheet;
  };
  const Look looks[] = {
      {"mcp_ask_light.png", "claude-code", "", false, false},
      {"mcp_ask_dark_project.png", "claude-ai", "Jumper", true, false},
      {"mcp_ask_sheet.png", "", "", false, true},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    klu::McpAskSheet ask;
    ask.attach(klu::kViewMcpAsk, nullptr);
    ask.clientId = look.client;
    ask.projectName = look.project;
    ask.sessionOnly = look.project[0] != 0;
    ask.setSystemDark(look.dark);
    ask.setSheet(look.sheet);
    ask.setSize(640, 560);
    const KLUFrame* f = ask.frame(0);
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(640, 560, f->background));
    r.drawList(f, 0, 0, 1);
    test::expectPictureGolden(look.name, r.pixels(), 640, 560);
  }
}

}  // namespace
}  // namespace klshell
