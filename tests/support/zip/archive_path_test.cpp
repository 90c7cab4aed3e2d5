/*
 * Runs isSafeArchiveEntryName over a table of names and the verdict for each. An accepted name is
 * relative, well-formed UTF-8, and made of segments that Windows would neither trim nor take for a
 * device.
 */
#include "support/zip/archive_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ArchiveEntryName, AcceptsOnlyRelativePathsThatStayInside) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    bool safe;
  };
  // Dots count by their place: "..b" passes, but "b.." ends in a dot and is refused. A device name
  // is matched in either case, up to the first dot and in any segment, so "Aux.tar.gz" and "prn/x"
  // fail while "COM10.txt" passes. One trailing slash marks a folder, two leave an empty segment.
  // The s suffix keeps the bytes after the NUL, which a plain literal would lose.
  const Case cases[] = {
      // ordinary names
      {"main.py", true},
      {"scripts/main.py", true},
      {"assets/sprites/", true},
      {"sprites/caf\xc3\xa9.png", true},
      {"music/\xe6\x9b\xb2.ogg", true},
      {".hidden", true},
      {"a/..b/c", true},
      {"a/b..", false},
      {"console.txt", true},
      {"COM10.txt", true},
      {"my file.txt", true},
      // nothing, or absolute
      {"", false},
      {"/", false},
      {"/etc/passwd", false},
      {"//server/share/x", false},
      // drive letters and other colons
      {"C:/Windows/x.dll", false},
      {"C:x.dll", false},
      {"c:", false},
      {"file.txt:stream", false},
      // climbing out, or odd segments
      {"..", false},
      {"../x", false},
      {"a/../../x", false},
      {"a/..", false},
      {"a/../", false},
      {"./x", false},
      {"a/./x", false},
      {"a//x", false},
      {"a//", false},
      {"a/", true},
      // backslash tricks
      {"..\\x", false},
      {"a\\..\\..\\x", false},
      {"\\x", false},
      {"C:\\x", false},
      // segments Windows trims into something else
      {".. /x", false},
      {"... /x", false},
      {"a./x", false},
      {"a /x", false},
      {"x.", false},
      // bytes no file name may hold
      {"a\0b"s, false},
      {"a\nb", false},
      {"a\x7f" "b", false},
      {"a\tb", false},
      {"a<b", false},
      {"a>b", false},
      {"a\"b", false},
      {"a|b", false},
      {"a?b", false},
      {"a*b", false},
      // not UTF-8
      {"\x82.txt", false},
      {"\xc0\xaf.txt", false},         // overlong '/'
      {"\xed\xa0\x80.txt", false},     // a surrogate
      {"\xf4\x90\x80\x80.txt", false}, // above U+10FFFF
      {"caf\xc3", false},              // cut short
      // Windows devices
      {"CON", false},
      {"con.txt", false},
      {"dir/nul", false},
      {"Aux.tar.gz", false},
      {"com1", false},
      {"LPT9.log", false},
      {"CONOUT$", false},
      {"prn/x", false},
  };
  for (const Case& c : cases) {
    // PrintToString escapes control bytes, so a failing name stays readable in the trace.
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(klu::isSafeArchiveEntryName(c.name), c.safe);
  }
}

}  // namespace
