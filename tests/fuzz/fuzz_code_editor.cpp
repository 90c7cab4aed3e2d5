// The code editor's text buffer driven by arbitrary input: the bytes before
// the first NUL are the file's text, the rest a run of commands, moves and
// compositions, each a command byte with its text or position after it.
// The caret never sits inside a character, the text is always UTF-8, and
// undoing everything returns to the text the file opened as.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/utf8.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/code/find_state.h"
#include "ui/code/text_buffer.h"

namespace {

// Turns the command bytes into operands, shrinking `rest` from the front. Once the input runs out,
// `byte()` gives 0, so a last command cut short still runs, with an empty text or position {0, 0}.
struct Reader {
  std::string_view rest;
  uint8_t byte() {
    if (rest.empty()) return 0;
    const uint8_t b = uint8_t(rest[0]);
    rest.remove_prefix(1);
    return b;
  }
  // Up to eight bytes of text.
  std::string_view text() {
    const size_t n = std::min<size_t>(byte() % 9, rest.size());
    const std::string_view t = rest.substr(0, n);
    rest.remove_prefix(n);
    return t;
  }
  // The braces fix the order of reading: line first, then column. Each is signed, from -128 to
  // 127, so byte 0xFF becomes -1 and the buffer also meets positions before the text's start.
  klu::code::TextPos pos() { return {int8_t(byte()), int8_t(byte())}; }
};

// Clamping must leave caret and anchor where they are, so both are real positions. Highlights and
// layout run parallel to the lines, one entry each, and an edit that updates only one of them
// stops here.
void check(const klu::code::TextBuffer& b) {
  if (b.lines.clampPosition(b.caret) != b.caret || b.lines.clampPosition(b.anchor) != b.anchor) abort();
  if (b.highlights.size() != b.lines.lines().size() || b.layout.lines.size() != b.lines.lines().size()) abort();
  for (const std::string& line : b.lines.lines()) {
    if (!klu::isValidUtf8(line)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [file, commands] = kelto_fuzz::twoTexts(data, size);
  klu::code::TextBuffer b;
  b.setText(file);
  // Taken from the buffer, not from `file`, so a change `setText` itself makes to the bytes
  // doesn't count as a failed undo.
  const std::string start = b.lines.text();
  klu::code::FindState find;
  Reader in{commands};
  for (int steps = 0; !in.rest.empty() && steps < 400; ++steps) {
    const uint8_t op = in.byte();
    // The top bit goes with the command number: 16 moves the caret, while 146 (5 * 26 + 16) has
    // bit 0x80 set and extends the selection.
    const bool extend = op & 0x80;
    switch (op % 26) {
      case 0: b.insertText(in.text()); break;
      case 1: b.insertNewline(); break;
      case 2: b.insertTab(); break;
      case 3: b.outdent(); break;
      case 4: b.toggleLineComment(); break;
      case 5: b.backspace(); break;
      case 6: b.deleteForward(); break;
      case 7: b.deleteWordBackward(); break;
      case 8: b.deleteWordForward(); break;
      case 9: b.deleteToLineStart(); break;
      case 10: b.replaceSelection(in.text()); break;
      case 11: {
        const klu::code::TextPos a = in.pos(), c = in.pos();
        // The two ranges share `c`, so they touch, and nothing sorts their ends: a range may run
        // backwards or be empty.
        b.replaceRanges({{a, c}, {c, in.pos()}}, in.text());
        break;
      }
      case 12: {
        const klu::code::TextPos a = in.pos(), c = in.pos();
        b.replaceWithPickerValue({a, c}, in.text(), extend);
        break;
      }
      case 13: b.cancelPickerEdit(); break;
      case 14: b.undo(); break;
      case 15: b.redo(); break;
      case 16: b.moveCaret(in.pos(), extend); break;
      case 17: {
        const klu::code::TextPos a = in.pos();
        b.select(a, in.pos());
        break;
      }
      case 18: b.selectWord(in.pos()); break;
      case 19: b.moveWordLeft(extend); b.moveLeft(extend); break;
      case 20: b.moveWordRight(extend); b.moveRight(extend); break;
      case 21: b.moveUp(extend, int8_t(in.byte())); b.moveLineStart(extend); break;
      case 22: b.moveDown(extend, int8_t(in.byte())); b.moveLineEnd(extend); break;
      case 23: {
        const std::string_view t = in.text();
        b.setMarkedText(t, in.byte(), in.byte());
        break;
      }
      case 24: b.unmarkText(); break;
      // Only remainder 25 lands here, and the higher bits choose the variant: 25 replaces the
      // current match, 51 has bit 0x20 and replaces all.
      default: {
        find.matchCase = extend;
        find.wholeWords = op & 0x40;
        find.setQuery(b, in.text());
        find.replacement = std::string(in.text());
        if (op & 0x20) {
          find.replaceAll(b);
        } else {
          find.replaceCurrent(b);
        }
        break;
      }
    }
    check(b);
  }
  // A composition still open already counts in the text, so ending it must change nothing.
  const std::string end = b.lines.text();
  b.unmarkText();
  const std::string committed = b.lines.text();
  if (committed != end) abort();
  // Read before undoing starts. A history at its limit may have dropped its oldest groups, and
  // then the opening text can't be demanded back.
  const bool whole = b.history.undoStack.size() < klu::code::kMaxUndoGroups;
  while (b.undo()) check(b);
  if (whole && b.lines.text() != start) abort();
  return 0;
}
