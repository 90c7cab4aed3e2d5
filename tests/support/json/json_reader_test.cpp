/*
 * Pins down what two JSON readers accept, build and refuse. parseJson is lenient and ignores
 * whatever follows the value, while JsonReader moves a cursor towards an end and leaves the tail
 * to its caller. The helpers lenient and strict give both the same signature, so the table tests
 * can run through either and compare results by their compact text. Later tests put both readers
 * on the same input for escapes, broken UTF-8, number ranges and truncation, and the last ones
 * cover member lookup and the copies and moves of JsonValue.
 */
#include "support/json/json_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/json_test_util.h"
#include "support/json/json_text.h"

namespace {

bool lenient(const std::string& text, JsonValue& out) { return klu::parseJson(text.data(), text.size(), out); }

// The strict reader as its callers use it: the value, then only whitespace.
bool strict(const std::string& text, JsonValue& out) {
  klu::JsonReader reader;
  reader.cursor = text.data();
  reader.end = text.data() + text.size();
  if (!reader.valueAt(out, 0)) return false;
  // The set is a std::string without its closing zero, so a NUL byte counts as a tail and not as
  // whitespace.
  while (reader.cursor != reader.end && std::string(" \t\n\r").find(*reader.cursor) != std::string::npos) {
    ++reader.cursor;
  }
  return reader.cursor == reader.end;
}

// A text, whether it reads, and the compact text of what it reads as.
struct ReadCase {
  std::string text;
  bool ok;
  // Left empty for a text that must fail, as expectReads doesn't look at it then.
  std::string compact;
};

// An ASSERT here returns only from this helper: the remaining cases are skipped, but the calling
// test goes on.
template <size_t N>
void expectReads(const ReadCase (&cases)[N], bool (*read)(const std::string&, JsonValue&)) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    JsonValue v;
    ASSERT_EQ(read(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(klu::toJsonText(v), c.compact);
    }
  }
}

TEST(JsonLenientReader, ReadsEveryKind) {
  JsonValue v;
  ASSERT_TRUE(lenient(" {\"a\": [1, -2.5e3, true, false, null, \"s\"], \"b\": {}}\n", v));
  ASSERT_EQ(v.type, JsonValue::kObject);
  ASSERT_EQ(v.members.size(), 2u);
  const JsonValue& a = v.members[0].value;
  ASSERT_EQ(a.items.size(), 6u);
  EXPECT_EQ(a.items[0].number, 1);
  EXPECT_EQ(a.items[1].number, -2500);
  EXPECT_EQ(a.items[2].type, JsonValue::kBool);
  EXPECT_EQ(a.items[2].boolean, 1);
  EXPECT_EQ(a.items[3].boolean, 0);
  EXPECT_EQ(a.items[4].type, JsonValue::kNull);
  EXPECT_EQ(a.items[5].text, "s");
  EXPECT_EQ(v.members[1].value.type, JsonValue::kObject);
}

// An object's text holds its source from brace to brace, inner blanks included and the tail left
// out. A nested object has its own slice.
TEST(JsonLenientReader, ObjectsKeepTheirSourceText) {
  JsonValue v;
  ASSERT_TRUE(lenient("{\"a\": {\"b\" :1 } } tail", v));
  EXPECT_EQ(v.text, "{\"a\": {\"b\" :1 } }");
  EXPECT_EQ(v.members[0].value.text, "{\"b\" :1 }");
}

TEST(JsonLenientReader, AllowsSixtyFourOpenValues) {
  JsonValue v;
  EXPECT_TRUE(lenient(json_test::nestedArrays(64), v));
  EXPECT_FALSE(lenient(json_test::nestedArrays(65), v));
  // A scalar counts as an open value too: 63 brackets and the 1 make 64 and pass, 64 brackets and
  // the 1 make 65 and fail.
  EXPECT_TRUE(lenient(std::string(63, '[') + "1" + std::string(63, ']'), v));
  EXPECT_FALSE(lenient(std::string(64, '[') + "1" + std::string(64, ']'), v));
  EXPECT_FALSE(lenient(std::string(100000, '['), v));
}

TEST(JsonLenientReader, CasesOfItsOwnRules) {
  const ReadCase cases[] = {
      {"{}x", true, "{}"},
      {"1 2", true, "1"},
      {"[1,2] x", true, "[1,2]"},
      {"[1,]", false, ""},
      {"{\"a\":1,}", false, ""},
      {"\"abc", true, "\"abc\""},
      {"\"a\\xb\"", true, "\"axb\""},
      {"\"a\\", true, "\"a\\\\\""},
      {"+1", false, ""},
      {".5", false, ""},
      {"1-2", true, "1"},
      {"-", true, "0"},
      {"1e5e5", true, "100000"},
      {"truex", true, "true"},
      {"nul", false, ""},
      {"", false, ""},
      {"   ", false, ""},
      {"[1 2]", false, ""},
      {"{\"a\" 1}", false, ""},
      {"{1:2}", false, ""},
      {"\"\\u12\"", true, "\"\xC4\xA0\""},  // hex4 takes the quotation mark as a digit 0
      {"\"tab\there\"", true, "\"tab\\there\""},
      {"[\"\\/\\b\\f\"]", true, "[\"/\\u0008\\u000c\"]"},
  };
  expectReads(cases, lenient);
}

TEST(JsonLenientReader, NumbersBeyondSixtyThreeBytesFailInsideContainers) {
  JsonValue v;
  // Inside an array the 64th digit stands where a comma or a bracket must follow, so the read
  // fails; at the top level it is just a tail.
  std::string digits63(63, '1'), digits64(64, '1');
  ASSERT_TRUE(lenient("[" + digits63 + "]", v));
  EXPECT_EQ(v.items[0].number, 1.1111111111111111e62);
  EXPECT_FALSE(lenient("[" + digits64 + "]", v));
  EXPECT_TRUE(lenient(digits64, v));  // the tail after the value is not looked at
}

// The limit lies in the depth argument: the outermost value has depth 0, so the innermost of 65
// arrays has 64 and passes, and depth 65 is refused even for a plain 1. That is one level more
// than the lenient reader allows.
TEST(JsonStrictReader, NestsSixtyFiveLevels) {
  JsonValue v;
  EXPECT_TRUE(strict(json_test::nestedArrays(65), v));
  EXPECT_FALSE(strict(json_test::nestedArrays(66), v));
  EXPECT_FALSE(strict(std::string(100000, '[') + std::string(100000, ']'), v));
  klu::JsonReader reader;
  std::string text = "1";
  reader.cursor = text.data();
  reader.end = text.data() + 1;
  EXPECT_FALSE(reader.valueAt(v, 65));
}

TEST(JsonStrictReader, CasesOfItsOwnRules) {
  const ReadCase cases[] = {
      {"+1", true, "1"},
      {".5", true, "0.5"},
      {"1.", true, "1"},
      {"-0", true, "-0"},
      {"1-2", false, ""},
      {"-", false, ""},
      {"e5", false, ""},
      {"[1,]", false, ""},
      {"{\"a\":1,}", false, ""},
      {"\"abc", false, ""},
      {"\"a\\xb\"", false, ""},
      {"\"a\\", false, ""},
      {"\"\\u12\"", false, ""},
      {"\"\\u00e9\\/\"", true, "\"\xC3\xA9/\""},
      {"[1 2]", false, ""},
      {"[1", false, ""},
      {"{\"a\":1", false, ""},
      {"{\"a\" : 1 , \"b\":[ ]}", true, "{\"a\":1,\"b\":[]}"},
      {"tru", false, ""},
      {"nullx", false, ""},  // its callers demand whitespace only after the value
      {"\"raw\x01" "control\"", true, "\"raw\\u0001control\""},
  };
  expectReads(cases, strict);
}

TEST(JsonStrictReader, LiteralByteAfterIsNotLookedAt) {
  klu::JsonReader reader;
  std::string text = "truex";
  reader.cursor = text.data();
  reader.end = text.data() + text.size();
  JsonValue v;
  ASSERT_TRUE(reader.valueAt(v, 0));
  EXPECT_EQ(v.boolean, 1);
  EXPECT_EQ(*reader.cursor, 'x');
}

TEST(JsonReaders, EscapesGiveUtf8InBoth) {
  struct Case { std::string text; std::string bytes; };
  // Two units are joined as 0x10000 + (first - 0xD800) * 0x400 + (second - 0xDC00). For d83d and
  // 0041 that is 0x1F400 + 0x41 - 0xDC00 = 0x11841, in UTF-8 F0 91 A1 81. For dbff and ffff it is
  // 0x111FFF, beyond 0x10FFFF, so U+FFFD takes its place.
  const Case cases[] = {
      {"\"\\u00e9\"", "\xC3\xA9"},
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"\\u20AC\"", "\xE2\x82\xAC"},
      {"\"\\u0041\\n\\t\\r\\\"\\\\\"", "A\n\t\r\"\\"},
      {"\"\\u0000\"", std::string("\0", 1)},
      // A lone surrogate is no character: it reads as U+FFFD.
      {"\"\\ud83dx\"", "\xEF\xBF\xBDx"},
      {"\"\\ude00\"", "\xEF\xBF\xBD"},
      // The second unit is not checked: the formula's code point is taken.
      {"\"\\ud83d\\u0041\"", "\xF0\x91\xA1\x81"},
      // ... unless it is no scalar value.
      {"\"\\udbff\\uffff\"", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonValue a, b;
    ASSERT_TRUE(lenient(c.text, a));
    ASSERT_TRUE(strict(c.text, b));
    EXPECT_EQ(json_test::bytesText(a.text), json_test::bytesText(c.bytes));
    EXPECT_EQ(json_test::bytesText(b.text), json_test::bytesText(c.bytes));
  }
}

TEST(JsonReaders, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case { std::string text; std::string bytes; };
  // ED A0 BD is an encoded surrogate and so no UTF-8: each of its three bytes becomes its own
  // U+FFFD. A lone C3 doesn't swallow the closing mark.
  const Case cases[] = {
      {"\"a\xFF" "b\"", "a" + r + "b"},
      {"\"\xC3\"", r},
      {"\"\xED\xA0\xBD\"", r + r + r},
      {"\"\xC3\xA9\xE2\x82\xAC\"", "\xC3\xA9\xE2\x82\xAC"},
      {"\"\\\xC3\xA9\"", "\xC3\xA9"},  // lenient only: an escaped character stands for itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    JsonValue a;
    ASSERT_TRUE(lenient(c.text, a));
    EXPECT_EQ(json_test::bytesText(a.text), json_test::bytesText(c.bytes));
    JsonValue b;
    if (strict(c.text, b)) {
      EXPECT_EQ(json_test::bytesText(b.text), json_test::bytesText(c.bytes));
    }
  }
  JsonValue key;
  ASSERT_TRUE(lenient("{\"k\x80\":1}", key));
  EXPECT_EQ(key.members[0].key, "k" + r);
}

TEST(JsonReaders, NumbersOutsideTheDoubleRange) {
  struct Case { std::string text; double value; };
  // The whole value decides, not the exponent alone: 123456789e305 is about 1.2e313 and overflows
  // although 305 is in range. Exponents of twenty nines don't fit 64 bits and must not wrap round.
  const Case cases[] = {
      {"1e999", INFINITY},
      {"-1e999", -INFINITY},
      {"123456789e305", INFINITY},
      {"0.0000001e-400", 0.0},
      {"-1e-400", -0.0},
      {"1e-320", 1e-320},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1e99999999999999999999", INFINITY},
      {"1e-99999999999999999999", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    JsonValue a, b;
    ASSERT_TRUE(lenient(c.text, a));
    ASSERT_TRUE(strict(c.text, b));
    EXPECT_EQ(a.number, c.value);
    EXPECT_EQ(b.number, c.value);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(a.number), std::signbit(c.value));
  }
  JsonValue v;
  // The 1 is digit 100001 after the point, so the value is 10^-100001 * 10^100000 = 0.1. Judging
  // by the exponent alone would give infinity.
  std::string longRun = "0." + std::string(100000, '0') + "1e100000";
  ASSERT_TRUE(strict(longRun, v));
  EXPECT_EQ(v.number, 0.1);
}

TEST(JsonReaders, FailuresKeepWhatWasReadBefore) {
  JsonValue v;
  EXPECT_FALSE(lenient("[1, 2, ?]", v));
  EXPECT_EQ(v.type, JsonValue::kArray);
  // The third item is there although its value could not be read: its slot is added before the
  // read and stays on failure.
  EXPECT_EQ(v.items.size(), 3u);
  EXPECT_EQ(v.items[1].number, 2);
  EXPECT_FALSE(lenient("{\"a\":1, \"b\":}", v));
  EXPECT_EQ(v.text, "{\"a\":1, \"b\":");
  ASSERT_TRUE(lenient("[1]", v));
  // A null pointer, like a length of zero below, must still clear the array that v holds from the
  // call before.
  EXPECT_FALSE(klu::parseJson(nullptr, 3, v));
  EXPECT_EQ(v.type, JsonValue::kNull);
  ASSERT_TRUE(lenient("[1]", v));
  EXPECT_FALSE(klu::parseJson("[1]", 0, v));
  EXPECT_EQ(v.type, JsonValue::kNull);
}

TEST(JsonReaders, TruncatedDocumentsNeverPass) {
  const std::string text = "{\"name\" : \"caf\xC3\xA9\", \"list\" : [1, 2.5, true, null, {\"k\" : \"\\u00e9\"}]}";
  // The outer brace closes on the last byte, so no shorter prefix is a whole document.
  for (size_t n = 1; n < text.size(); ++n) {
    SCOPED_TRACE(n);
    JsonValue v;
    EXPECT_FALSE(strict(text.substr(0, n), v));
    // The lenient reader ends a cut string at the end, but a cut container fails.
    EXPECT_FALSE(lenient(text.substr(0, n), v));
  }
}

// Repeated keys stay as separate members, and a lookup gives the first. jsonNumber turns booleans
// into 1 or 0 and gives the fallback for a string or a missing key.
TEST(JsonAccessors, LookUpTheFirstMemberOfAKey) {
  JsonValue v;
  ASSERT_TRUE(lenient("{\"k\":1,\"k\":2,\"t\":true,\"f\":false,\"s\":\"x\",\"\":7}", v));
  EXPECT_EQ(v.members.size(), 6u);
  EXPECT_EQ(klu::jsonMember(v, "k")->number, 1);
  EXPECT_EQ(klu::jsonMember(v, "")->number, 7);
  EXPECT_EQ(klu::jsonMember(v, "missing"), nullptr);
  EXPECT_EQ(klu::jsonMember(v, "kk"), nullptr);
  EXPECT_EQ(klu::jsonNumber(v, "t", 5), 1);
  EXPECT_EQ(klu::jsonNumber(v, "f", 5), 0);
  EXPECT_EQ(klu::jsonNumber(v, "s", 5), 5);
  EXPECT_EQ(klu::jsonNumber(v, "missing", 5), 5);
  EXPECT_EQ(klu::jsonString(v, "s", "fb"), "x");
  EXPECT_EQ(klu::jsonString(v, "k", "fb"), "fb");
  JsonValue array;
  ASSERT_TRUE(lenient("[1]", array));
  EXPECT_EQ(klu::jsonMember(array, "k"), nullptr);
  EXPECT_EQ(klu::jsonString(array, "k", "fb"), "fb");
}

TEST(JsonValueType, ConstructorsAndMoves) {
  EXPECT_EQ(JsonValue().type, JsonValue::kNull);
  EXPECT_EQ(JsonValue(std::string("a")).type, JsonValue::kString);
  // Without a constructor for const char*, the pointer would convert to bool, which C++ prefers to
  // building a std::string.
  EXPECT_EQ(JsonValue("a").text, "a");
  EXPECT_EQ(JsonValue("a").type, JsonValue::kString);
  EXPECT_EQ(JsonValue(2.5).number, 2.5);
  EXPECT_EQ(JsonValue(true).boolean, 1);
  EXPECT_EQ(JsonValue::makeObject().type, JsonValue::kObject);
  JsonValue object = JsonValue::makeObject();
  object.members.push_back({"a", JsonValue("x")});
  JsonValue copy = object;
  copy.members[0].value.text = "y";
  EXPECT_EQ(object.members[0].value.text, "x");
  JsonValue moved = std::move(object);
  EXPECT_EQ(moved.members.size(), 1u);
  EXPECT_EQ(object.type, JsonValue::kNull);  // NOLINT: the source is left null on purpose
  EXPECT_TRUE(object.members.empty());
  // A value can take over one of its own parts.
  JsonValue outer;
  ASSERT_TRUE(lenient("[[\"inner\", {\"k\": [1]}], 2]", outer));
  // The source lies inside the target, so the part must be lifted out before the old items are
  // destroyed. Afterwards outer is the inner array, and its items[1] is the object that holds k.
  outer = std::move(outer.items[0]);
  EXPECT_EQ(klu::toJsonText(outer), "[\"inner\",{\"k\":[1]}]");
  outer = std::move(outer.items[1].members[0].value);
  EXPECT_EQ(klu::toJsonText(outer), "[1]");
}

}  // namespace
