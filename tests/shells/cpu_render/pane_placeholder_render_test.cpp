// The placeholder pane drawn by the CPU renderer, light and dark, kept as PNG
// goldens (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/pane_placeholder_view.h"

namespace klshell {
namespace {

TEST(PanePlaceholderRender, TheKindsIconAndNameCentred) {
  struct Look {
    const char* name;
    unsigned kind;
    bool dark;
  };
  const Look looks[] = {{"pane_placeholder_sprite_light.png", klu::kPaneSprite, false},
                        {"pane_placeholder_sound_bank_dark.png", klu::kPaneSoundBank, true}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    klu::PanePlaceholderView v(int(look.kind));
    v.attach(208 + int(look.kind), nullptr);
    v.setSystemDark(look.dark);
    v.setSize(320, 200);
    const KLUFrame* f = v.frame(0);
    CpuRenderer r;
    ASSERT_TRUE(r.beginTarget(320, 200, f->background));
    r.drawList(f, 0, 0, 1);
    test::expectPictureGolden(look.name, r.pixels(), 320, 200);
  }
}

}  // namespace
}  // namespace klshell
