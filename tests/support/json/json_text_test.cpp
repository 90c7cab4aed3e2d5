/*
 * Pins the exact bytes of the compact JSON output: whole values through toJsonText, single strings
 * through jsonQuote and floats through jsonFloatText. The expectations are literal texts, so a
 * change in digits, escapes or spacing fails here; a last loop also reads floats back with
 * std::stof.
 */
#include "support/json/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/json_test_util.h"

namespace {

TEST(JsonCompactWriter, WritesMembersInTheirOrderWithoutBlanks) {
  JsonValue object = JsonValue::makeObject();
  JsonValue array;
  array.type = JsonValue::kArray;
  array.items.push_back(JsonValue(true));
  array.items.push_back(JsonValue());
  object.members.push_back({"b", array});
  object.members.push_back({"a", JsonValue("line\nfeed")});
  // The kept source text names another key and has blanks, so the expected output can only come
  // from the members.
  object.text = "{ \"ignored\" : 1 }";
  EXPECT_EQ(klu::toJsonText(object), "{\"b\":[true,null],\"a\":\"line\\nfeed\"}");
  EXPECT_EQ(klu::toJsonText(JsonValue::makeObject()), "{}");
  JsonValue empty;
  empty.type = JsonValue::kArray;
  EXPECT_EQ(klu::toJsonText(empty), "[]");
  EXPECT_EQ(klu::toJsonText(JsonValue(false)), "false");
  EXPECT_EQ(klu::toJsonText(JsonValue()), "null");
}

TEST(JsonCompactWriter, NumbersHaveSeventeenSignificantDigits) {
  struct Case { double value; const char* text; };
  // Seventeen significant digits tell any two doubles apart, at the price of long forms: 0.3 is
  // stored slightly low and shows as 0.29999999999999999.
  const Case cases[] = {
      {1, "1"},
      {0.5, "0.5"},
      {0.3, "0.29999999999999999"},
      {1e21, "1e+21"},
      {-0.0, "-0"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {5e-324, "4.9406564584124654e-324"},
      {1e-5, "1.0000000000000001e-05"},
      // Non-finite numbers have no JSON text: NaN as 0, the infinities as
      // numbers that read back as infinite.
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {INFINITY, "1e+999"},
      {-INFINITY, "-1e+999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::toJsonText(JsonValue(c.value)), c.text);
  }
}

TEST(JsonQuote, EscapesAsTheCompactFormWants) {
  struct Case { std::string text; std::string quoted; };
  const Case cases[] = {
      {"a/b", "\"a/b\""},
      {"\x1f", "\"\\u001f\""},
      {"\b\f", "\"\\u0008\\u000c\""},
      {"\t\n\r", "\"\\t\\n\\r\""},
      {"\"\\", "\"\\\"\\\\\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\x7f", "\"\x7f\""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    EXPECT_EQ(klu::jsonQuote(c.text), c.quoted);
  }
}

TEST(JsonQuote, TextThatIsNotUtf8IsWrittenAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case { std::string text; std::string quoted; };
  // A valid start that is cut short counts as one error, so F0 9F 98 gives one replacement. ED A0
  // would begin a surrogate, which UTF-8 forbids, so each of the three bytes in ED A0 BD gives its
  // own. A quote after a lone C3 is still seen and escaped.
  const Case cases[] = {
      {"a\xFF" "b", "\"a" + r + "b\""},
      {"\xC3", "\"" + r + "\""},
      {"\xED\xA0\xBD", "\"" + r + r + r + "\""},
      {"\xC3\"", "\"" + r + "\\\"\""},
      {"\xF0\x9F\x98", "\"" + r + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    EXPECT_EQ(klu::jsonQuote(c.text), c.quoted);
  }
}

TEST(JsonFloatText, NineDigitsReadTheSameFloatBack) {
  EXPECT_EQ(klu::jsonFloatText(0.1f), "0.100000001");
  EXPECT_EQ(klu::jsonFloatText(1.0f), "1");
  EXPECT_EQ(klu::jsonFloatText(-2.5f), "-2.5");
  EXPECT_EQ(klu::jsonFloatText(3.4028235e38f), "3.40282347e+38");
  EXPECT_EQ(klu::jsonFloatText(INFINITY), "1e+999");
  for (float f : {0.1f, 1.0f / 3.0f, 1e-30f, 123456.789f, 1.17549435e-38f}) {
    EXPECT_EQ(std::stof(klu::jsonFloatText(f)), f);
  }
}

}  // namespace
