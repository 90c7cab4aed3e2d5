// The search over the lines and the find bar's moves and replacements.
#include "ui/code/find_state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/text/utf8.h"

namespace klu::code {
namespace {

// Bytes outside A to Z pass unchanged, so the bytes of multi-byte characters stay intact and the
// length never changes.
unsigned char lowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool isWordAt(std::string_view line, size_t offset) {
  size_t length = 0;
  return charClass(decodeUtf8(line, offset, &length)) == 0;
}

// The next offset at or after `from` holding the first query byte, in either
// case when the search ignores it.
class FirstByteScan {
 public:
  FirstByteScan(std::string_view line, unsigned char lowered, bool anyCase) : line_(line) {
    a_ = lowered;
    // b_ differs from a_ only for a letter searched in either case; next() takes that difference
    // as the sign to use the two-case scan.
    b_ = anyCase && lowered >= 'a' && lowered <= 'z' ? lowered - ('a' - 'A') : lowered;
  }

  // Each byte's last hit is kept until the scan passes it.
  size_t next(size_t from, size_t limit) {
    if (b_ != a_) return findEither(from, limit);
    // A kept hit is valid only while the limit stays the same and `from` never moves back.
    // SIZE_MAX is at or above any offset, so an exhausted scan is not repeated.
    if (!started_ || nextA_ < from) nextA_ = find(a_, from, limit);
    started_ = true;
    return nextA_;
  }

 private:
  // A letter in either case: the two differ only in bit 0x20, which no other
  // byte shares with them, so one pass finds both.
  size_t findEither(size_t from, size_t limit) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line_.data());
    size_t at = from;
#if defined(__SSE2__)
    const __m128i bit = _mm_set1_epi8(0x20), letter = _mm_set1_epi8(char(a_));
    // Only whole blocks below the limit are loaded, so no read passes the line's end. The lowest
    // set bit of the mask is the earliest hit in the block.
    for (; at + 16 <= limit; at += 16) {
      const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), bit);
      const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, letter));
      if (mask != 0) return at + size_t(__builtin_ctz(unsigned(mask)));
    }
#endif
    // Handles the last bytes short of a block, or the whole range without SSE2. For 'k', both 0x4B
    // and 0x6B become 0x6B once the bit is set.
    for (; at < limit; ++at)
      if ((bytes[at] | 0x20) == a_) return at;
    return SIZE_MAX;
  }

  size_t find(unsigned char c, size_t from, size_t limit) const {
    // The offset can pass the limit after a hit: with "ab" in "abab" the limit is 3 and the scan
    // resumes at 4. Without this check limit - from would wrap around.
    if (from >= limit) return SIZE_MAX;
    const void* hit = std::memchr(line_.data() + from, c, limit - from);
    return hit ? size_t(static_cast<const char*>(hit) - line_.data()) : SIZE_MAX;
  }

  std::string_view line_;
  unsigned char a_, b_;
  size_t nextA_ = 0;
  bool started_ = false;
};

// The text must hold at least as many bytes as the query. With matchCase the second argument is
// the query as typed, not lowered.
bool sameBytes(std::string_view text, std::string_view lowered, bool matchCase) {
  if (matchCase) return std::memcmp(text.data(), lowered.data(), lowered.size()) == 0;
  for (size_t i = 0; i < lowered.size(); ++i) {
    if (lowerAscii(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(lowered[i])) return false;
  }
  return true;
}

}  // namespace

void findMatchesInLine(std::string_view line, int32_t index, std::string_view query, bool matchCase, bool wholeWords,
                       std::vector<TextRange>& found) {
  if (query.empty() || query.find('\n') != std::string_view::npos) return;
  // A candidate must start a character; one starting inside a sequence never matches.
  if (isUtf8Continuation(query[0])) return;
  const size_t q = query.size();
  // Keeps the unsigned subtraction for the limit from wrapping.
  if (line.size() < q) return;
  std::string lowered(query);
  if (!matchCase) {
    for (char& c : lowered) c = char(lowerAscii(static_cast<unsigned char>(c)));
  }
  // A line of 10 bytes and a query of 3 give a limit of 8, so the last candidate starts at 7 and
  // still fits.
  const size_t limit = line.size() - q + 1;  // candidates lie below it
  FirstByteScan scan(line, static_cast<unsigned char>(lowered[0]), !matchCase);
  size_t offset = 0;
  while (true) {
    offset = scan.next(offset, limit);
    if (offset == SIZE_MAX) break;
    bool hit = sameBytes(line.substr(offset, q), lowered, matchCase);
    if (hit && wholeWords) {
      // Looks at the whole character on each side, not at a byte. "cat" in "concat" fails on the n
      // before it, while a line's start or end counts as a boundary.
      if (offset > 0 && isWordAt(line, previousClusterBoundary(line, offset))) hit = false;
      if (offset + q < line.size() && isWordAt(line, offset + q)) hit = false;
    }
    if (!hit) {
      ++offset;
      continue;
    }
    found.push_back({{index, int32_t(offset)}, {index, int32_t(offset + q)}});
    // Skipping the whole match keeps matches from overlapping, so "aa" is found once in "aaa". A
    // miss moves on by one byte only.
    offset += q;
  }
}

std::vector<TextRange> findMatches(const TextLines& lines, std::string_view query, bool matchCase, bool wholeWords) {
  std::vector<TextRange> found;
  for (size_t l = 0; l < lines.lines().size(); ++l)
    findMatchesInLine(lines.lines()[l], int32_t(l), query, matchCase, wholeWords, found);
  return found;
}

void FindState::open(TextBuffer& buffer, bool withReplace) {
  barOpen = true;
  if (withReplace) replaceShown = true;
  if (buffer.hasSelection() && buffer.anchor.line == buffer.caret.line) query = buffer.selectedText();
  // The query or options may differ while the text's revision does not, so the search has to be
  // forced.
  searchedRevision = 0;
  refresh(buffer);
}

void FindState::refresh(TextBuffer& buffer) {
  if (searchedRevision != 0 && searchedRevision == int64_t(buffer.revision)) return;
  matches = findMatches(buffer.lines, query, matchCase, wholeWords);
  searchedRevision = int64_t(buffer.revision);
  // The current match becomes the first one starting at or after the selection. When all lie
  // before it, the first match in the text is taken, and -1 stands for no matches.
  const TextPos from = buffer.selectionStart();
  current = matches.empty() ? -1 : 0;
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].start >= from) {
      current = int32_t(i);
      break;
    }
  }
}

void FindState::selectCurrent(TextBuffer& buffer) {
  if (current < 0 || size_t(current) >= matches.size()) return;
  buffer.select(matches[size_t(current)].start, matches[size_t(current)].end);
}

void FindState::setQuery(TextBuffer& buffer, std::string_view text) {
  query = text;
  searchedRevision = 0;
  refresh(buffer);
  selectCurrent(buffer);
}

void FindState::toggleMatchCase(TextBuffer& buffer) {
  matchCase = !matchCase;
  // The copy keeps the view handed to setQuery from pointing into the string it assigns to.
  setQuery(buffer, std::string(query));
}

void FindState::toggleWholeWords(TextBuffer& buffer) {
  wholeWords = !wholeWords;
  setQuery(buffer, std::string(query));
}

void FindState::next(TextBuffer& buffer) {
  refresh(buffer);
  if (matches.empty()) return;
  // Starting at the selection's end steps past a match that is already selected. With no
  // selection, a match starting right at the caret is taken; past the last match the search wraps
  // to the first.
  const TextPos from = buffer.hasSelection() ? buffer.selectionEnd() : buffer.caret;
  current = 0;
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].start >= from) {
      current = int32_t(i);
      break;
    }
  }
  selectCurrent(buffer);
}

void FindState::previous(TextBuffer& buffer) {
  refresh(buffer);
  if (matches.empty()) return;
  const TextPos start = buffer.selectionStart();
  // Stands when no match ends at or before the selection, which wraps the move to the last match.
  current = int32_t(matches.size()) - 1;
  for (size_t i = matches.size(); i-- > 0;) {
    if (matches[i].end <= start && matches[i].start < start) {
      current = int32_t(i);
      break;
    }
  }
  selectCurrent(buffer);
}

bool FindState::replaceCurrent(TextBuffer& buffer) {
  // Matches computed for an older text would name the wrong bytes.
  refresh(buffer);
  if (current < 0 || size_t(current) >= matches.size()) return false;
  buffer.replace(matches[size_t(current)], replacement);
  // Forces a new search, so that selectCurrent works on ranges of the changed text. The match
  // selected is the first from wherever the edit left the selection, or the first of all.
  searchedRevision = 0;
  refresh(buffer);
  selectCurrent(buffer);
  return true;
}

int FindState::replaceAll(TextBuffer& buffer) {
  refresh(buffer);
  if (matches.empty()) return 0;
  // Taken before refresh replaces the list. Replacing "a" by "aa" leaves new matches, but the
  // result counts only the replaced ones, and those new matches are not replaced again.
  const int count = int(matches.size());
  buffer.replaceRanges(matches, replacement);
  searchedRevision = 0;
  refresh(buffer);
  return count;
}

}  // namespace klu::code
