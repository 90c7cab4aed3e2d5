// The colours the code view draws with: background, text, one colour per
// token kind, line numbers, current line, caret, selection, error lines and
// find matches, for each choice of the code theme setting.
#pragma once

#include <cstdint>

namespace klu::code {

struct CodeTheme {
  int32_t identity = 0;  // part of layer keys, so a theme change redraws
  uint32_t background = 0;
  uint32_t text = 0;
  uint32_t tokens[12] = {};  // by TokenKind; Name and Space use the text colour
  uint32_t lineNumber = 0;
  uint32_t currentLine = 0;
  uint32_t caret = 0;
  uint32_t selection = 0;
  uint32_t errorLine = 0;
  uint32_t findMatch = 0;
  uint32_t currentFindMatch = 0;
  uint8_t commentStyle = 0;  // added to the code font's style for comments
};

// Kinds above 11 give the text colour.
uint32_t themeColour(const CodeTheme& theme, unsigned kind);
// Choice 0 (automatic) follows `dark`; 1 to 9 are fixed themes.
CodeTheme codeThemeFor(int choice, bool dark);

}  // namespace klu::code
