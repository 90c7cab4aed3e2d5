// The settings sheet's layout: its frame (a centred card on large tablets,
// a header bar on tablets and in the browser, a sidebar of sections or one
// narrow column), the narrow list of sections and a section's page.
#include <algorithm>
#include <cmath>

#include "support/l10n/l10n.h"
#include "ui/account/account_surface.h"
#include "ui/account/age_signals.h"
#include "ui/publish/publish_client.h"
#include "ui/paint/painter.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

TextMetrics agOf(const TextMeasure& measure, unsigned role, bool touch) {
  return measureString(measure, uiFont(role, touch), "Ag");
}

}  // namespace

// Rebuilds the items from nothing on each call and notes the account, share and age revisions they
// were built from. The order matters: the panel decides narrow, narrow decides the sidebar, and
// both decide the content rectangle that the page methods read.
void SettingsSheet::layout() {
  ++layoutCount;
  accountRevision = account_revision();
  shareRevision = share_record_revision();
  ageRevision = age_revision();
  items.clear();
  Painter p(nullptr, theme, measure, touch);
  const float R = uiMetrics(touch)[0];

  cardMode = false;
  cardRect = {0, 0, width, height};
  if (platform == 2 && width >= 1000 && height >= 640) {
    cardMode = true;
    // An area of 1200 by 800 gives a card 1000 wide and 720 high at x 100, y 40, so cardRect is
    // {100, 40, 1100, 760}.
    const float w = std::min(1000.0f, width - 120), h = std::min(860.0f, height - 80);
    const float x = std::floor((width - w) / 2), y = std::floor((height - h) / 2);
    cardRect = {x, y, x + w, y + h};
  }
  const Rect panel = cardRect;
  // Measured on the panel, not the full width: a width of 1000 in card mode leaves a panel of 880,
  // which counts as narrow against the 900 limit.
  narrow = panel.right - panel.left < byTouch(touch, 600, 900);
  // A section this platform does not show gives way to General here, before the title, the sidebar
  // and the page read it.
  if (!settings::sectionShown(unsigned(section), platform)) section = settings::kSectionGeneral;
  if (settings::isSearchable(query.c_str())) {
    results = settings::search(query.c_str(), platform, rowFilter, this);
    // Keeps the selection inside a list that has shrunk: 7 with three results becomes 2. The empty
    // case is split off because size() - 1 would wrap around.
    if (selectedResult >= results.size()) selectedResult = results.empty() ? 0 : unsigned(results.size() - 1);
  } else {
    results.clear();
    selectedResult = 0;
  }
  // A bottom above its top means that no row has been revealed. layoutRow fills the range in when
  // it meets the revealed row, and layoutSectionPage tests for it afterwards.
  resultBottom = -1;
  revealTop = 0;
  revealBottom = -1;

  headerHeight = (platform == 2 || platform == 3) ? byTouch(touch, 52, 60) : 0;
  if (headerHeight > 0) {
    const char* done = sheetText("Done");
    // The button is measured before the title is placed, as its width sets how far right the title
    // may run.
    const float w = std::ceil(p.buttonWidth(0, done, false, false));
    const float top = std::floor(panel.top + (headerHeight - R) / 2);
    addRow(4, kSheetDone, 0, "settings.app.done", done, panel.right - 16 - w, top, panel.right - 16, top + R, 1, 0,
           4, false);
    float titleLeft = panel.left + 16;
    // The title starts 8 past the x that backButton returns, so a longer back label pushes it
    // along.
    if (narrow && drilledIn) titleLeft = backButton(panel.left + 8, top, 4, false) + 8;
    const FontSpec f1 = uiFont(1, touch);
    const float baseline = p.centredBaseline(f1, panel.top, panel.top + headerHeight);
    const char* title = narrow && drilledIn ? sheetText(settings::sectionAt(unsigned(section)).title) : sheetText("Settings");
    const float limit = panel.right - 24 - w;
    items[addItem(kItemLargeText, title, titleLeft, baseline, limit)].layer = 1;
    if (platform == 3 && !narrow) {
      const float x = titleLeft + p.measureString(f1, title).width + 12;
      const float y = p.centredBaseline(uiFont(5, touch), panel.top, panel.top + headerHeight);
      items[addItem(kItemSmallText, sheetText("Saved in this browser"), x, y, limit)].layer = 1;
    }
  }

  sidebarWidth = narrow ? 0 : byTouch(touch, 220, 260);
  if (!narrow) {
    float y = searchField(panel.left + 10, panel.top + headerHeight + 12, panel.left + sidebarWidth - 10, 2, false);
    y += 12;
    const float tab = byTouch(touch, 30, 44);
    int lastGroup = -1;
    for (unsigned s = 0; s < settings::kSectionCount; ++s) {
      if (!settings::sectionShown(s, platform)) continue;
      const settings::Section& sec = settings::sectionAt(s);
      // lastGroup starts at -1, so the first section shown gets no gap above it, even when
      // sections before it were skipped.
      if (lastGroup >= 0 && sec.group != lastGroup) y += 12;
      lastGroup = sec.group;
      const std::string id = std::string("settings.app.section.") + sec.id;
      // No section is marked as current while search results fill the content area.
      const uint32_t state = int(s) == section && !showingResults() ? 0x40 : 0;
      addRow(11, kSheetSection, int(s), id.c_str(), sheetText(sec.title), panel.left + 10, y,
             panel.left + sidebarWidth - 10, y + tab, 1, state, 2, false);
      y += tab + 2;
    }
  }

  contentRect = {panel.left + sidebarWidth, panel.top + headerHeight, panel.right, panel.bottom};
  const float edge = byTouch(touch, 28, 24);
  const float left = contentRect.left + edge;
  // The column is capped at 640 or 760 and never falls below 160, even if it then runs past the
  // panel. With contentRect from 220 to 1000 and an edge of 28, left is 248 and right is min(972,
  // 888) = 888.
  const float right = std::max(left + 160, std::min(contentRect.right - edge, left + byTouch(touch, 640, 760)));
  const float y = contentRect.top + byTouch(touch, 20, 24);
  // Positions count from the top of the full area, not of the panel, so the strip under
  // contentRect is added to the content height. For an 800 high area with a card ending at 760
  // that is 40.
  const float below = height - contentRect.bottom;

  // Tested before showingResults() because the narrow list places its own search field and puts
  // the results beneath it. It also sets contentHeight and calls afterLayout itself, hence the
  // return.
  if (narrow && !drilledIn) {
    layoutNarrowList(y, left, right);
    return;
  }
  if (showingResults()) {
    contentHeight = layoutSearchResults(y) + below;
    afterLayout();
    return;
  }
  layoutSectionPage(y, left, right);
}

void SettingsSheet::layoutNarrowList(float y, float left, float right) {
  const float below = height - contentRect.bottom;
  y = searchField(left, y, right, 3, true) + 16;
  if (searchActive && settings::isSearchable(query.c_str())) {
    contentHeight = layoutSearchResults(y) + 24 + below;
    afterLayout();
    return;
  }
  const float rowH = byTouch(touch, 36, 52), inset = byTouch(touch, 14, 16);
  bool open = false;
  unsigned card = 0, rows = 0;
  int lastGroup = -1;
  for (unsigned s = 0; s < settings::kSectionCount; ++s) {
    if (!settings::sectionShown(s, platform)) continue;
    const settings::Section& sec = settings::sectionAt(s);
    // A change of group ends the card at the last row's bottom, before the gap is added to y.
    // beginCard then opens the next one 16 lower in the same pass.
    if (open && sec.group != lastGroup) {
      items[card].y1 = y;
      open = false;
      y += 16;
    }
    lastGroup = sec.group;
    beginCard(&open, &card, left, y, right, &rows);
    rowSeparator(&rows, left, inset, y, right);
    const std::string id = std::string("settings.app.section.") + sec.id;
    addRow(4, kSheetSection, int(s), id.c_str(), sheetText(sec.title), left, y, right, y + rowH, 1, 0, 3, true);
    y += rowH;
  }
  // No later group closes the last card, so it gets its bottom here.
  if (open) items[card].y1 = y;
  y += 24;
  if (!version.empty()) {
    const std::string line = "Kelto " + version;
    y += addWrappedText(line.c_str(), left, right, y, uiFont(5, touch), false);
  }
  contentHeight = y + 24 + (height - contentRect.bottom);
  afterLayout();
}

void SettingsSheet::layoutSectionPage(float y, float left, float right) {
  Painter p(nullptr, theme, measure, touch);
  const float R = uiMetrics(touch)[0];
  // Without a header bar the back button sits in the page itself and pushes the rest down.
  if (narrow && drilledIn && headerHeight <= 0) {
    backButton(left - 8, y - 6, 3, true);
    y += R + 4;
  }
  const settings::Section& sec = settings::sectionAt(unsigned(section));
  // The title is left out only where the header bar already shows the section's name.
  if (!(narrow && drilledIn && headerHeight > 0)) {
    const TextMetrics ag = agOf(measure, 1, touch);
    addItem(kItemLargeText, sheetText(sec.title), left, y + ag.ascent, right);
    y += ag.ascent + ag.descent + 6;
  }
  if (sec.help) y += addWrappedText(sheetText(sec.help), left, right, y, uiFont(3, touch), true) + 4;
  if (section == settings::kSectionAccount) {
    const int status = account_status();
    if (!age_blocked() && (status == kShownResuming || status == kShownSignedIn || status == kShownDeletionPending))
      y += addWrappedText(sheetText("Your Kelto Account publishes your games. Your projects stay on your devices."),
                          left, right, y, uiFont(3, touch), true) +
           4;
    y += 14;
    if (!age_blocked()) y = layoutAccount(left, right, y);
  } else {
    y += 14;
  }
  y = layoutSectionRows(y, left, right);
  contentHeight = y + 16 + (height - contentRect.bottom);

  // This has to follow layoutSectionRows, which sets the range through layoutRow. If the row is
  // not on this page the range stays empty and revealPending stays set for a later layout;
  // otherwise the request is used up once.
  if (revealPending && revealBottom >= revealTop) {
    revealPending = false;
    // Rows are laid out without the scroll offset, so the visible band is moved by scrollY to
    // compare with them. With contentRect from 0 to 600 and no scroll, a row at 900 is out of view
    // and scrolls to 900 - 200 = 700.
    const float visibleTop = contentRect.top + scrollY, visibleBottom = contentRect.bottom + scrollY;
    if (revealTop < visibleTop || revealBottom > visibleBottom) {
      // A third of the way down the visible content.
      scrollTo(revealTop - contentRect.top - std::floor((contentRect.bottom - contentRect.top) / 3));
    }
    const std::string id = "settings.app." + revealedKey;
    for (const Element& e : elements) {
      if (!e.actions) continue;
      const std::string_view text = elements.text(e.idText);
      // Matches the row's own id or one of its parts, such as ".minus" or ".0". Asking for the dot
      // keeps a key from matching another that merely begins with the same letters. The first
      // match with actions gets the focus.
      if (text == id || (text.size() > id.size() && text.substr(0, id.size()) == id && text[id.size()] == '.')) {
        focusId = e.id;
        break;
      }
    }
  }
  afterLayout();
}

}  // namespace klu
