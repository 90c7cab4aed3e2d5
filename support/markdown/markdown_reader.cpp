// The Markdown block reader: lines into headings, paragraphs, nested list
// items, fenced code, tables, rules, quotes and whole-paragraph images. It is
// forgiving: every line ends up in a block, in a fence's code, or skipped.
#include <map>

#include "support/text/line_diff.h"
#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"

namespace klu {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Leading spaces and tabs in columns, a tab moving to the next multiple of 4.
int32_t lineIndent(std::string_view line) {
  // Counted in 64 bits and capped in the loop, so the final cast cannot overflow. Two spaces and a
  // tab give (2 / 4 + 1) * 4 = 4 columns, and a second tab gives 8.
  int64_t columns = 0;
  for (char c : line) {
    if (c == ' ')
      ++columns;
    else if (c == '\t')
      columns = (columns / 4 + 1) * 4;
    else
      break;
    if (columns >= INT32_MAX - 4) return INT32_MAX - 4;
  }
  return static_cast<int32_t>(columns);
}

std::string_view fromFirstNonBlank(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  return line.substr(i);
}

// Level 300 becomes 255, where a bare cast would wrap it to 44.
uint8_t saturatedLevel(size_t value) { return value > 255 ? 255 : static_cast<uint8_t>(value); }

}  // namespace

// Walks the lines with readLine, which returns the index of the next line to read. One text block
// at most is open at a time: open_ holds its kind and gathered_ its text, until flushParagraph
// turns them into a block. Code that appends another kind of block flushes first, which keeps the
// blocks in source order.
class MarkdownReader {
 public:
  // Meant for one call per reader, since the document is moved out at the end. The lines are
  // views, so the text must outlive the call.
  MarkdownDocument read(std::string_view text) {
    lines_ = splitLineViews(text);
    size_t i = 0;
    while (i < lines_.size()) i = readLine(i);
    // A fence still open at the end of the text gives its block all the same.
    if (fenceOpen_) closeFence();
    flushParagraph();
    return std::move(document_);
  }

  void flushParagraph();
  void appendLine(std::string_view line);
  void addTableRow(MarkdownBlock& table, std::string_view line);

 private:
  enum class Open { None, Paragraph, ListItem, Quote };

  size_t readLine(size_t index);
  bool readFenceLine(std::string_view line, std::string_view content);
  void closeFence();
  void readHeading(size_t hashes, std::string_view content);
  size_t readTable(size_t index);
  void startListItem(int32_t indent, std::string_view rest, bool ordered, int32_t number);
  bool imageParagraph(MarkdownBlock& block) const;

  MarkdownDocument document_;
  std::vector<std::string_view> lines_;
  Open open_ = Open::None;
  MarkdownBlock item_;  // the open list item
  std::string gathered_;
  // Indents of the open list levels, outermost first. A blank line leaves them alone, so items
  // after a gap keep their nesting; headings, tables, rules and unindented paragraphs clear them.
  std::vector<int32_t> listIndents_;
  std::map<std::string, uint32_t> anchorCounts_;
  bool fenceOpen_ = false;
  char fenceByte_ = 0;
  size_t fenceLength_ = 0;
  int32_t fenceIndent_ = 0;
  MarkdownBlock code_;
  bool inComment_ = false;
};

// Joins a line to the open text: "a" and "b" become "a b", while two spaces or a backslash after
// "a" make the joint a newline, which the inline reader turns into a line break.
void MarkdownReader::appendLine(std::string_view line) {
  if (!gathered_.empty()) {
    if (gathered_.size() >= 2 && gathered_.ends_with("  ")) {
      gathered_.resize(trimTrailing(gathered_, " ").size());
      gathered_ += '\n';  // a hard break
    } else if (gathered_.back() == '\\') {
      gathered_.back() = '\n';
    } else {
      gathered_.resize(trimTrailing(gathered_, " ").size());
      gathered_ += ' ';
    }
  }
  gathered_.append(line);
}

// Writes to the block only after all checks pass, so on false the caller can go on with it as a
// paragraph. "![Logo](a.png 200)" gives alt "Logo" and image "a.png"; a ")" anywhere before the
// last byte makes it ordinary text.
bool MarkdownReader::imageParagraph(MarkdownBlock& block) const {
  const std::string_view text = trimLine(gathered_);
  const size_t middle = text.find("](");
  if (text.size() <= 1 || !text.starts_with("![") || text.back() != ')' ||
      middle == std::string_view::npos || text.find(')') != text.size() - 1)
    return false;
  block.kind = MarkdownBlock::Image;
  block.alt = std::string(text.substr(2, middle - 2));
  std::string_view target = text.substr(middle + 2, text.size() - middle - 3);
  block.image = std::string(target.substr(0, target.find(' ')));
  return true;
}

// Does nothing when no block is open, so callers need not check first.
void MarkdownReader::flushParagraph() {
  if (open_ == Open::None) return;
  MarkdownBlock block;
  if (open_ == Open::ListItem) {
    block = std::move(item_);
    item_ = MarkdownBlock();
  } else {
    block.kind = open_ == Open::Quote ? MarkdownBlock::Quote : MarkdownBlock::Paragraph;
  }
  bool keep = true;
  if (!(open_ == Open::Paragraph && imageParagraph(block))) {
    parseMarkdownRuns(document_, trimTrailing(gathered_, " \n"), block.runs);
    // An empty list item still shows its marker and is kept; a paragraph or quote without runs is
    // dropped.
    keep = open_ == Open::ListItem || !block.runs.empty();
  }
  if (keep) document_.blocks.push_back(std::move(block));
  gathered_.clear();
  open_ = Open::None;
}

bool MarkdownReader::readFenceLine(std::string_view line, std::string_view content) {
  size_t run = 0;
  while (run < content.size() && content[run] == fenceByte_) ++run;
  // The closing run may be longer than the opening one but not shorter, so a fence of four
  // backticks can hold a line of three as code.
  if (run >= fenceLength_ && fromFirstNonBlank(content.substr(run)).empty()) {
    closeFence();
    return true;
  }
  // Removes no more spaces than the fence itself was indented by: under a fence at column 2, a
  // line with six spaces keeps four. Tabs are left in place.
  size_t strip = 0;
  while (strip < line.size() && static_cast<int64_t>(strip) < fenceIndent_ && line[strip] == ' ')
    ++strip;
  code_.code.append(line.substr(strip));
  code_.code += '\n';
  return true;
}

void MarkdownReader::closeFence() {
  // Each code line was added with a newline; the last one is taken off.
  if (!code_.code.empty()) code_.code.pop_back();
  document_.blocks.push_back(std::move(code_));
  code_ = MarkdownBlock();
  fenceOpen_ = false;
}

void MarkdownReader::readHeading(size_t hashes, std::string_view content) {
  flushParagraph();
  listIndents_.clear();
  std::string_view text = trimTrailing(fromFirstNonBlank(content.substr(hashes)), " \t\r");
  // Closing hashes go together with the blanks before them, so "## Setup ##" reads as "Setup".
  text = trimTrailing(trimTrailing(text, "#"), " \t\r");
  MarkdownBlock block;
  block.kind = MarkdownBlock::Heading;
  block.level = static_cast<uint8_t>(hashes);
  parseMarkdownRuns(document_, text, block.runs);
  const std::string slug = markdownSlug(markdownPlainText(block.runs));
  // The first heading with a slug gets it bare, the next ones get "-1", "-2" and so on.
  const uint32_t seen = anchorCounts_[slug]++;
  block.anchor = seen == 0 ? slug : slug + "-" + std::to_string(seen);
  document_.blocks.push_back(std::move(block));
}

void MarkdownReader::addTableRow(MarkdownBlock& table, std::string_view line) {
  std::vector<std::vector<MarkdownRun>> row;
  for (std::string_view cell : splitTableRow(line)) {
    if (row.size() == table.columnAlign.size()) break;  // extra cells are dropped
    std::string text;
    // The backslash of an escaped pipe is dropped before the inline reader runs, because that
    // reader keeps backslashes inside code spans.
    for (size_t i = 0; i < cell.size(); ++i)
      if (!(cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|')) text += cell[i];
    row.emplace_back();
    parseMarkdownRuns(document_, text, row.back());
  }
  // Short rows are filled with empty cells, so each row is as wide as columnAlign.
  row.resize(table.columnAlign.size());
  table.rows.push_back(std::move(row));
}

// Expects the header at index and the delimiter row right after it, as readLine has checked. The
// delimiter row is read first because addTableRow takes the table's width from columnAlign.
// Returns the first line that is not part of the table.
size_t MarkdownReader::readTable(size_t index) {
  flushParagraph();
  listIndents_.clear();
  MarkdownBlock table;
  table.kind = MarkdownBlock::Table;
  for (std::string_view cell : splitTableRow(lines_[index + 1])) {
    const bool left = !cell.empty() && cell.front() == ':';
    const bool right = !cell.empty() && cell.back() == ':';
    table.columnAlign.push_back(left && right ? 1 : right ? 2 : 0);
  }
  addTableRow(table, lines_[index]);
  size_t next = index + 2;
  while (next < lines_.size()) {
    const std::string_view row = trimLine(lines_[next]);
    if (row.empty() || !contains(row, "|")) break;
    addTableRow(table, lines_[next]);
    ++next;
  }
  document_.blocks.push_back(std::move(table));
  return next;
}

void MarkdownReader::startListItem(int32_t indent, std::string_view rest, bool ordered,
                                   int32_t number) {
  flushParagraph();
  // A level opens only at two or more columns past the innermost one. Items at indents 0, 2, 3 and
  // 0 get levels 0, 1, 1 and 0: the third is a sibling, and the last pops back to the outermost
  // entry, which always stays.
  if (listIndents_.empty() || static_cast<int64_t>(indent) > static_cast<int64_t>(listIndents_.back()) + 1) {
    listIndents_.push_back(indent);
  } else {
    while (listIndents_.size() > 1 && indent < listIndents_.back()) listIndents_.pop_back();
  }
  item_ = MarkdownBlock();
  item_.kind = MarkdownBlock::ListItem;
  item_.level = saturatedLevel(listIndents_.size() - 1);
  item_.ordered = ordered ? 1 : 0;
  item_.number = number;
  open_ = Open::ListItem;
  appendLine(trimLine(rest));
}

// The order of the tests decides what a line is. An open fence comes first, so blank lines,
// comments and markup inside it stay code.
size_t MarkdownReader::readLine(size_t index) {
  const std::string_view line = lines_[index];
  const std::string_view content = trimLine(line);
  const int32_t indent = lineIndent(line);
  const size_t next = index + 1;

  if (fenceOpen_) {
    readFenceLine(line, content);
    return next;
  }
  if (inComment_) {
    if (content.size() >= 3 && contains(content, "-->")) inComment_ = false;
    return next;
  }
  if (content.empty()) {
    flushParagraph();
    return next;
  }
  if (content.size() >= 3 && (content.starts_with("```") || content.starts_with("~~~"))) {
    flushParagraph();
    fenceOpen_ = true;
    fenceByte_ = content[0];
    fenceLength_ = 0;
    while (fenceLength_ < content.size() && content[fenceLength_] == fenceByte_) ++fenceLength_;
    fenceIndent_ = indent;
    code_ = MarkdownBlock();
    code_.kind = MarkdownBlock::Code;
    // Counts the open levels themselves, so 0 means outside any list, unlike an item's level,
    // where 0 is the outermost.
    code_.level = saturatedLevel(listIndents_.size());
    const std::string_view word = fromFirstNonBlank(content.substr(fenceLength_));
    code_.language = std::string(trimTrailing(word.substr(0, word.find(' ')), " \t\r"));
    return next;
  }
  // A comment does not flush, so paragraph lines on either side of it still join.
  if (content.size() >= 4 && content.starts_with("<!--")) {
    if (!contains(content, "-->")) inComment_ = true;
    return next;
  }
  // Such lines are skipped only between blocks; within a paragraph a wrapped line starting with
  // "import " stays text.
  if (open_ == Open::None && indent == 0 && content.size() >= 7 &&
      (content.starts_with("export ") ||
       (content.starts_with("import ") && contains(content, " from "))))
    return next;
  const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if ((content.size() >= 2 && content[0] == '<' && isCapital(content[1])) ||
      (content.size() >= 3 && content.starts_with("</") && isCapital(content[2])))
    return next;

  size_t hashes = 0;
  while (hashes < content.size() && content[hashes] == '#') ++hashes;
  // Seven hashes, or a hash directly followed by a word, fall through to the later tests.
  if (hashes >= 1 && hashes <= 6 && (hashes == content.size() || content[hashes] == ' ')) {
    readHeading(hashes, content);
    return next;
  }

  const char first = content[0];
  // Tested before list items, since "* * *" would otherwise start one. "- -" has only two marks
  // and goes on to become an item.
  if (content.size() >= 3 && (first == '*' || first == '-' || first == '_') &&
      content.find_first_not_of(std::string{first, ' '}) == std::string_view::npos) {
    size_t marks = 0;
    for (char c : content) marks += c == first ? 1 : 0;
    if (marks >= 3) {
      flushParagraph();
      listIndents_.clear();
      MarkdownBlock rule;
      rule.kind = MarkdownBlock::Rule;
      document_.blocks.push_back(std::move(rule));
      return next;
    }
  }

  if (first == '>') {
    if (open_ != Open::Quote) flushParagraph();
    open_ = Open::Quote;
    std::string_view rest = content.substr(1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    appendLine(trimLine(rest));
    return next;
  }

  // The bound is checked before the next line is read. An open paragraph takes the row as its own
  // text, but a list item or quote is ended by the table.
  if (contains(content, "|") && next < lines_.size() && isDelimiterRow(lines_[next]) &&
      open_ != Open::Paragraph)
    return readTable(index);

  if (content.size() >= 2 && (first == '*' || first == '+' || first == '-') && isBlank(content[1])) {
    startListItem(indent, content.substr(2), false, 0);
    return next;
  }

  size_t digits = 0;
  // Nine digits at most keep the number within 999999999, which fits 32 bits; a tenth digit fails
  // the test for "." or ")".
  while (digits < content.size() && digits < 9 && content[digits] >= '0' && content[digits] <= '9')
    ++digits;
  if (digits >= 1 && content.size() > digits + 1 &&
      (content[digits] == '.' || content[digits] == ')') && content[digits + 1] == ' ') {
    int32_t number = 0;
    for (size_t k = 0; k < digits; ++k) number = number * 10 + (content[k] - '0');
    // Within a paragraph only the number 1 starts a list, so a sentence wrapped before "1984. " is
    // not broken up.
    if (open_ != Open::Paragraph || number == 1) {
      startListItem(indent, content.substr(digits + 2), true, number);
      return next;
    }
  }

  // Only leading blanks are cut, so two trailing spaces reach appendLine and make a hard break
  // when the next line joins.
  const std::string_view text = fromFirstNonBlank(line);
  // An open item, quote or paragraph takes the line as its continuation, even without a ">" or an
  // indent.
  if (open_ != Open::ListItem && open_ != Open::Quote && open_ != Open::Paragraph) {
    flushParagraph();
    // An indented paragraph leaves the list levels open for items that follow.
    if (indent == 0) listIndents_.clear();
    open_ = Open::Paragraph;
  }
  appendLine(text);
  return next;
}

MarkdownDocument parseMarkdown(std::string_view text) { return MarkdownReader().read(text); }

}  // namespace klu
