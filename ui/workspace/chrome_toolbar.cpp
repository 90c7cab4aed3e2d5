// The toolbar across the top of the workspace: it measures every part, tries
// ever smaller arrangements until one fits the width, places its elements
// from both ends towards the middle and draws them on layer 2.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/fnv1a.h"
#include "ui/commands/command_table.h"
#include "ui/icons/icons.h"
#include "ui/menus/menu_descriptions.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_paint.h"
#include "ui/workspace/chrome_text.h"

namespace klu {

namespace {

// The menu bar's titles of the platform, with their access keys.
unsigned barMenus(unsigned platform, const char* titles[8], uint8_t keys[8]) {
  // Platforms 1 and 3 show the menu titles in the toolbar; others get a count of 0, which turns
  // off the menu parts of the layout. At most 8 titles are stored, the size of the callers'
  // arrays, and they are still in English.
  if (platform != 1 && platform != 3) return 0;
  unsigned count = 0, n = 0;
  const MenuItem* items = menuBar(platform, &count);
  for (unsigned i = 0; i < count && n < 8; ++i)
    if (items[i].kind == kMenuTitle) {
      titles[n] = items[i].text;
      keys[n++] = items[i].accessKey;
    }
  return n;
}

}  // namespace

// While the keyboard is in the menu bar (after Alt), each title underlines its
// access letter where the title holds it (letter case aside).
void Chrome::underlineAccessLetter(Painter& p, CommandBuffer* list, const Rect& r, const char* label, int index) const {
  const char* titles[8];
  uint8_t keys[8];
  // Built from the same table as the elements in layoutToolbar, so the element's tag can serve as
  // the index here.
  const unsigned n = barMenus(unsigned(platform), titles, keys);
  if (index < 0 || unsigned(index) >= n || keys[index] == 0 || label == nullptr) return;
  const char* at = nullptr;
  // Adding 32 turns a capital into its small letter in ASCII: a key of 70 finds "F" or "f". A
  // translated title without the letter gets no underline.
  for (const char* c = label; *c && !at; ++c)
    if (*c == char(keys[index]) || *c == char(keys[index] + 32)) at = c;
  if (at == nullptr) return;
  const FontSpec font = uiFont(3, touch);
  const std::string before(label, size_t(at - label)), letter(at, 1);
  // The 9 is the inset at which drawToolbar writes the title; the line slips from under its letter
  // if one changes alone.
  const float x0 = r.left + 9 + p.measureString(font, before.c_str()).width;
  const float x1 = x0 + p.measureString(font, letter.c_str()).width;
  const float y = p.centredBaseline(font, r.top, r.bottom) + 2;
  list->rect(x0, y, x1, y + 1, 0, theme[kText]);
}

namespace {

// The buffer is written only for the current workspace when it has changed; otherwise the title
// itself is returned. A caller must keep the buffer alive as long as it uses the result.
const char* workspaceTabTitle(unsigned ws, bool changed, bool current, char* buffer, unsigned size) {
  const char* t = workspaceTitle(ws);
  if (!(changed && current)) return t;
  std::snprintf(buffer, size, "%s \xe2\x80\xa2", t);
  return buffer;
}

}  // namespace

// The caller's buffer must hold 160 bytes, since the size is fixed here and not passed in.
const char* Chrome::aiStatusText(char* buffer) const {
  const unsigned size = 160;
  if (aiState == 2) return chromeFormat(buffer, size, "{name} \xc2\xb7 working", "name", aiAppName);
  if (aiState == 3) return chromeFormat(buffer, size, "{name} \xc2\xb7 stopped by you", "name", aiAppName);
  std::snprintf(buffer, size, "%s", aiAppName);
  return buffer;
}

// Measures the parts, settles on an arrangement, then adds the elements from the right and from
// the left, with the title taking what remains between. It leaves toolbarFit, tabsX and the
// elements behind, which toolbarKey and drawToolbar read.
void Chrome::layoutToolbar(Painter& p) {
  float W = width, H = topBarHeight;
  bool t = touch != 0;
  bool win = platform == 1, web = platform == 3, mac = platform == 0;
  // C is the height of the labelled buttons, S the side of the square ones and G the gap. P is the
  // step from one square button to the next and equals S + G: 44 + 4 = 48 for touch, 28 + 6 = 34
  // otherwise.
  float C = t ? 36.0f : 28.0f, S = t ? 44.0f : 28.0f, P = t ? 48.0f : 34.0f, G = t ? 4.0f : 6.0f;
  float L = win ? 46.0f : web ? 12.0f : (mac && !fullScreen) ? 78.0f : (t ? 8.0f : 14.0f);
  // On Windows the 138 points are the three window buttons of 46 each that are placed below.
  float R0 = win ? 138.0f : (t ? 8.0f : 10.0f);
  bool running = focus.runState != 0;
  // The button's verb, under the command's own key: the menu title "Run" is a noun in some languages.
  const char* runLabel = commandLabel(unsigned(commandIndex(running ? "run.stop" : "run.run")));
  float runW = p.buttonWidth(0, runLabel, true, false);
  float icon = uiMetrics(t)[2];
  const char* projects = chromeText("Projects");
  float projectsW = textWidth(p, uiFont(4, t), projects) + icon + 24;
  const char* titles[8];
  uint8_t keys[8];
  unsigned menuCount = barMenus(unsigned(platform), titles, keys);
  float M = 0;
  // The 18 is 9 points on either side of a title. It must match the width given to the menu
  // elements further down and the inset used in drawing.
  for (unsigned i = 0; i < menuCount; ++i) M += textWidth(p, uiFont(3, t), chromeText(titles[i])) + 18;
  if (menuCount) M += 6;
  // The 14 extra points hold the arrow after the title, which is there when the title is a button:
  // with a location, and not on the web.
  float T = textWidth(p, uiStrongFont(t), projectName) + (hasLocation && !web ? 14.0f : 0.0f);
  float U = projectSubtitle[0] ? textWidth(p, uiFont(5, t), projectSubtitle) + 8 : 0;
  unsigned ws = workspaceLayouts.workspace;
  bool changed = workspaceLayouts.differsFromOwn(layout);
  char chipBuffer[64];
  const char* chipTitle = workspaceTabTitle(ws, changed, true, chipBuffer, sizeof chipBuffer);
  float K = textWidth(p, uiFont(4, t), chipTitle) + 28;
  char tabBuffer[64];
  const char* tabTitles[4];
  // One buffer is enough for the four tabs, because only the current one can be written to it.
  for (unsigned i = 0; i < 4; ++i) tabTitles[i] = workspaceTabTitle(i, changed, i == ws, tabBuffer, sizeof tabBuffer);
  Rect tabRects[4];
  // Asked at (0, 0) just for the width; the real places come from a second call once the tabs are
  // known to be shown.
  float B = p.segmentsWidth(0, 0, tabTitles, 4, tabRects, 0);
  char aiText[160];
  aiStatusText(aiText);
  bool ai = aiChipPresent(), aiWorking = ai && aiState == 2;
  float aiChipW = ai ? textWidth(p, uiFont(4, t), aiText) + 24 : 0;
  float aiStopW = aiWorking ? p.buttonWidth(2, chromeText("Stop"), false, false) : 0;
  // The chip's share of the width includes the gap beside it, and its Stop button only while the
  // work is going on. The elements below use the same 2 and G.
  float A = ai ? aiChipW + (aiWorking ? aiStopW + 2 : 0) + G : 0;
  // What the right side takes in any arrangement: edge, Run, More and the AI chip. With an edge of
  // 10, a Run of 70, S = 28, G = 6 and no chip that is 10 + 70 + 4 + 28 + 6 = 118.
  float Q = R0 + runW + 4 + S + G + A;

  ToolbarFit& f = toolbarFit;
  // Each layout starts again from the fullest arrangement, so parts that gave way come back when
  // the window widens.
  f = ToolbarFit{};
  f.tabsShown = !compact;
  f.chipShown = compact;
  f.settingsShown = !web;
  f.shareShown = 1;
  f.homeLabelShown = !win && !web;
  f.subtitleShown = U > 0;
  auto homeWidth = [&] { return (win || web || !f.homeLabelShown) ? S + 4 : projectsW + 10; };
  // The width wanted from the left edge to the end of the title and chip. It reads the current
  // flags, so it shrinks as parts are switched off below.
  auto leftNeed = [&] {
    return L + (f.menusInMore ? 0 : M) + homeWidth() + 9 + T + (f.subtitleShown ? U : 0) +
           (f.chipShown ? K + 8 : 0) + 12;
  };
  auto rightEdge = [&] { return W - Q - (f.shareShown ? P : 0) - (f.settingsShown ? P : 0); };
  auto fits = [&] {
    // The tabs are centred in the window, so both sides are tested. With W = 1000 and B = 300 they
    // span 350 to 650: the left side may need 350 at most, and the right side must begin at 662 or
    // later.
    if (f.tabsShown) return leftNeed() <= (W - B) / 2 && (W + B) / 2 <= rightEdge() - 12;
    return leftNeed() <= rightEdge();
  };
  // Parts give way in a fixed order, with a new test after each step: the subtitle, Project
  // Settings, the label of the Projects button, then the tabs in favour of the chip. Last come the
  // menus, which move into More on Windows and the web, or the Share button elsewhere.
  if (!fits()) {
    f.subtitleShown = 0;
    if (!fits()) {
      f.settingsShown = 0;
      if (!fits()) {
        f.homeLabelShown = 0;
        if (!fits() && !compact) {
          f.tabsShown = 0;
          f.chipShown = 1;
        }
        if (!fits()) {
          if (win || web) {
            f.menusInMore = 1;
            // Settings is already off here, so one step P for Share is what the right side needs
            // besides Q.
            if (leftNeed() > W - Q - P) f.shareShown = 0;
          } else {
            f.shareShown = 0;
          }
        }
      }
    }
  }

  // Project Settings gave way before the tabs did; where the chip left room
  // for it again, the gear comes back, one click away as it always is.
  if (!f.settingsShown && !web) {
    // Tried with the gear on and taken back if that no longer fits, so the test counts its width.
    f.settingsShown = 1;
    if (!fits()) f.settingsShown = 0;
  }

  // Elements, from the right.
  float bar[4] = {0, 0, W, H};
  int group = addElement(-1, kLayerToolbar, win ? 3 : kRoleGroup, 0, 0, "chrome.toolbar", chromeText("Toolbar"), bar,
                         0, 0);
  if (win) {
    float close[4] = {W - 46, 0, W, H}, max[4] = {W - 92, 0, W - 46, H}, min[4] = {W - 138, 0, W - 92, H};
    addElement(group, kLayerToolbar, kRoleButton, 11, 0, "window.close", chromeText("Close"), close, 0, 1);
    addElement(group, kLayerToolbar, kRoleButton, 10, 0, "window.maximize",
               chromeText(windowMaximized ? "Restore" : "Maximize"), max, 0, 1);
    addElement(group, kLayerToolbar, kRoleButton, 9, 0, "window.minimize", chromeText("Minimize"), min, 0, 1);
  }
  // Rounded so that the buttons start on whole points: a bar of 45 with C = 28 gives 8.5, which
  // becomes 9.
  float runTop = std::round(H / 2 - C / 2), sTop = std::round(H / 2 - S / 2);
  float run[4] = {W - R0 - runW, runTop, W - R0, runTop + C};
  addElement(group, kLayerToolbar, kRoleButton, 8, 0, running ? "run.stop" : "run.run", runLabel, run, 0, 1);
  float more[4] = {run[0] - 4 - S, sTop, run[0] - 4, sTop + S};
  addElement(group, kLayerToolbar, kRoleButton, 7, 0, "chrome.more", chromeText("More"), more, menuOpenFlag(0), 9);
  // Marks the left edge of what has been placed so far; each part that is shown moves it further
  // left.
  float leftmost = more[0];
  if (f.shareShown) {
    const char* share = shareCommandId();
    // The button fills the first S points of its step P, and the remaining G separates it from its
    // neighbour on the right.
    float r[4] = {leftmost - P, sTop, leftmost - P + S, sTop + S};
    addElement(group, kLayerToolbar, kRoleButton, 6, 0, share, commandLabel(unsigned(commandIndex(share))), r, 0, 1);
    leftmost = r[0];
  }
  if (f.settingsShown) {
    float r[4] = {leftmost - P, sTop, leftmost - P + S, sTop + S};
    addElement(group, kLayerToolbar, kRoleButton, 5, 0, "file.project-settings", chromeText("Project Settings"), r, 0,
               1);
    leftmost = r[0];
  }
  if (ai) {
    float x = leftmost - G;
    // Stop stands to the right of the status chip, so it is placed first and the chip 2 points
    // before it.
    if (aiWorking) {
      char stopLabel[160];
      float r[4] = {x - aiStopW, runTop, x, runTop + C};
      addElement(group, kLayerToolbar, kRoleButton, 39, 0, "ai.stop",
                 chromeFormat(stopLabel, sizeof stopLabel, "Stop {name}\xe2\x80\x99s Work", "name", aiAppName), r, 0, 1);
      x = r[0] - 2;
    }
    float r[4] = {x - aiChipW, runTop, x, runTop + C};
    int chip = addElement(group, kLayerToolbar, kRoleButton, 38, 0, "ai.show-activity", aiText, r, 0, 1);
    elements.setText(chip, chromeText("Show Activity"));
    leftmost = r[0];
  }
  float rightLimit = leftmost - G;

  // From the left.
  menuAnchors.allocator = allocator;
  menuAnchors.clear();
  float x = L;
  if (menuCount && !f.menusInMore) {
    float span[4] = {L, 0, L + M, H};
    int menuBarElement =
        addElement(group, kLayerToolbar, 5, 0, 0, "chrome.menubar", chromeText("Menu Bar"), span, 0, 0);
    // The keyboard reaches the menu bar first, as Alt does.
    elements[uint32_t(menuBarElement)].focusFirst = 1;
    char id[48];
    for (unsigned i = 0; i < menuCount; ++i) {
      const char* title = chromeText(titles[i]);
      float w = textWidth(p, uiFont(3, t), title) + 18;
      float r[4] = {x, std::round(H / 2 - 14), x + w, std::round(H / 2 - 14) + 28};
      // The id takes the English title, so it stays the same in every language, while the label is
      // translated.
      std::snprintf(id, sizeof id, "menu.%s", titles[i]);
      addElement(menuBarElement, kLayerToolbar, kRoleMenuItem, 12, int(i), id, title, r, 8 | menuOpenFlag(4, i), 9);
      if (menuAnchors.count == menuAnchors.capacity) menuAnchors.reserve(menuAnchors.capacity ? menuAnchors.capacity * 2 : 8);
      // Two values are stored for each menu, its left and right edge, so menu i is found at 2i and
      // 2i + 1.
      menuAnchors.push(r[0]);
      menuAnchors.push(r[2]);
      x = r[2];
    }
    // The same 6 points that were added to M when the menus were measured.
    x += 6;
  } else if (menuCount) {
    for (unsigned i = 0; i < menuCount; ++i) {
      menuAnchors.push(more[0]);
      menuAnchors.push(more[2]);
    }
  }
  bool label = f.homeLabelShown && !win && !web;
  float homeW = label ? projectsW : S, homeH = label ? C : S;
  float home[4] = {x, std::round(H / 2 - homeH / 2), x + homeW, std::round(H / 2 - homeH / 2) + homeH};
  addElement(group, kLayerToolbar, kRoleButton, 1, 0, "app.home", projects, home, 0, 1);
  // drawToolbar puts a separator 8 points after this button, one point wide, so 13 leaves 4 before
  // the title. For a square button this is the S + 4 + 9 of leftNeed.
  x = home[2] + 13;
  float least = t ? 44.0f : 24.0f;
  // A chip narrower than 24 points, or 44 for touch, would be too small to use, so it is left out
  // and the flag moves the workspaces into More.
  if (f.chipShown && std::min(K, rightLimit - 12 - (x + 8)) < least) {
    f.chipShown = 0;
    f.workspacesInMore = 1;
  }
  // The space for the title ends 12 points before the tabs, or before the right-hand parts, less
  // the chip and its gap.
  float room = (f.tabsShown ? (W - B) / 2 : rightLimit) - 12 - (f.chipShown ? K + 8 : 0) - x;
  float titleW = T + (f.subtitleShown ? U : 0);
  // The title gets 8 spare points if they fit. A width of 100 becomes 108 in a room of 120, stays
  // 100 in a room of 105, shrinks to 60 in a room of 60 and is 0 when the room is negative.
  titleW = titleW + 8 <= room ? titleW + 8 : std::max(0.0f, std::min(titleW, room));
  bool titleButton = hasLocation && !web;
  // A title button below the smallest size is given no width at all, rather than a sliver to
  // press.
  if (titleButton && titleW < least) titleW = 0;
  float title[4] = {x, runTop, x + titleW, runTop + C};
  // Without a location, and on the web, the title is plain text of kind 16 with no command or
  // actions; otherwise it is a button with command 41. drawToolbar treats the two separately.
  int titleElement = addElement(group, kLayerToolbar, titleButton ? kRoleButton : 16, titleButton ? 41 : 0, 0,
                                "chrome.title", projectName, title, titleButton ? 8 | menuOpenFlag(3) : 0,
                                titleButton ? 9 : 0);
  elements.setText(titleElement, f.subtitleShown ? projectSubtitle : "");
  if (f.chipShown) {
    float cx = title[2] + 8;
    // The chip shrinks when there is less room than K, down to 0 but not below.
    float r[4] = {cx, runTop, cx + std::max(0.0f, std::min(K, rightLimit - 12 - cx)), runTop + C};
    char chipLabel[96];
    chromeFormat(chipLabel, sizeof chipLabel, "Workspace: {name}", "name", workspaceTitle(ws));
    addElement(group, kLayerToolbar, kRoleButton, 3, 0, "chrome.workspace", chipLabel, r, 8, 9);
  }
  if (f.tabsShown) {
    tabsX = std::round((W - B) / 2);
    float h = uiMetrics(t)[4];
    float top = std::round(H / 2 - h / 2);
    // Same titles and count as in the first measurement, so the width is still B; now the
    // rectangles carry their real places.
    p.segmentsWidth(tabsX, top, tabTitles, 4, tabRects, 0);
    float span[4] = {tabsX, top, tabsX + B, top + h};
    int tabs = addElement(group, kLayerToolbar, kRoleGroup, 0, 0, "chrome.workspaces", chromeText("Workspaces"), span,
                          0, 0);
    char id[48];
    for (unsigned i = 0; i < 4; ++i) {
      std::snprintf(id, sizeof id, "workspace.%s", workspaceId(i));
      float r[4] = {tabRects[i].left, tabRects[i].top, tabRects[i].right, tabRects[i].bottom};
      int e = addElement(tabs, kLayerToolbar, 9, 2, int(i), id, workspaceTitle(i), r, i == ws ? 2 | 4 : 2, 1);
      // The mark travels as the element's value text and its label stays the plain title;
      // drawToolbar adds the dot again when it finds this text.
      if (i == ws && changed) elements.setText(e, chromeText("Changed"));
    }
  }
}

// Hashes what the toolbar's look depends on, so that an equal key can stand for an equal picture.
// Anything new that drawToolbar reads belongs in here too, or a change of it would not show in the
// key.
uint64_t Chrome::toolbarKey() const {
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, width);
  h = hashValue(h, topBarHeight);
  h = hashValue(h, platform);
  h = hashValue(h, focus.runState);
  h = hashValue(h, workspaceLayouts.workspace);
  h = hashValue(h, toolbarFit);
  h = hashValue(h, windowMaximized);
  h = hashValue(h, fullScreen);
  h = hashValue(h, aiState);
  // The length takes in the closing zero, which marks where the text ends in the hash, so its last
  // letters cannot be confused with what follows.
  h = fnv1a64(std::string_view(aiAppName, std::strlen(aiAppName) + 1), h);
  h = hashValue(h, tabsX);
  // On the web the title is drawn as plain text without subtitle or arrow. Those two values matter
  // there only through the arrangement, which is hashed above.
  if (platform != 3) {
    h = fnv1a64(std::string_view(projectSubtitle, std::strlen(projectSubtitle) + 1), h);
    h = hashValue(h, hasLocation);
  }
  h = hashValue(h, stateKey(kLayerToolbar));
  h = fnv1a64(std::string_view(projectName, std::strlen(projectName) + 1), h);
  h = hashValue(h, dark);
  // The tabs' "changed" mark.
  for (const Element& e : elements)
    if (e.group == kLayerToolbar) h = hashValue(h, e.valueText);
  return h;
}

// Paints from the elements that layoutToolbar left, so it must run after it; the case numbers are
// the commands given there. The buttons are drawn as they are met, while the tabs are gathered and
// drawn together at the end.
void Chrome::drawToolbar(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  float W = width, H = topBarHeight;
  bool t = touch != 0;
  float icon = uiMetrics(t)[2];
  list->rect(0, 0, W, H, 0, theme[kSurface]);
  list->rect(0, H - 1, W, H, 0, theme[kSeparator]);
  // Sits within the 46 points that the layout keeps free at the left on Windows.
  if (platform == 1) drawSymbol(list, 37, 26, H / 2, 18, theme[kAccent]);
  int tabSelected = -1, tabHovered = -1, tabPressed = -1, tabFocused = -1;
  float tabsTop = 0;
  const char* tabTitles[4] = {};
  char tabBuffer[64];
  for (const Element& e : elements) {
    if (e.group != kLayerToolbar) continue;
    ElementState s = elementState(e);
    const Rect& r = e.rect;
    const char* label = elements.text(e.label);
    float cy = (r.top + r.bottom) * 0.5f;
    // Has to come before the test of the actions, because a plain title has none and would be
    // skipped along with the groups.
    if (e.kind == 16) {
      float base = p.centredBaseline(uiStrongFont(t), r.top, r.bottom);
      p.stringFitted(r.left, base, uiStrongFont(t), label, r.right, theme[kText]);
      continue;
    }
    if (e.actions == 0) continue;
    switch (e.command) {
      case 1: {
        if (!s.disabled && (s.hovered || s.pressed))
          list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
        // Whether there is a label is read from the width: the square button is 44 or 28 wide, and
        // the extra point allows for inexact sums of floats.
        bool withLabel = r.width() > (t ? 44.0f : 28.0f) + 1;
        float ix = withLabel ? r.left + 8 + icon / 2 : (r.left + r.right) / 2;
        drawSymbol(list, 19, ix, cy, icon, theme[kText]);
        if (withLabel)
          p.text(r.left + 8 + icon + 6, p.centredBaseline(uiFont(4, t), r.top, r.bottom), uiFont(4, t), 0, label,
                 theme[kText]);
        separatorAt(p, r.right + 8, H / 2);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
        break;
      }
      case 2:
        // The mask keeps the index within the four entries. The value text is set on the current
        // tab alone, so the one buffer is not overwritten by another tab.
        tabTitles[e.tag & 3] = e.tag == int(workspaceLayouts.workspace) && e.valueText
                                   ? (std::snprintf(tabBuffer, sizeof tabBuffer, "%s \xe2\x80\xa2", label), tabBuffer)
                                   : label;
        // A tab's rectangle lies inside the control. Half the difference of the two heights leads
        // from its top back to the control's own, which segmented expects.
        tabsTop = r.top - (uiMetrics(t)[4] - uiMetrics(t)[5]) / 2;
        if (e.flags & kElementChecked) tabSelected = e.tag;
        if (s.hovered) tabHovered = e.tag;
        if (s.pressed) tabPressed = e.tag;
        if (s.focused) tabFocused = e.tag;
        break;
      case 3: {
        list->rect(r.left, r.top, r.right, r.bottom, 8, theme[s.hovered || s.pressed ? kFillHover : kFill]);
        // Takes the bare title, as the element's label reads "Workspace: {name}". The 10 points
        // before it and 18 after it are the 28 that the layout added to K.
        const char* name = workspaceTitle(workspaceLayouts.workspace);
        p.stringFitted(r.left + 10, p.centredBaseline(uiFont(4, t), r.top, r.bottom), uiFont(4, t), name, r.right - 18,
                       theme[kText]);
        drawSymbol(list, 18, r.right - 12, cy, 9, theme[kTextSecondary]);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
        break;
      }
      case 5:
      case 6:
      case 7:
        symbolButton(p, r, e.command == 5 ? 33 : e.command == 6 ? 34 : 25, theme[kText], icon, 8, s);
        break;
      case 8:
        p.button(r.left, r.top, r.right, r.bottom, 0, label, focus.runState != 0 ? 2 : 1, s, false);
        break;
      case 9:
      case 10:
      case 11: {
        // The close button alone turns red with a white symbol under the pointer; the other two
        // use the theme's fill.
        bool close = e.command == 11;
        if (s.pressed || s.hovered)
          list->rect(r.left, r.top, r.right, r.bottom, 0,
                     close ? (s.pressed ? 0xc42b1cffu : 0xe81123ffu) : theme[s.pressed ? kFillPressed : kFill]);
        uint8_t glyph = e.command == 9 ? 38 : e.command == 10 ? (windowMaximized ? 40 : 39) : 41;
        drawSymbol(list, glyph, (r.left + r.right) / 2, cy, 14,
                   close && (s.pressed || s.hovered) ? 0xffffffffu : theme[kText]);
        // Drawn 4 points inwards, because these buttons touch each other and the window's edge,
        // where an outer ring would be cut.
        if (s.focused) p.focusRing(r.left + 4, r.top + 4, r.right - 4, r.bottom - 4, 4);
        break;
      }
      case 12:
        if (s.pressed)
          list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kFillPressed]);
        else if (s.hovered || s.focused)
          list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kFill]);
        p.text(r.left + 9, p.centredBaseline(uiFont(3, t), r.top, r.bottom), uiFont(3, t), 0, label, theme[kText]);
        // The underline shows only while the keyboard is in the menu bar, and the element's tag is
        // its menu number.
        if (menuBarFocus) underlineAccessLetter(p, list, r, label, e.tag);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 6);
        break;
      case 41: {
        // The fill reaches 6 points left of the rectangle, so the text can begin at the same place
        // as a title that is not a button.
        if (s.hovered || s.pressed)
          list->rect(r.left - 6, r.top, r.right, r.bottom, 8, theme[s.pressed ? kFillPressed : kFill]);
        float base = p.centredBaseline(uiStrongFont(t), r.top, r.bottom);
        p.stringFitted(r.left, base, uiStrongFont(t), label, r.right - 14, theme[kText]);
        float end = r.left + std::ceil(p.measureString(uiStrongFont(t), label).width);
        const char* sub = elements.text(e.valueText);
        if (*sub) {
          p.stringFitted(end + 8, base, uiFont(5, t), sub, r.right - 14, theme[kTextSecondary]);
          end += 8 + std::ceil(p.measureString(uiFont(5, t), sub).width);
        }
        // The arrow follows the text but stays inside the button. A title ending at 120 with a
        // subtitle of 40 gives 120 + 8 + 40 = 168; with a right edge of 150 it is held at 136 + 8
        // = 144.
        drawSymbol(list, 18, std::min(r.right - 14, end) + 8, cy, 9, theme[kTextSecondary]);
        if (s.focused) p.focusRing(r.left - 6, r.top, r.right, r.bottom, 8);
        break;
      }
      case 38: {
        bool working = aiState == 2, stopped = aiState == 3;
        float radius = (r.bottom - r.top) / 2;
        uint32_t ink = dark ? 0xa9c3ffffu : 0x1f4fb8ffu;
        if (working) {
          // While working, the chip has its own tint and the hover fill is laid over it; in other
          // states the hover fill replaces the plain one.
          list->rect(r.left, r.top, r.right, r.bottom, radius, dark ? 0x7fa8ff24u : 0x2f62d61fu);
          if (s.hovered || s.pressed)
            list->rect(r.left, r.top, r.right, r.bottom, radius, theme[s.pressed ? kFillPressed : kFillHover]);
        } else {
          list->rect(r.left, r.top, r.right, r.bottom, radius, theme[s.hovered || s.pressed ? kFillHover : kFill]);
        }
        list->rect(r.left + 9, cy - 3, r.left + 15, cy + 3, 3, working ? ink : theme[kTextSecondary]);
        // The text starts after the dot, at 9 + 6 + 4 = 19. Of the 24 points the layout added to
        // its width, 5 are left at the right.
        p.stringFitted(r.left + 19, p.centredBaseline(uiFont(4, t), r.top, r.bottom), uiFont(4, t), label, r.right,
                       working ? ink : theme[stopped ? kTextSecondary : kText]);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, radius);
        break;
      }
      case 39:
        p.button(r.left, r.top, r.right, r.bottom, 2, chromeText("Stop"), 0, s, false);
        break;
      default:
        break;
    }
  }
  // One call draws the whole control, so it has to wait until the loop has met all the tabs. The
  // test of the first title leaves it out when no tab elements were found.
  if (toolbarFit.tabsShown && tabTitles[0])
    p.segmented(tabsX, tabsTop, tabTitles, 4, tabSelected, tabHovered, tabPressed, false, tabFocused, 0);
}

}  // namespace klu
