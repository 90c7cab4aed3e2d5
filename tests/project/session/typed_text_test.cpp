#include "project/session/typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using klu::game::appendTypedText;
using klu::game::wholeCharactersPrefix;

TEST(TypedText, IllFormedBytesAreLeftOutAndNullAddsNothing) {
  std::string pending;
  appendTypedText(pending, nullptr);
  EXPECT_EQ(pending, "");
  // A lone lead byte, a cut three-byte sequence, an overlong form, a surrogate.
  appendTypedText(pending, "a\xC3(b\xE2\x82");
  appendTypedText(pending, "\xC0\xAF" "c\xED\xA0\x80" "d\xF0\x9F\x98\x80");
  EXPECT_EQ(pending, "a(bcd\xF0\x9F\x98\x80");
}

TEST(TypedText, AFrameIsCutOnlyBetweenCharacters) {
  struct Case {
    std::string text;
    size_t most;
    size_t length;
  };
  const std::string a29(29, 'a');
  const Case cases[] = {
      {"", 31, 0},
      {"abc", 31, 3},
      {std::string(40, 'x'), 31, 31},
      {a29 + "\u00e9", 31, 31},          // two bytes end exactly at 31
      {a29 + "\u20ac", 31, 29},          // three bytes would end at 32
      {a29 + "z\u00e9", 31, 30},         // the second byte of e-acute is at 31
      {a29 + "\U0001F600", 31, 29},      // four bytes
      {std::string(28, 'a') + "\U0001F600", 31, 28},
      {std::string(27, 'a') + "\U0001F600", 31, 31},
      {"\u20ac\u20ac", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wholeCharactersPrefix(c.text, c.most), c.length);
  }
}

}  // namespace
