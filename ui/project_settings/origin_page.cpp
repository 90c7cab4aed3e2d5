// Where a project came from and what changed since: the Origin card of the
// project settings page (what it started from and "What I Changed"), and the
// Origin page with the counts, the files grouped by how they differ from the
// origin's copies, and the chosen script's line diff.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/session/session.h"
#include "support/fnv1a.h"
#include "ui/icons/icons.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/page_measures.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/project_settings/settings_texts.h"
#include "ui/theme/theme_colours.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

constexpr int kRoleListButton = 4;
// Unchanged files listed before the rest hide behind a button. Three are listed without one, since
// the button appears only when a fourth is reached.
constexpr unsigned kMostUnchangedShown = 3;

// The length is compared first, because the subtraction is unsigned and would wrap for a text
// shorter than the suffix. Case matters: "A.PNG" doesn't end with ".png".
bool endsWith(const std::string& text, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

const char* changedWord(const OriginFileChange& file) {
  return viewText(endsWith(file.name, ".png") ? "redrawn" : "changed");
}

// Line counts win when the script has them; a negative linesAdded means there are none. Otherwise
// a changed file gets its word and the other states their status label.
std::string valueText(const OriginFileChange& file) {
  if (file.isScript && file.linesAdded >= 0) return lineCountsText(file.linesAdded, file.linesRemoved);
  if (file.state == OriginFileState::Changed) return changedWord(file);
  return originStatusLabel(int(file.state));
}

// Only these files can have their diff opened; images and unchanged scripts are listed but
// choosing them does nothing.
bool showable(const OriginFileChange& file) { return file.isScript && file.state != OriginFileState::Unchanged; }

// What the project started from and the details line; the y below them.
float originHeader(ProjectSettingsView& view, const PageMeasures& m, float left, float right, float y) {
  view.addItem(kPageTitle, originTitleLine(view.origin), left, y + m.title.ag.ascent, right);
  y += m.title.step(4);
  const std::string details = originDetailsLine(view.origin);
  if (!details.empty()) {
    view.addItem(kPageNote, details, left, y + m.small.ag.ascent, right);
    y += m.small.step(3);
  }
  return y;
}

}  // namespace

// Fills both origin and comparison, and does so again only when the settings, the session's
// revision or the session itself has changed. Callers must go through it before they read origin.
// The reference is to the member, so a later call with a new key replaces what it shows.
const OriginComparison& ProjectSettingsView::originComparison() {
  uint64_t key = hashValue(kFnv1aOffsetBasis, uint32_t(settings.revision));
  key = hashValue(key, session ? session->revision() : 0u);
  // The session's address is part of the key because another session may stand at the same
  // revision number.
  key = hashValue(key, uint64_t(reinterpret_cast<uintptr_t>(session)));
  // Zero marks that nothing has been compared yet. A key that happened to hash to zero would only
  // cost a new comparison each time.
  if (comparisonKey != 0 && comparisonKey == key) return comparison;
  comparisonKey = key;
  readOrigin(settings.json, origin);
  static const game::FileMap kNoFiles;
  comparison = compareWithOrigin(origin, session ? session->files() : kNoFiles);
  return comparison;
}

// Joins the counts that aren't zero. The texts are picked by state number, so their order must
// match that of counts: 2, 0, 1 and 5 give changed, removed and unchanged, with nothing about new
// files.
std::string ProjectSettingsView::originCountsLine() {
  const OriginComparison& c = originComparison();
  std::string line;
  using CountText = std::string (*)(unsigned);
  const CountText texts[] = {originChangedText, originNewText, originRemovedText, originUnchangedText};
  for (int state = 0; state < 4; ++state)
    if (c.counts[state] != 0) appendJoined(line, texts[state](unsigned(c.counts[state])));
  return line;
}

float ProjectSettingsView::addWrappedText(float left, float right, float y, const std::string& text,
                                          unsigned maxLines) {
  const PageMeasures m = pageMeasures(measurer(), touch);
  return addParagraph(kPageNote, text, m.small.font, left, right, y, m.small.step(3), m.small.ag.ascent, maxLines);
}

// The card on the settings page: the header and the button that opens the Origin page, or a single
// sentence when there is no origin. Returns the y where the next part may start.
float ProjectSettingsView::layoutOriginSummary(float left, float right, float top) {
  // Called for its effect on origin, which is read just below.
  originComparison();
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  if (!origin.present)
    return addWrappedText(left, right, top, viewText("This project didn't start from another one."), 6) + 4;
  float y = originHeader(*this, m, left, right, top) + 8;
  const char* label = viewText("What I Changed");
  const float w = std::ceil(p.buttonWidth(1, label, false, false));
  const unsigned e = addControl(kRoleButton, kActOriginOpen, 0, "settings.origin", label, left, y, left + w, y + m.row,
                                kActionPress, 0);
  elements.setText(int(e), originCountsLine().c_str());
  return y + m.row + 8;
}

// Lays out the header, the counts, the grouped file list and one script's diff, and returns the y
// below the taller of the list and the diff.
float ProjectSettingsView::layoutOriginPage(float left, float right, float top) {
  const OriginComparison& c = originComparison();
  const Painter p = measurer();
  const PageMeasures m = pageMeasures(p, touch);
  const float T = m.title.step(4), S = m.small.step(3);
  if (!origin.present)
    return addWrappedText(left, right, top, viewText("This project didn't start from another one."), 16) + 12;
  float y = originHeader(*this, m, left, right, top) + 18;
  const char* heading = viewText("What I changed");
  addItem(kPageTitle, heading, left, y + m.title.ag.ascent, right);
  const float countsX = left + std::ceil(p.measureString(m.title.font, heading).width) + 10;
  if (right - 40 > countsX) addItem(kPageNote, originCountsLine(), countsX, y + m.title.ag.ascent, right);
  y += T + 6;
  if (c.counts[0] + c.counts[1] + c.counts[2] == 0) {
    addItem(kPageNote, viewText("Nothing changed yet."), left, y + m.small.ag.ascent, right);
    y += S + 6;
  }

  // The choice is kept by name, so it survives a new comparison that moves the file. If the file
  // is gone or no longer differs, the first script that can be shown takes its place; with none,
  // the page ends after the list.
  const OriginFileChange* shown = c.find(originExpandedFile);
  if (!shown || !showable(*shown)) {
    shown = nullptr;
    for (const OriginFileChange& file : c.files)
      if (showable(file)) {
        shown = &file;
        break;
      }
  }

  // From 760 pixels the diff stands beside the list, otherwise below it at full width. Beside a
  // 250 pixel list and a gap of 20, a page 800 wide leaves 530, which layoutOriginDiff shows
  // inline unless the mode was chosen; the two columns come by themselves from 890.
  const bool beside = right - left >= 760;
  const float listRight = beside ? left + (touch ? 280 : 250) : right;
  const float listTop = y;
  bool first = true;
  OriginFileState previous = OriginFileState::Changed;
  unsigned unchangedListed = 0;
  for (size_t i = 0; i < c.files.size(); ++i) {
    const OriginFileChange& file = c.files[i];
    // A heading is added where the state differs from the file before, so the files must already
    // be grouped by state. The first flag is needed because previous starts as Changed, and a
    // leading changed file would otherwise get no heading.
    if (first || file.state != previous) {
      if (y > listTop) y += 6;
      std::string label = originStatusLabel(int(file.state));
      if (file.state == OriginFileState::Unchanged)
        appendJoined(label, decimalText(c.counts[int(OriginFileState::Unchanged)]));
      addItem(kPageHeading, label, left + (touch ? 12 : 8), y + 12, listRight);
      y += 20;
      first = false;
      previous = file.state;
    }
    // With ten unchanged files, three rows are followed by a button for the other seven. The break
    // leaves the whole list, which relies on unchanged files coming last.
    if (file.state == OriginFileState::Unchanged && !originShowAllUnchanged && unchangedListed == kMostUnchangedShown) {
      const std::string more =
          originMoreText(unsigned(c.counts[int(OriginFileState::Unchanged)]) - kMostUnchangedShown);
      const float w = std::ceil(p.buttonWidth(2, more.c_str(), false, false));
      addControl(kRoleListButton, kActOriginMore, 0, "settings.origin.more", more.c_str(), left,
                 y + (m.listRow - m.control) / 2, left + w, y + (m.listRow + m.control) / 2, kActionPress, 0);
      y += m.listRow;
      break;
    }
    if (file.state == OriginFileState::Unchanged) ++unchangedListed;
    // A long name is cut to fit the buffer. Actions and drawing don't depend on this id: they find
    // the file by the tag, its index in the comparison's files.
    char id[200];
    std::snprintf(id, sizeof id, "settings.origin.file.%s", file.name.c_str());
    const bool selected = shown && shown->name == file.name;
    const unsigned e = addControl(kRoleButton, kActOriginFile, int(i), id, file.name.c_str(), left, y, listRight,
                                  y + m.listRow, kActionPress, selected ? uint32_t(kElementSelected) : 0u);
    elements.setText(int(e), valueText(file).c_str());
    y += m.listRow;
  }
  const float listBottom = y;
  if (!shown) return listBottom + 16;
  const float diffBottom = beside ? layoutOriginDiff(*shown, listRight + 20, right, listTop)
                                  : layoutOriginDiff(*shown, left, right, listBottom + 18);
  return std::max(listBottom, diffBottom) + 16;
}

// Returns true for each command of the Origin page, even when it changes nothing, and false for
// others.
bool ProjectSettingsView::originAction(const Element& e) {
  switch (e.command) {
    case kActOriginOpen:
      showPage(OriginChanges, "");
      return true;
    case kActOriginFile: {
      const OriginComparison& c = originComparison();
      // The index dates from the last layout, and the comparison may have been renewed since, so
      // it is checked before use.
      if (e.tag >= 0 && size_t(e.tag) < c.files.size() && showable(c.files[size_t(e.tag)])) {
        originExpandedFile = c.files[size_t(e.tag)].name;
        relayout = redraw = 1;
      }
      return true;
    }
    case kActOriginMode:
      // From here on the width no longer picks the mode in layoutOriginDiff.
      originModeChosen = 1;
      originInline = e.tag == 1 ? 1 : 0;
      relayout = redraw = 1;
      return true;
    case kActOriginMore:
      originShowAllUnchanged = 1;
      relayout = redraw = 1;
      return true;
    default:
      return false;
  }
}

void ProjectSettingsView::drawOriginElement(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  switch (e.command) {
    case kActOriginOpen:
      p.button(r.left, r.top, r.right, r.bottom, 1, viewText("What I Changed"), 0, state, false);
      break;
    case kActOriginMore:
      p.button(r.left, r.top, r.right, r.bottom, 2, elements.text(e.label), 0, state, false);
      break;
    case kActOriginFile: {
      const OriginComparison& c = originComparison();
      if (e.tag < 0 || size_t(e.tag) >= c.files.size()) break;
      const OriginFileChange& file = c.files[size_t(e.tag)];
      p.iconRow(r.left, r.top, r.right, r.bottom, file.name.c_str(), 26, false, state);
      const float x = r.right - (touch ? 12 : 8);
      const FontSpec small = uiFont(5, touch);
      const float baseline = p.centredBaseline(small, r.top, r.bottom);
      // Without line counts only a changed file gets a word at the right; new, removed and
      // unchanged ones show just their name.
      if (file.linesAdded < 0 || file.state == OriginFileState::Unchanged) {
        if (file.state == OriginFileState::Changed)
          p.text(x, baseline, small, 4, changedWord(file), theme[kTextSecondary]);
        break;
      }
      // The state colours are blended over the surface to get the colour behind the counts, which
      // ensureContrast needs to reach a ratio of 4.5. Selection comes first, and a pressed row
      // that is also hovered takes the hover colour.
      const uint32_t ground = state.selected                    ? blendOver(theme[kAccentTint], theme[kSurface])
                              : state.pressed && !state.hovered ? blendOver(theme[kFill], theme[kSurface])
                              : state.hovered                   ? blendOver(theme[kFillHover], theme[kSurface])
                                                                : theme[kSurface];
      const FontSpec code = uiFont(7, touch);
      // The counts are set from the right edge inwards: the minus count first, then the plus count
      // 6 pixels to its left. A new file has no minus count, so its plus count moves to the edge;
      // a removed file shows only the minus count.
      float plusEnd = x;
      if (file.state != OriginFileState::New) {
        const std::string minus = "\xE2\x88\x92" + decimalText(file.linesRemoved);
        p.text(x, baseline, code, 4, minus.c_str(), ensureContrast(theme[kDanger], ground, 4.5f));
        plusEnd = x - std::ceil(p.measureString(code, minus.c_str()).width) - 6;
      }
      if (file.state != OriginFileState::Removed) {
        const std::string plus = "+" + decimalText(file.linesAdded);
        p.text(plusEnd, baseline, code, 4, plus.c_str(), ensureContrast(theme[kSuccess], ground, 4.5f));
      }
      break;
    }
    case kActOriginMode: {
      // The two segments are separate elements but one drawn control, so the first draws both and
      // the second draws nothing.
      if (e.tag != 0) break;
      const Element* inlineSegment = findElement(kActOriginMode, 1);
      if (!inlineSegment) break;
      const char* labels[] = {viewText("Side by Side"), viewText("Inline")};
      const ElementState other = elementState(*inlineSegment);
      const float* metrics = uiMetrics(touch);
      // The states of both elements are merged into the index of the segment concerned, with -1
      // for neither.
      const int hovered = state.hovered ? 0 : other.hovered ? 1 : -1;
      const int pressed = state.pressed ? 0 : other.pressed ? 1 : -1;
      const int focused = state.focused ? 0 : other.focused ? 1 : -1;
      // The element's rectangle is that of the first segment; the offsets lead back to the corner
      // of the whole switch.
      p.segmented(r.left - 2, r.top - (metrics[4] - metrics[5]) / 2, labels, 2, (e.flags & kElementSelected) ? 0 : 1,
                  hovered, pressed, false, focused, 0);
      break;
    }
    default:
      break;
  }
}

}  // namespace klu
