// The code view's find and replace: the query and its options, every match
// in the text, the current one, the moves between them and replacing one or
// all of them as undoable edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/code/text_buffer.h"

namespace klu::code {

// Every match in text order, each on one line and none overlapping. Without
// matchCase ASCII letters compare without case; with wholeWords a match
// touches no word character on either side. An empty query, or one holding
// a line feed, finds nothing.
std::vector<TextRange> findMatches(const TextLines& lines, std::string_view query, bool matchCase, bool wholeWords);
// The same for one line of that index, appended to `found`.
void findMatchesInLine(std::string_view line, int32_t index, std::string_view query, bool matchCase, bool wholeWords,
                       std::vector<TextRange>& found);

struct FindState {
  bool barOpen = false;
  bool replaceShown = false;
  std::string query;
  std::string replacement;  // inserted literally
  bool matchCase = false;
  bool wholeWords = false;
  std::vector<TextRange> matches;
  int32_t current = -1;
  int64_t searchedRevision = 0;  // 0: stale

  // A one-line selection becomes the query.
  void open(TextBuffer& buffer, bool withReplace);
  void close() { barOpen = false; }
  void refresh(TextBuffer& buffer);
  void setQuery(TextBuffer& buffer, std::string_view text);
  void toggleMatchCase(TextBuffer& buffer);
  void toggleWholeWords(TextBuffer& buffer);
  void next(TextBuffer& buffer);
  void previous(TextBuffer& buffer);
  bool replaceCurrent(TextBuffer& buffer);
  int replaceAll(TextBuffer& buffer);

 private:
  void selectCurrent(TextBuffer& buffer);
};

}  // namespace klu::code
