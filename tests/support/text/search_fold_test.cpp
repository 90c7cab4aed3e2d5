// Folding for search: ASCII and Latin-1 capitals fold, the multiplication
// sign and everything else stay as they are.
#include <gtest/gtest.h>

#include "support/text/search_fold.h"

namespace {

TEST(SearchFold, FoldsAsciiAndLatinCapitalsOnly) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"JUMP and Run", "jump and run"},
      {"\xC3\x80\xC3\x89\xC3\x9E", "\xC3\xA0\xC3\xA9\xC3\xBE"},  // ÀÉÞ
      {"\xC3\x97", "\xC3\x97"},                                  // × stays
      {"\xC3\x9F", "\xC3\x9F"},                                  // ß is no capital
      {"\xC4\x80", "\xC4\x80"},                                  // Ā is past the range
      {"\xC3", "\xC3"},                                          // cut short
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::foldCaseForSearch(c.text), c.folded);
  }
}

}  // namespace
