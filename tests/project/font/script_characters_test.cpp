#include "project/font/script_characters.h"

#include <gtest/gtest.h>

namespace {

using klu::font::scriptCharacters;

TEST(ScriptCharacters, OnlyStringLiteralsCount) {
  EXPECT_EQ(scriptCharacters({"say('caf\xC3\xA9')  # \xC3\xBC only in a comment\n"}), std::vector<uint32_t>{0xE9});
  EXPECT_EQ(scriptCharacters({"\xC3\xA9 = 1\n"}), std::vector<uint32_t>{});
}

TEST(ScriptCharacters, TripleQuotedStringsCountOnEveryLine) {
  const std::vector<uint32_t> got =
      scriptCharacters({"t = \"\"\"\xE2\x82\xAC\n\xC3\xB1\n\"\"\" # \xC3\xBC\n", "s = '\xF0\x9F\x98\x80\xC3\xA9'"});
  EXPECT_EQ(got, (std::vector<uint32_t>{0xE9, 0xF1, 0x20AC, 0x1F600}));
}

TEST(ScriptCharacters, EachScriptStartsOutsideAString) {
  // The first script ends inside an open triple-quoted string.
  EXPECT_EQ(scriptCharacters({"x = '''", "\xC3\xA9"}), std::vector<uint32_t>{});
}

TEST(ScriptCharacters, StrayAndCutBytesAreLenient) {
  // A stray continuation byte is skipped; a cut sequence gives what it holds.
  // Here the closing quotation mark is taken as the continuation: 0xC0 | 0x27.
  EXPECT_EQ(scriptCharacters({"'\x80\xC3'"}), std::vector<uint32_t>{0xE7});
}

}  // namespace
