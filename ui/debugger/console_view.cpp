/*
 * Shows the session's runs as a scrolling list: a header per run, its printed lines, and under an
 * error its detail and two buttons. buildRows() turns the records into rows with heights; layout()
 * places the clickable elements on the rows in view and drawContent() paints them, so all three
 * must use the same widths and wrapping. An element's command and tag lead onAction() back to the
 * run or line. The filter and the lists of opened and closed runs are the view's own state; the
 * lines stay in the session and are read again each time.
 */
#include "ui/debugger/console_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "project/session/clock.h"
#include "support/l10n/l10n.h"
#include "project/session/session.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

enum : int {
  kGoToLine = 8,
  kSegment = 16,
  kRunHeader = 17,
  kSource = 18,
  kShowFrame = 19,
  kDropDown = 43,
};

// An error line yields a line row, a chain row if it has detail, and a buttons row, in that order.
enum : uint8_t { kHeaderRow = 0, kLineRow = 1, kChainRow = 2, kButtonsRow = 3 };

constexpr int kMenuClear = 1;

// Lines needed at this width, from 1 for an empty text to 4 at most. drawContent() wraps with the
// same limit of 4, so the height reserved fits what is painted.
int wrappedCount(const Painter& p, FontSpec font, const std::string& text, float width) {
  uint32_t starts[4], lengths[4];
  unsigned n = wrapLines(p, font, text.c_str(), width, starts, lengths, 4);
  return std::max(1u, n);
}

bool hasSource(const game::ConsoleLine& line) { return !line.source.empty() && line.line != 0; }

std::string sourceText(const game::ConsoleLine& line) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%s:%d", line.source.c_str(), int(line.line));
  return buffer;
}

// A row's text, shortened with "…" where it does not fit before `right`, so
// that a cut number never reads as another one.
void shortened(Painter& p, float x, float y, FontSpec font, const std::string& text, float right, uint32_t colour) {
  char buffer[1024];
  p.text(x, y, font, 0, ellipsize(p, font, text.c_str(), std::max(right - x, 0.f), buffer, sizeof buffer), colour);
}

}  // namespace

// Picks one whole sentence per outcome, so a translation can order the parts freely, and fills in
// the number, start time and length. The seconds are passed for every form, though an open run and
// one ended by an error do not show them.
std::string ConsoleView::runHeaderText(const game::RunRecord& run) {
  std::time_t start = std::time_t(run.wallClockStart);
  std::tm parts{};
  // Deterministic mode uses UTC, so the text does not depend on the machine's time zone.
  if (isDeterministic()) gmtime_r(&start, &parts);
  else localtime_r(&start, &parts);
  char time[16];
  std::strftime(time, sizeof time, "%H:%M", &parts);
  double seconds = std::max(0.0, run.endTime - run.startTime);
  char secondsText[32];
  std::snprintf(secondsText, sizeof secondsText, "%.0f", std::nearbyint(seconds));
  const char* form;
  switch (run.endKind) {
    case game::kRunOpen:
      form = "Run {number} \xC2\xB7 {time} \xC2\xB7 running";
      break;
    case game::kRunEndedByError:
      form = "Run {number} \xC2\xB7 {time} \xC2\xB7 stopped at an error";
      break;
    case game::kRunRestarted:
      form = "Run {number} \xC2\xB7 {time} \xC2\xB7 restarted after {seconds} s";
      break;
    default:
      form = "Run {number} \xC2\xB7 {time} \xC2\xB7 stopped after {seconds} s";
      break;
  }
  std::string number = std::to_string(run.number);
  L10nArg args[3] = {{"number", false, number.c_str(), 0}, {"time", false, time, 0}, {"seconds", false, secondsText, 0}};
  char buffer[160];
  l10n_format(buffer, sizeof buffer, paneText(form), args, 3);
  return buffer;
}

// The last run is open and earlier ones closed unless the user has chosen otherwise. With three
// runs and both lists empty only index 2 is open, and it closes when a fourth run starts. The
// lists hold run numbers, not indexes. runIndex must be within the records.
bool ConsoleView::runClosed(uint32_t runIndex) const {
  const auto& runs = session->runRecords();
  uint32_t number = uint32_t(runs[runIndex].number);
  if (std::find(collapsedRuns.begin(), collapsedRuns.end(), number) != collapsedRuns.end()) return true;
  return runIndex + 1 != runs.size() &&
         std::find(expandedRuns.begin(), expandedRuns.end(), number) == expandedRuns.end();
}

// Tries text and count on one line, then the text on up to two lines, and moves the count to a
// line of its own when the last text line leaves no room. buildRows() takes the height from this
// and drawContent() the positions.
ConsoleView::RunHeaderLayout ConsoleView::layoutRunHeader(const Painter& p, const game::RunRecord& run,
                                                          bool open) const {
  RunHeaderLayout out;
  out.text = runHeaderText(run);
  if (!open) {
    char buffer[64];
    std::string count = std::to_string(run.lines.size());
    L10nArg arg{"count", false, count.c_str(), 0};
    l10n_format(buffer, sizeof buffer, paneTextPlural("{count} line", "{count} lines", run.lines.size()), &arg, 1);
    out.count = buffer;
  }
  float room = std::max(width - 26 - 10, 40.0f);
  float countRoom = out.count.empty() ? 0 : p.measureString(uiFont(5, touch), out.count.c_str()).width + 8;
  FontSpec strong = uiStrongFont(touch);
  out.lengths[0] = uint32_t(out.text.size());
  if (p.measureString(strong, out.text.c_str()).width <= room - countRoom) return out;
  unsigned n = wrapLines(p, strong, out.text.c_str(), room, out.starts, out.lengths, 2);
  if (n == 0) {
    n = 1;
    out.starts[0] = 0;
  }
  out.lines = n;
  // The last line takes all the text that is left, so the overflow reaches textFitted() when drawn
  // rather than being dropped here.
  out.lengths[n - 1] = uint32_t(out.text.size()) - out.starts[n - 1];
  if (countRoom > 0) {
    // A single line gets here only because text and count did not fit together.
    if (n == 1) {
      out.extraLine = true;
    } else {
      float last = p.measureText(strong, out.text.c_str() + out.starts[1], out.lengths[1]).width;
      out.extraLine = last > room - countRoom;
    }
  }
  return out;
}

bool ConsoleView::admits(const game::ConsoleLine& line) const {
  if (filter == 1) return line.level == game::kLineInfo;
  if (filter == 2) return line.level != game::kLineInfo;
  return true;
}

std::string ConsoleView::showFrameText(uint32_t frame) {
  return fillText(paneText("Show Frame {frame}"), "frame", groupDigits(frame));
}

// Whether the two buttons need a line each. With widths 90 and 120 they end at 288, which fits a
// view of 300 (limit 292) but not one of 290 (limit 282). buildRows() and layout() both ask, so
// height and placement agree.
bool ConsoleView::buttonsStacked(const Painter& p, uint32_t frame) const {
  float go = p.buttonWidth(1, paneText("Go to Line"), false, false);
  float show = p.buttonWidth(1, showFrameText(frame).c_str(), false, false);
  return 70 + go + 8 + show > width - 8;
}

// Positions are measured from the top of the list, without the scroll offset, and rows out of view
// are included, as contentHeight depends on them. Rows refer to runs and lines by index, so they
// must be rebuilt after the records change.
void ConsoleView::buildRows() {
  rows.clear();
  float y = 0;
  if (session) {
    Painter p = painter(nullptr);
    float lh = lineHeight(), rowH = uiMetrics(touch)[10], control = uiMetrics(touch)[1];
    TextMetrics strongAg = p.measureString(uiStrongFont(touch), "Ag");
    float strongLine = strongAg.ascent + strongAg.descent;
    const auto& runs = session->runRecords();
    for (uint32_t r = 0; r < runs.size(); ++r) {
      bool open = !runClosed(r);
      RunHeaderLayout header = layoutRunHeader(p, runs[r], open);
      uint32_t lines = header.lines + (header.extraLine ? 1 : 0);
      float h = lines > 1 ? std::max(lines * (strongLine + 2) + 8, rowH) : rowH;
      rows.push_back({kHeaderRow, r, 0, y, h});
      y += h;
      if (!open) continue;
      uint32_t index = 0;
      for (const game::ConsoleLine& line : runs[r].lines) {
        // Counted before the filter, so row.line stays an index into run.lines when lines are left
        // out.
        uint32_t i = index++;
        if (!admits(line)) continue;
        float lineRow = lh;
        // Plain output keeps one line and is cut with "…"; warnings and errors may wrap. Their
        // text starts at 70 and ends 80 short of the right edge, where the source stands.
        if (line.level != game::kLineInfo)
          lineRow = wrappedCount(p, uiFont(6, touch), line.text, std::max(width - 80 - 70, 40.0f)) * lh;
        // A line with a source can be pressed, so a finger gets at least 44 units.
        if (touch && hasSource(line)) lineRow = std::max(lineRow, 44.0f);
        rows.push_back({kLineRow, r, i, y, lineRow});
        y += lineRow;
        if (line.level != game::kLineError) continue;
        if (!line.detail.empty()) {
          float h2 = wrappedCount(p, uiFont(5, touch), line.detail, std::max(width - 8 - 70, 40.0f)) * lh;
          rows.push_back({kChainRow, r, i, y, h2});
          y += h2;
        }
        // Four units lie above and below the buttons, and four between stacked ones: with a
        // control of 24 that is 60 stacked and 32 side by side.
        float h3 = buttonsStacked(p, line.firstFrame) ? 2 * control + 4 + 8 : control + 8;
        rows.push_back({kButtonsRow, r, i, y, h3});
        y += h3;
      }
    }
  }
  // The list's offset from the view's top and a bottom margin of 8 count too, because scrolling
  // compares this with the view's full height.
  contentHeight = y + rowsTop() + 8;
}

// Counts problems over all runs, closed ones included and whatever the filter. A warning line adds
// 1 even when it stands for several repeats. At zero the label drops the number.
void ConsoleView::filterLabels(std::string out[3]) const {
  out[0] = paneText("All");
  out[1] = paneText("Output");
  uint64_t count = 0;
  if (session) {
    for (const game::RunRecord& run : session->runRecords()) {
      count += run.errorCount;
      for (const game::ConsoleLine& line : run.lines) count += line.level == game::kLineWarning;
    }
  }
  out[2] = count ? fillText(paneText("Problems {count}"), "count", std::to_string(count)) : paneText("Problems");
}

float ConsoleView::measureHeaderHeight() const {
  if (pane) return uiMetrics(touch)[4] + (touch ? 16.0f : 8.0f);
  return PaneView::measureHeaderHeight();
}

// The header goes first, as chipRight() and right bound the space for the filter; then rows are
// built and elements placed on those in view.
void ConsoleView::layout() {
  float right;
  layoutHeader(&right);
  float h = measureHeaderHeight();
  float roomLeft = chipRight() ? chipRight() + 8 : 8, roomRight = pane ? width - 8 : right;
  std::string labels[3];
  filterLabels(labels);
  const char* texts[3] = {labels[0].c_str(), labels[1].c_str(), labels[2].c_str()};
  Painter p = painter(nullptr);
  Rect boxes[3];
  float segH = uiMetrics(touch)[4];
  float total = p.segmentsWidth(0, 0, texts, 3, boxes, 0);
  if (total <= roomRight - roomLeft + 0.5f) {
    float x = std::max(roomLeft, roomRight - total), y = std::floor((h - segH) / 2);
    p.segmentsWidth(x, y, texts, 3, boxes, 0);
    char id[32];
    for (int i = 0; i < 3; ++i) {
      std::snprintf(id, sizeof id, "console.filter.%d", i);
      int e = elements.add(-1, 9, id, texts[i], boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom,
                           kActionPress);
      elements[e].group = 1;
      elements[e].command = kSegment;
      elements[e].tag = i;
      elements[e].flags = uint32_t(i) == filter ? 6 : 2;
      elements[e].scrolls = 0;
    }
  } else {
    // The drop-down is as wide as its widest choice, so it does not change size with the filter;
    // it shrinks to the room there is, but not below 24.
    float widest = 0;
    for (const char* t : texts) widest = std::max(widest, std::ceil(p.dropDownWidth(t)));
    float w = std::max(std::min(roomRight - roomLeft, widest), 24.0f), rowH = uiMetrics(touch)[10];
    float top = std::round((h - rowH) / 2);
    int e = elements.add(-1, kRoleButton, "console.filter", paneText("Filter"), roomRight - w, top, roomRight,
                         top + rowH, kActionPress);
    elements.setText(e, texts[filter < 3 ? filter : 0]);
    elements[e].group = 1;
    elements[e].command = kDropDown;
    elements[e].flags = 8;
    elements[e].scrolls = 0;
  }
  buildRows();
  if (!session) return;
  const auto& runs = session->runRecords();
  float contentTop = h, control = uiMetrics(touch)[1];
  char id[64];
  for (const Row& row : rows) {
    float top = rowsTop() + row.y - scrollY, bottom = top + row.height;
    // A row showing less than 8 units below the header gets no element, being too thin to hit.
    if (bottom < contentTop || top > height || bottom - std::max(top, contentTop) < 8) continue;
    // A row partly under the header is pressable only in its visible part, so it does not take
    // presses meant for the header.
    float visibleTop = std::max(top, contentTop);
    uint32_t above = top < contentTop ? 1024 : 0;
    int tag = int(row.run * 65536 + row.line);
    const game::RunRecord& run = runs[row.run];
    auto place = [&](int e, int command, int t) {
      elements[e].group = 2;
      elements[e].command = command;
      elements[e].tag = t;
      elements[e].flags |= above;
      elements[e].scrolls = 0;
    };
    if (row.kind == kHeaderRow) {
      bool open = !runClosed(row.run);
      std::snprintf(id, sizeof id, "console.run.%d", int(run.number));
      int e = elements.add(-1, kRoleButton, id, runHeaderText(run).c_str(), 0, visibleTop, width, bottom,
                           open ? 17 : 9);
      // A header's tag is the plain run index, not the packed pair.
      place(e, kRunHeader, int(row.run));
      elements[e].flags |= 8 | (open ? 16 : 0);
      continue;
    }
    const game::ConsoleLine& line = run.lines[row.line];
    if (row.kind == kLineRow && hasSource(line)) {
      std::string where = sourceText(line);
      float w = std::max(painter(nullptr).measureString(uiFont(5, touch), where.c_str()).width + 8,
                         touch ? 44.0f : 24.0f);
      std::string text = cutToBytes(line.text, 48);
      L10nArg args[3] = {{"module", false, line.source.c_str(), 0},
                         {"line", true, "", line.line},
                         {"text", false, text.c_str(), 0}};
      char buffer[192];
      l10n_format(buffer, sizeof buffer, paneText("Go to {module}, line {line}: {text}"), args, 3);
      std::snprintf(id, sizeof id, "console.source.%u.%u", row.run, row.line);
      int e = elements.add(-1, 18, id, buffer, width - 8 - w, visibleTop, width - 8, bottom, kActionPress);
      // Buttons whose top edge lies under the header are left out whole instead of being clipped.
      place(e, kSource, tag);
    } else if (row.kind == kButtonsRow && top + 4 >= contentTop) {
      Painter p2 = painter(nullptr);
      const char* go = paneText("Go to Line");
      std::string show = showFrameText(line.firstFrame);
      float goW = std::ceil(p2.buttonWidth(1, go, false, false)), showW = std::ceil(p2.buttonWidth(1, show.c_str(), false, false));
      bool stacked = buttonsStacked(p2, line.firstFrame);
      // Buttons line up with the text at 70 unless the stacked second one would not fit: in a view
      // of 200 a width of 130 ends at 200, past 192, so both start at 8.
      float x = stacked && 70 + showW > width - 8 ? 8 : 70;
      std::snprintf(id, sizeof id, "console.goto.%u.%u", row.run, row.line);
      int e = elements.add(-1, kRoleButton, id, go, x, top + 4, x + goW, top + 4 + control, kActionPress);
      place(e, kGoToLine, tag);
      float fx = stacked ? x : x + goW + 8, fy = stacked ? top + 4 + control + 4 : top + 4;
      std::snprintf(id, sizeof id, "console.frame.%u.%u", row.run, row.line);
      e = elements.add(-1, kRoleButton, id, show.c_str(), fx, fy, fx + showW, fy + control, kActionPress);
      place(e, kShowFrame, tag);
      // Seeking needs the world kept for that frame; without it the button stays visible but
      // disabled.
      if (!session->keptWorld(line.firstFrame)) elements[e].flags |= kElementDisabled;
    }
  }
}

// Hash of what the layout depends on; new state that moves or changes an element must be added
// here.
uint64_t ConsoleView::layoutKey() {
  uint64_t h = hashValue(kFnv1aOffsetBasis, filter);
  h = hashValue(h, scrollY);
  h = hashValue(h, session ? session->consoleCounter() : 0u);
  for (uint32_t n : expandedRuns) h = hashValue(h, n);
  // Inverted so that run 3 closed by hand hashes differently from run 3 opened by hand.
  for (uint32_t n : collapsedRuns) h = hashValue(h, ~n);
  // Show Frame turns disabled once its frame is no longer kept.
  if (session) h = hashValue(h, session->oldestKept());
  return h;
}

// The session is brought up to date first, then the scroll follows the end, then the header and
// body layers are painted if their keys changed.
void ConsoleView::draw(double time) {
  if (session) session->update(time);
  if (session && followEnd) {
    // New lines must be measured before the end is known. With 1000 of content in a view of 400
    // scrollY becomes 600; content that fits is left alone, and so is a scroll in progress.
    buildRows();
    float end = contentHeight - height;
    if (end > 0 && end != scrollY && !scroll.busy()) scrollY = end;
  }
  paneFrame(time);
  // Takes in the labels, so the header is drawn again when the problem count changes.
  uint64_t key = hashValue(kFnv1aOffsetBasis, filter);
  for (const Element& e : elements)
    if (e.group == 1) {
      key = hashValue(key, e.rect);
      key = fnv1a64(elements.text(e.label), key);
      key = fnv1a64(elements.text(e.valueText), key);
    }
  bool changed = false;
  CommandBuffer* list = headerLayer(key, &changed);
  if (changed) {
    drawHeader(list);
    Painter p = painter(list);
    const Element* segment = findElement(kSegment, 0);
    if (segment) {
      std::string labels[3];
      filterLabels(labels);
      const char* texts[3] = {labels[0].c_str(), labels[1].c_str(), labels[2].c_str()};
      int hovered = -1, pressed = -1, focusedSegment = -1;
      for (const Element& e : elements) {
        if (e.command != kSegment) continue;
        ElementState s = elementState(e);
        if (s.hovered) hovered = e.tag;
        if (s.pressed) pressed = e.tag;
        if (s.focused) focusedSegment = e.tag;
      }
      p.segmented(segment->rect.left - 2, std::floor((measureHeaderHeight() - uiMetrics(touch)[4]) / 2), texts, 3,
                  int(filter), hovered, pressed, false, focusedSegment, 0);
    } else if (const Element* drop = findElement(kDropDown, 0)) {
      p.dropDown(drop->rect.left, drop->rect.top, drop->rect.right, drop->rect.bottom, elements.text(drop->valueText),
                 elementState(*drop));
    }
  }
  key = hashValue(layoutHash, stateKey(2));
  Rect body{0, measureHeaderHeight(), width, height};
  list = layer(2, key, 0, &body, &changed);
  if (changed && session) drawContent(list);
}

void ConsoleView::drawContent(CommandBuffer* list) {
  Painter p = painter(list);
  const auto& runs = session->runRecords();
  float contentTop = measureHeaderHeight(), lh = lineHeight();
  FontSpec f5 = uiFont(5, touch), f6 = uiFont(6, touch), f7 = uiFont(7, touch), strong = uiStrongFont(touch);
  if (runs.empty()) {
    const char* hint = paneText("What the game prints shows here, by frame.");
    uint32_t starts[6], lengths[6];
    float room = std::max(width - 24, 1.0f);
    unsigned n = wrapLines(p, f5, hint, room, starts, lengths, 6);
    TextMetrics ag = p.measureString(f5, "Ag");
    for (unsigned i = 0; i < n; ++i) {
      float y = contentTop + 40 + i * (ag.ascent + ag.descent + 2);
      float w = p.measureText(f5, hint + starts[i], lengths[i]).width;
      // A single word can be wider than the room; it starts at the margin and is fitted, since
      // centring would push its start past the left margin.
      if (w > room) p.textFitted(12, y, f5, hint + starts[i], lengths[i], width - 12, theme[kTextTertiary]);
      else list->textN(std::round(width / 2 - w / 2), y, fontStyle(f5), fontSize(f5), 0, hint + starts[i], lengths[i],
                       theme[kTextTertiary]);
    }
    return;
  }
  TextMetrics strongAg = p.measureString(strong, "Ag");
  float strongLine = strongAg.ascent + strongAg.descent;
  for (const Row& row : rows) {
    float top = rowsTop() + row.y - scrollY, bottom = top + row.height;
    if (bottom < contentTop || top > height) continue;
    const game::RunRecord& run = runs[row.run];
    if (row.kind == kHeaderRow) {
      char id[32];
      std::snprintf(id, sizeof id, "console.run.%d", int(run.number));
      int index = elements.indexOf(elementId(id));
      if (index >= 0 && elementState(elements[uint32_t(index)]).hovered) list->rect(0, top, width, bottom, 0, theme[kFill]);
      list->rect(0, bottom - 1, width, bottom, 0, theme[kSeparator]);
      bool open = !runClosed(row.run);
      drawIcon(list, open ? 31 : 32, 14, (top + bottom) / 2, 10, theme[kTextSecondary]);
      RunHeaderLayout h = layoutRunHeader(p, run, open);
      uint32_t lines = h.lines + (h.extraLine ? 1 : 0);
      // No gap follows the last line: two lines of 16 make a block of 34, centred in the row.
      float pitch = strongLine + 2, block = lines * pitch - 2;
      float base = std::round((top + bottom) / 2 - block / 2) + strongAg.ascent;
      float countWidth = h.count.empty() ? 0 : p.measureString(f5, h.count.c_str()).width;
      for (uint32_t i = 0; i < h.lines; ++i) {
        bool shares = i + 1 == h.lines && !h.count.empty() && !h.extraLine;
        p.textFitted(26, base + i * pitch, strong, h.text.c_str() + h.starts[i], h.lengths[i],
                     shares ? width - 10 - countWidth - 8 : width - 10, theme[kText]);
      }
      if (!h.count.empty())
        p.text(width - 10, base + (lines - 1) * pitch, f5, kDrawAlignRight, h.count.c_str(), theme[kTextTertiary]);
      continue;
    }
    const game::ConsoleLine& line = run.lines[row.line];
    bool problem = line.level == game::kLineError;
    // The coloured edge runs down every row of an error: line, chain and buttons.
    if (problem) {
      list->rect(0, top, 3, bottom, 0, theme[kDanger]);
    }
    if (row.kind == kLineRow) {
      if (problem) {
        uint32_t tint = theme[kDangerTint];
        // The low byte is alpha; 128 becomes 77.
        uint32_t alpha = uint32_t(std::lround((tint & 0xFF) * 0.6));
        list->rect(0, top, width, bottom, 0, (tint & 0xFFFFFF00u) | std::min(alpha, 255u));
        // Painted again because the tint has just covered it.
        list->rect(0, top, 3, bottom, 0, theme[kDanger]);
      }
      int k = 1;
      if (line.level != game::kLineInfo) k = wrappedCount(p, f6, line.text, std::max(width - 80 - 70, 40.0f));
      // Wrapped text is centred in a row made taller for touch: height 44 with two lines of 16
      // starts 6 down. Number, icon, badge and source line up with the first line.
      float cellTop = line.level != game::kLineInfo ? top + std::max(row.height - k * lh, 0.0f) / 2 : top;
      float cellBottom = line.level != game::kLineInfo ? cellTop + lh : bottom;
      float middle = (cellTop + cellBottom) / 2;
      p.text(44, p.centredBaseline(f7, cellTop, cellBottom), f7, kDrawAlignRight, groupDigits(line.firstFrame).c_str(),
             theme[problem ? kDanger : kTextTertiary]);
      float textX = 52;
      if (line.level != game::kLineInfo) {
        drawIcon(list, line.level == game::kLineWarning ? 19 : 21, 58, middle, 12,
                 theme[line.level == game::kLineWarning ? kWarning : kDanger]);
        textX = 70;
        uint32_t starts[4], lengths[4];
        unsigned n = wrapLines(p, f6, line.text.c_str(), std::max(width - 80 - 70, 40.0f), starts, lengths, 4);
        if (n == 0) {
          n = 1;
          starts[0] = 0;
          lengths[0] = uint32_t(line.text.size());
        }
        for (unsigned i = 0; i < n; ++i)
          shortened(p, 70, p.centredBaseline(f6, cellTop + i * lh, cellBottom + i * lh), f6,
                    line.text.substr(starts[i], lengths[i]), width - 80, theme[kText]);
      } else {
        shortened(p, 52, p.centredBaseline(f6, cellTop, cellBottom), f6, line.text, width - 80, theme[kText]);
      }
      if (line.repeatCount >= 2) {
        char badge[32];
        std::snprintf(badge, sizeof badge, "\xC3\x97%u", line.repeatCount);
        // The width is capped where the text is cut off: in a view of 300 plain output gets at
        // most 300 - 80 - 52 = 168, so the badge starts no further than 228.
        float textWidth = std::min(p.measureString(f6, line.text.c_str()).width, width - 80 - textX);
        float left = textX + textWidth + 8, w = p.measureString(f5, badge).width + 10;
        float half = (touch ? 22 : 16) / 2.0f;
        list->rect(left, middle - half, left + w, middle + half, touch ? 11 : 8, theme[kFill]);
        p.text(left + 5, p.centredBaseline(f5, middle - half, middle + half), f5, 0, badge, theme[kTextSecondary]);
      }
      if (hasSource(line))
        p.text(width - 12, p.centredBaseline(f5, cellTop, cellBottom), f5, kDrawAlignRight, sourceText(line).c_str(),
               theme[kAccentInk]);
    } else if (row.kind == kChainRow) {
      uint32_t starts[4], lengths[4];
      unsigned n = wrapLines(p, f5, line.detail.c_str(), std::max(width - 8 - 70, 40.0f), starts, lengths, 4);
      if (n == 0) {
        n = 1;
        starts[0] = 0;
      }
      // The last line takes the remainder, so shortened() marks the cut with "…".
      lengths[n - 1] = uint32_t(line.detail.size()) - starts[n - 1];
      for (unsigned i = 0; i < n; ++i)
        shortened(p, 70, p.centredBaseline(f5, top + i * lh, top + (i + 1) * lh), f5,
                  line.detail.substr(starts[i], lengths[i]), width - 8, theme[kTextSecondary]);
    } else {
      // Painted from the elements, so a buttons row that layout() skipped shows none, and presses
      // land where the buttons are drawn.
      for (const Element& e : elements) {
        if ((e.command != kGoToLine && e.command != kShowFrame) || e.tag != int(row.run * 65536 + row.line)) continue;
        p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 1, elements.text(e.label), 0, elementState(e),
                 false);
      }
    }
  }
}

// Undoes the tag packing. The bounds are checked because the records may have changed since the
// element was placed, for example by clearing the console. The pointer leads into the session's
// records, so use it at once.
const game::ConsoleLine* ConsoleView::lineAt(int tag) const {
  if (!session || tag < 0) return nullptr;
  uint32_t run = uint32_t(tag) / 65536, line = uint32_t(tag) % 65536;
  const auto& runs = session->runRecords();
  if (run >= runs.size() || line >= runs[run].lines.size()) return nullptr;
  return &runs[run].lines[line];
}

// Within one unit of the end new lines are followed again; scrolling up stops that.
void ConsoleView::onScrolled() { followEnd = scrollY >= contentHeight - height - 1; }

bool ConsoleView::onInput(const KLUEvent* e) {
  bool used = View::onInput(e);
  if (e->type == kEventScroll && used) onScrolled();
  return used;
}

bool ConsoleView::onAction(const Element& e, int how) {
  if (!session) return PaneView::onAction(e, how);
  switch (e.command) {
    case kSegment:
      filter = uint32_t(std::clamp(e.tag, 0, 2));
      break;
    case kDropDown: {
      std::string labels[3];
      filterLabels(labels);
      MenuRow menu[3];
      // Rows 10 to 12 stand for filters 0 to 2; onMenuCommand() takes the 10 off again.
      for (int i = 0; i < 3; ++i)
        menu[i] = {10 + i, 0, uint16_t(uint32_t(i) == filter ? 3 : 1), labels[i].c_str()};
      openMenu(menu, 3, e.rect.left, e.rect.bottom);
      break;
    }
    case kRunHeader: {
      const auto& runs = session->runRecords();
      if (e.tag < 0 || size_t(e.tag) >= runs.size()) return true;
      // Read before the erasures, which would change the answer.
      bool closed = runClosed(uint32_t(e.tag));
      uint32_t number = uint32_t(runs[size_t(e.tag)].number);
      // Removed from both lists first, so a number is in at most one of them, once.
      std::erase(expandedRuns, number);
      std::erase(collapsedRuns, number);
      (closed ? expandedRuns : collapsedRuns).push_back(number);
      // Otherwise the next draw would scroll to the end and away from the header just pressed.
      followEnd = false;
      break;
    }
    case kGoToLine:
    case kSource:
      if (const game::ConsoleLine* line = lineAt(e.tag)) revealSource(line->source, line->line, line->column);
      break;
    case kShowFrame:
      if (const game::ConsoleLine* line = lineAt(e.tag)) session->seek(line->firstFrame);
      break;
    case kActionMore: {
      MenuRow menu[] = {{kMenuClear, 0, kMenuRowEnabled, paneText("Clear Console")},
                        {0, 0, kMenuRowSeparator, ""},
                        {kMenuSplitRight, 0, 0, paneText("Split Right")},
                        {kMenuSplitBelow, 0, 0, paneText("Split Below")},
                        {kMenuChangeView, 0, 0, paneText("Change View")},
                        {0, 0, kMenuRowSeparator, ""},
                        {kMenuClosePane, 0, 0, paneText("Close Pane")}};
      openMenu(menu, 7, e.rect.left, e.rect.bottom);
      break;
    }
    default:
      return PaneView::onAction(e, how);
  }
  relayout = redraw = 1;
  layoutHash = 0;
  return true;
}

void ConsoleView::onMenuCommand(int row) {
  if (row == kMenuClear && session) session->clearConsole();
  else if (row >= 10 && row <= 12) filter = uint32_t(row - 10);
  else PaneView::onMenuCommand(row);
  layoutHash = 0;
  redraw = 1;
}

// Returns -1 for a command that is not this view's, 1 when it can run and 0 with a reason when
// not. Runs without lines count as an empty console.
int ConsoleView::commandState(const char* command, const char** reason) {
  if (!command || std::string(command) != "console.clear") return -1;
  if (session)
    for (const game::RunRecord& run : session->runRecords())
      if (!run.lines.empty()) return 1;
  if (reason) *reason = paneText("The console is empty");
  return 0;
}

}  // namespace klu
