// The Resize Map sheet: the new number of columns and rows, the anchor the
// present cells keep, and Resize and Cancel; modal over the map while open.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/hash_bytes.h"

namespace klu::tilemap {

namespace {

// Lays out and paints the sheet that asks for a new map size. layoutResizeSheet registers the
// card, two number fields, nine anchor cells and two buttons as elements of group 25, and
// drawResizeSheet later walks the same elements and paints each by its command: 20 for a field, 21
// for an anchor, 22 for Cancel and 23 for Resize. The tag tells fields and anchors apart, so
// commands and tags must agree in both methods. Layout has to come first, since drawing takes its
// positions from resizeSheetRect and the element rectangles.
struct Anchor {
  const char* name;
  const char* label;
};
// Listed row by row from the top left, and the index is both the element's tag and the value
// compared with resizeAnchor. Index 5 is column 5 % 3 = 2 of row 5 / 3 = 1, the middle right, so
// the order can't be changed alone.
const Anchor kAnchors[9] = {{"topLeft", "Top Left"},       {"topCenter", "Top"},       {"topRight", "Top Right"},
                            {"middleLeft", "Left"},        {"center", "Centre"},       {"middleRight", "Right"},
                            {"bottomLeft", "Bottom Left"}, {"bottomCenter", "Bottom"}, {"bottomRight", "Bottom Right"}};

// In order: padding, card width, side of an anchor cell, width of the label column, field width,
// distance from the left edge of one field to the next, field height and button height. With mouse
// sizes the fields are 64 wide and 138 apart, which leaves 74 between them for the second label.
struct SheetSizes {
  float p, w, s, l, f, g, F, B;
};

SheetSizes sheetSizes(bool touch) {
  const float* M = uiMetrics(touch);
  return touch ? SheetSizes{20, 400, 40, 70, 84, 170, M[11], M[0]} : SheetSizes{16, 340, 26, 58, 64, 138, M[11], M[0]};
}

}  // namespace

// Places everything from the card's top left corner. The card's element is added first because the
// others name it as their parent.
void TilemapView::layoutResizeSheet() {
  const SheetSizes z = sheetSizes(touch);
  // Must equal the offsets used below: 28 + 22 is the 50 above the fields, 3 * s + 8 is the anchor
  // grid with its two gaps of 4, and 8 + 12 + 34 is the 54 before the buttons. Changing one
  // without the other moves the buttons off the bottom padding.
  const float h = z.p + 28 + 22 + z.F + 14 + 3 * z.s + 8 + 12 + 34 + z.B + z.p;
  const float x0 = std::floor((canvasArea.left + canvasArea.right) / 2 - z.w / 2);
  // Centred, but never closer than 8 to the top of the canvas, so on a low canvas the title stays
  // visible and the card runs over at the bottom instead.
  const float y0 = std::floor(std::max(canvasArea.top + 8, (canvasArea.top + canvasArea.bottom) / 2 - h / 2));
  resizeSheetRect = {x0, y0, x0 + z.w, y0 + h};
  const int card = addElement(-1, kRoleDialog, "tilemap.resize", tilemapText("Resize Map"), resizeSheetRect, 25, 0, 0,
                              kElementModal, 0);
  const float ty = y0 + z.p + 50, fx = x0 + z.p + z.l;
  char number[16];
  std::snprintf(number, sizeof number, "%d", resizeColumns);
  int e = addElement(card, kRoleTextField, "tilemap.resize.columns", tilemapText("Columns"),
                     {fx, ty, fx + z.f, ty + z.F}, 25, 20, 0, 0, 5);
  elements.setText(e, number);
  std::snprintf(number, sizeof number, "%d", resizeRows);
  e = addElement(card, kRoleTextField, "tilemap.resize.rows", tilemapText("Rows"),
                 {fx + z.g, ty, fx + z.g + z.f, ty + z.F}, 25, 20, 1, 0, 5);
  elements.setText(e, number);
  const float ay = ty + z.F + 14;
  for (int i = 0; i < 9; ++i) {
    char id[64];
    std::snprintf(id, sizeof id, "tilemap.resize.anchor.%s", kAnchors[i].name);
    const float ax = fx + float(i % 3) * (z.s + 4), top = ay + float(i / 3) * (z.s + 4);
    // The flags are worked out anew in each layout, so only the cell equal to resizeAnchor is
    // marked as checked.
    const uint32_t flags = uint32_t(i) == resizeAnchor ? uint32_t(kElementToggle | kElementChecked | kElementSelected)
                                                       : uint32_t(kElementToggle);
    addElement(card, 9, id, tilemapText(kAnchors[i].label), {ax, top, ax + z.s, top + z.s}, 25, 21, i, flags, 1);
  }
  // The painter needs a command buffer to exist, but here it only measures the button labels;
  // nothing is drawn into this one.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter p(&scratch, theme, measure, touch);
  // The buttons are set from the right edge because their widths follow the translated labels.
  // With the edge at 654 and a Resize button 60 wide, it spans 594 to 654 and Cancel ends at 586.
  const float by = ay + 3 * z.s + 54, right = x0 + z.w - z.p;
  const float rw = std::ceil(p.buttonWidth(0, tilemapText("Resize"), false, false));
  const float cw = std::ceil(p.buttonWidth(2, tilemapText("Cancel"), false, false));
  // With the size unchanged Resize is disabled, whichever anchor is chosen.
  const bool same = resizeRows == document.rows && resizeColumns == document.columns;
  addElement(card, kRoleButton, "tilemap.resize.apply", tilemapText("Resize"), {right - rw, by, right, by + z.B}, 25,
             23, 0, same ? kElementDisabled : 0u, 1);
  addElement(card, kRoleButton, "tilemap.resize.cancel", tilemapText("Cancel"),
             {right - rw - 8 - cw, by, right - rw - 8, by + z.B}, 25, 22, 0, 0, 1);
}

// The order matters, as each part covers the one before: the dimming over the whole canvas, the
// shadow, the card, its outline and then the title. Only the strength of the dimming depends on
// the dark theme, about 50% against 35%.
void TilemapView::drawSheetCard(CommandBuffer* list, const Rect& R, const char* title, float pad) {
  list->rect(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 0, dark ? 0x00000080u : 0x00000059u);
  Painter p(list, theme, measure, touch);
  p.shadow(R.left, R.top, R.right, R.bottom, 16);
  list->rect(R.left, R.top, R.right, R.bottom, 16, theme[kOverlay]);
  list->rectMarked(R.left, R.top, R.right, R.bottom, 16, theme[kHairline]);
  const FontSpec titleFont = uiFont(2, touch);
  p.text(R.left + pad, p.centredBaseline(titleFont, R.top + pad, R.top + pad + 24), titleFont, 0, title, theme[kText]);
}

void TilemapView::drawResizeSheet() {
  // The key decides whether the layer is painted again. textRequest is part of it because a field
  // looks different while it is being edited; anything new that affects the picture must be added
  // too.
  uint64_t key = hashValue(stateKey(25), lastLayoutKey);
  key = hashValue(key, textRequest);
  bool fresh = false;
  CommandBuffer* list = layer(25, key, 0, &canvasArea, &fresh);
  // An unchanged key means the layer painted earlier still holds.
  if (!fresh) return;
  const SheetSizes z = sheetSizes(touch);
  const Rect& R = resizeSheetRect;
  drawSheetCard(list, R, tilemapText("Resize Map"), z.p);
  Painter p(list, theme, measure, touch);
  const FontSpec small = uiFont(5, touch), label = uiFont(3, touch);
  const float x = R.left + z.p, y0 = R.top;
  // Shows the document's present size, not the numbers being entered, so the two can be compared.
  const L10nArg args[3] = {{"columns", true, "", document.columns},
                           {"rows", true, "", document.rows},
                           {"size", true, "", document.cellWidth}};
  char summary[96];
  l10n_format(summary, sizeof summary, tilemapText("Now {columns} × {rows} cells of {size} px"), args, 3);
  p.text(x, p.centredBaseline(small, y0 + z.p + 26, y0 + z.p + 44), small, 0, summary, theme[kTextSecondary]);
  for (const Element& e : elements) {
    if (e.group != 25) continue;
    const Rect& b = e.rect;
    ElementState s = elementState(e);
    switch (e.command) {
      case 20: {
        p.text(b.left - z.l, p.centredBaseline(label, b.top, b.bottom), label, 0, elements.text(e.label),
               theme[kTextSecondary]);
        // The field being edited is drawn empty and selected, so the stored number doesn't show
        // under the text being typed.
        const bool editingThis = textRequest && resizeField == e.tag;
        if (editingThis) s.selected = 1;
        p.textField(b.left, b.top, b.right, editingThis ? "" : elements.text(e.valueText), "", "", s);
        break;
      }
      case 21: {
        // The caption belongs to the whole grid, so it is drawn once, beside the first cell.
        if (e.tag == 0) {
          p.text(b.left - z.l, p.centredBaseline(label, b.top, b.bottom), label, 0, tilemapText("Anchor"),
                 theme[kTextSecondary]);
        }
        const bool current = uint32_t(e.tag) == resizeAnchor;
        if (current) {
          p.controlFill(b.left, b.top, b.right, b.bottom, 4, true, s);
        } else {
          list->rect(b.left, b.top, b.right, b.bottom, 4, theme[s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill]);
        }
        // The mark in the middle takes 44% of the cell's width, about 11 of 26 pixels.
        const float half = 0.22f * b.width(), cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
        list->rect(cx - half, cy - half, cx + half, cy + half, 2, theme[current ? kAccentInk : kTextTertiary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        // The last cell's bottom edge is also the bottom of the grid, so the note is placed from
        // there. Its width is the card less both paddings, 340 - 32 = 308 with a mouse.
        if (e.tag == 8) {
          drawStatus(list, x, b.bottom + 8, z.w - 2 * z.p, 5,
                     tilemapText("Existing cells are placed at the anchor position. Cells outside the new bounds are "
                                 "dropped."),
                     theme[kTextTertiary], 0);
        }
        break;
      }
      case 22:
        p.button(b.left, b.top, b.right, b.bottom, 2, tilemapText("Cancel"), 0, s, false);
        break;
      case 23:
        p.button(b.left, b.top, b.right, b.bottom, 0, tilemapText("Resize"), 0, s, false);
        break;
      default:
        break;
    }
  }
}

}  // namespace klu::tilemap
