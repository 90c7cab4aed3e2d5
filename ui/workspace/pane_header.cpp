// Each pane's header strip: the kind chip that opens the view picker, the
// pane's tabs or its status chip, the kind's own actions and the buttons at
// the right (More, Split Right, Maximize, Close), left out from the middle
// as the header narrows; drawn on the pane's own layer.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/commands/command_table.h"
#include "ui/commands/shortcuts.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// Packs the pane's index into the low 16 bits and a tab, action or form number above them: pane 2
// with tab 3 gives 0x30002. drawPaneHeader gets the number back by shifting right 16.
int indexWord(unsigned record, unsigned high) { return int((high << 16) | (record & 0xffffu)); }

constexpr uint32_t kDebugWorkspace = 3;

// The Reload button's three forms, widest first: full label, short label with icon, icon alone.
float reloadFormWidth(const Painter& p, unsigned form, float height) {
  float least = uiMetrics(p.touch)[13];
  switch (form) {
    case 0: return std::max(least, p.buttonWidth(2, chromeText("Code changed \xc2\xb7 Reload"), false, false));
    case 1: return std::max(least, p.buttonWidth(2, chromeText("Reload"), true, false));
    // The icon form is at least as wide as it is high, because drawPaneHeader draws it no narrower
    // than its height and centres it in this width.
    default: return std::max(least, std::max(height, p.buttonWidth(4, "", true, false)));
  }
}

// Repeats for drawing the test that layoutPaneHeader makes by counting fitting tabs. The two have
// to agree, or the chip would be drawn for a layout it wasn't given.
bool anyTabFits(const LayoutPane& pane, unsigned kind) {
  for (uint32_t k = 0; k < pane.tabCount; ++k)
    if (tabFitsPaneKind(kind, pane.tab(k))) return true;
  return false;
}

}  // namespace

// Places the header's elements, which drawPaneHeader later paints. Room is taken from both ends:
// rr is the right limit and moves left as buttons are placed, x moves right past the chip, and
// whatever does not fit between them is left out. A pane that the layout doesn't hold gets no
// elements.
void Chrome::layoutPaneHeader(unsigned index, int paneElement) {
  PaneRecord& r = panes[index];
  r.headerByte = 0;
  const LayoutPane* lp = layout.findPane(r.paneId);
  if (!lp) return;
  // The painter is needed here only to measure text, so it gets a buffer of its own and nothing is
  // drawn into the pane's layer.
  CommandBuffer scratch;
  Painter p(&scratch, theme, measure, touch);
  bool t = touch != 0;
  float S = t ? 44.0f : 28.0f, I = uiMetrics(t)[2], h = t ? 32.0f : 22.0f, tabH = t ? 36.0f : 24.0f,
        X = t ? 32.0f : 16.0f;
  float x0 = r.headerRect[0], y0 = r.headerRect[1], x1 = r.headerRect[2], y1 = r.headerRect[3];
  float cy = (y0 + y1) / 2;
  auto topFor = [&](float e) { return std::round(cy - e / 2); };
  float top = topFor(S), topH = topFor(h), topT = topFor(tabH);
  bool wide = x1 - x0 >= 180;
  const PaneKindInfo& info = paneKindInfo(r.kind);
  const char* title = paneTitle(r.kind);
  int count = layout.paneCount();
  int layer = kLayerPaneHeader + int(index);
  unsigned fitting = 0;
  for (uint32_t k = 0; k < lp->tabCount; ++k) fitting += tabFitsPaneKind(r.kind, lp->tab(k));
  bool tabs = fitting > 0 && info.editor;
  bool imageSwitch = (r.kind == kPaneSprite || r.kind == kPaneTilemap) && wide;
  // The title gets room in the chip only when no tabs or Sprite and Tilemap switch follow it. Cb
  // is the chip with its icon alone and Cf the full chip: with an icon of 16 and a title 40 wide,
  // C is 46, Cb is 28 and Cf is 16 + 12 + 46 + 15 = 89.
  float C = wide && !imageSwitch && !tabs ? textWidth(p, uiStrongFont(t), title) + 6 : 0;
  float Cb = I + 12;
  if (t) Cb = std::max(Cb, S);
  float Cf = wide ? I + 12 + C + 15 : Cb;
  unsigned actions = info.actionCount;
  // The extra 9 is the gap for the separator after the actions: three buttons of 28 take 93.
  float A = actions && wide ? float(actions) * S + 9 : 0;
  char label[96], id[48];
  float E = 0;
  if (imageSwitch)
    E = textWidth(p, uiStrongFont(t), paneTitle(kPaneSprite)) + textWidth(p, uiStrongFont(t), paneTitle(kPaneTilemap)) +
        2 * ((t ? 24.0f : 16.0f) + 2) + 9;
  else if (tabs)
    for (uint32_t k = 0; k < lp->tabCount; ++k)
      if (tabFitsPaneKind(r.kind, lp->tab(k))) {
        // Only the first fitting tab is counted, as the least that should stay visible. The 17 is
        // the gap of 9 before the tabs plus the tab's left padding of 8, so this has to follow the
        // tab width used further down.
        E = textWidth(p, uiFont(4, t), tabLabel(lp->tab(k), label, sizeof label)) + 17 + 4 + X + 4;
        break;
      }

  float rr = x1 - 4;
  float box[4];
  // Every call overwrites the same four floats and returns them, so a result holds only until the
  // next call.
  auto set = [&](float a, float b, float c, float d) {
    box[0] = a;
    box[1] = b;
    box[2] = c;
    box[3] = d;
    return box;
  };
  // Ids are built from the pane's id rather than its index, so they don't change when the pane
  // moves to another index.
  std::snprintf(id, sizeof id, "pane.%u.close", r.paneId);
  addElement(paneElement, layer, kRoleButton, 21, int(index), id, chromeFormat(label, sizeof label, "Close {name}", "name", title),
             set(rr - S, top, rr, top + S), count < 2 ? int(kElementDisabled) : 0, 1);
  rr -= S + 10;
  // Maximize and Split Right come and go together, and give way before the actions do. For a
  // header 400 wide from 0 with the sizes above, rr is 358 and 358 - 84 - 93 = 181 leaves room for
  // the chip's 101, so they are placed. At 300 the same sum gives 81, so they are dropped although
  // the header is over 280. The three buttons in the sum include More.
  if (x1 - x0 >= (t ? 420.0f : 280.0f) && ((A == 0 && E == 0) || x0 + 4 + Cf + 8 <= rr - 3 * S - A - E)) {
    std::snprintf(id, sizeof id, "pane.%u.maximize", r.paneId);
    addElement(paneElement, layer, kRoleButton, 20, int(index), id,
               chromeText(layout.maximized == r.paneId ? "Restore Panes" : "Maximize Pane"), set(rr - S, top, rr, top + S),
               count < 2 ? int(kElementDisabled) : 0, 1);
    std::snprintf(id, sizeof id, "pane.%u.split", r.paneId);
    addElement(paneElement, layer, kRoleButton, 19, int(index), id, chromeText("Split Right"),
               set(rr - 2 * S, top, rr - S, top + S), count >= int(kLayoutMaxPanes) ? int(kElementDisabled) : 0, 1);
    rr -= 2 * S;
  }
  // More asks only for room beside the bare chip, so it outlasts Maximize and Split Right as the
  // header narrows.
  if (x0 + 4 + Cb + 4 <= rr - S) {
    std::snprintf(id, sizeof id, "pane.%u.more", r.paneId);
    addElement(paneElement, layer, kRoleButton, 18, int(index), id,
               chromeFormat(label, sizeof label, "Menu for {pane}", "pane", title), set(rr - S, top, rr, top + S),
               8 | menuOpenFlag(1, r.paneId), 9);
    rr -= S;
  }
  // The chip gives up its title if that is what lets the actions stay. At a width of 250 rr is 180
  // here and 180 - 93 = 87 is less than 101, but the bare chip needs only 40, so Cf becomes 28.
  if (C > 0 && A > 0 && rr - A < x0 + 4 + Cf + 8 && x0 + 4 + Cb + 8 <= rr - A) Cf = Cb;
  const bool reload = r.kind == kPanePreview && wide && focus.codeChanged;
  // The Reload button also comes before the title: if not even its smallest form fits beside the
  // full chip, the chip shrinks.
  if (reload && (rr - A - 6) - (x0 + 4 + Cf) < std::max(uiMetrics(t)[13], h) + 4) Cf = std::max(S, Cb);
  float x = x0 + 4, chipW = Cf;
  // What is left of the title is cut to the room there is, but not below 30. With 80 free and Cb
  // 28, room is 37 and the chip fills all 80; with 70 free, room is 27 and only the icon stays.
  if (rr - 4 - x < Cf && Cf > Cb) {
    float room = std::floor(rr - 4 - x - (Cb + 15));
    chipW = room >= 30 ? Cb + room + 15 : Cb;
  }
  std::snprintf(id, sizeof id, "pane.%u.kind", r.paneId);
  int chip = addElement(paneElement, layer, kRoleButton, 13, int(index), id, compact ? chromeText("Change View") : title,
                        set(x, top, x + chipW, top + S), 8 | (picker.open && picker.pane == r.paneId ? 16 : 0), 9);
  // In compact mode the element is labelled Change View, so the kind's title is kept as its text.
  if (compact) elements.setText(chip, title);
  float chipRight = x + chipW;
  // The actions are placed all together or not at all. They go in from the last to the first
  // because right moves leftwards; afterwards right equals the old rr - A.
  if (wide && actions && chipRight + 8 <= rr - A) {
    float right = rr - 9;
    for (unsigned a = actions; a-- > 0;) {
      const PaneAction& act = info.actions[a];
      // A reason that is not null disables the button, even when it is empty; only one with words
      // is stored as the element's text.
      const char* reason = commandRefusal(commandIndex(act.command));
      bool resume = std::strcmp(act.command, "run.pause") == 0 && focus.runState == 2;
      std::snprintf(id, sizeof id, "pane.%u.%s", r.paneId, act.command);
      int e = addElement(paneElement, layer, kRoleButton, 17, indexWord(index, a), id,
                         chromeText(resume ? "Resume" : act.label), set(right - S, top, right, top + S),
                         reason ? int(kElementDisabled) : 0, 1);
      if (reason && *reason) elements.setText(e, reason);
      right -= S;
    }
    rr = right;
  }
  rr -= 6;

  x = chipRight;
  if (imageSwitch) {
    x += 9;
    for (unsigned k = 0; k < 2; ++k) {
      unsigned kind = k ? kPaneTilemap : kPaneSprite;
      float w = textWidth(p, uiStrongFont(t), paneTitle(kind)) + (t ? 24.0f : 16.0f);
      // Sprite is placed without a test and only Tilemap can be left out. Its separator is drawn
      // with Tilemap's button, so it goes too.
      if (k == 1 && x + w > rr) break;
      std::snprintf(id, sizeof id, "pane.%u.kind.%s", r.paneId, k ? "tilemap" : "sprite");
      addElement(paneElement, layer, 11, 35, indexWord(index, k), id, paneTitle(kind), set(x, topT, x + w, topT + tabH),
                 r.kind == kind ? int(kElementSelected) : 0, 1);
      x += w + 2;
    }
  }
  if (tabs) {
    float limit = rr;
    // The Used in Code button takes its room before the tabs, or leaves its count to the More menu.
    const std::vector<code::AssetUse>* uses = usagesForPane(index);
    const size_t references = uses ? uses->size() : 0;
    char usedLabel[64];
    float U = 0;
    bool usedPlanned = false;
    if (references) {
      // Set as soon as there are references and cleared again only when the button is placed, so 1
      // means the count has no button in the header.
      r.headerByte = 1;
      const L10nArg arg{"count", true, "", int64_t(references)};
      l10n_format(usedLabel, sizeof usedLabel, chromeText("Used in Code \xc2\xb7 {count}"), &arg, 1);
      if (wide) {
        U = p.buttonWidth(2, usedLabel, false, false) + 10;
        // The button is planned only if the tabs keep at least 140. With rr 400, x 100 and U 110,
        // 184 is left, so the tabs must end by 284.
        usedPlanned = rr - U - 6 - x >= 140;
        if (usedPlanned) limit = rr - U - 6;
      }
    }
    if (wide) {
      x += 9;
      unsigned shown = 0, placed = 0;
      // k counts all the pane's tabs, including those skipped because they don't fit this kind, so
      // ids and tags keep pointing at the right tab.
      for (uint32_t k = 0; k < lp->tabCount; ++k) {
        if (!tabFitsPaneKind(r.kind, lp->tab(k))) continue;
        const char* text = tabLabel(lp->tab(k), label, sizeof label);
        float w = textWidth(p, uiFont(4, t), text) + 8 + 4 + X + 4;
        // Later tabs are shown whole or not at all and must leave 30 for the count of hidden ones.
        // The first tab may be cut to the limit instead, but not below its close box plus 40.
        if (placed > 0 && x + w > limit - 30) break;
        if (placed == 0 && x + w > limit) {
          w = std::floor(limit - x);
          if (w < X + 36 + 4) break;
        }
        std::snprintf(id, sizeof id, "pane.%u.tab.%u", r.paneId, k);
        addElement(paneElement, layer, 11, 14, indexWord(index, k), id, text, set(x, topT, x + w, topT + tabH),
                   k == lp->selectedTab ? int(kElementSelected) : 0, 1);
        char closeLabel[96];
        std::snprintf(id, sizeof id, "pane.%u.tab.%u.close", r.paneId, k);
        float cx = x + w - 4 - X, cyTop = std::round(cy - X / 2);
        // Carries the same tag as its tab, which is how drawPaneHeader finds the tab that a close
        // box belongs to.
        addElement(paneElement, layer, kRoleButton, 15, indexWord(index, k), id,
                   chromeFormat(closeLabel, sizeof closeLabel, "Close {name}", "name", text),
                   set(cx, cyTop, cx + X, cyTop + X), 0, 1);
        x += w + 2;
        ++placed;
      }
      shown = placed;
      // With five fitting tabs and two placed this reads +3.
      if (shown < fitting && x + 30 <= limit) {
        char more[16];
        std::snprintf(more, sizeof more, "+%u", fitting - shown);
        std::snprintf(id, sizeof id, "pane.%u.more-tabs", r.paneId);
        addElement(paneElement, layer, 16, 16, int(index), id, more, set(x, top, x + 30, top + S), 0, 0);
        x += 32;
      }
      // The 6 kept back in limit covers the gap of 2 after the last tab and the 4 before this
      // button.
      if (usedPlanned && x + 4 + U <= rr) {
        std::snprintf(id, sizeof id, "pane.%u.used-in-code", r.paneId);
        addElement(paneElement, layer, kRoleButton, 42, int(index), id, usedLabel, set(x + 4, topH, x + 4 + U, topH + h),
                   8 | menuOpenFlag(256, r.paneId), 9);
        x += U + 6;
        r.headerByte = 0;
      }
    }
    if (r.note[0]) {
      float w = textWidth(p, uiFont(5, t), r.note) + 12 + (t ? 0.0f : 1.0f);
      std::snprintf(id, sizeof id, "pane.%u.changed-by", r.paneId);
      if (x + 2 + w <= rr) addElement(paneElement, layer, 16, 40, int(index), id, r.note, set(x + 2, topH, x + 2 + w, topH + h), 0, 0);
    }
    // Panes with tabs end here; the status chip, Reload, the lock and Debug are for the others.
    return;
  }
  // The status chip: the maximized note, the Inspector's lock or followed item, or the pane's status.
  const char* status = r.status;
  // Declared outside the branch because status may point into it until the chip is added.
  char maximizedText[96];
  // Being maximized hides any other status. With four panes count - 1 is 3, which selects the
  // plural form. For the Inspector, the lock's text comes before the followed item.
  if (layout.maximized == r.paneId) {
    L10nArg arg{"count", true, "", count - 1};
    l10n_format(maximizedText, sizeof maximizedText,
                l10n_lookup_plural(fnv1a64("Maximized · {count} more pane"), "Maximized · {count} more pane",
                                   "Maximized · {count} more panes", uint64_t(count - 1)),
                &arg, 1);
    status = maximizedText;
  } else if (r.kind == kPaneInspector) {
    if (lp->lockText()[0])
      status = lp->lockText();
    else if (focus.itemText[0])
      status = focus.itemText;
  }
  // Takes the first form that fits, widest first, and keeps its number in the tag so that drawing
  // uses the same one. The element's label stays the full wording even when just the icon is
  // shown.
  if (reload)
    for (unsigned form = 0; form < 3; ++form) {
      float w = reloadFormWidth(p, form, h);
      if (x + w > rr) continue;
      std::snprintf(id, sizeof id, "pane.%u.reload", r.paneId);
      addElement(paneElement, layer, kRoleButton, 22, indexWord(index, form), id,
                 chromeText("Code changed \xc2\xb7 Reload"), set(x, topH, x + w, topH + h), 0, 1);
      x += w + 4;
      break;
    }
  if (wide && status[0]) {
    float w = textWidth(p, uiFont(5, t), status) + 12 + (t ? 0.0f : 1.0f);
    // The Inspector's chip is placed only with room for its lock button as well, so the lock never
    // appears without a status beside it.
    if (x + w + (r.kind == kPaneInspector ? S : 0) <= rr) {
      std::snprintf(id, sizeof id, "pane.%u.chip", r.paneId);
      addElement(paneElement, layer, 16, 16, int(index), id, status, set(x, topH, x + w, topH + h), 0, 0);
      x += w + 2;
      if (r.kind == kPaneInspector) {
        bool locked = lp->lockText()[0] != 0;
        std::snprintf(id, sizeof id, "pane.%u.lock", r.paneId);
        addElement(paneElement, layer, kRoleButton, 24, int(index), id,
                   chromeText(locked ? "Unlock Inspector" : "Lock Inspector"), set(x, top, x + S, top + S),
                   2 | (locked ? 4 : 0), 1);
      }
    }
  }
  // Offered while the run is paused, the same state that turns Pause into Resume, and no longer
  // once pauseCount passes 3 or the debug workspace is already in use.
  if (r.kind == kPanePreview && wide && focus.runState == 2 && focus.pauseCount <= 3 &&
      workspaceLayouts.workspace != kDebugWorkspace) {
    Growable<char> keys;
    keys.allocator = allocator;
    int row = commandIndex("workspace.debug");
    if (row >= 0) formatShortcut(commandAt(unsigned(row)).platforms[platform & 3].shortcut, unsigned(platform), true, &keys);
    char debugLabel[64];
    chromeFormat(debugLabel, sizeof debugLabel, "Debug {keys}", "keys", keys.count ? keys.data : "");
    float w = textWidth(p, uiFont(4, t), debugLabel) + 16;
    if (x + w <= rr) {
      std::snprintf(id, sizeof id, "pane.%u.debug", r.paneId);
      addElement(paneElement, layer, kRoleButton, 23, int(index), id, debugLabel, set(x, topH, x + w, topH + h), 0, 1);
    }
  }
}

// Folds the values a header is built from into one number, so that two equal keys stand for the
// same picture. A new value read by layoutPaneHeader or drawPaneHeader has to be mixed in here, or
// a change in it would leave the key as it was.
uint64_t Chrome::paneHeaderKey(unsigned index) const {
  const PaneRecord& r = panes[index];
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, r.headerRect);
  h = hashValue(h, r.contentRect);
  h = hashValue(h, r.kind);
  h = hashValue(h, uint8_t(r.paneId == layout.focused));
  h = hashValue(h, uint8_t(layout.paneCount() > 1));
  h = hashValue(h, layout.maximized);
  h = hashValue(h, focus.runState);
  h = hashValue(h, focus.codeChanged);
  h = hashValue(h, focus.pauseCount);
  h = hashValue(h, workspaceLayouts.workspace);
  h = hashValue(h, platform);
  h = hashValue(h, popupActive);
  h = hashValue(h, uint8_t(paneDrag.dragging && paneDrag.index == int32_t(index)));
  h = hashValue(h, uint8_t(picker.open && picker.pane == r.paneId));
  // The closing zero is hashed too, so a status "ab" with note "c" doesn't run together into the
  // same bytes as "a" with "bc".
  h = fnv1a64(std::string_view(r.status, std::strlen(r.status) + 1), h);
  h = fnv1a64(std::string_view(r.note, std::strlen(r.note) + 1), h);
  h = hashValue(h, dark);
  h = hashValue(h, stateKey(kLayerPaneHeader + int(index)));
  h = hashValue(h, headerActionRefusals);
  h = fnv1a64(std::string_view(focus.itemText, std::strlen(focus.itemText) + 1), h);
  h = hashValue(h, cachedUsageCount(r.paneId));
  h = hashValue(h, menuOpenFlag(256, r.paneId));
  if (const LayoutPane* lp = layout.findPane(r.paneId)) {
    h = hashValue(h, lp->kind);
    h = hashValue(h, lp->main);
    h = hashValue(h, lp->selectedTab);
    h = fnv1a64(std::string_view(lp->tabs.data ? lp->tabs.data : "", lp->tabs.size), h);
    h = fnv1a64(std::string_view(lp->lockText(), std::strlen(lp->lockText()) + 1), h);
  }
  return h;
}

// Paints the pane's ground and header strip, then goes once through the elements that
// layoutPaneHeader placed. Returns how many actions the kind has, even if the header was too
// narrow to show them, or 0 when the layout doesn't hold the pane.
unsigned Chrome::drawPaneHeader(CommandBuffer* list, unsigned index) {
  const PaneRecord& r = panes[index];
  const LayoutPane* lp = layout.findPane(r.paneId);
  if (!lp) return 0;
  Painter p(list, theme, measure, touch);
  bool t = touch != 0;
  float I = uiMetrics(t)[2], X = t ? 32.0f : 16.0f;
  float x0 = r.headerRect[0], y0 = r.headerRect[1], x1 = r.headerRect[2], y1 = r.headerRect[3];
  float cy = (y0 + y1) / 2;
  list->rect(r.contentRect[0], r.contentRect[1], r.contentRect[2], r.contentRect[3], 0, theme[kGround]);
  list->rect(x0, y0, x1, y1, 0, theme[kSurface]);
  bool accented = r.paneId == layout.focused && layout.paneCount() >= 2;
  // The focused pane is marked only when there is another to tell it from. Touch and high contrast
  // get a solid line instead of the faint tint. The separator is painted afterwards so that the
  // tint can't cover it.
  if (accented) {
    if (t || isHighContrast(theme))
      list->rect(x0, y1 - 3, x1, y1 - 1, 0, theme[kAccent]);
    else
      list->rect(x0, y0, x1, y1, 0, withAlpha(theme[kAccent], isDarkColour(theme) ? 26 : 20));
  }
  list->rect(x0, y1 - 1, x1, y1, 0, theme[kSeparator]);
  uint32_t c = theme[accented ? kAccentInk : kTextSecondary];
  const PaneKindInfo& info = paneKindInfo(r.kind);
  int layer = kLayerPaneHeader + int(index);
  float lastAction = -1;
  for (const Element& e : elements) {
    if (e.group != layer || e.command == 0 || e.command == 26) continue;
    ElementState s = elementState(e);
    const Rect& b = e.rect;
    const char* label = elements.text(e.label);
    float ecy = (b.top + b.bottom) / 2;
    switch (e.command) {
      case 13: {
        bool open = picker.open && picker.pane == r.paneId;
        if (s.pressed || s.hovered || open)
          list->rect(b.left, b.top + 2, b.right, b.bottom - 2, 6, theme[s.pressed ? kFillPressed : kFill]);
        // The bare chip is I + 12 wide, or 44 on touch if that is more, so it falls within this
        // limit and is drawn as a centred icon.
        float narrow = std::max(I + 14, t ? 44.0f : 0.0f);
        if (b.width() <= narrow) {
          drawSymbol(list, info.icon, (b.left + b.right) / 2, ecy, I, c);
        } else {
          drawSymbol(list, info.icon, b.left + 6 + I / 2, ecy, I, c);
          bool plain = !anyTabFits(*lp, r.kind) || !info.editor;
          // The title is drawn under the same conditions that gave it room in the layout.
          // Otherwise the small symbol moves up next to the icon.
          if (plain && !(r.kind == kPaneSprite || r.kind == kPaneTilemap)) {
            float start = b.left + I + 12;
            if (b.right - 15 > start)
              p.stringFitted(start, p.centredBaseline(uiStrongFont(t), b.top, b.bottom), uiStrongFont(t),
                             paneTitle(r.kind), b.right - 21, theme[kText]);
            drawSymbol(list, 18, b.right - 11, ecy, 9, theme[kTextSecondary]);
          } else {
            drawSymbol(list, 18, b.left + I + 16, ecy, 9, theme[kTextSecondary]);
          }
        }
        if (s.focused) p.focusRing(b.left, b.top + 2, b.right, b.bottom - 2, 6);
        if (anyTabFits(*lp, r.kind) && info.editor) separatorAt(p, b.right + 4, cy);
        break;
      }
      case 14: {
        bool selected = (e.flags & kElementSelected) != 0;
        if (selected) {
          outlinedRect(list, b.left, b.top, b.right, b.bottom, 6, theme[kRaised], theme[kSeparator]);
        } else if (s.hovered || s.pressed) {
          list->rect(b.left, b.top, b.right, b.bottom, 6, theme[kFill]);
        }
        p.stringFitted(b.left + 8, p.centredBaseline(uiFont(4, t), b.top, b.bottom), uiFont(4, t), label,
                       b.right - 4 - X - 4, theme[selected ? kText : kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 6);
        break;
      }
      case 15: {
        const Element* tab = nullptr;
        // Looks for the tab with the same tag, so the cross also shows while the pointer is on the
        // tab itself or the tab is selected. At other times the box is there but not painted.
        for (const Element& o : elements)
          if (o.group == layer && o.command == 14 && o.tag == e.tag) tab = &o;
        ElementState ts = tab ? elementState(*tab) : ElementState{};
        bool selected = tab && (tab->flags & kElementSelected);
        if (s.hovered || s.pressed) list->rect(b.left, b.top, b.right, b.bottom, 4, theme[kFillPressed]);
        if (s.hovered || s.pressed || ts.hovered || ts.pressed || selected)
          drawSymbol(list, 24, (b.left + b.right) / 2, ecy, t ? 14.0f : 10.0f, theme[kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        break;
      }
      case 16: {
        // Command 16 is shared by the status chip and the count of hidden tabs; only an Inspector
        // following an item gets the tint.
        bool following = r.kind == kPaneInspector && focus.itemText[0] && layout.maximized != r.paneId;
        if (following) list->rect(b.left, b.top, b.right, b.bottom, 6, theme[kAccentTint]);
        FontSpec f = uiFont(5, t);
        p.text(b.left + 6, p.centredBaseline(f, b.top, b.bottom), f, 0, label,
               theme[following ? kAccentInk : kTextSecondary]);
        break;
      }
      case 17: {
        // The action's number comes from the tag's upper half; one out of range falls back to the
        // first action.
        const PaneAction& act = info.actions[unsigned(e.tag) >> 16 < info.actionCount ? unsigned(e.tag) >> 16 : 0];
        uint8_t symbol = std::strcmp(act.command, "run.pause") == 0 && focus.runState == 2 ? 29 : act.icon;
        if (std::strcmp(act.command, "time.live") == 0) toLiveButton(p, b, c, I, 6, s);
        else symbolButton(p, b, symbol, c, I, 6, s);
        // The buttons were added from right to left, so the rightmost edge is kept by max, for the
        // one separator after the loop. It stays -1 if no action was placed.
        lastAction = std::max(lastAction, b.right);
        break;
      }
      case 18:
        symbolButton(p, b, 25, c, I, 6, s);
        break;
      case 19:
        symbolButton(p, b, 21, c, I, 6, s);
        break;
      case 20:
        symbolButton(p, b, layout.maximized == r.paneId ? 23 : 22, c, I, 6, s);
        break;
      case 21:
        symbolButton(p, b, 24, c, I - 2, 6, s);
        break;
      case 22: {
        unsigned form = unsigned(e.tag) >> 16;
        if (form == 0) {
          p.button(b.left, b.top, b.right, b.bottom, 2, label, 0, s, false);
        } else if (form == 1) {
          p.button(b.left, b.top, b.right, b.bottom, 2, chromeText("Reload"), 23, s, false);
        } else {
          // The box can be wider than the button because of the least width, so the button is
          // centred in it: one 32 wide in a box of 44 starts 6 in.
          float w = std::max(b.height(), p.buttonWidth(4, "", true, false)), cx = (b.left + b.right) / 2;
          p.button(std::round(cx - w / 2), b.top, std::round(cx - w / 2) + w, b.bottom, 2, "", 23, s, false);
        }
        break;
      }
      case 23:
        p.button(b.left, b.top, b.right, b.bottom, 2, label, 0, s, false);
        break;
      case 24:
        symbolButton(p, b, 36, (e.flags & kElementChecked) ? theme[kAccentInk] : c, I, 6, s);
        break;
      case 35: {
        bool selected = (e.flags & kElementSelected) != 0;
        if (selected) {
          outlinedRect(list, b.left, b.top, b.right, b.bottom, 6, theme[kRaised], theme[kSeparator]);
        } else if (s.hovered || s.pressed) {
          list->rect(b.left, b.top, b.right, b.bottom, 6, theme[s.pressed ? kFillPressed : kFill]);
        }
        FontSpec f = uiStrongFont(t);
        float w = std::ceil(p.measureString(f, label).width);
        p.text(std::round((b.left + b.right - w) / 2), p.centredBaseline(f, b.top, b.bottom), f, 0, label,
               theme[selected ? kText : kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 6);
        // Only the second button, Tilemap, is followed by a separator, and only if tabs come after
        // it.
        if ((unsigned(e.tag) >> 16) == 1 && anyTabFits(*lp, r.kind)) separatorAt(p, b.right + 4, cy);
        break;
      }
      case 42: {
        const bool open = menuOpenFlag(256, r.paneId) != 0;
        if (s.hovered || s.pressed || open) list->rect(b.left, b.top, b.right, b.bottom, 6, theme[s.pressed ? kFillPressed : kFill]);
        FontSpec f = uiFont(5, t);
        if (!t) f = makeFont(fontSize(f) + 1, fontStyle(f));
        p.stringFitted(b.left + 8, p.centredBaseline(f, b.top, b.bottom), f, label, b.right - 16, theme[kAccentInk]);
        drawSymbol(list, 18, b.right - 9, ecy, 8, theme[kAccentInk]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 6);
        break;
      }
      case 40: {
        bool d = isDarkColour(theme);
        outlinedRect(list, b.left, b.top, b.right, b.bottom, 6, d ? 0x7fa8ff24u : 0x2f62d61fu, d ? 0x7fa8ff66u : 0x2f62d659u);
        FontSpec f = uiFont(5, t);
        p.text(b.left + 6, p.centredBaseline(f, b.top, b.bottom), f, 0, label, d ? 0xa9c3ffffu : 0x1f4fb8ffu);
        break;
      }
      default:
        break;
    }
  }
  if (lastAction >= 0) separatorAt(p, lastAction + 4, cy);
  return info.actionCount;
}

}  // namespace klu
