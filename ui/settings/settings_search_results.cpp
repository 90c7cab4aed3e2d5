// What the settings sheet shows around a search: the back button, the
// search field, the results grouped by section with the matches marked, or
// the page that offers to search Help when nothing matches.
#include <algorithm>
#include <cmath>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using settings::CatalogueEntry;
using settings::RowKind;

float SettingsSheet::backButton(float x, float y, int group, bool scrolls) {
  Painter p(nullptr, theme, measure, touch);
  const std::string label = std::string("\u2039 ") + sheetText("Settings");
  const float w = std::ceil(p.buttonWidth(2, label.c_str(), false, false));
  addRow(4, kSheetBack, 0, "settings.app.back", label.c_str(), x, y, x + w, y + uiMetrics(touch)[0], 1, 0, group,
         scrolls);
  return x + w;
}

// Returns the bottom of the field. The clear button is a square as wide as the row height, laid
// over the field's right end, and exists only while a query is set and the field is not being
// edited.
float SettingsSheet::searchField(float x0, float y, float x1, int group, bool scrolls) {
  const float R = uiMetrics(touch)[0];
  const unsigned field =
      addRow(10, kSheetSearchField, 0, "settings.app.search", sheetText("Search"), x0, y, x1, y + R, 1, 0, group,
             scrolls);
  elements.setText(int(field), query.c_str());
  if (!query.empty() && !searchEditing)
    addRow(4, kSheetSearchClear, 0, "settings.app.search.clear", sheetText("Clear Search"), x1 - R, y, x1, y + R, 1,
           0, group, scrolls);
  return y + R;
}

// Fills the display list and the elements for the current results, from y down, and returns where
// the content ends. It also records the selected row's top and bottom, which afterLayout() uses to
// scroll to it.
float SettingsSheet::layoutSearchResults(float y) {
  Painter p(nullptr, theme, measure, touch);
  const float edge = byTouch(touch, 28, 24);
  const float x0 = contentRect.left + edge;
  // The column is capped in width but keeps at least 160 even when the content area is narrower:
  // with left 0, right 1000, edge 24 and the 760 cap it runs from 24 to 784.
  const float x1 = std::max(x0 + 160, std::min(contentRect.right - edge, x0 + byTouch(touch, 640, 760)));
  const FontSpec f3 = uiFont(3, touch), f5 = uiFont(5, touch);
  const TextMetrics t3 = p.measureString(f3, "Ag"), t5 = p.measureString(f5, "Ag");
  const float titleLine = t3.ascent + t3.descent, smallLine = t5.ascent + t5.descent + 3;
  const float across = byTouch(touch, 14, 16), down = byTouch(touch, 9, 12), R = uiMetrics(touch)[0];
  const L10nArg queryArg{"query", false, query.c_str(), 0};
  char buffer[1024];

  if (results.empty()) {
    addIcon(34, 16, x0 + 17, y + 37, 1);
    l10n_format(buffer, sizeof buffer, sheetText("No results for “{query}”"), &queryArg, 1);
    addItem(kItemRowTitle, buffer, x0, y + 68 + t3.ascent, x1, 1);
    addRow(16, 0, 0, "settings.app.search.none", buffer, x0, y + 68, x1, y + 68 + titleLine, 0, 0, 3, true);
    float top = y + 68 + titleLine + 8;
    top += addWrappedText(sheetText("Settings holds how Kelto works for you on this device. Help covers the rest: "
                                    "the editors, the sound, your game's controls."),
                          x0, std::min(x0 + 440, x1), top, f5, false);
    top += 14;
    l10n_format(buffer, sizeof buffer, sheetText("Search Help for “{query}”"), &queryArg, 1);
    const float helpW = p.buttonWidth(1, buffer, false, false);
    addRow(4, kSheetSearchHelp, 0, "settings.app.search.help", buffer, x0, top, x0 + helpW, top + R, 1, 0, 3, true);
    const char* clear = sheetText("Clear Search");
    const float clearX = x0 + helpW + 10, clearW = p.buttonWidth(2, clear, false, false);
    addRow(4, kSheetClearAll, 0, "settings.app.search.clear-all", clear, clearX, top, clearX + clearW, top + R, 1, 0,
           3, true);
    return top + R + 24;
  }

  const unsigned n = unsigned(results.size());
  const L10nArg countArgs[2] = {{"count", true, "", int64_t(n)}, queryArg};
  // n picks the singular or plural text, while the count argument supplies the number written into
  // it.
  const char* countText = l10n_lookup_plural(fnv1a64("{count} result for “{query}”"), "{count} result for “{query}”",
                                             "{count} results for “{query}”", n);
  l10n_format(buffer, sizeof buffer, countText, countArgs, 2);
  addItem(kItemSmallText, buffer, x0 + 4, y + t5.ascent, x1);
  addRow(16, 0, 0, "settings.app.search.count", buffer, x0, y, x1, y + smallLine, 0, 0, 3, true);
  float top = y + smallLine + 4;
  // A card or row highlight is added before its height is known, and its y1 is filled in
  // afterwards. Indices are kept for this, since references would dangle when items grows.
  bool cardOpen = false;
  unsigned cardIndex = 0, rows = 0;
  int lastSection = -1;
  for (unsigned h = 0; h < n; ++h) {
    const SettingsSearchHit& hit = results[h];
    const settings::Section& sec = settings::sectionAt(unsigned(hit.section));
    // Works because search() keeps a section's hits adjacent; the first hit differs from -1 and so
    // opens the first card.
    if (hit.section != lastSection) {
      if (cardOpen) {
        items[cardIndex].y1 = top;
        cardOpen = false;
        top += 10;
      }
      addItem(kItemSectionHeading, sheetText(sec.title), x0 + 4, top + 12, x1);
      top += 22;
      beginCard(&cardOpen, &cardIndex, x0, top, x1, &rows);
      lastSection = hit.section;
    }
    rowSeparator(&rows, x0, across, top, x1);
    const size_t backIndex = items.size();
    SheetItem back;
    back.kind = kItemRowHighlight;
    back.style = 1;
    back.tag = int(h);
    back.x0 = x0;
    back.y0 = top;
    back.x1 = x1;
    items.push_back(back);

    std::string title, value, subtitle, english;
    if (hit.entry >= 0) {
      const CatalogueEntry& e = settings::entryAt(unsigned(hit.entry));
      title = settings::entryLabel(e, platform);
      value = rowValueText(unsigned(hit.entry));
      if (const CatalogueEntry* g = settings::groupHeading(unsigned(hit.entry)); g && g->label)
        subtitle = sheetText(g->label);
      std::string more;
      // Tier 3 means a word was found only among the choices, so these are listed in place of the
      // help and the match can be seen.
      if (hit.tier == 3) {
        std::string joined;
        for (const char* c : displayChoices(unsigned(hit.entry))) joined += (joined.empty() ? "" : " · ") + std::string(c);
        const L10nArg arg{"choices", false, joined.c_str(), 0};
        l10n_format(buffer, sizeof buffer, sheetText("Choices: {choices}"), &arg, 1);
        more = buffer;
      } else if (e.help) {
        more = sheetText(e.help);
      }
      if (!more.empty()) subtitle += (subtitle.empty() ? "" : " · ") + more;
      if (e.label) english = e.label;
    } else {
      title = sheetText(sec.title);
      unsigned shown = 0;
      // The section's row count stands where an entry shows its value, leaving out headings and
      // rows hidden on this platform or by rowShown().
      for (unsigned i = 0; i < settings::entryCount(); ++i) {
        const CatalogueEntry& e = settings::entryAt(i);
        if (int(e.section) == hit.section && e.kind != RowKind::Heading && e.onPlatform(platform) && rowShown(i) &&
            *settings::entryLabel(e, platform))
          ++shown;
      }
      const L10nArg arg{"count", true, "", int64_t(shown)};
      l10n_format(buffer, sizeof buffer,
                  l10n_lookup_plural(fnv1a64("{count} setting"), "{count} setting", "{count} settings", shown), &arg,
                  1);
      value = buffer;
      if (sec.help) subtitle = sheetText(sec.help);
      english = sec.title;
    }
    const float L = x0 + across, Rr = x1 - across - 18;
    // The value gets at most 40% of the inner width: of 500 it may take 200, and the title then
    // ends 216 before the value's right edge.
    const float valueW = value.empty() ? 0 : std::min(0.4f * (Rr - L), p.measureString(f3, value.c_str()).width);
    const float titleRight = value.empty() ? Rr : Rr - valueW - 16;
    const size_t firstText = items.size();
    addItem(kItemRowTitle, title, L, top + down + t3.ascent, titleRight);
    float bottom = top + down + titleLine;
    // Shows the English name under the translated one, because the query did not match in the
    // current language alone.
    if (hit.englishOnly && !english.empty()) {
      addItem(kItemSmallText, english, L, bottom + 2 + t5.ascent, titleRight);
      bottom += smallLine + 2;
    }
    if (!subtitle.empty()) bottom += addWrappedText(subtitle.c_str(), L, titleRight, bottom + 3, f5, false) + 3;
    // Marks the matches in title, English name and subtitle. The value is added after this loop
    // and so stays unmarked.
    for (size_t k = firstText; k < items.size(); ++k)
      items[k].ranges = settings::highlightRanges(query.c_str(), items[k].text.c_str(), 8);
    if (!value.empty()) addItem(kItemValue, value, Rr, top + down + t3.ascent, Rr, 4);
    const std::string id = std::string("settings.app.result.") +
                           (hit.entry >= 0 ? settings::entryAt(unsigned(hit.entry)).id : sec.id);
    // The argument is an index into results, so it is valid only while that list is unchanged.
    const unsigned el = addRow(4, kSheetResult, int(h), id.c_str(), title.c_str(), x0, top, x1, bottom + down, 1,
                               h == selectedResult ? 0x40 : 0, 3, true);
    elements.setText(int(el), value.c_str());
    if (h == selectedResult) {
      resultTop = top;
      resultBottom = bottom + down;
    }
    top = bottom + down;
    items[backIndex].y1 = top;
  }
  // The loop closes a card only when another section begins, so the last one is closed here;
  // results is not empty, so at least one was begun.
  items[cardIndex].y1 = top;
  top += 12;
  if (touch) return top + 16;
  // mac and ipad name the key Return, windows and web Enter.
  const bool returnKey = platform == 0 || platform == 2;
  top += addWrappedText(sheetText(returnKey ? "↑ ↓ move · Return opens · Esc clears" : "↑ ↓ move · Enter opens · Esc clears"),
                        x0 + 4, x1, top, f5, false);
  return top + 16;
}

// Needs the positions that layoutSearchResults() recorded, so it must run after it. Handles two
// one-time requests: bringing the selected result into view and starting text input in the search
// field.
void SettingsSheet::afterLayout() {
  if (scrollToResult && resultBottom >= resultTop) {
    const float visibleTop = contentRect.top, visibleBottom = contentRect.bottom;
    // Result positions are measured before scrolling. Moves just far enough to show the row with 8
    // to spare: a bottom of 700 against a visible bottom of 600 scrolls to 108.
    if (resultTop - scrollY < visibleTop)
      scrollTo(resultTop - visibleTop - 8);
    else if (resultBottom - scrollY > visibleBottom)
      scrollTo(resultBottom - visibleBottom + 8);
  }
  scrollToResult = false;
  if (!focusSearch) return;
  // Cleared before the loop, so a layout without the field drops the request instead of keeping it
  // for later.
  focusSearch = false;
  for (const Element& e : elements) {
    if (e.command != kSheetSearchField) continue;
    searchEditing = true;
    searchActive = !query.empty();
    const Rect screen = elements.screenRect(e, e.scrolls ? scrollY : 0);
    beginTextInput(&screen, query.c_str(), sheetText("Search"), 0, e.scrolls != 0);
    break;
  }
}

}  // namespace klu
