// The help search: every listed page's text is indexed once per generation;
// a query's terms must each occur in a page's title or text, and the hits
// are ranked by where and how often they occur.
#include <algorithm>

#include "support/markdown/markdown_text.h"
#include "support/text/search_fold.h"
#include "ui/help/doc_store.h"

namespace klu::help {
namespace {

// Searches the help by scanning a flat text copy of each listed page, built on the first query of
// a generation. Each page keeps its readable text, a folded copy for matching, and the offsets
// where headings start. A query is folded the same way and split into terms; the earliest text
// match then picks both the snippet and the heading to open. Offsets found in the folded text are
// applied to the readable text, so the code relies on folding to keep byte positions.
constexpr size_t kSnippetLead = 50;    // a match this close to the line start shows the whole start
constexpr size_t kSnippetBefore = 40;  // bytes kept before a match further in
constexpr size_t kSnippetLength = 140;
constexpr int kMaxCountedOccurrences = 10;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Runs of spaces or tabs yield no empty terms, which countOccurrences depends on to advance. A
// newline does not split terms.
std::vector<std::string> queryTerms(const std::string& folded) {
  std::vector<std::string> terms;
  size_t start = 0;
  while (start <= folded.size()) {
    size_t end = folded.find_first_of(" \t", start);
    if (end == std::string::npos) end = folded.size();
    if (end > start) terms.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return terms;
}

// `from` is the first match already found, or npos for a count of zero. Matches do not overlap:
// "aa" occurs twice in "aaaa".
int countOccurrences(const std::string& text, const std::string& term, size_t from) {
  int count = 0;
  for (size_t at = from; at != std::string::npos && count < kMaxCountedOccurrences;
       at = text.find(term, at + term.size()))
    ++count;
  return count;
}

// Cuts an excerpt from the line holding the match. In a long line starting at 0, a match at 200
// gives bytes 160 to 300 with an ellipsis on both sides; a match at 50 still starts at 0.
std::string snippetAt(const std::string& text, size_t match) {
  const size_t newlineBefore = text.rfind('\n', match);
  const size_t lineStart = newlineBefore == std::string::npos ? 0 : newlineBefore + 1;
  size_t lineEnd = text.find('\n', match);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  size_t start = lineStart;
  if (match > lineStart + kSnippetLead) {
    start = match - kSnippetBefore;
    while (start > 0 && continuationByte(text[start])) --start;
  }
  // A match on a newline itself (a query holding one) has an empty line.
  size_t end = std::max(start, std::min(start + kSnippetLength, lineEnd));
  if (end < lineEnd)
    while (end > start && continuationByte(text[end])) --end;
  std::string snippet;
  if (start > lineStart) snippet += kEllipsis;
  snippet += text.substr(start, end - start);
  if (end < lineEnd) snippet += kEllipsis;
  return snippet;
}

// Headings are in rising offset order, so the last one at or before the match is the section
// holding it. With headings at 0, 300 and 900, a match at 450 gives the second one's anchor.
std::string anchorAt(const std::vector<HeadingMark>& headings, size_t match) {
  const HeadingMark* last = nullptr;
  for (const HeadingMark& mark : headings)
    if (mark.offset <= match) last = &mark;
  // A match under the first heading opens the page at its top.
  if (!last || last->anchor == headings.front().anchor) return {};
  return last->anchor;
}

}  // namespace

void DocStore::rebuildSearchIndex() {
  if (searchGeneration_ == generation_) return;
  searchGeneration_ = generation_;
  searchIndex_.clear();
  for (const TocEntry& section : contents()) {
    for (const TocItem& item : section.items) {
      const HelpPage* found = page(item.slug);
      if (!found) continue;
      SearchEntry entry{item.slug, item.title, section.title, {}, {}, {}};
      for (const MarkdownBlock& block : found->blocks) {
        // The offset is taken before the heading's own text is added, so a match inside the
        // heading belongs to it.
        if (block.kind == MarkdownBlock::Heading) entry.headings.push_back({entry.text.size(), block.anchor});
        entry.text += markdownBlockText(block);
      }
      entry.foldedText = foldCaseForSearch(entry.text);
      searchIndex_.push_back(std::move(entry));
    }
  }
}

// A blank query returns before any index is built. For "draw", a page titled "draw()" with three
// text matches scores 120 + 6 + 200 = 326.
std::vector<SearchHit> DocStore::search(std::string_view query, size_t limit) {
  std::string exact = foldCaseForSearch(std::string(query));
  const std::vector<std::string> terms = queryTerms(exact);
  if (terms.empty()) return {};
  rebuildSearchIndex();
  while (!exact.empty() && exact.back() == ' ') exact.pop_back();

  std::vector<SearchHit> hits;
  for (const SearchEntry& entry : searchIndex_) {
    const std::string title = foldCaseForSearch(entry.title);
    int32_t score = 0;
    // npos is the largest size_t, so std::min below replaces it with the first real match. If it
    // stays, only the title matched and the hit has no snippet or anchor.
    size_t first = std::string::npos;
    bool every = true;
    for (const std::string& term : terms) {
      const size_t inTitle = title.find(term);
      const size_t inText = entry.foldedText.find(term);
      if (inTitle == std::string::npos && inText == std::string::npos) {
        every = false;
        break;
      }
      if (inTitle != std::string::npos) score += inTitle == 0 ? 120 : 100;
      if (inText != std::string::npos) {
        score += 2 * countOccurrences(entry.foldedText, term, inText);
        first = std::min(first, inText);
      }
    }
    if (!every) continue;
    if (title == exact || title == exact + "()") score += 200;
    SearchHit hit{entry.slug, entry.title, entry.section, {}, {}, score};
    if (first != std::string::npos) {
      hit.snippet = snippetAt(entry.text, first);
      hit.anchor = anchorAt(entry.headings, first);
    }
    hits.push_back(std::move(hit));
  }
  // The stable sort keeps equal scores in contents order, and the limit is applied afterwards so
  // the best hits survive.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const SearchHit& a, const SearchHit& b) { return a.score > b.score; });
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

}  // namespace klu::help
