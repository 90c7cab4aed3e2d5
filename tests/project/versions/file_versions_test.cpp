// File version texts and the multiset line counts of a write.
#include "project/versions/file_versions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected texts are the first 16 hex digits of each digest. Strings with a zero byte are
// built with an explicit length of 3: a plain literal would end at the zero byte, and an
// implementation that did the same would give "a\0b" the version of "a".
TEST(FileVersion, IsTheStartOfTheSha256) {
  EXPECT_EQ(klu::mcp::fileVersion(""), "e3b0c44298fc1c14");
  EXPECT_EQ(klu::mcp::fileVersion("abc"), "ba7816bf8f01cfea");
  EXPECT_EQ(klu::mcp::fileVersion(std::string("a\0b", 3)).size(), 16u);
  EXPECT_NE(klu::mcp::fileVersion(std::string("a\0b", 3)), klu::mcp::fileVersion("a"));
}

TEST(LineChangeCounts, CountsLinesAsAMultiset) {
  struct Case {
    const char* oldText;
    const char* newText;
    int added, removed;
  };
  // Order carries no weight, so swapping a and b counts as nothing. In the first row b goes once
  // and c comes twice, giving 2 added and 1 removed.
  const Case cases[] = {
      {"a\nb\n", "a\nc\nc\n", 2, 1},
      {"a\nb\n", "b\na\n", 0, 0},
      {"", "", 0, 0},
      {"", "a\n\nb", 3, 0},
      {"a\n", "a", 0, 0},  // a final line feed makes no empty line
      {"a\n\n", "a\n", 0, 1},
      {"a\r\nb\r\n", "a\nb\n", 2, 2},
      {"x\nx\nx\n", "x\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.oldText) + " -> " + c.newText);
    // Starting at -1 shows that both counts are written, even when they are zero.
    int added = -1, removed = -1;
    klu::mcp::lineChangeCounts(c.oldText, c.newText, &added, &removed);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(removed, c.removed);
  }
  int added = -1;
  // The removed count may be null when a caller wants only the other one.
  klu::mcp::lineChangeCounts("a\n", "b\n", &added, nullptr);
  EXPECT_EQ(added, 1);
}

}  // namespace
