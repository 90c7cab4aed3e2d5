/*
 * Keeps one line of editable text on a text buffer, turns keys, typed text and presses into edits
 * of it, and draws the result into a command list. The buffer does the moving, selecting and
 * undoing; the code here keeps the text to a single line and converts between byte offsets and
 * horizontal positions by measuring prefixes. Committing, leaving and cancelling change nothing in
 * the box: the caller acts on the returned result. A press and the drawing need the same style and
 * measure, or the caret lands away from the character that was pressed.
 */
#include "shells/desktop/window/inline_edit_box.h"

#include "ui/view/event.h"

namespace klshell {

EditBoxMetrics editBoxMetrics(bool touch) { return touch ? EditBoxMetrics{16, 12} : EditBoxMetrics{13, 8}; }

InlineEditBox::InlineEditBox(const std::string& text, float x, float y, float width, float height, bool touch)
    : metrics_(editBoxMetrics(touch)) {
  buffer_.closeBrackets = false;
  std::string line = text;
  // Each break byte becomes one space, so the length stays the same: "a\r\nb" turns into "a", two
  // spaces and "b".
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  buffer_.setText(line);
  // With the whole text selected, the first typed text replaces the old value.
  buffer_.selectAll();
  place(x, y, width, height);
}

void InlineEditBox::place(float x, float y, float width, float height) {
  // The inset comes off both sides: a view at x 10, 100 wide, with inset 8 gives x_ 18 and width_
  // 84.
  x_ = x + metrics_.inset;
  y_ = y;
  width_ = width - 2 * metrics_.inset;
  height_ = height;
}

bool InlineEditBox::moveTo(float x, float y, float width, float height) {
  float oldX = x_, oldY = y_;
  place(x, y, width, height);
  // A change of size alone is stored but still returns false.
  return oldX != x_ || oldY != y_;
}

bool InlineEditBox::contains(float x, float y) const {
  // The field: the box's rectangle widened back by its inset.
  return x >= x_ - metrics_.inset && x < x_ + width_ + metrics_.inset && y >= y_ && y < y_ + height_;
}

void InlineEditBox::pressAt(float x, uint32_t style, const klu::TextMeasure& measure) {
  const std::string whole = text();
  const klu::FontSpec font = klu::makeFont(metrics_.fontSize, style);
  size_t best = 0;
  float bestDistance = 1e30f;
  // Runs up to and including the end of the text, so a press past the last character finds the end
  // and an empty text gives 0.
  for (size_t offset = 0; offset <= whole.size(); ++offset) {
    // Only the first byte of a character is a boundary.
    if (offset < whole.size() && (static_cast<unsigned char>(whole[offset]) & 0xC0) == 0x80) continue;
    const float at = x_ + klu::measureText(measure, font, whole.c_str(), uint32_t(offset)).width;
    const float distance = at > x ? at - x : x - at;
    // The strict comparison keeps the earlier boundary on a tie: with boundaries at 0 and 10, a
    // press at 5 picks 0.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = offset;
    }
  }
  buffer_.moveCaret({0, int32_t(best)}, false);
}

std::string InlineEditBox::text() const { return buffer_.lines.text(); }

void InlineEditBox::type(const std::string& utf8) {
  std::string line = utf8;
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  // Empty input leaves the selection as it is instead of replacing it with nothing.
  if (!line.empty()) buffer_.replaceSelection(line);
}

InlineEditBox::KeyResult InlineEditBox::key(int keyCode, int character, unsigned modifiers) {
  const bool shift = (modifiers & klu::kModShift) != 0;
  const bool primary = (modifiers & klu::kModPrimary) != 0;
  // Compared again at the end to tell an edit from a mere caret move.
  const uint64_t before = buffer_.revision;
  switch (keyCode) {
    case klu::kKeyReturn: return KeyResult::commit;
    case klu::kKeyTab: return KeyResult::leave;
    case klu::kKeyEscape: return KeyResult::cancel;
    case klu::kKeyLeft: primary ? buffer_.moveWordLeft(shift) : buffer_.moveLeft(shift); break;
    case klu::kKeyRight: primary ? buffer_.moveWordRight(shift) : buffer_.moveRight(shift); break;
    case klu::kKeyHome: buffer_.moveLineStart(shift); break;
    case klu::kKeyEnd: buffer_.moveLineEnd(shift); break;
    case klu::kKeyBackspace: primary ? buffer_.deleteWordBackward() : buffer_.backspace(); break;
    case klu::kKeyDelete: primary ? buffer_.deleteWordForward() : buffer_.deleteForward(); break;
    case klu::kKeyCharacter:
      if (primary && (character == 'a' || character == 'A')) {
        buffer_.selectAll();
        break;
      }
      if (primary && (character == 'z' || character == 'Z')) {
        shift ? buffer_.redo() : buffer_.undo();
        break;
      }
      // Plain characters are not inserted here; their text comes in through type().
      return KeyResult::ignored;
    default: return KeyResult::ignored;
  }
  return buffer_.revision != before ? KeyResult::changed : KeyResult::handled;
}

void InlineEditBox::draw(klu::CommandBuffer& list, bool dark, uint32_t style, const klu::TextMeasure& measure) const {
  // The colours of the system's edit control in the window's look.
  const uint32_t background = dark ? 0x0A0E0AFFu : 0xFFFFFFFFu;
  const uint32_t ink = dark ? 0xE2E8D6FFu : 0x1C2418FFu;
  const uint32_t selection = dark ? 0x3A5A8AFFu : 0xB5D3FFFFu;
  // At 13 points the box is 19.55 high, so in a view 30 high it starts 5.225 below the view's top.
  const float boxHeight = metrics_.fontSize * 1.35f + 2;
  const float top = y_ + (height_ - boxHeight) / 2;
  list.rect(x_, top, x_ + width_, top + boxHeight, 0, background);
  const std::string whole = text();
  // A column beyond the text counts as its end, so no measured prefix is longer than the string.
  auto offsetOf = [&](klu::code::TextPos p) { return size_t(p.column) <= whole.size() ? size_t(p.column) : whole.size(); };
  const size_t from = offsetOf(buffer_.selectionStart()), to = offsetOf(buffer_.selectionEnd());
  const size_t caret = offsetOf(buffer_.caret);
  const klu::FontSpec font = klu::makeFont(metrics_.fontSize, style);
  auto xAt = [&](size_t offset) { return x_ + klu::measureText(measure, font, whole.c_str(), uint32_t(offset)).width; };
  // Drawn before the text so that the ink lies on top of it.
  if (from != to) list.rect(xAt(from), top + 1, xAt(to), top + boxHeight - 1, 0, selection);
  const float baseline = top + boxHeight / 2 + metrics_.fontSize * 0.35f;
  if (!whole.empty()) list.text(x_, baseline, font, 0, whole.c_str(), ink);
  const float cx = xAt(caret);
  list.line(cx, top + 2, cx, top + boxHeight - 2, 1, ink);
}

}  // namespace klshell
