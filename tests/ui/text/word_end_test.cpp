/*
 * Runs wordEnd over a table of UTF-8 texts, each with a start position and the end it should
 * return.
 */
#include "ui/text/word_end.h"

#include <gtest/gtest.h>

namespace klu {
namespace {

// Both numbers are byte offsets, not character counts. The ideographs and kana here take three
// bytes each, so an end of 3 means a break after the first and 6 means the first two stay
// together.
struct Case {
  const char* what;
  const char* text;
  unsigned pos;
  unsigned end;
};

TEST(WordEnd, Table) {
  const Case cases[] = {
      {"a Latin word ends at the space", "hello world", 0, 5},
      {"at a space the position itself", "hello world", 5, 5},
      {"the last word ends at the end", "hello world", 6, 11},
      {"a newline ends a word", "ab\ncd", 0, 2},
      {"at the end the position itself", "ab", 2, 2},
      {"ideographs break after each", "\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\xa7", 0, 3},
      {"no break after a full-width opening parenthesis", "\xef\xbc\x88\xe6\xbc\xa2\xe5\xad\x97", 0, 6},
      {"no break before the ideographic full stop", "\xe6\xbc\xa2\xe3\x80\x82\xe5\xad\x97", 0, 6},
      {"no break before a small kana", "\xe3\x81\x8b\xe3\x81\xa3\xe3\x81\x9f", 0, 6},
      {"no break before the prolonged sound mark", "\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x89", 0, 6},
      {"no break before an ASCII comma after an ideograph", "\xe5\xad\x97,x", 0, 5},
      {"a Latin letter then an ideograph break between", "a\xe5\xad\x97", 0, 1},
      {"Latin text with accents keeps together", "caf\xc3\xa9 au", 0, 5},
      {"a broken sequence counts one byte", "a\xe5\xad", 0, 3},
  };
  for (const Case& c : cases) {
    // The trace names the failing row, and EXPECT lets the remaining rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(wordEnd(c.text, c.pos), c.end);
  }
  // Without a text the position comes back unchanged.
  EXPECT_EQ(wordEnd(nullptr, 4), 4u);
}

}  // namespace
}  // namespace klu
