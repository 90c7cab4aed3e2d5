// Texts with the caret and the anchor written into them, for tables of
// editing cases: '|' is the caret, '^' the anchor (the caret when absent).
#pragma once

#include <string>
#include <string_view>

#include "ui/code/text_buffer.h"

namespace klu::testing {

inline void setMarked(code::TextBuffer& buffer, std::string_view marked) {
  std::string text;
  code::TextPos caret, anchor;
  bool anchorSeen = false;
  code::TextPos at;
  for (char c : marked) {
    if (c == '|') {
      caret = at;
    } else if (c == '^') {
      anchor = at;
      anchorSeen = true;
    } else {
      text += c;
      if (c == '\n') {
        at = {at.line + 1, 0};
      } else {
        ++at.column;
      }
    }
  }
  buffer.setText(text);
  buffer.select(anchorSeen ? anchor : caret, caret);
}

inline std::string shownMarked(const code::TextBuffer& buffer) {
  std::string out;
  const auto& lines = buffer.lines.lines();
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out += '\n';
    for (size_t c = 0; c <= lines[l].size(); ++c) {
      const code::TextPos p{int32_t(l), int32_t(c)};
      if (p == buffer.anchor && buffer.anchor != buffer.caret) out += '^';
      if (p == buffer.caret) out += '|';
      if (c < lines[l].size()) out += lines[l][c];
    }
  }
  return out;
}

}  // namespace klu::testing
