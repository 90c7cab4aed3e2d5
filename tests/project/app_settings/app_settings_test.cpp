/*
 * Checks the app settings store: lookup by key or index, clamping and refusing of values, parsing
 * from text, and the values worked out from settings together with facts the shell supplies. The
 * store is global to the process, so the fixture undoes after each test what the tests share, and
 * a test that touches state outside that reset puts it back itself. The table-driven tests run
 * their rows in order on that one store, so a row's expected value can depend on the row before
 * it. A revision number serves throughout as the witness of whether a call changed anything.
 */
#include "project/app_settings/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/l10n/l10n.h"

namespace {

namespace settings = klu::settings;

// Every test leaves the process-wide settings at their defaults.
class AppSettings : public ::testing::Test {
 protected:
  void TearDown() override {
    // Resetting the settings does not cover the device facts, the active flag or the text table's
    // language, so each is put back separately.
    settings::resetAll();
    settings::setDevice(0, 0);
    settings::setActive(true);
    l10n_set_language(0);
  }
};

TEST_F(AppSettings, KeysIndexesAndDefaults) {
  EXPECT_EQ(settings::count(), 23u);
  EXPECT_EQ(settings::indexOf("kelto.historyMemory"), 18);
  EXPECT_EQ(settings::indexOf("whats_new.seen"), 22);
  // Indexes run from 0 to 22, so 23 is the first one past the end in the checks below. Key lookup
  // is case-sensitive, unlike the parsing of value texts.
  EXPECT_EQ(settings::indexOf("pencilOnlyDrawing"), 7);
  for (const char* key : {"", "kelto.HistoryMemory", "nothing"}) EXPECT_EQ(settings::indexOf(key), -1);
  EXPECT_EQ(settings::indexOf(nullptr), -1);
  EXPECT_EQ(settings::value(23), 0);
  EXPECT_FALSE(settings::isOn(99));
  // An index past the end still yields a usable row, the appearance one, while value() gives 0 and
  // valueText() an empty text.
  EXPECT_STREQ(settings::row(23).key, "kelto.appearance");
  EXPECT_EQ(settings::value(settings::kGameVolume), 100);
  EXPECT_EQ(settings::value(settings::kPixelGrid), 1);
  // A choice setting stores the position of the choice, not its meaning: the stored 1 reads as
  // "400".
  EXPECT_STREQ(settings::choiceName(settings::kPixelGrid), "400");
  EXPECT_STREQ(settings::choiceName(settings::kCloseBrackets), "");
  EXPECT_STREQ(settings::valueText(settings::kGameVolume), "100");
  EXPECT_STREQ(settings::valueText(settings::kCodeTheme), "automatic");
  EXPECT_STREQ(settings::valueText(40), "");
  for (unsigned i = 0; i < settings::count(); ++i) {
    const settings::Row& r = settings::row(i);
    EXPECT_EQ(settings::value(i), r.defaultValue) << r.key;
    EXPECT_EQ(r.kind == settings::Choice, r.choices != nullptr) << r.key;
  }
}

TEST_F(AppSettings, SetClampsRefusesAndCountsChanges) {
  struct Case {
    unsigned index;
    int value;
    bool changed;
    int stored;
  };
  // The flag tells whether the stored value changed, not whether the input was legal. Volume 250
  // clamps to 100, which is already stored, so it reports false. Numeric settings clamp, but a
  // choice out of range is refused: starter 15 leaves 14 in place. History memory and font size
  // keep 0 as a value of its own, and other small numbers rise to the minimum, 5 to 16 and 9 to
  // 10.
  const Case cases[] = {
      {settings::kHistoryMemory, -5, false, 0}, {settings::kHistoryMemory, 5, true, 16},
      {settings::kHistoryMemory, 5000, true, 1024}, {settings::kCodeFontSize, 9, true, 10},
      {settings::kCodeFontSize, 0, true, 0},     {settings::kCloseBrackets, 7, false, 1},
      {settings::kCloseBrackets, 0, true, 0},    {settings::kPixelGrid, 4, false, 1},
      {settings::kNewProjectStarter, 14, true, 14}, {settings::kNewProjectStarter, 15, false, 14},
      {settings::kNewProjectStarter, -1, false, 14}, {settings::kGameVolume, 250, false, 100},
      {settings::kGameVolume, -3, true, 0},
      {23, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " <- " + std::to_string(c.value));
    const int revision = settings::revision();
    EXPECT_EQ(settings::set(c.index, c.value), c.changed);
    EXPECT_EQ(settings::value(c.index), c.stored);
    EXPECT_EQ(settings::revision(), revision + (c.changed ? 1 : 0));
  }
}

TEST_F(AppSettings, TextsParseByKind) {
  struct Case {
    unsigned index;
    const char* text;
    bool accepted;
    int stored;
  };
  // Here the flag means the text was understood, even if the value stays the same. Numbers are
  // rounded and then clamped: "12.5" gives 13, "-2.5" gives 0 and "1e12" stops at 99999999. A
  // refused text keeps the previous row's value, as "nope" leaves theme 5.
  const Case cases[] = {
      {settings::kPencilOnly, "TRUE", true, 1},    {settings::kPencilOnly, "on", false, 1},
      {settings::kPencilOnly, "No", true, 0},      {settings::kPencilOnly, "1", true, 1},
      {settings::kGameVolume, "12.5", true, 13},   {settings::kGameVolume, "-2.5", true, 0},
      {settings::kGameVolume, "abc", false, 0},    {settings::kGameVolume, " 40", true, 40},
      {settings::kLanguage, "FR", true, 2},        {settings::kLanguage, "", true, 0},
      {settings::kCodeTheme, "Dracula", true, 5},  {settings::kCodeTheme, "nope", false, 5},
      {settings::kWhatsNewSeen, "1e12", true, 99999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(settings::setFromText(c.index, c.text), c.accepted);
    EXPECT_EQ(settings::value(c.index), c.stored);
  }
  EXPECT_FALSE(settings::setFromText(settings::kGameVolume, nullptr));
  EXPECT_FALSE(settings::setFromText(30, "1"));
  EXPECT_TRUE(settings::equalsNoCase("Kelto-DARK", "kelto-dark"));
  EXPECT_FALSE(settings::equalsNoCase("\xC3\x89", "\xC3\xA9"));  // only A to Z fold
}

TEST_F(AppSettings, TheLanguageSettingPutsTheLanguageIntoForce) {
  // Static because the listener lambda captures nothing and could not reach a local string
  // otherwise.
  static std::string heard;
  settings::setLanguageListener([](const char* code) { heard = code; });
  EXPECT_TRUE(settings::setFromText(settings::kLanguage, "de"));
  EXPECT_STREQ(l10n_language_code(), "de");
  EXPECT_EQ(heard, "de");
  settings::setSystemLanguage("ja-JP");
  EXPECT_TRUE(settings::setFromText(settings::kLanguage, ""));
  // The region part is dropped when matching: ja-JP selects the ja table.
  EXPECT_STREQ(l10n_language_code(), "ja");
  // The fixture does not clear the listener, so without this later language changes would still
  // call it.
  settings::setLanguageListener(nullptr);
  settings::setSystemLanguage("");
}

TEST_F(AppSettings, ResetLeavesWhatsNewAloneAndCountsOnce) {
  const int untouched = settings::revision();
  settings::resetAll();
  EXPECT_EQ(settings::revision(), untouched);
  settings::set(settings::kWhatsNewSeen, 10203);
  settings::set(settings::kGameVolume, 10);
  settings::set(settings::kAppearance, 2);
  const int before = settings::revision();
  settings::resetAll();
  // Two settings go back to their defaults here, yet the revision rises once for the whole reset.
  EXPECT_EQ(settings::revision(), before + 1);
  EXPECT_EQ(settings::value(settings::kGameVolume), 100);
  EXPECT_EQ(settings::value(settings::kWhatsNewSeen), 10203);
  // resetAll() keeps this value, so the test must clear it by hand.
  settings::set(settings::kWhatsNewSeen, 0);
}

TEST_F(AppSettings, DerivedValuesFollowSettingsAndTheShellsFacts) {
  EXPECT_TRUE(settings::wantsDark(true));
  // Appearance 2 forces light and 1 forces dark; at the default the argument decides.
  settings::set(settings::kAppearance, 2);
  EXPECT_FALSE(settings::wantsDark(true));
  settings::set(settings::kAppearance, 1);
  EXPECT_TRUE(settings::wantsDark(false));
  EXPECT_EQ(settings::codeFontSize(true), 14);
  EXPECT_EQ(settings::codeFontSize(false), 13);
  settings::set(settings::kCodeFontSize, 20);
  EXPECT_EQ(settings::codeFontSize(true), 20);
  EXPECT_EQ(settings::indentWidth(), 4);
  settings::set(settings::kIndentWidth, 1);
  // The indent setting is a choice position too: 1 stands for a width of 2.
  EXPECT_EQ(settings::indentWidth(), 2);
  settings::set(settings::kGameVolume, 25);
  EXPECT_EQ(settings::gameVolume(), 0.25f);
  settings::set(settings::kMuteInBackground, 1);
  settings::set(settings::kPauseInBackground, 1);
  // Both settings are on, but they take effect only once the app is inactive.
  EXPECT_FALSE(settings::muteNow());
  EXPECT_FALSE(settings::pauseNow());
  settings::setActive(false);
  EXPECT_TRUE(settings::muteNow());
  EXPECT_TRUE(settings::pauseNow());
  settings::setReduceMotion(true);
  EXPECT_TRUE(settings::reduceMotion());
  settings::setReduceMotion(false);
}

TEST_F(AppSettings, HistoryMemoryFollowsTheDevice) {
  struct Case {
    unsigned device;
    uint64_t memory;
    int megabytes;
  };
  constexpr uint64_t GiB = 1ull << 30;
  // For class 1 the known sizes fit memory divided by 128, held to 128 MB: 4 GiB gives 32, 16 GiB
  // gives 128, and 64 GiB stays at 128. Memory 0 selects a fixed amount per class.
  const Case cases[] = {
      {1, 0, 64},         {1, 4 * GiB, 32},  {1, 8 * GiB, 64}, {1, 16 * GiB, 128},
      {1, 64 * GiB, 128}, {2, 0, 16},        {2, 16 * GiB, 64}, {3, 0, 32},
      {9, 0, 64},  // an unknown class counts as mac
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    const int revision = settings::revision();
    settings::setDevice(c.device, c.memory);
    // Each row differs from the device set before it, so every call counts as a change.
    EXPECT_EQ(settings::revision(), revision + 1);
    EXPECT_EQ(settings::autoHistoryMemory(), c.megabytes);
    // The history setting is still 0 here, which leaves the amount to the device.
    EXPECT_EQ(settings::historyMemoryMB(), c.megabytes);
    EXPECT_EQ(settings::historyMemoryBytes(), uint64_t(c.megabytes) << 20);
  }
  settings::setDevice(3, 0);
  settings::set(settings::kHistoryMemory, 1000);
  EXPECT_EQ(settings::historyMemoryMB(), 256);  // capped at the web's maximum
  settings::setDevice(1, 0);
  EXPECT_EQ(settings::stepHistoryMemory(64, 1), 128);
  // Steps go to the next power of two in the given direction, so 100 moves to 128 or 64, and the
  // ends 16 and 1024 stay put.
  EXPECT_EQ(settings::stepHistoryMemory(100, 1), 128);
  EXPECT_EQ(settings::stepHistoryMemory(1024, 1), 1024);
  EXPECT_EQ(settings::stepHistoryMemory(64, -1), 32);
  EXPECT_EQ(settings::stepHistoryMemory(100, -1), 64);
  EXPECT_EQ(settings::stepHistoryMemory(16, -1), 16);
}

}  // namespace
