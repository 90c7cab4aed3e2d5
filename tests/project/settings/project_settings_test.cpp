/*
 * Checks how project settings are read from JSON text, held as fields and written back. read()
 * fills the fields from text and keeps the parsed tree in json; write() builds the text again,
 * rewriting the members the settings own from their fields and carrying unknown members over. Most
 * tests therefore read a small text, look at the fields, write, and read the result again to see
 * what survived. The rest cover the size rule, the effect names and the lookups by id.
 */
#include "project/settings/project_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "support/json/json_text.h"
#include "tests/project/project_fixture.h"

namespace {

// Returns the settings even when the read result is not the expected one, so a caller can also
// inspect what a refused text leaves behind.
klu::ProjectSettings readText(const std::string& text, bool expectOk = true) {
  klu::ProjectSettings s;
  EXPECT_EQ(s.read(text.data(), uint32_t(text.size())), expectOk) << text;
  return s;
}

// Binary mode keeps the file's bytes as they are. A file that can't be opened gives empty text,
// which the read in readText() then reports as a failure.
std::string fixtureText(const char* project, const char* file) {
  std::ifstream in(project_test::fixturePath(project) + "/" + file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ProjectSettingsFile, EmptyTextReadsFalseAndWritesTheTenLineDefault) {
  klu::ProjectSettings s;
  EXPECT_FALSE(s.read("", 0));
  EXPECT_FALSE(s.read(nullptr, 0));
  EXPECT_FALSE(s.loaded);
  EXPECT_EQ(s.write(),
            "{\n"
            "  \"experimental\" : {\n"
            "    \"runtime\" : \"kelto-script\"\n"
            "  },\n"
            "  \"player\" : {\n"
            "    \"main\" : {\n"
            "      \"name\" : \"main.py\"\n"
            "    }\n"
            "  }\n"
            "}");
}

// A refused text must leave nothing half read: the first one holds a title before it breaks off,
// yet the title stays empty. Valid JSON is refused too when its top level is not an object.
TEST(ProjectSettingsFile, BrokenAndWrongTextReadsFalseWithTheDefaults) {
  for (const char* text : {"{\"title\": \"x\"", "[1,2]", "\"text\"", "{\"title\": \"x\"} trailing", "{,}"}) {
    SCOPED_TRACE(text);
    klu::ProjectSettings s = readText(text, false);
    EXPECT_EQ(s.title, "");
    EXPECT_EQ(s.json.type, JsonValue::kObject);
    EXPECT_TRUE(s.json.members.empty());
  }
  // The brackets balance, so only the depth of nesting can make this text fail.
  std::string deep(65, '[');
  deep += std::string(65, ']');
  readText("{\"a\":" + deep + "}", false);
}

// The first write may lay the original out differently, so the comparison starts from its output:
// reading that and writing it again must give the same bytes.
TEST(ProjectSettingsFile, ReadWriteReadWriteIsByteIdentical) {
  const std::string original = fixtureText("demo", "settings.keltoproj");
  klu::ProjectSettings first = readText(original);
  const std::string once = first.write();
  klu::ProjectSettings second = readText(once);
  EXPECT_EQ(second.write(), once);
  EXPECT_EQ(second.title, "Demo Quest");
  EXPECT_EQ(second.width, 256);
  EXPECT_EQ(second.height, 224);
  EXPECT_EQ(second.defaultPalette, "sweetie16");
  ASSERT_EQ(second.packs.size(), 1u);
  EXPECT_EQ(second.packs[0].id, "forest");
  EXPECT_TRUE(second.effects[0].enabled);
  EXPECT_EQ(second.effects[0].intensity, 0.25);
  // Unknown keys survive in byte order: "Zeta" before every small letter.
  EXPECT_LT(once.find("\"Zeta\""), once.find("\"assets\""));
  EXPECT_NE(once.find("\"lesson\" : {\n    \"step\" : 3\n  }"), std::string::npos);
  EXPECT_NE(once.find("\"revision\" : 2"), std::string::npos);  // kept in the pack's own object
}

// Fractions are cut toward zero, and numbers beyond 32 bits stop at the type's limits, since
// converting them directly is undefined in C++. The scene size rule is not applied on reading, so
// -3 is kept. true counts as 1, and a text leaves the default height of 180.
TEST(ProjectSettingsFile, SceneSizeIsTruncatedNotClampedAndHugeNumbersAreBounded) {
  klu::ProjectSettings s = readText(R"({"sceneSize": {"width": 100.9, "height": -3}})");
  EXPECT_EQ(s.width, 100);
  EXPECT_EQ(s.height, -3);
  s = readText(R"({"sceneSize": {"width": 1e300, "height": -1e300}})");
  EXPECT_EQ(s.width, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s.height, std::numeric_limits<int32_t>::min());
  s = readText(R"({"sceneSize": {"width": true, "height": "tall"}})");
  EXPECT_EQ(s.width, 1);
  EXPECT_EQ(s.height, 180);
}

// A height under 64 is raised to 64 and odd sides go down to the next even number, so 321 by 181
// becomes 320 by 180.
TEST(ProjectSettingsFile, SceneSizeRuleAndAspectLabels) {
  struct Case {
    int w, h, cw, ch;
  };
  const Case cases[] = {{100, -3, 100, 64}, {65, 1081, 64, 1080}, {1921, 63, 1920, 64}, {321, 181, 320, 180}};
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    klu::clampSceneSize(w, h);
    EXPECT_EQ(w, c.cw) << c.w;
    EXPECT_EQ(h, c.ch) << c.h;
  }
  // The label is not the exact ratio: 16:9 at a width of 480 would be 270 high, yet 272 carries
  // it. Sizes without a label give empty text.
  EXPECT_STREQ(klu::sceneSizeAspect(480, 272), "16:9");
  EXPECT_STREQ(klu::sceneSizeAspect(160, 144), "10:9");
  EXPECT_STREQ(klu::sceneSizeAspect(320, 240), "");
  EXPECT_STREQ(klu::renderEffectId(4), "aberration");
  EXPECT_STREQ(klu::renderEffectId(5), "");
  EXPECT_STREQ(klu::renderEffectLabel(1), "Scanlines");
  EXPECT_STREQ(klu::renderEffectLabel(9), "");
}

// Anything but an exact built-in id reads as pico8, and the rejected value is not written back.
TEST(ProjectSettingsFile, PaletteIdsMustBeBuiltInExactly) {
  struct Case {
    const char* text;
    const char* palette;
    bool written;
  };
  const Case cases[] = {
      {R"({"defaultPalette": "PICO8"})", "pico8", false},
      {R"({"defaultPalette": "sweetie16"})", "sweetie16", true},
      {R"({"defaultPalette": 3})", "pico8", false},
      {R"({"defaultPalette": ""})", "pico8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    klu::ProjectSettings s = readText(c.text);
    EXPECT_EQ(s.defaultPalette, c.palette);
    EXPECT_EQ(s.write().find("defaultPalette") != std::string::npos, c.written);
  }
}

// Owned members don't keep what the settings don't know: pack entries that aren't objects vanish,
// as do z and w in player, while displayName stays. The runtime reads as other but is always
// written as kelto-script.
TEST(ProjectSettingsFile, OwnedMembersAreRewrittenByTheirRules) {
  klu::ProjectSettings s = readText(
      R"({"packs": [3, {"id": "a"}, "x"], "player": {"main": {"name": "game.py", "displayName": "G", "z": 1}, "w": 2},)"
      R"( "experimental": {"runtime": "other", "more": 1}, "midiSoundfontQuality": 2, "mechanics": 7})");
  EXPECT_EQ(s.packs.size(), 1u);
  EXPECT_EQ(s.mainScript, "game.py");
  EXPECT_EQ(s.runtime, "other");
  EXPECT_TRUE(s.mechanics.empty());
  const std::string text = s.write();
  klu::ProjectSettings again = readText(text);
  EXPECT_EQ(klu::toJsonText(*again.jsonAt({"packs"})), R"([{"id":"a"}])");
  EXPECT_EQ(klu::toJsonText(*again.jsonAt({"player"})), R"({"main":{"displayName":"G","name":"game.py"}})");
  EXPECT_EQ(klu::toJsonText(*again.jsonAt({"experimental"})), R"({"runtime":"kelto-script"})");
  EXPECT_EQ(again.jsonAt({"midiSoundfontQuality"}), nullptr);
  EXPECT_EQ(again.jsonAt({"mechanics"}), nullptr);
  // An empty path finds nothing; it does not stand for the top-level object.
  EXPECT_EQ(again.jsonAt({}), nullptr);
}

TEST(ProjectSettingsFile, RenderObjectIsWrittenWholeUnlessAllDefault) {
  klu::ProjectSettings s = readText(R"({"render": {"enabled": true, "bloom": {"enabled": false, "intensity": 0.5}}})");
  // The values read count as all default, so the member is dropped although the text held it.
  EXPECT_EQ(s.write().find("render"), std::string::npos);
  s.renderEnabled = false;
  klu::ProjectSettings again = readText(s.write());
  const JsonValue* render = again.jsonAt({"render"});
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->members.size(), 6u);
  EXPECT_FALSE(again.renderEnabled);
}

// Every successful read raises the revision, even with the same text, and leaves scripts alone. Of
// two packs with the same id the first is found, and a pack without one is found under the empty
// id.
TEST(ProjectSettingsFile, LookupsAndRevisions) {
  klu::ProjectSettings s;
  s.scripts = {"main.py", "menu.py"};
  const std::string text = R"({"packs": [{"id": "a", "n": 1}, {"id": "a", "n": 2}, {"title": "no id"}]})";
  const int32_t before = s.revision;
  s.read(text.data(), uint32_t(text.size()));
  s.read(text.data(), uint32_t(text.size()));
  EXPECT_EQ(s.revision, before + 2);
  EXPECT_EQ(s.scripts.size(), 2u);
  EXPECT_EQ(s.packIndex("a"), 0);
  EXPECT_EQ(s.packIndex(""), 2);
  EXPECT_EQ(s.packIndex("b"), -1);
  EXPECT_EQ(s.mechanicIndex("a"), -1);
}

}  // namespace
