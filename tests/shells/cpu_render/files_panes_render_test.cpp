// The files pane and Find in Project drawn by the CPU renderer over a small
// project, at desktop and touch metrics, kept as PNG goldens
// (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/session/session.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/files/files_view.h"
#include "ui/files/find_view.h"
#include "ui/files/new_asset_sheet.h"

namespace klshell {
namespace {

// The project shared by the tests in this group. Its names matter to them: main, hero and level
// are taken, and the forest pack and the jump mechanic in the settings have matching files.
void fill(klu::game::Session& s) {
  s.putText("settings.keltoproj",
            R"({"packs":[{"id":"forest","title":"Forest Pack"}],)"
            R"("mechanics":[{"id":"jump","module":"jump","version":"1.2","hooks":{"update":"late"}}]})");
  s.putText("README.md", "# Fixture\n");
  s.putText("main.py", "hero = world.spawn(name='hero')\ndef update():\n    hero.x += 1\n");
  s.putText("enemy.py",
            "def chase(target):\n    # a very long comment that pushes the match far out to the right: hero\n"
            "    return target.x - hero.x\n");
  s.putText("jump.py", "def jump(): pass\n");
  // The content is a single letter and no real picture, so these panes can be tested only for what
  // they show without decoding it.
  s.putText("hero.png", "x");
  s.putText("level.tilemap", "{}");
  s.putText("forest/grass.png", "x");
}

// Takes a view whose own state is already set, gives it look, size and project, and compares its
// first frame. Each call needs a fresh view, as attach is done here.
void render(klu::View& v, klu::game::Session* s, int width, int height, bool touch, const std::string& name) {
  v.attach(0, nullptr);
  v.setSystemDark(0);
  v.setTouch(touch);
  v.setSize(float(width), float(height));
  v.setProject(s);
  const KLUFrame* f = v.frame(0);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(width, height, f->background));
  r.drawList(f, 0, 0, 1);
  test::expectPictureGolden(name, r.pixels(), width, height);
}

TEST(FilesPanesRender, TheFilesPaneAtDesktopAndTouch) {
  for (bool touch : {false, true}) {
    klu::game::Session s;
    fill(s);
    klu::FilesView v;
    // Chosen before render, so that the first and only frame already shows the selection.
    v.selected = "main.py";
    render(v, &s, 260, 420, touch, std::string("files_pane_") + (touch ? "touch.png" : "desktop.png"));
  }
}

TEST(FilesPanesRender, FindInProjectResults) {
  for (bool touch : {false, true}) {
    klu::game::Session s;
    fill(s);
    klu::FindView v;
    // The word occurs three times in main.py and twice in enemy.py, one of those far along a long
    // comment line, where the row has to bring the match into sight.
    v.options.query = "hero";
    v.replacement = "player";
    render(v, &s, 420, 420, touch, std::string("find_results_") + (touch ? "touch.png" : "desktop.png"));
  }
}

TEST(FilesPanesRender, TheNewAssetSheetWithATakenName) {
  klu::game::Session s;
  fill(s);
  klu::NewAssetSheet v;
  // The project is set before reset, ahead of the one in render, so that the name main can be
  // checked against the existing main.py.
  v.setProject(&s);
  v.reset("script:main");
  render(v, &s, 420, 520, false, "new_asset_sheet_desktop.png");
}

TEST(FilesPanesRender, TheNewAssetSheetRowsOfEachKind) {
  struct Look {
    const char* spec;
    bool fromFile;
    const char* name;
  };
  // A spec is a kind and a name with a colon between. The image and tilemap names are already
  // taken by hero.png and level.tilemap; no file is called title.
  for (const Look& look : {Look{"image:hero", false, "new_asset_image_rows.png"},
                           Look{"tilemap:level", false, "new_asset_tilemap_rows.png"},
                           Look{"font:title", true, "new_asset_font_rows.png"}}) {
    SCOPED_TRACE(look.name);
    klu::game::Session s;
    fill(s);
    klu::NewAssetSheet v;
    v.setProject(&s);
    v.reset(look.spec);
    v.fontFromFile = look.fromFile;
    // The font source was changed after reset, so the sheet is checked again before it is drawn.
    v.validate();
    render(v, &s, 420, 720, false, look.name);
  }
}

}  // namespace
}  // namespace klshell
