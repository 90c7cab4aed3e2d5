/*
 * Collects the characters above '~' from string literals in a list of scripts. Each script is cut
 * into lines that go to the highlighter in order, with the carry of one line passed to the next,
 * so a literal running over a line break is still recognised; every script starts with a fresh
 * carry. String spans are decoded into one shared list, which is sorted and stripped of repeats at
 * the end.
 */
#include "project/font/script_characters.h"

#include <algorithm>
#include <string_view>

#include "support/text/utf8.h"
#include "script/highlight/highlighter.h"

namespace klu::font {
namespace {

void appendCodePoints(std::string_view span, std::vector<uint32_t>& out) {
  const char* p = span.data();
  const char* end = p + span.size();
  while (p < end) {
    bool stray = false;
    const char32_t code = decodeLenientUtf8(p, end, &stray);
    // Stray bytes are dropped rather than requested as characters.
    if (!stray && code > 126) out.push_back(uint32_t(code));
  }
}

}  // namespace

std::vector<uint32_t> scriptCharacters(const std::vector<std::string>& scripts) {
  std::vector<uint32_t> out;
  for (const std::string& script : scripts) {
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
