// Marked text from an input method: it lives in the lines like typed text
// and is highlighted and laid out, but only the commit becomes an undo step,
// replacing what was selected when the composition began.
#include "ui/code/text_buffer.h"

#include <algorithm>

namespace klu::code {

void TextBuffer::setMarkedText(std::string_view text, uint32_t selectionStart, uint32_t selectionLength) {
  const std::string marked = cleanInsertedText(text);
  if (!composing) {
    if (marked.empty()) return;
    history.breakMerge = true;
    // Taken before the lines change: the undo step is recorded only at the end of the composition,
    // yet must hold where caret and anchor were before it.
    anchorOffsetBeforeMarking = lines.byteOffset(anchor);
    caretOffsetBeforeMarking = lines.byteOffset(caret);
    replacedText = selectedText();
    // The parameter hides the method of the same name, hence the qualified call.
    const TextPos start = TextBuffer::selectionStart();
    markedRange = {start, applyClean({anchor, caret}, marked)};
    composing = true;
  } else {
    markedRange.start = lines.clampPosition(markedRange.start);
    markedRange.end = applyClean(markedRange, marked);
  }
  const uint32_t units = uint32_t(utf16Length(marked));
  markedSelectionStart = int32_t(std::min(units, selectionStart));
  // Subtracting first keeps the sum within the text and free of overflow: with 3 units, a start of
  // 1 and a length of 10 give 2.
  markedSelectionLength = int32_t(std::min(units - uint32_t(markedSelectionStart), selectionLength));
  const TextRange selection = markedSelection();
  anchor = selection.start;
  caret = selection.end;
  preferredX = -1;
  // Emptied marked text ends the composition; a step is recorded only if it had replaced a
  // selection.
  if (marked.empty()) {
    caret = anchor = markedRange.start;
    endMarkedText();
  }
}

TextRange TextBuffer::markedSelection() const {
  TextRange range = markedRange;
  const std::string marked = lines.textInRange(range);
  // Units become bytes, then positions: for "é", unit 1 is byte 2. advancePosition also carries
  // over line breaks in the marked text.
  const size_t b1 = byteOffsetOfUtf16Column(marked, uint32_t(markedSelectionStart));
  const size_t b2 = byteOffsetOfUtf16Column(marked, uint32_t(markedSelectionStart + markedSelectionLength));
  const std::string_view view(marked);
  return {advancePosition(range.start, view.substr(0, b1)), advancePosition(range.start, view.substr(0, b2))};
}

void TextBuffer::unmarkText() { endMarkedText(); }

// Leaves caret and anchor alone, so callers place them first.
void TextBuffer::endMarkedText() {
  if (!composing) return;
  composing = false;
  TextRange range = markedRange;
  std::string marked = lines.textInRange(range);
  if (!marked.empty() || !replacedText.empty()) {
    history.openGroup(EditKind::Composition, anchorOffsetBeforeMarking, caretOffsetBeforeMarking, false);
    // The lines already hold the marked text, so the edit is only recorded, not applied.
    history.record(TextEdit{lines.byteOffset(range.start), replacedText, std::move(marked)});
    history.closeGroup(lines.byteOffset(anchor), lines.byteOffset(caret));
    history.breakMerge = true;
  }
  replacedText.clear();
}

}  // namespace klu::code
