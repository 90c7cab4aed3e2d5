/*
 * Offsets are first turned into byte positions, the text is cut there, and the pieces are measured
 * by counting characters or UTF-16 units. A negative offset counts as 0, except as the end of a
 * range.
 */
#include "shells/platform/access/atspi_text.h"

#include <algorithm>

#include "support/text/text_lines.h"

namespace klshell {

int characterCount(std::string_view text) {
  int n = 0;
  // Bytes of the form 10xxxxxx continue a character, so a two-byte é adds 1.
  for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
  return n;
}

std::string charactersOf(std::string_view text, int start, int end) {
  const int count = characterCount(text);
  if (end < 0 || end > count) end = count;
  // The end is settled first, so a start past it gives an empty string.
  start = std::clamp(start, 0, end);
  const size_t a = klu::code::byteOffsetOfCharacters(text, start), b = klu::code::byteOffsetOfCharacters(text, end);
  return std::string(text.substr(a, b - a));
}

std::string lineAt(std::string_view text, int offset, int* start, int* end) {
  const size_t at = klu::code::byteOffsetOfCharacters(text, std::max(offset, 0));
  // Searching from before `at` keeps a line break with the line it ends: in "ab\ncd", offset 2
  // gives "ab\n" with bounds 0 and 3.
  size_t first = at == 0 ? 0 : text.rfind('\n', at - 1);
  first = first == std::string_view::npos || at == 0 ? 0 : first + 1;
  size_t last = text.find('\n', at);
  last = last == std::string_view::npos ? text.size() : last + 1;
  *start = characterCount(text.substr(0, first));
  *end = *start + characterCount(text.substr(first, last - first));
  return std::string(text.substr(first, last - first));
}

int charactersAtUtf16(std::string_view text, int utf16Offset) {
  const size_t byte = klu::code::byteOffsetOfUtf16Column(text, uint32_t(std::max(utf16Offset, 0)));
  return characterCount(text.substr(0, byte));
}

int utf16AtCharacters(std::string_view text, int characters) {
  const size_t byte = klu::code::byteOffsetOfCharacters(text, std::max(characters, 0));
  return klu::code::utf16Length(text.substr(0, byte));
}

}  // namespace klshell
