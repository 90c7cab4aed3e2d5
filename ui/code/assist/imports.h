// The names a script's import statements bind ("import M", "import M as A",
// "from M import N as A", with commas, parentheses and backslashes), read
// from its lines without parsing, so text that does not parse still binds
// what can be read. Nothing here resolves a module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"

namespace klu::code {

struct ImportEntry {
  std::string module;  // as written, leading dots kept, blanks around dots dropped
  std::string name;    // N of "from M import N"; empty for "import M"
  std::string alias;
  int32_t line = 0;  // where the statement starts

  // The name bound in the importing script.
  std::string localName() const;
};

// A reader over one statement joined from its lines.
struct ImportCursor {
  const char* text = nullptr;
  size_t length = 0;
  size_t position = 0;

  // After blanks, the run of word characters equal to the word: moves past it.
  bool matchWord(std::string_view word);
  std::string readDottedName();
  void skipBlanks();
  std::string readWord();
  bool take(char c);
};

std::vector<ImportEntry> parseImports(const TextLines& lines, const std::vector<LineHighlight>& highlights);
std::vector<ImportEntry> importsOfText(std::string_view source);

}  // namespace klu::code
