// The buffer's whole-text replacement, the one range replacement that every
// edit passes through, undo groups around commands, and undo and redo.
#include "ui/code/text_buffer.h"

#include <algorithm>
#include <utility>

#include "support/text/utf8.h"

namespace klu::code {

// Line endings are settled first, and the text is converted only if it is not valid UTF-8 already.
std::string cleanInsertedText(std::string_view text) {
  std::string out = normalizeNewlines(text);
  if (!isValidUtf8(out)) out = toValidUtf8(out);
  return out;
}

// Highlights and layout are built even for the empty text, so that later edits can update them in
// step with the lines.
TextBuffer::TextBuffer() {
  highlightLines(highlights, lines);
  layout.rebuild(lines);
}

void TextBuffer::setText(std::string_view text) {
  composing = false;
  replacedText.clear();
  markedRange = {};
  markedSelectionStart = markedSelectionLength = 0;
  // A stray byte that is not UTF-8 would let the caret's clamping and the
  // undo history's offsets disagree, so the buffer holds characters only.
  lines.setText(cleanInsertedText(text));
  highlightLines(highlights, lines);
  layout.rebuild(lines);
  // The recorded offsets refer to the text just replaced and would point to the wrong places.
  history.clear();
  caret = anchor = {};
  preferredX = -1;
  ++revision;
  lastChangeEnd = lines.lineCount();
  lineChanges.clear();
}

std::string TextBuffer::selectedText() const {
  TextRange range{anchor, caret};
  return lines.textInRange(range);
}

// Leaves no undo record; replaceRange is the one that does.
TextPos TextBuffer::applyReplacement(TextRange range, std::string_view text) {
  return applyClean(range, cleanInsertedText(text));
}

// Expects text that is already clean. The lines must change first, because that fills in the
// change which highlighting and layout then follow.
TextPos TextBuffer::applyClean(TextRange range, const std::string& text) {
  LineChange change;
  const TextPos end = lines.replace(range, text, &change);
  const int highlighted = rehighlightLines(highlights, lines, change);
  layout.applyChange(lines, change);
  ++revision;
  lastChangeEnd = std::max(change.firstLine + change.newCount, int32_t(highlighted));
  // Past the limit changes are dropped, so a full list may be missing some.
  if (lineChanges.size() < kMaxLineChanges) lineChanges.push_back(change);
  return end;
}

TextPos TextBuffer::replaceRange(TextRange& range, std::string_view text) {
  std::string inserted = cleanInsertedText(text);
  // The removed text and the offset have to be read before the edit, while the range still
  // describes the old text.
  std::string removed = lines.textInRange(range);
  if (removed.empty() && inserted.empty()) return range.start;
  const int32_t offset = lines.byteOffset(range.start);
  const TextPos end = applyClean(range, inserted);
  history.record(TextEdit{offset, std::move(removed), std::move(inserted)});
  return end;
}

// Stores the selection that undo restores, as offsets; endGroup stores the one for redo.
void TextBuffer::beginGroup(EditKind kind, bool mergeable) {
  history.openGroup(kind, lines.byteOffset(anchor), lines.byteOffset(caret), mergeable);
}

void TextBuffer::endGroup() { history.closeGroup(lines.byteOffset(anchor), lines.byteOffset(caret)); }

bool TextBuffer::undo() {
  commitComposition();
  if (history.undoStack.empty()) return false;
  UndoGroup group = history.popUndo();
  // Each offset holds for the text as the edits before it left it, so they are undone last to
  // first. After "ab" at 0 and "c" at 2, the "c" must go first.
  for (auto edit = group.edits.rbegin(); edit != group.edits.rend(); ++edit) {
    const TextPos start = lines.positionAtByteOffset(uint32_t(edit->offset));
    // Goes around replaceRange so that undoing records no new edit; the stored strings were
    // cleaned when they were recorded.
    applyClean({start, advancePosition(start, edit->inserted)}, edit->removed);
  }
  anchor = lines.positionAtByteOffset(uint32_t(group.anchorBefore));
  caret = lines.positionAtByteOffset(uint32_t(group.caretBefore));
  preferredX = -1;
  history.pushRedo(std::move(group));
  return true;
}

bool TextBuffer::redo() {
  commitComposition();
  if (history.redoStack.empty()) return false;
  UndoGroup group = history.popRedo();
  // Runs forward, the order in which the offsets were recorded, replacing what undo brought back
  // with the inserted text.
  for (const TextEdit& edit : group.edits) {
    const TextPos start = lines.positionAtByteOffset(uint32_t(edit.offset));
    applyClean({start, advancePosition(start, edit.removed)}, edit.inserted);
  }
  anchor = lines.positionAtByteOffset(uint32_t(group.anchorAfter));
  caret = lines.positionAtByteOffset(uint32_t(group.caretAfter));
  preferredX = -1;
  history.pushUndo(std::move(group));
  return true;
}

}  // namespace klu::code
