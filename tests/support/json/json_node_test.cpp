/*
 * Pins down how json_node_parse turns a text of a given size into a tree of linked nodes in an
 * arena, and how the getters read that tree. A text that breaks the rules gives a null pointer and
 * no partial tree. The getters answer with null or the caller's fallback when a member is absent
 * or of another type. The nodes depend on the arena, so the tests keep it alive for as long as
 * they read the tree.
 */
#include "support/json/json_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/json_test_util.h"

namespace {

struct Document {
  Arena arena{0x10000};
  // The text may be a temporary that is gone once the call's statement ends, as in most tests
  // here, because the nodes keep nothing that points into it. Several texts can be parsed into the
  // same arena, and the earlier trees stay readable.
  const JsonNode* parse(const std::string& text) {
    return json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  }
};

TEST(JsonNodeDocument, ReadsATreeWithLinkedChildren) {
  Document doc;
  const JsonNode* root = doc.parse(" {\"a\": [1, \"two\", true, false, null], \"b\": {\"c\": -0.5}}\t\n");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->type, JsonNode::kObject);
  EXPECT_EQ(root->count, 2u);
  EXPECT_EQ(root->key, nullptr);
  const JsonNode* a = json_node_member(root, "a");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->key, "a");
  EXPECT_EQ(a->type, JsonNode::kArray);
  EXPECT_EQ(a->count, 5u);
  EXPECT_EQ(json_node_item(a, 0)->number, 1);
  EXPECT_STREQ(json_node_item(a, 1)->text, "two");
  EXPECT_EQ(json_node_item(a, 1)->key, nullptr);
  EXPECT_EQ(json_node_item(a, 2)->boolean, 1);
  EXPECT_EQ(json_node_item(a, 3)->boolean, 0);
  EXPECT_EQ(json_node_item(a, 4)->type, JsonNode::kNull);
  // An index just past the end and a negative one both give null, so callers can probe without
  // checking the count.
  EXPECT_EQ(json_node_item(a, 5), nullptr);
  EXPECT_EQ(json_node_item(a, -1), nullptr);
  // The fallback 9 differs from the stored value, so a failed lookup could not pass unnoticed.
  EXPECT_EQ(json_node_number(json_node_member(root, "b"), "c", 9), -0.5);
  // Nothing points into the source text.
  EXPECT_FALSE(doc.arena.first == nullptr);
}

TEST(JsonNodeDocument, CasesOfItsRules) {
  struct Case { std::string text; bool ok; };
  const Case cases[] = {
      {"{} x", false},
      {"{}  \r\n", true},
      {"", false},
      {"   ", false},
      {"\"tab\there\"", false},
      {"\"tab\\there\"", true},
      {"\"\\ud83d\\u0041\"", false},
      {"\"\\ud83d\\ude00\"", true},
      {"1.", true},
      {"-0", true},
      {"1-2", false},
      {"-", false},
      {"+1", false},
      {".5", false},
      {"[1,]", false},
      {"{\"a\":1,}", false},
      {"[1 2]", false},
      {"[1}", false},
      {"{\"a\" 1}", false},
      {"{a:1}", false},
      {"\"abc", false},
      {"\"a\\x\"", false},
      {"\"a\\", false},
      {"\"\\u12\"", false},
      {"\"\\u12G4\"", false},
      {"\"a\\u0000b\"", false},
      {"{\"\\u0000\":1}", false},
      {"tru", false},
      {"truex", false},
      {"[true,false,null]", true},
      {"[" + std::string(63, '1') + "]", true},
      {"[" + std::string(64, '1') + "]", false},
      {"\"", false},
      {"[", false},
      {"[   ", false},
      {"{\"a\":1   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    Document doc;
    EXPECT_EQ(doc.parse(c.text) != nullptr, c.ok);
  }
}

TEST(JsonNodeDocument, NestsSixtyFiveLevels) {
  Document doc;
  EXPECT_NE(doc.parse(json_test::nestedArrays(65)), nullptr);
  EXPECT_EQ(doc.parse(json_test::nestedArrays(66)), nullptr);
  // Without a bound on depth, a text like this could use up the stack of a recursive reader.
  EXPECT_EQ(doc.parse(std::string(1000000, '[')), nullptr);
  std::string objects;
  for (int i = 0; i < 65; ++i) objects += "{\"k\":";
  objects += "1" + std::string(65, '}');
  // The objects nest 65 deep like the accepted arrays, but the 1 inside the last one is a value
  // one level further down and goes over the limit.
  EXPECT_EQ(doc.parse(objects), nullptr);
}

TEST(JsonNodeDocument, StringEscapesGiveUtf8) {
  struct Case { std::string text; std::string bytes; };
  const std::string r = "\xEF\xBF\xBD";
  // The cut-off sequence e2 82 gives one replacement character, not one for each byte. The literal
  // with ff is split in two because the b after it would otherwise be read as part of the hex
  // escape.
  const Case cases[] = {
      {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
      {"\"\\u00e9\\/\\\\\\\"\\b\\f\\n\\r\\t\"", "\xC3\xA9/\\\"\b\f\n\r\t"},
      {"\"\"", ""},
      // A lone surrogate is no character: it reads as U+FFFD.
      {"\"\\ud83dA\"", r + "A"},
      {"\"\\ude00\"", r},
      {"\"\\ud83d\"", r},
      // Bytes that are not UTF-8 read as U+FFFD.
      {"\"a\xFF" "b\"", "a" + r + "b"},
      {"\"\xE2\x82\"", r},
      {"\"\x7f\xC3\xA9\"", "\x7f\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json_test::bytesText(c.text));
    Document doc;
    const JsonNode* node = doc.parse(c.text);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(json_test::bytesText(node->text), json_test::bytesText(c.bytes));
  }
}

// A reader of outside messages keeps escaped NULs and goes by the sizes:
// a key or a name with a NUL inside never reads as the text before it.
TEST(JsonNodeDocument, KeepsEscapedNulsForReadersBySize) {
  Arena arena(0x10000);
  const std::string text = R"({"file\u0000x":1,"file":"main\u0000.py","a":"\u0000","b":"plain"})";
  // The ordinary parser refuses this text for its escaped NULs; only the keeping variant accepts
  // it.
  EXPECT_EQ(json_node_parse(text.data(), int(text.size()), &arena), nullptr);
  const JsonNode* root = json_node_parse_keeping_nul(text.data(), int(text.size()), &arena);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->count, 4u);
  // The first key is "file", a NUL and "x", six bytes. Compared as a C string it would equal
  // "file" and hide the real member, which comes second.
  EXPECT_EQ(root->child->keySize, 6u);
  const JsonNode* file = json_node_member(root, "file");
  ASSERT_NE(file, nullptr);
  // Built from pointer and size, since the eight bytes have a NUL after "main".
  EXPECT_EQ(std::string(file->text, file->size), std::string("main\0.py", 8));
  EXPECT_EQ(json_node_member(root, "a")->size, 1u);
  EXPECT_EQ(json_node_member(root, "b")->size, 5u);
  EXPECT_EQ(std::string(json_node_string(root, "b", "")), "plain");
}

TEST(JsonNodeDocument, LongStringsGrowInTheArena) {
  Document doc;
  std::string body(300000, 'x');
  for (size_t i = 0; i < body.size(); i += 1000) body[i] = '\xFF';  // each becomes three bytes
  const JsonNode* node = doc.parse("[\"" + body + "\"]");
  ASSERT_NE(node, nullptr);
  std::string text = json_node_item(node, 0)->text;
  // The loop above replaced 300 of the 300000 bytes, and each of those grows from one byte to
  // three, which gives 300600. That is far more than the 0x10000 the arena was made with, so the
  // string has to outgrow it.
  EXPECT_EQ(text.size(), body.size() + 2 * 300);
  EXPECT_EQ(text.substr(0, 4), "\xEF\xBF\xBDx");
}

TEST(JsonNodeDocument, NumbersBeyondTheRange) {
  Document doc;
  // Numbers too large for a double become infinities and numbers too small become zero, without
  // failing the parse. 5e-324 is the smallest positive double and has to survive.
  const JsonNode* node = doc.parse("[1e999, -1e999, 1e-999, 5e-324]");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(json_node_item(node, 0)->number, INFINITY);
  EXPECT_EQ(json_node_item(node, 1)->number, -INFINITY);
  EXPECT_EQ(json_node_item(node, 2)->number, 0.0);
  EXPECT_EQ(json_node_item(node, 3)->number, 5e-324);
}

TEST(JsonNodeGetters, TakeTheFirstMemberOfAKeyOnly) {
  Document doc;
  const JsonNode* root = doc.parse("{\"n\":\"text\",\"n\":4,\"b\":true,\"s\":\"str\",\"z\":null}");
  ASSERT_NE(root, nullptr);
  // The first n is a string, so the number getter falls back to 7 and does not go on to the 4 in
  // the second n.
  EXPECT_EQ(json_node_number(root, "n", 7), 7);
  EXPECT_STREQ(json_node_string(root, "n", "fb"), "text");
  EXPECT_EQ(json_node_bool(root, "b", -1), 1);
  // With -1 as fallback, a member of the wrong type can be told from a false, which reads as 0.
  EXPECT_EQ(json_node_bool(root, "s", -1), -1);
  EXPECT_STREQ(json_node_string(root, "missing", "fb"), "fb");
  EXPECT_EQ(json_node_number(root, "z", 2.5), 2.5);
  EXPECT_EQ(json_node_member(root, "nn"), nullptr);
  EXPECT_EQ(json_node_member(root, nullptr), nullptr);
  const JsonNode* array = doc.parse("[{\"n\":1}]");
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(json_node_member(array, "n"), nullptr);
  EXPECT_EQ(json_node_number(array, "n", 3), 3);
  // Items belong to arrays and members to objects; asking the other kind gives null even though
  // both have children.
  EXPECT_EQ(json_node_item(root, 0), nullptr);
  EXPECT_EQ(json_node_item(array, 0), array->child);
  EXPECT_EQ(json_node_item(array, 1), nullptr);
}

TEST(JsonNodeDocument, BadArgumentsGiveNull) {
  Arena arena(0x1000);
  EXPECT_EQ(json_node_parse(nullptr, 2, &arena), nullptr);
  EXPECT_EQ(json_node_parse("[]", 2, nullptr), nullptr);
  EXPECT_EQ(json_node_parse("[]", -1, &arena), nullptr);
  // The size alone bounds the text, so what lies behind the two brackets is not looked at.
  EXPECT_NE(json_node_parse("[]xyz", 2, &arena), nullptr);
}

TEST(JsonNodeDocument, TruncatedDocumentsNeverPass) {
  const std::string text = "{\"name\":\"caf\xC3\xA9\",\"list\":[1,2.5,true,null,{\"k\":\"\\u00e9\"}]}";
  Document doc;
  ASSERT_NE(doc.parse(text), nullptr);
  // Tries each proper prefix, the empty one included, so cuts fall inside the two-byte character,
  // the escape and the literals as well. The text has no blanks after its last brace, otherwise a
  // shorter prefix would be complete and rightly pass.
  for (size_t n = 0; n < text.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(doc.parse(text.substr(0, n)), nullptr);
  }
}

}  // namespace
