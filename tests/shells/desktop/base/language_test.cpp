// The UI language: the app settings' choice, then "--locale", KELTO_LOCALE,
// "en" in test mode, then the user's languages; and the locale names the
// text system takes from them.
#include <gtest/gtest.h>

#include "shells/desktop/base/language.h"
#include "tests/shells/desktop/base/env_table.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

// Only the first entry of a list counts, and a comma, a semicolon or a space ends it: "es;q=1"
// gives "es-ES", and "ja ko" gives "ja-JP".
TEST(Language, LocaleTagForTheFirstLanguageOfAList) {
  struct Case {
    const char* list;
    const char* tag;
  };
  // Some bare languages gain a region ("EN" becomes "en-US"), while "pt" and the unknown "zhx"
  // pass unchanged. Chinese goes by script and place: Hans and Singapore give "zh-CN", and Hant
  // gives "zh-TW" unless Hong Kong or Macau is named.
  const Case cases[] = {
      {"", "en-US"},          {"fr-FR,en-US", "fr-FR"}, {"EN", "en-US"},          {"pt", "pt"},
      {"de_AT", "de-AT"},     {"zh", "zh-CN"},          {"zh-Hans", "zh-CN"},     {"zh-SG", "zh-CN"},
      {"zh-Hant", "zh-TW"},   {"zh-Hant-HK", "zh-HK"},  {"zh-Hant-MO", "zh-MO"},  {"zh-TW", "zh-TW"},
      {"zh_tw", "zh_tw"},     {"zhx", "zhx"},           {"es;q=1", "es-ES"},      {"ja ko", "ja-JP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(localeTagFor(c.list), c.tag);
  }
}

TEST(Language, StartLanguageInItsOrder) {
  struct Case {
    const char* name;
    const char* choice;  // the app settings' language, "" for the system's
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool testMode;
    const char* language;  // what the UI core speaks
    const char* locale;
  };
  // Down to "LC_MESSAGES over LANG", each row also offers a lower-ranked source with a different
  // language, so a wrong order shows up as a wrong result.
  const Case cases[] = {
      {"settings win over everything", "ja", {"--locale", "de"}, {{"KELTO_LOCALE", "fr"}}, false, "ja", "ja-JP"},
      {"--locale over KELTO_LOCALE", "", {"--locale", "de"}, {{"KELTO_LOCALE", "fr"}}, false, "de", "de-DE"},
      {"KELTO_LOCALE over test mode", "", {"--selftest-app"}, {{"KELTO_LOCALE", "fr"}}, true, "fr", "fr-FR"},
      {"test mode over the user's", "", {"--selftest-app"}, {{"LANGUAGE", "ko"}, {"LANG", "ko_KR.UTF-8"}}, true, "en",
       "en-US"},
      {"LANGUAGE first of the user's", "", {}, {{"LANGUAGE", "es:de"}, {"LANG", "fr_FR.UTF-8"}}, false, "es", "es-ES"},
      {"LC_ALL over LANG", "", {}, {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, false, "de", "de-DE"},
      {"LC_MESSAGES over LANG", "", {}, {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, false, "ja",
       "ja-JP"},
      {"LANG", "", {}, {{"LANG", "fr_FR.UTF-8"}}, false, "fr", "fr-FR"},
      {"C means none", "", {}, {{"LANG", "C"}}, false, "en", "en-US"},
      {"nothing at all", "", {}, {}, false, "en", "en-US"},
      {"--locale as the last argument names nothing", "", {"--locale"}, {{"LANG", "de_DE.UTF-8"}}, false, "de",
       "de-DE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in every row, even to "", so that the choice of the row before does not leak into this
    // one.
    klu_settings_set("kelto.language", c.choice);
    test::Args args(c.args);
    std::string start = startLanguage(args.argc(), args.argv(), c.testMode, test::tableEnvironment(c.env));
    // startLanguage only returns its answer; the two getters below report the language once it is
    // applied.
    applyLanguage(start);
    EXPECT_STREQ(currentLanguage(), c.language);
    EXPECT_EQ(uiLanguage(), c.locale);
  }
  // The setting and the applied language outlive this test, so both are put back for the tests
  // that run after it.
  klu_settings_set("kelto.language", "");
  applyLanguage("en");
}

TEST(Language, SystemLanguagesListEveryPreference) {
  // LANGUAGE is a list split at colons and comes before LANG. Encoding and modifier are cut off:
  // "de_DE.UTF-8@euro" becomes "de-DE".
  EXPECT_EQ(systemLanguages(test::tableEnvironment({{"LANGUAGE", "fr_FR:en"}, {"LANG", "de_DE.UTF-8@euro"}})),
            "fr-FR,en,de-DE");
  EXPECT_EQ(systemLanguages(test::tableEnvironment({})), "en-US");
  // "POSIX" names no language, so the result is the same as with nothing set.
  EXPECT_EQ(systemLanguages(test::tableEnvironment({{"LANG", "POSIX"}})), "en-US");
}

}  // namespace
}  // namespace klshell
