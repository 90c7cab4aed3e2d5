/*
 * Collects the characters above code 126 that scripts use inside string literals, as a sorted list
 * without duplicates. Each script is cut into lines for the highlighter, whose string spans are
 * then decoded from UTF-8. The highlighter's carry passes from one line to the next, so lines must
 * be fed in order.
 */
#include "ui/font/script_characters.h"

#include <algorithm>
#include <string_view>

#include "ui/code/highlighter.h"

namespace klu::font {
namespace {

// Lenient UTF-8 within one span: continuation bytes are taken unchecked as
// far as the span reaches; a stray continuation byte is skipped.
void appendCodePoints(std::string_view span, std::vector<uint32_t>& out) {
  size_t i = 0;
  while (i < span.size()) {
    const unsigned char lead = static_cast<unsigned char>(span[i++]);
    uint32_t code = lead;
    int more = 0;
    if (lead >= 0xF0) {
      more = 3, code = lead & 0x07;
    } else if (lead >= 0xE0) {
      more = 2, code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      more = 1, code = lead & 0x1F;
    } else if (lead >= 0x80) {
      continue;
    }
    // For C3 A9 the lead leaves 3, and (3 << 6) | 29 hex gives E9. A sequence cut off by the
    // span's end keeps the bits read so far.
    for (; more > 0 && i < span.size(); --more) code = (code << 6) | (static_cast<unsigned char>(span[i++]) & 0x3F);
    if (code > 126) out.push_back(code);
  }
}

}  // namespace

std::vector<uint32_t> scriptCharacters(const std::vector<std::string>& scripts) {
  std::vector<uint32_t> out;
  for (const std::string& script : scripts) {
    // Starts afresh for each script, so an unclosed string in one can't spill into the next.
    std::uint8_t carry = code::kCarryNone;
    size_t start = 0;
    while (true) {
      const size_t feed = script.find('\n', start);
      const std::string_view line =
          std::string_view(script).substr(start, feed == std::string::npos ? std::string::npos : feed - start);
      const code::LineHighlight lit = code::highlightLine(line, carry);
      for (const code::HighlightSpan& span : lit.spans) {
        if (span.kind != code::TokenKind::String || span.end <= span.start) continue;
        appendCodePoints(line.substr(size_t(span.start), size_t(span.end - span.start)), out);
      }
      carry = lit.carry;
      if (feed == std::string::npos) break;
      start = feed + 1;
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace klu::font
