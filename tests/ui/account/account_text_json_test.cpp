// The account client's text and JSON routines: cuts on whole characters,
// percent-encoding, the validating reader's grammar and bounds, string
// decoding with surrogates, numbers, and the fixed-buffer writer (checked
// against python3's json where an outside reader has the last word).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/outside_oracle.h"
#include "ui/account/account_json.h"
#include "ui/account/account_text.h"

namespace {

// Spans point into the text: literals live as long as the test.
AccountJson parse(const char* literal) { return account_json_parse(literal, unsigned(std::strlen(literal))); }
// A null begin is the reader's sign of refusal. The span points into text, so it is compared here
// and not handed on.
bool valid(const std::string& text) { return account_json_parse(text.data(), unsigned(text.size())).begin != nullptr; }

// The x filling shows a missing end: without a written terminator the x's would become part of the
// result. The size counts the terminator, so 64 holds 63 letters.
std::string decoded(const std::string& json, unsigned size, bool* whole = nullptr) {
  std::string buffer(size, 'x');
  const bool fitted =
      account_json_string(account_json_parse(json.data(), unsigned(json.size())), buffer.data(), size);
  if (whole) *whole = fitted;
  return buffer.c_str();
}

TEST(AccountText, CopiesCutOnAWholeCharacter) {
  struct Case {
    unsigned size;
    const char* expected;
    bool whole;
  };
  // The text is 6 bytes, so 7 with its end fits. At size 3 there is room for h and one more byte,
  // but that would split the two-byte character, so the copy stops at h.
  const Case cases[] = {{3, "h", false}, {4, "h\xC3\xA9", false}, {7, "h\xC3\xA9llo", true}, {1, "", false}, {2, "h", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char field[8];
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(account_text_copy(field, c.size, "h\xC3\xA9llo"), c.whole);
    EXPECT_STREQ(field, c.expected);
  }
  char field[4] = "abc";
  EXPECT_FALSE(account_text_append(field, sizeof field, "d")) << "a full field takes nothing more";
  EXPECT_STREQ(field, "abc");
  EXPECT_TRUE(account_text_append(field, sizeof field, "")) << "an empty text always fits";
  char small[8] = "ab";
  EXPECT_FALSE(account_text_append(small, sizeof small, "cd\xC3\xA9\xC3\xA9"));
  EXPECT_STREQ(small, "abcd\xC3\xA9") << "the second two-byte character does not fit and goes whole";
  EXPECT_TRUE(account_text_equal(nullptr, nullptr));
  EXPECT_FALSE(account_text_equal(nullptr, ""));
}

TEST(AccountText, PercentEncodesEveryByteButTheUnreservedOnes) {
  char path[64] = "/me/devices/";
  EXPECT_TRUE(account_url_escape_append(path, sizeof path, "a b/\xC3\xA9"));
  EXPECT_STREQ(path, "/me/devices/a%20b%2F%C3%A9");
  char tight[5] = "";
  // After ab two bytes remain before the end, one short of %2F. The escape is not split, and the c
  // behind it is not added either.
  EXPECT_FALSE(account_url_escape_append(tight, sizeof tight, "ab/c")) << "%2F needs three bytes and the end";
  EXPECT_STREQ(tight, "ab");
}

TEST(AccountJson, ValidatesTheWholeTextAsOneValue) {
  EXPECT_TRUE(valid(" \n{\"a\": [1, -0.5e+3, true, null, \"x\"]}\t"));
  const AccountJson span = parse("  {\"a\":1}  ");
  EXPECT_EQ(std::string(span.begin, span.end), "{\"a\":1}");
  // Each text breaks the grammar, for example by a second value, a trailing comma, a leading zero,
  // a missing digit, an unknown escape or a raw tab.
  for (const char* bad : {"{} {}", "[1,]", "{\"a\":1,}", "01", "1.", "1e", "\"\\x\"", "tru", "\"a\tb\"", "\"open",
                          "{\"a\" 1}", "", "-", "[1 2]"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(valid(bad));
  }
  EXPECT_EQ(account_json_parse(nullptr, 4).begin, nullptr);
}

TEST(AccountJson, NestsSixtyFourContainersAndNoMore) {
  EXPECT_TRUE(valid(std::string(64, '[') + std::string(64, ']')));
  EXPECT_FALSE(valid(std::string(65, '[') + std::string(65, ']')));
  // Far deeper nesting is refused, not followed down the stack.
  EXPECT_FALSE(valid(std::string(200000, '[') + std::string(200000, ']')));
}

TEST(AccountJson, FindsTheFirstMemberOfAName) {
  const AccountJson root = parse("{\"a\":1,\"b\":{\"c\":\"x\"},\"a\":2,\"\\u0064\":3}");
  EXPECT_EQ(account_json_int(account_json_member(root, "a"), -1), 1) << "a duplicated key yields its first value";
  EXPECT_TRUE(account_json_string_equals(account_json_member(account_json_member(root, "b"), "c"), "x"));
  EXPECT_EQ(account_json_int(account_json_member(root, "d"), -1), 3) << "keys are compared decoded";
  // A lookup in something that is no object gives the null span, and the readers turn that into
  // their fallback. So lookups can be chained and checked once at the end.
  EXPECT_EQ(account_json_member(parse("[1,2]"), "a").begin, nullptr);
  EXPECT_EQ(account_json_member({nullptr, nullptr}, "a").begin, nullptr);
  EXPECT_EQ(account_json_int(account_json_member(root, "missing"), 7), 7);
}

TEST(AccountJson, DecodesEscapesAndSurrogatePairs) {
  // The halves join as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8. A half alone
  // becomes the replacement character, and the x after it is kept.
  EXPECT_EQ(decoded("\"\\ud83d\\ude00\"", 16), "\xF0\x9F\x98\x80");
  EXPECT_EQ(decoded("\"\\ud83d\"", 16), "\xEF\xBF\xBD");
  EXPECT_EQ(decoded("\"\\ude00x\"", 16), "\xEF\xBF\xBDx");
  EXPECT_EQ(decoded("\"a\\\"b\\\\c\\/d\\n\"", 16), "a\"b\\c/d\n");
  bool whole = true;
  EXPECT_EQ(decoded("\"" + std::string(70, 'a') + "\"", 64, &whole), std::string(63, 'a'));
  EXPECT_FALSE(whole);
  // A two-byte character across the cut goes whole, escaped or raw.
  EXPECT_EQ(decoded("\"" + std::string(62, 'a') + "\xC3\xA9\"", 64, &whole), std::string(62, 'a'));
  // 62 letters and two bytes make 64, which leaves nothing for the end. The escape is six
  // characters in the text, but what counts is its two decoded bytes.
  EXPECT_EQ(decoded("\"" + std::string(62, 'a') + "\\u00e9\"", 64, &whole), std::string(62, 'a'));
  EXPECT_FALSE(whole);
  char buffer[8] = "keep";
  EXPECT_FALSE(account_json_string(parse("12"), buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "") << "a value that is no string empties the field";
}

TEST(AccountJson, ReadsNumbersWithoutALocaleOrAWrap) {
  struct Case {
    const char* text;
    int64_t expected;
  };
  // A fraction is dropped, a string is no number, and values past the int64 range give the
  // fallback -1 rather than wrap. INT64_MAX must come out exact, which a double cannot hold.
  const Case cases[] = {{"900", 900}, {"-5", -5}, {"12.9", 12}, {"1.5e3", 1500}, {"\"7\"", -1},
                        {"18446744073709551616", -1}, {"9223372036854775808", -1}, {"9223372036854775807", INT64_MAX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(account_json_int(parse(c.text), -1), c.expected);
  }
  EXPECT_DOUBLE_EQ(account_json_double(parse("2.5e-1"), 0), 0.25);
  EXPECT_TRUE(account_json_bool(parse("true"), false));
  EXPECT_FALSE(account_json_bool(parse("false"), true));
  EXPECT_TRUE(account_json_bool(parse("null"), true));
}

TEST(AccountJson, WalksObjectsAndArrays) {
  const AccountJson root = parse("{ \"x\" : [ 1 , {\"y\":2} , \"z\" ] }");
  AccountJsonIter it = account_json_iter_begin(account_json_member(root, "x"));
  AccountJson v;
  std::string seen;
  while (account_json_iter_next(it, &v, nullptr)) seen += std::string(v.begin, v.end) + "|";
  EXPECT_EQ(seen, "1|{\"y\":2}|\"z\"|");
  AccountJsonIter none = account_json_iter_begin(parse("3"));
  EXPECT_FALSE(account_json_iter_next(none, &v, nullptr));
}

TEST(AccountJsonWriter, EscapesAsJsonReadsItAndNeverOverflows) {
  char buffer[64];
  AccountJsonWriter w;
  account_json_writer_init(&w, buffer, sizeof buffer);
  account_json_begin_object(&w);
  account_json_key(&w, "k");
  account_json_write_string(&w, "a\"b\x01/\xC3\xA9\t");
  account_json_key(&w, "n");
  account_json_write_bool(&w, false);
  account_json_end_object(&w);
  ASSERT_FALSE(w.overflow);
  EXPECT_STREQ(buffer, "{\"k\":\"a\\\"b\\u0001/\xC3\xA9\\t\",\"n\":false}");
  if (!klu::testing::python3().empty()) {
    klu::testing::TempDir dir;
    const std::string path = dir.write("body.json", buffer);
    // Python prints the bytes of the text as plain ASCII, so the output's encoding cannot change
    // the comparison. Where python3 is missing this check is left out.
    const auto read = klu::testing::runPython(
        dir, "import json,sys; v=json.load(open(sys.argv[1], encoding='utf-8')); "
             "sys.stdout.write(repr(v['k'].encode('utf-8'))+str(v['n']))",
        {path});
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, "b'a\"b\\x01/\\xc3\\xa9\\t'False");
  }
  char tight[8];
  account_json_writer_init(&w, tight, sizeof tight);
  // The full text would be 18 characters. Once set, overflow must survive the later calls, and the
  // buffer must stay terminated within its 8 bytes.
  account_json_begin_object(&w);
  account_json_key(&w, "k");
  account_json_write_string(&w, "a\"b\x01");
  account_json_end_object(&w);
  EXPECT_TRUE(w.overflow);
  EXPECT_LT(std::strlen(tight), sizeof tight);
  // With size 0 there is no room even for the end, so the overflow shows right after the init.
  account_json_writer_init(&w, tight, 0);
  EXPECT_TRUE(w.overflow);
}

}  // namespace
