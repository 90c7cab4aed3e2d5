// A script's text as lines of UTF-8 without terminators, positions in it (a
// line and a byte column), their document byte and UTF-16 offsets, steps
// over whole user-perceived characters and the replacement of a range.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::code {

// A line from 0 and a byte offset into that line's text. Packed in 64 bits
// the line is the low half and the column the high half.
struct TextPos {
  int32_t line = 0;
  int32_t column = 0;

  friend constexpr auto operator<=>(const TextPos&, const TextPos&) = default;

  constexpr uint64_t packed() const { return uint64_t(uint32_t(line)) | uint64_t(uint32_t(column)) << 32; }
  static constexpr TextPos fromPacked(uint64_t bits) { return {int32_t(uint32_t(bits)), int32_t(uint32_t(bits >> 32))}; }
};

// Ends need not be ordered or clamped when passed in; operations that take
// a range by reference write it back ordered and clamped.
struct TextRange {
  TextPos start;
  TextPos end;
};

// The lines a replacement touched: oldCount lines from firstLine became
// newCount lines.
struct LineChange {
  int32_t firstLine = 0;
  int32_t oldCount = 0;
  int32_t newCount = 0;
};

// CR LF and a lone CR become LF.
std::string normalizeNewlines(std::string_view text);

// The code point starting at the offset, which must lie inside the text, and
// its length in bytes. A byte that does not start a complete sequence reads
// as U+FFFD of length 1; overlong forms and surrogates decode as they stand.
uint32_t decodeUtf8(std::string_view text, size_t offset, size_t* length);

// UTF-16 code units of the text, an undecodable byte counting one.
int32_t utf16Length(std::string_view text);

// Start of the character that holds the UTF-16 unit at the column; the
// text's length at or past its end.
size_t byteOffsetOfUtf16Column(std::string_view text, uint32_t column);

// Byte offset after count code points; the text's length when it holds fewer.
size_t byteOffsetOfCharacters(std::string_view text, int32_t count);

// Grapheme-cluster boundaries after and before the offset (combining marks,
// variation selectors, skin tones, tags, joined emoji, flag pairs).
size_t nextClusterBoundary(std::string_view text, size_t offset);
size_t previousClusterBoundary(std::string_view text, size_t offset);

// 0 word, 1 space, 2 punctuation: the classes of word moves and whole-word search.
int charClass(uint32_t codePoint);

// Where a text inserted at start ends.
TextPos advancePosition(TextPos start, std::string_view text);

// Always at least one line (an empty text is one empty line; a text ending in
// LF has an empty last line), and one UTF-16 length per line that matches
// it. Bytes are kept as given, invalid UTF-8 included. Every operation clamps
// positions, offsets and ranges to the text instead of failing.
class TextLines {
 public:
  TextLines();

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<int32_t>& utf16Lengths() const { return utf16Lengths_; }
  int32_t lineCount() const { return int32_t(lines_.size()); }

  void setText(std::string_view text);
  // The lines joined with LF, none after the last.
  std::string text() const;

  TextPos clampPosition(TextPos pos) const;
  std::string textInRange(TextRange& range) const;
  // Replaces the range with the normalised text; returns where it ends.
  TextPos replace(TextRange& range, std::string_view text, LineChange* change);

  int32_t byteOffset(TextPos pos) const;
  TextPos positionAtByteOffset(uint64_t offset) const;
  int32_t utf16Offset(TextPos pos) const;
  // The offset is compared as unsigned, so a negative one ends on the last line.
  TextPos positionAtUtf16Offset(int32_t offset) const;

  // One grapheme cluster on, or across the line break.
  TextPos nextCharPosition(TextPos pos) const;
  TextPos previousCharPosition(TextPos pos) const;

 private:
  void orderAndClamp(TextRange& range) const;

  // Makes the document byte offsets of lines 0..line known.
  void knowStartsThrough(size_t line) const;

  std::vector<std::string> lines_;
  std::vector<int32_t> utf16Lengths_;
  // Document byte offsets of the lines' starts, known for the first
  // knownStarts_ lines: an edit forgets only those after its first line, so
  // offsets near the caret stay cheap in a long text.
  mutable std::vector<uint64_t> lineStarts_;
  mutable size_t knownStarts_ = 0;
};

}  // namespace klu::code
