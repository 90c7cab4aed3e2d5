/*
 * Checks how JsonValue finds, appends and erases members by key when keys repeat, and that
 * parseJsonWhole accepts exactly one value. Results are compared as compact text, which shows
 * member order and duplicates.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"

namespace {

JsonValue parsed(const char* text) {
  JsonValue v;
  EXPECT_TRUE(klu::parseJsonWhole(text, std::strlen(text), v)) << text;
  return v;
}

TEST(JsonValueMembers, SubscriptFindsTheFirstMemberOrAppendsANullOne) {
  JsonValue v = parsed(R"({"a":1,"b":2,"a":3})");
  EXPECT_EQ(v["a"].number, 1);
  v["a"] = JsonValue(9.0);
  v["c"]["d"] = JsonValue("x");  // a null member is appended; its type is the caller's to set
  // The second a keeps its 3, as assignment reached only the first. The c member prints as null
  // because adding d to it did not change its type.
  EXPECT_EQ(klu::toJsonText(v), R"({"a":9,"b":2,"a":3,"c":null})");
  JsonValue& c = v["c"];
  // Assigning a new object replaces the whole value, so the d added earlier is gone and only one
  // is printed.
  c = JsonValue::makeObject();
  c["d"] = JsonValue("x");
  EXPECT_EQ(klu::toJsonText(v), R"({"a":9,"b":2,"a":3,"c":{"d":"x"}})");
}

TEST(JsonValueMembers, EraseRemovesOnlyTheFirstMemberOfThatKey) {
  JsonValue v = parsed(R"({"a":1,"b":2,"a":3})");
  v.erase("a");
  EXPECT_EQ(klu::toJsonText(v), R"({"b":2,"a":3})");
  v.erase("missing");
  // A null key, like a missing one, leaves the members unchanged.
  v.erase(nullptr);
  EXPECT_EQ(klu::toJsonText(v), R"({"b":2,"a":3})");
}

TEST(JsonWholeText, AcceptsOnlyOneValueWithWhitespaceAfterIt) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"{\"a\": 1}\n\t ", true}, {"[1,2] x", false}, {"{\"a\": 1", false}, {"{\"a\": \"b}", false},
      {"", false},               {"{} {}", false},   {" true ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonValue v;
    EXPECT_EQ(klu::parseJsonWhole(c.text, std::strlen(c.text), v), c.ok);
    if (!c.ok) {
      // The output stays null even for "[1,2] x", where a complete array comes before the text
      // that is refused.
      EXPECT_EQ(v.type, JsonValue::kNull);
    }
  }
}

}  // namespace
