// Line-by-line comparison of two texts: a longest-common-subsequence diff of
// the lines between the common beginning and end, its change counts, the
// folding of long unchanged stretches and the rows of a side-by-side view.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu {

// The text cut at line feeds, each line losing one trailing carriage return;
// a final line feed makes no empty last line and an empty text has no lines.
// The views point into the text.
std::vector<std::string_view> splitLineViews(std::string_view text);
std::vector<std::string> splitDiffLines(std::string_view text);

struct DiffLine {
  enum Kind : uint8_t { Same = 0, Removed = 1, Added = 2, Skipped = 3 };
  uint8_t kind = Same;
  int32_t oldLine = 0;  // 1-based; for Skipped, the number of unchanged lines folded
  int32_t newLine = 0;  // 1-based; 0 for Removed and Skipped
  std::string text;     // without its line end; empty for Skipped
};

struct DiffRow {
  enum Kind : uint8_t { Same = 0, Changed = 1, Skipped = 2 };
  uint8_t kind = Same;
  int32_t leftLine = 0;  // 0 for an empty side; for Skipped, the hidden line count
  int32_t rightLine = 0;
  std::string leftText;
  std::string rightText;
};

// Counts Added and Removed records, stores those asked for, returns Removed.
int countDiffChanges(const std::vector<DiffLine>& records, int* added, int* removed);
// Keeps `context` unchanged lines around each change and folds every other
// unchanged stretch into one Skipped record.
std::vector<DiffLine> collapseUnchanged(const std::vector<DiffLine>& records, unsigned context);
std::vector<DiffRow> sideBySideRows(const std::vector<DiffLine>& records);

}  // namespace klu

// Every line of both texts, in order; within a stretch between two Same
// records all Removed records come before all Added ones.
std::vector<klu::DiffLine> diff_lines(std::string_view oldText, std::string_view newText);
