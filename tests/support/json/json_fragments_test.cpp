// The MCP JSON pieces: escapes byte by byte, member order and commas, number
// texts under any locale, and python3's json reading what they make.
#include "support/json/json_fragments.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"

namespace {

// Starts from an empty string, so the result is exactly what appendJsonString adds, the outer
// quotes included.
std::string quoted(const std::string& text) {
  std::string out;
  klu::mcp::appendJsonString(out, text);
  return out;
}

TEST(JsonFragments, EscapesOnlyWhatJsonNeeds) {
  struct Case {
    std::string text, json;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
      {std::string("\x01\x1f\b\f", 4), "\"\\u0001\\u001f\\u0008\\u000c\""},
      {std::string("nul\0end", 7), "\"nul\\u0000end\""},
      {"a/b\x7f", "\"a/b\x7f\""},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(quoted(c.text), c.json);
  }
  // The function appends, so what the string already holds must survive.
  std::string out = "x";
  klu::mcp::appendJsonString(out, "y");
  EXPECT_EQ(out, "x\"y\"");
}

TEST(JsonFragments, ObjectsTakeMembersInOrderWithCommasBetween) {
  EXPECT_EQ(klu::mcp::closeObject("{"), "{}");
  // The caller opens the brace itself; the append functions put a comma before each member but the
  // first, and closeObject ends the text.
  std::string object = "{";
  klu::mcp::appendNumberField(object, "frame", 240);
  klu::mcp::appendQuotedField(object, "name", "hero\t1");
  klu::mcp::appendBoolField(object, "alive", false);
  // appendField takes finished JSON text and adds no quotes, which is what lets an array go in as
  // a value.
  klu::mcp::appendField(object, "entities", klu::mcp::jsonArray({"{}", "[1,2]"}));
  klu::mcp::appendBoolField(object, "ok", true);
  EXPECT_EQ(klu::mcp::closeObject(object),
            "{\"frame\":240,\"name\":\"hero\\t1\",\"alive\":false,\"entities\":[{},[1,2]],\"ok\":true}");
  EXPECT_EQ(klu::mcp::jsonArray({}), "[]");
  EXPECT_EQ(klu::mcp::jsonArray({"1"}), "[1]");
}

TEST(JsonFragments, NumbersAreWrittenAsPercentFifteenG) {
  // a decimal-comma locale must not reach the JSON
  const char* wasLocale = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the pointer
  // refers to.
  const std::string restore = wasLocale ? wasLocale : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  struct Case {
    double value;
    const char* text;
  };
  // Fifteen significant digits decide the form: 123456789012345 has exactly fifteen and stays
  // plain, while 1e15 would need sixteen and turns to an exponent. One third is cut after fifteen
  // threes.
  const Case cases[] = {{3, "3"},           {2.5, "2.5"},           {0.1, "0.1"},
                        {1e15, "1e+15"},    {123456789012345, "123456789012345"},
                        {-0.5, "-0.5"},     {1.0 / 3, "0.333333333333333"},
                        {4294967295.0, "4294967295"}, {1e-7, "1e-07"}};
  for (const Case& c : cases) {
    std::string object = "{";
    klu::mcp::appendNumberField(object, "n", c.value);
    char expected[64];
    // The expected text has no closing brace, since closeObject is not called on the object.
    std::snprintf(expected, sizeof expected, "{\"n\":%s", c.text);
    EXPECT_EQ(object, expected);
  }
  std::setlocale(LC_ALL, restore.c_str());
}

TEST(JsonFragments, Python3ReadsTheTextsBack) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 was not found";
  const std::vector<std::string> texts = {"plain", "quote \" back \\ slash", "lines\n\r\t", std::string("\0\x01\x1f", 3),
                                          "\xc3\xa9\xf0\x9f\x98\x80", "/"};
  std::string object = "{";
  std::string expected;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The names t0, t1 and so on are what the script rebuilds with 't%d', so both sides have to
    // change together.
    const std::string name = "t" + std::to_string(i);
    klu::mcp::appendQuotedField(object, name.c_str(), texts[i]);
    expected += texts[i];
    // The byte 1e ends each text and occurs in none of them, so the script can split on it. The
    // last separator leaves an empty piece at the end, which [:-1] drops.
    expected += '\x1e';
  }
  // Only fifteen digits are written, so the script compares with 0.333333333333333 and not with
  // 1/3.
  klu::mcp::appendNumberField(object, "third", 1.0 / 3);
  klu::mcp::appendField(object, "list", klu::mcp::jsonArray({"1", "\"a\"", "null"}));
  klu::testing::TempDir dir;
  const std::string json = dir.write("answer.json", klu::mcp::closeObject(object));
  const std::string want = dir.write("texts.bin", expected);
  const auto output = klu::testing::runPython(dir, R"PY(
import json, sys
value = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))
texts = open(sys.argv[2], 'rb').read().decode('utf-8').split('\x1e')[:-1]
assert [value['t%d' % i] for i in range(len(texts))] == texts
assert value['third'] == float('0.333333333333333')
assert value['list'] == [1, 'a', None]
print('ok')
)PY", {json, want});
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, "ok\n");
}

}  // namespace
