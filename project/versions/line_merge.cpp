// Line lists, the longest-common-subsequence line diff and the three-way
// merge of an AI app's change into the person's current text.
#include "project/versions/line_merge.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace klu::mcp {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.emplace_back(text, begin, end - begin);
    begin = end;
  }
  return lines;
}

namespace {

// Equal lines get equal numbers, so the table compares integers, not texts.
struct LineNumbers {
  std::vector<uint32_t> a, b;
  uint32_t count = 0;  // distinct lines
};

LineNumbers numberLines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::unordered_map<std::string_view, uint32_t> ids;
  ids.reserve(a.size() + b.size());
  LineNumbers out;
  out.a.reserve(a.size());
  out.b.reserve(b.size());
  for (const std::string& line : a) out.a.push_back(ids.try_emplace(line, uint32_t(ids.size())).first->second);
  for (const std::string& line : b) out.b.push_back(ids.try_emplace(line, uint32_t(ids.size())).first->second);
  out.count = uint32_t(ids.size());
  return out;
}

bool tooManyPairs(size_t n, size_t m) { return n != 0 && m > kMaxDiffLinePairs / n; }

// The lengths of the longest common subsequences of every pair of suffixes,
// LCS(rows[r..], columns[c..]), kept as bit rows (Hyyro's bit-parallel
// form): bit j of row i is clear where the length over the last i rows grows
// at the j-th column counted from the end. A query reads two popcounts, so
// 4,000 x 4,000 lines take about 3 MB instead of a table of integers.
class SuffixLcs {
 public:
  SuffixLcs(const std::vector<uint32_t>& rows, const std::vector<uint32_t>& columns, uint32_t idCount)
      : rowCount_(rows.size()), columnCount_(columns.size()), words_((columns.size() + 63) / 64) {
    // The columns' positions grouped by line, so each row sets the match
    // bits of its own line in one scratch row and clears them afterwards.
    std::vector<uint32_t> firstAt(size_t(idCount) + 1, 0), positions(columnCount_);
    for (uint32_t id : columns) ++firstAt[id + 1];
    for (size_t id = 0; id < idCount; ++id) firstAt[id + 1] += firstAt[id];
    {
      std::vector<uint32_t> next(firstAt.begin(), firstAt.end() - 1);
      for (size_t j = 0; j < columnCount_; ++j) positions[next[columns[columnCount_ - 1 - j]]++] = uint32_t(j);
    }
    std::vector<uint64_t> match(words_, 0);
    bits_.assign((rowCount_ + 1) * words_, ~uint64_t(0));
    counts_.resize((rowCount_ + 1) * (words_ + 1));
    countRow(0);
    for (size_t i = 1; i <= rowCount_; ++i) {
      const uint64_t* before = bits_.data() + (i - 1) * words_;
      uint64_t* now = bits_.data() + i * words_;
      const uint32_t line = rows[rowCount_ - i];
      const uint32_t* from = positions.data() + firstAt[line];
      const uint32_t* to = positions.data() + firstAt[line + 1];
      for (const uint32_t* j = from; j != to; ++j) match[*j / 64] |= uint64_t(1) << (*j % 64);
      uint64_t carry = 0, borrow = 0;
      for (size_t w = 0; w < words_; ++w) {
        const uint64_t v = before[w], u = v & match[w];
        const uint64_t sum = v + u, sumCarried = sum + carry;
        carry = uint64_t(sum < v) | uint64_t(sumCarried < sum);
        const uint64_t difference = v - u, differenceBorrowed = difference - borrow;
        borrow = uint64_t(v < u) | uint64_t(difference < borrow);
        now[w] = sumCarried | differenceBorrowed;
      }
      for (const uint32_t* j = from; j != to; ++j) match[*j / 64] = 0;
      countRow(i);
    }
  }

  // LCS(rows[r..], columns[c..]) for r <= the row count, c <= the column count.
  uint32_t length(size_t r, size_t c) const {
    const size_t i = rowCount_ - r, k = columnCount_ - c;
    const uint32_t* counts = counts_.data() + i * (words_ + 1);
    uint32_t ones = counts[k / 64];
    if (k % 64) ones += uint32_t(__builtin_popcountll(bits_[i * words_ + k / 64] & ((uint64_t(1) << (k % 64)) - 1)));
    return uint32_t(k) - ones;
  }

 private:
  void countRow(size_t i) {
    uint32_t* counts = counts_.data() + i * (words_ + 1);
    const uint64_t* row = bits_.data() + i * words_;
    counts[0] = 0;
    for (size_t w = 0; w < words_; ++w) {
      // bits past the last column never count: queries stop at it
      const uint64_t valid = (w + 1) * 64 <= columnCount_ ? ~uint64_t(0) : (uint64_t(1) << (columnCount_ % 64)) - 1;
      counts[w + 1] = counts[w] + uint32_t(__builtin_popcountll(row[w] & valid));
    }
  }

  size_t rowCount_, columnCount_, words_;
  std::vector<uint64_t> bits_;
  std::vector<uint32_t> counts_;  // per row, the set bits before each word
};

}  // namespace

bool diffLines(const std::vector<std::string>& a, const std::vector<std::string>& b, std::vector<LineHunk>* hunks) {
  hunks->clear();
  const size_t n = a.size(), m = b.size();
  if (tooManyPairs(n, m)) return false;
  const LineNumbers ids = numberLines(a, b);
  // The table is symmetric in its two lists; the bits run along the longer
  // one, which keeps the rows few and the memory near n x m / 8 bytes.
  const bool along = n <= m;
  const SuffixLcs lcs(along ? ids.a : ids.b, along ? ids.b : ids.a, ids.count);
  auto at = [&](size_t x, size_t y) { return along ? lcs.length(x, y) : lcs.length(y, x); };

  size_t x = 0, y = 0;
  bool open = false;
  LineHunk hunk;
  auto openAt = [&](size_t position) {
    if (open) return;
    hunk = LineHunk{position, position, {}};
    open = true;
  };
  auto close = [&] {
    if (open) hunks->push_back(std::move(hunk));
    open = false;
  };
  while (x < n || y < m) {
    if (x < n && y < m && ids.a[x] == ids.b[y]) {
      close();
      ++x;
      ++y;
    } else if (y == m || (x < n && at(x, y + 1) < at(x + 1, y))) {
      openAt(x);
      hunk.end = ++x;
    } else {
      openAt(x);
      hunk.lines.push_back(b[y++]);
    }
  }
  close();
  return true;
}

namespace {

bool isInsertion(const LineHunk& h) { return h.start == h.end; }

bool clashes(const LineHunk& h, const LineHunk& r) {
  if (isInsertion(h)) return r.start <= h.start && h.start <= r.end;
  if (h.start < r.end && r.start < h.end) return true;
  return isInsertion(r) && h.start <= r.start && r.start <= h.end;
}

// The first clash in the order of mine, then of other; `at` receives the
// index of the clashing hunk of other.
bool findClash(const std::vector<LineHunk>& mine, const std::vector<LineHunk>& other, size_t* at) {
  // Both lists are sorted and their hunks do not overlap, so a hunk of other
  // that ends before one of mine starts clashes with no later one either.
  size_t low = 0;
  for (const LineHunk& h : mine) {
    while (low < other.size() && other[low].end < h.start) ++low;
    for (size_t i = low; i < other.size() && other[i].start <= h.end; ++i) {
      if (clashes(h, other[i])) {
        *at = i;
        return true;
      }
    }
  }
  return false;
}

void appendLines(std::string& out, const std::vector<std::string>& lines, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) out += lines[i];
}

}  // namespace

bool mergeLines(const std::string& base, const std::string& ours, const std::string& theirs, std::string* merged,
                uint64_t conflict[2]) {
  const std::vector<std::string> a = splitLines(base);
  std::vector<LineHunk> mine, other;
  if (!diffLines(a, splitLines(ours), &mine) || !diffLines(a, splitLines(theirs), &other)) return false;

  size_t clash = 0;
  if (findClash(mine, other, &clash)) {
    // Where the clashing change sits in theirs: every earlier change of
    // theirs moved it by its line count minus the lines it replaced.
    int64_t shift = 0;
    for (size_t i = 0; i < clash; ++i) shift += int64_t(other[i].lines.size()) - int64_t(other[i].end - other[i].start);
    const LineHunk& r = other[clash];
    const uint64_t place = uint64_t(int64_t(r.start) + shift);
    conflict[0] = place + 1;
    conflict[1] = place + std::max<uint64_t>(r.lines.size(), 1);
    return false;
  }

  std::string out;
  out.reserve(base.size() + ours.size() + theirs.size());
  size_t copied = 0, i = 0, j = 0;
  while (i < mine.size() || j < other.size()) {
    const bool takeMine = j == other.size() || (i < mine.size() && mine[i].start < other[j].start);
    const LineHunk& h = takeMine ? mine[i++] : other[j++];
    appendLines(out, a, copied, h.start);
    for (const std::string& line : h.lines) out += line;
    copied = h.end;
  }
  appendLines(out, a, copied, a.size());
  *merged = std::move(out);
  return true;
}

}  // namespace klu::mcp
