// The shell's JSON: its grammar and limits, the compact writer's exact
// output, the accessors, and round trips read back by python3's json.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "shells/desktop/base/shell_json.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

bool parses(const std::string& text) {
  JsonValue v;
  return parseJson(text.data(), text.size(), v);
}

// The check on the parse matters: a refused text leaves the value null, which would otherwise be
// written as "null" just like the accepted 1e999 below.
std::string roundTrip(const std::string& text) {
  JsonValue v;
  EXPECT_TRUE(parseJson(text.data(), text.size(), v)) << text;
  return toJsonText(v);
}

TEST(ShellJson, Grammar) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The grammar is looser than standard JSON in places: "01", "1." and a stray 0xFF byte inside a
  // string pass. It stays strict elsewhere: a form feed or no-break space is not white space, a
  // raw tab in a string is refused, and nothing may follow the first value.
  const Case cases[] = {
      {"", false},           {" \t\n", false},       {"\t\n\r{\"a\":1}\r\n", true}, {"\f{}", false},
      {"\xC2\xA0{}", false}, {"[1,]", false},        {"{\"a\":1,}", false},        {"[ ]", true},
      {"{ }", true},         {"-", false},           {"+1", false},                {".5", false},
      {"1.2.3", false},      {"2-3", false},         {"1e", false},                {"01", true},
      {"1.", true},          {"1e5", true},          {"truex", false},             {"[truex]", false},
      {"nul", false},        {"\"a\tb\"", false},    {"\"a\\tb\"", true},          {"\"\\x\"", false},
      {"\"\\u12\"", false},  {"\"abc", false},       {"{\"a\" 1}", false},         {"{1:2}", false},
      {"[1] 2", false},      {"\"\xFF\"", true},     {"0x10", false},              {"Infinity", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parses(c.text), c.ok);
  }
  JsonValue v;
  EXPECT_FALSE(parseJson(nullptr, 0, v));
  // The value starts as 3, so finding null afterwards shows that a failed parse clears it and
  // leaves no half-built array.
  v = JsonValue(3.0);
  EXPECT_FALSE(parseJson("[1,", 3, v));
  EXPECT_EQ(v.type, JsonValue::kNull);
}

TEST(ShellJson, NestingIsBoundAt256) {
  auto nested = [](int depth, const char* inner) {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
  };
  // A plain value takes a level too: 256 empty arrays fit, but 256 arrays around a 1 make 257
  // levels and fail, while 255 around it fit.
  EXPECT_TRUE(parses(nested(256, "")));
  EXPECT_FALSE(parses(nested(257, "")));
  EXPECT_FALSE(parses(nested(256, "1")));
  EXPECT_TRUE(parses(nested(255, "1")));
  std::string objects;
  // 255 objects around an empty one reach 256 levels. One array outside them makes 257, so arrays
  // and objects share a single count.
  for (int i = 0; i < 255; ++i) objects += "{\"a\":";
  objects += "{}";
  for (int i = 0; i < 255; ++i) objects += "}";
  EXPECT_TRUE(parses(objects));
  EXPECT_FALSE(parses("[" + objects + "]"));
}

TEST(ShellJson, WriterNumbersAndStrings) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"3", "3"},
      {"-0", "-0"},
      {"0.3333333333333333", "0.33333333333333331"},
      {"9007199254740992", "9007199254740992"},
      {"1e21", "1e+21"},
      {"1e999", "null"},
      {"\"a/b\\u007f\\u001f\\b\\f\"", "\"a/b\x7f\\u001f\\u0008\\u000c\""},
      {"\"\\ud83d\\ude00\"", "\"\xF0\x9F\x98\x80\""},
      {"\"\\ude00\"", "\"\xED\xB8\x80\""},
      {"{\"a\":1,\"a\":2}", "{\"a\":1,\"a\":2}"},
      {" [ true , false , null ] ", "[true,false,null]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(roundTrip(c.in), c.out);
  }
  // The value held here is a NaN, which is written as null like an infinity.
  JsonValue inf(std::nan(""));
  EXPECT_EQ(toJsonText(inf), "null");
}

TEST(ShellJson, Accessors) {
  JsonValue v;
  std::string text = R"({"a":1,"a":2,"meta":{"projectID":"p1","n":5,"flag":true},"":{"x":"empty"}})";
  ASSERT_TRUE(parseJson(text.data(), text.size(), v));
  // With a repeated name, lookup finds the first member.
  EXPECT_EQ(jsonMember(v, "a")->number, 1);
  EXPECT_EQ(jsonString(v, "meta.projectID", "none"), "p1");
  // projectID is a string, so a step below it finds nothing and the fallback is returned.
  EXPECT_EQ(jsonString(v, "meta.projectID.more", "none"), "none");
  EXPECT_EQ(jsonNumber(v, "meta.n", -1), 5);
  // A value of another kind gives the fallback too; true is not converted to 1.
  EXPECT_EQ(jsonNumber(v, "meta.flag", -1), -1);
  // An empty path part is a real name: ".x" is member "x" of the member named "", and the path ""
  // is that member, not the root.
  EXPECT_EQ(jsonString(v, ".x", "none"), "empty");
  EXPECT_EQ(jsonAtPath(&v, ""), jsonMember(v, ""));
  EXPECT_EQ(jsonAtPath(nullptr, "a"), nullptr);
  // Only the first "a" is replaced; the second keeps its 2.
  jsonSet(v, "a", JsonValue(7.0));
  EXPECT_EQ(toJsonText(v).substr(0, 13), "{\"a\":7,\"a\":2,");
  EXPECT_FALSE(jsonErase(v, "missing"));
  // Erasing also takes just the first match, which uncovers the second "a".
  EXPECT_TRUE(jsonErase(v, "a"));
  EXPECT_EQ(jsonMember(v, "a")->number, 2);
  JsonValue number(4.0);
  // Setting a member on a value that is no object turns it into one, and the 4 is lost.
  jsonSet(number, "k", JsonValue("v"));
  EXPECT_EQ(toJsonText(number), "{\"k\":\"v\"}");
  std::set<std::string> paths;
  std::string listed = R"({"a":[{"b":1}],"c":{"d":null}})";
  ASSERT_TRUE(parseJson(listed.data(), listed.size(), v));
  // Array elements add "[]" to the path of what is inside them, and a member holding null is still
  // listed.
  collectJsonPaths(v, paths, "");
  EXPECT_EQ(paths, (std::set<std::string>{"a", "a[].b", "c", "c.d"}));
}

TEST(ShellJson, RoundTripsReadBackByPython) {
  klu::testing::TempDir dir;
  JsonValue doc = JsonValue::makeObject();
  jsonSet(doc, "text", JsonValue("tab\tquote\"back\\slash/ \x01 \xC3\xA9 \xF0\x9F\x98\x80"));
  jsonSet(doc, "third", JsonValue(1.0 / 3.0));
  // This is 2^53 + 1, which a double cannot hold; it rounds to 9007199254740992, the value the
  // script expects.
  jsonSet(doc, "big", JsonValue(9007199254740993.0));
  jsonSet(doc, "negative", JsonValue(-0.0));
  // The smallest positive double, which would read back as zero if the writer lost its exponent.
  jsonSet(doc, "tiny", JsonValue(5e-324));
  JsonValue list;
  list.type = JsonValue::kArray;
  list.items.push_back(JsonValue(true));
  list.items.push_back(JsonValue());
  jsonSet(doc, "list", std::move(list));
  // 255 levels here plus the document's own object make 256, the parser's limit.
  std::string deep = std::string(255, '[') + std::string(255, ']');
  JsonValue deepValue;
  ASSERT_TRUE(parseJson(deep.data(), deep.size(), deepValue));
  jsonSet(doc, "deep", std::move(deepValue));
  std::string text = toJsonText(doc);
  std::string path = dir.write("doc.json", text);
  // The loop stops at the innermost array because an empty list is false in Python, so n counts
  // every level.
  auto out = klu::testing::runPython(dir,
                                     "import json, sys, math\n"
                                     "d = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                     "assert d['third'] == 1/3, d['third']\n"
                                     "assert d['big'] == 9007199254740992, d['big']\n"
                                     "assert d['negative'] == 0\n"
                                     "assert d['tiny'] == 5e-324\n"
                                     "assert d['list'] == [True, None]\n"
                                     "x, n = d['deep'], 1\n"
                                     "while x: x, n = x[0], n + 1\n"
                                     "assert n == 255, n\n"
                                     "print(json.dumps(d['text']))\n",
                                     {path});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "\"tab\\tquote\\\"back\\\\slash/ \\u0001 \\u00e9 \\ud83d\\ude00\"\n");
  // And python's own text reads back to the same value.
  auto python = klu::testing::runPython(dir, "import json\nprint(json.dumps({'k': [1.5, 'x\\u00e9', None]}))\n", {});
  ASSERT_TRUE(python.has_value());
  // Python writes the accented letter as an escape and puts spaces after its separators; the round
  // trip gives raw UTF-8 and no spaces.
  EXPECT_EQ(roundTrip(*python), "{\"k\":[1.5,\"x\xC3\xA9\",null]}");
}

}  // namespace
}  // namespace klshell
