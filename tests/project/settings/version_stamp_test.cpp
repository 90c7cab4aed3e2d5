/*
 * Checks the kelto member of the settings, which records the version a project needs and the
 * version that wrote it. stampVersion() updates a parsed object, while stampedSettingsText() does
 * so on text and leaves it untouched when nothing has to change. projectVersionNeeds() derives the
 * need from the project's files.
 */
#include "project/settings/version_stamp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "tests/project/project_fixture.h"

namespace {

using project_test::bytesOf;

std::string stamped(const std::string& text, const std::string& needs) {
  return klu::stampedSettingsText(text.data(), text.size(), needs);
}

// The marker texts for broken JSON and a missing member make a failed comparison say which of the
// two happened.
std::string stampOf(const std::string& text) {
  JsonValue v;
  if (!klu::parseJsonWhole(text.data(), text.size(), v)) return "<not json>";
  const JsonValue* k = klu::jsonMember(v, "kelto");
  return k ? klu::toJsonText(*k) : "<none>";
}

// Versions compare number by number, so 26.10 is newer than 26.8 although it would sort before it
// as text. The limit is the newest known version, not the program's own: 26.8 is not reported as
// newer even though the program is 26.7.
TEST(VersionStamp, VersionsAndTheNewestKnown) {
  EXPECT_STREQ(klu::programVersion(), "26.7");
  EXPECT_EQ(klu::newestKnownVersion(), "26.8");
  struct Case {
    const char* needs;
    const char* newer;
  };
  const Case cases[] = {{"27.0", "27.0"}, {"26.8", ""}, {"26.7", ""}, {"26.9", "26.9"},
                        {"27", "27"},     {"26.10", "26.10"}, {"", ""}};
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"kelto": {"needs": ")") + c.needs + R"(", "wrote": "26.7"}})";
    EXPECT_EQ(klu::newerVersionNeeded(text.data(), text.size()), c.newer) << c.needs;
  }
  EXPECT_EQ(klu::newerVersionNeeded("{}", 2), "");
  EXPECT_EQ(klu::newerVersionNeeded(R"({"kelto": "27.0"})", 17), "");
}

// An empty need means the program's own version. A stored 26.8 is a known version and may go down
// to 26.7, but 99.1 is beyond what is known and stays, with only the wrote member updated.
TEST(VersionStamp, StampedTextFollowsTheNeedAndNeverLowersAnUnknownNeed) {
  const std::string current = "{\"kelto\":{\"needs\":\"26.7\",\"wrote\":\"26.7\"},  \"z\" : 1}";
  EXPECT_EQ(stamped(current, ""), current);  // already right: byte for byte
  EXPECT_EQ(stampOf(stamped(current, "26.8")), R"({"needs":"26.8","wrote":"26.7"})");
  EXPECT_EQ(stamped(current, "26.8").find("{\n  \"kelto\" : {"), 0u);  // rewritten in the settings layout
  EXPECT_EQ(stampOf(stamped(R"({"kelto": {"needs": "99.1", "wrote": "99.1"}})", "")),
            R"({"needs":"99.1","wrote":"26.7"})");
  EXPECT_EQ(stampOf(stamped(R"({"kelto": {"needs": "26.8", "wrote": "26.7"}})", "")),
            R"({"needs":"26.7","wrote":"26.7"})");
  // An extra member in the stamp is no reason to rewrite the text.
  const std::string third = R"({"kelto": {"needs": "26.7", "wrote": "26.7", "x": 1}})";
  EXPECT_EQ(stamped(third, ""), third);
  // Text that isn't a JSON object has nowhere to hold a stamp and comes back as it was.
  EXPECT_EQ(stamped("[1, 2]", "26.8"), "[1, 2]");
  EXPECT_EQ(stamped("not json", "26.8"), "not json");
  EXPECT_EQ(stamped("", "26.8"), "");
  EXPECT_EQ(stampOf(stamped(R"({"a": 1, "kelto": 5})", "")), R"({"needs":"26.7","wrote":"26.7"})");
}

// The result tells whether the value changed: the second call finds the same stamp and returns
// false, as does an array, which can't hold the member.
TEST(VersionStamp, NewProjectStampAppendsTheMemberLast) {
  JsonValue v = JsonValue::makeObject();
  v["title"] = JsonValue("x");
  EXPECT_TRUE(klu::stampVersion(v, ""));
  EXPECT_EQ(klu::toJsonText(v), R"({"title":"x","kelto":{"needs":"26.7","wrote":"26.7"}})");
  EXPECT_FALSE(klu::stampVersion(v, ""));
  JsonValue array;
  array.type = JsonValue::kArray;
  EXPECT_FALSE(klu::stampVersion(array, "26.8"));
}

// Only files at the top of the project count, so the same content under maps/ or lib/ leaves the
// need at 26.7. Empty or null things and kinds don't raise it, nor does a script that fails to
// parse.
TEST(VersionStamp, TopLevelTilemapsAndScriptsRaiseTheNeed) {
  struct Case {
    const char* path;
    const char* text;
    const char* needs;
  };
  const Case cases[] = {
      {"level.tilemap", R"({"things": [{"name": "coin"}]})", "26.8"},
      {"level.tilemap", R"({"things": []})", "26.7"},
      {"level.tilemap", R"({"things": {}, "kinds": null})", "26.7"},
      {"level.tilemap", R"({"kinds": {"a": 1}})", "26.8"},
      {"level.tilemap", R"({"kinds": "text"})", "26.8"},
      {"level.tilemap", "not json", "26.7"},
      {"maps/level.tilemap", R"({"things": [1]})", "26.7"},
      {"main.py", "def update():\n    for e in world.near(1, 2, 3):\n        pass\n", "26.8"},
      {"lib/main.py", "def update():\n    for e in world.near(1, 2, 3):\n        pass\n", "26.7"},
      {"main.py", "def update(:\n", "26.7"},
      {".py", "x = world.near(1, 2, 3)\n", "26.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + ": " + c.text);
    klu::game::FileMap files;
    files[c.path] = bytesOf(c.text);
    EXPECT_EQ(klu::projectVersionNeeds(files), c.needs);
  }
}

}  // namespace
