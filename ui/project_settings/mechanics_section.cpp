// The General page's Mechanics section: the project's mechanics in the order
// settings.keltoproj lists them, then the tune() values of its other
// scripts, each value a live slider or switch that moves the running game
// and rewrites the literal in the script as one undoable edit; and per
// mechanic Run automatically, Reset All, Open and Remove.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "support/json/json_value.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// Sizes worked out once per layout and shared by every group and row, so the sample text isn't
// measured again for each of them.
struct SectionSizes {
  float gap, header, switchHeight, sliderHeight, nameColumn, row, control;
  float smallLine, bodyLine, smallAscent, bodyAscent;
  ToggleSize toggle;
};

// Touch gives switches and sliders the same height of 44, against 24 and 22 otherwise. The header
// takes the larger of two metrics, and line heights are rounded up so that rows advance by whole
// units.
SectionSizes sectionSizes(const Painter& p, bool touch) {
  const float* m = uiMetrics(touch);
  SectionSizes s{};
  s.gap = touch ? 12 : 8;
  s.header = std::max(m[0], m[11]);
  s.switchHeight = touch ? 44 : 24;
  s.sliderHeight = touch ? 44 : 22;
  s.nameColumn = touch ? 130 : 110;
  s.row = m[0];
  s.control = m[1];
  const TextMetrics small = p.measureString(uiFont(5, touch), "Ag");
  const TextMetrics body = p.measureString(uiFont(3, touch), "Ag");
  s.smallLine = std::ceil(small.ascent + small.descent + 3);
  s.bodyLine = std::ceil(body.ascent + body.descent + 4);
  s.smallAscent = small.ascent;
  s.bodyAscent = body.ascent;
  s.toggle = toggleSize(touch);
  return s;
}

// The name must match the placeholder in the pattern without its braces, such as "file" for "Open
// {file}".
std::string withName(const char* pattern, const char* name, const std::string& value) {
  const L10nArg args[] = {{name, false, value.c_str(), 0}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, viewText(pattern), args, 1);
  return buffer;
}

}  // namespace

// Rebuilds tuneGroups and tuneRows together with the controls. The controls' tags are indices into
// these lists, which dragTune and stepTune use later to find the tune, so a tag holds only until
// the next layout. Returns the y below the section.
float ProjectSettingsView::layoutMechanics(float left, float right, float top) {
  tuneGroups.clear();
  // Without a session the list stays empty, and only a note and the Add Mechanics button are laid
  // out.
  if (session) tuneGroups = tunes::collect(*session, true);
  tuneRows.clear();
  const Painter p = measurer();
  const SectionSizes s = sectionSizes(p, touch);
  const FontSpec body = uiFont(3, touch), small = uiFont(5, touch);
  float y = top;

  if (settings.mechanics.empty() && tuneGroups.empty()) {
    addItem(kPageNote, viewText("No mechanics in this project."), left, p.centredBaseline(small, y, y + s.header),
            right);
    y += s.header;
  } else {
    addItem(kPageNote, viewText("A slider changes the number in the mechanic's file."), left, y + s.smallAscent, right);
    y += s.smallLine;
  }
  y += s.gap;

  for (size_t i = 0; i < tuneGroups.size(); ++i) {
    const tunes::Group& group = tuneGroups[i];
    // A group without a mechanicId belongs to another script. It gets its tunes and an Open
    // button, but no version, automatic run, Reset All or Remove.
    const bool mechanic = !group.mechanicId.empty();
    addItem(kPageLabel, group.title, left, p.centredBaseline(body, y, y + s.header), right - 200);
    if (mechanic) {
      const int entry = settings.mechanicIndex(group.mechanicId);
      const std::string version =
          entry >= 0 ? jsonString(settings.mechanics[size_t(entry)].json, "version", "") : std::string();
      const float titleWidth = std::ceil(p.measureString(body, group.title.c_str()).width);
      addItem(kPageNote, version, left + titleWidth + 8, p.centredBaseline(small, y, y + s.header), right - 200);
      // The control is centred on the header and may reach past it when the switch is taller:
      // header 30 and switch 44 give h = 44, from y - 7 to y + 37.
      const float h = std::max(s.header, s.switchHeight);
      char id[160];
      std::snprintf(id, sizeof id, "settings.mechanic.%s.auto", group.mechanicId.c_str());
      const std::string label = withName("Run {mechanic} automatically", "mechanic", group.title);
      addControl(8, kActAuto, int(i), id, label.c_str(), right - s.toggle.width, y + (s.header - h) / 2, right,
                 y + (s.header + h) / 2, kActionPress | kActionToggle,
                 kElementToggle | (group.autoRun ? uint32_t(kElementChecked) : 0u));
      addItem(kPageValue, viewText("Run automatically"), right - s.toggle.width - 8,
              p.centredBaseline(small, y, y + s.header), 0, 0, 0, 4);
    }
    y += s.header + 2;

    for (size_t j = 0; j < group.tunes.size(); ++j) {
      const tunes::Tune& tune = group.tunes[j];
      // Row numbers run on across the groups, and each entry leads back to its group and tune. If
      // group 0 has two tunes, the first tune of group 1 is row 2 and maps to (1, 0).
      tuneRows.emplace_back(uint32_t(i), uint32_t(j));
      const uint32_t row = uint32_t(tuneRows.size() - 1);
      // The row being dragged shows the value tuneControl holds instead of the one just collected,
      // so a relayout in mid-drag leaves the slider where the pointer put it. An empty tuneName
      // means that no drag is going on.
      const bool dragged = !tuneControl.tuneName.empty() && tuneRow == row;
      const double v = dragged ? tuneControl.current : tune.value;
      addItem(kPageValue, tune.name, left, y + s.bodyAscent + 2, 0, 1);
      char id[160];
      std::snprintf(id, sizeof id, "settings.tune.%s.%s", group.moduleName.c_str(), tune.name.c_str());
      // A tune without a label is announced by its name; the label's own line further down is then
      // left out as well.
      const std::string label = tune.label.empty() ? tune.name : tune.label;
      if (tune.kind == tunes::kSwitch) {
        addControl(8, kActTuneSwitch, int(row), id, label.c_str(), right - s.toggle.width, y, right,
                   y + s.switchHeight, kActionPress | kActionToggle, kElementToggle | (v != 0 ? uint32_t(kElementChecked) : 0u));
        // The row advances by the taller of text and control, so neither runs into the next row in
        // touch or desktop sizes.
        y += std::max(s.bodyLine, s.switchHeight);
      } else {
        const std::string text = tunes::valueText(tune, v);
        const unsigned e = addControl(kRoleSlider, kActTuneSlider, int(row), id, label.c_str(), left + s.nameColumn, y,
                                      right - 44, y + s.sliderHeight, 96, 0);
        elements.setText(int(e), text.c_str());
        // The slider gets the tune's own range and step, not a 0 to 1 fraction; dragTune turns a
        // pointer position back into that range.
        elements.setExtent(int(e), float(tune.min), float(tune.max), float(v), float(tune.step));
        addItem(kPageValue, text, right, y + s.bodyAscent + 2, 0, 0, 0, 4);
        y += std::max(s.bodyLine, s.sliderHeight);
      }
      if (!tune.label.empty()) {
        addItem(kPageNote, tune.label, left, y + s.smallAscent, right);
        y += s.smallLine + 6;
      } else {
        y += 6;
      }
    }

    const std::string openLabel = withName("Open {file}", "file", group.moduleFile);
    const float openWidth = std::ceil(p.buttonWidth(2, openLabel.c_str(), false, true));
    char id[160];
    std::snprintf(id, sizeof id, "settings.tune.%s.open", group.moduleName.c_str());
    if (mechanic) {
      // A mechanic that doesn't run by itself has to be called from the project's script, so the
      // exact call is shown. The remark after it tells where in update() it belongs: first for the
      // "early" hook, last for any other.
      if (!group.autoRun) {
        addItem(kPageNote, withName("{mechanic} runs when you call it:", "mechanic", group.title), left,
                y + s.smallAscent);
        y += s.smallLine + 2;
        const std::string call = tunes::updateCallText(group) + "  # " +
                                 viewText(group.updateHook == "early" ? "in your update(), first"
                                                                      : "in your update(), last");
        addItem(kPageTinted, call, left + 8, y + s.smallAscent + 2, right, 0, 0, 0);
        y += s.smallLine + 6;
      }
      float bx = left - 8;
      bool resetPlaced = false;
      // Offered only while the registry still has the mechanic and the group has a tune to reset.
      if (packs::findMechanic(group.mechanicId) && !group.tunes.empty()) {
        const float w = std::ceil(p.buttonWidth(2, viewText("Reset All"), false, true));
        char resetId[160];
        std::snprintf(resetId, sizeof resetId, "settings.mechanic.%s.reset", group.mechanicId.c_str());
        const std::string label = withName("Reset the settings of {mechanic}", "mechanic", group.title);
        addControl(kRoleButton, kActReset, int(i), resetId, label.c_str(), bx, y, bx + w, y + s.control, kActionPress,
                   0);
        bx += w + 4;
        resetPlaced = true;
      }
      // Open moves to a new line only if Reset All stands before it. Otherwise it is already at
      // the start of its line, and moving it down would gain no width.
      if (resetPlaced && bx + openWidth > right) {
        y += s.control + 4;
        bx = left - 8;
      }
      addControl(kRoleButton, kActOpenFile, int(i), id, openLabel.c_str(), bx, y, bx + openWidth, y + s.control,
                 kActionPress, 0);
      const float openEnd = bx + openWidth;
      const float removeWidth = std::ceil(p.buttonWidth(2, viewText("Remove\xE2\x80\xA6"), false, true));
      // Remove keeps to the right edge and drops a line when it would come within 4 of Open. With
      // right = 400 and a width of 90 it starts at 310; if Open ends at 308, then 310 < 312 and it
      // moves down.
      if (right - removeWidth < openEnd + 4) y += s.control + 4;
      const int entry = std::max(0, settings.mechanicIndex(group.mechanicId));
      char removeId[160];
      std::snprintf(removeId, sizeof removeId, "settings.mechanic.%s.remove", group.mechanicId.c_str());
      const std::string label = withName("Remove {mechanic}", "mechanic", group.title);
      addControl(kRoleButton, kActMechanicRemove, entry, removeId, label.c_str(), right - removeWidth, y, right,
                 y + s.control, kActionPress, 0);
    } else {
      addControl(kRoleButton, kActOpenFile, int(i), id, openLabel.c_str(), left - 8, y, left - 8 + openWidth,
                 y + s.control, kActionPress, 0);
    }
    // Any button that wrapped has already moved y, so this steps below the last line of buttons
    // however many there are.
    y += s.control + s.gap;
    addItem(kPageDivider, "", left, y + s.gap / 2, right, y + s.gap / 2);
    y += s.gap + 4;
  }

  // Placed after the loop and under no condition, so an empty project offers it too.
  const char* add = viewText("Add Mechanics\xE2\x80\xA6");
  const float addWidth = std::ceil(p.buttonWidth(1, add, true, false));
  addControl(kRoleButton, kActAddMechanics, 0, "settings.addMechanics", add, left, y, left + addWidth, y + s.row,
             kActionPress, 0);
  return y + s.row + s.gap;
}

// Turns the pointer's place on the track into a value. With the track starting at 100 and 200
// long, x = 150 is f = 0.25, which in a range of 0 to 10 is 2.5 before snapping. Unlike stepTune,
// it pushes no undo mark itself and leaves the value to tuneControl.
void ProjectSettingsView::dragTune(const Element& element, float x, double now) {
  const int row = element.tag;
  // The tag is checked against the current rows because it serves as an index into a list that
  // each layout rebuilds.
  if (row < 0 || size_t(row) >= tuneRows.size()) return;
  const auto [g, t] = tuneRows[size_t(row)];
  const tunes::Tune& tune = tuneGroups[g].tunes[t];
  const Track track = sliderTrack(element);
  // A track without length counts as its start, which avoids dividing by zero. The clamp below
  // lets the pointer leave the track: the value then rests at that end of the range.
  double f = track.length > 0 ? double((x - track.start) / track.length) : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  const double value = tunes::snapValue(tune, tune.min + (tune.max - tune.min) * f);
  // Pointer moves that snap to the value already held cause neither a drag call nor a redraw.
  if (!(value == tuneControl.current) || std::isnan(value)) {
    tuneControl.drag(session, value, now);
    relayout = redraw = 1;
  }
}

// Changes a tune by one step as a single edit. A switch ignores the direction and flips, any value
// other than 0 becoming 0. A number moves by its step: 2 with step 0.5 and direction -1 gives 1.5,
// which is then snapped.
void ProjectSettingsView::stepTune(unsigned row, int direction) {
  if (!session || row >= tuneRows.size()) return;
  const auto [g, t] = tuneRows[row];
  const tunes::Group& group = tuneGroups[g];
  const tunes::Tune& tune = group.tunes[t];
  double next;
  if (tune.kind == tunes::kSwitch)
    next = tune.value == 0 ? 1 : 0;
  else
    next = tunes::snapValue(tune, tune.value + direction * tune.step);
  // When snapping leads back to the old value, stopping here avoids rewriting the script and
  // adding an undo mark for no change.
  if (next == tune.value) return;
  // In this run state the session gets the value as well, under the module's and tune's names
  // joined by a dot. The script is rewritten below in either case.
  if (session->runState() == 1) {
    std::string error;
    session->setTune(group.moduleName + "." + tune.name, next, tune.kind == tunes::kSwitch, &error);
  }
  // A failed write returns before noteProjectEdit, so no undo mark is pushed for an edit that
  // wasn't made.
  if (!tunes::writeValue(*session, group.moduleFile, tune.name, next)) return;
  noteProjectEdit();
}

}  // namespace klu
