// The text functions of the line model: UTF-8 reading, UTF-16 counts,
// grapheme-cluster steps and character classes. None of them allocates.
#include "support/text/text_lines.h"
#include "support/text/utf8.h"
#include "support/text/text_lines_clusters.h"

namespace klu::code {
namespace {

// Lies below 0x10000, so an undecodable byte counts as one UTF-16 unit.
constexpr uint32_t kReplacement = 0xFFFD;


bool inRange(uint32_t c, CodePointRange range) { return c >= range.first && c <= range.last; }

// The joiner is in the table as well, which keeps it with the character before it.
bool isExtending(uint32_t c) {
  for (CodePointRange range : kExtendingCodePoints) {
    if (inRange(c, range)) return true;
  }
  return false;
}

bool isRegionalIndicator(uint32_t c) { return inRange(c, kRegionalIndicators); }

// Start of the code point that ends just before the offset.
size_t previousCodePointStart(std::string_view text, size_t offset) {
  size_t p = offset - 1;
  while (p > 0 && isUtf8Continuation(text[p])) --p;
  return p;
}

// UTF-16 units of the character at the offset; sets its byte length.
int32_t utf16UnitsAt(std::string_view text, size_t offset, size_t* length) {
  if (static_cast<unsigned char>(text[offset]) < 0x80) {
    *length = 1;
    return 1;
  }
  // Code points above U+FFFF take a surrogate pair in UTF-16, hence two units.
  return decodeUtf8(text, offset, length) > 0xFFFF ? 2 : 1;
}

}  // namespace

std::string normalizeNewlines(std::string_view text) {
  std::string out;
  // The output is never longer than the input, so one reservation is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      // The LF of a CR LF pair is passed here so that the pair gives one break; "\r\r\n" gives
      // two, one for the lone CR and one for the pair.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// The length is set to 1 before anything else, so each early return still moves a caller's loop
// forward.
uint32_t decodeUtf8(std::string_view text, size_t offset, size_t* length) {
  *length = 1;
  if (offset >= text.size()) return kReplacement;
  const auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(text[offset + i])); };
  const uint32_t b0 = byte(0);
  if (b0 < 0x80) return b0;
  size_t extra;
  uint32_t code;
  // The lead byte's high bits tell how many continuation bytes follow; the mask keeps its payload
  // bits.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, code = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, code = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, code = b0 & 0x07;
  } else {
    return kReplacement;
  }
  // Compares with the bytes left after the lead byte. The offset is known to be inside the text
  // here, so the subtraction cannot wrap.
  if (text.size() - offset - 1 < extra) return kReplacement;
  for (size_t i = 1; i <= extra; ++i) {
    if (!isUtf8Continuation(text[offset + i])) return kReplacement;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  *length = extra + 1;
  return code;
}

int32_t utf16Length(std::string_view text) {
  int64_t units = 0;
  size_t p = 0, length;
  while (p < text.size()) {
    units += utf16UnitsAt(text, p, &length);
    p += length;
  }
  return units > INT32_MAX ? INT32_MAX : int32_t(units);
}

size_t byteOffsetOfUtf16Column(std::string_view text, uint32_t column) {
  uint64_t units = 0;
  size_t p = 0, length;
  while (p < text.size()) {
    units += uint64_t(utf16UnitsAt(text, p, &length));
    // The comparison is strict so that both halves of a surrogate pair lead to the same character.
    // With one ASCII letter before an emoji, columns 1 and 2 both give byte 1, and column 3 gives
    // byte 5.
    if (units > column) return p;
    p += length;
  }
  return text.size();
}

size_t byteOffsetOfCharacters(std::string_view text, int32_t count) {
  size_t p = 0, length;
  // A count of zero or less gives offset 0.
  for (int32_t i = 0; i < count && p < text.size(); ++i) {
    decodeUtf8(text, p, &length);
    p += length;
  }
  return p;
}

size_t nextClusterBoundary(std::string_view text, size_t offset) {
  if (offset >= text.size()) return text.size();
  size_t length;
  uint32_t base = decodeUtf8(text, offset, &length);
  size_t p = offset + length;
  bool afterJoiner = base == kZeroWidthJoiner;
  while (p < text.size()) {
    const uint32_t c = decodeUtf8(text, p, &length);
    if (afterJoiner) {
      // Whatever follows a joiner joins the cluster and becomes its base.
      base = c;
    } else if (isRegionalIndicator(base) && isRegionalIndicator(c)) {
      base = 0;  // a flag is one pair; a third indicator starts anew
    } else if (!isExtending(c)) {
      break;
    }
    // Set only after c has been judged, because it concerns the next code point. An emoji, a
    // joiner and a second emoji are one step: the joiner extends the first, and the second is
    // taken for following it.
    afterJoiner = c == kZeroWidthJoiner;
    p += length;
  }
  return p;
}

size_t previousClusterBoundary(std::string_view text, size_t offset) {
  if (offset == 0) return 0;
  if (offset > text.size()) offset = text.size();
  size_t p = previousCodePointStart(text, offset);
  size_t length;
  uint32_t c;
  while (true) {
    if (p == 0) return 0;
    c = decodeUtf8(text, p, &length);
    const size_t q = previousCodePointStart(text, p);
    // A cluster starts at p when its character neither extends the one before nor follows a
    // joiner; otherwise the search goes one character further back.
    if (!isExtending(c) && decodeUtf8(text, q, &length) != kZeroWidthJoiner) break;
    p = q;
  }
  // An indicator takes four bytes, so with fewer than four before p there is no room for a
  // partner.
  if (p > 3 && isRegionalIndicator(c)) {
    // Indicators pair up from the left, so an odd run before this one means
    // it is the second of a flag.
    size_t before = 0;
    // For four indicators in a row with the offset at their end, p is on the fourth and three come
    // before it. Three is odd, so p moves back to the third, the start of the second flag.
    for (size_t r = p; r >= 4; r -= 4) {
      if (!isRegionalIndicator(decodeUtf8(text, r - 4, &length)) || length != 4) break;
      ++before;
    }
    if (before % 2 == 1) p -= 4;
  }
  return p;
}

int charClass(uint32_t c) {
  if (c == '\t' || c == ' ' || c == 0x3000) return 1;
  if (c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 0;
  // What is left of ASCII counts as punctuation, control characters included. Beyond the listed
  // ranges everything non-ASCII falls through to word, so accented letters do not split a word.
  if (c < 0x80 || (c >= 0x3001 && c <= 0x3003) || (c >= 0xFF01 && c <= 0xFF0F)) return 2;
  return 0;
}

TextPos advancePosition(TextPos start, std::string_view text) {
  const size_t lastBreak = text.rfind('\n');
  const auto saturate = [](int64_t v) { return v > INT32_MAX ? INT32_MAX : int32_t(v); };
  if (lastBreak == std::string_view::npos) return {start.line, saturate(int64_t(start.column) + int64_t(text.size()))};
  int64_t breaks = 0;
  for (char c : text) breaks += c == '\n';
  return {saturate(start.line + breaks), saturate(int64_t(text.size() - lastBreak - 1))};
}

}  // namespace klu::code
