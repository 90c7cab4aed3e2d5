// Prefix, infix and subsequence scores, and the closest name by optimal
// string alignment distance with containment allowed for.
#include "ui/code/name_matching.h"

#include <algorithm>

namespace klu::code {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

// Insertions, deletions, substitutions and swaps of adjacent bytes cost 1.
int alignmentDistance(const std::string& a, const std::string& b) {
  const size_t n = a.size(), m = b.size();
  // Cell (i, j) holds the distance between the first i bytes of a and the first j bytes of b.
  std::vector<int> table((n + 1) * (m + 1));
  const auto at = [&](size_t i, size_t j) -> int& { return table[i * (m + 1) + j]; };
  for (size_t i = 0; i <= n; ++i) at(i, 0) = int(i);
  for (size_t j = 0; j <= m; ++j) at(0, j) = int(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      // Makes "form" and "from" one step apart instead of two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) best = std::min(best, at(i - 2, j - 2) + 1);
      at(i, j) = best;
    }
  }
  return at(n, m);
}

}  // namespace

// Scores an exact match 1000, then prefix, infix and subsequence matches from bases of 800, 600
// and 400, and no match 0. An empty query gives 1, so every candidate still counts as matching.
int matchScore(std::string_view query, std::string_view candidate) {
  if (query.empty()) return 1;
  // Compared with ASCII letters folded, byte by byte, without copies: the
  // completion list scores every name of a long script on each keystroke.
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  // Does no bounds check, so callers must make sure that `at` plus the query's length fits the
  // candidate.
  const auto sameAt = [&](size_t at) {
    for (size_t k = 0; k < query.size(); ++k)
      if (fold(candidate[at + k]) != fold(query[k])) return false;
    return true;
  };
  const size_t qn = query.size(), cn = candidate.size();
  if (qn == cn && sameAt(0)) return 1000;
  // Favours short candidates: 10 bytes add 40, and 50 or more add nothing.
  const int base = std::max(50 - int(std::min<size_t>(cn, 50)), 0);
  if (qn <= cn) {
    if (sameAt(0)) return base + 800;
    for (size_t at = 1; at + qn <= cn; ++at)
      if (sameAt(at)) return base + 600;
  }
  int points = 0, run = 0;
  size_t next = 0;
  size_t previous = SIZE_MAX;
  for (size_t i = 0; i < cn && next < qn; ++i) {
    if (fold(candidate[i]) != fold(query[next])) continue;
    // Hits at the start or right after the previous hit earn points that grow with the run. "gp"
    // in "get_pos" gets 10 plus 20 for the g and nothing for the p, so 43 + 400 + 30 = 473.
    if (i == 0 || previous == i - 1) {
      points += 10 + 10 * run;
      ++run;
    } else {
      run = 0;
    }
    if (i < 3) points += 20;
    previous = i;
    ++next;
  }
  return next == qn ? base + 400 + points : 0;
}

std::string closestName(std::string_view word, const std::vector<std::string>& candidates) {
  if (word.empty() || candidates.empty()) return {};
  // One edit per three bytes of the word, and at least one: eight bytes allow two.
  const int allowed = std::max(int(word.size() / 3), 1);
  const std::string w = lowered(word);
  const std::string* best = nullptr;
  int bestDistance = 0, bestScore = 0;
  for (const std::string& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string c = lowered(candidate);
    if (c == w) return candidate;
    const int d = alignmentDistance(w, c);
    const int longer = int(std::max(w.size(), c.size()));
    bool accepted = false;
    int effective = d;
    const bool bothLong = w.size() >= 3 && c.size() >= 3;
    if (bothLong && w.size() >= c.size() && w.find(c) != std::string::npos) {
      accepted = d < longer;
      // A contained name is accepted beyond the allowance, with its distance capped so it can
      // compete. "pos" for "position" is 5 edits away but ranks as 2.
      effective = std::min(d, allowed);
    } else {
      const bool contained = bothLong && w.size() <= c.size() && c.find(w) != std::string::npos;
      // Requiring a distance below the longer length rejects names with nothing in common, such as
      // "a" and "b".
      accepted = (contained || d <= allowed) && d < longer;
      effective = contained ? std::min(d, allowed) : d;
    }
    if (!accepted) continue;
    // matchScore depends on which name is the query, so both directions are tried. It only settles
    // equal distances, and on a full tie the earlier candidate stays.
    const int score = std::max(matchScore(candidate, word), matchScore(word, candidate));
    if (!best || effective < bestDistance || (effective == bestDistance && score > bestScore)) {
      best = &candidate;
      bestDistance = effective;
      bestScore = score;
    }
  }
  return best ? *best : std::string();
}

}  // namespace klu::code
