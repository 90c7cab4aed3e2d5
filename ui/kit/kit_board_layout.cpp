// The kit board's layout: six sections of sample controls, one after another.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/kit/kit_board_samples.h"
#include "ui/kit/kit_board_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

// The height of one line in the given font role, taken from a sample with both a tall letter and a
// descender.
float agHeight(const Painter& p, unsigned role) {
  TextMetrics m = p.measureString(uiFont(role, p.touch), "Ag");
  return m.ascent + m.descent;
}

}  // namespace

KitBoardView::KitBoardView() { reset(); }

// Sets the starting state, both for a new board and for the Reset Board menu item. It does not ask
// for a new layout; onMenuCommand does that after the call.
void KitBoardView::reset() {
  running = 0;
  grid = 1;
  wave = 0;
  // No panel is chosen, which the segmented control takes as a selected index of -1.
  panel = -1;
  tool = 0;
  swatch = 8;
  row = 1;
  editing = 0;
  std::snprintf(projectName, sizeof projectName, "%s", kKitSampleTitle);
  bannerShown = hintShown = 1;
  lastCommand = 0;
}

int KitBoardView::addElement(int section, int parent, int kind, const char* id, const char* label, Rect r, int command,
                             int tag, uint32_t flags, int actions) {
  int e = elements.add(parent, kind, id, label, r.left, r.top, r.right, r.bottom, actions);
  // sectionKey picks out a section's elements by this group, so an element added without it would
  // not cause a repaint when it changes.
  elements[e].group = 100 + section;
  elements[e].command = command;
  elements[e].tag = tag;
  elements[e].flags = flags;
  return e;
}

void KitBoardView::layout() {
  margin = touch ? 20 : 24;
  float y = margin, bottom = y;
  for (int s = 0; s < 6; ++s) {
    // Each section reports where it ended, and the next starts 16 below; the last bottom plus the
    // margin gives the height that scrolling works with.
    layoutSection(s, y, &bottom);
    y = bottom + 16;
  }
  contentHeight = bottom + margin;
}

void KitBoardView::layoutSection(int s, float top, float* bottom) {
  // With no command list this painter serves for measuring text and controls.
  Painter p(nullptr, theme, measure, touch);
  const float* metrics = uiMetrics(touch);
  // Keeps sections at least 200 wide in a narrow view. With a margin of 24, right is then 224 or
  // more, and the content between the paddings at least 168.
  float right = std::max(200 + margin, width - margin);
  float left = margin + 16, contentRight = right - 16, contentWidth = contentRight - left;
  float y = top + 16 + agHeight(p, 2) + 12, end = y;
  // The group is added first because its children need its index as their parent. Its height is
  // not known yet, so it starts flat and gets its real rectangle at the end.
  int group = addElement(s, -1, kRoleGroup, kKitSections[s].id, kKitSections[s].title, {margin, top, right, top}, 0, 0,
                         0, 0);
  char id[40];
  switch (s) {
    case 0: {
      float rowHeight = metrics[0];
      // Skips the table that drawSection paints without elements: the caption line and 8, five
      // rows with 12 after each, and 8 more. Rows 32 high make that part 5 * 44 = 220.
      y += agHeight(p, 5) + 8 + 5 * (rowHeight + 12) + 8;
      float x = left;
      for (int i = 0; i < 7; ++i) {
        const KitButton& b = kKitButtons[i];
        // The label depends on the state and is measured below, so the buttons after it shift when
        // running changes.
        const char* label = i == 0 && running ? "Stop" : b.label;
        float w = p.buttonWidth(b.style, label, b.icon != 0, false);
        // Starts a new line when the button would pass the right edge. The test on x keeps a
        // button wider than the whole line from leaving an empty line above it.
        if (x + w > contentRight && x > left) {
          x = left;
          y += rowHeight + 8;
        }
        uint32_t flags = b.flags;
        // The sixth button, command 6, toggles the grid and shows it as a check mark.
        if (i == 5 && grid) flags |= kElementChecked;
        // Commands are the index plus one, which is what onAction switches on; a new button in the
        // middle would renumber those after it.
        addElement(s, group, kRoleButton, b.id, label, {x, y, x + w, y + rowHeight}, i + 1, b.style, flags,
                   kActionPress);
        x += w + 8;
      }
      end = y + rowHeight;
      break;
    }
    case 1: {
      Rect boxes[kMaxSegments];
      float track = metrics[4];
      float waveWidth = p.segmentsWidth(left, y, kKitWaves, 4, boxes, contentWidth);
      for (unsigned i = 0; i < 4; ++i) {
        std::snprintf(id, sizeof id, "kit.segment.wave.%u", i);
        addElement(s, group, 9, id, kKitWaves[i], boxes[i], 8, int(i), int(i) == wave ? 6u : 2u, kActionPress);
      }
      float px = left + waveWidth + 24, py = y;
      // This first call is made for the width alone. The boxes it fills at the origin are replaced
      // by the second call, once the control's place is known.
      float panelWidth = p.segmentsWidth(0, 0, kKitPanels, 3, boxes, 0);
      // The panel control stands beside the wave control if it fits, otherwise 12 below its track.
      if (px + panelWidth > contentRight) {
        px = left;
        py = y + track + 12;
      }
      p.segmentsWidth(px, py, kKitPanels, 3, boxes, contentWidth);
      for (unsigned i = 0; i < 3; ++i) {
        std::snprintf(id, sizeof id, "kit.segment.panel.%u", i);
        addElement(s, group, 9, id, kKitPanels[i], boxes[i], 9, int(i), int(i) == panel ? 6u : 2u, kActionPress);
      }
      end = py + track;
      break;
    }
    case 2: {
      float side = metrics[6], pad = toolPanelPadding(touch), gap = toolButtonGap(touch);
      float x = left + pad;
      for (unsigned i = 0; i < 9; ++i) {
        // Splits the tools into groups of three; drawSection puts its dividers in this extra
        // space.
        if (i == 3 || i == 6) x += 5;
        std::snprintf(id, sizeof id, "kit.tool.%u", i);
        addElement(s, group, 9, id, iconName(3 + i), {x, y + pad, x + side, y + pad + side}, 10, int(i),
                   int(i) == tool ? 6u : 2u, kActionPress);
        x += side + gap;
      }
      // After the loop x is one gap past the last tool, so the gap is taken off and the padding
      // added. With left 40, pad 4, side 28 and gap 2, x ends at 44 + 10 + 9 * 30 = 324 and
      // panelRight is 326.
      float panelRight = x - gap + pad, panelBottom = y + 2 * pad + side;
      float box = metrics[8], spacing = 4 + metrics[9];
      float swatchesWidth = 8 * box + 7 * spacing;
      float sx = panelRight + 24, sy = y;
      // The swatches go beside the tool panel when all eight columns fit there, otherwise below
      // it.
      if (sx + swatchesWidth > contentRight) {
        sx = left;
        sy = panelBottom + 12;
      }
      for (unsigned i = 0; i < 16; ++i) {
        // Fills two rows of eight: swatch 8, the one chosen after a reset, is the first of the
        // second row.
        float bx = sx + (i % 8) * (box + spacing), by = sy + (i / 8) * (box + spacing);
        std::snprintf(id, sizeof id, "kit.swatch.%u", i);
        int e = addElement(s, group, 9, id, kKitSwatches[i].name, {bx, by, bx + box, by + box}, 11, int(i),
                           int(i) == swatch ? 6u : 2u, kActionPress);
        char value[16];
        // Colours hold alpha in the low byte, so the shift leaves red, green and blue: 0xFF8000FF
        // reads as "#FF8000".
        std::snprintf(value, sizeof value, "#%06X", unsigned(kKitSwatches[i].colour >> 8));
        elements.setText(e, value);
      }
      end = std::max(panelBottom, sy + 2 * box + spacing);
      break;
    }
    case 3: {
      TextMetrics label = p.measureString(makeFont(touch ? 13 : 11, 1), "Ag");
      y += (touch ? 8 : 6) + label.ascent + label.descent + (touch ? 4 : 2);  // the section label
      float w = std::min(contentWidth, touch ? 400.0f : 320.0f), h = metrics[10];
      // Four rows with three gaps of 2 between them, hence the 6. The rows below become children
      // of this list.
      int list = addElement(s, group, 12, "kit.list.assets", "Assets", {left, y, left + w, y + 4 * h + 6}, 0, 0, 0, 0);
      for (unsigned i = 0; i < 4; ++i) {
        std::snprintf(id, sizeof id, "kit.row.%u", i);
        float ry = y + i * (h + 2);
        int e = addElement(s, list, 13, id, kKitRows[i].label, {left, ry, left + w, ry + h}, 12, int(i),
                           int(i) == row ? kElementSelected : 0u, kActionPress);
        if (kKitRows[i].value) elements.setText(e, kKitRows[i].value);
      }
      end = y + 4 * h + 6;
      break;
    }
    case 4: {
      float h = metrics[11], w = std::min(contentWidth, 320.0f);
      int name = addElement(s, group, kRoleTextField, "kit.field.name", "Project Name", {left, y, left + w, y + h}, 13,
                            0, editing ? kElementSelected : 0u, kActionPress | kActionFocus);
      elements.setText(name, projectName);
      float y2 = y + h + 12;
      int error = addElement(s, group, kRoleTextField, "kit.field.error", "Asset Name", {left, y2, left + w, y2 + h},
                             0, 0, 0, 0);
      elements.setText(error, "player");
      // Leaves room for the message under the second field: a gap of 4 and one line of small text.
      TextMetrics m = p.measureString(uiFont(5, touch), "Ag");
      end = y2 + h + 4 + m.ascent + m.descent;
      break;
    }
    default: {
      // The rectangles of the containers' buttons come from drawing them once.
      CommandBuffer scratch;
      // The list is there to let the painter work out the buttons' places and is dropped
      // afterwards. These calls must use the same rectangles and texts as drawSection, or the
      // buttons would react beside where they are painted.
      scratch.init(allocator);
      Painter sp(&scratch, theme, measure, touch);
      ElementState none{};
      float sheetWidth = std::min(contentWidth, 360.0f);
      sheet = {left, y, left + sheetWidth, y + 132};
      int sheetElement = addElement(s, group, kRoleDialog, "kit.sheet", "Project Settings", sheet, 0, 0, 0, 0);
      float closeSide = touch ? 44 : 28;
      // The close button is placed by hand, 8 in from the right edge and centred 30 below the
      // sheet's top. With a side of 28 it spans 16 to 44 below the top.
      addElement(s, sheetElement, kRoleButton, "kit.sheet.close", "Close",
                 {sheet.right - 8 - closeSide, sheet.top + 30 - closeSide / 2, sheet.right - 8,
                  sheet.top + 30 + closeSide / 2},
                 14, 0, 0, kActionPress);
      // The card goes beside the sheet if at least 280 is left for it after a gap of 16; with a
      // full 360 sheet that takes a content width of 656. Otherwise it goes underneath.
      if (sheetWidth + 16 + 280 <= contentWidth) {
        float cx = sheet.right + 16;
        card = {cx, y, cx + std::min(320.0f, contentRight - cx), y + 200};
      } else {
        card = {left, sheet.bottom + 12, left + std::min(320.0f, contentWidth), sheet.bottom + 212};
      }
      int empty = addElement(s, group, kRoleGroup, "kit.empty", "No sounds yet", card, 0, 0, 0, 0);
      elements.setText(empty, "Make one with the SFX editor.");
      Rect newSound;
      sp.messageCard(card.left, card.top, card.right, card.bottom, 41, "No sounds yet", "Make one with the SFX editor.",
                     "New Sound", none, &newSound, 0);
      addElement(s, empty, kRoleButton, "kit.empty.new", "New Sound", newSound, 18, 0, 0, kActionPress);
      // The card can end lower than the sheet, so the next block starts below whichever reaches
      // further.
      float next = std::max(sheet.bottom, card.bottom) + 12;
      // Clears both, so a closed banner or hint does not keep its old rectangle.
      banner = hint = Rect{};
      if (bannerShown) {
        float bw = std::min(contentWidth, 560.0f);
        banner = {left, next, left + bw, next + topBarHeight(touch)};
        int b = addElement(s, group, kRoleGroup, "kit.banner", kKitBannerText, banner, 0, 0, 0, 0);
        Rect reload, dismiss;
        sp.banner(banner.left, banner.top, banner.right, 2, kKitBannerText, "Reload", none, none, &reload, &dismiss);
        addElement(s, b, kRoleButton, "kit.banner.reload", "Reload", reload, 15, 0, 0, kActionPress);
        addElement(s, b, kRoleButton, "kit.banner.dismiss", "Dismiss", dismiss, 16, 0, 0, kActionPress);
        next = banner.bottom + 12;
      }
      if (hintShown) {
        float hw = std::min(contentWidth, 360.0f);
        Rect gotIt, action;
        // The tip card returns its own height, which depends on the text, so it has to be drawn
        // before the hint's rectangle can be set.
        float h = sp.tipCard(left, next, hw, kKitHintTitle, kKitHintText, none, &gotIt, nullptr, none, &action, false, 0);
        hint = {left, next, left + hw, next + h};
        std::string shown = kKitHintText;
        // Puts a readable word in place of each marker in the element's text. The loop ends
        // because the replacement does not contain the marker.
        for (size_t at; (at = shown.find("{run}")) != std::string::npos;) shown.replace(at, 5, "Run");
        int h2 = addElement(s, group, kRoleDialog, "kit.hint", kKitHintTitle, hint, 0, 0, 0, 0);
        elements.setText(h2, shown.c_str());
        addElement(s, h2, kRoleButton, "kit.hint.got-it", "Got It", gotIt, 17, 0, 0, kActionPress);
        next = hint.bottom + 12;
      }
      // Takes back the gap of 12 that was added after the last block, whichever that was.
      end = next - 12;
      break;
    }
  }
  *bottom = end + 16;
  // The bottom includes 16 of padding. drawSection paints its background from this rectangle, and
  // the group element now gets it too.
  sections[s] = {margin, top, right, *bottom};
  elements[group].rect = sections[s];
}

}  // namespace klu
