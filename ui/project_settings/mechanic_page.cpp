// A mechanic's own page: its title with Add to Project (or Open and Remove),
// what adding it brings, a refusal or the remove confirmation, the playing
// demo with its settings, what it needs, its example, code and test scene
// in tabs, what it offers and its credit.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "project/mechanics/add_plan.h"
#include "project/mechanics/add_remove.h"
#include "project/mechanics/mechanic_texts.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/project_settings/code_block.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// The mechanic page's measures, each font's ascent and descent taken on "Ag".
struct MechanicMeasures {
  FontSpec body, small, title, code, heading;
  // L, S and T are the line heights of the body, small and title fonts. Ab and As are the
  // distances from the top of a body or small line to its baseline, and R is the height given to a
  // row of buttons.
  float L, S, T, Ab, As, R;
};

MechanicMeasures mechanicMeasures(const Painter& p, bool touch) {
  MechanicMeasures m{};
  m.body = uiFont(3, touch);
  m.small = uiFont(5, touch);
  m.title = uiFont(2, touch);
  m.code = uiFont(7, touch);
  m.heading = uiStrongFont(touch);
  const TextMetrics body = p.measureString(m.body, "Ag"), small = p.measureString(m.small, "Ag");
  const TextMetrics title = p.measureString(m.title, "Ag");
  // Line heights are rounded up so that rows start on whole steps and glyphs are not cut. An
  // ascent of 11.2 and a descent of 3.1 with the 4 of spacing make 18.3, so 19.
  m.L = std::ceil(body.ascent + body.descent + 4);
  m.S = std::ceil(small.ascent + small.descent + 3);
  m.T = std::ceil(title.ascent + title.descent + 4);
  m.Ab = body.ascent;
  m.As = small.ascent;
  m.R = uiMetrics(touch)[0];
  return m;
}

// This fills a pattern that has a single placeholder. The name must be spelled as it is between
// the braces in the pattern, and size is the whole room for the result, its closing null included.
std::string filled(const char* pattern, const char* name, const std::string& value, size_t size = 1024) {
  const L10nArg args[] = {{name, false, value.c_str(), 0}};
  std::vector<char> buffer(size);
  l10n_format(buffer.data(), unsigned(size), pattern, args, 1);
  return buffer.data();
}

// The step decides the form as well as the value: 3 with a step of 1 is shown as "3", but with a
// step of 0.5 as "3.0", so a slider with fractional steps does not switch between the two forms
// while it moves.
std::string settingValueText(double v, double step) {
  char buffer[32];
  if (v == std::floor(v) && step >= 1 && std::fabs(v) < 1e15)
    std::snprintf(buffer, sizeof buffer, "%d", int(v));
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

}  // namespace

// The heading and caption are the English texts that viewText looks up, not text already
// translated. The heading takes 24 units in all, and the returned y is where the next content
// starts.
float ProjectSettingsView::layoutSectionHeading(const char* heading, const char* caption, float x0, float x1,
                                                float y) {
  const Painter p = measurer();
  const char* text = viewText(heading);
  addItem(kPageHeading, text, x0 + 4, y + 12, x1);
  if (caption && *caption) {
    // The caption shares the heading's line, so it has to start after the heading's measured
    // width: a heading 60 wide puts it at x0 + 72.
    const float w = std::ceil(p.measureString(uiStrongFont(touch), text).width);
    addItem(kPageNote, std::string("\xC2\xB7 ") + viewText(caption), x0 + 4 + w + 8, y + 12, x1);
  }
  return y + 24;
}

// This lays out the icon, title and body of a card and moves y past them, but leaves the card's
// bottom edge open. The caller adds its buttons and must then set y1 of the returned item. An
// index is returned because items grows meanwhile and a reference could go stale.
size_t ProjectSettingsView::layoutCard(const std::string& title, const std::string& body, float x0, float x1,
                                       float* y) {
  const MechanicMeasures m = mechanicMeasures(measurer(), touch);
  const size_t card = addItem(kPageCard, "", x0, *y, x1, *y);
  *y += 14;
  addItem(kPageIcon, "", x0 + 22, *y + m.Ab / 2 + 1, 15, 0, 0, 19);
  addItem(kPageLabel, title, x0 + 36, *y + m.Ab, x1 - 14);
  *y += m.L + 2;
  *y = addParagraph(kPageCaption, body, m.body, x0 + 36, x1 - 14, *y, m.L, m.Ab);
  *y += 8;
  return card;
}

float ProjectSettingsView::layoutMechanicPage(float x0, float x1, float y) {
  const Painter p = measurer();
  const MechanicMeasures m = mechanicMeasures(p, touch);
  const mechanics::Mechanic* found = packs::findMechanic(mechanicId);
  if (!found) {
    // An empty rectangle makes demoEvent turn events away, so an area left over from another page
    // cannot catch them.
    demoRect = Rect{};
    addItem(kPageLabel, viewText("No mechanics are here yet."), x0, y + m.Ab, x1);
    return y + m.L;
  }
  // A copy: the plan below may look mechanics up again.
  const mechanics::Mechanic mech = *found;
  const std::string title = mechanics::localizedText(mech);
  const std::string moduleFile = mech.module + ".py";
  const bool inProject = settings.mechanicIndex(mech.id) >= 0;

  // 1. The title row.
  const float H = std::max(m.R, m.T);
  // The title and the buttons share a row as tall as the taller of them. With buttons 28 high and
  // a title line of 32, the buttons start 2 units down.
  const float buttonTop = y + (H - m.R) / 2;
  float titleLimit = x1;
  bool addBelow = false;
  std::string addLabel;
  mechanics::AddPlan plan;
  if (!inProject) {
    // Without an open project the plan stays empty, so the button names no other mechanics and is
    // laid out disabled.
    if (session) plan = mechanics::planAdd(*session, mech.id);
    std::vector<std::string> others;
    for (const std::string& id : plan.ids)
      if (id != mech.id) others.push_back(mechanicDisplayName(id));
    addLabel = others.empty() ? std::string(viewText("Add to Project"))
                              : filled(viewText("Add to Project (and {others})"), "others", joinNames(others));
    const float w = std::ceil(p.buttonWidth(0, addLabel.c_str(), false, false));
    // A button that needs more than 60 percent of the row would squeeze the title, so it goes
    // beneath. In a row of 500 that happens above 300.
    if ((x1 - x0) * 0.6f < w) {
      addBelow = true;
    } else {
      const unsigned e = addControl(kRoleButton, kActAdd, 0, "mechanic.add", addLabel.c_str(), x1 - w, buttonTop, x1,
                                    buttonTop + m.R, kActionPress, session ? 0u : uint32_t(kElementDisabled));
      elements.setText(int(e), addLabel.c_str());
      titleLimit = x1 - w - 12;
    }
  } else {
    const char* remove = viewText("Remove\xE2\x80\xA6");
    const std::string open = filled(viewText("Open {file}"), "file", moduleFile);
    const float wr = std::ceil(p.buttonWidth(2, remove, false, false));
    const float wo = std::ceil(p.buttonWidth(1, open.c_str(), false, false));
    // The label names the mechanic, while the width is measured for the short "Remove…", which is
    // the text drawMechanicElement paints.
    const std::string removeLabel = filled(viewText("Remove {mechanic}"), "mechanic", title);
    addControl(kRoleButton, kActMechanicRemovePage, 0, "mechanic.remove", removeLabel.c_str(), x1 - wr, buttonTop, x1,
               buttonTop + m.R, kActionPress, 0);
    const unsigned e = addControl(kRoleButton, kActMechanicOpen, 0, "mechanic.open", open.c_str(), x1 - wr - 8 - wo,
                                  buttonTop, x1 - wr - 8, buttonTop + m.R, kActionPress, 0);
    elements.setText(int(e), moduleFile.c_str());
    // The title ends 12 units before Open, which itself stands 8 units left of Remove.
    titleLimit = x1 - wr - 8 - wo - 12;
  }
  addItem(kPageTitle, title, x0, p.centredBaseline(m.title, y, y + H), titleLimit);
  y += H + 4;
  if (addBelow) {
    // Beneath the title the button has the full width, and a long list of names wraps, so the
    // height comes from the wrapped text and not from the usual row.
    const float h = p.wrappedButtonHeight(0, addLabel.c_str(), x1 - x0, 2, false);
    const unsigned e = addControl(kRoleButton, kActAdd, 0, "mechanic.add", addLabel.c_str(), x0, y, x1, y + h,
                                  kActionPress, session ? 0u : uint32_t(kElementDisabled));
    elements.setText(int(e), addLabel.c_str());
    y += h + 8;
  }

  // 2. The subtitle.
  std::string subtitle;
  const char* category = mechanics::categoryName(mech.category);
  // The version is always present, with "1.0" in place of an empty one, so each other part can
  // bring its own separator. Without a category or author, version 1.2 under MIT reads "1.2 ·
  // MIT".
  if (*category) subtitle = std::string(category) + " \xC2\xB7 ";
  subtitle += mech.version.empty() ? "1.0" : mech.version;
  if (!mech.licence.empty()) subtitle += " \xC2\xB7 " + mech.licence;
  if (!mech.author.empty()) subtitle += " \xC2\xB7 " + mech.author;
  if (!inProject) {
    addItem(kPageNote, subtitle, x0, y + m.As, x1);
    y += m.S;
    std::vector<std::string> own, others;
    // Files are listed only when the plan can be carried out, and only those that would be new in
    // the project. The mechanic's own come first, followed by those of the mechanics it brings
    // along.
    if (plan.status == mechanics::kCanAdd) {
      for (const game::AssetChange& c : plan.changes) {
        if (c.kind != game::kAddFile) continue;
        const bool mine = std::find(mech.files.begin(), mech.files.end(), c.name) != mech.files.end();
        (mine ? own : others).push_back(c.name);
      }
    }
    own.insert(own.end(), others.begin(), others.end());
    if (!own.empty()) {
      addItem(kPageNote, filled(viewText("Adds {files}"), "files", joinNames(own)), x0, y + m.As, x1);
      y += m.S;
    }
  } else {
    addItem(kPageIcon, "", x0 + 6, y + m.As / 2 + 2, 13, 0, 0, 22);
    addItem(kPageNote, std::string(viewText("Added")) + " \xC2\xB7 " + subtitle, x0 + 16, y + m.As, x1, 0, 1);
    y += m.S;
  }
  y += 12;

  // 3. Why it could not be added.
  if (!refusalText.empty()) {
    const size_t card = layoutCard(filled(viewText("Can't add {mechanic}"), "mechanic", title), refusalText, x0, x1, &y);
    const char* ok = viewText("OK");
    const float w = std::ceil(p.buttonWidth(1, ok, false, false));
    addControl(kRoleButton, kActRefusalOk, 0, "mechanic.refusal.ok", ok, x1 - 14 - w, y, x1 - 14, y + m.R,
               kActionPress, 0);
    y += m.R + 12;
    // Only now, with the button placed, is the bottom of the card known.
    items[card].y1 = y;
    y += 16;
  }

  // 4. The remove confirmation.
  if (confirmRemove == 1 && session) {
    // The session is needed because the dependents are looked up in the open project.
    std::vector<std::string> names;
    for (const std::string& id : mechanics::dependents(*session, mech.id)) names.push_back(mechanicDisplayName(id));
    std::string body;
    if (!names.empty()) {
      // The number of dependents chooses between "needs" and "need". The hashed text is the lookup
      // key and must stay identical to the singular text below it, so a change of wording has to
      // be made in both.
      const char* pattern = l10n_lookup_plural(
          fnv1a64("{names} needs it. Your own lines that use it will show errors until you change them."),
          "{names} needs it. Your own lines that use it will show errors until you change them.",
          "{names} need it. Your own lines that use it will show errors until you change them.", names.size());
      body = filled(pattern, "names", joinNames(names));
    } else {
      body = viewText("Its files leave the project. Your own lines that use it will show errors until you change them.");
    }
    const size_t card = layoutCard(filled(viewText("Remove {mechanic}?"), "mechanic", title), body, x0, x1, &y);
    struct Choice {
      int index;
      std::string label;
      int style;
      const char* id;
    };
    std::vector<Choice> choices;
    if (!names.empty()) {
      // The count includes this mechanic. One dependent makes 2 and gives "Remove Both", while two
      // make 3 and give "Remove All 3".
      const size_t count = names.size() + 1;
      std::string all;
      if (count == 2) {
        all = viewText("Remove Both");
      } else {
        const L10nArg args[] = {{"count", true, "", int64_t(count)}};
        char buffer[128];
        l10n_format(buffer, sizeof buffer, viewText("Remove All {count}"), args, 1);
        all = buffer;
      }
      // The first number is the tag that mechanicAction acts on, and the third value is the style
      // used to measure the width, which has to match the one drawMechanicElement picks.
      choices.push_back({2, all, 3, "mechanic.remove.all"});
      choices.push_back({1, filled(viewText("Remove {mechanic} Only"), "mechanic", title), 1, "mechanic.remove.only"});
    } else {
      choices.push_back({1, viewText("Remove"), 3, "mechanic.remove.only"});
    }
    choices.push_back({0, viewText("Cancel"), 2, "mechanic.remove.cancel"});
    // Buttons are placed from the right edge towards the left, so the first choice in the list
    // ends up rightmost.
    float right = x1 - 14;
    const float textEdge = x0 + 36;
    for (const Choice& c : choices) {
      const float w = std::ceil(p.buttonWidth(c.style, c.label.c_str(), false, false));
      // A button that would pass the text's left edge starts a new row, unless it is the first in
      // its row, where moving down would gain nothing. With edges at 36 and 386 and widths 150,
      // 150 and 80, the first two fit and the third, which would begin at -10, goes to the next
      // row.
      if (right - w < textEdge && right < x1 - 14) {
        y += m.R + 8;
        right = x1 - 14;
      }
      const unsigned e = addControl(kRoleButton, kActConfirm, c.index, c.id, c.label.c_str(), right - w, y, right,
                                    y + m.R, kActionPress, 0);
      elements.setText(int(e), c.label.c_str());
      right -= w + 8;
    }
    y += m.R + 12;
    items[card].y1 = y;
    y += 16;
  }

  // 5. The demo.
  y = layoutMechanicDemo(x0, x1, y);

  // 6. The description.
  y = addParagraph(kPageCaption, mechanics::localizedDescription(mech), m.body, x0, x1, y, m.L, m.Ab);
  y += 18;

  y = layoutMechanicSettings(x0, x1, y);

  // 8. What it needs.
  if (!mech.requiredMechanics.empty() || !mech.requiredPacks.empty() || !mech.requiredGame.empty()) {
    y = layoutSectionHeading("Needs", nullptr, x0, x1, y);
    for (const std::string& id : mech.requiredMechanics) {
      const std::string name = mechanicDisplayName(id);
      addItem(kPageLabel, name, x0 + 4, y + m.Ab, x1);
      const float w = std::ceil(p.measureString(m.body, name.c_str()).width);
      // The note tells whether a needed mechanic is already there or would come in together with
      // this one.
      const char* where = viewText(settings.mechanicIndex(id) >= 0 ? "in this project" : "added with it");
      addItem(kPageNote, std::string("\xC2\xB7 ") + where, x0 + 4 + w + 8, y + m.Ab, x1);
      y += m.L + 2;
    }
    for (const std::string& id : mech.requiredPacks) {
      // A pack that is not found is shown by its id, so the requirement is still listed.
      const packs::Pack* pack = packs::findPack(id);
      addItem(kPageLabel, pack ? pack->title : id, x0 + 4, y + m.Ab, x1);
      y += m.L + 2;
    }
    for (const std::string& name : mech.requiredGame) {
      // Only the part up to the first dot is dropped: "a.b" is shown as "b()", and a name without
      // a dot is kept whole.
      const size_t dot = name.find('.');
      addItem(kPageValue, (dot == std::string::npos ? name : name.substr(dot + 1)) + "()", x0 + 4, y + m.Ab, 0, 1);
      y += m.L + 2;
    }
    y += 16;
  }

  y = layoutMechanicTabs(x0, x1, y);
  y = layoutMechanicOffers(x0, x1, y);

  // 12. The credit.
  if (!mech.credit.empty()) {
    y = layoutSectionHeading("Version, licence and provider", nullptr, x0, x1, y);
    y = addParagraph(kPageCaption, mech.credit, m.body, x0 + 4, x1, y, m.L, m.Ab);
    y += 12;
  }
  return y;
}

// This places the cover, the area of the playing demo and the line beneath it. demoRect is set on
// every path, because demoEvent relies on it to tell whether a press falls on the demo.
float ProjectSettingsView::layoutMechanicDemo(float x0, float x1, float y) {
  const Painter p = measurer();
  const MechanicMeasures m = mechanicMeasures(p, touch);
  const mechanics::Mechanic* mech = packs::findMechanic(mechanicId);
  if (!mech || (mech->coverId == 0 && !packs::findMechanicFile(*mech, "test/main.py"))) {
    demoRect = Rect{};
    return y;
  }
  float sw = demoSession ? float(demoSession->sceneWidth()) : 0, sh = demoSession ? float(demoSession->sceneHeight()) : 0;
  // Until a session reports its scene size, 320 by 180 stands in, which also keeps the divisions
  // below from dividing by zero.
  if (sw <= 0) sw = 320;
  if (sh <= 0) sh = 180;
  const float a = std::min(x1 - x0, touch ? 640.0f : 480.0f);
  // The scene is enlarged by whole numbers so that its pixels stay even. With 480 units of room, a
  // scene 200 wide is shown at 400. One 800 wide does not fit even once, so it is shrunk to 480
  // and its height by the same ratio, 450 becoming 270.
  const float n = std::floor(a / sw);
  const float w = n >= 1 ? sw * n : a;
  const float h = std::round(sh * w / sw);
  if (mech->coverId != 0) addItem(kPagePicture, "", x0, y, x0 + w, y + h, 1, mech->coverId);
  demoRect = Rect{x0, y, x0 + w, y + h};
  // The control exists only after the first picture, the same condition demoEvent sets, so a demo
  // that shows nothing yet cannot be started.
  if (demoPictureReady)
    addControl(kRoleButton, kActDemo, 0, "mechanic.demo", viewText("Play the Demo"), x0, y, x0 + w, y + h,
               kActionPress, 0);
  y += h + 8;
  if (demoPictureReady) {
    // In this state the session's last error is shown with a Restart button, in place of the hint
    // about keys.
    if (demoSession && demoSession->runState() == 3) {
      const char* restart = viewText("Restart");
      const float wr = std::ceil(p.buttonWidth(2, restart, false, false));
      addControl(kRoleButton, kActDemoRestart, 0, "mechanic.demo.restart", restart, x1 - wr, y, x1, y + m.R,
                 kActionPress, 0);
      const std::string why = filled(viewText("The demo stopped: {why}"), "why", demoSession->lastError().message);
      const float bottom = addParagraph(kPageWarning, why, m.small, x0, x1 - wr - 12, y, m.S, m.As + 2);
      // The row is as tall as the longer of the message and the button: a message of 20 beside a
      // button of 28 takes 28.
      y += std::max(bottom - y, m.R);
    } else {
      const std::string keys = demoInputSummary();
      addItem(kPageNote, keys.empty() ? std::string(viewText("Click the demo to play it."))
                                      : filled(viewText("Try it: {keys}"), "keys", keys),
              x0, y + m.As, x1);
      y += m.S;
    }
  }
  return y + 16;
}

// Each setting gets its name, a switch or slider, and its label beneath. The element's tag is the
// setting's index, which mechanicAction, dragMechanicSetting and drawMechanicElement use to find
// the same setting again.
float ProjectSettingsView::layoutMechanicSettings(float x0, float x1, float y) {
  const mechanics::Mechanic* mech = packs::findMechanic(mechanicId);
  if (!mech || mech->settings.empty()) return y;
  const Painter p = measurer();
  const MechanicMeasures m = mechanicMeasures(p, touch);
  y = layoutSectionHeading("Settings", "The demo changes as you drag; nothing is saved here.", x0, x1, y);
  // The card is added first with no height, ahead of the rows that lie on it, and its bottom is
  // filled in after the last row.
  const size_t card = addItem(kPageCard, "", x0, y, x1, y);
  y += 12;
  const ToggleSize toggle = toggleSize(touch);
  for (size_t i = 0; i < mech->settings.size(); ++i) {
    const mechanics::MechanicSetting& s = mech->settings[i];
    // A setting without a value yet shows its default, the same choice drawMechanicElement makes.
    const double v = i < demoValues.size() ? demoValues[i] : s.defaultValue;
    const float t = y;
    addItem(kPageValue, s.name, x0 + 12, t + m.Ab + 2, 0, 1);
    const std::string label = mechanics::localizedSettingLabel(*mech, s);
    char id[160];
    std::snprintf(id, sizeof id, "mechanic.setting.%s", s.name.c_str());
    if (s.kind == "switch") {
      // Touch gets a height of 44 to be easy to hit. The row below starts under the taller of the
      // control and the text line.
      const float h = touch ? 44 : 24;
      addControl(8, kActDemoSetting, int(i), id, label.c_str(), x1 - 12 - toggle.width, t, x1 - 12, t + h,
                 kActionPress | kActionToggle, kElementToggle | (v != 0 ? uint32_t(kElementChecked) : 0u));
      y = t + std::max(m.L, h);
    } else {
      const float h = touch ? 44 : 22;
      const std::string text = settingValueText(v, s.step);
      // The slider leaves room for the name on its left and for the value on its right. Without
      // touch, a card from 0 to 400 gives it the span from 112 to 344.
      const unsigned e = addControl(kRoleSlider, kActDemoSetting, int(i), id, label.c_str(),
                                    x0 + 12 + (touch ? 120 : 100), t, x1 - 12 - 44, t + h, 96, 0);
      elements.setText(int(e), text.c_str());
      elements.setExtent(int(e), float(s.min), float(s.max), float(v), float(s.step));
      addItem(kPageValue, text, x1 - 12, t + m.Ab + 2, 0, 0, 0, 4);
      y = t + std::max(m.L, h);
    }
    y = addParagraph(kPageNote, label, m.small, x0 + 12, x1 - 12, y, m.S, m.As);
    y += 8;
  }
  y += 4;
  items[card].y1 = y;
  return y + 18;
}

float ProjectSettingsView::layoutMechanicTabs(float x0, float x1, float y) {
  const mechanics::Mechanic* mech = packs::findMechanic(mechanicId);
  if (!mech) return y;
  const Painter p = measurer();
  const MechanicMeasures m = mechanicMeasures(p, touch);
  // The width is kept for drawMechanicElement, which fits the labels again and must reach the same
  // segments.
  tabRowWidth = x1 - x0;
  const char* labels[] = {viewText("How to Use"), viewText("Code"), viewText("Test Scene")};
  const char* fitted[3];
  char buffer[3 * 128];
  p.fitSegmentLabels(labels, 3, tabRowWidth, fitted, buffer, 128);
  Rect segments[3];
  const float rowWidth = p.segmentsWidth(x0, y, fitted, 3, segments, tabRowWidth);
  float b = y;
  for (unsigned i = 0; i < 3; ++i) {
    char id[160];
    std::snprintf(id, sizeof id, "mechanic.tab.%u", i);
    // Each control keeps its full label even when the label painted in the segment had to be
    // shortened to fit.
    addControl(11, kActTab, int(i), id, labels[i], segments[i].left, segments[i].top, segments[i].right,
               segments[i].bottom, kActionPress, kElementToggle | (i == mechanicTab ? uint32_t(kElementChecked) : 0u));
    b = std::max(b, segments[i].bottom);
  }
  b += 2;
  float e = y + m.R;
  if (mechanicTab == 0 && !mech->example.empty()) {
    const char* copy = viewText("Copy");
    const float wc = std::ceil(p.buttonWidth(2, copy, false, false));
    // Copy shares the row of the tabs if it fits and otherwise goes under them. With x0 at 0, tabs
    // 300 wide and a button of 60, 368 units are needed, so it fits in 400 but not in 360.
    const float top = x0 + rowWidth + 8 + wc <= x1 ? y : b + 6;
    const unsigned c = addControl(kRoleButton, kActCopy, 0, "mechanic.copy", copy, x1 - wc, top, x1, top + m.R,
                                  kActionPress, 0);
    elements.setText(int(c), mech->example.c_str());
    e = top + m.R;
  }
  // The content starts below whichever reaches lower, the tabs or the Copy button, so it overlaps
  // neither.
  y = std::max(e, b) + 10;
  float bottom = y;
  if (mechanicTab == 0) {
    bottom = layoutCodeBlock(items, p, m.code, mech->example, x0, x1, y, 40);
  } else if (mechanicTab == 1) {
    const std::string module = mechanics::localizedModule(*mech);
    const unsigned lines = countTextLines(module);
    // The line count chooses the singular or plural pattern. As with the removal text, the hashed
    // string must stay the same as the singular pattern.
    const char* pattern = l10n_lookup_plural(fnv1a64("{file}, {count} line, in your language"),
                                             "{file}, {count} line, in your language",
                                             "{file}, {count} lines, in your language", lines);
    const std::string file = mech->module + ".py";
    const L10nArg args[] = {{"file", false, file.c_str(), 0}, {"count", true, "", int64_t(lines)}};
    char note[1024];
    l10n_format(note, sizeof note, pattern, args, 2);
    addItem(kPageNote, note, x0, y + m.As, x1);
    y += m.S + 6;
    bottom = layoutCodeBlock(items, p, m.code, module, x0, x1, y, 2000);
  } else {
    bottom = layoutCodeBlock(items, p, m.code, mechanics::testMain(*mech), x0, x1, y, 2000);
  }
  return bottom + 22;
}

// Functions come first with their signature and translated docstring, then components with their
// fields. A mechanic that has neither gets no heading at all and leaves y unchanged.
float ProjectSettingsView::layoutMechanicOffers(float x0, float x1, float y) {
  const mechanics::Mechanic* mech = packs::findMechanic(mechanicId);
  if (!mech || (mech->functions.empty() && mech->components.empty())) return y;
  const Painter p = measurer();
  const MechanicMeasures m = mechanicMeasures(p, touch);
  y = layoutSectionHeading("What it offers", "read from its code, as completion shows it", x0, x1, y);
  for (const mechanics::MechanicFunction& f : mech->functions) {
    addItem(kPageValue, f.signature, x0 + 4, y + m.Ab, x1, 1);
    y += m.L;
    const std::string doc = mechanics::localizedDocstring(*mech, f.doc);
    y = addParagraph(kPageNote, doc, m.small, x0 + 4, x1, y, m.S, m.As);
    y += 8;
  }
  for (const mechanics::MechanicComponent& c : mech->components) {
    std::string text = c.name + ": ";
    // The comma goes before each field except the first, so a component Health with hp and max
    // reads "Health: hp, max".
    for (size_t i = 0; i < c.fields.size(); ++i) text += (i ? ", " : "") + c.fields[i];
    addItem(kPageValue, text, x0 + 4, y + m.Ab, x1, 1);
    y += m.L;
    addItem(kPageNote, viewText("Its component"), x0 + 4, y + m.As, x1);
    y += m.S + 8;
  }
  return y + 14;
}

}  // namespace klu
