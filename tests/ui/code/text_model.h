// A plain model of the code editor's text for the buffer's model test: the
// text as lines of bytes, the caret and the anchor, and every command and
// move written directly from their descriptions over plain strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/text_lines.h"

namespace klu::testing {

using code::TextPos;

struct ModelState {
  std::string text;
  TextPos anchor;
  TextPos caret;
};

struct TextModel {
  std::vector<std::string> lines{""};
  TextPos anchor, caret;
  float preferredX = -1;
  bool closeBrackets = true;
  int indentWidth = 4;

  bool composing = false;
  TextPos markedStart, markedEnd;
  std::string replaced;
  ModelState beforeMarking;

  void setText(std::string_view text);
  std::string text() const;
  ModelState state() const { return {text(), anchor, caret}; }
  void restore(const ModelState& s);

  TextPos clamp(TextPos p) const;
  TextPos start() const { return anchor < caret ? anchor : caret; }
  TextPos end() const { return anchor < caret ? caret : anchor; }
  bool hasSelection() const { return anchor != caret; }
  std::string between(TextPos a, TextPos b) const;
  // Replaces the text between two positions; returns where the new text ends.
  TextPos put(TextPos a, TextPos b, std::string_view text);

  TextPos prevChar(TextPos p) const;
  TextPos nextChar(TextPos p) const;
  TextPos wordLeft(TextPos p) const;
  TextPos wordRight(TextPos p) const;
  int indent(int line) const;

  void finishMove(TextPos p, bool extend);
  void moveCaret(TextPos p, bool extend);
  void select(TextPos a, TextPos c);
  void selectAll();
  void selectWord(TextPos p);
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveWordLeft(bool extend);
  void moveWordRight(bool extend);
  void moveLineStart(bool extend);
  void moveLineEnd(bool extend);
  void moveUp(bool extend, int count);
  void moveDown(bool extend, int count);
  void moveDocumentStart(bool extend);
  void moveDocumentEnd(bool extend);

  void insertText(std::string_view text);
  void insertNewline();
  void insertTab();
  void outdent();
  void toggleLineComment();
  void deleteSelection();
  void backspace();
  void deleteForward();
  void deleteWordBackward();
  void deleteWordForward();
  void deleteToLineStart();
  void replaceSelection(std::string_view text);
  void replace(TextPos a, TextPos b, std::string_view text);
  void replaceRanges(std::vector<std::pair<TextPos, TextPos>> ranges, std::string_view text);

  // Composition; commit returns whether it left an undo step, whose
  // before-state is beforeMarking.
  bool setMarkedText(std::string_view text, uint32_t selStart, uint32_t selLength);
  bool commit();
  // Commands commit with caret and anchor at the marked text's end first.
  bool commitAtEnd();

 private:
  void shiftLines(int amount);
  void lineSpan(int& first, int& last) const;
  uint32_t markedSelStart = 0, markedSelLength = 0;
};

// The model's reading of text entering the editor: LF line breaks and
// U+FFFD for ill-formed bytes.
std::string modelClean(std::string_view text);

}  // namespace klu::testing
