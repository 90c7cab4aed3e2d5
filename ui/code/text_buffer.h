// The code view's editable text: the lines with their highlighting and
// layout, the caret and the selection anchor, the undo history and the
// input-method composition. Every undoable edit goes through replaceRange;
// the view takes lineChanges after each edit and watches revision.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"
#include "ui/code/line_layout.h"
#include "ui/code/undo_history.h"

namespace klu::code {

// Line changes kept for the view between two collections.
inline constexpr size_t kMaxLineChanges = 4096;

// Text as it enters the buffer: line breaks as LF, every ill-formed UTF-8
// part as U+FFFD, so that no edit leaves bytes that are not characters.
std::string cleanInsertedText(std::string_view text);

class TextBuffer {
 public:
  bool closeBrackets = true;
  int32_t indentWidth = 4;
  TextLines lines;
  std::vector<LineHighlight> highlights;
  LineLayout layout;
  UndoHistory history;
  TextPos caret;
  TextPos anchor;
  float preferredX = -1;
  uint64_t revision = 1;
  int32_t lastChangeEnd = 0;
  std::vector<LineChange> lineChanges;

  bool composing = false;
  TextRange markedRange;
  int32_t markedSelectionStart = 0;
  int32_t markedSelectionLength = 0;
  int32_t anchorOffsetBeforeMarking = 0;
  int32_t caretOffsetBeforeMarking = 0;
  std::string replacedText;

  TextBuffer();

  // Not undoable: the history is emptied and the caret goes to the start.
  // Bytes that are not UTF-8 read as U+FFFD.
  void setText(std::string_view text);

  TextPos selectionStart() const { return anchor < caret ? anchor : caret; }
  TextPos selectionEnd() const { return anchor < caret ? caret : anchor; }
  bool hasSelection() const { return anchor != caret; }
  std::string selectedText() const;

  // Changes the lines without recording; caret and anchor stay.
  TextPos applyReplacement(TextRange range, std::string_view text);
  // The recorded replacement; writes the range back ordered and clamped.
  TextPos replaceRange(TextRange& range, std::string_view text);
  void beginGroup(EditKind kind, bool mergeable);
  void endGroup();

  // Caret and selection.
  void moveCaret(TextPos pos, bool extend);
  TextPos select(TextPos newAnchor, TextPos newCaret);
  void selectAll();
  void selectWord(TextPos pos);
  TextRange wordRangeAt(TextPos pos) const;
  TextRange lineRange(int32_t line) const;
  void moveLeft(bool extend);
  void moveRight(bool extend);
  void moveWordLeft(bool extend);
  void moveWordRight(bool extend);
  void moveLineStart(bool extend);
  void moveLineEnd(bool extend);
  void moveUp(bool extend, int32_t count);
  void moveDown(bool extend, int32_t count);
  void moveDocumentStart(bool extend);
  void moveDocumentEnd(bool extend);

  // Where the word moves land from a position, without moving.
  TextPos wordLeftOf(TextPos pos) const;
  TextPos wordRightOf(TextPos pos) const;

  // Editing commands.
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
  void replace(TextRange range, std::string_view text);
  void replaceRanges(std::vector<TextRange> ranges, std::string_view text);
  void replaceWithPickerValue(TextRange range, std::string_view text, bool mergeable);
  bool cancelPickerEdit();

  bool undo();
  bool redo();

  // Input-method composition; the selection counts in UTF-16 units of the marked text.
  void setMarkedText(std::string_view text, uint32_t selectionStart, uint32_t selectionLength);
  TextRange markedSelection() const;
  void unmarkText();
  void endMarkedText();

 private:
  TextPos applyClean(TextRange range, const std::string& text);
  void finishMove(TextPos newCaret, bool extend);
  // Commits a running composition with caret and anchor at its end.
  void commitComposition();
  void shiftLines(int32_t amount);
  void lineSpan(int32_t& first, int32_t& last) const;
  void removeRange(TextPos from, TextPos to, EditKind kind, bool mergeable);
  // Commits a composition, then deletes the selection when there is one.
  bool removedSelection();
  void replaceAndPlaceCaret(TextRange range, std::string_view text, EditKind kind, bool mergeable);
};

}  // namespace klu::code
