// Every row of the settings catalogue that edits a setting, driven through
// its own control on the sheet: the setting changes, the change is stored
// where the shell reads it, and what the setting governs follows at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/klu_app.h"
#include "ui/code/code_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/settings/settings_sheet.h"

namespace klu {
namespace {

namespace s = settings;

// Searches by the full id text and gives null when the row is not drawn. The pointer leads into
// the sheet's list, so the callers copy the element before they act on it.
const Element* elementWithId(const SettingsSheet& sheet, const std::string& id) {
  for (const Element& e : sheet.elements)
    if (sheet.elements.text(e.idText) == id) return &e;
  return nullptr;
}

// The settings, the active state and the language belong to the process and not to a sheet. The
// language is set last, after applyLanguage has had its say, so that the texts compared below are
// the English ones.
void resetSettings() {
  s::resetAll();
  s::setActive(true);
  s::setSystemLanguage("");
  s::applyLanguage();
  l10n_set_language(0);
}

// The sheet, and a code view and a game preview beside it that show what
// the code and preview settings do.
struct Rig {
  SettingsSheet sheet;
  code::CodeView code;
  PreviewView preview;

  // The sizes matter to the checks: at 860 the sheet is wide enough to draw segments instead of
  // menus, and at 500 by 400 the preview's fill scale comes out above 1.4 and not whole, which
  // tells it from a whole-step scale.
  Rig() {
    sheet.attach(80, nullptr);
    sheet.setSize(860, 620);
    code.attach(1, nullptr);
    code.setSize(400, 300);
    preview.attach(2, nullptr);
    preview.setSize(500, 400);
  }
  // The platform is set before the section is opened because the rows offered depend on it, and
  // the frames are drawn last because the elements exist after drawing.
  void show(int platform, const char* id) {
    sheet.setPlatform(unsigned(platform));
    sheet.open(id);
    frames(0);
  }
  // The views take up a changed setting when they are drawn, so the effect checks need all three
  // drawn after a change, not just the sheet.
  void frames(double time) {
    sheet.frame(time);
    code.frame(time);
    preview.frame(time);
  }
};

// The fixture is itself a Rig, so its views are built before SetUp resets the settings. The resets
// on both sides keep a changed setting from reaching other tests.
struct SheetFixture : ::testing::Test, Rig {
  void SetUp() override { resetSettings(); }
  void TearDown() override { resetSettings(); }
};

// How the control is worked: the element's id after the row's, the action
// code, and for menus the row chosen.
struct RowCase {
  const char* id;
  int platform;
  const char* control;  // "" the row's own element, ".1" a segment, ".plus" ...
  int code;             // onAction's code
  int menuRow;          // 0: no menu
  const char* stored;   // the text the shell reads back
  std::function<bool(Rig&)> effect;
};

TEST_F(SheetFixture, EveryRowsControlChangesItsSettingStoresItAndTakesEffect) {
  // Menu rows count from 1, so row 3 of the touch keyboard menu gives value 2. Size steps start
  // from the automatic 13, so plus stores "14". The volume starts at 100, and code 64 takes one
  // step of 5 down to "95".
  const RowCase cases[] = {
      {"general.appearance", 1, ".1", 1, 0, "dark", [](Rig& f) { return f.sheet.dark == 1 && f.code.dark == 1; }},
      {"general.language", 1, "", 1, 3, "fr",
       [](Rig& f) { return std::strcmp(l10n_language_code(), "fr") == 0 && std::string(f.sheet.title()) == "Réglages"; }},
      {"editor.theme", 1, "", 1, 6, "dracula",
       [](Rig& f) { return f.code.codeTheme().background != code::codeThemeFor(0, false).background; }},
      {"editor.font-size", 1, ".plus", 1, 0, "14", [](Rig& f) { return f.code.lineHeight() == 22.0f; }},
      {"editor.indent", 1, ".0", 1, 0, "2", [](Rig& f) { return f.code.buffer.indentWidth == 2; }},
      {"editor.brackets", 1, "", 1, 0, "0", [](Rig& f) { return !f.code.buffer.closeBrackets; }},
      {"editor.suggestions", 1, "", 1, 0, "0", [](Rig&) { return !s::isOn(s::kAutocomplete); }},
      {"editor.touch-keyboard-layout", 2, "", 1, 3, "peek", [](Rig&) { return s::value(s::kTouchKeyboardLayout) == 2; }},
      {"pixel-art.grid", 1, "", 1, 4, "1600", [](Rig&) { return s::value(s::kPixelGrid) == 3; }},
      {"pixel-art.whole-steps", 1, "", 1, 0, "1", [](Rig&) { return s::isOn(s::kPixelSnapZoom); }},
      {"pixel-art.pencil-only", 2, "", 1, 0, "1", [](Rig&) { return s::isOn(s::kPencilOnly); }},
      {"sound.volume", 1, "", 64, 0, "95", [](Rig&) { return s::gameVolume() == 0.95f; }},
      {"sound.mute-background", 1, "", 1, 0, "1",
       [](Rig&) {
         // Muting has to hold while the app is inactive and end once it is active again, so both
         // sides are read. The active state is put back before returning because it is shared by
         // the process.
         s::setActive(false);
         const bool muted = s::muteNow();
         s::setActive(true);
         return muted && !s::muteNow();
       }},
      {"game-preview.scale", 1, ".1", 1, 0, "fill",
       [](Rig& f) { return f.preview.scale > 1.4f && f.preview.scale != std::floor(f.preview.scale); }},
      {"game-preview.frame-counter", 1, "", 1, 0, "0", [](Rig& f) { return f.preview.statusStripHeight() == 0; }},
      {"game-preview.effects", 1, "", 1, 0, "0", [](Rig&) { return !s::isOn(s::kPreviewEffects); }},
      {"game-preview.pause-background", 1, "", 1, 0, "1",
       [](Rig&) {
         // The result is kept in a variable so that the app can be made active again before the
         // check returns.
         s::setActive(false);
         const bool paused = s::pauseNow();
         s::setActive(true);
         return paused;
       }},
      {"game-preview.history-memory", 1, ".plus", 1, 0, "128",
       [](Rig&) { return s::historyMemoryBytes() == (uint64_t(128) << 20); }},
      {"ai.enabled", 1, "", 1, 0, "1",
       [](Rig& f) { return f.sheet.rowShown(unsigned(s::entryIndexOf("ai.status"))); }},
      {"ai.ask-first", 0, "", 1, 0, "1", [](Rig&) { return s::isOn(s::kAiAskFirst); }},
  };
  // Gathers the ids that got through their case, for the completeness check after the loop.
  std::set<std::string> covered;
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.id);
    resetSettings();
    // A new Rig after the reset for each row, so that its views start from the defaults and an
    // effect can't come from the row before it.
    Rig rig;
    SettingsSheet& sheet = rig.sheet;
    // The other AI rows need AI switched on first. This is done before the revision is read, so
    // that it does not count as the change made by the control.
    if (std::strncmp(c.id, "ai.", 3) == 0 && std::strcmp(c.id, "ai.enabled") != 0) s::set(s::kAiEnabled, 1);
    const s::CatalogueEntry& entry = s::entryAt(unsigned(s::entryIndexOf(c.id)));
    // A negative setting marks a row that edits none. This has to be ruled out before the value is
    // cast to unsigned and used as an index.
    ASSERT_GE(entry.setting, 0);
    const char* key = s::row(unsigned(entry.setting)).key;
    rig.show(c.platform, c.id);
    const Element* control = elementWithId(sheet, std::string("settings.app.") + c.id + c.control);
    ASSERT_NE(control, nullptr);
    // Read after the sheet has been opened and drawn and just before the control is worked, so a
    // higher number later comes from the control itself.
    const int revision = s::revision();
    const Element copy = *control;
    ASSERT_TRUE(sheet.onAction(copy, c.code));
    // For a menu the press just opens it, as kind 1, and the setting changes when a row is chosen,
    // which also closes the menu. Other controls have made their change by now.
    if (c.menuRow) {
      EXPECT_EQ(sheet.menuKind, 1);
      sheet.onMenuCommand(c.menuRow);
      EXPECT_EQ(sheet.menuKind, 0);
    }
    EXPECT_GT(s::revision(), revision) << "the change moves the revision the shell stores on";
    EXPECT_STREQ(klu_settings_get(key), c.stored);
    rig.frames(1);
    EXPECT_TRUE(c.effect(rig)) << "the live effect";
    covered.insert(c.id);
  }
  // No row that edits a setting is left out of the table.
  for (unsigned i = 0; i < s::entryCount(); ++i) {
    // Walks the catalogue itself, so a new row that edits a setting fails here by its id until it
    // is given a case in the table above.
    const s::CatalogueEntry& e = s::entryAt(i);
    if (e.setting >= 0) {
      EXPECT_TRUE(covered.count(e.id)) << e.id;
    }
  }
}

TEST_F(SheetFixture, TheIndentSegmentsShowTwoSpacesFirst) {
  show(1, "editor");
  const Element* first = elementWithId(sheet, "settings.app.editor.indent.0");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(sheet.elements.text(first->label), "Indent with: 2 spaces");
  // Bit 0x40 marks the chosen segment. Segment 0 is 2 spaces, so with the default of 4 it has to
  // be clear here and set on segment 1.
  EXPECT_EQ(first->flags & 0x40, 0u);
  const Element* second = elementWithId(sheet, "settings.app.editor.indent.1");
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(sheet.elements.text(second->label), "Indent with: 4 spaces");
  EXPECT_EQ(second->flags & 0x40, 0x40u) << "4 spaces is the default";
}

TEST_F(SheetFixture, TheFontSizeStepsStopAtTheEndsAndTheAutomaticSizeIsStoredAsZero) {
  show(1, "editor");
  // Works one of the two step buttons and draws again, so that the flags read afterwards belong to
  // the new size.
  auto press = [&](const char* which) {
    const Element* e = elementWithId(sheet, std::string("settings.app.editor.font-size.") + which);
    ASSERT_NE(e, nullptr);
    const Element copy = *e;
    sheet.onAction(copy, 1);
    sheet.frame(0);
  };
  s::set(s::kCodeFontSize, 31);
  sheet.frame(0);
  press("plus");
  EXPECT_EQ(s::value(s::kCodeFontSize), 32);
  EXPECT_EQ(elementWithId(sheet, "settings.app.editor.font-size.plus")->flags & 1, 1u) << "disabled at 32";
  // onAction is called directly even though the button is drawn disabled, so the limit has to hold
  // in the action too and not just in the flag.
  press("plus");
  EXPECT_EQ(s::value(s::kCodeFontSize), 32);
  s::set(s::kCodeFontSize, 12);
  sheet.frame(0);
  // One step up from 12 is 13, which is the automatic size and is stored as 0. Reading the raw
  // value back as a size would therefore give 0, not 13.
  press("plus");
  EXPECT_EQ(s::value(s::kCodeFontSize), 0) << "13 is the automatic size";
  s::set(s::kCodeFontSize, 10);
  sheet.frame(0);
  EXPECT_EQ(elementWithId(sheet, "settings.app.editor.font-size.minus")->flags & 1, 1u);
}

TEST_F(SheetFixture, HistoryMemoryStaysAtItsSmallestStep) {
  // Set before the page is first drawn, so that the minus button is already disabled when it is
  // copied.
  s::set(s::kHistoryMemory, 16);
  show(1, "game-preview");
  const Element minus = *elementWithId(sheet, "settings.app.game-preview.history-memory.minus");
  EXPECT_EQ(minus.flags & 1, 1u);
  sheet.onAction(minus, 1);
  EXPECT_EQ(s::value(s::kHistoryMemory), 16);
}

TEST_F(SheetFixture, TheVolumeSliderClampsItsKeysAndItsDrag) {
  show(1, "sound");
  const Element slider = *elementWithId(sheet, "settings.app.sound.volume");
  // Codes 32 and 64 step the volume by 5 up and down. From 98 a step up would reach 103 and stops
  // at 100; from 3 a step down would reach -2 and stops at 0.
  s::set(s::kGameVolume, 98);
  sheet.onAction(slider, 32);
  EXPECT_EQ(s::value(s::kGameVolume), 100);
  s::set(s::kGameVolume, 3);
  sheet.onAction(slider, 64);
  EXPECT_EQ(s::value(s::kGameVolume), 0);
  sheet.onAction(slider, 1);
  EXPECT_EQ(s::value(s::kGameVolume), 0) << "a press alone changes nothing";
  sheet.frame(0);
  const Rect r = slider.rect;
  KLUEvent e{};
  e.type = kEventPointerDown;
  // One unit inside the right edge, so that the press lands on the slider and still counts as its
  // full end, 100.
  e.x = r.right - 1;
  e.y = (r.top + r.bottom) / 2;
  sheet.handleEvent(&e);
  EXPECT_EQ(s::value(s::kGameVolume), 100);
  e.type = kEventPointerDrag;
  // Far outside the slider on the left. The drag stays with the slider it began on and the value
  // stops at 0. Letting go sets sliderDrag back to -1, which means that no slider is held.
  e.x = r.left - 80;
  sheet.handleEvent(&e);
  EXPECT_EQ(s::value(s::kGameVolume), 0);
  e.type = kEventPointerUp;
  sheet.handleEvent(&e);
  EXPECT_EQ(sheet.sliderDrag, -1);
}

TEST_F(SheetFixture, TheLanguageMenuNamesTheSystemLanguage) {
  // Set before the page is drawn, because the first row of the menu names the system language it
  // stands for.
  s::setSystemLanguage("fr-FR");
  show(1, "general");
  const Element* menu = elementWithId(sheet, "settings.app.general.language");
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(sheet.elements.text(menu->valueText), "System (Français)");
  const Element copy = *menu;
  sheet.onAction(copy, 1);
  sheet.onMenuCommand(2);
  EXPECT_EQ(s::value(s::kLanguage), 1) << "the second row is English";
  sheet.onAction(copy, 1);
  // Command 0 reports a menu closed without a choice. It must still clear menuKind but leave the
  // setting alone.
  sheet.onMenuCommand(0);
  EXPECT_EQ(s::value(s::kLanguage), 1) << "a dismissed menu changes nothing";
  EXPECT_EQ(sheet.menuKind, 0);
}

TEST_F(SheetFixture, ResetAllSettingsGoesThroughItsMenu) {
  s::set(s::kGameVolume, 10);
  show(1, "privacy");
  const Element reset = *elementWithId(sheet, "settings.app.privacy.reset");
  sheet.onAction(reset, 1);
  // The press alone resets nothing: it opens a menu of kind 2, and its first row carries out the
  // reset, which brings the volume from 10 back to its default of 100.
  EXPECT_EQ(sheet.menuKind, 2);
  sheet.onMenuCommand(1);
  EXPECT_EQ(s::value(s::kGameVolume), 100);
}

TEST_F(SheetFixture, ANarrowColumnTurnsTheAppearanceSegmentsIntoAMenu) {
  show(1, "general");
  EXPECT_NE(elementWithId(sheet, "settings.app.general.appearance.0"), nullptr);
  sheet.setSize(420, 620);
  // Opened and drawn again after the resize, so that the page is laid out for the narrow width.
  // The row then has one element under its plain id, where the wide layout has a segment ending in
  // ".0".
  sheet.open("general");
  sheet.frame(0);
  ASSERT_TRUE(sheet.narrow);
  const Element* menu = elementWithId(sheet, "settings.app.general.appearance");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->command, kSheetMenu);
  EXPECT_STREQ(sheet.elements.text(menu->valueText), "Automatic");
}

}  // namespace
}  // namespace klu

namespace klu {
namespace {

// Each row of the Theme menu puts its code theme into the code view: the
// ten built-in themes, and Automatic following the appearance.
TEST_F(SheetFixture, TheThemeMenuChoosesAmongTheTenCodeThemesAndTheSystemOne) {
  const char* stored[] = {"automatic", "kelto-dark", "kelto-light", "kelto-deep-dark", "kelto-deep-light", "dracula",
                          "github-light", "one-dark", "one-light", "solarized-dark", "solarized-light"};
  // Runs in step with the stored names, both read at row - 1. The first entry is a filler that is
  // not compared, since Automatic has no background of its own.
  const uint32_t backgrounds[] = {0, 0x0A0E0AFF, 0xF6F8EFFF, 0x0F1117FF, 0xF6F7FBFF, 0x282A36FF,
                                  0xFFFFFFFF, 0x282C34FF, 0xFAFAFAFF, 0x002B36FF, 0xFDF6E3FF};
  // Eleven rows: Automatic first, then the ten themes, so row 6 is "dracula" at index 5.
  for (int row = 1; row <= 11; ++row) {
    SCOPED_TRACE(stored[row - 1]);
    resetSettings();
    Rig rig;
    rig.code.setText("x = 1  # a comment\n");
    rig.show(1, "editor.theme");
    const Element* menu = elementWithId(rig.sheet, "settings.app.editor.theme");
    ASSERT_NE(menu, nullptr);
    const Element copy = *menu;
    ASSERT_TRUE(rig.sheet.onAction(copy, 1));
    rig.sheet.onMenuCommand(row);
    EXPECT_STREQ(klu_settings_get("kelto.codeTheme"), stored[row - 1]);
    rig.frames(1);
    // Automatic takes the same backgrounds as kelto-dark and kelto-light. Which one is expected is
    // read from the code view after it was drawn, so the check holds in either appearance.
    const uint32_t automatic = rig.code.dark ? 0x0A0E0AFFu : 0xF6F8EFFFu;
    EXPECT_EQ(rig.code.lastFrame().background, row == 1 ? automatic : backgrounds[row - 1]);
  }
}

}  // namespace
}  // namespace klu
