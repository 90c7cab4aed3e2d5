// The sound panes drawn by the CPU renderer in each scene, light at desktop
// metrics and dark at touch metrics, kept as PNG goldens
// (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/ui/sound/sound_scenes.h"

namespace klshell {
namespace {

void expectFrameGolden(const std::string& name, klu::View& view, int w, int h) {
  const KLUFrame* f = view.frame(0);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(w, h, f->background));
  r.drawList(f, 0, 0, 1);
  test::expectPictureGolden(name, r.pixels(), w, h);
}

TEST(SoundPanesRender, EachScene) {
  for (bool touch : {false, true})
    for (const char* scene : klu::test::kSoundScenes) {
      std::string name = std::string("sound_") + scene + (touch ? "_touch_dark.png" : "_desktop.png");
      SCOPED_TRACE(name);
      int w = touch ? 480 : 440, h = std::string(scene) == "sfx" ? 1100 : touch ? 640 : 520;
      auto s = klu::test::makeSoundScene(scene, float(w), float(h), touch, touch);
      expectFrameGolden(name, *s->view, w, h);
    }
}

// The tray pages light, the recording's dark.
TEST(SoundPanesRender, TheSoundEffectPaneInTheTray) {
  for (const klu::test::TrayScene& t : klu::test::kTrayScenes) {
    SCOPED_TRACE(t.name);
    const bool dark = t.page == 0 && std::string(t.scene) != "sfx";
    auto s = klu::test::makeSfxTrayScene(t.scene, t.page, dark);
    expectFrameGolden(std::string("sound_") + t.name + (dark ? "_touch_dark.png" : "_touch.png"), *s->view,
                      int(klu::test::kTrayWidth), int(klu::test::kTrayHeight));
  }
}

}  // namespace
}  // namespace klshell
