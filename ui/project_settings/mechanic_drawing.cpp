// How the mechanics pages' controls are painted: the section's buttons,
// tunes and switches, the browser's cards, filters, search and Add buttons,
// and the mechanic page's buttons, tabs, demo settings and demo focus.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "project/packs/pack_registry.h"
#include "ui/paint/painter.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// A range that is empty, reversed or has a NaN bound gives 0, which also avoids dividing by zero.
// A value of 3 between 1 and 5 gives 0.5.
float fraction(double v, double min, double max) { return max > min ? float((v - min) / (max - min)) : 0.0f; }

}  // namespace

void ProjectSettingsView::drawMechanicElement(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  const char* label = elements.text(e.label);
  const char* second = elements.text(e.valueText);
  auto button = [&](int style, const char* text, uint8_t icon, bool compact) {
    p.button(r.left, r.top, r.right, r.bottom, style, text, icon, state, compact);
  };
  auto toggleAt = [&](bool on) {
    // The switch is centred in its element, which can be taller than the switch itself, and
    // rounding keeps it on whole units.
    const ToggleSize size = toggleSize(touch);
    p.toggle(r.left, std::round((r.top + r.bottom - size.height) / 2), on, state);
  };
  switch (e.command) {
    case kActMechanicRemove:
      button(2, viewText("Remove\xE2\x80\xA6"), 0, true);
      break;
    case kActAddMechanics:
      button(1, viewText("Add Mechanics\xE2\x80\xA6"), 14, false);
      break;
    case kActBrowserCard:
      if (state.pressed || state.hovered) {
        // When the pointer has moved off a card while still pressing it, the card goes back to the
        // plain fill.
        const bool off = e.id == pressedId && !pressedInside;
        p.list->rect(r.left, r.top, r.right, r.bottom, 12, theme[off ? kFill : kFillPressed]);
      }
      if (state.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 12);
      break;
    case kActAdd:
      if (page == MechanicDetail)
        button(0, second, 0, false);
      else if (std::strcmp(second, viewText("Added")) == 0)
        button(2, second, 18, false);
      else
        button(1, second, 14, false);
      break;
    case kActFilter: {
      // The state is copied so that a chosen filter can be shown as selected without touching the
      // state read from the element.
      ElementState shown = state;
      if (e.flags & kElementChecked) shown.selected = 1;
      p.button(r.left, r.top, r.right, r.bottom, 1, label, 0, shown, true);
      break;
    }
    case kActSearch: {
      const bool editing = editingField == 4;
      ElementState shown = state;
      if (editing) shown.selected = 1;
      p.textField(r.left, r.top, r.right, editing ? "" : second, editing ? "" : viewText("Search mechanics"), nullptr,
                  shown);
      break;
    }
    case kActMechanicOpen:
      button(1, label, 0, false);
      break;
    case kActMechanicRemovePage:
      button(2, viewText("Remove\xE2\x80\xA6"), 0, false);
      break;
    case kActTab: {
      // The three tabs are separate elements for input but are painted as one control. The first
      // one paints the whole row and the others paint nothing.
      if (e.tag != 0) break;
      const char* labels[] = {viewText("How to Use"), viewText("Code"), viewText("Test Scene")};
      const char* fitted[3];
      char buffer[3 * 128];
      // The labels are fitted to the width saved by layoutMechanicTabs, so the painted segments
      // agree with the areas that take presses.
      p.fitSegmentLabels(labels, 3, tabRowWidth, fitted, buffer, 128);
      int hovered = -1, pressed = -1, focused = -1;
      // The row is painted in one call, so the state of the other tabs has to be gathered here; -1
      // means no tab is in that state.
      for (const Element& tab : elements) {
        if (tab.command != kActTab) continue;
        const ElementState s = elementState(tab);
        if (s.hovered) hovered = tab.tag;
        if (s.pressed) pressed = tab.tag;
        if (s.focused) focused = tab.tag;
      }
      p.segmented(r.left - 2, r.top - 2, fitted, 3, mechanicTab, hovered, pressed, false, focused, tabRowWidth);
      break;
    }
    case kActCopy:
      button(2, viewText("Copy"), 0, false);
      break;
    case kActDemoSetting: {
      const mechanics::Mechanic* m = packs::findMechanic(mechanicId);
      if (!m || e.tag < 0 || size_t(e.tag) >= m->settings.size()) break;
      const mechanics::MechanicSetting& s = m->settings[size_t(e.tag)];
      // demoValues may be shorter than the list of settings, and the setting's default then stands
      // in, as it does in layoutMechanicSettings.
      const double v = size_t(e.tag) < demoValues.size() ? demoValues[size_t(e.tag)] : s.defaultValue;
      if (s.kind == "switch")
        toggleAt(v != 0);
      else
        p.slider(r.left, r.top, r.right, r.bottom, fraction(v, s.min, s.max), false, state);
      break;
    }
    case kActDemoRestart:
      button(2, viewText("Restart"), 0, false);
      break;
    case kActRefusalOk:
      button(1, viewText("OK"), 0, false);
      break;
    case kActConfirm: {
      int style = 2;
      // Tag 1 is either the lone "Remove" or the "Only" choice shown beside removing all, and only
      // the text tells them apart. The styles must stay equal to those in layoutMechanicPage,
      // which measured the button widths with them.
      if (e.tag == 1) style = std::strcmp(second, viewText("Remove")) == 0 ? 3 : 1;
      if (e.tag == 2) style = 3;
      button(style, second, 0, false);
      break;
    }
    case kActDemo:
      // The ring marks a demo that can be started from the keyboard, and it goes away once the
      // demo has the input.
      if (state.focused && !demoHasInput) p.focusRing(r.left, r.top, r.right, r.bottom, 12);
      break;
    case kActTuneSlider: {
      if (e.tag < 0 || size_t(e.tag) >= tuneRows.size()) break;
      // The tag counts rows across all groups, and tuneRows turns it into a group and a tune
      // within that group.
      const auto [g, t] = tuneRows[size_t(e.tag)];
      const tunes::Tune& tune = tuneGroups[g].tunes[t];
      // During a drag the slider follows the value held in tuneControl, since the tune's stored
      // value may not have caught up yet.
      const bool dragged = !tuneControl.tuneName.empty() && tuneRow == uint32_t(e.tag);
      const double v = dragged ? tuneControl.current : tune.value;
      p.slider(r.left, r.top, r.right, r.bottom, fraction(v, tune.min, tune.max), false, state);
      break;
    }
    case kActTuneSwitch:
    case kActAuto:
      toggleAt((e.flags & kElementChecked) != 0);
      break;
    case kActReset:
      button(2, viewText("Reset All"), 0, true);
      break;
    case kActOpenFile:
      button(2, label, 0, true);
      break;
    default:
      break;
  }
}

}  // namespace klu
