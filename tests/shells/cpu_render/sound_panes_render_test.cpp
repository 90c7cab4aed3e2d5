// The sound panes drawn by the CPU renderer in each scene, light at desktop
// metrics and dark at touch metrics, kept as PNG goldens
// (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/ui/sound/sound_scenes.h"
#include "ui/draw/command_buffer.h"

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

// Measured with the system's fonts, the sound bank's Audio FX pill shows its
// whole label, neither cut at a glyph nor shortened, where the header is wide.
TEST(SoundPanesRender, TheAudioFxPillShowsItsWholeLabelInTheSystemsFonts) {
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) GTEST_FAIL() << "no system fonts";
  for (float width : {392.0f, 440.0f, 520.0f, 613.0f}) {
    auto s = klu::test::makeSoundScene(width < 400 ? "bank_empty" : "bank", width, 520, false, false);
    s->view->measure = text.measureHook();
    // In the workspace the pane's header is the workspace's; the pane keeps its own bar.
    s->view->pane = width < 400;
    s->view->relayout = s->view->redraw = 1;
    const KLUFrame* f = s->view->frame(1);
    int found = 0;
    for (uint32_t l = 0; l < f->layerCount; ++l)
      for (uint32_t c = 0; c < f->layers[l].commandCount; ++c) {
        const KLUDrawCommand& d = f->layers[l].commands[c];
        if (d.kind != klu::kDrawText) continue;
        const std::string words(f->layers[l].textPool + d.textOffset, d.textLength);
        if (words.rfind("Audio", 0) != 0) continue;
        ++found;
        EXPECT_EQ(words, "Audio FX") << width;
        EXPECT_EQ(d.flags & klu::kDrawCutAtClip, 0) << width << ": cut at the pill's edge";
      }
    EXPECT_EQ(found, 1) << width;
  }
}

}  // namespace
}  // namespace klshell
