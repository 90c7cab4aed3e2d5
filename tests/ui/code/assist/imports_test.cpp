// The names a script's import statements bind, read line by line.
#include <gtest/gtest.h>

#include "ui/code/assist/imports.h"

namespace klu::code {
namespace {

// module|name|alias@line each.
std::vector<std::string> read(const char* text) {
  // Behind the '>' comes the name the script can use: the alias if there is one, otherwise the
  // imported name or the first part of the module, as in "lib.util||@0>lib".
  std::vector<std::string> out;
  for (const ImportEntry& e : importsOfText(text))
    out.push_back(e.module + "|" + e.name + "|" + e.alias + "@" + std::to_string(e.line) + ">" + e.localName());
  return out;
}

using Lines = std::vector<std::string>;

TEST(Imports, TheFormsAndWhatTheyBind) {
  struct Case {
    const char* text;
    Lines entries;
  };
  const Case cases[] = {
      {"import lib.util as u, extra\n", {"lib.util||u@0>u", "extra||@0>extra"}},
      {"import lib.util\n", {"lib.util||@0>lib"}},
      {"\n\n\n\nfrom enemies import (Bat,\n    Slime as S)\n", {"enemies|Bat|@4>Bat", "enemies|Slime|S@4>S"}},
      {"from a import x, \\\n  b\n", {"a|x|@0>x", "a|b|@0>b"}},
      {"from . import tools\n", {".|tools|@0>tools"}},
      {"from .. lib . util import x\n", {"..lib.util|x|@0>x"}},
      {"from m import *\n", {}},
      {"import\nimporter = 1\nfrom_x = 2\n", {}},
      {"def f():\n    import helpers\n", {"helpers||@1>helpers"}},
      {"from m import (a  # (b\n, c)\n", {"m|a|@0>a", "m|c|@0>c"}},
      {"s = '''\nimport hidden\n'''\n", {}},
      {"from m import\n", {}},
      {"import\ttabbed\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text), c.entries);
  }
}

TEST(Imports, AParenthesisNeverClosedJoinsSixtySixLines) {
  std::string text = "from m import (a,\n";
  for (int i = 0; i < 80; ++i) text += "  n" + std::to_string(i) + ",\n";
  const std::vector<ImportEntry> entries = importsOfText(text);
  // The statement's own line gives `a`, and 65 more lines give `n0` to `n64`. The rest of the 80
  // is left out, so an open parenthesis can't take in the whole script.
  ASSERT_EQ(entries.size(), 66u) << "a and n0 to n64";
  EXPECT_EQ(entries.back().name, "n64");
}

TEST(Imports, TheCursorMatchesWholeWords) {
  const std::string text = "  imports x";
  ImportCursor c{text.data(), text.size(), 0};
  // "import" is only the start of the word here, so it is no match. The cursor has passed the
  // blanks but not the word, which is why the next try can still match it.
  EXPECT_FALSE(c.matchWord("import"));
  EXPECT_EQ(c.position, 2u) << "after the blanks";
  EXPECT_TRUE(c.matchWord("imports"));
  const std::string dotted = "a . b .c. ";
  ImportCursor d{dotted.data(), dotted.size(), 0};
  // Blanks around the dots are dropped, and a dot at the end is kept although no name follows it.
  EXPECT_EQ(d.readDottedName(), "a.b.c.");
}

}  // namespace
}  // namespace klu::code
