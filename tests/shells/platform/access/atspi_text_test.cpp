// Offsets a screen reader reads text by: characters of UTF-8, the editor's
// UTF-16 offsets turned into them and back, ranges and lines.
#include "shells/platform/access/atspi_text.h"

#include <gtest/gtest.h>

namespace klshell {
namespace {

// "é" is two bytes and one UTF-16 unit; the grinning face four bytes and two units.
const std::string kMixedText = "a\xC3\xA9\n\xF0\x9F\x98\x80x\nlast";

TEST(AtspiText, CountsCharactersNotBytes) {
  EXPECT_EQ(characterCount(""), 0);
  EXPECT_EQ(characterCount(kMixedText), 10);
  EXPECT_EQ(charactersOf(kMixedText, 1, 2), "\xC3\xA9");
  EXPECT_EQ(charactersOf(kMixedText, 3, 4), "\xF0\x9F\x98\x80");
  EXPECT_EQ(charactersOf(kMixedText, 6, -1), "last");
  EXPECT_EQ(charactersOf(kMixedText, 6, 99), "last");
  EXPECT_EQ(charactersOf(kMixedText, 8, 3), "");
  EXPECT_EQ(charactersOf(kMixedText, -4, 1), "a");
}

TEST(AtspiText, ConvertsTheEditorsUtf16Offsets) {
  const struct {
    int utf16, characters;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 5}, {7, 6}, {11, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf16);
    EXPECT_EQ(charactersAtUtf16(kMixedText, c.utf16), c.characters);
    EXPECT_EQ(utf16AtCharacters(kMixedText, c.characters), c.utf16);
  }
  // The second half of the face's pair is still the face.
  EXPECT_EQ(charactersAtUtf16(kMixedText, 4), 3);
  EXPECT_EQ(charactersAtUtf16(kMixedText, 99), 10);
  EXPECT_EQ(utf16AtCharacters(kMixedText, 99), 11);
  EXPECT_EQ(utf16AtCharacters(kMixedText, -1), 0);
}

TEST(AtspiText, GivesTheLineHoldingAnOffset) {
  const struct {
    int offset;
    const char* line;
    int start, end;
  } cases[] = {{0, "a\xC3\xA9\n", 0, 3}, {2, "a\xC3\xA9\n", 0, 3}, {3, "\xF0\x9F\x98\x80x\n", 3, 6},
               {5, "\xF0\x9F\x98\x80x\n", 3, 6}, {6, "last", 6, 10}, {10, "last", 6, 10}, {-3, "a\xC3\xA9\n", 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    int start = -1, end = -1;
    EXPECT_EQ(lineAt(kMixedText, c.offset, &start, &end), c.line);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  int start = -1, end = -1;
  EXPECT_EQ(lineAt("", 0, &start, &end), "");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
}

}  // namespace
}  // namespace klshell
