// The line diff: common beginning and end set aside, then a longest common
// subsequence table over the lines between, within a size limit.
#include "support/text/line_diff.h"

#include <algorithm>
#include <unordered_map>

namespace klu {

namespace {

// Beyond these the differing middle is reported as wholly removed and added,
// so one call never takes more than 8 MB for its table.
constexpr size_t kMaxMiddleLines = 65534;
// The count includes the extra row and column of the table: 1999 by 1999 lines make 2000 * 2000 =
// 4000000 entries and still fit, 2000 by 2000 do not.
constexpr uint64_t kMaxTableEntries = 4000000;

// Turns a 0-based index into a 1-based line number and stays at INT32_MAX instead of overflowing.
int32_t lineNumber(size_t index) {
  return index < static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(index + 1) : INT32_MAX;
}

// The index of the side that lacks the line is ignored, so callers pass 0 for it. The text is
// copied, so the record outlives the views.
DiffLine record(uint8_t kind, size_t oldIndex, size_t newIndex, std::string_view text) {
  DiffLine line;
  line.kind = kind;
  line.oldLine = kind == DiffLine::Added ? 0 : lineNumber(oldIndex);
  line.newLine = kind == DiffLine::Removed ? 0 : lineNumber(newIndex);
  line.text.assign(text.data(), text.size());
  return line;
}

// Each middle line as a small number, equal numbers for equal lines, so that
// filling the table compares integers and not texts.
void numberLines(const std::vector<std::string_view>& a, size_t aBegin, size_t aCount,
                 const std::vector<std::string_view>& b, size_t bBegin, size_t bCount,
                 std::vector<uint32_t>& aIds, std::vector<uint32_t>& bIds) {
  std::unordered_map<std::string_view, uint32_t> ids;
  auto idOf = [&ids](std::string_view line) {
    // emplace keeps the number of a line seen before; a new line gets the current map size. Old
    // lines x, y, x become 0, 1, 0, and new lines y, z become 1, 2.
    return ids.emplace(line, static_cast<uint32_t>(ids.size())).first->second;
  };
  aIds.resize(aCount);
  bIds.resize(bCount);
  for (size_t i = 0; i < aCount; ++i) aIds[i] = idOf(a[aBegin + i]);
  for (size_t j = 0; j < bCount; ++j) bIds[j] = idOf(b[bBegin + j]);
}

}  // namespace

std::vector<std::string_view> splitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Because of this, lines that differ only in CRLF against LF endings compare as equal.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // After a last line without a line feed, start is one past the size, which ends the loop.
    // "a\n\nb" gives "a", "" and "b".
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> splitDiffLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : splitLineViews(text)) lines.emplace_back(line);
  return lines;
}

int countDiffChanges(const std::vector<DiffLine>& records, int* added, int* removed) {
  int addedCount = 0;
  int removedCount = 0;
  for (const DiffLine& line : records) {
    if (line.kind == DiffLine::Added) ++addedCount;
    if (line.kind == DiffLine::Removed) ++removedCount;
  }
  if (added) *added = addedCount;
  if (removed) *removed = removedCount;
  return removedCount;
}

std::vector<DiffLine> collapseUnchanged(const std::vector<DiffLine>& records, unsigned context) {
  const size_t n = records.size();
  // A record is kept when a change lies within `context` records of it; the
  // distances come from one pass each way, whatever the context.
  std::vector<bool> kept(n, false);
  // SIZE_MAX stands for no change met yet, and it is not incremented because it would wrap to 0
  // and look like a change.
  size_t sinceChange = SIZE_MAX;
  for (size_t i = 0; i < n; ++i) {
    if (records[i].kind != DiffLine::Same) sinceChange = 0;
    else if (sinceChange != SIZE_MAX) ++sinceChange;
    if (sinceChange <= context) kept[i] = true;
  }
  sinceChange = SIZE_MAX;
  // The backward pass adds the records before a change. With context 1 and Same, Same, Removed,
  // Same, Same, the first pass keeps the third and fourth and this one adds the second; the outer
  // two are folded separately.
  for (size_t i = n; i-- > 0;) {
    if (records[i].kind != DiffLine::Same) sinceChange = 0;
    else if (sinceChange != SIZE_MAX) ++sinceChange;
    if (sinceChange <= context) kept[i] = true;
  }
  std::vector<DiffLine> out;
  size_t i = 0;
  while (i < n) {
    if (kept[i]) {
      out.push_back(records[i++]);
      continue;
    }
    size_t end = i;
    while (end < n && !kept[end]) ++end;
    DiffLine skipped;
    skipped.kind = DiffLine::Skipped;
    // A folded stretch carries its length here, not a line number.
    skipped.oldLine = end - i < static_cast<size_t>(INT32_MAX) ? static_cast<int32_t>(end - i)
                                                               : INT32_MAX;
    out.push_back(std::move(skipped));
    i = end;
  }
  return out;
}

// Relies on Removed records standing before the Added ones within a change, the order diff_lines
// produces. Added records followed by Removed ones would land in separate rows.
std::vector<DiffRow> sideBySideRows(const std::vector<DiffLine>& records) {
  std::vector<DiffRow> rows;
  size_t i = 0;
  while (i < records.size()) {
    const DiffLine& line = records[i];
    if (line.kind == DiffLine::Same || line.kind == DiffLine::Skipped) {
      DiffRow row;
      if (line.kind == DiffLine::Same) {
        row.kind = DiffRow::Same;
        row.leftLine = line.oldLine;
        row.rightLine = line.newLine;
        row.leftText = line.text;
        row.rightText = line.text;
      } else {
        row.kind = DiffRow::Skipped;
        row.leftLine = line.oldLine;
      }
      rows.push_back(std::move(row));
      ++i;
      continue;
    }
    size_t removedEnd = i;
    while (removedEnd < records.size() && records[removedEnd].kind == DiffLine::Removed)
      ++removedEnd;
    size_t addedEnd = removedEnd;
    while (addedEnd < records.size() && records[addedEnd].kind == DiffLine::Added) ++addedEnd;
    const size_t removed = removedEnd - i;
    const size_t added = addedEnd - removedEnd;
    for (size_t k = 0; k < std::max(removed, added); ++k) {
      DiffRow row;
      row.kind = DiffRow::Changed;
      if (k < removed) {
        row.leftLine = records[i + k].oldLine;
        row.leftText = records[i + k].text;
      }
      if (k < added) {
        row.rightLine = records[removedEnd + k].newLine;
        row.rightText = records[removedEnd + k].text;
      }
      rows.push_back(std::move(row));
    }
    i = addedEnd;
  }
  return rows;
}

}  // namespace klu

std::vector<klu::DiffLine> diff_lines(std::string_view oldText, std::string_view newText) {
  using klu::DiffLine;
  // The views point into the two arguments, which must stay alive during the call; the returned
  // records hold copies.
  const std::vector<std::string_view> a = klu::splitLineViews(oldText);
  const std::vector<std::string_view> b = klu::splitLineViews(newText);
  std::vector<DiffLine> out;
  out.reserve(a.size() + b.size());

  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  size_t suffix = 0;
  // The prefix is subtracted so that no line is counted at both ends. For old "a" and new "a",
  // "a", the prefix takes the only old line, the suffix stays 0 and one Added line remains.
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
    ++suffix;
  for (size_t i = 0; i < prefix; ++i) out.push_back(klu::record(DiffLine::Same, i, i, a[i]));

  const size_t oldCount = a.size() - prefix - suffix;
  const size_t newCount = b.size() - prefix - suffix;
  // The line limits are tested first, which keeps the product small. They also keep a common
  // length within the 16 bits of a table entry.
  const bool withinLimits =
      oldCount <= klu::kMaxMiddleLines && newCount <= klu::kMaxMiddleLines &&
      static_cast<uint64_t>(oldCount + 1) * static_cast<uint64_t>(newCount + 1) <=
          klu::kMaxTableEntries;
  if (oldCount > 0 && newCount > 0 && withinLimits) {
    std::vector<uint32_t> oldIds, newIds;
    klu::numberLines(a, prefix, oldCount, b, prefix, newCount, oldIds, newIds);
    // table[i][j]: the longest common subsequence of old lines from i and new lines from j.
    const size_t width = newCount + 1;
    // The extra last row and column stay 0, standing for the end of either text. Filling runs
    // backwards because an entry needs those at i + 1 and j + 1.
    std::vector<uint16_t> table((oldCount + 1) * width, 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return table[i * width + j]; };
    for (size_t i = oldCount; i-- > 0;)
      for (size_t j = newCount; j-- > 0;)
        at(i, j) = oldIds[i] == newIds[j] ? static_cast<uint16_t>(at(i + 1, j + 1) + 1)
                                          : std::max(at(i + 1, j), at(i, j + 1));

    // Changes wait here until the next common line, because the walk may alternate between the
    // sides while the result must list Removed before Added.
    std::vector<size_t> pendingRemoved, pendingAdded;
    auto emitPending = [&]() {
      for (size_t i : pendingRemoved)
        out.push_back(klu::record(DiffLine::Removed, prefix + i, 0, a[prefix + i]));
      for (size_t j : pendingAdded)
        out.push_back(klu::record(DiffLine::Added, 0, prefix + j, b[prefix + j]));
      pendingRemoved.clear();
      pendingAdded.clear();
    };
    size_t i = 0, j = 0;
    while (i < oldCount || j < newCount) {
      // Taking equal lines at once loses nothing, as the table entry here is one more than the
      // entry after both.
      if (i < oldCount && j < newCount && oldIds[i] == newIds[j]) {
        emitPending();
        out.push_back(klu::record(DiffLine::Same, prefix + i, prefix + j, a[prefix + i]));
        ++i, ++j;
      } else if (i < oldCount && (j == newCount || at(i + 1, j) >= at(i, j + 1))) {
        // A tie drops the old line first. Old x, y against new y, x has 1 on both sides, so the
        // result is Removed x, Same y, Added x.
        pendingRemoved.push_back(i++);
      } else {
        pendingAdded.push_back(j++);
      }
    }
    // Changes after the last common line of the middle have no Same record to release them.
    emitPending();
  } else {
    // Also serves a middle that is empty on one side, where no table is needed. Above the limits,
    // lines common to both middles are reported as removed and added.
    for (size_t i = 0; i < oldCount; ++i)
      out.push_back(klu::record(DiffLine::Removed, prefix + i, 0, a[prefix + i]));
    for (size_t j = 0; j < newCount; ++j)
      out.push_back(klu::record(DiffLine::Added, 0, prefix + j, b[prefix + j]));
  }

  // Indices count from each text's own end, since the suffix may start at different line numbers.
  for (size_t k = 0; k < suffix; ++k)
    out.push_back(klu::record(DiffLine::Same, a.size() - suffix + k, b.size() - suffix + k,
                              a[a.size() - suffix + k]));
  return out;
}
