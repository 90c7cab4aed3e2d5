/*
 * Checks the indented writer for JsonTree and the shortest-digits formatter for doubles. Small
 * builder functions make trees by setting the type and its matching field, and written() turns a
 * tree into text for comparison with literals. The writer tests cover key order, number forms and
 * indentation; the formatter tests cover the exact text and the way back through std::strtod.
 */
#include "support/json/json_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

JsonTree str(const char* text) {
  JsonTree t;
  t.type = JsonTree::kString;
  t.text = text;
  return t;
}
JsonTree integer(int64_t n) {
  JsonTree t;
  t.type = JsonTree::kInteger;
  t.integer = n;
  return t;
}
JsonTree number(double x) {
  JsonTree t;
  t.type = JsonTree::kNumber;
  t.number = x;
  return t;
}
JsonTree boolean(bool b) {
  JsonTree t;
  t.type = JsonTree::kBool;
  t.boolean = b ? 1 : 0;
  return t;
}
JsonTree array(std::vector<JsonTree> items) {
  JsonTree t;
  t.type = JsonTree::kArray;
  t.items = std::move(items);
  return t;
}

// The depth moves the indent of what follows the opening bracket; the bracket itself is not
// indented, since it normally comes after a key.
std::string written(const JsonTree& t, unsigned depth = 0) {
  std::string out;
  klu::writeJsonTree(out, t, depth);
  return out;
}

// Letters compare without case and digit runs by value, so B2 comes before b10. Plain byte order
// would put B2 first, ahead of a.
TEST(JsonTreeWriter, SortsKeysInNaturalOrder) {
  JsonTree object;
  object.members.push_back({"b10", integer(1)});
  object.members.push_back({"B2", integer(2)});
  object.members.push_back({"a", integer(3)});
  EXPECT_EQ(written(object), "{\n  \"a\" : 3,\n  \"B2\" : 2,\n  \"b10\" : 1\n}");
  // Sorting happens on the way out; the tree keeps its members as they were added.
  EXPECT_EQ(object.members[0].key, "b10");
}

TEST(JsonTreeWriter, KeysEqualWhenFoldedGoInByteOrderAndEqualKeysKeepTheirOrder) {
  JsonTree object;
  object.members.push_back({"a", integer(1)});
  object.members.push_back({"A", integer(2)});
  object.members.push_back({"k", str("first")});
  object.members.push_back({"k", str("second")});
  // A (0x41) goes before a (0x61) once folding makes them equal. The two k members are true
  // duplicates, so both are written and only their insertion order separates them.
  EXPECT_EQ(written(object), "{\n  \"A\" : 2,\n  \"a\" : 1,\n  \"k\" : \"first\",\n  \"k\" : \"second\"\n}");
  EXPECT_TRUE(klu::jsonTreeKeyLess("A", "a"));
  EXPECT_TRUE(klu::jsonTreeKeyLess("item2", "item10"));
  // A key is not less than itself, as a comparison used for sorting must guarantee.
  EXPECT_FALSE(klu::jsonTreeKeyLess("k", "k"));
}

TEST(JsonTreeWriter, IntegralNumbersLookLikeIntegers) {
  EXPECT_EQ(written(number(12.0)), "12");
  EXPECT_EQ(written(integer(12)), "12");
  // The smallest int64 is built by subtraction because 9223372036854775808 does not fit the type
  // before the minus sign applies.
  EXPECT_EQ(written(integer(-9223372036854775807 - 1)), "-9223372036854775808");
  EXPECT_EQ(written(number(-0.0)), "-0");
  EXPECT_EQ(written(number(std::numeric_limits<double>::quiet_NaN())), "0");
  EXPECT_EQ(written(boolean(true)), "true");
  EXPECT_EQ(written(boolean(false)), "false");
  // This writer escapes the slash, unlike jsonQuote in the compact form.
  EXPECT_EQ(written(str("a/b\t")), "\"a\\/b\\t\"");
}

TEST(JsonTreeWriter, NestedContainersCloseAtTheirOwnIndent) {
  JsonTree object;
  object.members.push_back({"list", array({})});
  object.members.push_back({"more", array({integer(1), JsonTree()})});
  // An empty container still takes three lines: the opening bracket, an empty line and the closing
  // bracket at the container's own indent. A default JsonTree is an object, hence the braces.
  EXPECT_EQ(written(object),
            "{\n"
            "  \"list\" : [\n"
            "\n"
            "  ],\n"
            "  \"more\" : [\n"
            "    1,\n"
            "    {\n"
            "\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(written(JsonTree()), "{\n\n}");
  EXPECT_EQ(written(array({}), 1), "[\n\n  ]");
}

TEST(JsonTreeWriter, CopiesAreDeep) {
  JsonTree object;
  object.members.push_back({"list", array({str("x")})});
  JsonTree copy = object;
  // The change is made two levels down, so it would show in the original if the copy shared its
  // nested items.
  copy.members[0].value.items[0].text = "y";
  EXPECT_EQ(object.members[0].value.items[0].text, "x");
}

TEST(FormatShortestDouble, WritesTheExamples) {
  struct Case { double value; const char* text; };
  // Two borders matter here. 9007199254740991 is 2^53 - 1 and stays plain, while 2^53 itself
  // switches to an exponent; at the small end 0.0001 stays plain and 1e-05 does not.
  const Case cases[] = {
      {1.5, "1.5"},
      {100.0, "100"},
      {0.001, "0.001"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {9007199254740991.0, "9007199254740991"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {1e300, "1e+300"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-2.5, "-2.5"},
      {123.456, "123.456"},
      {-0.000123, "-0.000123"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {INFINITY, "1e+999"},
      {-INFINITY, "-1e+999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::formatShortestDouble(c.value), c.text);
  }
}

TEST(FormatShortestDouble, ReadsBackExactly) {
  // The list includes the smallest normal double, 2.2250738585072014e-308, and a subnormal,
  // -1e-310, where fewer bits of precision remain.
  double values[] = {0.1, 0.2, 0.30000000000000004, 1e-4 * 3, 12345678.9, 4503599627370497.0, 2.2250738585072014e-308,
                     6.02214076e23, -1e-310};
  for (double x : values) {
    std::string text = klu::formatShortestDouble(x);
    SCOPED_TRACE(text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), x);
  }
}

}  // namespace
