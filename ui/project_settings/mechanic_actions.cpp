// What the mechanics pages' elements do: adding, opening and removing
// mechanics, the browser's filters and search, the page's tabs, copy and
// demo controls, the demo settings, the tunes, Run automatically, Reset
// All, Open and the note bar's Undo.
#include <algorithm>
#include <cmath>

#include "project/mechanics/add_plan.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu {

namespace {

double roundHalfAway(double v) { return std::round(v); }

}  // namespace

// The element's tag means something different for each command: a row of settings.mechanics, a
// place in the registry, a group in tuneGroups, a tab or a confirmation choice. So each case that
// uses it as an index checks it against its own list first. A true result means the command
// belonged to these pages, even when a tag out of range made it do nothing.
bool ProjectSettingsView::mechanicAction(const Element& e, int how) {
  const int index = e.tag;
  const std::vector<mechanics::Mechanic>& registered = packs::registry().mechanics;
  auto changed = [this] { relayout = redraw = 1; };
  switch (e.command) {
    case kActMechanicRemove:
      if (index >= 0 && size_t(index) < settings.mechanics.size())
        requestRemoveMechanic(settings.mechanics[size_t(index)].id);
      return true;
    case kActAddMechanics:
      showPage(Mechanics, "");
      return true;
    case kActBrowserCard:
      if (index >= 0 && size_t(index) < registered.size()) openMechanicPage(registered[size_t(index)].id);
      return true;
    case kActAdd: {
      if (page == MechanicDetail) {
        addMechanicFromView(mechanicId);
        return true;
      }
      if (index < 0 || size_t(index) >= registered.size()) return true;
      const std::string id = registered[size_t(index)].id;
      if (settings.mechanicIndex(id) < 0 && session) {
        syncFromProject();
        // One press adds at once when the plan holds a single mechanic, and also when the add
        // cannot go ahead, because addMechanicFromView then opens the page with the refusal. A
        // plan of two or more opens the page instead, where the button names what else comes
        // along.
        const mechanics::AddPlan plan = mechanics::planAdd(*session, id);
        if (plan.status != mechanics::kCanAdd || plan.ids.size() == 1)
          addMechanicFromView(id);
        else
          openMechanicPage(id);
      } else {
        openMechanicPage(id);
      }
      return true;
    }
    case kActFilter:
      mechanicFilter = unsigned(std::max(index, 0));
      changed();
      return true;
    case kActSearch: {
      // While this is 4, drawMechanicElement paints the search field without its text, so the
      // words don't show twice under the text input begun here.
      editingField = 4;
      const Rect r = elements.screenRect(e, scrollY);
      beginTextInput(&r, mechanicSearch.c_str(), elements.text(e.label), 0, true);
      changed();
      return true;
    }
    case kActMechanicOpen:
      if (const mechanics::Mechanic* m = packs::findMechanic(mechanicId)) {
        postRequest(4, (m->module + ".py").c_str(), "");
        requests.push_back(kRequestClose);
      }
      return true;
    case kActMechanicRemovePage:
      requestRemoveMechanic(mechanicId);
      return true;
    case kActTab:
      if (index >= 0 && index <= 2) mechanicTab = uint8_t(index);
      changed();
      return true;
    case kActCopy:
      if (const mechanics::Mechanic* m = packs::findMechanic(mechanicId)) postRequest(7, m->example.c_str(), "");
      return true;
    case kActDemoSetting: {
      const mechanics::Mechanic* m = packs::findMechanic(mechanicId);
      if (!m || index < 0 || size_t(index) >= m->settings.size()) return true;
      if (demoValues.size() < m->settings.size()) demoValues.resize(m->settings.size(), 0);
      const mechanics::MechanicSetting& s = m->settings[size_t(index)];
      double& v = demoValues[size_t(index)];
      if (s.kind == "switch") {
        // A switch ignores the direction: 0 becomes 1, and a value other than 0 becomes 0.
        v = v == 0 ? 1 : 0;
      } else if (how == kHowDecrease) {
        // A NaN bound means there is no limit on that side. With min 0 and step 0.5, decreasing
        // 0.3 stops at 0 and not at -0.2.
        v = std::isnan(s.min) ? v - s.step : std::max(s.min, v - s.step);
      } else if (how == kHowIncrease) {
        v = std::isnan(s.max) ? v + s.step : std::min(s.max, v + s.step);
      }
      changed();
      return true;
    }
    case kActDemoRestart:
      // The page's demo values survive a restart. buildDemo puts demoSentValues back to the
      // defaults, so stepDemo sends the changed settings again once the new session runs.
      buildDemo();
      changed();
      return true;
    case kActRefusalOk:
      refusalText.clear();
      changed();
      return true;
    case kActConfirm:
      // The tags are the choices laid out by layoutMechanicPage: 0 cancels, 1 removes this
      // mechanic alone, and 2 is the choice that takes its dependents too.
      if (index == 0) {
        confirmRemove = 0;
        changed();
      } else if (index == 1 || index == 2) {
        removeMechanic(mechanicId, index == 2);
      }
      return true;
    case kActNoteUndo:
      if (noteCanUndo) undoRedo(false);
      return true;
    case kActDemo:
      demoHasInput = true;
      focusId = 0;
      changed();
      return true;
    case kActTuneSlider:
      if (how == kHowIncrease) stepTune(unsigned(std::max(index, 0)), 1);
      if (how == kHowDecrease) stepTune(unsigned(std::max(index, 0)), -1);
      return true;
    case kActTuneSwitch:
      if (index >= 0) stepTune(unsigned(index), 0);
      return true;
    case kActAuto:
      if (session && index >= 0 && size_t(index) < tuneGroups.size()) {
        const tunes::Group& group = tuneGroups[size_t(index)];
        if (tunes::setMechanicAuto(*session, group.mechanicId, !group.autoRun)) noteProjectEdit();
      }
      return true;
    case kActReset:
      if (session && index >= 0 && size_t(index) < tuneGroups.size()) {
        const std::string id = tuneGroups[size_t(index)].mechanicId;
        if (!tunes::resetMechanic(*session, id)) return true;
        if (session->runState() == 1) {
          // The groups are collected again because tuneGroups was gathered before the reset and
          // may still hold the old values. The error text is dropped, so a tune the running game
          // refuses does not keep the others from being set.
          for (const tunes::Group& g : tunes::collect(*session, false)) {
            if (g.mechanicId != id) continue;
            for (const tunes::Tune& t : g.tunes) {
              std::string error;
              session->setTune(g.moduleName + "." + t.name, t.value, t.kind == tunes::kSwitch, &error);
            }
          }
        }
        noteProjectEdit();
      }
      return true;
    case kActOpenFile:
      if (index >= 0 && size_t(index) < tuneGroups.size()) {
        postRequest(4, tuneGroups[size_t(index)].moduleFile.c_str(), "");
        requests.push_back(kRequestClose);
      }
      return true;
    default:
      // This leans on the order of the command enum: a command numbered between these two counts
      // as handled here even if it has no case above.
      return e.command >= kActMechanicRemove && e.command <= kActOpenFile;
  }
}

void ProjectSettingsView::dragMechanicSetting(const Element& element, float x) {
  const mechanics::Mechanic* m = packs::findMechanic(mechanicId);
  const int index = element.tag;
  if (!m || index < 0 || size_t(index) >= m->settings.size()) return;
  const mechanics::MechanicSetting& s = m->settings[size_t(index)];
  const Track track = sliderTrack(element);
  // A track without length counts as its start, which avoids a division by zero.
  double f = track.length > 0 ? double((x - track.start) / track.length) : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  double v = s.min + (s.max - s.min) * f;
  // Steps are counted from min, not from zero. With min 1, max 10 and step 2, the middle of the
  // track gives 5.5, which is 2.25 steps, so 2 steps and a value of 5.
  if (s.step > 0) v = roundHalfAway((v - s.min) / s.step) * s.step + s.min;
  v = roundHalfAway(v * 1000) / 1000;
  if (demoValues.size() < m->settings.size()) demoValues.resize(m->settings.size(), 0);
  double& stored = demoValues[size_t(index)];
  // Pointer moves that land on the value already held cause no new layout.
  if (v == stored && !std::isnan(v) && !std::isnan(stored)) return;
  stored = v;
  relayout = redraw = 1;
}

}  // namespace klu
