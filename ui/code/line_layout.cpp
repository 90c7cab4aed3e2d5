// Laying out lines and answering the view's x and y questions about them.
#include "ui/code/line_layout.h"

#include <algorithm>
#include <cmath>

namespace klu::code {
namespace {

// In a line without tabs or non-ASCII bytes each byte is one advance wide, so column times advance
// gives its x and no table is stored.
bool isPlain(std::string_view line) {
  for (char c : line) {
    if (c == '\t' || (static_cast<unsigned char>(c) & 0x80)) return false;
  }
  return true;
}

}  // namespace

void LineLayout::setMetrics(float size, float height) {
  fontSize = size;
  lineHeight = height;
  // The cached widths belong to the former font size. Lines already laid out keep their old
  // geometry until rebuild or applyChange lays them out again.
  clusterWidths.clear();
  if (!hasMeasure()) return;
  const TextMetrics m = measureText(*measureHook, makeFont(fontSize, kCodeStyle), "0", 1);
  // A measured width of zero or less is replaced because tab stops and columnAtX divide by the
  // advance.
  advance = m.width > 0 ? m.width : 7;
  ascent = m.ascent;
  descent = m.descent;
}

float LineLayout::measure(std::string_view text) const {
  if (!hasMeasure()) return float(text.size()) * advance;
  return measureText(*measureHook, makeFont(fontSize, kCodeStyle), text.data(), uint32_t(text.size())).width;
}

LaidOutLine LineLayout::layOutLine(std::string_view line) {
  LaidOutLine out;
  if (isPlain(line)) {
    out.width = float(line.size()) * advance;
    return out;
  }
  out.xOfByte.assign(line.size() + 1, 0.0f);
  float x = 0;
  const float tabWidth = 4 * advance;
  for (size_t b = 0; b < line.size();) {
    const size_t e = nextClusterBoundary(line, b);
    float w;
    if (line[b] == '\t') {
      // With an advance of 7 the stops are 28 apart: a tab at x 14 is 14 wide, and one at 28
      // reaches 56. The small addend keeps an x rounded just below a stop from producing a tab of
      // almost no width.
      w = (std::floor(x / tabWidth + 0.001f) + 1) * tabWidth - x;
    } else if (e - b == 1) {
      w = advance;
    } else {
      const std::string key(line.substr(b, e - b));
      auto found = clusterWidths.find(key);
      if (found == clusterWidths.end()) found = clusterWidths.emplace(key, measure(key)).first;
      w = found->second;
    }
    // Every byte of a cluster gets the x of its start, so a column inside a character maps to its
    // left edge.
    std::fill(out.xOfByte.begin() + std::ptrdiff_t(b), out.xOfByte.begin() + std::ptrdiff_t(e), x);
    x += w;
    b = e;
  }
  out.xOfByte.back() = x;
  out.width = x;
  return out;
}

// Lays out every line afresh, which drops all inline gaps; blocks are left as they are.
void LineLayout::rebuild(const TextLines& text) {
  ++generation;
  lines.clear();
  lines.reserve(text.lines().size());
  for (const std::string& line : text.lines()) lines.push_back(layOutLine(line));
  widestCache = -1;
}

void LineLayout::applyChange(const TextLines& text, const LineChange& change) {
  const int f = change.firstLine, o = change.oldCount, n = change.newCount;
  const auto at = lines.begin() + std::ptrdiff_t(std::min<size_t>(size_t(std::max(f, 0)), lines.size()));
  if (n > o) {
    lines.insert(at, size_t(n - o), LaidOutLine{});
  } else if (n < o) {
    const auto until = at + std::ptrdiff_t(std::min<size_t>(size_t(o - n), size_t(lines.end() - at)));
    lines.erase(at, until);
  }
  for (int i = f; i < f + n && i >= 0 && size_t(i) < lines.size() && i < text.lineCount(); ++i) {
    LaidOutLine fresh = layOutLine(text.lines()[size_t(i)]);
    if (widestCache >= 0) {
      // A line at least as wide as the known maximum becomes the maximum. If the line replaced
      // held the maximum, another may now be widest, so the value is marked unknown.
      if (widestCache <= fresh.width) {
        widestCache = fresh.width;
      } else if (widestCache <= lines[size_t(i)].width) {
        widestCache = -1;
      }
    }
    lines[size_t(i)] = std::move(fresh);
  }
  if (n < o) widestCache = -1;
  if (n == o) return;
  std::vector<LineBlock> kept;
  kept.reserve(blocks.size());
  for (LineBlock block : blocks) {
    if (block.line >= f + o) {
      block.line += n - o;
    } else if (block.line >= f + n) {
      continue;
    }
    kept.push_back(block);
  }
  blocks = std::move(kept);
  recomputeBlockTops();
}

float LineLayout::maxWidth() {
  if (widestCache >= 0) return widestCache;
  float widest = 0;
  for (const LaidOutLine& line : lines) widest = std::max(widest, line.width);
  widestCache = widest;
  return widest;
}

// Leaves gaps out; callers add them. A column past a measured line's end is held to the last
// entry.
float LineLayout::baseX(int line, int column) const {
  if (line < 0 || size_t(line) >= lines.size()) return float(column) * advance;
  const LaidOutLine& laid = lines[size_t(line)];
  if (laid.xOfByte.empty()) return float(column) * advance;
  return laid.xOfByte[std::min<size_t>(size_t(std::max(column, 0)), laid.xOfByte.size() - 1)];
}

float LineLayout::xForPosition(const TextLines& text, TextPos pos) const {
  pos = text.clampPosition(pos);
  float x = baseX(pos.line, pos.column);
  if (size_t(pos.line) < lines.size()) {
    for (const InlineGap& gap : lines[size_t(pos.line)].gaps) {
      // A gap at the column itself counts, since it lies before that character. With an advance of
      // 7 and a gap of 10 at column 3, this gives 31 while gapX gives the gap's left edge, 21.
      if (gap.column <= pos.column) x += gap.width;
    }
  }
  return x;
}

float LineLayout::gapX(const TextLines& text, int line, int column) const {
  if (line < 0 || line >= text.lineCount() || size_t(line) >= lines.size()) return -1;
  float passed = 0;
  for (const InlineGap& gap : lines[size_t(line)].gaps) {
    if (gap.column == column) return baseX(line, column) + passed;
    if (gap.column > column) return -1;
    passed += gap.width;
  }
  return -1;
}

void LineLayout::setGaps(int line, std::vector<InlineGap>&& gaps) {
  if (line < 0 || size_t(line) >= lines.size()) return;
  LaidOutLine& laid = lines[size_t(line)];
  const bool same = std::equal(gaps.begin(), gaps.end(), laid.gaps.begin(), laid.gaps.end(),
                               [](const InlineGap& a, const InlineGap& b) {
                                 return a.column == b.column && a.width == b.width;
                               });
  if (same) return;
  const float oldWidth = laid.width;
  float width = laid.width;
  // The stored width includes the gaps, so the old ones come off before the new ones are added.
  for (const InlineGap& gap : laid.gaps) width -= gap.width;
  for (const InlineGap& gap : gaps) width += gap.width;
  laid.width = width;
  laid.gaps = std::move(gaps);
  if (widestCache >= 0) {
    if (widestCache <= width) {
      widestCache = width;
    } else if (oldWidth >= widestCache) {
      widestCache = -1;
    }
  }
}

int LineLayout::columnAtX(const TextLines& text, int line, float x) const {
  line = std::clamp(line, 0, text.lineCount() - 1);
  const std::string& s = text.lines()[size_t(line)];
  const int length = int(s.size());
  if (size_t(line) < lines.size()) {
    float passed = 0;
    for (const InlineGap& gap : lines[size_t(line)].gaps) {
      // An x inside a gap answers the gap's own column. Gaps wholly to the left are summed and
      // taken off x, which leaves an x in gapless text.
      const float left = baseX(line, gap.column) + passed;
      if (left > x) break;
      if (x < left + gap.width) return std::min(gap.column, length);
      passed += gap.width;
    }
    x -= passed;
  }
  const bool measured = size_t(line) < lines.size() && !lines[size_t(line)].xOfByte.empty();
  if (!measured) {
    // Clamped while still a float, so a far-off x cannot overflow the conversion to int.
    const float column = std::round(x / advance);
    return int(std::clamp(column, 0.0f, float(length)));
  }
  const std::vector<float>& xs = lines[size_t(line)].xOfByte;
  for (size_t b = 0; b < s.size();) {
    const size_t e = nextClusterBoundary(s, b);
    // The nearer edge wins: for a cluster from 14 to 28, x 20 gives its start and x 21 moves on to
    // the next boundary.
    if ((xs[std::min(b, xs.size() - 1)] + xs[std::min(e, xs.size() - 1)]) / 2 > x) return int(b);
    b = e;
  }
  return length;
}

// The list must be sorted by line, because the lookups here use binary search.
void LineLayout::setBlocks(std::vector<LineBlock>&& list) {
  blocks = std::move(list);
  recomputeBlockTops();
}

void LineLayout::recomputeBlockTops() {
  // Entry i is the height of all blocks before block i, and the extra last entry is the total.
  // Heights 30 and 50 give 0, 30, 80.
  blockTops.assign(blocks.size() + 1, 0.0f);
  for (size_t i = 0; i < blocks.size(); ++i) blockTops[i + 1] = blockTops[i] + blocks[i].height;
}

float LineLayout::blockHeight(int line) const {
  const auto found = std::lower_bound(blocks.begin(), blocks.end(), line,
                                      [](const LineBlock& b, int l) { return b.line < l; });
  return found != blocks.end() && found->line == line ? found->height : 0.0f;
}

float LineLayout::lineTop(int line) const {
  const auto below = std::lower_bound(blocks.begin(), blocks.end(), line,
                                      [](const LineBlock& b, int l) { return b.line < l; });
  return float(line) * lineHeight + blockTops[size_t(below - blocks.begin())];
}

int LineLayout::lineAtY(float y, int lineCount) const {
  if (y <= 0) return 0;
  // k: the blocks whose lower edge lies at or above y.
  size_t lo = 0, hi = blocks.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    const float bottom = float(blocks[mid].line + 1) * lineHeight + blockTops[mid + 1];
    if (bottom <= y) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  const size_t k = lo;
  int c = 0;
  float d = 0;
  if (k > 0) {
    c = blocks[k - 1].line + 1;
    d = float(c) * lineHeight + blockTops[k];
  }
  int line = c + int((y - d) / lineHeight);
  if (k < blocks.size()) line = std::min(line, blocks[k].line);
  if (line >= lineCount) line = lineCount - 1;
  return std::max(line, 0);
}

float LineLayout::contentHeight(int lineCount) const {
  if (lineCount <= 0) return 0;
  return lineTop(lineCount - 1) + lineHeight + blockHeight(lineCount - 1);
}

}  // namespace klu::code
