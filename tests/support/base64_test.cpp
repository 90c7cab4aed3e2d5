/*
 * Checks base64 encoding against fixed examples, a length formula and Python, then feeds the
 * encoder's output to two decoders. The lenient decoder stops at the first equals sign, while the
 * strict one refuses data after padding and a last group of one character. Both skip blanks,
 * refuse characters outside the standard alphabet and leave the output empty on failure.
 */
#include "support/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/outside_oracle.h"

namespace {

// Passes the length along, so zero bytes inside the string are encoded too.
std::string encode(const std::string& bytes) { return klu::base64Encode(bytes.data(), bytes.size()); }

TEST(Base64, EncodesTheStandardExamples) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  const Case cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(encode(c.bytes), c.text);
  }
  EXPECT_EQ(klu::base64Encode(nullptr, 0), "");
}

TEST(Base64, LengthIsFourPerThreeBytesRoundedUp) {
  for (size_t n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    const std::string text = encode(std::string(n, '\xff'));
    // Four bytes give (4 + 2) / 3 * 4 = 8 characters, two of them padding.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    const size_t padding = n % 3 == 0 ? 0 : 3 - n % 3;
    // For empty text the search returns npos, and npos + 1 wraps to 0, so the count is still 0.
    const size_t equals = text.size() - (text.find_last_not_of('=') + 1);
    EXPECT_EQ(equals, padding);
  }
}

TEST(Base64, AgreesWithPythonOnRandomBytes) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found; the base64 cross-check needs it";
  klu::testing::TempDir dir;
  // A fixed seed keeps the bytes the same from run to run, so a mismatch can be repeated.
  std::mt19937 random(5);
  std::string expected;
  std::vector<std::string> files;
  for (size_t n : {0, 1, 2, 3, 4, 5, 62, 63, 64, 255, 256, 1000, 4097}) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(random());
    files.push_back(dir.write("bytes" + std::to_string(n), bytes));
    // Python prints one line per file in argument order, so the expected text grows in the order
    // the paths are added, with an empty line for the empty file.
    expected += encode(bytes) + "\n";
  }
  const char* script = R"(
import base64, sys
for path in sys.argv[1:]:
    print(base64.b64encode(open(path, 'rb').read()).decode())
)";
  const auto output = klu::testing::runPython(dir, script, files);
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, expected);
}

TEST(Base64, DecodesWhatItEncodesWithBlanksSkippedAndEqualsEnding) {
  std::mt19937 random(9);
  for (size_t n : {0, 1, 2, 3, 4, 5, 63, 64, 1000}) {
    SCOPED_TRACE(n);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(random());
    std::vector<uint8_t> back;
    ASSERT_TRUE(klu::base64Decode(encode(bytes), back));
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
  }
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  };
  const Case cases[] = {
      {"Zm9v\r\nYmFy", true, "foobar"}, {" Zm 9v\t", true, "foo"}, {"Zg==", true, "f"},
      {"Zm8=AAAA", true, "fo"},          {"", true, ""},           {"Zm9v!", false, ""},
      {"Zm9v-_", false, ""},              {"Zm\x80", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting with two stale bytes shows that the decoder replaces old contents, on failure and
    // for empty text as well.
    std::vector<uint8_t> out = {1, 2};
    EXPECT_EQ(klu::base64Decode(c.text, out), c.ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
  }
}

TEST(Base64, StrictReadingRefusesDataAfterPaddingAndALoneLastCharacter) {
  struct Case {
    const char* text;
    bool ok;
    const char* bytes;
  };
  // Missing padding is accepted: two characters carry 12 bits, enough for one byte. A lone
  // character has 6 bits, too few, with or without equals signs. In Zh== the values 25 and 33 give
  // the byte 0x66, which is f, and leave the bits 0001 over.
  const Case cases[] = {
      {"Zm9v\r\nYmFy", true, "foobar"}, {"Zg==", true, "f"},    {"Zg", true, "f"},     {"Zm8", true, "fo"},
      {"Zm8= \n", true, "fo"},          {"Zg= =", true, "f"},   {"", true, ""},        {"Zm8=AAAA", false, ""},
      {"Zm9vY", false, ""},              {"Zm9vY===", false, ""}, {"Zm9v-_", false, ""},
      {"Zh==", true, "f"},  // leftover bits of the last group need not be zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> out = {1, 2};
    EXPECT_EQ(klu::base64DecodeStrict(c.text, out), c.ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
  }
  // A zero byte is outside the alphabet.
  std::vector<uint8_t> out;
  // The explicit length 4 keeps the zero byte and the v behind it in the string.
  EXPECT_FALSE(klu::base64DecodeStrict(std::string("Zm\0v", 4), out));
  // 64 bytes are 88 characters padded, 86 without.
  const std::string signature = encode(std::string(64, '\x7f'));
  ASSERT_EQ(signature.size(), 88u);
  // 86 characters are 21 full groups, 63 bytes, and two characters for the last byte.
  ASSERT_TRUE(klu::base64DecodeStrict(signature.substr(0, 86), out));
  EXPECT_EQ(out.size(), 64u);
}

}  // namespace
