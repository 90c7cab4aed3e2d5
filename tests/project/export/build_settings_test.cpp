#include "project/export/build_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace {

struct Normalised {
  bool ok = false;
  std::string text;
  JsonValue doc;
};

Normalised normalise(const char* settings, const std::vector<std::string>& files = {}, uint64_t seed = 7) {
  Normalised n;
  n.ok = klu::normaliseBuildSettings(settings, settings ? int(std::strlen(settings)) : 0, files, n.text, seed);
  if (n.ok) klu::parseJson(n.text.data(), n.text.size(), n.doc);
  return n;
}

const JsonValue* at(const JsonValue& v, std::initializer_list<const char*> path) {
  const JsonValue* node = &v;
  for (const char* key : path) {
    node = klu::jsonMember(*node, key);
    if (!node) return nullptr;
  }
  return node;
}

TEST(BuildSettings, NoSettingsGiveTheDefaultDocument) {
  Normalised n = normalise(nullptr);
  ASSERT_TRUE(n.ok);
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta"}), "schema", ""), "kelto.project");
  EXPECT_EQ(klu::jsonNumber(*at(n.doc, {"meta"}), "formatVersion", -1), 1);
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta"}), "createdAt", ""), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta", "tool"}), "version", ""), "0 (0)");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"player", "main"}), "name", ""), "main.py");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"experimental"}), "runtime", ""), "kelto-script");
  for (const char* absent : {"title", "creator", "packs", "lesson", "defaultPalette", "sceneSize", "render"})
    EXPECT_EQ(klu::jsonMember(n.doc, absent), nullptr) << absent;
  EXPECT_EQ(n.text.back(), '}');
}

TEST(BuildSettings, RefusesWhatIsNotOneObject) {
  std::string deep = "{\"lesson\":";
  for (int i = 0; i < 80; ++i) deep += "[";
  for (int i = 0; i < 80; ++i) deep += "]";
  deep += "}";
  for (const char* text : {"[1,2]", "no json", "{", deep.c_str()}) {
    SCOPED_TRACE(text);
    std::string out = "untouched";
    uint64_t seed = 1;
    EXPECT_FALSE(klu::normaliseBuildSettings(text, int(std::strlen(text)), {}, out, seed));
    EXPECT_EQ(out, "untouched");
  }
}

TEST(BuildSettings, AnEmptyMetaKeepsEmptyTextsAndDrawsNoId) {
  uint64_t a = 99, b = 99;
  std::string out;
  ASSERT_TRUE(klu::normaliseBuildSettings("{\"meta\":{}}", 11, {}, out, a));
  EXPECT_EQ(a, b);  // no id was drawn
  JsonValue doc;
  klu::parseJson(out.data(), out.size(), doc);
  const JsonValue& meta = *klu::jsonMember(doc, "meta");
  for (const char* key : {"projectID", "schema", "createdAt", "modifiedAt"}) EXPECT_EQ(klu::jsonString(meta, key, "x"), "");
  EXPECT_EQ(klu::jsonString(*klu::jsonMember(meta, "tool"), "name", "x"), "");
  EXPECT_EQ(klu::jsonNumber(meta, "revision", -1), 0);
}

TEST(BuildSettings, ValuesAreForcedToTheirKinds) {
  struct Case {
    const char* settings;
    const char* key;
    const char* expected;  // the member's text as written, or null when absent
  };
  const Case cases[] = {
      {R"({"meta":{"projectID":"ab-cd\u00e9"}})", "meta", "\"projectID\" : \"AB-CD\u00e9\""},
      {R"({"player":{"main":"main.py"}})", "player", "\"name\" : \"\""},
      {R"({"packs":[]})", "packs", nullptr},
      {R"({"packs":[5]})", "packs", "\"revision\" : 0"},
      {R"({"sceneSize":{"width":320.7}})", "sceneSize", nullptr},
      {R"({"sceneSize":{"width":640}})", "sceneSize", "\"height\" : 180"},
      {R"({"render":{"enabled":false}})", "render", "\"intensity\" : 0.5"},
      {R"({"render":{"bloom":{"intensity":0.5000001}}})", "render", "0.5000001"},
      {R"({"render":{"bloom":{"intensity":0.5}}})", "render", nullptr},
      {R"({"defaultPalette":"pico8"})", "defaultPalette", nullptr},
      {R"({"defaultPalette":"PICO8"})", "defaultPalette", nullptr},
      {R"({"defaultPalette":"mystery"})", "defaultPalette", nullptr},
      {R"({"defaultPalette":"sweetie16"})", "defaultPalette", "sweetie16"},
      {R"({"lesson":{"a":1.0,"b":1e300,"c":[1,null,2],"d":null}})", "lesson", "\"a\" : 1,"},
      {R"({"meta":{"createdAt":"2024-01-02T03:04:05.5Z","modifiedAt":"2024-01-02T03:04:05Z"}})", "meta",
       "\"createdAt\" : \"2024-01-02T03:04:05.500Z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Normalised n = normalise(c.settings);
    ASSERT_TRUE(n.ok);
    if (!c.expected) {
      EXPECT_EQ(klu::jsonMember(n.doc, c.key), nullptr) << n.text;
    } else {
      ASSERT_NE(klu::jsonMember(n.doc, c.key), nullptr) << n.text;
      EXPECT_NE(n.text.find(c.expected), std::string::npos) << n.text;
    }
  }
  Normalised lesson = normalise(R"({"lesson":{"a":1.0,"b":1e300,"c":[1,null,2],"d":null}})");
  EXPECT_NE(lesson.text.find("1e+300"), std::string::npos) << lesson.text;
  EXPECT_EQ(lesson.text.find("null"), std::string::npos);
  EXPECT_EQ(klu::jsonMember(*klu::jsonMember(lesson.doc, "lesson"), "d"), nullptr);
}

TEST(BuildSettings, EveryShippedFileGetsAnIdTheFirstEntryDecides) {
  const char* settings =
      R"({"assets":[{"name":"a.png","id":"abc"},{"name":"b.png","id":""},{"name":"b.png","id":"SECOND"},{"name":"gone.png","id":"G"}]})";
  Normalised n = normalise(settings, {"a.png", "b.png", "c.png"});
  ASSERT_TRUE(n.ok);
  const JsonValue& assets = *klu::jsonMember(n.doc, "assets");
  ASSERT_EQ(assets.items.size(), 3u);
  EXPECT_EQ(klu::jsonString(assets.items[0], "id", ""), "ABC");
  EXPECT_NE(klu::jsonString(assets.items[1], "id", ""), "SECOND");
  EXPECT_EQ(klu::jsonString(assets.items[1], "id", "").size(), 36u);
  EXPECT_EQ(n.text.find("gone.png"), std::string::npos);
  // The same state gives the same ids.
  EXPECT_EQ(normalise(settings, {"a.png", "b.png", "c.png"}, 5).text,
            normalise(settings, {"a.png", "b.png", "c.png"}, 5).text);
}

TEST(BuildSettings, IdsAreVersionFourUuids) {
  uint64_t state = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string id = klu::uuidFromState(state);
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
    for (char c : id) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << id;
  }
}

TEST(BuildSettings, TimeStampsGetThreeFractionDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {{"2024-05-06T07:08:09.5Z", "2024-05-06T07:08:09.500Z"},
                        {"2024-05-06T07:08:09.2468Z", "2024-05-06T07:08:09.246Z"},
                        {"2024-05-06T07:08:09.Z", "2024-05-06T07:08:09.000Z"},
                        {"2024-05-06T07:08:09Z", "2024-05-06T07:08:09.000Z"},
                        {"short Z", "short Z"},
                        {"2024-05-06T07:08:09+01", "2024-05-06T07:08:09+01"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(klu::normaliseIsoTime(c.in), c.out) << c.in;
  EXPECT_EQ(klu::normaliseIsoTime(nullptr), "");
}

}  // namespace
