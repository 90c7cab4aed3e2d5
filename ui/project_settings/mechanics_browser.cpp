// The mechanics browser: every mechanic registered on this computer as a
// card with its cover, title, description, category and Add (or Added)
// button, narrowed by a category filter and a search, above a count of the
// mechanics already in the project.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/mechanics/mechanic_texts.h"
#include "project/packs/pack_registry.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// Both the size of the line arrays and the limit given to wrapLines, so the two can't disagree. It
// must stay at 4 or more: a fourth line is how a card learns that its summary doesn't fit in
// three.
constexpr unsigned kWrapLines = 8;

std::string withMechanic(const char* pattern, const std::string& title) {
  const L10nArg args[] = {{"mechanic", false, title.c_str(), 0}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, viewText(pattern), args, 1);
  return buffer;
}

}  // namespace

// Works down the page with y as the running edge and returns the y below the last line, padding
// included, for whatever the caller places next.
float ProjectSettingsView::layoutMechanicBrowser(float left, float right, float top) {
  const Painter p = measurer();
  const float* metrics = uiMetrics(touch);
  const float row = metrics[0], control = metrics[1], field = metrics[11];
  const FontSpec small = uiFont(5, touch), body = uiFont(3, touch);
  // "Ag" has both a tall letter and a descender, so it stands in for a full line when the line
  // heights are worked out.
  const TextMetrics smallAg = p.measureString(small, "Ag"), bodyAg = p.measureString(body, "Ag");
  const float smallLine = std::ceil(smallAg.ascent + smallAg.descent + 3);
  const float bodyLine = std::ceil(bodyAg.ascent + bodyAg.descent + 4);
  const float W = right - left;
  float y = top;

  // Holds y by reference: each call starts at the current y and leaves it below its last line, so
  // the order of calls is the order on the page.
  auto wrapped = [&](const std::string& text, float x, float width) {
    uint32_t starts[kWrapLines], lengths[kWrapLines];
    const unsigned n = wrapLines(p, small, text.c_str(), width, starts, lengths, kWrapLines);
    for (unsigned i = 0; i < n; ++i) {
      addItem(kPageNote, text.substr(starts[i], lengths[i]), x, y + smallAg.ascent);
      y += smallLine;
    }
  };

  wrapped(viewText("Ready-made game pieces in Kelto Script. Each one is copied into your project as code you can "
                   "read and change."),
          left, W);
  y += 12;

  const std::vector<mechanics::Mechanic>& all = packs::registry().mechanics;
  // With nothing registered the page ends here, without filters, search field or count.
  if (all.empty()) {
    addItem(kPageLabel, viewText("No mechanics are here yet."), left, y + bodyAg.ascent, right);
    return y + bodyLine + 12;
  }

  // The category filters: "All", then each category some mechanic has.
  const std::vector<std::string>& categories = mechanics::categories();
  float x = left;
  bool firstOnLine = true;
  // Entry 0 is "All" and entry i stands for categories[i - 1]. The control's tag is i, the same
  // numbering mechanicFilter uses. A category without mechanics is skipped but keeps its number,
  // so the tags don't shift with what is registered.
  for (size_t i = 0; i <= categories.size(); ++i) {
    std::string text, key;
    if (i == 0) {
      text = viewText("All");
      key = "all";
    } else {
      const std::string& c = categories[i - 1];
      const bool used = std::any_of(all.begin(), all.end(), [&](const mechanics::Mechanic& m) { return m.category == c; });
      if (!used) continue;
      text = mechanics::categoryName(c);
      key = c;
    }
    const float w = std::ceil(p.buttonWidth(1, text.c_str(), false, true));
    // A button that would cross the right edge starts a new line. The very first one is exempt,
    // since moving it would only leave an empty line above it.
    if (x + w > right && !firstOnLine) {
      y += control + 6;
      x = left;
    }
    char id[64];
    std::snprintf(id, sizeof id, "mechanics.filter.%s", key.c_str());
    addControl(kRoleButton, kActFilter, int(i), id, text.c_str(), x, y, x + w, y + control, kActionPress,
               kElementToggle | (i == mechanicFilter ? uint32_t(kElementChecked) : 0u));
    x += w + 6;
    firstOnLine = false;
  }
  y += control + 10;

  const unsigned search = addControl(kRoleTextField, kActSearch, 4, "mechanics.search", viewText("Search mechanics"),
                                     left, y, right, y + field, 5, 0);
  elements.setText(int(search), mechanicSearch.c_str());
  y += field + 14;

  float tw = touch ? 208 : 168;
  // On a narrow page the cover gives way to the text: W = 320 allows floor(134.4) = 134 instead of
  // 168, and the 16:9 height becomes round(75.375) = 75.
  tw = std::min(tw, std::floor(0.42f * W));
  const float th = std::round(9 * tw / 16);
  // The text column starts beside the cover's place even on a card without a cover, so titles line
  // up down the page.
  const float tx = left + 12 + tw + 14, tr = right - 12;
  // The range check keeps a filter number beyond the list from indexing categories.
  const std::string filter = mechanicFilter >= 1 && mechanicFilter <= categories.size()
                                 ? categories[mechanicFilter - 1]
                                 : std::string();
  unsigned inProject = 0, shown = 0;
  for (size_t j = 0; j < all.size(); ++j) {
    const mechanics::Mechanic& m = all[j];
    const bool added = settings.mechanicIndex(m.id) >= 0;
    // Counted before the filter and search are applied, so the total at the bottom doesn't change
    // as the list is narrowed. It covers registered mechanics only, as the loop runs over the
    // registry.
    if (added) ++inProject;
    if ((mechanicFilter != 0 && m.category != filter) || !mechanics::matchesSearch(m, mechanicSearch)) continue;
    const float cardTop = y;
    // The card goes in before its contents with no height yet, because its bottom depends on how
    // the text wraps. Its index is kept so that y1 can be set once cardBottom is known.
    const size_t card = addItem(kPageCard, "", left, y, right, y);
    if (m.coverId != 0) addItem(kPagePicture, "", left + 12, y + 12, left + 12 + tw, y + 12 + th, 1, m.coverId);
    const std::string title = mechanics::localizedText(m);
    addItem(kPageLabel, title, tx, y + 12 + bodyAg.ascent, tr);
    const std::string summary = mechanics::localizedSummary(m);
    uint32_t starts[kWrapLines], lengths[kWrapLines];
    const unsigned lines = wrapLines(p, small, summary.c_str(), tr - tx, starts, lengths, kWrapLines);
    float lineY = y + 12 + bodyLine;
    for (unsigned i = 0; i < lines && i < 3; ++i) {
      std::string text = summary.substr(starts[i], lengths[i]);
      // At most three lines are shown. When wrapping found a fourth, the third is made again from
      // its start through the rest of the summary and shortened with an ellipsis; a summary of
      // exactly three lines stays whole.
      if (i == 2 && lines >= 4) {
        char buffer[512];
        text = ellipsize(p, small, summary.c_str() + starts[i], tr - tx, buffer, sizeof buffer);
      }
      addItem(kPageNote, text, tx, lineY + smallAg.ascent, tr);
      lineY += smallLine;
    }
    const char* category = mechanics::categoryName(m.category);
    if (*category) {
      const float pillWidth = std::ceil(p.measureString(small, category).width) + 16;
      addItem(kPagePill, category, tx, lineY + 2, tx + pillWidth, lineY + smallLine + 4, 0, 1);
      lineY += smallLine + 6;
    }
    const char* buttonText = viewText(added ? "Added" : "Add");
    const float bw = std::ceil(p.buttonWidth(added ? 2 : 1, buttonText, true, false));
    // The taller of the text column with its button and the cover decides the height. With y = 0,
    // lineY = 60, row = 28 and th = 95, the text needs 94 and the cover 107, so the card ends at
    // 119. The button is placed up from contentBottom and so stays at the foot of the card either
    // way.
    const float contentBottom = std::max(lineY + 6 + row, y + 12 + th);
    const float cardBottom = contentBottom + 12;
    char id[128];
    std::snprintf(id, sizeof id, "mechanics.%s", m.id.c_str());
    // The tag j is the mechanic's place in the whole registry, not among the cards shown, so
    // filtering doesn't change which mechanic a tag means.
    const unsigned cardElement = addControl(kRoleButton, kActBrowserCard, int(j), id, title.c_str(), left, cardTop,
                                            right, cardBottom, kActionPress, 0);
    elements.setText(int(cardElement), summary.c_str());
    std::snprintf(id, sizeof id, "mechanics.%s.add", m.id.c_str());
    // The label names the mechanic and what pressing does, because the button's own text, set
    // below, is the same "Add" or "Added" on card after card.
    const std::string label = withMechanic(added ? "Open {mechanic}" : "Add {mechanic}", title);
    const unsigned addElement = addControl(kRoleButton, kActAdd, int(j), id, label.c_str(), tr - bw,
                                           contentBottom - row, tr, contentBottom, kActionPress, 0);
    elements.setText(int(addElement), buttonText);
    items[card].y1 = cardBottom;
    y = cardBottom + 12;
    ++shown;
  }
  if (shown == 0) {
    addItem(kPageLabel, viewText("No mechanic matches."), left, y + bodyAg.ascent, right);
    y += bodyLine + 12;
  }
  const L10nArg count[] = {{"count", true, "", int64_t(inProject)}};
  char counted[128];
  // The wording is picked for the number first and the number is filled in after, since a language
  // may word one and several differently.
  const char* pattern = l10n_lookup_plural(fnv1a64("{count} in this project"), "{count} in this project",
                                           "{count} in this project", inProject);
  l10n_format(counted, sizeof counted, pattern, count, 1);
  // The bytes \xC2\xB7 are a middle dot in UTF-8, joining the count and the sentence into one
  // wrapped text.
  wrapped(std::string(counted) + " \xC2\xB7 " + viewText("More mechanics arrive with Kelto updates."), left, W);
  return y + 12;
}

}  // namespace klu
