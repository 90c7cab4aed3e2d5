// Insertions, deletions, substitutions and adjacent transpositions cost 1;
// no substring is edited twice.
#include "engine/world/edit_distance.h"

#include <algorithm>
#include <vector>

namespace {
// Bytes outside A to Z pass unchanged, so non-ASCII letters still differ by case.
char lowered(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

size_t nameDistance(std::string_view a, std::string_view b) {
  size_t n = a.size(), m = b.size();
  // Cell (i, j) holds the distance between the first i characters of a and the first j of b; an
  // empty name is thus as far away as the other is long.
  std::vector<size_t> d((n + 1) * (m + 1));
  auto at = [&](size_t i, size_t j) -> size_t& { return d[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = i;
  for (size_t j = 0; j <= m; ++j) at(0, j) = j;
  for (size_t i = 1; i <= n; ++i)
    for (size_t j = 1; j <= m; ++j) {
      size_t cost = lowered(a[i - 1]) == lowered(b[j - 1]) ? 0 : 1;
      size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // A swapped pair extends the cell before both characters: "ab" to "ba" costs 1, not 2.
      if (i > 1 && j > 1 && lowered(a[i - 1]) == lowered(b[j - 2]) && lowered(a[i - 2]) == lowered(b[j - 1]))
        best = std::min(best, at(i - 2, j - 2) + 1);
      at(i, j) = best;
    }
  return at(n, m);
}
