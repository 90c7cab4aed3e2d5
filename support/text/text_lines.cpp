// The line model: lines with their UTF-16 lengths kept beside them, so that
// a UTF-16 offset costs one pass over the target line only.
#include "support/text/text_lines.h"
#include "support/text/utf8.h"

#include <algorithm>
#include <utility>

namespace klu::code {
namespace {

// Sums are made in 64 bits and capped here, so an oversized text gives INT32_MAX instead of
// wrapping to a negative offset.
int32_t saturate(uint64_t v) { return v > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(v); }


// Moves a column inside the line back off continuation bytes.
int32_t characterStart(const std::string& line, int32_t column) {
  while (column > 0 && size_t(column) < line.size() && isUtf8Continuation(line[size_t(column)])) --column;
  return column;
}

// The text cut at every LF; a trailing LF gives an empty last piece.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) break;
    pieces.emplace_back(text, start, lf - start);
    start = lf + 1;
  }
  // What follows the last LF, or the whole text when there is none, so the result is never empty:
  // "a\n" gives "a" and "".
  pieces.emplace_back(text, start);
  return pieces;
}

}  // namespace

// Starts with one empty line because the methods below use lines_.size() - 1 without testing for
// zero.
TextLines::TextLines() : lines_(1), utf16Lengths_(1, 0) {}

void TextLines::setText(std::string_view text) {
  lines_ = splitLines(normalizeNewlines(text));
  // None of the old starts hold for the new text; lineStarts_ itself gets its new size when a byte
  // offset is next asked for.
  knownStarts_ = 0;
  utf16Lengths_.resize(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) utf16Lengths_[i] = utf16Length(lines_[i]);
}

std::string TextLines::text() const {
  // One LF between neighbouring lines: three lines need two.
  size_t size = lines_.size() - 1;
  for (const std::string& line : lines_) size += line.size();
  std::string out;
  out.reserve(size);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines_[i];
  }
  return out;
}

TextPos TextLines::clampPosition(TextPos pos) const {
  // The line comes first because its length bounds the column. A position below the text keeps its
  // column on the last line as far as that line reaches.
  const int32_t line = std::clamp(pos.line, 0, lineCount() - 1);
  const std::string& text = lines_[size_t(line)];
  const int32_t column = std::clamp(pos.column, 0, saturate(text.size()));
  return {line, characterStart(text, column)};
}

void TextLines::orderAndClamp(TextRange& range) const {
  range.start = clampPosition(range.start);
  range.end = clampPosition(range.end);
  // Ordered only after clamping, so the comparison, line before column, is between places that
  // exist in the text.
  if (range.end < range.start) std::swap(range.start, range.end);
}

std::string TextLines::textInRange(TextRange& range) const {
  orderAndClamp(range);
  const auto [start, end] = range;
  const std::string& first = lines_[size_t(start.line)];
  if (start.line == end.line) return first.substr(size_t(start.column), size_t(end.column - start.column));
  std::string out = first.substr(size_t(start.column));
  for (int32_t line = start.line + 1; line < end.line; ++line) {
    out += '\n';
    out += lines_[size_t(line)];
  }
  out += '\n';
  out.append(lines_[size_t(end.line)], 0, size_t(end.column));
  return out;
}

TextPos TextLines::replace(TextRange& range, std::string_view text, LineChange* change) {
  orderAndClamp(range);
  const auto [start, end] = range;
  // The pieces are copies made before any line changes, so the text may itself be a view into one
  // of these lines.
  std::vector<std::string> pieces = splitLines(normalizeNewlines(text));
  const int32_t newCount = saturate(pieces.size());
  const int32_t oldCount = end.line - start.line + 1;
  // Worked out while the pieces still hold the new text alone. Inserting "ab" at column 3 ends at
  // column 5 of the same line; inserting "x\nyz" ends one line down at column 2.
  const TextPos after = pieces.size() == 1
                            ? TextPos{start.line, saturate(uint64_t(start.column) + pieces[0].size())}
                            : TextPos{saturate(uint64_t(start.line) + pieces.size() - 1), saturate(pieces.back().size())};

  // The kept head of the first line and the kept tail of the last one are joined to the pieces
  // while lines_ is still untouched. With a single piece both go onto the same string.
  pieces.front().insert(0, lines_[size_t(start.line)], 0, size_t(start.column));
  pieces.back().append(lines_[size_t(end.line)], size_t(end.column));

  const size_t first = size_t(start.line);
  // Lines that both sides have are overwritten in place, so only the difference in count shifts
  // the lines below. Three old lines and one piece mean one overwritten and two erased.
  const size_t overwritten = std::min<size_t>(size_t(oldCount), pieces.size());
  for (size_t i = 0; i < overwritten; ++i) {
    lines_[first + i] = std::move(pieces[i]);
    utf16Lengths_[first + i] = utf16Length(lines_[first + i]);
  }
  if (size_t(oldCount) > overwritten) {
    const auto from = std::ptrdiff_t(first + overwritten), to = std::ptrdiff_t(first + size_t(oldCount));
    lines_.erase(lines_.begin() + from, lines_.begin() + to);
    utf16Lengths_.erase(utf16Lengths_.begin() + from, utf16Lengths_.begin() + to);
  } else if (pieces.size() > overwritten) {
    const auto at = std::ptrdiff_t(first + overwritten);
    // Measured before the insertion below moves the strings out of the pieces.
    std::vector<int32_t> lengths;
    lengths.reserve(pieces.size() - overwritten);
    for (size_t i = overwritten; i < pieces.size(); ++i) lengths.push_back(utf16Length(pieces[i]));
    lines_.insert(lines_.begin() + at, std::make_move_iterator(pieces.begin() + std::ptrdiff_t(overwritten)),
                  std::make_move_iterator(pieces.end()));
    utf16Lengths_.insert(utf16Lengths_.begin() + at, lengths.begin(), lengths.end());
  }
  knownStarts_ = std::min(knownStarts_, first + 1);
  if (change) *change = {start.line, oldCount, newCount};
  return after;
}

void TextLines::knowStartsThrough(size_t line) const {
  // A change in the number of lines is caught up with here. Resizing keeps the front entries, and
  // knownStarts_ has already been cut to those that still hold. This writes the cache from const
  // methods, so concurrent callers need a lock.
  if (lineStarts_.size() != lines_.size()) lineStarts_.resize(lines_.size());
  for (; knownStarts_ <= line && knownStarts_ < lines_.size(); ++knownStarts_) {
    const size_t i = knownStarts_;
    // The 1 is the LF: after "ab" at 0 the next line starts at 3.
    lineStarts_[i] = i == 0 ? 0 : lineStarts_[i - 1] + lines_[i - 1].size() + 1;
  }
}

int32_t TextLines::byteOffset(TextPos pos) const {
  pos = clampPosition(pos);
  knowStartsThrough(size_t(pos.line));
  return saturate(lineStarts_[size_t(pos.line)] + uint64_t(pos.column));
}

TextPos TextLines::positionAtByteOffset(uint64_t offset) const {
  // The first line that reaches the offset (the offset at most its end), or the last line.
  const size_t last = lines_.size() - 1;
  const auto endOf = [&](size_t line) { return lineStarts_[line] + lines_[line].size(); };
  // The loop below looks at line knownStarts_ - 1, so at least one start has to be known first.
  knowStartsThrough(0);
  while (knownStarts_ <= last && endOf(knownStarts_ - 1) < offset) knowStartsThrough(knownStarts_);
  // The last known line now reaches the offset or is the last of the text, so halving over the
  // known lines finds the first one that reaches it.
  size_t lo = 0, hi = knownStarts_ - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (endOf(mid) >= offset) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  const std::string& text = lines_[lo];
  const uint64_t rest = offset - std::min(offset, lineStarts_[lo]);
  const int32_t column = saturate(std::min<uint64_t>(rest, text.size()));
  return {int32_t(lo), characterStart(text, column)};
}

int32_t TextLines::utf16Offset(TextPos pos) const {
  pos = clampPosition(pos);
  uint64_t offset = 0;
  // Earlier lines count by their stored lengths plus one for the LF; only the target line is
  // decoded.
  for (int32_t line = 0; line < pos.line; ++line) offset += uint64_t(utf16Lengths_[size_t(line)]) + 1;
  offset += uint64_t(utf16Length(std::string_view(lines_[size_t(pos.line)]).substr(0, size_t(pos.column))));
  return saturate(offset);
}

TextPos TextLines::positionAtUtf16Offset(int32_t offset) const {
  const size_t last = lines_.size() - 1;
  uint64_t rest = uint32_t(offset);
  for (size_t line = 0;; ++line) {
    const uint64_t units = uint64_t(utf16Lengths_[line]);
    // An offset equal to the line's length stays at its end, before the LF. Going on means rest is
    // at least units + 1, so the subtraction below cannot wrap.
    if (units >= rest || line == last) {
      return {int32_t(line), saturate(byteOffsetOfUtf16Column(lines_[line], uint32_t(rest)))};
    }
    rest -= units + 1;
  }
}

TextPos TextLines::nextCharPosition(TextPos pos) const {
  pos = clampPosition(pos);
  const std::string& text = lines_[size_t(pos.line)];
  // Lines hold no LF, so a cluster step stays inside its line and the break is a step of its own.
  if (size_t(pos.column) < text.size()) return {pos.line, saturate(nextClusterBoundary(text, size_t(pos.column)))};
  if (pos.line + 1 < lineCount()) return {pos.line + 1, 0};
  return pos;
}

TextPos TextLines::previousCharPosition(TextPos pos) const {
  pos = clampPosition(pos);
  if (pos.column > 0) {
    return {pos.line, saturate(previousClusterBoundary(lines_[size_t(pos.line)], size_t(pos.column)))};
  }
  if (pos.line > 0) return {pos.line - 1, saturate(lines_[size_t(pos.line - 1)].size())};
  return {0, 0};
}

}  // namespace klu::code
