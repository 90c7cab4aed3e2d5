// A section's catalogue rows: headings, notes and rows in cards whose
// control follows the row's kind, and the list of allowed AI apps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates.h"
#include "ui/account/age_signals.h"
#include "ui/mcp/app_names.h"
#include "ui/paint/painter.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using settings::CatalogueEntry;
using settings::RowKind;

// Measured once per section and handed to each row, so rows share one set of sizes.
// layoutSectionRows fills it by position, so a change in the order of the fields must be made
// there too.
struct SettingsSheet::RowMetrics {
  float inset, pad, R, controlH, segH, L3, ascent3;
  ToggleSize toggle;
};

namespace {

// The native name of the language the system's tags pick.
std::string systemLanguageName() {
  // A negative index, meaning no match, falls back to language 0.
  const int index = l10n_match_languages(settings::systemLanguage());
  return l10n_language(unsigned(index < 0 ? 0 : index))->nativeName;
}

// "Appearance: Dark", with the language's own spacing around the colon.
std::string withLabel(const char* first, const char* label) {
  // Null parts become empty text, so the formatter is always given strings.
  const L10nArg args[2] = {{"first", false, first ? first : "", 0}, {"label", false, label ? label : "", 0}};
  char buffer[256];
  l10n_format(buffer, sizeof buffer, sheetText("{first}: {label}"), args, 2);
  return buffer;
}

}  // namespace

// The value indexes the choices directly, not by their place on screen; one out of range gives an
// empty label. Value 0 of the language setting is the system choice and names the language it
// resolves to.
std::string SettingsSheet::menuChoiceLabel(unsigned entry, int value) const {
  const CatalogueEntry& e = settings::entryAt(entry);
  if (value < 0 || unsigned(value) >= e.choiceCount()) return "";
  if (e.setting == int(settings::kLanguage) && value == 0) {
    char buffer[128];
    const std::string name = systemLanguageName();
    const L10nArg arg{"language", false, name.c_str(), 0};
    l10n_format(buffer, sizeof buffer, sheetText("System ({language})"), &arg, 1);
    return buffer;
  }
  return sheetText(e.choices[value]);
}

std::vector<const char*> SettingsSheet::displayChoices(unsigned entry) const {
  const CatalogueEntry& e = settings::entryAt(entry);
  std::vector<const char*> labels;
  // choiceAt turns a place on screen into a stored value, so label i belongs to value choiceAt(i),
  // not to value i. layoutRow relies on the same mapping to mark the chosen segment.
  for (unsigned i = 0, n = e.choiceCount(); i < n; ++i) labels.push_back(sheetText(e.choices[e.choiceAt(i)]));
  return labels;
}

// Walks the catalogue in its own order and carries y down the page. Rows gather in a shared card
// until a heading or a note closes it; the next row opens a new one. Returns the y below the last
// card's gap.
float SettingsSheet::layoutSectionRows(float y, float left, float right) {
  const TextMetrics ag = measureString(measure, uiFont(3, touch), "Ag");
  RowMetrics m{byTouch(touch, 14, 16), byTouch(touch, 9, 12), uiMetrics(touch)[0], uiMetrics(touch)[1],
               byTouch(touch, 24, 36), ag.ascent + ag.descent, ag.ascent, toggleSize(touch)};
  bool open = false;
  unsigned card = 0, rows = 0;
  // Works on y, open and card by reference. The card's bottom must be written before the 20 gap is
  // added, or the card would stretch over the gap. With no card open it changes nothing, so two
  // headings in a row add no extra space.
  auto closeCard = [&] {
    if (!open) return;
    items[card].y1 = y;
    open = false;
    y += 20;
  };
  for (unsigned i = 0; i < settings::entryCount(); ++i) {
    const CatalogueEntry& e = settings::entryAt(i);
    if (e.section != section || !e.onPlatform(platform) || !rowShown(i)) continue;
    if (e.kind == RowKind::Heading) {
      closeCard();
      addItem(kItemSectionHeading, settings::entryLabel(e, platform), left + 4, y + 12, right);
      y += 22;
      // The allowed apps are not catalogue entries, so they are laid out straight after their
      // heading. The section's own card is already closed, and the list opens its own.
      if (std::strcmp(e.id, "ai.allowed") == 0) {
        y = layoutAllowedApps(y, left, right, m);
      }
      continue;
    }
    if (e.kind == RowKind::Note) {
      closeCard();
      std::string text = sheetText(e.help);
      // Only a note that holds {n} goes through the formatter, which puts in the consent age;
      // other notes keep their text as it is.
      if (text.find("{n}") != std::string::npos) {
        char buffer[1024];
        const L10nArg arg{"n", true, "", age_consent_age()};
        l10n_format(buffer, sizeof buffer, text.c_str(), &arg, 1);
        text = buffer;
      }
      y += addWrappedText(text.c_str(), left + 4, right, y, uiFont(5, touch), false) + 16;
      continue;
    }
    beginCard(&open, &card, left, y, right, &rows);
    rowSeparator(&rows, left, m.inset, y, right);
    y = layoutRow(i, y, left, right, m);
  }
  closeCard();
  return y;
}

// Returns the y of the row's bottom, padding included. The control is measured first because the
// label and help wrap in the width it leaves. The wrapped text then gives the row's height, and
// that gives the centre line the control is placed on.
float SettingsSheet::layoutRow(unsigned index, float y, float left, float right, const RowMetrics& m) {
  const CatalogueEntry& e = settings::entryAt(index);
  Painter p(nullptr, theme, measure, touch);
  const FontSpec f3 = uiFont(3, touch), f5 = uiFont(5, touch);
  const float cl = left + m.inset, cr = right - m.inset, cw = cr - cl;
  const float rowTop = y, top = y + m.pad;
  // Marks where this row's items begin. The centring step moves everything from here on, and the
  // reveal flash is inserted here. The card and the separator lie before it.
  const size_t firstItem = items.size();
  const std::string id = std::string("settings.app.") + e.id;
  const char* label = settings::entryLabel(e, platform);
  // Entries without a setting have a negative number and must not be looked up; they count as 0.
  const int value = e.setting >= 0 ? settings::value(unsigned(e.setting)) : 0;
  // A copy, because a segmented row that is too wide turns into a menu below, and the later steps
  // must follow the new kind.
  RowKind kind = e.kind;
  std::vector<const char*> choices = displayChoices(index);
  Rect segments[kMaxSegments];

  // 1. The control's width.
  float controlW = 0;
  const std::string valueText = rowValueText(index);
  switch (kind) {
    case RowKind::Toggle:
      controlW = m.toggle.width;
      break;
    case RowKind::Segmented:
      // This call is for the width alone; the rectangles it fills start at 0 and are computed
      // again once the row's position is known.
      controlW = p.segmentsWidth(0, 0, choices.data(), unsigned(choices.size()), segments, 0);
      // Segments may take up to 55% of the row. In a row 600 wide, segments of 340 pass the limit
      // of 330, so the case falls through and the control is measured again as a menu, at most 300
      // wide.
      if (controlW > 0.55f * cw) {
        kind = RowKind::Menu;
      } else {
        break;
      }
      [[fallthrough]];
    case RowKind::Menu:
      controlW = std::min(p.dropDownWidth(menuChoiceLabel(index, value).c_str()), cw / 2);
      break;
    case RowKind::Stepper:
      // The 60 or 92 is the room for the two buttons placed below: twice 28 plus a gap of 4, or
      // twice 44 plus 4. A change to either size has to be made in both places.
      controlW = p.measureString(f3, valueText.c_str()).width + 10 + byTouch(touch, 60, 92);
      break;
    case RowKind::Slider:
      controlW = byTouch(touch, 200, 240);
      break;
    case RowKind::Value:
      controlW = p.measureString(f3, valueText.c_str()).width;
      break;
    default:
      break;
  }
  controlW = std::min(controlW, 0.6f * cw);
  const float controlLeft = cr - controlW;
  // 2. The label's right limit.
  float labelRight = cr;
  // Room is kept for "100 %" whatever the value is, so the label does not wrap differently while
  // the slider moves. A row with no control lets its label run to the right edge.
  if (kind == RowKind::Slider)
    labelRight = controlLeft - 10 - p.measureString(f5, "100 %").width - 12;
  else if (controlW > 0)
    labelRight = controlLeft - 16;

  // 3. The label block.
  float block = 0;
  // These three kinds place their own text in step 5, so block and contentH stay 0 here and they
  // set the height themselves.
  const bool labelled = kind != RowKind::Button && kind != RowKind::Link && kind != RowKind::Updates;
  std::string help = e.help ? sheetText(e.help) : "";
  // This setting's help is built here in place of the catalogue's, since it names a memory size
  // worked out at run time. The mask keeps the platform within the four sentences.
  if (e.setting == int(settings::kHistoryMemory)) {
    static const char* const kAdvice[] = {"Recommended for this Mac: {size}.", "Recommended for this computer: {size}.",
                                          "Recommended for this iPad: {size}.", "Recommended in this browser: {size}."};
    char buffer[1024];
    const std::string size = historyMemoryText(settings::autoHistoryMemory());
    const L10nArg arg{"size", false, size.c_str(), 0};
    l10n_format(buffer, sizeof buffer, sheetText(kAdvice[platform & 3]), &arg, 1);
    help = std::string(buffer) + " " + sheetText("The debugger keeps up to 300 frames in it; a busy game keeps fewer.");
  }
  if (labelled) {
    addItem(kItemRowTitle, label, cl, top + m.ascent3, labelRight);
    block = m.L3;
    // Help starts 3 below the title and wraps at the same right limit, so it stays clear of the
    // control.
    if (!help.empty()) block += addWrappedText(help.c_str(), cl, labelRight, top + m.L3 + 3, f5, false) + 3;
  }

  // 4. The content's height, with the label block centred on a taller control.
  float controlH = m.R;
  switch (kind) {
    case RowKind::Toggle: controlH = m.toggle.height; break;
    case RowKind::Segmented: controlH = m.segH; break;
    case RowKind::Slider: controlH = byTouch(touch, 22, 44); break;
    case RowKind::Value: controlH = m.L3; break;
    default: break;
  }
  float contentH = labelled ? std::max(block, controlH) : 0;
  if (labelled && block < controlH) {
    const float shift = (controlH - block) / 2;
    // This must run before the control is added, as it moves all of the row's items so far, which
    // are only text lines placed by y0. A block of 18 beside a control of 44 moves down by 13.
    for (size_t k = firstItem; k < items.size(); ++k) items[k].y0 += shift;
  }
  const float cy = std::floor(top + contentH / 2);

  // 5. The control.
  switch (kind) {
    case RowKind::Toggle: {
      const uint32_t state = 2 | (value ? 4 : 0);
      addRow(8, kSheetToggle, int(index), id.c_str(), label, controlLeft, cy - m.toggle.height / 2, cr,
             cy + m.toggle.height / 2, 3, state, 3, true);
      break;
    }
    case RowKind::Segmented: {
      const float y0 = cy - m.segH / 2;
      // One item carries the whole strip, while each segment gets an element of its own in the
      // loop below.
      SheetItem s;
      s.kind = kItemSegmented;
      s.x0 = controlLeft;
      s.y0 = y0;
      s.x1 = cr;
      s.y1 = y0 + m.segH;
      s.tag = int(index);
      items.push_back(s);
      // Measured again at the real position, which fills in the rectangles that the loop reads.
      p.segmentsWidth(controlLeft, y0, choices.data(), unsigned(choices.size()), segments, 0);
      for (unsigned k = 0; k < choices.size(); ++k) {
        const std::string segId = id + "." + std::to_string(k);
        const std::string segLabel = withLabel(label, choices[k]);
        const Rect& r = segments[k];
        // The row and the segment are packed into one number: entry 5, segment 2 gives 82. This
        // needs fewer than 17 segments to a row. The chosen segment is found by its stored value,
        // not by its place.
        addRow(9, kSheetSegment, int(index * 16 + k), segId.c_str(), segLabel.c_str(), r.left, r.top, r.right,
               r.bottom, 1, e.choiceAt(k) == value ? 0x40 : 0, 3, true);
      }
      break;
    }
    case RowKind::Menu: {
      const unsigned el = addRow(4, kSheetMenu, int(index), id.c_str(), label, controlLeft, cy - m.R / 2, cr,
                                 cy + m.R / 2, 1, 8, 3, true);
      // The element keeps the setting's label as its name and carries the current choice as its
      // text, so the two stay apart.
      elements.setText(int(el), menuChoiceLabel(index, value).c_str());
      break;
    }
    case RowKind::Stepper: {
      const float size = byTouch(touch, 28, 44), h = m.controlH;
      // A stepper is either the history memory or, for any other setting, the code font size. A
      // new stepper setting would need its own value and limits here.
      const bool memory = e.setting == int(settings::kHistoryMemory);
      const int shown = memory ? settings::historyMemoryMB() : settings::codeFontSize(touch);
      // The buttons take state 1 at the ends of the range: 16 and maxHistoryMemory() for memory,
      // 10 and 32 for the font size.
      const bool atBottom = memory ? shown <= 16 : shown <= 10;
      const bool atTop = memory ? shown >= settings::maxHistoryMemory() : shown >= 32;
      // With cr at 500 and buttons of 28, minus starts at 440 and plus at 472, which leaves the
      // gap of 4.
      const float minusLeft = cr - 2 * size - 4;
      const std::string minus = withLabel(sheetText(memory ? "Decrease" : "Smaller"), label);
      const std::string plus = withLabel(sheetText(memory ? "Increase" : "Larger"), label);
      addRow(4, kSheetMinus, int(index), (id + ".minus").c_str(), minus.c_str(), minusLeft, cy - h / 2,
             minusLeft + size, cy + h / 2, 1, atBottom ? 1 : 0, 3, true);
      addRow(4, kSheetPlus, int(index), (id + ".plus").c_str(), plus.c_str(), cr - size, cy - h / 2, cr, cy + h / 2,
             1, atTop ? 1 : 0, 3, true);
      // Both x values are the text's right end, 10 before the minus button. Step 1 counted the
      // same 10, so the text begins at controlLeft unless the width was capped.
      addItem(kItemValue, valueText, minusLeft - 10, p.centredBaseline(f3, cy - m.L3 / 2, cy + m.L3 / 2),
              minusLeft - 10, 4);
      break;
    }
    case RowKind::Slider: {
      const float h = byTouch(touch, 22, 44);
      const unsigned el = addRow(19, kSheetSlider, int(index), id.c_str(), label, controlLeft, cy - h / 2, cr,
                                 cy + h / 2, 96, 0, 3, true);
      elements.setText(int(el), valueText.c_str());
      elements.setExtent(int(el), 0, 100, float(value), 5);
      // The percentage ends 10 before the track, in the space that step 2 kept free of the label.
      addItem(kItemValue, valueText, controlLeft - 10, p.centredBaseline(f5, cy - m.L3 / 2, cy + m.L3 / 2),
              controlLeft - 10, 4);
      break;
    }
    case RowKind::Value: {
      // The element spans the whole row, label included, as there is no separate control to point
      // at.
      const unsigned el =
          addRow(16, 0, int(index), id.c_str(), label, cl, top, cr, top + contentH, 0, 0, 3, true);
      elements.setText(int(el), valueText.c_str());
      addItem(kItemValue, valueText, cr, top + m.ascent3 + (contentH > block ? (contentH - block) / 2 : 0), cr, 4);
      break;
    }
    case RowKind::Button: {
      const float w = p.buttonWidth(1, label, false, false);
      addRow(4, kSheetButton, int(index), id.c_str(), label, cl, top, cl + w, top + m.R, 1, 0, 3, true);
      contentH = m.R;
      // A button's help goes under it at the row's full width, and its height is added so that the
      // card grows with it.
      if (!help.empty()) contentH += 6 + addWrappedText(help.c_str(), cl, cr, top + m.R + 6, f5, false);
      break;
    }
    case RowKind::Link: {
      // The link is moved left by its own padding, so that its text and not its outer edge lines
      // up with the labels of other rows.
      const float w = p.buttonWidth(2, label, false, false), shift = buttonPadding(2, touch, false);
      addRow(18, kSheetLink, int(index), id.c_str(), label, cl - shift, top, cl - shift + w, top + m.R, 1, 0, 3,
             true);
      contentH = m.R;
      // Only these two links show a text at the right; an empty one adds no item.
      const std::string side = std::strcmp(e.id, "about.contact") == 0   ? maker.contact
                               : std::strcmp(e.id, "about.bluesky") == 0 ? maker.blueskyHandle
                                                                         : std::string();
      if (!side.empty()) addItem(kItemValue, side, cr, p.centredBaseline(f3, top, top + m.R), cr, 4);
      break;
    }
    case RowKind::Updates: {
      contentH = layoutUpdatesRow(index, top, cl, cr, m);
      break;
    }
    default:
      break;
  }

  // 6. and 7. The row's end and the reveal flash behind it.
  const float bottom = top + contentH + m.pad;
  // The flash needs the final bottom, so it is inserted afterwards, ahead of the row's other items
  // and behind them when drawn. The card's index is lower and stays valid. The range set here is
  // what layoutSectionPage scrolls to.
  if (!revealedKey.empty() && revealedKey == e.id) {
    SheetItem flash;
    flash.kind = kItemRowHighlight;
    flash.style = 0;
    flash.x0 = left;
    flash.y0 = rowTop;
    flash.x1 = right;
    flash.y1 = bottom;
    items.insert(items.begin() + std::ptrdiff_t(firstItem), flash);
    revealTop = rowTop;
    revealBottom = bottom;
  }
  return bottom;
}

// Lays out the title and status text with an automatic check toggle and a button, and returns the
// content height without padding, which layoutRow adds.
float SettingsSheet::layoutUpdatesRow(unsigned index, float top, float cl, float cr, const RowMetrics& m) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec f5 = uiFont(5, touch);
  const std::string id = std::string("settings.app.") + settings::entryAt(index).id;
  const char* autoLabel = sheetText("Check automatically");
  const char* checkLabel = sheetText("Check Now");
  const float autoW = p.measureString(f5, autoLabel).width;
  const float checkW = p.buttonWidth(1, checkLabel, false, false);
  const float controlsW = autoW + 8 + m.toggle.width + 16 + checkW;
  // The controls stand beside the text while they take at most 60% of the width, so up to 360 of
  // 600. Otherwise they go under it and the text gets the full width.
  const bool beside = controlsW <= 0.6f * (cr - cl);
  const float textRight = beside ? cr - controlsW - 16 : cr;
  const std::string text = targetText("updates");
  const char* title = sheetText("Updates");
  addItem(kItemRowTitle, title, cl, top + m.ascent3, textRight);
  const float textH = m.L3 + 3 + addWrappedText(text.c_str(), cl, textRight, top + m.L3 + 3, f5, false);
  const unsigned el = addRow(16, 0, int(index), id.c_str(), title, cl, top, textRight, top + textH, 0, 0, 3, true);
  elements.setText(int(el), text.c_str());
  float h = beside ? std::max(textH, m.R) : textH + 8 + m.R;
  // Stacked, with text 40 high and controls of 28, the centre lies 40 + 8 + 14 = 62 below top and
  // the height is 76.
  const float cy = beside ? std::floor(top + h / 2) : top + textH + 8 + m.R / 2;
  float x = beside ? cr - controlsW : cl;
  addItem(kItemSmallText, autoLabel, x, p.centredBaseline(f5, cy - m.R / 2, cy + m.R / 2), x + autoW + 1);
  x += autoW + 8;
  // Only the value 1 shows as on; any other value of updatesAuto shows as off.
  addRow(8, kSheetUpdatesAuto, 0, (id + ".auto").c_str(), autoLabel, x, cy - m.toggle.height / 2,
         x + m.toggle.width, cy + m.toggle.height / 2, 3, 2 | (updatesAuto == 1 ? 4 : 0), 3, true);
  x += m.toggle.width + 16;
  addRow(4, kSheetCheckNow, 0, (id + ".check").c_str(), checkLabel, x, cy - m.R / 2, x + checkW, cy + m.R / 2, 1,
         updatesChecking ? 1 : 0, 3, true);
  return h;
}

// Gives each allowed app a row in a card of its own and returns the y below it. An empty list adds
// nothing and returns y unchanged.
float SettingsSheet::layoutAllowedApps(float y, float left, float right, const RowMetrics& m) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec f5 = uiFont(5, touch);
  const float cl = left + m.inset, cr = right - m.inset;
  bool open = false;
  unsigned card = 0, rows = 0;
  for (size_t i = 0; i < allowedApps.size(); ++i) {
    const AllowedApp& app = allowedApps[i];
    beginCard(&open, &card, left, y, right, &rows);
    rowSeparator(&rows, left, m.inset, y, right);
    const float top = y + m.pad;
    // The display name is for showing only. The ids below use app.name, so they stay with the app
    // when the list shifts, while the number passed with them is its position in allowedApps.
    const std::string name = mcp::appDisplayName(app.name);
    const char* forget = sheetText("Forget");
    const float w = p.buttonWidth(1, forget, false, false);
    // The title, the date line and the text element all stop 16 before the Forget button, so they
    // never run under it.
    addItem(kItemRowTitle, name, cl, top + m.ascent3, cr - w - 16);
    char date[128], line[1024];
    l10n_format_date(app.date, date, sizeof date);
    const L10nArg arg{"date", false, date, 0};
    l10n_format(line, sizeof line, sheetText("Allowed on {date}"), &arg, 1);
    const float textH = m.L3 + 3 + addWrappedText(line, cl, cr - w - 16, top + m.L3 + 3, f5, false);
    const float h = std::max(textH, m.R), cy = std::floor(top + h / 2);
    // The button's name includes the app, since the word alone would be the same on each row.
    const std::string forgetLabel = withLabel(forget, name.c_str());
    addRow(4, kSheetForget, int(i), ("settings.app.ai.forget." + app.name).c_str(), forgetLabel.c_str(), cr - w,
           cy - m.R / 2, cr, cy + m.R / 2, 1, 0, 3, true);
    const unsigned el = addRow(16, 0, int(i), ("settings.app.ai.app." + app.name).c_str(), name.c_str(), cl, top,
                               cr - w - 16, top + textH, 0, 0, 3, true);
    elements.setText(int(el), line);
    y = top + h + m.pad;
  }
  // Closes the card with the same gap of 20 that layoutSectionRows uses, whose closeCard does not
  // know about this card.
  if (open) {
    items[card].y1 = y;
    y += 20;
  }
  return y;
}

}  // namespace klu
