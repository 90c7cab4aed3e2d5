/*
 * Reads import statements straight from a script's lines and lists the names they bind.
 * parseImports finds a line that starts a statement, joins it with its continuation lines into one
 * string, and walks that string with an ImportCursor. The cursor's readers move its position
 * forward as they succeed and return an empty word or false when the expected text is not there,
 * which is how the lists end. Entries read before a malformed part are kept.
 */
#include "ui/code/assist/imports.h"

#include <algorithm>

#include "ui/code/code_chars.h"

namespace klu::code {

namespace {

// A statement's start line and at most this many more.
constexpr int32_t kContinuationLines = 65;

// A blank, or the backslash that carries a statement onto the next line.
bool isStatementGap(char c) { return isBlank(c) || c == '\\'; }

}  // namespace

// An alias wins, then the imported name; a plain "import a.b" binds just its first part, "a".
std::string ImportEntry::localName() const {
  if (!alias.empty()) return alias;
  if (!name.empty()) return name;
  return module.substr(0, module.find('.'));
}

void ImportCursor::skipBlanks() {
  while (position < length && isStatementGap(text[position])) ++position;
}

std::string ImportCursor::readWord() {
  const size_t start = position;
  while (position < length && isNameByte(static_cast<unsigned char>(text[position]))) ++position;
  return std::string(text + start, position - start);
}

bool ImportCursor::take(char c) {
  if (position >= length || text[position] != c) return false;
  ++position;
  return true;
}

// The whole run of name bytes is compared, so "imports" does not match "import". On failure the
// word stays unread, though the blanks before it are passed.
bool ImportCursor::matchWord(std::string_view word) {
  skipBlanks();
  const size_t start = position;
  size_t end = start;
  while (end < length && isNameByte(static_cast<unsigned char>(text[end]))) ++end;
  if (std::string_view(text + start, end - start) != word) return false;
  position = end;
  return true;
}

std::string ImportCursor::readDottedName() {
  skipBlanks();
  std::string out;
  while (take('.')) out += '.';
  while (true) {
    skipBlanks();
    // "from . import x": the relative path ends where the statement goes on.
    if (!out.empty() && out.back() == '.' && out.find_first_not_of('.') == std::string::npos) {
      // The word is only peeked at: the position goes back so that the caller can match "import"
      // itself.
      const size_t at = position;
      if (matchWord("import")) {
        position = at;
        break;
      }
    }
    const std::string part = readWord();
    if (part.empty()) break;
    out += part;
    skipBlanks();
    // Blanks around dots are skipped, so "a . b" comes out as "a.b".
    if (!take('.')) break;
    out += '.';
  }
  return out;
}

std::vector<ImportEntry> parseImports(const TextLines& lines, const std::vector<LineHighlight>& highlights) {
  std::vector<ImportEntry> out;
  const std::vector<std::string>& text = lines.lines();
  const int32_t count = lines.lineCount();
  for (int32_t i = 0; i < count; ++i) {
    // A line that begins inside a string carried over from the line above is text, not a
    // statement.
    if (i > 0 && size_t(i) <= highlights.size() && highlights[size_t(i) - 1].carry != kCarryNone) continue;
    const std::string& first = text[size_t(i)];
    const size_t indent = std::min(first.find_first_not_of(" \t"), first.size());
    const std::string_view rest = std::string_view(first).substr(indent);
    if (rest.substr(0, 7) != "import " && rest.substr(0, 5) != "from ") continue;
    // The statement runs on while a line ends in a backslash or a parenthesis is open.
    std::string joined;
    long open = 0;
    for (int32_t j = i; j < count && j <= i + kContinuationLines; ++j) {
      std::string_view part = text[size_t(j)];
      // Cut the comment first, so that brackets or a backslash in it do not count.
      part = part.substr(0, part.find('#'));
      joined.append(part);
      // The blank keeps the last word of one line from fusing with the first of the next.
      joined += ' ';
      open += long(std::count(part.begin(), part.end(), '(')) - long(std::count(part.begin(), part.end(), ')'));
      const size_t last = part.find_last_not_of(" \t");
      const bool backslash = last != std::string_view::npos && part[last] == '\\';
      // "from m import (a," leaves open at 1 and reads on; a following "b)" brings it to 0 and
      // ends the statement.
      if (!backslash && open <= 0) break;
    }
    // The cursor points into joined, which must stay unchanged while it is in use.
    ImportCursor c{joined.data() + indent, joined.size() - indent, 0};
    auto readAlias = [&c]() {
      if (!c.matchWord("as")) return std::string();
      c.skipBlanks();
      return c.readWord();
    };
    if (c.matchWord("import")) {
      while (true) {
        std::string module = c.readDottedName();
        if (module.empty()) break;
        std::string alias = readAlias();
        out.push_back({std::move(module), {}, std::move(alias), i});
        c.skipBlanks();
        if (!c.take(',')) break;
      }
    } else if (c.matchWord("from")) {
      const std::string module = c.readDottedName();
      if (module.empty() || !c.matchWord("import")) continue;
      c.skipBlanks();
      // The parenthesis is optional, so the result is ignored.
      c.take('(');
      while (true) {
        c.skipBlanks();
        std::string name = c.readWord();
        // A closing parenthesis, a trailing comma's end or a "*" gives no word and ends the list,
        // so "from m import *" adds nothing.
        if (name.empty()) break;
        std::string alias = readAlias();
        out.push_back({module, std::move(name), std::move(alias), i});
        c.skipBlanks();
        if (!c.take(',')) break;
      }
    }
  }
  return out;
}

std::vector<ImportEntry> importsOfText(std::string_view source) {
  TextLines lines;
  lines.setText(source);
  std::vector<LineHighlight> highlights;
  highlightLines(highlights, lines);
  return parseImports(lines, highlights);
}

}  // namespace klu::code
