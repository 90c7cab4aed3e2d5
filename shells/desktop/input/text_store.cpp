/*
 * Turns input method events into edits of the focused field. Text is first stripped of control
 * characters; a composition is then bounded and its cursor converted from code points to UTF-16
 * units. composing_ records that the input method opened a composition, and the field's own state
 * is asked as well, since it may have closed the composition itself.
 */
#include "shells/desktop/input/text_store.h"

#include <algorithm>

#include "support/text/text_lines.h"

namespace klshell {
namespace {

using klu::code::byteOffsetOfCharacters;
using klu::code::nextClusterBoundary;
using klu::code::utf16Length;

// UTF-16 units of the first `count` code points of the text.
int32_t unitsOfCharacters(std::string_view text, int32_t count) {
  return utf16Length(text.substr(0, byteOffsetOfCharacters(text, std::max(count, 0))));
}

// Control characters are the window's keys, not text.
std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes of multi-byte UTF-8 characters are all 128 or above, so they pass untouched.
    if (u >= 32 && u != 127) out.push_back(c);
  }
  return out;
}

}  // namespace

std::string_view boundComposition(std::string_view text, int32_t maxUnits) {
  size_t end = 0;
  int32_t units = 0;
  while (end < text.size()) {
    const size_t next = nextClusterBoundary(text, end);
    if (next <= end) break;
    const int32_t more = utf16Length(text.substr(end, next - end));
    // With a limit of 3, "a", a two-unit emoji and "b" count 1, 3 and 4, so the cut falls before
    // "b".
    if (units + more > maxUnits) break;
    units += more;
    end = next;
  }
  return text.substr(0, end);
}

void TextStore::editing(std::string_view raw, int32_t cursor, int32_t selected) {
  if (!client_) return;
  const std::string cleaned = printable(raw);
  const std::string_view text = boundComposition(cleaned, kMaxCompositionUnits);
  if (text.empty()) {
    // Cancelled: the marked text goes and the field is as it was before.
    if (composing_ && client_->state().composing) {
      client_->setComposition("", 0, 0);
      if (client_->state().composing) client_->endComposition();
    }
    composing_ = false;
    return;
  }
  const int32_t units = utf16Length(text);
  // For a two-unit emoji followed by "a", cursor 1 and selection 1 give start 2 and end 3. The
  // clamp covers a cursor beyond the bounded text.
  const int32_t start = std::min(unitsOfCharacters(text, cursor), units);
  const int32_t end = std::min(unitsOfCharacters(text, cursor + std::max(selected, 0)), units);
  composing_ = true;
  client_->setComposition(text, start, end - start);
}

void TextStore::input(std::string_view raw) {
  if (!client_) return;
  const std::string text = printable(raw);
  if (composing_ && client_->state().composing) {
    // The committed text takes the composition's place and stays there.
    if (!text.empty()) client_->setComposition(text, utf16Length(text), 0);
    if (client_->state().composing) client_->endComposition();
    composing_ = false;
    return;
  }
  composing_ = false;
  // Reached without an open composition, as for plain typing.
  if (!text.empty()) client_->insertText(text);
}

void TextStore::endComposition() {
  if (!client_) return;
  if (composing_ && client_->state().composing) client_->endComposition();
  composing_ = false;
}

}  // namespace klshell
