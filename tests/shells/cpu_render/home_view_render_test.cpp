// The home drawn by the CPU renderer with the system's fonts: a library with
// projects, starters, games and snippets, and the New Project sheet, at
// desktop and touch metrics, light and dark, in English and Japanese; kept
// as PNG goldens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/window/view_images.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "support/l10n/l10n.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace {

// Draws HomeView with a fixed library and compares each look with its stored picture. fill() loads
// the library through the C interface, the test opens a sheet, the news or an alert where the case
// asks for it, and render() turns the next frame into pixels. One TextSystem both measures and
// draws the text, so layout widths agree with the glyphs. The language is global state, set for
// each case and put back to 0 at the end.
const char* kStarters = R"J([
{"id":"StarterBlank","title":"Blank","verb":"","description":"An empty game."},
{"id":"StarterCatch","title":"Catch","verb":"walk-catch","controls":"keys","goodFirst":true,"lines":40,
 "description":"Catch what falls.","counterpart":"GameCatch","guideSteps":["Run it","Change the speed"]},
{"id":"StarterJump","title":"Jump","verb":"jump","controls":"one-button"},
{"id":"StarterMaze","title":"Maze","verb":"","controls":"touch"}])J";

// Fills the four lists by number: 3 for starters, 0 for projects, 1 for games and 2 for snippets.
// The starters go in twice under the same ids, once as JSON with their details and once as list
// items.
void fill(klu::home::HomeView& view) {
  KLUView handle{&view, 0};
  klu_home_set_starters(&handle, kStarters, unsigned(std::strlen(kStarters)));
  const KLUHomeItem starters[] = {{"StarterBlank", "Blank", "", "", 0},
                                  {"StarterCatch", "Catch", "", "", 0},
                                  {"StarterJump", "Jump", "", "", 0},
                                  {"StarterMaze", "Maze", "", "", 0}};
  for (const KLUHomeItem& s : starters) klu_home_put_item(&handle, 3, &s);
  // The order matters: the test opens the missing project by its index, 2, so a project put before
  // it would change which one is opened.
  const KLUHomeItem projects[] = {{"/home/p/Space Rocks.kelto", "Space Rocks", "Edited today", "", 1 | 2},
                                  {"unsaved:1", "My Game", "", "", 8},
                                  {"/gone/Old.kelto", "古いゲーム", "", "", 4 | 2}};
  for (const KLUHomeItem& p : projects) klu_home_put_item(&handle, 0, &p);
  // A cover of bands, on a project that opens and on one that is missing (drawn dimmed).
  std::vector<uint32_t> pixels(320 * 180);
  // Bands are 30 rows high: rows 0 to 29 give 0 and take 0xF0B030FF, rows 30 to 59 give 1 and take
  // 0x3366CCFF, making six bands in 180 rows.
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) pixels[size_t(y) * 320 + size_t(x)] = (y / 30) % 2 ? 0x3366CCFFu : 0xF0B030FFu;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 320, 180);
  // Each key repeats the id of a project put above, so the items must be in the list under exactly
  // these strings.
  for (const char* key : {"/home/p/Space Rocks.kelto", "/gone/Old.kelto"})
    klu_home_set_item_picture(&handle, 0, key, png.data(), unsigned(png.size()));
  const KLUHomeItem game{"GameCatch", "Catch the Stars", "A finished game to read.", "", 0};
  klu_home_put_item(&handle, 1, &game);
  const KLUHomeItem snippets[] = {{"s1", "Spawn", "", "world", 0}, {"s2", "Draw a line", "", "draw", 0}};
  for (const KLUHomeItem& s : snippets) klu_home_put_item(&handle, 2, &s);
}

// Draws one frame at scale 1, with pictures looked up through a handle to the same view. w and h
// must be the size the view was given, as nothing here resizes it. The check is EXPECT_TRUE
// because a fatal ASSERT cannot be used in a function that returns a value.
std::vector<uint32_t> render(TextSystem& text, klu::View& view, int w, int h) {
  const KLUFrame* f = view.frame(0);
  CpuRenderer r;
  r.setTextSystem(&text);
  EXPECT_TRUE(r.beginTarget(w, h, f->background));
  KLUView handle{&view, 0};
  ViewImages images(&handle);
  r.drawList(f, 0, 0, 1, 0, ViewImages::lookup, &images);
  return r.pixels();
}

TEST(HomeViewRender, HomeAndSetupSheetInEachLook) {
  TextSystem text;
  ASSERT_TRUE(text.init(makeSystemFontLookup()));
  // Stays outside the loop with the text system it comes from, as each view is attached to the
  // platform that carries this hook.
  klu::TextMeasure hook = text.measureHook();
  KLUPlatform platform{hook.user, hook.measure};
  struct Case {
    const char* language;
    bool touch, dark, sheet;
    bool news = false;
    uint8_t other = 0;  // the browser or the missing-project alert
  };
  // Fields left out take their defaults, so a fifth value of true adds the news and a sixth value
  // names another sheet. These are chosen combinations, not the full product; a new row needs a
  // name of its own from the code below, or two cases would share a picture.
  const Case cases[] = {{"en", false, false, false}, {"en", false, true, false}, {"en", true, false, false},
                        {"en", true, true, false},   {"ja", false, false, false}, {"ja", true, true, false},
                        {"en", false, false, true},  {"en", true, true, true},    {"ja", false, true, true},
                        {"en", false, false, false, true}, {"ja", true, true, false, true},
                        {"en", false, false, false, false, klu::home::kSheetBrowser},
                        {"ja", true, true, false, false, klu::home::kSheetMissing}};
  for (const Case& c : cases) {
    // Set before the view is built, so that its texts are looked up in this case's language from
    // the start.
    l10n_set_language(unsigned(l10n_match_languages(c.language)));
    klu::home::HomeView view(false);
    view.attach(50, &platform);
    view.setHomePlatform(1);
    view.setTouch(c.touch);
    view.setSystemDark(c.dark);
    const int w = 1100, h = 760;
    view.setSize(float(w), float(h));
    fill(view);
    view.frame(0);
    if (c.sheet) view.openNewProject();
    if (c.other == klu::home::kSheetBrowser) {
      view.browserList = 0;
      view.openSheet(klu::home::kSheetBrowser);
    }
    // Item 2 of list 0 is /gone/Old.kelto, the third project from fill(); the alert is reached by
    // opening it rather than by naming the sheet.
    if (c.other == klu::home::kSheetMissing) view.openItem(0, 2);
    if (c.news) {
      // The news is opened directly on the view's member, so modelChanged() follows to tell the
      // view itself.
      view.whatsNew.open(1, true);
      view.modelChanged();
    }
    // For example, Japanese with touch, dark and news gives home_news_ja_touch_dark.png. The name
    // is also the key of the golden, so changing a part of it orphans the stored pictures.
    std::string name = std::string("home_") + (c.sheet ? "setup_" : "") + (c.news ? "news_" : "") +
                       (c.other == klu::home::kSheetBrowser ? "browser_" : c.other ? "missing_" : "") + c.language + (c.touch ? "_touch" : "_desktop") +
                       (c.dark ? "_dark.png" : "_light.png");
    SCOPED_TRACE(name);
    test::expectPictureGolden(name, render(text, view, w, h), w, h);
  }
  l10n_set_language(0);
}

}  // namespace
}  // namespace klshell
