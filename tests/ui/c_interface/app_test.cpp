// The app settings, language and app-state functions through the C
// interface: settings by key, the device's automatic history memory, the
// feature switch, the language in force and klu_tr's interned texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "support/view_generation.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/klu_app.h"
#include "ui/theme/theme_colours.h"

namespace {

// Checks the settings, device, look, feature and language functions, which all write process-wide
// state and take no handle. A test changes a value through the C call and then looks for the
// effect through another C call or through the core's own C++ query. Revisions and generations are
// compared before and after a call, to show that a change is announced and, for settings and
// accent colours, that writing the same value again is quiet or reported as no change. The fixture
// puts the shared state back after each test, so their order does not matter.
class CInterfaceApp : public ::testing::Test {
 protected:
  void TearDown() override {
    // The settings go first: a kelto.language value left behind would win over the "en" requested
    // two lines further down.
    klu_settings_reset();
    klu_set_device(0, 0);
    klu_set_language("en");
    klu_set_app_active(1);
    klu_set_reduce_motion(0);
    klu_set_color_picker_available(0);
    klu_set_accent_colours(0, 0);
    klu_set_contrast_colours(nullptr);
    klu_set_feature("account", -1);
  }
};

TEST_F(CInterfaceApp, SettingsAreReadWrittenAndResetByKey) {
  EXPECT_STREQ(klu_settings_key(0), "kelto.appearance");
  EXPECT_STREQ(klu_settings_key(22), "whats_new.seen");
  // The null just past the last key, at index 22, lets a shell list the keys by counting up until
  // it meets null. A setting added to the list has to move these numbers.
  EXPECT_EQ(klu_settings_key(23), nullptr);

  struct Case {
    const char* key;
    int kind;
    const char* defaultText;
  };
  // An unknown or null key has kind 0, the same as kelto.closeBrackets, so the kind alone cannot
  // tell that a key is missing. The null from get and default does.
  const Case cases[] = {
      {"kelto.closeBrackets", 0, "1"},
      {"kelto.appearance", 1, "automatic"},
      {"kelto.pixelGrid", 1, "400"},
      {"kelto.gameVolume", 2, "100"},
      {"kelto.historyMemory", 2, "0"},
      {"no.such.key", 0, nullptr},
      {nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? c.key : "null");
    EXPECT_EQ(klu_settings_kind(c.key), c.kind);
    const char* current = klu_settings_get(c.key);
    const char* fallback = klu_settings_default(c.key);
    if (!c.defaultText) {
      EXPECT_EQ(current, nullptr);
      EXPECT_EQ(fallback, nullptr);
      EXPECT_EQ(klu_settings_set(c.key, "1"), 0);
      continue;
    }
    EXPECT_STREQ(current, c.defaultText);
    EXPECT_STREQ(fallback, c.defaultText);
  }

  const unsigned revision = klu_settings_revision();
  // The result is 1 only when the stored value changes. A repeated value, a word the setting does
  // not accept and a null text each give 0 and leave the old value.
  EXPECT_EQ(klu_settings_set("kelto.appearance", "dark"), 1);
  EXPECT_EQ(klu_settings_set("kelto.appearance", "dark"), 0);  // unchanged
  EXPECT_EQ(klu_settings_set("kelto.appearance", "purple"), 0);
  EXPECT_EQ(klu_settings_set("kelto.gameVolume", nullptr), 0);
  EXPECT_EQ(klu_settings_set("kelto.gameVolume", "40"), 1);
  EXPECT_STREQ(klu_settings_get("kelto.appearance"), "dark");
  EXPECT_STREQ(klu_settings_get("kelto.gameVolume"), "40");
  EXPECT_STREQ(klu_settings_default("kelto.gameVolume"), "100");
  EXPECT_EQ(klu_settings_wants_dark(0), 1);
  EXPECT_NE(klu_settings_revision(), revision);

  klu_settings_reset();
  EXPECT_STREQ(klu_settings_get("kelto.appearance"), "automatic");
  EXPECT_EQ(klu_settings_wants_dark(0), 0);
  // With the appearance on automatic the answer follows the argument, and a non-zero argument such
  // as 5 comes back as 1. With "dark" set, the argument 0 above did not matter.
  EXPECT_EQ(klu_settings_wants_dark(5), 1);
}

TEST_F(CInterfaceApp, TheDeviceDecidesTheAutomaticHistoryMemory) {
  constexpr uint64_t kGiB = uint64_t(1) << 30;
  struct Case {
    unsigned platform;
    uint64_t memory;
    int megabytes;
  };
  // On platform 1 the answer is a 128th of the memory up to 128 MB: 4 GiB gives 32, 8 GiB gives
  // 64, and 64 GiB stays at 128. Unknown memory, passed as 0, takes a fixed value for the
  // platform.
  const Case cases[] = {
      {7, 0, 64},          {1, 0, 64},         {1, 4 * kGiB, 32}, {1, 8 * kGiB, 64},
      {1, 16 * kGiB, 128}, {1, 64 * kGiB, 128}, {2, 0, 16},       {2, 16 * kGiB, 64},
      {3, 0, 32},          {3, 16 * kGiB, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.memory));
    const unsigned revision = klu_settings_revision();
    klu_set_device(c.platform, c.memory);
    // The revision moves with the device even where the answer stays the same, as between 16 and
    // 64 GiB on platform 1.
    EXPECT_NE(klu_settings_revision(), revision);
    EXPECT_EQ(klu_settings_auto_history(), c.megabytes);
  }
  klu_set_device(7, 0);
  EXPECT_EQ(klu::settings::deviceClass(), 0u);
}

TEST_F(CInterfaceApp, AppStateFlagsAndTheLookReachTheCore) {
  klu_set_app_active(0);
  EXPECT_EQ(klu_settings_set("kelto.pauseInBackground", "1"), 1);
  // Pausing needs both the setting and an inactive app. Making the app active again ends it while
  // the setting stays on, and 2 counts as active like 1.
  EXPECT_TRUE(klu::settings::pauseNow());
  klu_set_app_active(2);
  EXPECT_FALSE(klu::settings::pauseNow());
  klu_set_reduce_motion(3);
  EXPECT_TRUE(klu::settings::reduceMotion());
  klu_set_color_picker_available(1);
  EXPECT_TRUE(klu::settings::colourPickerAvailable());

  int generation = klu::themeGeneration();
  klu_set_accent_colours(int(0x3366CCFFu), 0);
  EXPECT_NE(klu::themeGeneration(), generation);
  generation = klu::themeGeneration();
  // The same accent again must leave the generation alone.
  klu_set_accent_colours(int(0x3366CCFFu), 0);
  EXPECT_EQ(klu::themeGeneration(), generation);
  const KLUContrastColours contrast{0x000000FF, 0xFFFFFFFF, 0x1AEBFFFF, 0x000000FF,
                                    0xFFFF00FF, 0x3FF23FFF, 0x202020FF, 0xFFFFFFFF};
  klu_set_contrast_colours(&contrast);
  EXPECT_NE(klu::themeGeneration(), generation);
  EXPECT_TRUE(klu::isHighContrast(klu::themeColours(false)));
  klu_set_contrast_colours(nullptr);
  EXPECT_FALSE(klu::isHighContrast(klu::themeColours(false)));

  const int views = klu::viewGeneration();
  klu_invalidate_all();
  EXPECT_EQ(klu::viewGeneration(), views + 1);

  EXPECT_EQ(klu_set_feature("account", 0), 1);
  EXPECT_FALSE(account_feature_on());
  EXPECT_EQ(klu_set_feature("account", 1), 1);
  EXPECT_TRUE(account_feature_on());
  // An unknown or null feature name is refused with 0, and the last check shows that the account
  // switch kept its value.
  EXPECT_EQ(klu_set_feature("publishing", 0), 0);
  EXPECT_EQ(klu_set_feature(nullptr, 0), 0);
  EXPECT_TRUE(account_feature_on());
}

TEST_F(CInterfaceApp, TheLanguageSettingWinsOverTheRequestedLanguage) {
  EXPECT_STREQ(klu_set_language("de-DE"), "de");
  EXPECT_STREQ(klu_language(), "de");
  EXPECT_STREQ(klu_tr("Shift"), "Umschalt");
  EXPECT_STREQ(klu_set_language("xx"), "en");  // nothing matches: English
  EXPECT_STREQ(klu_set_language(nullptr), "en");
  // The stored setting outranks the argument, so the returned language can differ from the one
  // asked for: "de" goes in and "fr" comes out. An empty setting hands the choice back to the
  // argument.
  EXPECT_EQ(klu_settings_set("kelto.language", "fr"), 1);
  EXPECT_STREQ(klu_set_language("de"), "fr");
  EXPECT_STREQ(klu_language(), "fr");
  EXPECT_EQ(klu_settings_set("kelto.language", ""), 1);
  EXPECT_STREQ(klu_set_language("de"), "de");
}

TEST_F(CInterfaceApp, UntranslatedTextsAreInternedForTheLifeOfTheProcess) {
  EXPECT_STREQ(klu_tr(nullptr), "");
  // The text sits in heap memory that is freed before the result is read, so a result pointing
  // into the caller's buffer would dangle. Its 28 characters and terminator fit the 32 bytes.
  auto temporary = std::make_unique<char[]>(32);
  std::strcpy(temporary.get(), "A text without a translation");
  const char* first = klu_tr(temporary.get());
  EXPECT_NE(first, temporary.get());
  temporary.reset();
  EXPECT_STREQ(first, "A text without a translation");
  const std::string again = "A text without a translation";
  // Equal text at another address gives the same pointer, so the lookup goes by content.
  EXPECT_EQ(klu_tr(again.c_str()), first);
  klu_set_language("de");
  const char* shift = "Shift";
  EXPECT_STREQ(klu_tr(shift), "Umschalt");
}

}  // namespace
