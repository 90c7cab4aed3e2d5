#include "ui/text/word_end.h"

#include <cstring>
#include <string_view>

#include "support/text/utf8.h"

namespace klu {

namespace {

bool isCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters that never start a line: closing punctuation, iteration marks,
// small kana and the prolonged sound mark.
constexpr std::u32string_view kNoBreakBefore =
    U"、。々〉》」』】〕ぁぃぅぇぉっゃゅょァィゥェォッャュョ・ー"
    U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F!),.:;?]}\u2019\u201D\u2026";
// Characters that never end a line: opening brackets and quotes.
constexpr std::u32string_view kNoBreakAfter = U"\u3008\u300A\u300C\u300E\u3010\u3014\uFF08\u201C([{\u2018";

bool endsRun(char byte) { return byte == '\0' || byte == '\n' || byte == ' '; }

}  // namespace

unsigned wordEnd(const char* text, unsigned pos) {
  if (!text || endsRun(text[pos])) return pos;
  size_t size = pos + std::strlen(text + pos);
  char32_t previous = 0;
  bool first = true;
  while (!endsRun(text[pos])) {
    Utf8Char c = decodeUtf8(text + pos, size - pos);
    if (!c.valid) c.length = 1;  // a broken sequence counts one byte at a time
    if (!first && (isCjk(previous) || isCjk(c.code)) && kNoBreakBefore.find(c.code) == std::u32string_view::npos &&
        kNoBreakAfter.find(previous) == std::u32string_view::npos) {
      return pos;
    }
    first = false;
    previous = c.code;
    pos += c.length;
  }
  return pos;
}

}  // namespace klu
