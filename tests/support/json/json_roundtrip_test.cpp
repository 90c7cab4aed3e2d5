// Each reader followed by its writer and a second read of the written text
// succeeds and gives the same value, for generated documents and for
// damaged texts alike.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/json_test_util.h"
#include "support/json/json_node.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_writer.h"
#include "support/text/utf8.h"

namespace {

using json_test::bytesText;
using json_test::nodeText;
using json_test::sameValue;

bool strictRead(const std::string& text, JsonValue& out) {
  klu::JsonReader reader;
  reader.cursor = text.data();
  reader.end = text.data() + text.size();
  if (!reader.valueAt(out, 0)) return false;
  while (reader.cursor != reader.end &&
         (*reader.cursor == ' ' || *reader.cursor == '\t' || *reader.cursor == '\n' || *reader.cursor == '\r')) {
    ++reader.cursor;
  }
  return reader.cursor == reader.end;
}

// Succeeds even with a tail after the value, so the text written from the result may be shorter
// than the input.
bool lenientRead(const std::string& text, JsonValue& out) { return klu::parseJson(text.data(), text.size(), out); }

// Checks every reader and writer pair on one input text; false when one
// of them breaks the round trip.
void checkRoundTrips(const std::string& input) {
  SCOPED_TRACE(bytesText(input));
  JsonValue lenient;
  // A refused input is no failure here; only what a reader accepts has to survive writing and
  // reading again. Besides equal values, the second written text must equal the first, so a writer
  // has to settle after one pass.
  if (lenientRead(input, lenient)) {
    std::string compact = klu::toJsonText(lenient);
    EXPECT_TRUE(klu::isValidUtf8(compact));
    JsonValue again;
    ASSERT_TRUE(lenientRead(compact, again)) << bytesText(compact);
    EXPECT_TRUE(sameValue(lenient, again)) << bytesText(compact);
    EXPECT_EQ(klu::toJsonText(again), compact);
  }
  JsonValue strict;
  if (strictRead(input, strict)) {
    for (bool natural : {true, false}) {
      std::string pretty = klu::toJsonPretty(strict, natural);
      EXPECT_TRUE(klu::isValidUtf8(pretty));
      JsonValue again;
      ASSERT_TRUE(strictRead(pretty, again)) << bytesText(pretty);
      // The writer sorts members; values and equal keys' order are kept.
      EXPECT_TRUE(sameValue(json_test::sortedMembers(strict, natural), again)) << bytesText(pretty);
      EXPECT_EQ(klu::toJsonPretty(again, natural), pretty);
    }
  }
  // Serves both parses, so node is still there when it is compared with again.
  Arena arena(0x1000);
  const JsonNode* node = json_node_parse(input.data(), static_cast<int>(input.size()), &arena);
  if (node) {
    std::string written = nodeText(node);
    EXPECT_TRUE(klu::isValidUtf8(written));
    const JsonNode* again = json_node_parse(written.data(), static_cast<int>(written.size()), &arena);
    ASSERT_NE(again, nullptr) << bytesText(written);
    EXPECT_TRUE(json_test::sameNode(node, again)) << bytesText(written);
    EXPECT_EQ(nodeText(again), written);
  }
}

TEST(JsonRoundTrip, GeneratedDocumentsSurviveEveryReaderAndWriter) {
  std::mt19937 random(20261216);
  for (int i = 0; i < 400; ++i) {
    JsonValue value = json_test::generatedValue(random, 6);
    std::string compact = klu::toJsonText(value);
    JsonValue read;
    ASSERT_TRUE(lenientRead(compact, read)) << bytesText(compact);
    // checkRoundTrips starts from a value that was read; this compares with the generated one, so
    // a loss in the very first write shows up too.
    EXPECT_TRUE(sameValue(value, read)) << bytesText(compact);
    checkRoundTrips(compact);
    checkRoundTrips(klu::toJsonPretty(value, i % 2 == 0));
  }
}

TEST(JsonRoundTrip, DamagedDocumentsNeverBreakTheRoundTrip) {
  std::mt19937 random(7);
  // JSON syntax, digits and letters of the literals, mixed with control bytes and loose parts of
  // UTF-8: 80 and BF are continuation bytes, C3 to F4 lead bytes, and FF is never valid.
  const std::string alphabet = "{}[]:,\"\\ntrufalse0123456789.-+eE \t\n\r/bu\x01\x7f\x80\xBF\xC3\xE2\xED\xF0\xF4\xFF";
  std::uniform_int_distribution<int> edit(0, 2);
  for (int i = 0; i < 1500; ++i) {
    std::string text = klu::toJsonText(json_test::generatedValue(random, 4));
    int edits = 1 + i % 4;
    // An erase can empty the text, and size() - 1 below would then wrap round to a huge number.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
      std::string piece = json_test::randomBytes(random, 1 + i % 3, alphabet);
      // The piece is drawn for all three edits; erase uses only its length and stops at the end of
      // the text.
      switch (edit(random)) {
        case 0: text.insert(at, piece); break;
        case 1: text.erase(at, piece.size()); break;
        default: text.replace(at, 1, piece); break;
      }
    }
    checkRoundTrips(text);
  }
}

TEST(JsonRoundTrip, RandomBytesNeverBreakTheRoundTrip) {
  std::mt19937 random(99);
  // C3 A9 is a valid character and ED A0 BD an encoded surrogate, so parts of both can mix with
  // JSON syntax.
  const std::string alphabet = "[]{}\"\\:,0-1e.tnf \x80\xC3\xA9\xED\xA0\xBD";
  for (int i = 0; i < 3000; ++i) checkRoundTrips(json_test::randomBytes(random, 1 + i % 24, alphabet));
}

TEST(JsonRoundTrip, HardCasesOfStringsAndNumbers) {
  // The units d800 and b400 give 0x10000 + 0xB400 - 0xDC00 = 0xD800, itself a surrogate. F4 90 80
  // 80 would be 0x110000, one past the last code point, and C0 AF is an overlong slash. The
  // repeated b checks that equal keys keep their order, and a10 and a9 change places between byte
  // order and number order.
  const std::string cases[] = {
      "\"\\ud83d\\u0001\"",        // a lone surrogate before an escaped control byte
      "\"\\ud83d\x01\"",           // lenient: a raw control byte after it
      "\"\\ud800\\ub400\"",        // units that join to a surrogate
      "\"\\udbff\\uffff\"",        // units that join beyond U+10FFFF
      "[\"\\u0000\", \"a\\u0000b\"]",
      "{\"\\u0000\":1}",
      "[1e999, -1e999, 1e-999, -0, 5e-324, 1.7976931348623157e308]",
      "[123456789012345678901234567890]",
      "\"\xF4\x90\x80\x80\xC0\xAF\"",
      "{\"b\":1,\"a\":2,\"b\":3,\"B\":4,\"a10\":5,\"a9\":6}",
      "\"\\\xC3\xA9\"",
      "\"abc",
      "{\"x\":{\"y\":[",
  };
  for (const std::string& text : cases) checkRoundTrips(text);
}

}  // namespace
