// The length of a longest common subsequence of two line lists, by the plain
// quadratic table: the oracle the line diffs' tests measure minimality by.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace klu::testing {

inline size_t lcsLength(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j)
      current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace klu::testing
