// The line diff on two arbitrary texts: the Same and Removed records spell
// the old lines in order and the Same and Added ones the new lines, and the
// folding, the side-by-side rows and the change counts agree with them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "support/text/line_diff.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [oldText, newText] = kelto_fuzz::twoTexts(data, size);
  const std::vector<klu::DiffLine> records = diff_lines(oldText, newText);
  const std::vector<std::string_view> oldLines = klu::splitLineViews(oldText);
  const std::vector<std::string_view> newLines = klu::splitLineViews(newText);
  size_t oldAt = 0, newAt = 0;
  for (const klu::DiffLine& line : records) {
    if (line.kind == klu::DiffLine::Skipped) abort();
    if (line.kind != klu::DiffLine::Added) {
      if (oldAt >= oldLines.size() || oldLines[oldAt] != line.text) abort();
      if (line.oldLine != int32_t(oldAt + 1)) abort();
      ++oldAt;
    }
    if (line.kind != klu::DiffLine::Removed) {
      if (newAt >= newLines.size() || newLines[newAt] != line.text) abort();
      if (line.newLine != int32_t(newAt + 1)) abort();
      ++newAt;
    }
  }
  if (oldAt != oldLines.size() || newAt != newLines.size()) abort();

  int added = 0, removed = 0;
  klu::countDiffChanges(records, &added, &removed);
  if (size_t(added + removed) + (oldLines.size() - size_t(removed)) != records.size()) abort();
  const std::vector<klu::DiffLine> folded = klu::collapseUnchanged(records, 3);
  int foldedAdded = 0, foldedRemoved = 0;
  klu::countDiffChanges(folded, &foldedAdded, &foldedRemoved);
  if (foldedAdded != added || foldedRemoved != removed) abort();
  const std::vector<klu::DiffRow> rows = klu::sideBySideRows(folded);
  if (rows.size() > folded.size()) abort();
  return 0;
}
