/*
 * Turns source text into positioned page items: a box, line numbers in a gutter, and one item for
 * each coloured piece of code. Lines are highlighted in order, because the state left by one is
 * passed to the next, and each is then set token by token, folding onto further rows when it
 * reaches the right edge. The caller gets the y below the block.
 */
#include "ui/project_settings/code_block.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "script/highlight/highlighter.h"

namespace klu {

namespace {

void addCode(std::vector<PageItem>& items, uint8_t kind, std::string text, float x, float y, float x1, int32_t value) {
  PageItem item;
  item.kind = kind;
  item.text = std::move(text);
  item.x = x;
  item.y = y;
  item.x1 = x1;
  item.value = value;
  items.push_back(std::move(item));
}

// Not the middle of a UTF-8 sequence.
bool cutsHere(std::string_view text, size_t at) { return at >= text.size() || (uint8_t(text[at]) & 0xC0) != 0x80; }

}  // namespace

unsigned countTextLines(const std::string& text) {
  if (text.empty()) return 0;
  unsigned feeds = 0;
  for (char c : text) feeds += c == '\n';
  // A final newline ends the last line and doesn't open another: "a\nb\n" has two feeds and counts
  // 2 + 1 - 1 = 2.
  return feeds + 1 - (text.back() == '\n' ? 1 : 0);
}

float layoutCodeBlock(std::vector<PageItem>& items, const Painter& painter, FontSpec font, const std::string& text,
                      float x0, float x1, float y, unsigned maxLines) {
  const TextMetrics ag = painter.measureString(font, "Ag");
  const float a = ag.ascent, h = std::ceil(ag.ascent + ag.descent + 4);
  const float c = painter.measureString(font, " ").width;
  const unsigned lines = countTextLines(text);
  const unsigned shown = std::min(lines, maxLines);
  char number[16];
  std::snprintf(number, sizeof number, "%u", lines);
  // Sized for the full line count, not just the lines shown, so maxLines doesn't move the code
  // sideways.
  const float gutter = std::ceil(painter.measureString(font, number).width) + 16;
  const float u0 = x0 + gutter, r = x1 - 8;
  const size_t box = items.size();
  addCode(items, kPageBadge, "", x0, y, x1, 4);
  // Held by index because later additions can move the vector's storage; the bottom is set after
  // the last row.
  items[box].y1 = y;
  float t = y + 6;
  const float middle = u0 + (r - x0 - gutter) / 2;
  uint8_t carry = code::kCarryNone;
  size_t start = 0;
  for (unsigned k = 1; k <= shown; ++k) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    float b = t + a + 2;
    std::snprintf(number, sizeof number, "%u", k);
    addCode(items, kPageTinted, number, u0 - 8 - std::ceil(painter.measureString(font, number).width), b, u0, 1);
    code::LineHighlight lit = code::highlightLine(line, carry);
    code::classifyIdentifiers(line, lit.spans);
    carry = lit.carry;
    size_t blanks = 0;
    while (blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t')) ++blanks;
    // Folded rows start four blanks deeper than their line, so 8 leading blanks give u0 + 12c.
    // Past the middle they fall back to u0 + 4c, which keeps room for code.
    float indent = u0 + float(blanks + 4) * c;
    if (indent > middle) indent = u0 + 4 * c;
    float x = u0;
    bool placed = false;
    for (const code::HighlightSpan& span : lit.spans) {
      std::string_view piece = line.substr(size_t(span.start), size_t(span.end - span.start));
      float w = painter.measureText(font, piece.data(), uint32_t(piece.size())).width;
      if (span.kind == code::TokenKind::Space) {
        x += w;
        continue;
      }
      // A line's first token never moves down, as that would leave its number beside an empty row.
      if (x + w > r && placed) {
        t += h;
        b = t + a + 2;
        x = indent;
      }
      while (x + w > r && piece.size() >= 2) {
        // The whole piece is too wide, so the search starts one byte shorter. At least one byte is
        // taken each time, so the loop ends. With room for 40 equal characters and an indent of 4,
        // a token of 100 splits into 40, 36 and 24.
        size_t cut = piece.size() - 1;
        while (cut > 1) {
          if (cutsHere(piece, cut) && x + painter.measureText(font, piece.data(), uint32_t(cut)).width <= r) break;
          --cut;
        }
        while (cut > 1 && !cutsHere(piece, cut)) --cut;
        addCode(items, kPageCode, std::string(piece.substr(0, cut)), x, b, r, int32_t(span.kind));
        piece.remove_prefix(cut);
        w = painter.measureText(font, piece.data(), uint32_t(piece.size())).width;
        t += h;
        b = t + a + 2;
        x = indent;
      }
      addCode(items, kPageCode, std::string(piece), x, b, r, int32_t(span.kind));
      x += w;
      placed = true;
    }
    t += h;
  }
  items[box].y1 = t + 6;
  return t + 6;
}

}  // namespace klu
