// The app settings sheet drawn by the CPU renderer: every section of the
// desktop sheet, a search's results and the no-results page, kept as PNG
// goldens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "support/l10n/l10n.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

// Draws the settings sheet in several states and compares each with a stored picture. Each test
// makes a new sheet, passes it through prepare() for fixed contents, opens a section or a search,
// and hands it to render(). The text system is shared by measuring and drawing, and the fixture
// resets the global language and settings so that the tests do not depend on their order.
constexpr int kWidth = 860, kHeight = 620;

// Real text, so that what the goldens show is what a person reads.
TextSystem& text() {
  static TextSystem system;
  // Both statics are set up on the first call only, so the fonts are loaded once for the process.
  // If that fails, ready stays false and each later call reports it again.
  static const bool ready = system.init(makeSystemFontLookup());
  EXPECT_TRUE(ready);
  return system;
}

// Draws the sheet's frame for the given time. A caller that changes the sheet's size must pass the
// same width and height here, as the target is made from these and not from the sheet.
std::vector<uint32_t> render(klu::SettingsSheet& sheet, double time, int width = kWidth, int height = kHeight) {
  const KLUFrame* f = sheet.frame(time);
  CpuRenderer r;
  r.setTextSystem(&text());
  EXPECT_TRUE(r.beginTarget(width, height, f->background));
  r.drawList(f, 0, 0, 1, 0, nullptr, nullptr);
  return r.pixels();
}

// Gives the sheet fixed values in place of the machine's own. The clock is fixed too: the last
// update check is 1799990000 against a now of 1800000000, so it lies 10000 seconds back, a little
// under three hours, on any day the test runs.
void prepare(klu::SettingsSheet& sheet, bool dark) {
  sheet.attach(80, nullptr);
  sheet.measure = text().measureHook();
  sheet.setPlatform(1);
  sheet.setSystemDark(dark);
  sheet.setSize(kWidth, kHeight);
  sheet.now = 1.8e9;
  sheet.setInfo("version", "26.8.0 (2001)");
  sheet.setInfo("projects-folder", "/home/maker/Documents/Kelto");
  sheet.setInfo("updates-auto", "on");
  sheet.setInfo("updates-checked", "1799990000");
  sheet.setInfo("ai-status", "connected:Claude Code");
  sheet.setInfo("ai-address", "http://127.0.0.1:7361/mcp");
  sheet.maker.site = "https://kelto.example";
  sheet.maker.contact = "hello@kelto.example";
}

// Settings are global to the process, so they are reset on both sides of each test. The AI setting
// is switched on after the reset, which would otherwise undo it.
class SettingsSheetRender : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n_set_language(0);
    klu::settings::resetAll();
    klu::settings::set(klu::settings::kAiEnabled, 1);
  }
  void TearDown() override { klu::settings::resetAll(); }
};

TEST_F(SettingsSheetRender, EverySection) {
  for (unsigned s = 0; s < klu::settings::kSectionCount; ++s) {
    // The 1 is the same platform number that prepare() gives the sheet; the two must change
    // together. Sections not shown there get no picture.
    if (!klu::settings::sectionShown(s, 1)) continue;
    klu::SettingsSheet sheet;
    prepare(sheet, false);
    sheet.open(klu::settings::sectionAt(s).id);
    const std::string name = std::string("settings_") + klu::settings::sectionAt(s).id + ".png";
    SCOPED_TRACE(name);
    test::expectPictureGolden(name, render(sheet, 0), kWidth, kHeight);
  }
}

TEST_F(SettingsSheetRender, DarkEditor) {
  klu::SettingsSheet sheet;
  prepare(sheet, true);
  sheet.open("editor");
  test::expectPictureGolden("settings_editor_dark.png", render(sheet, 0), kWidth, kHeight);
}

TEST_F(SettingsSheetRender, SearchResultsAndNone) {
  // The first query stands for a search with results, the second for one that finds nothing.
  for (const char* query : {"size", "zebra"}) {
    klu::SettingsSheet sheet;
    prepare(sheet, false);
    sheet.open("general");
    sheet.setQuery(query);
    const std::string name = std::string("settings_search_") + query + ".png";
    SCOPED_TRACE(name);
    test::expectPictureGolden(name, render(sheet, 0), kWidth, kHeight);
  }
}

TEST_F(SettingsSheetRender, RevealedRowFlashes) {
  klu::SettingsSheet sheet;
  prepare(sheet, false);
  // The part after the # names a row within the section. Drawing at time 0 fixes the moment of the
  // flash that the picture holds.
  sheet.open("editor#font-size");
  test::expectPictureGolden("settings_reveal.png", render(sheet, 0), kWidth, kHeight);
}

// Both halves override the size set by prepare() before opening a section, and pass that size on
// to render() and to the comparison.
TEST_F(SettingsSheetRender, ACardOnALargeTabletAndTheNarrowList) {
  {
    klu::SettingsSheet sheet;
    prepare(sheet, false);
    sheet.setPlatform(2);
    sheet.setTouch(true);
    sheet.setSize(1200, 800);
    sheet.open("game-preview");
    test::expectPictureGolden("settings_ipad_card.png", render(sheet, 0, 1200, 800), 1200, 800);
  }
  {
    klu::SettingsSheet sheet;
    prepare(sheet, false);
    sheet.setSize(420, 620);
    sheet.open("general");
    sheet.showSection(klu::settings::kSectionGeneral, false);
    test::expectPictureGolden("settings_narrow_list.png", render(sheet, 0, 420, 620), 420, 620);
  }
}

}  // namespace
}  // namespace klshell
