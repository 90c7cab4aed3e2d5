// Code views for the editor's tests: a view with a fixed size and a text
// written with markers ("|" the caret, "^" the anchor), and the text read
// back the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/code/code_view.h"

namespace klu::code::testing {

inline TextPos positionIn(std::string_view text, size_t offset) {
  TextPos p;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 0;
    } else {
      ++p.column;
    }
  }
  return p;
}

// Sets the text and selection from the marked text.
inline void setMarked(CodeView& v, std::string_view marked) {
  std::string plain;
  size_t caret = std::string::npos, anchor = std::string::npos;
  for (char c : marked) {
    if (c == '|') caret = plain.size();
    else if (c == '^') anchor = plain.size();
    else plain += c;
  }
  v.setText(plain);
  if (caret == std::string::npos) caret = 0;
  if (anchor == std::string::npos) anchor = caret;
  v.buffer.select(positionIn(plain, anchor), positionIn(plain, caret));
}

inline std::string marked(const CodeView& v) {
  const std::string text = v.buffer.lines.text();
  const int32_t caret = v.buffer.lines.byteOffset(v.buffer.caret);
  const int32_t anchor = v.buffer.lines.byteOffset(v.buffer.anchor);
  std::string out;
  for (int32_t i = 0; i <= int32_t(text.size()); ++i) {
    if (i == anchor && anchor != caret) out += '^';
    if (i == caret) out += '|';
    if (i < int32_t(text.size())) out += text[size_t(i)];
  }
  return out;
}

inline KLUEvent key(int code, uint32_t modifiers = 0, int character = 0) {
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = code;
  e.modifiers = modifiers;
  e.character = character;
  return e;
}

// Typed as the shell's text input hands it over: one character at a time.
inline void type(CodeView& v, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    v.insertText(text.data() + i, unsigned(n));
    i += n;
  }
}

inline KLUEvent pointer(int type, float x, float y) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.clickCount = 1;
  return e;
}

// The completion popup's rows as its elements name them, after a frame.
inline std::vector<const Element*> completionRows(CodeView& v) {
  v.frame(v.now);
  std::vector<const Element*> rows;
  for (const Element& e : v.elements) {
    const std::string_view id = v.elements.text(e.idText);
    // "code.completion.<row>", not the row's play button "code.completion.<row>.play".
    if (id.size() > 16 && id.substr(0, 16) == "code.completion." &&
        id.find_first_not_of("0123456789", 16) == std::string_view::npos)
      rows.push_back(&e);
  }
  return rows;
}

inline std::vector<std::string> shownCompletions(CodeView& v) {
  std::vector<std::string> labels;
  for (const Element* e : completionRows(v)) labels.emplace_back(v.elements.text(e->label));
  return labels;
}

// A press and a release on the popup's row of that label; false when no row shows it.
inline bool clickCompletion(CodeView& v, std::string_view label) {
  for (const Element* e : completionRows(v)) {
    if (label != v.elements.text(e->label)) continue;
    const float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    KLUEvent down = pointer(kEventPointerDown, x, y), up = pointer(kEventPointerUp, x, y);
    v.handleEvent(&down);
    v.handleEvent(&up);
    return true;
  }
  return false;
}

struct ViewFixture {
  CodeView view;
  explicit ViewFixture(bool touch = false, float width = 640, float height = 480) {
    view.attach(1, nullptr);
    view.setTouch(touch);
    view.setSize(width, height);
    view.setFocused(true);
  }
};

}  // namespace klu::code::testing
