// The geometry of the code view's lines: the x of every byte column (tabs to
// stops of four advances, other characters measured once through the view's
// hook), inline gaps inside lines and blocks below them, and the way back
// from an x to a column and from a y to a line. One text line is one row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/view/text_measure.h"

namespace klu::code {

// Room reserved before the character at a byte column.
struct InlineGap {
  int32_t column = 0;
  float width = 0;
};

// Room reserved below a line.
struct LineBlock {
  int32_t line = 0;
  float height = 0;
};

struct LaidOutLine {
  float width = 0;             // the text and every gap
  std::vector<float> xOfByte;  // empty for a plain line, else length + 1 entries
  std::vector<InlineGap> gaps;  // in column order
};

class LineLayout {
 public:
  // The code font's style in the view's fonts.
  static constexpr uint32_t kCodeStyle = 7;

  const TextMeasure* measureHook = nullptr;
  float fontSize = 0;
  float lineHeight = 20;
  float advance = 7;
  float ascent = 10;
  float descent = 3;
  std::vector<LaidOutLine> lines;
  std::vector<LineBlock> blocks;
  std::vector<float> blockTops{0.0f};
  std::unordered_map<std::string, float> clusterWidths;
  float widestCache = -1;
  int generation = 0;

  void setMetrics(float size, float height);
  float measure(std::string_view text) const;
  LaidOutLine layOutLine(std::string_view line);
  void rebuild(const TextLines& text);
  void applyChange(const TextLines& text, const LineChange& change);
  float maxWidth();

  float xForPosition(const TextLines& text, TextPos pos) const;
  float gapX(const TextLines& text, int line, int column) const;
  void setGaps(int line, std::vector<InlineGap>&& gaps);
  int columnAtX(const TextLines& text, int line, float x) const;

  void setBlocks(std::vector<LineBlock>&& list);
  float blockHeight(int line) const;
  float lineTop(int line) const;
  int lineAtY(float y, int lineCount) const;
  float contentHeight(int lineCount) const;

 private:
  bool hasMeasure() const { return measureHook && measureHook->measure; }
  float baseX(int line, int column) const;
  void recomputeBlockTops();
};

}  // namespace klu::code
