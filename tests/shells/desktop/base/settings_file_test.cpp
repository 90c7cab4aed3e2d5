// settings.json: only the settings that differ from their defaults, written
// when the UI core's settings changed; a damaged file is kept aside.
#include <gtest/gtest.h>

#include "shells/desktop/base/machine_facts.h"
#include "shells/desktop/base/settings_file.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/base/env_table.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

// The read's result is dropped here, so a caller notices a missing file only when its text
// comparison fails.
std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(SettingsFile, WritesOnlyWhatDiffersFromTheDefaults) {
  // The settings are one state shared by the whole test program, so each test here resets them
  // first and last to keep its values out of the next.
  klu_settings_reset();
  EXPECT_EQ(settingsJson(), "{}\n");
  klu_settings_set("kelto.appearance", "dark");
  EXPECT_EQ(settingsJson(), "{\n  \"kelto.appearance\": \"dark\"\n}\n");
  klu_settings_set("kelto.codeFontSize", "18");
  klu_settings_set("kelto.closeBrackets", "0");
  // The setters take text, but the file holds JSON kinds: "18" is written as the number 18 and "0"
  // as false.
  EXPECT_EQ(settingsJson(),
            "{\n  \"kelto.appearance\": \"dark\",\n  \"kelto.codeFontSize\": 18,\n  \"kelto.closeBrackets\": false\n}\n");
  // Setting a default by hand counts as not differing, so the member leaves the file again.
  klu_settings_set("kelto.appearance", "automatic");
  EXPECT_EQ(settingsJson().find("appearance"), std::string::npos);
  klu_settings_reset();
}

TEST(SettingsFile, AppliesMembersByKind) {
  klu_settings_reset();
  // The fraction is dropped, and the call returns 0 although the setting reads 14 afterwards.
  EXPECT_EQ(applySettingsJson("{\"kelto.codeFontSize\": 14.4}"), 0);
  EXPECT_STREQ(klu_settings_get("kelto.codeFontSize"), "14");
  // Two of the three members count, since "other" names no setting. The JSON false is stored as
  // the text "0".
  EXPECT_EQ(applySettingsJson("{\"kelto.closeBrackets\": false, \"other\": 1, \"kelto.appearance\": \"light\"}"), 2);
  EXPECT_STREQ(klu_settings_get("kelto.closeBrackets"), "0");
  // A top level that is no object, or a null member, changes nothing: "light" from the call above
  // must survive both.
  EXPECT_EQ(applySettingsJson("[1]"), 0);
  EXPECT_EQ(applySettingsJson("{\"kelto.appearance\": null}"), 0);
  EXPECT_STREQ(klu_settings_get("kelto.appearance"), "light");
  klu_settings_reset();
}

TEST(SettingsFile, SavesWhenChangedAndReadsBackByPython) {
  klu_settings_reset();
  klu::testing::TempDir dir;
  SettingsFile file;
  file.path = settingsJsonPath(dir.path() + "/prefs");
  // No file exists yet, and with nothing changed a save must not create one.
  EXPECT_FALSE(file.load());
  EXPECT_FALSE(file.saveIfChanged().saved);
  klu_settings_set("kelto.appearance", "dark");
  klu_settings_set("kelto.language", "fr");
  SettingsSaveResult r = file.saveIfChanged();
  EXPECT_TRUE(r.saved);
  EXPECT_TRUE(r.languageChanged);
  auto out = klu::testing::runPython(
      dir, "import json, sys\nd = json.load(open(sys.argv[1]))\nprint(d['kelto.appearance'], d['kelto.language'])\n",
      {file.path});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "dark fr\n");
  // Back to the defaults first, so that "dark" can only come from the file.
  klu_settings_reset();
  SettingsFile again;
  again.path = file.path;
  EXPECT_TRUE(again.load());
  EXPECT_STREQ(klu_settings_get("kelto.appearance"), "dark");
  klu_settings_reset();
  klu_set_language("en");
}

TEST(SettingsFile, DamagedFileIsKeptAsideAndTheDefaultsUsed) {
  klu_settings_reset();
  klu::testing::TempDir dir;
  SettingsFile file;
  file.path = settingsJsonPath(dir.path());
  // The closing brace is missing, so the whole text fails to parse, even the member that looks
  // complete.
  std::string damaged = "{\"kelto.appearance\": \"dark\"";
  ASSERT_TRUE(writeFileSafely(file.path, damaged.data(), damaged.size(), nullptr));
  // True although nothing could be applied; false, as in the test above, is the answer for a file
  // that is absent.
  EXPECT_TRUE(file.load());
  EXPECT_STREQ(klu_settings_get("kelto.appearance"), "automatic");
  EXPECT_EQ(fileText(file.path + ".damaged"), damaged);
  // This save replaces the damaged file, so the copy set aside is then the only place the old
  // bytes remain.
  klu_settings_set("kelto.codeFontSize", "20");
  file.saveIfChanged();
  EXPECT_EQ(fileText(file.path + ".damaged"), damaged);
  EXPECT_EQ(fileText(file.path), "{\n  \"kelto.codeFontSize\": 20\n}\n");
  klu_settings_reset();
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

TEST(MachineFacts, RegionFromTheLocale) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* region;
  };
  // LC_ALL wins over LANG, so the second case gives AT and not FR. An encoding after the dot or a
  // modifier after the @ is cut off, and a lowercase "us" is no region.
  const Case cases[] = {
      {{{"LANG", "fr_CA.UTF-8"}}, "CA"},
      {{{"LC_ALL", "de_AT@euro"}, {"LANG", "fr_FR.UTF-8"}}, "AT"},
      {{{"LC_MESSAGES", "ja_JP"}}, "JP"},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "en"}}, ""},
      {{{"LANG", "en_us"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(userRegion(test::tableEnvironment(c.env)), c.region);
}

}  // namespace
}  // namespace klshell
