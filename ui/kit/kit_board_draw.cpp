// The kit board's drawing, one retained layer per section, and what its
// controls do when used.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/icons/icons.h"
#include "ui/kit/kit_board_samples.h"
#include "ui/kit/kit_board_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

namespace {

// The index is the column number that drawSection turns into a sample state: 1 is hovered, 2
// pressed, 3 focused, 4 disabled and 5 on.
constexpr const char* kColumns[6] = {"Rest", "Hover", "Pressed", "Focused", "Disabled", "On"};

// One row of the button table; style is the number handed to the painter, and icon 0 stands for no
// icon.
struct TableRow {
  const char* name;
  int style;
  const char* label;
  uint8_t icon;
};

constexpr TableRow kTable[5] = {
    {"Primary", 0, "Run", 1}, {"Secondary", 1, "Share", 0}, {"Tertiary", 2, "Show All", 0},
    {"Destructive", 3, "Delete", 0}, {"Icon", 4, "", 12},
};

uint64_t hashText(uint64_t h, const char* text) {
  // The terminator is hashed too, so a label "ab" followed by "c" feeds different bytes from "a"
  // followed by "bc".
  return fnv1a64(std::string_view(text, std::strlen(text) + 1), h);
}

}  // namespace

// Sums up what a section's picture depends on; draw repaints a section when this key changes. A
// new field that drawSection reads has to be hashed here, or the layer can go on showing the old
// picture.
uint64_t KitBoardView::sectionKey(int s) const {
  uint64_t h = hashValue(kFnv1aOffsetBasis, s);
  // The board's state goes into every section's key, so choosing a swatch, for instance, repaints
  // all six sections.
  for (auto v : {running, grid, editing, bannerShown, hintShown}) h = hashValue(h, v);
  for (auto v : {wave, panel, tool, swatch, row}) h = hashValue(h, v);
  h = hashValue(h, sections[s]);
  for (const Element& e : elements) {
    // addElement gives a section's elements the group 100 + section, the same number that names
    // its layer.
    if (e.group != 100 + s) continue;
    ElementState st = elementState(e);
    h = hashValue(h, e.id);
    h = hashValue(h, e.rect);
    h = hashValue(h, e.flags);
    h = hashValue(h, st);
    // Texts are hashed by content, so a new project name, held as the field's value text, repaints
    // the section even when no rectangle moves.
    h = hashText(h, elements.text(e.label));
    h = hashText(h, elements.text(e.valueText));
  }
  return h;
}

void KitBoardView::draw(double) {
  for (int s = 0; s < 6; ++s) {
    bool changed;
    // The layers are drawn in content coordinates and follow the scroll, so scrolling by itself
    // needs no repaint.
    CommandBuffer* list = layer(100 + s, sectionKey(s), kLayerFollowsScroll, nullptr, &changed);
    if (changed) drawSection(s, list);
  }
  CommandBuffer* thumb = frameLayer(200, 0, nullptr);
  // The scroll thumb is shown when the content is taller than the view, which also keeps the
  // division below from having a zero divisor.
  if (height > 0 && contentHeight > height) {
    // The thumb takes the same share of the view as the view takes of the content. With height 600
    // and contentHeight 1800 it is 200 long; at scrollY 600 its top is 400 * 600 / 1200 = 200, and
    // at the full scroll of 1200 it is 400, so it ends at the view's bottom.
    float t = height * height / contentHeight;
    float top = (height - t) * scrollY / (contentHeight - height);
    uint32_t c = theme[kText];
    // Alpha is the low byte of a colour. The thumb uses the text colour at a quarter of its alpha,
    // so 255 becomes 64.
    uint32_t a = static_cast<uint32_t>(std::lround((c & 0xFF) / 4.0));
    thumb->rect(width - 6, top + 2, width - 2, top + t - 2, 2, (c & 0xFFFFFF00u) | a);
  }
}

// Paints one section from what layoutSection stored, so layout must have run first. Live controls
// take their rectangles and states from the elements by id; the ids here must match those given
// there.
void KitBoardView::drawSection(int s, CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const float* metrics = uiMetrics(touch);
  const Rect& box = sections[s];
  list->rect(box.left, box.top, box.right, box.bottom, 12, theme[kSurface]);
  list->rectMarked(box.left, box.top, box.right, box.bottom, 12, theme[kSeparator]);
  FontSpec titleFont = uiFont(2, touch);
  float ascent = p.measureString(titleFont, "Ag").ascent;
  p.text(box.left + 16, box.top + 16 + ascent, titleFont, 0, kKitSections[s].title, theme[kText]);
  TextMetrics ag2 = p.measureString(titleFont, "Ag");
  // The same offsets as the start of layoutSection: 16 of padding, the title's height and 12 below
  // it. Change both together, or the table and labels drawn here drift away from the elements.
  float left = box.left + 16, right = box.right - 16, top = box.top + 16 + ag2.ascent + ag2.descent + 12;
  auto stateOf = [&](const char* id) {
    int i = elements.indexOf(elementId(id));
    // An id without an element gives a default state, and rectOf below gives an empty rectangle.
    return i >= 0 ? elementState(elements[i]) : ElementState{};
  };
  auto rectOf = [&](const char* id) {
    int i = elements.indexOf(elementId(id));
    return i >= 0 ? elements[i].rect : Rect{};
  };
  char id[40];
  switch (s) {
    case 0: {
      FontSpec small = uiFont(5, touch), rowFont = uiFont(4, touch);
      TextMetrics m = p.measureString(small, "Ag");
      // What is left after the row names is shared equally by the six columns.
      float labelColumn = touch ? 130 : 110, column = (right - left - labelColumn) / 6, rowHeight = metrics[0];
      for (int c = 0; c < 6; ++c) {
        p.text(left + labelColumn + c * column, top + m.ascent, small, 0, kColumns[c], theme[kTextSecondary]);
      }
      float y = top + m.ascent + m.descent + 8;
      for (const TableRow& r : kTable) {
        p.text(left, p.centredBaseline(rowFont, y, y + rowHeight), rowFont, 0, r.name, theme[kText]);
        for (int c = 0; c < 6; ++c) {
          float x = left + labelColumn + c * column;
          // The table's buttons are samples without elements, so their state is made up from the
          // column and does not react to the pointer.
          ElementState st{};
          st.hovered = c == 1;
          st.pressed = c == 2;
          st.focused = c == 3;
          st.disabled = c == 4;
          // Icon buttons are square; others are cut to the column less 8, so neighbours don't
          // touch.
          float w = r.style == 4 ? rowHeight : std::min(column - 8, p.buttonWidth(r.style, r.label, r.icon, false));
          // The last column depends on the style: Primary turns into a Stop button, Tertiary and
          // Destructive have no on state and say so, and Secondary and Icon are drawn selected.
          if (c == 5) {
            if (r.style == 0) {
              p.button(x, y, x + p.buttonWidth(0, "Stop", true, false), y + rowHeight, 0, "Stop", 2, st, false);
            } else if (r.style == 2 || r.style == 3) {
              p.text(x, p.centredBaseline(rowFont, y, y + rowHeight), rowFont, 0, "none", theme[kTextTertiary]);
            } else {
              st.selected = 1;
              p.button(x, y, x + w, y + rowHeight, r.style, r.label, r.icon, st, false);
            }
            continue;
          }
          p.button(x, y, x + w, y + rowHeight, r.style, r.label, r.icon, st, false);
        }
        y += rowHeight + 12;
      }
      // Below the table come the live buttons, placed by layoutSection.
      for (int i = 0; i < 7; ++i) {
        const KitButton& b = kKitButtons[i];
        int e = elements.indexOf(elementId(b.id));
        if (e < 0) continue;
        const Element& el = elements[e];
        // The first button swaps its icon between Run (1) and Stop (2), in step with the label
        // that layoutSection gives it.
        uint8_t icon = i == 0 ? (running ? 2 : 1) : b.icon;
        p.button(el.rect.left, el.rect.top, el.rect.right, el.rect.bottom, b.style, elements.text(el.label), icon,
                 elementState(el), false);
      }
      break;
    }
    case 1: {
      for (int control = 0; control < 2; ++control) {
        const char* const* labels = control ? kKitPanels : kKitWaves;
        unsigned count = control ? 3 : 4;
        // The painter draws a segmented control in one call, so the separate element states are
        // gathered into one index for each kind of state, with -1 for none.
        int hovered = -1, pressed = -1, focused = -1;
        Rect first{};
        for (unsigned i = 0; i < count; ++i) {
          std::snprintf(id, sizeof id, control ? "kit.segment.panel.%u" : "kit.segment.wave.%u", i);
          ElementState st = stateOf(id);
          if (i == 0) first = rectOf(id);
          if (st.hovered) hovered = int(i);
          if (st.pressed) pressed = int(i);
          if (st.focused) focused = int(i);
        }
        // Steps back from the first segment to the track around it: 2 to the left, and up by half
        // the difference in height. If the two metrics were 32 and 28, the track would start 2
        // above the segment.
        float trackTop = first.top - (metrics[4] - metrics[5]) / 2;
        p.segmented(first.left - 2, trackTop, labels, count, control ? panel : wave, hovered, pressed, false, focused,
                    right - left);
      }
      break;
    }
    case 2: {
      float pad = toolPanelPadding(touch);
      // The nine tools stand in one row, so the first and last are enough to find the frame.
      Rect t0 = rectOf("kit.tool.0"), t8 = rectOf("kit.tool.8");
      p.panelFrame(t0.left - pad, t0.top - pad, t8.right + pad, t8.bottom + pad);
      for (unsigned i = 0; i < 9; ++i) {
        std::snprintf(id, sizeof id, "kit.tool.%u", i);
        Rect r = rectOf(id);
        // layoutSection leaves 5 more than the usual gap before tools 3 and 6, and the divider
        // goes in the middle of that space. With a gap of 3 it lies 4 left of the tool.
        if (i == 3 || i == 6) p.divider(r.left - (5 + toolButtonGap(touch)) / 2, (r.top + r.bottom) / 2, false);
        // Tools 0 to 8 use the icon kinds 3 to 11, Pencil to Move, the same kinds their labels are
        // taken from.
        p.toolButton(r.left, r.top, r.right, r.bottom, uint8_t(3 + i), stateOf(id));
      }
      for (unsigned i = 0; i < 16; ++i) {
        std::snprintf(id, sizeof id, "kit.swatch.%u", i);
        Rect r = rectOf(id);
        p.controlBox(r.left, r.top, r.width(), kKitSwatches[i].colour, stateOf(id));
      }
      break;
    }
    case 3: {
      p.sectionLabel(left, top, "Assets");
      for (unsigned i = 0; i < 4; ++i) {
        std::snprintf(id, sizeof id, "kit.row.%u", i);
        Rect r = rectOf(id);
        p.iconRow(r.left, r.top, r.right, r.bottom, kKitRows[i].label, kKitRows[i].icon, kKitRows[i].dot, stateOf(id));
      }
      break;
    }
    case 4: {
      Rect name = rectOf("kit.field.name"), error = rectOf("kit.field.error");
      // While the name is being edited the field draws no stored text, as the text input opened by
      // onAction starts with it.
      p.textField(name.left, name.top, name.right, editing ? "" : projectName, "Project name", nullptr,
                  stateOf("kit.field.name"));
      p.textField(error.left, error.top, error.right, "player", "Asset name", "An asset named player already exists.",
                  stateOf("kit.field.error"));
      break;
    }
    default: {
      // The sheet, card, banner and hint rectangles are members set by layoutSection.
      list->rect(sheet.left, sheet.top, sheet.right, sheet.bottom, 16, theme[kRaised]);
      list->rectMarked(sheet.left, sheet.top, sheet.right, sheet.bottom, 16, theme[kHairline]);
      Rect close;
      p.sheetHeader(sheet.left, sheet.top, sheet.right, "Project Settings", stateOf("kit.sheet.close"), &close);
      FontSpec caption = uiFont(3, touch);
      p.stringFitted(sheet.left + 20, sheet.top + 60 + 28, caption, "One close, trailing, on every sheet.",
                     sheet.right - 20, theme[kTextSecondary]);
      list->rectMarked(card.left, card.top, card.right, card.bottom, 12, theme[kSeparator]);
      // The rectangles handed back are not used while painting; layoutSection makes the same calls
      // to place the buttons' elements.
      Rect button;
      p.messageCard(card.left, card.top, card.right, card.bottom, 41, "No sounds yet", "Make one with the SFX editor.",
                    "New Sound", stateOf("kit.empty.new"), &button, 0);
      if (bannerShown) {
        Rect reload, dismiss;
        p.banner(banner.left, banner.top, banner.right, 2, kKitBannerText, "Reload", stateOf("kit.banner.reload"),
                 stateOf("kit.banner.dismiss"), &reload, &dismiss);
      }
      if (hintShown) {
        Rect gotIt, action;
        p.tipCard(hint.left, hint.top, hint.width(), kKitHintTitle, kKitHintText, stateOf("kit.hint.got-it"), &gotIt,
                  nullptr, ElementState{}, &action, false, 0);
      }
      break;
    }
  }
}

// Runs the command that layoutSection put on the element: 1 to 7 are the live buttons, the higher
// numbers the other controls. Commands without a case are still recorded in lastCommand and ask
// for a redraw, and the result is true for them as well.
bool KitBoardView::onAction(const Element& e, int) {
  lastCommand = e.command;
  redraw = 1;
  bool handled = true;
  switch (e.command) {
    case 1: running = !running; break;
    case 5: {
      // The first number in a row is the value that onMenuCommand receives.
      const MenuRow rows[] = {{1, 0, uint16_t(kMenuRowEnabled | (grid ? kMenuRowChecked : 0)), "Show Grid"},
                              {0, 0, kMenuRowSeparator, ""},
                              {2, 0, kMenuRowEnabled, "Reset Board"}};
      // Element rectangles are in content coordinates, so the scroll offset is taken off to place
      // the menu under the button on screen.
      openMenu(rows, 3, e.rect.left, e.rect.bottom - scrollY);
      break;
    }
    case 6: grid = !grid; break;
    case 8: wave = e.tag; break;
    // Pressing the chosen panel again clears the choice to -1, whereas one wave stays chosen.
    case 9: panel = panel == e.tag ? -1 : e.tag; break;
    case 10: tool = e.tag; break;
    case 11: swatch = e.tag; break;
    case 12: row = e.tag; break;
    case 13: {
      editing = 1;
      Rect onScreen = elements.screenRect(e, scrollY);
      beginTextInput(&onScreen, projectName, "Project Name", 0, true);
      break;
    }
    case 15:
    case 16: bannerShown = 0; break;
    case 17: hintShown = 0; break;
    default: handled = false; break;
  }
  // Labels, flags and positions are worked out from this state during layout: Run turning into
  // Stop changes the button's width, and closing the banner moves the hint up.
  if (handled) relayout = 1;
  return true;
}

void KitBoardView::onMenuCommand(int value) {
  if (value == 1) grid = !grid;
  if (value == 2) reset();
  if (value == 1 || value == 2) relayout = redraw = 1;
}

void KitBoardView::onTextInput(const char* text, int how) {
  editing = 0;
  // A value of 2 for how leaves the old name in place; with others the text replaces it, even when
  // empty.
  if (how != 2) {
    // Cuts the text to the buffer, less its terminator. If the first byte left out continues a
    // UTF-8 character, the loop steps back to that character's start and drops it whole. Text that
    // fits has its terminator at n, so nothing is removed.
    size_t n = std::min(std::strlen(text ? text : ""), sizeof projectName - 1);
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // keep whole characters
    std::memcpy(projectName, text, n);
    projectName[n] = '\0';
  }
  relayout = redraw = 1;
}

}  // namespace klu
