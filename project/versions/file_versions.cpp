// File version texts and multiset line counts.
#include "project/versions/file_versions.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "support/sha256.h"

namespace klu::mcp {

std::string fileVersion(const std::string& bytes) { return sha256Hex(bytes.data(), bytes.size()).substr(0, 16); }

namespace {

// Calls take(line) for each line of the text, without its line feed.
template <class Take>
void forEachLine(const std::string& text, Take&& take) {
  const std::string_view all(text);
  size_t begin = 0;
  while (begin < all.size()) {
    size_t end = all.find('\n', begin);
    if (end == std::string_view::npos) end = all.size();
    take(all.substr(begin, end - begin));
    begin = end + 1;
  }
}

int clampedCount(int64_t count) {
  return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(count);
}

}  // namespace

void lineChangeCounts(const std::string& oldText, const std::string& newText, int* added, int* removed) {
  // new count minus old count per distinct line
  std::unordered_map<std::string_view, int64_t> balance;
  forEachLine(newText, [&](std::string_view line) { ++balance[line]; });
  forEachLine(oldText, [&](std::string_view line) { --balance[line]; });
  int64_t more = 0, fewer = 0;
  for (const auto& [line, count] : balance) {
    if (count > 0) more += count;
    if (count < 0) fewer -= count;
  }
  if (added) *added = clampedCount(more);
  if (removed) *removed = clampedCount(fewer);
}

}  // namespace klu::mcp
