// What the settings sheet does with input: its keys, the volume slider's
// drag, the search keys, the actions of its elements and the rows chosen in
// the menus it opens.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "ui/settings/settings_sheet.h"
#include "ui/settings/settings_texts.h"

namespace klu {

using settings::CatalogueEntry;
using settings::RowKind;

namespace {

bool isPrimary(const KLUEvent* e) { return (e->modifiers & kModPrimary) != 0; }

// The character passed in must be a lower-case ASCII letter: subtracting 32 gives its capital ('w'
// is 119, 'W' is 87), so shortcuts still match with Shift or Caps Lock.
bool isCharacter(const KLUEvent* e, char c) {
  return e->keyCode == kKeyCharacter && (e->character == c || e->character == c - 32);
}

}  // namespace

// Turns the pointer's x into a percentage along the path of the knob's centre, which is inset by
// the knob's radius at both ends. With a slider from 100 to 318 and a radius of 9, the path runs
// from 109 to 309, so x = 159 gives 0.25 and stores 25. A slider too narrow for its knob gives 0.
// Both pressedId and sliderDrag must be set beforehand, or it returns without a change.
void SettingsSheet::setSliderFromPointer(float x) {
  const int index = elements.indexOf(pressedId);
  if (index < 0 || sliderDrag < 0) return;
  const Rect& r = elements[unsigned(index)].rect;
  const float knob = touch ? 14 : 9;
  const float from = r.left + knob, to = r.right - knob;
  float t = to > from ? (x - from) / (to - from) : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const CatalogueEntry& e = settings::entryAt(unsigned(sliderDrag));
  if (e.setting >= 0 && settings::set(unsigned(e.setting), int(std::lround(t * 100)))) relayout = redraw = 1;
}

// The confirm sheet gets each event first. After that, slider drags and the sheet's own keys are
// handled here, and what remains goes to View::onInput. Returning true means the event is used up.
bool SettingsSheet::onInput(const KLUEvent* e) {
  if (bool handled = false; confirmInput(e, &handled)) return handled;
  // A key or a press ends the flash of a revealed row early and still goes on to do its normal
  // work.
  if ((e->type == kEventKeyDown || e->type == kEventPointerDown) && !revealedKey.empty()) {
    revealedKey.clear();
    redraw = 1;
  }
  switch (e->type) {
    case kEventPointerDown: {
      const int hit = elements.hitTest(e->x, e->y, scrollY, touchNow() ? 6 : 0);
      if (hit >= 0 && elements[unsigned(hit)].command == kSheetSlider) {
        const Element& el = elements[unsigned(hit)];
        // The drag and the pressed element are recorded before the call below, which looks both
        // up. The press itself already moves the knob, without waiting for a drag.
        sliderDrag = el.tag;
        focusId = pressedId = el.id;
        pressedInside = 1;
        setSliderFromPointer(e->x);
        redraw = 1;
        return true;
      }
      return View::onInput(e);
    }
    case kEventPointerDrag:
      if (sliderDrag >= 0) {
        setSliderFromPointer(e->x);
        return true;
      }
      return View::onInput(e);
    case kEventPointerUp:
    case kEventPointerCancel:
      // Release and cancel end the drag alike. The value was written as the pointer moved, so a
      // cancel keeps the last one and does not restore the first.
      if (sliderDrag >= 0) {
        sliderDrag = -1;
        pressedId = 0;
        pressedInside = 0;
        redraw = 1;
        return true;
      }
      return View::onInput(e);
    case kEventKeyDown:
      break;
    default:
      return View::onInput(e);
  }

  // From here on the event is a key press; the switch has returned for the other types.
  const bool primary = isPrimary(e);
  if (primary && isCharacter(e, 'w')) {
    postEvent(kSheetEventClose, "");
    return true;
  }
  if (primary && (e->keyCode == kKeyUp || e->keyCode == kKeyDown)) {
    stepSection(e->keyCode == kKeyUp ? -1 : 1);
    return true;
  }
  if (primary && isCharacter(e, 'f')) {
    // In a narrow sheet an opened section gives way to the list before the search field takes the
    // focus.
    if (narrow && drilledIn) drilledIn = false;
    focusSearch = true;
    searchActive = !query.empty();
    relayout = redraw = 1;
    return true;
  }
  const bool resultsShowing = showingResults();
  // Arrows with the primary modifier have returned above, so these are the plain ones. They move
  // the selection without wrapping at either end, and with no results they are swallowed.
  if ((e->keyCode == kKeyUp || e->keyCode == kKeyDown) && resultsShowing) {
    if (results.empty()) return true;
    if (e->keyCode == kKeyUp && selectedResult > 0) --selectedResult;
    if (e->keyCode == kKeyDown && selectedResult + 1 < results.size()) ++selectedResult;
    scrollToResult = true;
    relayout = redraw = 1;
    return true;
  }
  if (e->keyCode == kKeyReturn && resultsShowing) {
    const int focused = focusId ? elements.indexOf(focusId) : -1;
    const Element* f = focused >= 0 ? &elements[unsigned(focused)] : nullptr;
    // Return acts on the results when nothing is focused or the focus is on the field, a result or
    // an element without a command. With another control focused it is left for View::onInput, so
    // that button can still be pressed by key.
    if (!f || f->command == kSheetSearchField || f->command == kSheetResult || f->command == 0) {
      if (results.empty())
        postEvent(kSheetEventCommand, "help.search:" + query);
      else
        openResult(f && f->command == kSheetResult ? unsigned(f->tag) : selectedResult);
      return true;
    }
  }
  if (e->keyCode == kKeyLeft || e->keyCode == kKeyRight) {
    const int focused = focusId ? elements.indexOf(focusId) : -1;
    if (focused >= 0 && elements[unsigned(focused)].command == kSheetSlider) {
      // A copy, so the element handed to onAction does not depend on the list, which a new layout
      // may rebuild.
      const Element el = elements[unsigned(focused)];
      // The codes 64 and 32 stand for left and right, and the slider's case in onAction turns them
      // into steps of -5 and +5.
      onAction(el, e->keyCode == kKeyLeft ? 64 : 32);
      return true;
    }
  }
  if (e->keyCode == kKeyEscape) {
    // Escape goes back one step at a time: it first clears an active search, then leaves an opened
    // section in a narrow sheet, and then closes the sheet. With a section open, the query is kept
    // and the search comes back if it was not empty.
    if (searchActive && !query.empty() && !(narrow && drilledIn)) {
      setQuery("");
    } else if (narrow && drilledIn) {
      showSection(section, false);
      searchActive = !query.empty();
    } else {
      postEvent(kSheetEventClose, "");
    }
    return true;
  }
  return View::onInput(e);
}

// Opens the list of an entry's choices below its control. The choice arrives later in
// onMenuCommand, which relies on menuKind and menuEntry as set here.
void SettingsSheet::openChoiceMenu(const Element& element, unsigned entry) {
  const CatalogueEntry& e = settings::entryAt(entry);
  const int value = e.setting >= 0 ? settings::value(unsigned(e.setting)) : -1;
  std::vector<std::string> labels;
  // All labels are collected before any row is made, because rows keep pointers into these strings
  // and a growing vector could move them.
  for (unsigned i = 0, n = e.choiceCount(); i < n; ++i) labels.push_back(menuChoiceLabel(entry, int(i)));
  std::vector<MenuRow> rows;
  for (unsigned i = 0; i < labels.size(); ++i)
    rows.push_back({int32_t(i + 1), 0, uint16_t(int(i) == value ? 3 : 1), labels[i].c_str()});
  const Rect r = elements.screenRect(element, element.scrolls ? scrollY : 0);
  menuKind = 1;
  menuEntry = int(entry);
  openMenu(rows.data(), unsigned(rows.size()), r.left, r.bottom);
}

// Carries out an element's command and returns false for one it does not know. The tag's meaning
// depends on the command (entry, section, result, app or packed segment), so entry is null when
// the tag is no valid entry index, and the cases that use it check first.
bool SettingsSheet::onAction(const Element& el, int code) {
  const int entryIndex = el.tag;
  const bool validEntry = entryIndex >= 0 && unsigned(entryIndex) < settings::entryCount();
  const CatalogueEntry* entry = validEntry ? &settings::entryAt(unsigned(entryIndex)) : nullptr;
  auto changed = [this] { relayout = redraw = 1; };
  // While a confirm sheet is open, only its own buttons act.
  if (confirmKind != AccountConfirm::None && el.group != 5) return true;
  // These range tests depend on the order of the command numbers: a command placed between
  // kSheetSignIn and kSheetGameMenu goes to accountAction and never reaches the switch below.
  if (el.command >= kSheetSignIn && el.command <= kSheetKeep) lastAccountAction = uint8_t(el.command);
  if (el.command >= kSheetSignIn && el.command <= kSheetGameMenu) return accountAction(el);
  switch (el.command) {
    case kSheetConfirmCancel:
      menuKind = 0;
      confirmAction(false);
      return true;
    case kSheetDone:
      postEvent(kSheetEventClose, "");
      return true;
    case kSheetBack:
      showSection(section, false);
      searchActive = !query.empty();
      return true;
    case kSheetSection:
      showSection(el.tag, true);
      return true;
    case kSheetToggle:
      if (entry && entry->setting >= 0)
        settings::set(unsigned(entry->setting), settings::isOn(unsigned(entry->setting)) ? 0 : 1);
      changed();
      return true;
    case kSheetSegment: {
      const int owner = el.tag / 16, position = el.tag % 16;
      if (owner >= 0 && unsigned(owner) < settings::entryCount()) {
        const CatalogueEntry& e = settings::entryAt(unsigned(owner));
        if (e.setting >= 0 && unsigned(position) < e.choiceCount())
          settings::set(unsigned(e.setting), e.choiceAt(unsigned(position)));
      }
      changed();
      return true;
    }
    case kSheetMenu:
      if (entry) openChoiceMenu(el, unsigned(entryIndex));
      return true;
    case kSheetMinus:
    case kSheetPlus: {
      if (!entry) return true;
      const int direction = el.command == kSheetPlus ? 1 : -1;
      if (entry->setting == int(settings::kHistoryMemory)) {
        const int step = settings::stepHistoryMemory(settings::historyMemoryMB(), direction);
        // A step that lands on the automatic amount is stored as 0, so the setting goes back to
        // following the automatic value instead of fixing today's number.
        settings::set(settings::kHistoryMemory, step == settings::autoHistoryMemory() ? 0 : step);
      } else {
        const int size = std::clamp(settings::codeFontSize(touch) + direction, 10, 32);
        // The default size, 14 for touch and 13 otherwise, is also stored as 0. Without touch,
        // plus from 13 stores 14, and minus from there stores 0. Sizes stay between 10 and 32.
        settings::set(settings::kCodeFontSize, size == (touch ? 14 : 13) ? 0 : size);
      }
      changed();
      return true;
    }
    case kSheetSlider:
      if (entry && entry->setting >= 0 && (code == 32 || code == 64)) {
        settings::set(unsigned(entry->setting), settings::value(unsigned(entry->setting)) + (code == 32 ? 5 : -5));
        changed();
      }
      return true;
    case kSheetButton:
      if (!entry || !entry->target) return true;
      // Reset does not act at once: it opens a menu with a single row, and the settings are reset
      // when onMenuCommand receives that row with menuKind 2.
      if (std::string_view(entry->target) == "reset") {
        static const char* kReset = "Reset All Settings";
        const MenuRow row{1, 0, 1, sheetText(kReset)};
        const Rect r = elements.screenRect(el, el.scrolls ? scrollY : 0);
        menuKind = 2;
        openMenu(&row, 1, r.left, r.bottom);
      } else {
        postEvent(kSheetEventCommand, entry->target);
      }
      return true;
    case kSheetLink: {
      if (!entry) return true;
      const std::string target = settings::aboutTarget(*entry, maker);
      // A colon in the target marks it as an address; without one it is sent as a command. An
      // empty target does nothing.
      if (!target.empty()) postEvent(target.find(':') != std::string::npos ? kSheetEventAddress : kSheetEventCommand, target);
      return true;
    }
    case kSheetForget:
      // Here the tag indexes allowedApps, not the settings entries, so it is checked against that
      // list's size.
      if (el.tag >= 0 && size_t(el.tag) < allowedApps.size())
        postEvent(kSheetEventCommand, "ai.forget:" + allowedApps[size_t(el.tag)].name);
      return true;
    case kSheetSearchField:
      if (narrow && drilledIn) drilledIn = false;
      focusSearch = true;
      searchActive = !query.empty();
      changed();
      return true;
    case kSheetSearchClear:
    case kSheetClearAll:
      setQuery("");
      return true;
    case kSheetResult:
      openResult(unsigned(el.tag));
      return true;
    case kSheetSearchHelp:
      postEvent(kSheetEventCommand, "help.search:" + query);
      return true;
    case kSheetUpdatesAuto: {
      // Zero and negative values both count as not on, so the first press turns automatic updates
      // on.
      const bool on = updatesAuto <= 0;
      updatesAuto = on ? 1 : 0;
      postEvent(kSheetEventCommand, on ? "updates.auto:on" : "updates.auto:off");
      changed();
      return true;
    }
    case kSheetCheckNow:
      if (!updatesChecking) postEvent(kSheetEventCommand, "updates.check-now");
      return true;
    default:
      return false;
  }
}

// Receives the row chosen in a menu that the sheet opened, with menuKind telling which menu it
// was. The kind is cleared before anything else, so a menu closed without a choice leaves nothing
// behind for the next one.
void SettingsSheet::onMenuCommand(int row) {
  const int kind = menuKind;
  menuKind = 0;
  if (row <= 0) return;
  if (kind == 1 && menuEntry >= 0 && unsigned(menuEntry) < settings::entryCount()) {
    const CatalogueEntry& e = settings::entryAt(unsigned(menuEntry));
    // Undoes the offset of 1 that openChoiceMenu gave its rows.
    if (e.setting >= 0) settings::set(unsigned(e.setting), row - 1);
  } else if (kind == 2) {
    settings::resetAll();
  } else if (kind == 3) {
    publicationMenuCommand(row);
  }
  relayout = redraw = 1;
}

}  // namespace klu
