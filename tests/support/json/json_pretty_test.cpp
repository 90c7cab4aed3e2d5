/*
 * Pins the exact text of the pretty writer: layout, key order, number forms and quoting. One flag
 * picks between natural order, which ignores case, compares digit runs by value and writes
 * fractions with up to seventeen digits, and byte order, which goes with the shortest number
 * texts. The tests build values by hand, write them and compare the text, or read it back to see
 * the order of the keys. The comparison and number functions underneath are then tested directly.
 */
#include "support/json/json_pretty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/json_test_util.h"
#include "support/json/json_reader.h"

namespace {

// Keeps the keys in the order given and numbers them 0, 1, 2, so any sorting seen later comes from
// the writer.
JsonValue objectOfKeys(std::initializer_list<const char*> keys) {
  JsonValue object = JsonValue::makeObject();
  double n = 0;
  for (const char* k : keys) object.members.push_back({k, JsonValue(n++)});
  return object;
}

std::string keyOrder(const std::string& text) {
  JsonValue v;
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_TRUE(klu::parseJson(text.data(), text.size(), v));
  std::string order;
  // Each key is followed by a space, the last one too, which is why the expected orders end in
  // one.
  for (const JsonMember& m : v.members) order += m.key + " ";
  return order;
}

TEST(JsonPrettyWriter, LaysOutTheDocumentOfTheExample) {
  JsonValue doc = JsonValue::makeObject();
  JsonValue array;
  array.type = JsonValue::kArray;
  array.items = {JsonValue(1.0), JsonValue(2.0)};
  doc.members.push_back({"b", JsonValue::makeObject()});
  doc.members.push_back({"a", array});
  // The empty object still takes three lines, with a blank one between its braces.
  const char* expected = "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : {\n\n  }\n}";
  EXPECT_EQ(klu::toJsonPretty(doc, false), expected);
  EXPECT_EQ(klu::toJsonPretty(doc, true), expected);
  EXPECT_EQ(doc.members[0].key, "b");  // the value itself is not reordered
}

TEST(JsonPrettyWriter, EmptyContainersHaveAnEmptyLine) {
  JsonValue array;
  array.type = JsonValue::kArray;
  EXPECT_EQ(klu::toJsonPretty(JsonValue::makeObject(), false), "{\n\n}");
  EXPECT_EQ(klu::toJsonPretty(array, true), "[\n\n]");
  std::string out;
  // The indent counts levels of two spaces. It applies to the closing bracket, not to the opening
  // one, which continues whatever the caller has already written.
  klu::writeJsonPretty(out, array, 2, false);
  EXPECT_EQ(out, "[\n\n    ]");
}

TEST(JsonPrettyWriter, NumbersDependOnTheOrder) {
  struct Case { double value; const char* natural; const char* bytes; };
  // 0.3 shows the difference: seventeen digits give 0.29999999999999999, the shortest text is 0.3.
  // Whole numbers differ from 1e15 on, which natural order still writes out in full, but at 1e20
  // both use an exponent. Negative zero loses its sign in both.
  const Case cases[] = {
      {3.0, "3", "3"},
      {-0.0, "0", "0"},
      {0.3, "0.29999999999999999", "0.3"},
      {1e15, "1000000000000000", "1e+15"},
      {999999999999999.0, "999999999999999", "999999999999999"},
      {-12.0, "-12", "-12"},
      {1.0 / 3.0, "0.33333333333333331", "0.3333333333333333"},
      {1e20, "1e+20", "1e+20"},
      {std::numeric_limits<double>::quiet_NaN(), "0", "0"},
      {INFINITY, "1e+999", "1e+999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.natural);
    EXPECT_EQ(klu::toJsonPretty(JsonValue(c.value), true), c.natural);
    EXPECT_EQ(klu::toJsonPretty(JsonValue(c.value), false), c.bytes);
  }
}

TEST(JsonPrettyWriter, SortsKeysInTheChosenOrder) {
  JsonValue object = objectOfKeys({"x10", "x9", "X1"});
  // Natural order compares 1, 9 and 10 as numbers. In byte order the capital X comes first and x10
  // precedes x9, because '1' is less than '9'.
  EXPECT_EQ(keyOrder(klu::toJsonPretty(object, true)), "X1 x9 x10 ");
  EXPECT_EQ(keyOrder(klu::toJsonPretty(object, false)), "X1 x10 x9 ");
  // The bytes of the accented letter are above 7f and must sort last; compared as signed
  // characters they would come first.
  JsonValue bytes = objectOfKeys({"\xC3\xA9", "z", "Z", "a"});
  EXPECT_EQ(keyOrder(klu::toJsonPretty(bytes, false)), "Z a z \xC3\xA9 ");
}

TEST(JsonPrettyWriter, EqualKeysKeepTheirOrder) {
  JsonValue object = JsonValue::makeObject();
  object.members.push_back({"k", JsonValue("first")});
  object.members.push_back({"a", JsonValue("a")});
  object.members.push_back({"k", JsonValue("second")});
  // Equal keys are neither merged nor swapped, so the sort has to be stable.
  EXPECT_EQ(klu::toJsonPretty(object, true), "{\n  \"a\" : \"a\",\n  \"k\" : \"first\",\n  \"k\" : \"second\"\n}");
}

TEST(JsonPrettyWriter, QuotesWithSlashAndShortEscapes) {
  struct Case { std::string text; std::string quoted; };
  // This writer escapes the slash and has short forms for backspace and form feed. A lead byte
  // without its continuation becomes U+FFFD, and the bracket after it is kept.
  const Case cases[] = {
      {"a/b", "\"a\\/b\""},
      {"\t", "\"\\t\""},
      {"\b\f\n\r", "\"\\b\\f\\n\\r\""},
      {"\x01\x1f", "\"\\u0001\\u001f\""},
      {"\"\\", "\"\\\"\\\\\""},
      {"\xC3\xA9", "\"\xC3\xA9\""},
      {"\xC3(", "\"\xEF\xBF\xBD(\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    std::string out = ">";
    klu::appendJsonQuoted(out, c.text);
    EXPECT_EQ(out, ">" + c.quoted);
  }
}

TEST(JsonPrettyWriter, NestedValuesCloseAtTheirOwnIndent) {
  JsonValue inner = JsonValue::makeObject();
  JsonValue list;
  list.type = JsonValue::kArray;
  list.items = {JsonValue("s"), JsonValue::makeObject()};
  inner.members.push_back({"list", list});
  JsonValue outer;
  outer.type = JsonValue::kArray;
  outer.items = {inner, JsonValue(false), JsonValue()};
  EXPECT_EQ(klu::toJsonPretty(outer, false),
            "[\n"
            "  {\n"
            "    \"list\" : [\n"
            "      \"s\",\n"
            "      {\n"
            "\n"
            "      }\n"
            "    ]\n"
            "  },\n"
            "  false,\n"
            "  null\n"
            "]");
}

TEST(NaturalCompare, OrdersTextsWithAndWithoutDigitsAndFolding) {
  struct Case { const char* a; const char* b; bool digits; bool fold; int result; };
  // Digit runs are compared by value, so 007 equals 7 and "x007y" against "x7z" is decided by y
  // and z. The runs of nines and zeros are too long for a 64-bit integer and still have to compare
  // correctly. Without digits, "item2" comes after "item10" because '2' is greater than '1'.
  const Case cases[] = {
      {"item2", "item10", true, true, -1},
      {"item10", "item2", true, true, 1},
      {"item2", "item10", false, true, 1},
      {"Bravo", "alpha", true, true, 1},
      {"Bravo", "alpha", false, false, -1},
      {"A", "a", true, true, 0},
      {"7", "007", true, true, 0},
      {"x007y", "x7z", true, true, -1},
      {"", "", true, true, 0},
      {"", "a", false, false, -1},
      {"a", "", true, true, 1},
      {"ab", "a", false, false, 1},
      {"a", "ab", true, false, -1},
      {"a99999999999999999999999", "a100000000000000000000000", true, false, -1},
      {"0", "00", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(klu::naturalCompare(c.a, c.b, c.digits, c.fold), c.result);
  }
  // naturalCompare calls these pairs equal, yet the key order must separate them, so the plain
  // bytes decide: "A" before "a", and "007" before "7".
  EXPECT_TRUE(klu::naturalKeyLess("A", "a"));
  EXPECT_FALSE(klu::naturalKeyLess("a", "A"));
  EXPECT_TRUE(klu::naturalKeyLess("007", "7"));
}

TEST(JsonNumberText, IsTheShortestTextThatReadsBack) {
  // The digits grow only as far as the value needs: one for 0.1, sixteen for one third.
  EXPECT_EQ(klu::jsonNumberText(0.1), "0.1");
  EXPECT_EQ(klu::jsonNumberText(1e20), "1e+20");
  EXPECT_EQ(klu::jsonNumberText(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(klu::jsonNumberText(42), "42");
  EXPECT_EQ(klu::jsonNumberText(-1.5e-7), "-1.5e-07");
  EXPECT_EQ(klu::jsonNumberText(5e-324), "5e-324");
}

}  // namespace
