// The three-way line merge behind the MCP file tools: an AI app's change,
// made on a version the person has edited since, is carried into the
// person's current text when the two changed different lines; otherwise the
// merge refuses and names the person's lines in the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::mcp {

// Replaces the base lines [start, end) by `lines`; start == end inserts
// before line `start`, no lines deletes.
struct LineHunk {
  size_t start = 0;
  size_t end = 0;
  std::vector<std::string> lines;
};

// The diff table is bounded by the number of line pairs it compares.
inline constexpr uint64_t kMaxDiffLinePairs = 16000000;

// The text cut after every line feed, each line keeping it; a rest after the
// last line feed is a line of its own. The empty text has no lines.
std::vector<std::string> splitLines(const std::string& text);

// The hunks, in increasing start order, that turn a into b along a longest
// common subsequence; false with no hunks when |a| x |b| exceeds
// kMaxDiffLinePairs.
bool diffLines(const std::vector<std::string>& a, const std::vector<std::string>& b, std::vector<LineHunk>* hunks);

// Carries the change from base to ours into theirs. True with the merged
// text; false with `conflict` holding the first and last line (1-based,
// inclusive, in theirs) of the change in theirs that clashes; false leaving
// both untouched when a diff is refused for size.
bool mergeLines(const std::string& base, const std::string& ours, const std::string& theirs, std::string* merged,
                uint64_t conflict[2]);

}  // namespace klu::mcp
