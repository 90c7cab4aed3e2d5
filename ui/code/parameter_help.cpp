/*
 * Looks up what a help page says about one parameter of a function. A reference such as
 * "page#anchor" is first turned into a range of Markdown blocks on that page, and the range is
 * then searched from top to bottom for a table row or a heading that names the parameter. The
 * pages come from a store that is shared through one global pointer, which has to be installed
 * before lookups can find anything. Results point into that store's blocks or are copied out as
 * plain text.
 */
#include "ui/code/parameter_help.h"

#include "ui/code/code_chars.h"
#include "ui/code/help_pages.h"

namespace klu::code {

namespace {

// Not owned here. While it is null, helpSection returns a section without a page and paramHelp
// returns false.
const HelpPages* gHelpPages = nullptr;

// Row 0 is taken as the header and not searched. One later row with a name written as code in its
// first cell is enough, so tables of plain text don't count.
bool isParameterTable(const MarkdownBlock& b) {
  if (b.kind != MarkdownBlock::Table || b.rows.size() < 2 || b.rows[0].size() < 2) return false;
  for (size_t r = 1; r < b.rows.size(); ++r)
    if (!b.rows[r].empty() && !codeNames(b.rows[r][0]).empty()) return true;
  return false;
}

// The first sentence: up to a "." followed by a space or the end, or a "。".
std::string firstSentence(const std::string& text) {
  size_t cut = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // In "Up to 1.5 times. Then it stops." the point in 1.5 is passed over because a digit
    // follows, and the cut falls after "times.".
    if (text[i] == '.' && (i + 1 == text.size() || text[i + 1] == ' ')) {
      cut = i + 1;
      break;
    }
  }
  size_t ideographic = text.find("\xE3\x80\x82");
  // The ideographic stop takes three bytes in UTF-8, so the cut lands behind it. The earlier of
  // the two sentence ends wins.
  if (ideographic != std::string::npos && (cut == std::string::npos || ideographic + 3 < cut)) cut = ideographic + 3;
  return cut == std::string::npos ? text : text.substr(0, cut);
}

// Tests the text of each run, whatever its style.
bool hasCodeRunWith(const std::vector<MarkdownRun>& runs, char c) {
  for (const MarkdownRun& r : runs)
    if (r.text.find(c) != std::string::npos) return true;
  return false;
}

}  // namespace

void installHelpPages(const HelpPages* pages) { gHelpPages = pages; }
const HelpPages* helpPages() { return gHelpPages; }

// A run counts only if it is one whole identifier once blanks and leading stars are gone:
// "**options" gives "options", while "a, b" gives nothing because of the comma and the blank.
std::vector<std::string> codeNames(const std::vector<MarkdownRun>& runs) {
  std::vector<std::string> names;
  for (const MarkdownRun& r : runs) {
    if (!(r.style & MarkdownRun::Code) || r.text.empty()) continue;
    std::string t(trimSpace(r.text));
    size_t stars = t.find_first_not_of('*');
    if (stars == std::string::npos) continue;
    t.erase(0, stars);
    bool plain = !t.empty();
    for (char c : t) plain = plain && isWordChar(c);
    if (plain) names.push_back(t);
  }
  return names;
}

std::string headingFunctionName(const MarkdownBlock& block) {
  if (block.kind != MarkdownBlock::Heading) return {};
  for (const MarkdownRun& r : block.runs) {
    if (!(r.style & MarkdownRun::Code)) continue;
    size_t paren = r.text.find('(');
    if (paren == std::string::npos) continue;
    // Walks back from the parenthesis over word characters, so a module prefix stops it at the
    // point. The first code run with a parenthesis decides, even if no name stands before it.
    size_t from = paren;
    while (from > 0 && isWordChar(r.text[from - 1])) --from;
    return r.text.substr(from, paren - from);
  }
  return {};
}

// Gives the blocks from first up to but not including end. Without a "#", or with an anchor no
// heading has, that is the whole page; page stays null only when the page itself can't be had.
HelpSection helpSection(const std::string& reference) {
  HelpSection s;
  const HelpPages* pages = helpPages();
  size_t hash = reference.find('#');
  const std::vector<MarkdownBlock>* page = pages ? pages->page(reference.substr(0, hash)) : nullptr;
  if (!page) return s;
  const std::vector<MarkdownBlock>& blocks = *page;
  s.page = page;
  s.end = blocks.size();
  if (hash == std::string::npos) return s;
  const std::string anchor = reference.substr(hash + 1);
  size_t heading = blocks.size();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].kind == MarkdownBlock::Heading && blocks[i].anchor == anchor) {
      heading = i;
      break;
    }
  }
  if (heading == blocks.size()) return s;
  const uint8_t level = blocks[heading].level;
  auto nextHeadingFrom = [&](size_t from, uint8_t atMost) {
    for (size_t i = from; i < blocks.size(); ++i)
      if (blocks[i].kind == MarkdownBlock::Heading && blocks[i].level <= atMost) return i;
    return blocks.size();
  };
  s.first = heading;
  // A heading of level 3 at block 10 with the next one of level 3 or less at 15 gives blocks 10 to
  // 14; deeper headings stay inside.
  s.end = nextHeadingFrom(heading + 1, level);
  bool hasTable = false;
  for (size_t i = s.first; i < s.end; ++i) hasTable = hasTable || isParameterTable(blocks[i]);
  const std::string function = headingFunctionName(blocks[heading]);
  // A section with its own parameter table is complete, and without a function name there is
  // nothing to compare later headings with.
  if (hasTable || function.empty()) return s;
  // Sections documenting one function under several headings of one rank grow together.
  for (size_t i = s.end; i < blocks.size(); ++i) {
    const MarkdownBlock& b = blocks[i];
    if (b.kind != MarkdownBlock::Heading) continue;
    if (b.level < level) break;
    if (b.level == level) {
      std::string other = headingFunctionName(b);
      // A heading of the same level that names no function does not end the section; it may be the
      // heading of a parameter.
      if (!other.empty() && other != function) break;
    }
    // Markdown headings go down to level 6, so this takes in the blocks up to the next heading of
    // any level, and the loop then judges that one.
    s.end = nextHeadingFrom(i + 1, 6);
  }
  return s;
}

// The first row or heading that fits settles the answer, even if its description turns out empty
// and the result is false.
bool paramHelp(const std::string& reference, std::string_view parameter, std::string& description,
               std::string& detail) {
  description.clear();
  detail.clear();
  if (reference.empty() || parameter.empty()) return false;
  HelpSection s = helpSection(reference);
  if (!s.page) return false;
  const std::vector<MarkdownBlock>& blocks = *s.page;
  for (size_t i = s.first; i < s.end; ++i) {
    const MarkdownBlock& b = blocks[i];
    if (isParameterTable(b)) {
      for (size_t r = 1; r < b.rows.size(); ++r) {
        const auto& row = b.rows[r];
        if (row.size() < 2) continue;
        bool named = false;
        for (const std::string& n : codeNames(row[0])) named = named || n == parameter;
        if (!named) continue;
        description = trimSpace(markdownPlainText(row.back()));
        // With three or more cells the second one becomes the detail; the description is always
        // the last cell.
        if (row.size() >= 3) detail = trimSpace(markdownPlainText(row[1]));
        return !description.empty();
      }
      continue;
    }
    if (b.kind != MarkdownBlock::Heading || b.runs.empty() || !(b.runs[0].style & MarkdownRun::Code)) continue;
    std::vector<std::string> names = codeNames(b.runs);
    // The heading must name this parameter alone. A parenthesis marks a function's heading, which
    // is passed over.
    if (names.size() != 1 || names[0] != parameter || hasCodeRunWith(b.runs, '(')) continue;
    // Needs no check against s.end, which is itself a heading or the end of the page.
    for (size_t j = i + 1; j < blocks.size() && blocks[j].kind != MarkdownBlock::Heading; ++j) {
      if (blocks[j].kind != MarkdownBlock::Paragraph) continue;
      description = firstSentence(std::string(trimSpace(markdownPlainText(blocks[j].runs))));
      return !description.empty();
    }
  }
  return false;
}

}  // namespace klu::code
