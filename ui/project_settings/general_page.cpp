// The General page: cards that edit the game's name and creator, its entry
// script, scene size, render effects and default palette, list its asset
// packs, and hold the Origin, Credits, Art and Mechanics sections; every
// edit one settings change committed to the view's copy.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/home/screen_presets.h"
#include "ui/paint/painter.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/ui_fonts.h"
#include "project/art/art_settings.h"

namespace klu {

namespace {

struct GeneralSizes {
  float pad, labels, gap, row, control, field, sliderHeight, sizeField;
  ToggleSize toggle;
};

GeneralSizes generalSizes(bool touch) {
  const float* m = uiMetrics(touch);
  GeneralSizes s{};
  s.pad = touch ? 14 : 12;
  s.labels = touch ? 180 : 150;
  s.gap = touch ? 12 : 8;
  s.field = m[11];
  // A row is at least as tall as a text field, so a field centred in its row never sticks out of
  // it.
  s.row = std::max(m[0], s.field);
  s.control = m[1];
  s.sliderHeight = touch ? 44 : 22;
  s.sizeField = touch ? 92 : 72;
  s.toggle = toggleSize(touch);
  return s;
}

// The running column of one layout pass of the page.
struct Column {
  // Holds the pen for one pass. Some methods move y past what they add and others leave it for the
  // caller: dropDown, note, section and endSection move it, while label and toggle do not, so that
  // both can share one row.
  ProjectSettingsView& view;
  GeneralSizes s;
  // L0 and R0 are the card's edges, L1 and R1 the edges of its content inside the padding, V the
  // left edge of the value column, and y the top of the next row.
  float L0, R0, L1, R1, V, y;
  FontSpec body, small;
  TextMetrics smallAg;

  float centred(FontSpec font, float top, float bottom) const {
    return view.measurer().centredBaseline(font, top, bottom);
  }
  // Opens a card whose bottom is not known yet and returns its index in the items. Each call needs
  // a matching endSection with that index, or the card keeps a height of 0.
  size_t section(const char* heading) {
    view.addItem(kPageHeading, viewText(heading), L0 + 4, y + 12, R0);
    y += 22;
    const size_t card = view.addItem(kPageCard, "", L0, y, R0, y);
    y += s.pad;
    return card;
  }
  void endSection(size_t card) {
    // A row ends with a gap already added, so only the rest of the padding is still due. With a
    // padding of 12 and a gap of 8 this adds 4, leaving 12 under the last row.
    y += s.pad - s.gap;
    view.items[card].y1 = y;
    y += 22;
  }
  void label(const char* text, bool dim = false) {
    view.addItem(kPageLabel, text, L1, centred(body, y, y + s.row), V - 8, 0, dim ? 1 : 0);
  }
  void dropDown(const char* id, const char* labelText, int action, const std::string& value) {
    label(labelText);
    // As wide as its value needs, but never past the card's content edge.
    const float w = std::min(std::ceil(view.measurer().dropDownWidth(value.c_str())), R1 - V);
    const float top = y + (s.row - uiMetrics(view.touch)[0]) / 2;
    const unsigned e = view.addControl(kRoleButton, action, 0, id, labelText, V, top, V + w,
                                       top + uiMetrics(view.touch)[0], kActionPress, 8);
    // The value is stored with the element, because drawGeneralElement paints the drop-down from
    // that text alone.
    view.elements.setText(int(e), value.c_str());
    y += s.row + s.gap;
  }
  void toggle(const char* id, const char* labelText, int action, int argument, uint32_t state) {
    const float top = y + (s.row - s.toggle.height) / 2;
    // Aligned to the right edge and centred in the row; the caller moves y on afterwards.
    view.addControl(8, action, argument, id, labelText, R1 - s.toggle.width, top, R1, top + s.toggle.height,
                    kActionPress | kActionToggle, state);
  }
  void note(float x, const std::string& text) {
    view.addItem(kPageNote, text, x, y + smallAg.ascent, R1);
    y += smallAg.ascent + smallAg.descent + 6;
  }
};

// The pattern must take two ints, and a string after them exactly when `c` is not null. Output
// longer than 127 bytes is cut off.
std::string formatted(const char* pattern, int a, int b, const char* c) {
  char buffer[128];
  if (c)
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
  else
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
  return buffer;
}

std::string resolutionText(const char* name, int w, int h) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, viewText("%s \xC2\xB7 %d \xC3\x97 %d"), name, w, h);
  return buffer;
}

std::string percentText(double intensity) {
  char buffer[16];
  // Rounds to the nearest whole percent, so 0.35 gives "35%" even if the stored double lies
  // slightly below it.
  std::snprintf(buffer, sizeof buffer, "%ld%%", std::lround(intensity * 100));
  return buffer;
}

// The scripts the entry menu offers: the host's list, else the main script alone.
std::vector<std::string> entryChoices(const ProjectSettings& s) {
  std::vector<std::string> list = s.scripts.empty() ? std::vector<std::string>{s.mainScript} : s.scripts;
  if (list.size() > 200) list.resize(200);
  return list;
}

}  // namespace

// Gives the text of the resolution drop-down. The result is also compared with the word for
// "Custom" elsewhere, to decide whether the width and height fields show and which menu row is
// checked, so those places must look up the same word.
std::string ProjectSettingsView::resolutionLabel() const {
  uint32_t count = 0;
  const home::ScreenPreset* presets = home::screenPresets(&count);
  // Negative sizes are raised to 0 first, since converting them to unsigned would turn them into
  // huge numbers.
  const uint32_t index = home::screenPresetIndex(uint32_t(std::max(settings.width, 0)),
                                                 uint32_t(std::max(settings.height, 0)));
  // A preset of width 0 is the list's "Custom" entry. customSize wins over a matching preset, so a
  // size typed by hand stays "Custom" even when it equals one.
  if (customSize || index >= count || presets[index].width == 0) return viewText("Custom");
  return resolutionText(viewText(presets[index].name), settings.width, settings.height);
}

// Adds every card from top to bottom through one Column and returns the y under the last. The
// Origin, Credits, Art and Mechanics layouts take the pen's y and return the new one, which has to
// be stored back before endSection closes their card.
float ProjectSettingsView::layoutGeneral(float left, float right, float top) {
  Column c{*this, generalSizes(touch), left, right, 0, 0, 0, top, uiFont(3, touch), uiFont(5, touch), {}};
  c.L1 = left + c.s.pad;
  c.R1 = right - c.s.pad;
  c.V = c.L1 + c.s.labels;
  // In a narrow view the fixed label column would leave the values under 120, so the labels get
  // 40% of the width instead. With left 0, right 250, padding 12 and labels 150, V would be 162,
  // past 238 - 120 = 118, and becomes 12 + 90 = 102.
  if (c.V > c.R1 - 120) c.V = c.L1 + std::floor(0.4f * (c.R1 - c.L1));
  c.smallAg = measurer().measureString(c.small, "Ag");

  // General.
  size_t card = c.section("General");
  const char* fieldLabels[] = {"Game Name", "Creator"};
  const char* fieldIds[] = {"settings.title", "settings.creator"};
  const std::string* values[] = {&settings.title, &settings.creator};
  for (int i = 0; i < 2; ++i) {
    const char* label = viewText(fieldLabels[i]);
    c.label(label);
    const float fieldTop = c.y + (c.s.row - c.s.field) / 2;
    // The index doubles as the field number: it becomes the element's tag, then editingField, and
    // generalText reads 0 as the title and 1 as the creator. The width and height fields below
    // carry on with 2 and 3.
    const unsigned e = addControl(kRoleTextField, kActTextField, i, fieldIds[i], label, c.V, fieldTop, c.R1,
                                  fieldTop + c.s.field, 5, 0);
    elements.setText(int(e), values[i]->c_str());
    c.y += c.s.row + c.s.gap;
  }
  c.endSection(card);

  card = c.section("Origin");
  c.y = layoutOriginSummary(c.L1, c.R1, c.y);
  c.endSection(card);
  // Taken before the section is opened, so that scrolling here brings its heading into view and
  // not just the card.
  const float creditsTop = c.y;
  card = c.section("Credits");
  c.y = layoutCreditsSection(c.L1, c.R1, c.y);
  c.endSection(card);
  if (revealCredits) {
    // Cleared at once so that the jump happens in one layout; otherwise each later layout would
    // pull the page back to the credits.
    revealCredits = false;
    scrollY = creditsTop - (contentRect.top + 18);
  }

  // Player.
  card = c.section("Player");
  c.dropDown("settings.entry", viewText("Entry Script"), kActEntryScript, settings.mainScript);
  c.label(viewText("Script Runtime"));
  addItem(kPageValue, "Kelto Script", c.V, c.centred(c.body, c.y, c.y + c.s.row), c.R1);
  c.y += c.s.row;
  c.note(c.V, viewText("Every project runs on Kelto Script."));
  c.endSection(card);

  // Display.
  card = c.section("Display");
  const std::string resolution = resolutionLabel();
  c.dropDown("settings.resolution", viewText("Resolution"), kActResolution, resolution);
  // The two size fields exist only while the size counts as custom. They share a row: width, a
  // multiplication sign, height, then "px".
  if (resolution == viewText("Custom")) {
    const float w = c.s.sizeField, fieldTop = c.y;
    char number[16];
    std::snprintf(number, sizeof number, "%d", settings.width);
    unsigned e = addControl(kRoleTextField, kActTextField, 2, "settings.width", viewText("Width"), c.V, fieldTop,
                            c.V + w, fieldTop + c.s.field, 5, 0);
    elements.setText(int(e), number);
    const FontSpec value = uiFont(4, touch);
    const float baseline = c.centred(value, fieldTop, fieldTop + c.s.field);
    // A value item of the value text role: x1 set, y1 0 gives body text; drawn as given.
    addItem(kPageValue, "\xC3\x97", c.V + w + 6, baseline, c.V + w + 20);
    std::snprintf(number, sizeof number, "%d", settings.height);
    e = addControl(kRoleTextField, kActTextField, 3, "settings.height", viewText("Height"), c.V + w + 24, fieldTop,
                   c.V + 2 * w + 24, fieldTop + c.s.field, 5, 0);
    elements.setText(int(e), number);
    addItem(kPageValue, "px", c.V + 2 * w + 24 + 6, baseline, c.R1);
    c.y += c.s.field + c.s.gap;
  }
  const char* aspect = sceneSizeAspect(settings.width, settings.height);
  // sceneSizeAspect gives an empty string when it has no ratio to name, and the note then leaves
  // out the brackets.
  c.note(c.V, *aspect ? formatted(viewText("%d \xC3\x97 %d (%s)"), settings.width, settings.height, aspect)
                      : formatted(viewText("%d \xC3\x97 %d"), settings.width, settings.height, nullptr));
  c.endSection(card);

  // Art, only for a project whose settings have it.
  if (session) {
    art::ArtSettings art;
    // No card is opened until the settings have been read, so a project without art settings gets
    // no empty one.
    if (session->artSettings(art)) {
      card = c.section("Art");
      c.y = layoutArtSection(c.L1, c.R1, c.V, c.y);
      c.endSection(card);
    }
  }

  // Render effects.
  card = c.section("Render Effects");
  const char* enable = viewText("Enable Effects");
  c.label(enable);
  c.toggle("settings.effects", enable, kActEffects, 0, kElementToggle | (settings.renderEnabled ? uint32_t(kElementChecked) : 0u));
  c.y += c.s.row + c.s.gap;
  for (int i = 0; i < kRenderEffectCount; ++i) {
    const RenderEffect& effect = settings.effects[i];
    const char* name = renderEffectLabel(unsigned(i));
    c.label(name, !settings.renderEnabled);
    char id[160];
    std::snprintf(id, sizeof id, "settings.effect.%s", renderEffectId(unsigned(i)));
    uint32_t state = kElementToggle | (effect.enabled ? uint32_t(kElementChecked) : 0u);
    // With effects switched off as a whole, each effect keeps its checked state but is disabled
    // and its label dimmed, so the person's choices are still there when effects are switched on
    // again.
    if (!settings.renderEnabled) state |= kElementDisabled;
    c.toggle(id, name, kActEffect, i, state);
    // The percentage and the slider appear only for an effect that is really in use. The page
    // therefore changes height when an effect is switched, and needs a new layout.
    if (settings.renderEnabled && effect.enabled) {
      const std::string percent = percentText(effect.intensity);
      addItem(kPageValue, percent, c.R1 - c.s.toggle.width - 10, c.centred(c.small, c.y, c.y + c.s.row), 0, 0, 0, 4);
      c.y += c.s.row + 2;
      std::snprintf(id, sizeof id, "settings.effect.%s.intensity", renderEffectId(unsigned(i)));
      const unsigned e = addControl(kRoleSlider, kActIntensity, i, id, name, c.V, c.y, c.R1, c.y + c.s.sliderHeight,
                                    96, 0);
      elements.setText(int(e), percent.c_str());
      // The element counts in whole percent while the settings hold 0 to 1: an intensity of 0.42
      // is given here as 42 on a range of 0 to 100.
      elements.setExtent(int(e), 0, 100, float(std::lround(effect.intensity * 100)), 1);
      c.y += c.s.sliderHeight + c.s.gap;
    } else {
      c.y += c.s.row + c.s.gap;
    }
  }
  c.note(c.L1, viewText("Players see this. Saved with the game."));
  c.endSection(card);

  // Sprite Editor.
  card = c.section("Sprite Editor");
  c.dropDown("settings.palette", viewText("Default Palette"), kActPalette,
             viewText(findPalette(settings.defaultPalette.c_str())->name));
  c.endSection(card);

  // Asset packs.
  card = c.section("Asset Packs");
  if (settings.packs.empty()) {
    addItem(kPageNote, viewText("No packs in this project."), c.L1, c.centred(c.small, c.y, c.y + c.s.row), c.R1);
    c.y += c.s.row + c.s.gap;
  } else {
    const Painter p = measurer();
    const char* remove = viewText("Remove");
    // Measured once, since each pack's button has the same text; the title, version and alias are
    // then fitted to the left of it.
    const float b = std::ceil(p.buttonWidth(2, remove, false, false));
    for (size_t i = 0; i < settings.packs.size(); ++i) {
      const PackEntry& pack = settings.packs[i];
      char id[160];
      std::snprintf(id, sizeof id, "settings.pack.%s.remove", pack.id.c_str());
      // The element's label includes the pack's title, which tells the Remove buttons apart; the
      // painted button says just "Remove".
      const std::string label = std::string(remove) + " " + pack.title;
      const float top = c.y + (c.s.row - c.s.control) / 2;
      // The tag is the pack's position in settings.packs, which generalAction uses to find the id
      // to remove. It holds only as long as the list has not changed since this layout.
      addControl(kRoleButton, kActRemovePack, int(i), id, label.c_str(), c.R1 - b, top, c.R1, top + c.s.control,
                 kActionPress, 0);
      addItem(kPageLabel, pack.title, c.L1, c.centred(c.body, c.y, c.y + c.s.row), c.R1 - b - 8);
      const float titleWidth = std::ceil(p.measureString(c.body, pack.title.c_str()).width);
      addItem(kPageNote, pack.version, c.L1 + titleWidth + 8, c.centred(c.small, c.y, c.y + c.s.row), c.R1 - b - 8);
      // A pack without an alias of its own shows its id in that place.
      const std::string alias = pack.alias.empty() ? pack.id : pack.alias;
      const float aliasWidth = std::ceil(p.measureString(uiFont(7, touch), alias.c_str()).width);
      // Placed by its measured width so that it ends 12 before the button, while the version
      // starts 8 after the title.
      addItem(kPageValue, alias, c.R1 - b - 12 - aliasWidth, c.centred(uiFont(7, touch), c.y, c.y + c.s.row), 0, 1);
      c.y += c.s.row;
      // Drawn in the middle of the gap, half of it above the line and half below.
      addItem(kPageDivider, "", c.L1, c.y + c.s.gap / 2, c.R1, c.y + c.s.gap / 2);
      c.y += c.s.gap;
    }
  }
  const char* more = viewText("Add More Packs\xE2\x80\xA6");
  const float moreWidth = std::ceil(measurer().buttonWidth(1, more, true, false));
  addControl(kRoleButton, kActAddPacks, 0, "settings.addPacks", more, c.L1, c.y, c.L1 + moreWidth,
             c.y + uiMetrics(touch)[0], kActionPress, 0);
  c.y += uiMetrics(touch)[0] + c.s.gap;
  c.endSection(card);

  // Mechanics.
  card = c.section("Mechanics");
  c.y = layoutMechanics(c.L1, c.R1, c.y);
  c.endSection(card);
  return c.y;
}

// Paints one control from its stored rectangle, flags and value text; commands that belong to
// other sections fall through and paint nothing.
void ProjectSettingsView::drawGeneralElement(Painter& p, const Element& e) {
  const ElementState state = elementState(e);
  const Rect& r = e.rect;
  const char* value = elements.text(e.valueText);
  switch (e.command) {
    case kActTextField: {
      // The field being edited is drawn as selected and without value or placeholder, leaving its
      // place to the text input that generalAction began.
      const bool editingHere = editingField == e.tag;
      const char* placeholder = e.tag == 0 ? viewText("My Game") : e.tag == 1 ? viewText("Your name") : "";
      ElementState shown = state;
      if (editingHere) shown.selected = 1;
      p.textField(r.left, r.top, r.right, editingHere ? "" : value, editingHere ? "" : placeholder, nullptr, shown);
      break;
    }
    case kActEntryScript:
    case kActResolution:
    case kActPalette:
      p.dropDown(r.left, r.top, r.right, r.bottom, value, state);
      break;
    case kActEffects:
    case kActEffect:
      p.toggle(r.left, r.top, (e.flags & kElementChecked) != 0, state);
      break;
    case kActIntensity:
      // The tag indexes the effects array, so it is checked before use. The slider is drawn from
      // the settings' 0 to 1 intensity, not from the percent stored with the element.
      if (e.tag >= 0 && e.tag < kRenderEffectCount)
        p.slider(r.left, r.top, r.right, r.bottom, float(settings.effects[e.tag].intensity), false, state);
      break;
    case kActRemovePack:
      p.button(r.left, r.top, r.right, r.bottom, 2, viewText("Remove"), 0, state, false);
      break;
    case kActAddPacks:
      p.button(r.left, r.top, r.right, r.bottom, 1, viewText("Add More Packs\xE2\x80\xA6"), 14, state, false);
      break;
    default:
      break;
  }
}

// Returns true for each command that belongs to this page, even when nothing was done, and false
// for others, so that a caller can tell the two apart. Switches commit their change here; menus
// and text fields only open, and their results go through generalMenu and generalText.
bool ProjectSettingsView::generalAction(const Element& e, int how) {
  switch (e.command) {
    case kActTextField: {
      // Only fields 0 to 3 are edited here; the thanks field has its own number and is started by
      // creditsAction.
      if (e.tag < 0 || e.tag > 3) return true;
      editingField = e.tag;
      // The field being typed in holds the focus, so that Tab goes on to the next one.
      focusId = e.id;
      const Rect r = elements.screenRect(e, scrollY);
      beginTextInput(&r, elements.text(e.valueText), elements.text(e.label), 0, true);
      redraw = 1;
      return true;
    }
    case kActEntryScript: {
      const std::vector<std::string> scripts = entryChoices(settings);
      std::vector<MenuRow> rows;
      // Row ids count from 1, and generalMenu takes the 1 off again. The last number is 3 for the
      // current script and 1 for the others. The labels point into `scripts`, which must stay
      // alive until openMenu has been called.
      for (size_t i = 0; i < scripts.size(); ++i)
        rows.push_back({int32_t(i + 1), 0, uint16_t(scripts[i] == settings.mainScript ? 3 : 1), scripts[i].c_str()});
      // Remembers which menu is open: 1 is scripts, 2 resolutions, 3 palettes. generalMenu
      // branches on the same numbers.
      menuKind = 1;
      const Rect r = elements.screenRect(e, scrollY);
      openMenu(rows.data(), unsigned(rows.size()), r.left, r.bottom);
      return true;
    }
    case kActResolution: {
      uint32_t count = 0;
      const home::ScreenPreset* presets = home::screenPresets(&count);
      const bool custom = resolutionLabel() == viewText("Custom");
      // Sized up front so that the strings never move; the rows will point at their characters.
      std::vector<std::string> labels(count);
      std::vector<MenuRow> rows;
      for (uint32_t i = 0; i < count; ++i) {
        const home::ScreenPreset& preset = presets[i];
        bool checked = false;
        if (preset.width != 0) {
          char buffer[128];
          std::snprintf(buffer, sizeof buffer, "%u \xC3\x97 %u  %s", preset.width, preset.height,
                        viewText(preset.name));
          labels[i] = buffer;
          // A preset is checked only when the size was not typed by hand, so the list never checks
          // both a preset and "Custom".
          checked = !customSize && int32_t(preset.width) == settings.width && int32_t(preset.height) == settings.height;
        } else {
          labels[i] = viewText("Custom");
          checked = custom;
        }
        rows.push_back({int32_t(i + 1), 0, uint16_t(checked ? 3 : 1), nullptr});
      }
      for (uint32_t i = 0; i < count; ++i) rows[i].label = labels[i].c_str();
      menuKind = 2;
      const Rect r = elements.screenRect(e, scrollY);
      openMenu(rows.data(), unsigned(rows.size()), r.left, r.bottom);
      return true;
    }
    case kActEffects:
      commitChange(settings.switchChange(kFieldRenderEnabled, 0, !settings.renderEnabled));
      return true;
    case kActEffect:
      if (e.tag >= 0 && e.tag < kRenderEffectCount)
        commitChange(settings.switchChange(kFieldEffectEnabled, unsigned(e.tag), !settings.effects[e.tag].enabled));
      return true;
    case kActIntensity: {
      // Ways of acting other than a step up or down are taken as handled but change nothing.
      if (e.tag < 0 || e.tag >= kRenderEffectCount || (how != kHowIncrease && how != kHowDecrease)) return true;
      const double step = how == kHowIncrease ? 0.05 : -0.05;
      // Rounding to hundredths keeps repeated steps from piling up binary error: 0.42 goes to 0.47
      // exactly as shown. The clamp below then holds the ends, so 0.97 + 0.05 = 1.02 becomes 1.
      const double next = std::round((settings.effects[e.tag].intensity + step) * 100) / 100;
      commitChange(settings.intensityChange(unsigned(e.tag), std::clamp(next, 0.0, 1.0)));
      return true;
    }
    case kActPalette: {
      int count = 0;
      const Palette* palettes = builtinPalettes(&count);
      std::vector<MenuRow> rows;
      for (int i = 0; i < count; ++i)
        rows.push_back({i + 1, 0, uint16_t(settings.defaultPalette == palettes[i].id ? 3 : 1),
                        viewText(palettes[i].name)});
      menuKind = 3;
      const Rect r = elements.screenRect(e, scrollY);
      openMenu(rows.data(), unsigned(rows.size()), r.left, r.bottom);
      return true;
    }
    case kActRemovePack:
      if (e.tag >= 0 && size_t(e.tag) < settings.packs.size())
        commitChange(settings.removePackChange(settings.packs[size_t(e.tag)].id));
      return true;
    case kActAddPacks:
      showPage(Packs, "");
      return true;
    default:
      return false;
  }
}

void ProjectSettingsView::generalMenu(int menu, int row) {
  // A row of 0 or less wraps to a huge number, which the bounds checks below turn away, so no
  // separate test is needed.
  const size_t n = size_t(row - 1);
  if (menu == 1) {
    const std::vector<std::string> scripts = entryChoices(settings);
    if (n < scripts.size()) commitChange(settings.textChange(kFieldMainScript, scripts[n]));
  } else if (menu == 2) {
    uint32_t count = 0;
    const home::ScreenPreset* presets = home::screenPresets(&count);
    if (n >= count) return;
    if (presets[n].width != 0) {
      // Cleared before the commit, so that the new size is labelled with its preset and the width
      // and height fields go away.
      customSize = false;
      commitChange(settings.sizeChange(int(presets[n].width), int(presets[n].height)));
    } else {
      // Choosing "Custom" commits nothing: the size stays as it is and the two fields appear,
      // which is why a new layout is asked for below even without a change.
      customSize = true;
    }
    relayout = redraw = 1;
  } else if (menu == 3) {
    int count = 0;
    const Palette* palettes = builtinPalettes(&count);
    if (n < size_t(count)) commitChange(settings.textChange(kFieldDefaultPalette, palettes[n].id));
  }
}

// Takes the finished text of fields 0 to 3. A title or creator is committed as typed; a width or
// height is read as a number first.
void ProjectSettingsView::generalText(int field, const std::string& text) {
  if (field == 0 || field == 1) {
    commitChange(settings.textChange(field == 0 ? kFieldTitle : kFieldCreator, text));
    return;
  }
  // A width or height: the digits read, else the default size's dimension.
  int value = field == 2 ? 320 : 180;
  size_t start = text.find_first_not_of(" \t");
  // For a blank text the start moves to the end, so nothing is read and the default stands.
  if (start == std::string::npos) start = text.size();
  int read = 0;
  const char* first = text.data() + start;
  // from_chars does not skip blanks, hence the search above, and it stops at the first character
  // that is no digit: " 640px" gives 640, while "abc" reads nothing and leaves 320 for a width or
  // 180 for a height.
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), read);
  if (error == std::errc() && end != first) value = read;
  // from_chars stores no value when the number does not fit an int, so one is picked by sign: 0
  // for a negative number, about a thousand million for a positive one. clampSceneSize gets either
  // one to bring into range.
  if (error == std::errc::result_out_of_range) value = first[0] == '-' ? 0 : 1 << 30;
  // Only the edited dimension changes; the other is taken from the settings, and both go into a
  // single size change.
  int w = field == 2 ? value : settings.width, h = field == 3 ? value : settings.height;
  clampSceneSize(w, h);
  // Keeps the size fields on the page even when the typed size happens to match a preset. Set
  // before the commit so that the label is already right when the change takes effect.
  customSize = true;
  commitChange(settings.sizeChange(w, h));
}

}  // namespace klu
