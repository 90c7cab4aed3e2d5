// The small readers and joiners the window-driving and project self-tests
// report with: their telling cases, one table each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/selftest/settings/settings_self_test.h"

namespace klshell {
namespace {

// The length stops at the first zero byte and leaves out the terminator, so "1" becomes one byte.
// Contents with zero bytes can't be made this way.
PackageFile file(const char* path, const char* bytes) {
  PackageFile f;
  f.path = path;
  f.bytes.assign(bytes, bytes + std::char_traits<char>::length(bytes));
  return f;
}

// The empty string at the front brings no comma of its own: "", "a", "b" gives "a,b". The other
// function, with the longer name, puts a blank after each comma.
TEST(SelfTestHelpers, JoinWithCommaPutsNoBlankAndSkipsNothing) {
  const std::vector<std::string> three = {"", "a", "b"}, none;
  EXPECT_EQ(joinWithComma(three), "a,b");
  EXPECT_EQ(joinWithComma(none), "");
  EXPECT_EQ(joinWithCommas(std::vector<std::string>{"a", "b"}), "a, b");
}

// The lists are compared by their number, then their paths, then their bytes, and the answer names
// one difference only. Equal lists give an empty string.
TEST(SelfTestHelpers, CompareFileListsNamesTheFirstDifference) {
  const std::vector<PackageFile> base = {file("a.py", "1"), file("b.png", "2"), file("main.py", "3")};
  struct Case {
    std::vector<PackageFile> actual;
    const char* answer;
  } cases[] = {
      {base, ""},
      {{file("a.py", "1"), file("b.png", "2")}, "3 files against 2"},
      {{file("a.py", "1"), file("c.png", "2"), file("main.py", "3")}, "b.png against c.png"},
      {{file("a.py", "1"), file("b.png", "2"), file("main.py", "4")}, "main.py's bytes differ"},
  };
  for (const Case& c : cases) EXPECT_EQ(compareFileLists(base, c.actual), c.answer);
}

// The walk accepts stored entries and counts them. At a deflated one, which is method 8 in a ZIP,
// it stops and names the entry.
TEST(SelfTestHelpers, TheContainerWalkKnowsPackagesOwnForm) {
  const std::vector<uint8_t> own = klu::game::packageOf({file("b.png", "b"), file("main.py", "x"), file("a.py", "a")});
  EXPECT_EQ(packageContainerWalk(own), "3 entries");
  std::vector<uint8_t> deflated;
  makeDeflatedZip(deflated, {{"main.py", std::string(200, 'x')}});
  EXPECT_EQ(packageContainerWalk(deflated), "main.py: compressed (method 8)");
  // 30 bytes for a ZIP local header, 5 for the name b.png and 1 for its content cut the package at
  // 36 bytes, well before the central directory at its end.
  std::vector<uint8_t> cut(own.begin(), own.begin() + 30 + 5 + 1);
  EXPECT_EQ(packageContainerWalk(cut), "no central directory after the entries");
  EXPECT_EQ(packageContainerWalk({}), "no central directory after the entries");
}

// A key counts only at the start of a line and up to a blank, so "dar" does not find "dark 1". The
// carriage return is not part of the value, and the last line needs no line end.
TEST(SelfTestHelpers, ReadbackValueTakesAWholeKeyAtALineStart) {
  const std::string text = "pref kelto.language fr\r\ndark 1\r\nlast words";
  EXPECT_EQ(readbackValue(text, "pref kelto.language"), "fr");
  EXPECT_EQ(readbackValue(text, "dark"), "1");
  EXPECT_EQ(readbackValue(text, "dar"), "(none)");
  EXPECT_EQ(readbackValue(text, "last"), "words");
  EXPECT_EQ(readbackValue(text, "kelto.language"), "(none)");
}

}  // namespace
}  // namespace klshell
