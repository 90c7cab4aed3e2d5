// Property values: number spelling, the type read from a value's text, the
// "props" object's reader and its one written layout.
#include "project/tilemap/property_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace klu::tilemap;

// An accepted number is trimmed, loses a plus sign and needless leading zeros, and gets a zero
// before a bare point. Trailing zeros of a fraction stay, so "1.50" is not shortened to "1.5", and
// neither are the zeros of an exponent: "1E+05" becomes "1e05". Minus zero loses its sign only as
// a whole number.
TEST(PropertyValues, NumbersTakeOneSpelling) {
  struct Case { const char* in; const char* out; };
  const Case accepted[] = {{" 007\t", "7"}, {"+5", "5"},   {"-0", "0"},       {"-0.0", "-0.0"},
                           {".5", "0.5"},   {"-.5", "-0.5"}, {"5.", "5"},      {"1.50", "1.50"},
                           {"1E+05", "1e05"}, {"3e-2", "3e-2"}, {"000", "0"}};
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.in);
    std::string out;
    ASSERT_TRUE(normalizeNumber(c.in, out));
    EXPECT_EQ(out, c.out);
  }
  for (const char* bad : {"1e", ".", "-", "1.2.3", "0x10", "12abc", "", " ", "1 2", "e5"}) {
    SCOPED_TRACE(bad);
    // Filled beforehand to show that a refused text leaves the caller's string untouched.
    std::string out = "kept";
    EXPECT_FALSE(normalizeNumber(bad, out));
    EXPECT_EQ(out, "kept");
  }
  // Text that normalizeNumber refuses still gives a valid property, with the value 0.
  EXPECT_EQ(makeNumberProperty("n", "12abc").json, "0");
  EXPECT_EQ(makeNumberProperty("n", " -.25 ").json, "-0.25");
}

// The json field keeps the source text as it stands, whatever type is read from it. A link must
// have exactly the members row and column, both numbers; one missing, one extra or one quoted
// makes the value Other. Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
TEST(PropertyValues, TheTypeComesFromTheText) {
  struct Case { const char* json; PropertyType type; const char* text; int row, column; };
  const Case cases[] = {
      {"\"gold\\n\"", PropertyType::Text, "gold\n", 0, 0},
      {"\"\"", PropertyType::Text, "", 0, 0},
      {"1.50", PropertyType::Number, "1.50", 0, 0},
      {"-", PropertyType::Other, "", 0, 0},
      {"true", PropertyType::YesNo, "", 0, 0},
      {"truly", PropertyType::Other, "", 0, 0},
      {"null", PropertyType::Other, "", 0, 0},
      {"[1, 2]", PropertyType::Other, "", 0, 0},
      {"{\"row\" : 5, \"column\" : 3}", PropertyType::Link, "", 5, 3},
      {"{\"row\":2.9,\"column\":-2.9}", PropertyType::Link, "", 2, -2},
      {"{\"column\" : 3}", PropertyType::Other, "", 0, 0},
      {"{\"row\" : 1, \"column\" : 3, \"x\" : 1}", PropertyType::Other, "", 0, 0},
      {"{\"row\" : \"1\", \"column\" : 3}", PropertyType::Other, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Property p;
    ASSERT_TRUE(readPropertyValue("k", c.json, p));
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.json, c.json);
    EXPECT_EQ(p.text, c.text);
    if (c.type == PropertyType::Link) {
      EXPECT_EQ(p.linkRow, c.row);
      EXPECT_EQ(p.linkColumn, c.column);
    }
  }
  Property p;
  // Blank text is refused outright, while unfamiliar text such as "truly" is kept as Other.
  EXPECT_FALSE(readPropertyValue("k", " \n", p));
}

TEST(PropertyValues, TheWrittenObjectHasOneLayout) {
  const std::vector<Property> props{makeTextProperty("content", "gold"), makeYesNoProperty("locked", true),
                                    makeLinkProperty("next", 5, 3), makeNumberProperty("speed", "1.5")};
  const std::string written = propsJson(props);
  EXPECT_EQ(written,
            "{\n        \"content\" : \"gold\",\n        \"locked\" : true,\n        \"next\" : {\n"
            "          \"column\" : 3,\n          \"row\" : 5\n        },\n        \"speed\" : 1.5\n      }");
  std::vector<Property> read;
  ASSERT_TRUE(readProps(written, read));
  // Must stop the test on a mismatch, because the loop below indexes props by the positions of
  // read.
  ASSERT_EQ(read.size(), 4u);
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].key, props[i].key);
    EXPECT_EQ(read[i].json, props[i].json);
    EXPECT_EQ(read[i].type, props[i].type);
  }
  EXPECT_EQ(read[2].linkRow, 5);
  EXPECT_EQ(propsJson(read), written);
}

TEST(PropertyValues, ObjectsOfOtherSpacingReadTheSameAndBrokenOnesAreRefused) {
  std::vector<Property> read;
  // The text ends without its closing brace, and the three members before the end are still read.
  ASSERT_TRUE(readProps("{\"a\":1,\"q\\\"k\":{\"row\":5,\"column\":3},\"a\":\"x\"", read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].key, "q\"k");
  EXPECT_EQ(read[1].json, "{\"row\":5,\"column\":3}");
  EXPECT_EQ(read[2].key, "a");  // duplicate keys are read as they come
  const std::vector<Property> before = read;
  // A refusal must not cost the caller the list it already had, so the size is compared after each
  // text.
  for (const char* broken : {"[1]", "\"text\"", "{\"a\":True}", "{\"a\":,\"b\":1}", ""}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(readProps(broken, read));
    EXPECT_EQ(read.size(), before.size());
  }
}

}  // namespace
