// Front matter, flag sections, a document's plain text, anchor slugs and the
// line helpers of the Markdown block reader.
#include "support/markdown/markdown_text.h"


namespace klu {

namespace {

// A value in matching double or single quotes loses them.
std::string_view unquote(std::string_view value) {
  // Without the size check a lone quote character would count as both ends and be lost.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

// Accepts rows such as "|---|:-:|". At least one dash is required, so "| |" is refused, but no
// pipe is, so a plain "---" passes as well.
bool isDelimiterRow(std::string_view line) {
  const std::string_view text = trimLine(line);
  if (text.empty() || text.find('-') == std::string_view::npos) return false;
  return text.find_first_not_of(" \t-:|") == std::string_view::npos;
}

// The cells are views into the given line and must not outlive its text. "| a | b |" gives "a" and
// "b", and an empty line gives one empty cell.
std::vector<std::string_view> splitTableRow(std::string_view line) {
  std::string_view row = trimLine(line);
  if (!row.empty() && row.front() == '|') row.remove_prefix(1);
  // A closing pipe after a backslash belongs to the last cell's text, so it stays.
  if (!row.empty() && row.back() == '|' && !(row.size() >= 2 && row[row.size() - 2] == '\\'))
    row.remove_suffix(1);
  std::vector<std::string_view> cells;
  bool inCode = false;
  size_t start = 0;
  size_t i = 0;
  while (i < row.size()) {
    const char c = row[i];
    // A backslash and the character after it are passed over together, so an escaped pipe does not
    // split and an escaped backtick does not open code. Both characters stay in the cell.
    if (c == '\\') {
      i += 2;
      continue;
    }
    // An unclosed backtick leaves inCode set, and the rest of the row becomes one cell.
    if (c == '`') inCode = !inCode;
    if (c == '|' && !inCode) {
      cells.push_back(trimLine(row.substr(start, i - start)));
      start = i + 1;
    }
    ++i;
  }
  cells.push_back(trimLine(row.substr(std::min(start, row.size()))));
  return cells;
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole. Other punctuation is
// dropped but the spaces around it are not: "Set up & Run" becomes "set-up--run". Equal headings
// give equal slugs.
std::string markdownSlug(std::string_view text) {
  std::string slug;
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || c == '-' || c == '_')
      slug += c;
    else if (b >= 'A' && b <= 'Z')
      slug += static_cast<char>(b - 'A' + 'a');
    else if (c == ' ')
      slug += '-';
  }
  return slug;
}

std::string markdownFrontMatter(std::string_view text, const char* key, std::string_view* body) {
  // Set before any check, so a text without complete front matter comes back whole as the body.
  if (body) *body = text;
  const size_t firstEnd = text.find('\n');
  if (!text.starts_with("---") || firstEnd == std::string_view::npos ||
      trimLine(text.substr(0, firstEnd)) != "---" || firstEnd + 1 >= text.size())
    return {};
  const std::string_view name = key ? key : "";
  std::string_view value;
  size_t start = firstEnd + 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (trimLine(line) == "---") {
      // The value counts only once the closing line is reached. When that line ends the text
      // without a newline, nothing is left for the body.
      if (body) *body = last ? std::string_view() : text.substr(end + 1);
      return std::string(value);
    }
    // The key must start the line and the colon must follow it at once, so "title" matches neither
    // "titles:" nor an indented "title:". The strict size test keeps the index in range. A
    // repeated key takes its last value.
    if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
      std::string_view rest = line.substr(name.size() + 1);
      rest = trimLine(rest);
      value = unquote(rest);
    }
    start = end + 1;
  }
  return {};
}

bool flagEnabled(std::string_view flag) { return flag != "net"; }

// Open sections form a stack, and a line is kept only while none of them is off. An "on" section
// nested in an "off" one therefore stays hidden. A section that is never closed runs to the end of
// the text.
std::string filterFlaggedText(std::string_view text,
                              const std::function<bool(std::string_view)>& enabled) {
  constexpr std::string_view kOpen = "<!-- flag:";
  constexpr std::string_view kOpenEnd = " -->";
  std::string out;
  std::vector<bool> sections;
  size_t hidden = 0;  // entries of `sections` that are false
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The newline stays part of the line, so kept lines are copied exactly.
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = text.substr(start, end - start);
    start = end;
    const std::string_view trimmed = trimLine(line.back() == '\n' ? line.substr(0, line.size() - 1) : line);
    // 15 is the opening's 10 characters, the ending's 4 and at least one between them, so the two
    // parts cannot overlap.
    if (trimmed.size() >= 15 && trimmed.starts_with(kOpen) &&
        trimmed.substr(trimmed.size() - kOpenEnd.size()) == kOpenEnd) {
      std::string_view name =
          trimLine(trimmed.substr(kOpen.size(), trimmed.size() - kOpen.size() - kOpenEnd.size()));
      const bool negated = !name.empty() && name.front() == '!';
      if (negated) name.remove_prefix(1);
      // Without a callback, a plain name is off and a negated one is on.
      const bool on = (enabled && enabled(name)) != negated;
      sections.push_back(on);
      if (!on) ++hidden;
      continue;
    }
    if (trimmed == "<!-- /flag -->") {
      // A closing marker with no open section is dropped and changes nothing.
      if (!sections.empty()) {
        if (!sections.back()) --hidden;
        sections.pop_back();
      }
      continue;
    }
    if (hidden == 0) out.append(line);
  }
  return out;
}

std::string markdownBlockText(const MarkdownBlock& block) {
  std::string text;
  switch (block.kind) {
    case MarkdownBlock::Code: text += block.code + "\n"; break;
    case MarkdownBlock::Table:
      for (const auto& row : block.rows) {
        // The space keeps the words of neighbouring cells from running together.
        for (const auto& cell : row) text += markdownPlainText(cell) + " ";
        text += "\n";
      }
      text += "\n";
      break;
    case MarkdownBlock::Rule: break;
    case MarkdownBlock::Image: text += block.alt + "\n"; break;
    default: text += markdownPlainText(block.runs) + "\n"; break;
  }
  return text;
}

std::string markdownDocumentText(const MarkdownDocument& document) {
  std::string text;
  for (const MarkdownBlock& block : document.blocks) text += markdownBlockText(block);
  return text;
}

}  // namespace klu
