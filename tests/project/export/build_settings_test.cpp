/*
 * Checks the settings document written into a build. The project's JSON is read, forced into a
 * fixed set of members and kinds, given ids for the shipped files and written out again; the tests
 * then parse that text or search it. Random ids come from a state the caller passes in, so equal
 * input and state give equal text. The central rule is that a game started from the build's
 * settings reads the same scene size, effects and mechanics as one started from the project's own.
 */
#include "project/export/build_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/mechanics_list.h"
#include "project/session/run_settings_text.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace {

// Keeps the written text beside its parsed form, because number formatting and spacing show in the
// text alone. `doc` stays empty when the settings were refused.
struct Normalised {
  bool ok = false;
  std::string text;
  JsonValue doc;
};

// `seed` is taken by value, so the state advanced during a call starts afresh in the next one.
Normalised normalise(const char* settings, const std::vector<std::string>& files = {}, uint64_t seed = 7) {
  Normalised n;
  n.ok = klu::normaliseBuildSettings(settings, settings ? int(std::strlen(settings)) : 0, files, n.text, seed);
  if (n.ok) klu::parseJson(n.text.data(), n.text.size(), n.doc);
  return n;
}

// Follows the keys from object to object and gives null at the first one missing. Callers that
// dereference the result count on the path being there.
const JsonValue* at(const JsonValue& v, std::initializer_list<const char*> path) {
  const JsonValue* node = &v;
  for (const char* key : path) {
    node = klu::jsonMember(*node, key);
    if (!node) return nullptr;
  }
  return node;
}

// No settings at all is valid input and gives a full document with default values. The optional
// members are left out rather than written empty.
TEST(BuildSettings, NoSettingsGiveTheDefaultDocument) {
  Normalised n = normalise(nullptr);
  ASSERT_TRUE(n.ok);
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta"}), "schema", ""), "kelto.project");
  EXPECT_EQ(klu::jsonNumber(*at(n.doc, {"meta"}), "formatVersion", -1), 1);
  // With no creation time to go by, the start of the Unix epoch is written and not the current
  // time, which keeps the output repeatable.
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta"}), "createdAt", ""), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"meta", "tool"}), "version", ""), "0 (0)");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"player", "main"}), "name", ""), "main.py");
  EXPECT_EQ(klu::jsonString(*at(n.doc, {"experimental"}), "runtime", ""), "kelto-script");
  for (const char* absent : {"title", "creator", "packs", "lesson", "defaultPalette", "sceneSize", "render"})
    EXPECT_EQ(klu::jsonMember(n.doc, absent), nullptr) << absent;
  EXPECT_EQ(n.text.back(), '}');
}

// A refusal must leave the caller's text as it was. The four inputs are a top-level array, text
// that is not JSON, an unclosed object and nesting that is too deep.
TEST(BuildSettings, RefusesWhatIsNotOneObject) {
  std::string deep = "{\"lesson\":";
  // Eighty arrays inside one another are well-formed JSON but exceed the depth that is accepted.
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

// An empty `meta` differs from a missing one: its texts are written empty instead of getting
// defaults, and no project id is made. The 11 is the length of the text.
TEST(BuildSettings, AnEmptyMetaKeepsEmptyTextsAndDrawsNoId) {
  uint64_t a = 99, b = 99;
  std::string out;
  ASSERT_TRUE(klu::normaliseBuildSettings("{\"meta\":{}}", 11, {}, out, a));
  EXPECT_EQ(a, b);  // no id was drawn
  JsonValue doc;
  klu::parseJson(out.data(), out.size(), doc);
  const JsonValue& meta = *klu::jsonMember(doc, "meta");
  // The fallback "x" tells a member that is present and empty from one that is missing, which
  // would return "x".
  for (const char* key : {"projectID", "schema", "createdAt", "modifiedAt"}) EXPECT_EQ(klu::jsonString(meta, key, "x"), "");
  EXPECT_EQ(klu::jsonString(*klu::jsonMember(meta, "tool"), "name", "x"), "");
  EXPECT_EQ(klu::jsonNumber(meta, "revision", -1), 0);
}

// A value of the wrong kind is replaced or left out and does not make the call fail, so each case
// must succeed.
TEST(BuildSettings, ValuesAreForcedToTheirKinds) {
  struct Case {
    const char* settings;
    const char* key;
    const char* expected;  // the member's text as written, or null when absent
  };
  // Values equal to the default are left out: bloom at 0.5 gives no `render`, while 0.5000001
  // keeps the block. In `packs` the number 5 still yields an item with default fields, and `main`
  // given as a text yields an empty name. Upper-casing a project id touches ASCII letters and
  // leaves the é alone.
  const Case cases[] = {
      {R"({"meta":{"projectID":"ab-cd\u00e9"}})", "meta", "\"projectID\" : \"AB-CD\u00e9\""},
      {R"({"player":{"main":"main.py"}})", "player", "\"name\" : \"\""},
      {R"({"packs":[]})", "packs", nullptr},
      {R"({"packs":[5]})", "packs", "\"revision\" : 0"},
      {R"({"sceneSize":{"width":320.7}})", "sceneSize", nullptr},
      // A run takes a scene size only when both numbers are there.
      {R"({"sceneSize":{"width":640}})", "sceneSize", nullptr},
      {R"({"sceneSize":{"width":640,"height":360}})", "sceneSize", "\"height\" : 360"},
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
  // Nulls are removed at every depth, from the array as well as from the object, so [1,null,2]
  // keeps two numbers.
  EXPECT_EQ(lesson.text.find("null"), std::string::npos);
  EXPECT_EQ(klu::jsonMember(*klu::jsonMember(lesson.doc, "lesson"), "d"), nullptr);
}

// What a run reads of the settings when a game starts, in one comparable text.
std::string runReading(const std::string& settings) {
  // Zero is the starting value, so a scene size that is not accepted shows up as whatever the
  // reader leaves behind, and does so equally for both texts compared.
  int width = 0, height = 0;
  klu::game::readSceneSize(settings, width, height);
  klu::game::RenderSettings effects;
  klu::game::readRenderBlock(settings, effects);
  std::string text =
      std::to_string(width) + "x" + std::to_string(height) + " render " + (effects.enabled ? "on" : "off");
  for (const RenderEffect& e : effects.effects)
    text += std::string(" ") + (e.on ? "on:" : "off:") + std::to_string(double(e.intensity));
  // Goes through the runtime's own readers instead of comparing JSON, so differences in layout or
  // in dropped keys do not matter as long as a run would act the same.
  for (const klu::mechanics::ProjectMechanic& m :
       klu::mechanics::readProjectMechanics(settings.data(), settings.size(), nullptr)) {
    text += " mechanic " + m.id + "/" + m.module + (m.automatic ? " auto" : " called");
    for (const std::string& r : m.requirements) text += " needs " + r;
    text += std::string(" start ") + (m.hooks.start ? "1" : "0") + " update " + std::to_string(m.hooks.update) +
            " tile " + (m.hooks.on_hit_tile ? "1" : "0") + " body " + (m.hooks.on_hit_body ? "1" : "0") +
            " pauses " + (m.hooks.pauses ? "1" : "0") + " gate " + m.hooks.gate;
  }
  return text;
}

// The build's settings start a game as the project's own do: the same scene
// size, render effects and mechanics with their hooks.
TEST(BuildSettings, ARunReadsFromTheBuildWhatItReadsFromTheProject) {
  // Includes values a run rejects or corrects, such as fractions, texts in place of numbers and a
  // width of 2000, since the build must lead to the same outcome for those too. Two cases are
  // picked out by index below, 11 and 13, so a new case belongs at the end.
  const char* cases[] = {
      R"({"title":"Small","sceneSize":{"width":240,"height":160}})",
      R"({"sceneSize":{"height":160.9,"width":240.5}})",
      R"({"sceneSize":{"width":640}})",
      R"({"sceneSize":{"width":2000,"height":160}})",
      R"({"sceneSize":{"width":"240","height":160}})",
      R"({"sceneSize":{"width":2.4e2,"height":160}})",
      R"({"render":{"enabled":false}})",
      R"({"render":{"bloom":{"enabled":true,"intensity":0.3},"vignette":{"intensity":0.75}}})",
      R"({"render":{"enabled":"yes","scanlines":{"enabled":true,"intensity":1}}})",
      R"({"render":{"bloom":true,"vignette":{"enabled":true,"intensity":0.2}}})",
      R"({"render":{"curvature":{"enabled":true,"intensity":0.5000001}}})",
      R"({"mechanics":[{"id":"follow_cam","module":"follow_cam","version":"1.0","revision":3,)"
      R"("base":"sha256:00ff","hooks":{"start":true,"update":"late"}}]})",
      R"({"mechanics":[{"id":"health","hooks":{"start":true,"update":"early","on_hit_body":true,"gate":"alive"}},)"
      R"({"id":"score","module":"score","requires":["health"],"auto":false,)"
      R"("hooks":{"on_hit_tile":true,"pauses":true}},)"
      R"(7,{"id":"again","module":"score"},{"module":"main"},{"id":"x","hooks":{"update":null,"gate":null}}]})",
      R"({"mechanics":[]})",
      R"({"mechanics":{"id":"not a list"}})",
      // As the tool writes a project: sorted, indented, with the version stamp.
      "{\n  \"defaultPalette\" : \"kelto16\",\n  \"kelto\" : {\n    \"needs\" : \"26.7\"\n  },\n"
      "  \"mechanics\" : [\n    {\n      \"hooks\" : {\n        \"start\" : true\n      },\n"
      "      \"id\" : \"score\",\n      \"module\" : \"score\"\n    }\n  ],\n"
      "  \"render\" : {\n    \"bloom\" : {\n      \"enabled\" : true,\n      \"intensity\" : 0.35\n    },\n"
      "    \"enabled\" : true\n  },\n"
      "  \"sceneSize\" : {\n    \"height\" : 160,\n    \"width\" : 240\n  },\n  \"title\" : \"Written\"\n}",
  };
  for (const char* settings : cases) {
    SCOPED_TRACE(settings);
    Normalised n = normalise(settings, {"main.py", "follow_cam.py"});
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(runReading(n.text), runReading(settings)) << n.text;
  }
  // The runtime's keys of a mechanic travel; the editor's do not.
  Normalised kept = normalise(cases[11]);
  // Case 11 is the `follow_cam` mechanic, which carries both `base` and `revision`. The first is
  // kept and the second dropped.
  EXPECT_NE(kept.text.find("\"base\" : \"sha256:00ff\""), std::string::npos) << kept.text;
  EXPECT_EQ(kept.text.find("revision\" : 3"), std::string::npos) << kept.text;
  // An empty list of mechanics is left out altogether.
  EXPECT_EQ(klu::jsonMember(normalise(cases[13]).doc, "mechanics"), nullptr);
}

// The list follows the shipped files, not the stored entries: `c.png` gets an item without having
// an entry, and `gone.png` disappears because it is not shipped.
TEST(BuildSettings, EveryShippedFileGetsAnIdTheFirstEntryDecides) {
  const char* settings =
      R"({"assets":[{"name":"a.png","id":"abc"},{"name":"b.png","id":""},{"name":"b.png","id":"SECOND"},{"name":"gone.png","id":"G"}]})";
  Normalised n = normalise(settings, {"a.png", "b.png", "c.png"});
  ASSERT_TRUE(n.ok);
  const JsonValue& assets = *klu::jsonMember(n.doc, "assets");
  ASSERT_EQ(assets.items.size(), 3u);
  // Stored ids are kept but written in upper case.
  EXPECT_EQ(klu::jsonString(assets.items[0], "id", ""), "ABC");
  // The first entry for `b.png` has an empty id. That entry still decides, so a new id is drawn
  // and the later SECOND is ignored.
  EXPECT_NE(klu::jsonString(assets.items[1], "id", ""), "SECOND");
  EXPECT_EQ(klu::jsonString(assets.items[1], "id", "").size(), 36u);
  EXPECT_EQ(n.text.find("gone.png"), std::string::npos);
  // The same state gives the same ids.
  EXPECT_EQ(normalise(settings, {"a.png", "b.png", "c.png"}, 5).text,
            normalise(settings, {"a.png", "b.png", "c.png"}, 5).text);
}

TEST(BuildSettings, IdsAreVersionFourUuids) {
  // Zero must work as a starting state. Each call advances it, so the loop checks fifty successive
  // ids.
  uint64_t state = 0;
  for (int i = 0; i < 50; ++i) {
    const std::string id = klu::uuidFromState(state);
    ASSERT_EQ(id.size(), 36u);
    // In the 8-4-4-4-12 layout index 14 opens the third group and holds the version; index 19
    // opens the fourth and holds the variant, whose top bits 10 allow 8, 9, A or B.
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
  // Extra digits are cut and not rounded: .2468 becomes .246, where rounding would give .247.
  // Short fractions are filled with zeros. A text that is too short or does not end in Z is
  // returned unchanged.
  const Case cases[] = {{"2024-05-06T07:08:09.5Z", "2024-05-06T07:08:09.500Z"},
                        {"2024-05-06T07:08:09.2468Z", "2024-05-06T07:08:09.246Z"},
                        {"2024-05-06T07:08:09.Z", "2024-05-06T07:08:09.000Z"},
                        {"2024-05-06T07:08:09Z", "2024-05-06T07:08:09.000Z"},
                        {"short Z", "short Z"},
                        {"2024-05-06T07:08:09+01", "2024-05-06T07:08:09+01"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(klu::normaliseIsoTime(c.in), c.out) << c.in;
  // A null pointer is accepted and treated like an empty text.
  EXPECT_EQ(klu::normaliseIsoTime(nullptr), "");
}

}  // namespace
