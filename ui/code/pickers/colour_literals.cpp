// Colour literals as text: a tuple of plain decimals from 0 to 1 read and
// written back, and the colours of a whole script counted.
#include "ui/code/pickers/colour_literals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/code/code_chars.h"
#include "ui/code/code_texts.h"

namespace klu::code {

namespace {

// Digits with at most one '.', each '.' that is not last followed by a digit,
// and a leading '.' followed by one.
bool isPlainDecimal(std::string_view s) {
  if (s.empty()) return false;
  bool point = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (isDigit(s[i])) continue;
    if (s[i] != '.' || point) return false;
    point = true;
    // Needed for "." alone: the next test would let it through, as it does the last point in "1.".
    if (i == 0 && (s.size() == 1 || !isDigit(s[1]))) return false;
    if (i + 1 < s.size() && !isDigit(s[i + 1])) return false;
  }
  return true;
}

}  // namespace

// The result is a view into the caller's text and lives only as long as that text.
std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Maps 0 to 1 onto 0 to 255, rounding halves up: 0.5 gives 127.5 and so 128. NaN is handled first,
// because it would pass both comparisons and reach the rounding.
int colourByte(float x) {
  if (std::isnan(x)) return 0;
  if (x > 1) return 255;
  return int(std::lround(double(std::max(x, 0.0f)) * 255.0));
}

uint32_t ColourTuple::packed() const {
  return uint32_t(colourByte(red)) << 24 | uint32_t(colourByte(green)) << 16 | uint32_t(colourByte(blue)) << 8 |
         uint32_t(colourByte(alpha));
}

// Reads the text in steps that each return early with ok still false. The components are stored
// only after all of them have passed, so a failed result keeps its defaults.
ColourTuple parseColourTuple(std::string_view text) {
  ColourTuple t;
  text = trimBlanks(text);
  if (text.empty() || text.front() != '(') return t;
  const bool closed = text.size() >= 2 && text.back() == ')';
  std::string_view inner = text.substr(1, text.size() - 1 - (closed ? 1 : 0));
  // An opening parenthesis with nothing after it also counts as an empty list, so a call just
  // begun is accepted; anything else needs the closing one.
  if (trimBlanks(inner).empty()) {
    t.ok = t.empty = true;
    return t;
  }
  if (!closed) return t;
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t comma = inner.find(',', start);
    parts.push_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A trailing comma after four components leaves a blank fifth part, which is dropped.
  if (parts.size() == 5 && trimBlanks(parts[4]).empty()) parts.pop_back();
  if (parts.size() != 3 && parts.size() != 4) return t;
  // With three components the alpha keeps the 1 given here.
  float values[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = trimBlanks(parts[i]);
    // Comes before the conversion, so signs, exponents and words such as "nan" don't reach strtof.
    if (part.size() > 24 || !isPlainDecimal(part)) return t;
    const float v = std::strtof(std::string(part).c_str(), nullptr);
    if (!(v >= 0 && v <= 1)) return t;
    values[i] = v;
  }
  t.red = values[0];
  t.green = values[1];
  t.blue = values[2];
  t.alpha = values[3];
  t.count = int32_t(parts.size());
  if (t.count == 4) t.alphaText = std::string(trimBlanks(parts[3]));
  t.ok = true;
  return t;
}

// Three decimals are enough to get each byte back: the rounding error of 0.0005 is about 0.13 of a
// byte step. 128 is written as 0.502, which colourByte reads as 128 again.
std::string formatColourComponent(float x) {
  // Written as a negation so that NaN becomes 0 too.
  if (!(x >= 0)) x = 0;
  if (x > 1) x = 1;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", double(x));
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Removing zeros stops at the point, so 1 goes from "1.000" over "1." to "1", and 0 keeps its
  // leading digit.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// 0xFF8000FF with an empty alphaText gives "(1, 0.502, 0)". A given alphaText is copied as it is,
// which keeps the user's own spelling.
std::string formatColourTuple(uint32_t colour, std::string_view alphaText) {
  auto part = [&](int shift) { return formatColourComponent(float((colour >> shift) & 0xFF) / 255.0f); };
  std::string out = "(" + part(24) + ", " + part(16) + ", " + part(8);
  if (!alphaText.empty()) {
    out += ", ";
    out += alphaText;
  }
  out += ')';
  return out;
}

std::string colourHex(uint32_t colour) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", unsigned(colour >> 24), unsigned(colour >> 16 & 0xFF),
                unsigned(colour >> 8 & 0xFF));
  return buffer;
}

// openParen must be the index of a "(". The literal has to close on the same line, and the first
// ")" is taken as its end, so text with nested parentheses fails to parse and is not counted.
void countColourLiteral(std::string_view text, size_t openParen, std::vector<ColourUse>& uses) {
  const size_t close = text.find(')', openParen);
  const size_t feed = text.find('\n', openParen);
  if (close == std::string_view::npos || (feed != std::string_view::npos && feed < close)) return;
  const ColourTuple t = parseColourTuple(text.substr(openParen, close + 1 - openParen));
  if (!t.ok || t.empty) return;
  const uint32_t c = t.packed();
  // Alpha is ignored here: the same colour with another alpha raises the count of the entry
  // already there.
  for (ColourUse& use : uses)
    if (sameColour(use.colour, c)) {
      ++use.count;
      return;
    }
  uses.push_back({c, 1});
}

// Looks at each "(" and works backwards from it. Two forms count: a call of Color, and a tuple
// assigned to color, fill or stroke. Counts are added to what uses already holds.
void collectColourUses(std::string_view text, std::vector<ColourUse>& uses) {
  for (size_t at = text.find('('); at != std::string_view::npos; at = text.find('(', at + 1)) {
    // The character before the word is checked so that "MyColor(" and "x.Color(" don't count as
    // this call. The test for position 5 keeps the index from going below zero.
    if (at >= 5 && text.compare(at - 5, 5, "Color") == 0 &&
        (at == 5 || !(isWordChar(text[at - 6]) || text[at - 6] == '.'))) {
      countColourLiteral(text, at, uses);
      continue;
    }
    size_t i = at;
    while (i > 0 && isBlank(text[i - 1])) --i;
    if (i == 0 || text[i - 1] != '=') continue;
    const size_t equals = i - 1;
    // Rules out comparisons and compound assignments such as "==" and "+=", where the "=" is only
    // the second character.
    if (equals > 0 && std::string_view("=!<>+-*/").find(text[equals - 1]) != std::string_view::npos) continue;
    size_t end = equals;
    while (end > 0 && isBlank(text[end - 1])) --end;
    size_t start = end;
    while (start > 0 && isWordChar(text[start - 1])) --start;
    const std::string_view name = text.substr(start, end - start);
    const bool dotted = start > 0 && text[start - 1] == '.';
    // "sprite.color = (1, 0, 0)" counts, but "shape.fill = (1, 0, 0)" does not: fill and stroke
    // count only without a point before them.
    if (name == "color" || (!dotted && (name == "fill" || name == "stroke"))) countColourLiteral(text, at, uses);
  }
}

void sortColourUses(std::vector<ColourUse>& uses) {
  // The stable sort is what keeps equal counts in order of appearance.
  std::stable_sort(uses.begin(), uses.end(), [](const ColourUse& a, const ColourUse& b) { return a.count > b.count; });
}

std::string paletteColourName(std::string_view paletteId, unsigned index) {
  static const char* const names[16] = {"ink",   "shadow", "forest", "grass", "lime", "bone",  "stone", "slate",
                                        "night", "sky",    "tan",    "wood",  "ember", "gold", "skin",  "umber"};
  // The index is checked before the table is read, which has just 16 entries.
  if (paletteId != "kelto16" || index > 15) return "";
  return codeText(names[index]);
}

}  // namespace klu::code
