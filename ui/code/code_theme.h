// The colours scripts are shown in: a background, the text, one colour per
// token class and the code view's furniture (line numbers, current line,
// caret, selection, problem lines, find matches), for the ten built-in code
// themes and the "system" theme derived from the window's look.
#pragma once

#include <cstdint>

namespace klu::code {

struct CodeTheme {
  int32_t id = 0;  // 1 to 10 built in; the derived theme's changes with each rebuild
  uint32_t background = 0;
  uint32_t text = 0;
  uint32_t keyword = 0;
  uint32_t builtin = 0;
  uint32_t string = 0;
  uint32_t number = 0;
  uint32_t comment = 0;
  uint32_t function = 0;
  uint32_t type = 0;
  uint32_t decorator = 0;
  uint32_t operator_ = 0;
  uint32_t punctuation = 0;
  uint32_t lineNumber = 0;
  uint32_t currentLine = 0;
  uint32_t caret = 0;
  uint32_t selection = 0;
  uint32_t problemLine = 0;
  uint8_t commentStyle = 0;  // added to the code text style for comments
  uint32_t searchMatch = 0;
  uint32_t currentMatch = 0;
  const char* name = "";
  bool dark = false;
};

inline constexpr int kCodeThemeCount = 10;

// Only the class's low byte counts; classes 12 and above give the text colour.
uint32_t themeColour(const CodeTheme& theme, unsigned tokenClass);
const CodeTheme& darkCodeTheme();
const CodeTheme& lightCodeTheme();
// kelto-dark or kelto-light; with high contrast on, one built from its colours.
const CodeTheme& derivedCodeTheme(bool dark);
// The theme of a kelto.codeTheme value: 1 to 10 built in, anything else
// (and every value while high contrast is on) the derived theme.
const CodeTheme& codeThemeFor(int setting, bool dark);

}  // namespace klu::code
