// Draw-list goldens of the sound panes in each of their scenes at desktop
// and touch metrics (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/sound/sound_scenes.h"
#include "tests/ui/test_support/draw_list_text.h"

namespace klu::test {
namespace {

TEST(SoundGoldens, EachSceneAtDesktopAndTouch) {
  for (bool touch : {false, true})
    for (const char* scene : kSoundScenes) {
      std::string name = std::string("sound_") + scene + (touch ? "_touch.txt" : "_desktop.txt");
      SCOPED_TRACE(name);
      bool tall = std::string(scene) == "sfx";
      auto s = makeSoundScene(scene, touch ? 480 : 440, tall ? 1100 : touch ? 640 : 520, touch, false);
      expectGolden(name, frameText(*s->view->frame(0)));
    }
}

TEST(SoundGoldens, TheSoundEffectPaneInTheTray) {
  for (const TrayScene& t : kTrayScenes) {
    SCOPED_TRACE(t.name);
    auto s = makeSfxTrayScene(t.scene, t.page, false);
    expectGolden(std::string("sound_") + t.name + "_touch.txt", frameText(*s->view->frame(0)));
  }
}

}  // namespace
}  // namespace klu::test
