// The Origin page's line diff of one script against the copy of the
// original kept under .origin/: a band with its path, a hint and the "Side
// by Side" / "Inline" switch, then the diff in a rounded box, unchanged
// stretches folded to three lines of context, and a note on where the
// original comes from.
#include <algorithm>
#include <cmath>

#include "project/session/session.h"
#include "support/text/line_diff.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"
#include "ui/theme/theme_colours.h"

namespace klu {

namespace {

// Tint roles of boxes and code cells.
constexpr int kTintNone = 0;
constexpr int kTintAdded = 1;
constexpr int kTintRemoved = 2;
constexpr int kTintCodeBox = 4;
// Code cell styles.
constexpr int kStyleText = 0;
constexpr int kStyleNumber = 1;
constexpr int kStylePlus = 2;
constexpr int kStyleMinus = 3;

constexpr unsigned kContextLines = 3;
constexpr unsigned kMostOriginNoteLines = 16;
constexpr const char kMinus[] = "\xE2\x88\x92";
constexpr const char kFold[] = "\xE2\x8B\xAF ";

// A null pointer gives empty text, so a file that isn't there is diffed as one without lines.
std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Every tab as four spaces, wherever it stands.
std::string expandTabs(const std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == '\t')
      out += "    ";
    else
      out += c;
  }
  return out;
}

}  // namespace

// Queues one piece of code text, with its style and tint packed into the item's single number: the
// style in the low byte and the tint times 256 above it. The minus sign of a removed line is 3 + 2
// * 256 = 515. Styles must therefore stay below 256.
void ProjectSettingsView::addCodeCell(float x, float baseline, float right, const std::string& text, int style,
                                      int tint) {
  addItem(kPageTinted, text, x, baseline, right, 0, 0, style + tint * 256);
}

// Lays out the band, the diff box and the closing note from top downwards and returns the y below
// them, which layoutOriginPage compares with the end of its file list. Both modes draw from the
// same folded diff and differ only in how they place its lines.
float ProjectSettingsView::layoutOriginDiff(const OriginFileChange& file, float left, float right, float top) {
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float* metrics = uiMetrics(touch);
  const float B = std::max(metrics[4], m.body.step(4));
  const float C = m.code.step(touch ? 8 : 5);
  // N is the width of a line number column, four digits and 10 pixels; M is the column for the
  // plus or minus sign. Both are measured from the code font, so they follow the touch size.
  const float N = std::ceil(p.measureString(m.code.font, "0000").width + 10);
  const float M = std::ceil(p.measureString(m.code.font, "+").width + 8);
  const float W = right - left;

  // A removed script has no current text and a new one has no original, so their diffs come out as
  // all removed or all added lines.
  const bool removed = file.state == OriginFileState::Removed, added = file.state == OriginFileState::New;
  const std::string current = removed || !session ? std::string() : textOf(session->fileBytes(file.name));
  const std::vector<uint8_t>* copy = session && !added ? session->fileBytes(originPath(file.name)) : nullptr;
  const std::string original = textOf(copy);
  // A new script has no copy by nature, so only the other states count as missing one. Without a
  // session every script that isn't new lands here too.
  const bool missingCopy = !added && !copy;

  // Until the switch has been used the width decides: 600 pixels give the inline diff, 620 give
  // two columns. After that originInline holds whatever the width.
  const bool inlineMode = originModeChosen ? originInline != 0 : W < 620;
  const char* labels[] = {viewText("Side by Side"), viewText("Inline")};
  Rect segments[2];
  // Measured once at zero to learn the width S, then placed again so that the switch ends at the
  // right edge; the second call overwrites the rectangles that the two controls use.
  const float S = p.segmentsWidth(0, 0, labels, 2, segments, 0);
  p.segmentsWidth(right - S, top + (B - metrics[4]) / 2, labels, 2, segments, 0);
  addControl(kRoleButton, kActOriginMode, 0, "settings.origin.side", labels[0], segments[0].left, segments[0].top,
             segments[0].right, segments[0].bottom, kActionPress, inlineMode ? 0u : uint32_t(kElementSelected));
  addControl(kRoleButton, kActOriginMode, 1, "settings.origin.inline", labels[1], segments[1].left, segments[1].top,
             segments[1].right, segments[1].bottom, kActionPress, inlineMode ? uint32_t(kElementSelected) : 0u);
  addItem(kPageLabel, file.name, left, p.centredBaseline(m.body.font, top, top + B), right - S - 8);
  const float hintX = left + p.measureString(m.body.font, file.name.c_str()).width + 10;
  // The hint is left out unless more than 52 pixels remain for it between the file name and the
  // switch.
  if (right - S - 60 > hintX)
    addItem(kPageNote,
            viewText(inlineMode ? "The original's lines marked \xE2\x88\x92, yours marked +"
                                : "The original on the left, yours on the right"),
            hintX, p.centredBaseline(m.small.font, top, top + B), right - S - 8);
  float y = top + B + 8;
  if (missingCopy)
    return addWrappedText(left, right, y, viewText("The original of this script isn't kept in the project."),
                          kMostOriginNoteLines);

  // Folding comes before the choice of mode, so both modes show the same stretches folded with the
  // same counts.
  const std::vector<DiffLine> folded = collapseUnchanged(diff_lines(original, current), kContextLines);
  auto baselineOf = [&](float t) { return p.centredBaseline(m.code.font, t, t + C); };
  if (!inlineMode) {
    const std::vector<DiffRow> rows = sideBySideRows(folded);
    // Two equal columns with at least 12 pixels between them: a width of 700 gives 344 each, from
    // 0 to 344 and from 356 to 700.
    const float w = std::floor((W - 12) / 2);
    // The box has 6 pixels above the first row and 6 below the last, so 10 rows of 20 pixels make
    // it 212 high.
    const float bottom = y + 12 + float(rows.size()) * C;
    const float columns[2][2] = {{left, left + w}, {right - w, right}};
    for (const auto& column : columns) addItem(kPageBadge, "", column[0], y, column[1], bottom, 0, kTintCodeBox);
    for (size_t i = 0; i < rows.size(); ++i) {
      const DiffRow& row = rows[i];
      const float t = y + 6 + float(i) * C, baseline = baselineOf(t);
      // On a skipped row leftLine holds how many lines were folded, not a line number. The fold
      // text is repeated in both columns so that they stay level.
      if (row.kind == DiffRow::Skipped) {
        const std::string fold = kFold + unchangedLinesText(row.leftLine);
        for (const auto& column : columns)
          addCodeCell(column[0] + N, baseline, column[1] - 6, fold, kStyleNumber, kTintNone);
        continue;
      }
      const bool change = row.kind == DiffRow::Changed;
      for (int side = 0; side < 2; ++side) {
        const int number = side == 0 ? row.leftLine : row.rightLine;
        // Zero means this side has no line to match the other one; its half of the row stays
        // blank.
        if (number == 0) continue;
        const float a = columns[side][0], b = columns[side][1];
        const int tint = change ? (side == 0 ? kTintRemoved : kTintAdded) : kTintNone;
        if (change) addItem(kPageBadge, "", a + 1, t, b - 1, t + C, 0, tint);
        addCodeCell(a + 8, baseline, a + N, decimalText(number), kStyleNumber, tint);
        if (change)
          addCodeCell(a + N, baseline, a + N + M, side == 0 ? kMinus : "+", side == 0 ? kStyleMinus : kStylePlus, tint);
        // The text begins after the sign's column even when there is no sign, which keeps changed
        // and unchanged lines aligned.
        addCodeCell(a + N + M, baseline, b - 6, expandTabs(side == 0 ? row.leftText : row.rightText), kStyleText, tint);
      }
    }
    y = bottom;
  } else {
    const float bottom = y + 12 + float(folded.size()) * C;
    addItem(kPageBadge, "", left, y, right, bottom, 0, kTintCodeBox);
    for (size_t i = 0; i < folded.size(); ++i) {
      const DiffLine& line = folded[i];
      const float t = y + 6 + float(i) * C, baseline = baselineOf(t);
      // As in the rows above, a skipped line carries its count in oldLine, so it must be handled
      // before oldLine is read as a number. Its text starts after both number columns.
      if (line.kind == DiffLine::Skipped) {
        addCodeCell(left + 2 * N, baseline, right - 6, kFold + unchangedLinesText(line.oldLine), kStyleNumber,
                    kTintNone);
        continue;
      }
      const int tint = line.kind == DiffLine::Removed ? kTintRemoved
                       : line.kind == DiffLine::Added ? kTintAdded
                                                      : kTintNone;
      if (tint != kTintNone) addItem(kPageBadge, "", left + 1, t, right - 1, t + C, 0, tint);
      // The first column numbers the original and the second the current script. An unchanged line
      // shows both, while a zero leaves that column empty.
      if (line.oldLine != 0) addCodeCell(left + 8, baseline, left + N, decimalText(line.oldLine), kStyleNumber, tint);
      if (line.newLine != 0)
        addCodeCell(left + N, baseline, left + 2 * N, decimalText(line.newLine), kStyleNumber, tint);
      if (line.kind == DiffLine::Removed)
        addCodeCell(left + 2 * N, baseline, left + 2 * N + M, kMinus, kStyleMinus, tint);
      if (line.kind == DiffLine::Added) addCodeCell(left + 2 * N, baseline, left + 2 * N + M, "+", kStylePlus, tint);
      addCodeCell(left + 2 * N + M, baseline, right - 6, expandTabs(line.text), kStyleText, tint);
    }
    y = bottom;
  }
  y += 8;
  return addWrappedText(left, right, y, originNoteText(), kMostOriginNoteLines);
}

}  // namespace klu
