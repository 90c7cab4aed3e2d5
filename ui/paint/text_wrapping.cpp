/*
 * Breaks text into lines or shortens it until its measured width fits. The core is one greedy walk
 * over the text that writes byte ranges into the caller's arrays and copies nothing, so a range is
 * only good while the text lives. The line-limited wrap turns those ranges into strings and
 * shortens the last one when text is left over, while the painter draws them directly. Lists are
 * wrapped separately, by whole items.
 */
#include "ui/paint/text_wrapping.h"

#include <cstring>
#include <string_view>

#include "support/text/utf8.h"
#include "ui/text/word_end.h"
#include "ui/theme/theme_colours.h"

namespace klu {

namespace {

constexpr unsigned kMaxFitLines = 16;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kItemSeparator = " \xC2\xB7 ";

float widthOf(const Painter& p, FontSpec font, std::string_view s) {
  return p.measureText(font, s.data(), static_cast<uint32_t>(s.size())).width;
}

}  // namespace

unsigned wrapLines(const Painter& p, FontSpec font, const char* text, float maxWidth, uint32_t* starts,
                   uint32_t* lengths, unsigned maxLines) {
  if (!text || maxLines == 0) return 0;
  const uint32_t n = static_cast<uint32_t>(std::strlen(text));
  unsigned count = 0;
  uint32_t lineStart = 0, lineEnd = 0, pos = 0;
  bool empty = true;
  // Every emit that doesn't return at once is followed by a check against maxLines, so there is
  // room in both arrays whenever this runs.
  auto emit = [&](uint32_t end) {
    starts[count] = lineStart;
    lengths[count] = end - lineStart;
    ++count;
  };
  while (true) {
    if (pos >= n) {
      // A line is still open here, so an empty text gives one line of length 0, and "ab\n" gives
      // (0, 2) and (3, 0).
      emit(n);
      return count;
    }
    uint32_t at = pos;
    while (at < n && text[at] == ' ') ++at;
    if (at >= n) {
      emit(n);
      return count;
    }
    if (text[at] == '\n') {
      emit(at);
      if (count == maxLines) return count;
      lineStart = pos = at + 1;
      empty = true;
      continue;
    }
    uint32_t end = wordEnd(text, at);
    // The first word of a line is taken whatever its width; otherwise a word wider than maxWidth
    // would be refused line after line.
    if (empty || p.measureText(font, text + lineStart, end - lineStart).width <= maxWidth) {
      empty = false;
      lineEnd = pos = end;
      continue;
    }
    emit(lineEnd);
    if (count == maxLines) return count;
    // Blanks at the break belong to neither line: when "aa bb cc" breaks before "cc", the ranges
    // are (0, 5) and (6, 2).
    lineStart = pos = at;
    empty = true;
  }
}

const char* ellipsize(const Painter& p, FontSpec font, const char* text, float maxWidth, char* buffer, unsigned size) {
  if (size == 0) return "";
  if (!text) text = "";
  size_t n = std::strlen(text);
  if (n > size - 1) {
    n = size - 1;
    while (n > 0 && isUtf8Continuation(text[n])) --n;  // cut before a whole character
  }
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  if (widthOf(p, font, std::string_view(buffer, n)) <= maxWidth) return buffer;
  size_t end = n;
  while (end > 0) {
    --end;
    while (end > 0 && isUtf8Continuation(text[end])) --end;
    size_t prefix = end;
    while (prefix > 0 && text[prefix - 1] == ' ') --prefix;
    // The ellipsis needs three bytes and the terminator one, so a buffer of 8 holds a prefix of at
    // most 4.
    if (prefix + 4 > size) continue;
    std::memcpy(buffer, text, prefix);
    std::memcpy(buffer + prefix, kEllipsis.data(), kEllipsis.size());
    buffer[prefix + 3] = '\0';
    if (widthOf(p, font, std::string_view(buffer, prefix + 3)) <= maxWidth) return buffer;
  }
  if (size >= 4) {
    // The fourth byte is the literal's own terminator. The ellipsis is returned here even when it
    // is wider than maxWidth.
    std::memcpy(buffer, kEllipsis.data(), 4);
    return buffer;
  }
  // No room for the ellipsis itself: the buffer keeps an empty text.
  buffer[0] = '\0';
  return buffer;
}

std::vector<std::string> wrapAndFit(const Painter& p, FontSpec font, const char* text, float maxWidth,
                                    unsigned maxLines) {
  std::vector<std::string> lines;
  if (!text || !*text || maxLines == 0) return lines;
  uint32_t starts[kMaxFitLines], lengths[kMaxFitLines];
  unsigned found = wrapLines(p, font, text, maxWidth, starts, lengths, kMaxFitLines);
  unsigned keep = std::min(std::min(maxLines, kMaxFitLines), found);
  for (unsigned i = 0; i < keep; ++i) lines.emplace_back(text + starts[i], lengths[i]);
  size_t n = std::strlen(text);
  // A wrap that used all kMaxFitLines may have stopped early, which shows when its last range ends
  // before the text does.
  bool cutShort = found > keep || (found == kMaxFitLines && starts[found - 1] + lengths[found - 1] != n);
  if (cutShort && keep > 0) {
    char buffer[512];
    lines.back() = ellipsize(p, font, text + starts[keep - 1], maxWidth, buffer, sizeof buffer);
  }
  return lines;
}

std::vector<std::string> wrapSeparated(const Painter& p, FontSpec font, const char* text, float maxWidth) {
  std::string_view all(text ? text : "");
  if (widthOf(p, font, all) <= maxWidth) return {std::string(all)};
  std::vector<std::string> lines;
  bool first = true;
  while (true) {
    size_t cut = all.find(kItemSeparator);
    std::string_view item = all.substr(0, cut);
    std::string joined = first ? std::string() : lines.back() + std::string(kItemSeparator) + std::string(item);
    // An item wider than maxWidth gets its own line uncut. The separator is dropped at a break: "A
    // · B · C" can become "A · B" and "C".
    if (first || widthOf(p, font, joined) > maxWidth) {
      lines.emplace_back(item);
    } else {
      lines.back() = joined;
    }
    first = false;
    if (cut == std::string_view::npos) break;
    all.remove_prefix(cut + kItemSeparator.size());
  }
  return lines;
}

unsigned Painter::wrappedText(FontSpec font, float x, float y, float maxWidth, const char* text, uint32_t colour) {
  if (!text) return 0;
  if (measureString(font, text).width <= maxWidth) {
    list->text(x, y, font, kDrawCentreX, text, colour);
    return 1;
  }
  uint32_t starts[2], lengths[2];
  unsigned count = wrapLines(*this, font, text, maxWidth, starts, lengths, 2);
  TextMetrics ag = measureString(font, "Ag");
  float pitch = ag.ascent + ag.descent + 1;
  for (unsigned i = 0; i < count; ++i) {
    // y is the last line's baseline: of two lines, the first goes to y - pitch and the second to
    // y.
    float baseline = y - pitch * static_cast<float>(count - 1 - i);
    list->textN(x, baseline, fontStyle(font), fontSize(font), kDrawCentreX, text + starts[i], lengths[i], colour);
  }
  return count;
}

}  // namespace klu
