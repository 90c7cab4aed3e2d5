// The side column: the Colours section (drawing and background colours,
// swap, hex text, palette and swatches) and the Layers list with its
// visibility and lock toggles, thumbnails and wheel scrolling.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/editor_icons.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::sprite {

namespace {

// Fills the number into the translated text. The buffer bounds the result at 95 bytes and a
// closing zero.
std::string numbered(const char* english, int64_t number) {
  char text[96];
  const L10nArg a{"number", true, "", number};
  l10n_format(text, sizeof text, spriteText(english), &a, 1);
  return text;
}

}  // namespace

// Paints the light colour over the whole area, then only the dark cells on top. With cells of 5
// across 20, even rows have dark cells at 0 and 10, odd rows at 5 and 15; cells at the right and
// bottom edges are trimmed to the area.
void drawChecker(CommandBuffer* list, const uint32_t* theme, float x0, float y0, float x1, float y1, float cell) {
  uint32_t light = 0, dark = 0;
  canvasBackdropColours(theme, &light, &dark);
  list->rect(x0, y0, x1, y1, 0, light);
  // Without this, a cell of 0 would never move the loops forward.
  if (cell <= 0) return;
  int row = 0;
  for (float y = y0; y < y1; y += cell, ++row) {
    for (float x = x0 + (row % 2 ? cell : 0); x < x1; x += 2 * cell) {
      list->rect(x, y, std::min(x + cell, x1), std::min(y + cell, y1), 0, dark);
    }
  }
}

// Lays out both sections down one column, with y carrying the next free position, so Layers moves
// up when Colours is left out. The command number given to an element here selects its case in
// drawSidePanel, and the argument after it arrives there as the tag.
void SpriteView::layoutSidePanel(bool colours, bool layers) {
  const SpriteDocument& d = document;
  const float pad = touch ? 14 : 12, L = sidePanel.left + pad, R = sidePanel.right - pad, B = sidePanel.bottom - 4;
  const float m0 = uiMetrics(touch)[0];
  float y = sidePanel.top + pad;
  if (colours) {
    // The section starts with no height because its children need its index as their parent. Its
    // bottom is set once the last swatch is placed.
    const int section = addElement(-1, kRoleGroup, "sprite.colors", spriteText("Colours"),
                                   {sidePanel.left, y, sidePanel.right, y}, 22, 0, 0, 0, false);
    const float s = touch ? 40 : 26;
    int e = addElement(section, kRoleButton, "sprite.color", spriteText("Colour"), {L, y, L + s, y + s}, 22, 14, 0, 0);
    elements.setText(e, colourLabel(d.colour).c_str());
    const float swapLeft = L + s + 4, swapTop = y + (s - m0) / 2;
    addElement(section, kRoleButton, "sprite.swap", spriteText("Swap Colours (X)"),
               {swapLeft, swapTop, swapLeft + m0, swapTop + m0}, 22, 15, 0, 0);
    const float bgLeft = swapLeft + m0 + 4;
    e = addElement(section, kRoleButton, "sprite.backgroundColor", spriteText("Background Colour"),
                   {bgLeft, y, bgLeft + s, y + s}, 22, 16, 0, 0);
    elements.setText(e, colourLabel(d.backgroundColour).c_str());
    Painter p(nullptr, theme, measure, touch);
    const FontSpec font = uiFont(5, touch);
    const std::string hex = colourLabel(d.colour);
    const float w = p.measureString(font, hex.c_str()).width;
    const TextMetrics m = p.measureString(font, "Ag");
    const float lineHeight = m.ascent + m.descent;
    // The hex text goes beside the boxes if it fits before the right margin. Otherwise it takes a
    // line of its own below them, and only then does y grow by that line.
    if (bgLeft + s + 8 + w <= R) {
      addElement(section, 16, "sprite.hex", hex.c_str(), {bgLeft + s + 8, y, bgLeft + s + 8 + w, y + s}, 22, 39, 0, 0,
                 false);
    } else {
      addElement(section, 16, "sprite.hex", hex.c_str(), {L, y + s + 4, L + w, y + s + 4 + lineHeight + 4}, 22, 39, 0,
                 0, false);
      y += lineHeight + 8;
    }
    y += s + (touch ? 16 : 12);
    const Palette* palette = findPalette(d.palette.c_str());
    const char* paletteName = spriteText(palette->name);
    const float n = p.measureString(font, paletteName).width;
    // The button is 16 wider than the name, which leaves the 8 on the right that drawing uses. The
    // heading at the left margin is painted along with this element, though it lies outside the
    // rectangle.
    e = addElement(section, kRoleButton, "sprite.palette", spriteText("Palette"),
                   {R - (n + 16), y, R, y + (touch ? 32 : 20)}, 22, 17, 0, 8);
    elements.setText(e, paletteName);
    const float T = y + (touch ? 38 : 26);
    const float z = insets.hasTray ? 40 : uiMetrics(touch)[8], g = touch ? 8 : 6, step = z + g;
    // The last column needs no gap after it, hence the added g. A width of 196 with swatches of 22
    // and gaps of 6 gives 202 / 28, so 7 columns. At least two are kept, so the first row has room
    // for Transparent and one recent colour.
    const int columns = std::max(2, int(std::floor((R - L + g) / step)));
    float lastBottom = T + z;
    // Slots count from left to right, then down: with 7 columns, slot 9 is the third place in the
    // second row.
    auto slot = [&](int k) { return Rect{L + (k % columns) * step, T + (k / columns) * step, 0, 0}; };
    // Adds nothing and returns false when the swatch would pass the bottom. Selection goes by
    // colour value, so one colour can be marked both among the recents and in the palette.
    auto place = [&](int k, const char* id, const char* label, int action, int argument, uint32_t colour, bool withValue) {
      Rect r = slot(k);
      r.right = r.left + z;
      r.bottom = r.top + z;
      if (r.bottom > B) return false;
      const int el = addElement(section, 9, id, label, r, 22, action, argument, colour == d.colour ? uint32_t(kElementSelected) : 0u);
      if (withValue) elements.setText(el, colourLabel(colour).c_str());
      lastBottom = std::max(lastBottom, r.bottom);
      return true;
    };
    place(0, "sprite.swatch.clear", spriteText("Transparent"), 20, 0, 0, false);
    // Slot 0 is Transparent, so the recent colours get what is left of the first row and never
    // spill into the palette's rows.
    const int recents = int(std::min<size_t>(d.recentColours.size(), size_t(columns - 1)));
    for (int i = 0; i < recents; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "sprite.recent.%u", unsigned(i));
      place(i + 1, id, numbered("Recent Colour {number}", i + 1).c_str(), 19, i, d.recentColours[size_t(i)], true);
    }
    for (uint64_t i = 0; i < palette->count; ++i) {
      char id[32];
      std::snprintf(id, sizeof id, "sprite.swatch.%u", unsigned(i));
      // The palette starts at slot "columns", the second row, however few recent colours there
      // are. Later slots are never higher up, so the first one that doesn't fit ends the loop.
      if (!place(columns + int(i), id, numbered("Colour {number}", int64_t(i) + 1).c_str(), 18, int(i),
                 palette->colours[i], true)) {
        break;
      }
    }
    y = lastBottom + (touch ? 20 : 16);
    elements[section].rect.bottom = y;
  }
  if (!layers) return;
  const float h = touch ? 32 : 22;
  // Emptied before the height test, so a list that finds no room takes no wheel events.
  layerListRect = Rect{};
  if (y + h > B) return;
  const int list = addElement(-1, 12, "sprite.layers", spriteText("Layers"), {sidePanel.left, y, sidePanel.right, y},
                              22, 0, 0, 0, false);
  addElement(list, kRoleButton, "sprite.layer.add", spriteText("Add Layer"), {R - h, y, R, y + h}, 22, 21, 0, 0);
  float row = y + h + 4;
  const float r = uiMetrics(touch)[10];
  // The last row needs no gap of 2 after it, hence the + 2: four rows of 24 need 102, and (102 +
  // 2) / 26 is exactly 4. With too little room the count is 0, not negative.
  const int32_t N = std::max(0, int32_t(std::floor((B - row + 2) / (r + 2))));
  const int32_t count = int32_t(d.layers.size());
  // The list shows the highest index first, so this turns the current layer's index into its row.
  // Of 5 layers, index 1 is row 3.
  const int32_t P = count - 1 - int32_t(d.currentLayer);
  const int32_t currentId = d.currentLayer < d.layers.size() ? int32_t(d.layers[d.currentLayer].id) : 0;
  // The current layer is brought into view only when it or the number of layers has changed. Doing
  // so at every layout would pull the list back each time the user scrolled away from that layer.
  if (currentId != layerScrollAnchorId || count != layerScrollAnchorCount) {
    if (P < layerScroll) {
      layerScroll = P;
    } else if (N >= 1 && P >= layerScroll + N) {
      // Scrolls just far enough to make the current layer the last row: with 3 rows shown and the
      // layer in row 5, the list starts at row 3.
      layerScroll = P - N + 1;
    }
    layerScrollAnchorId = currentId;
    layerScrollAnchorCount = count;
  }
  layerRowsShown = N;
  // Needed even when the current layer stayed the same, since a taller panel can show more rows
  // and leave the old offset too large.
  layerScroll = std::clamp(layerScroll, 0, std::max(0, count - N));
  // Set only when some rows are shown and others hidden, so the wheel is left alone when there is
  // nothing to scroll.
  if (N > 0 && N < count) layerListRect = {sidePanel.left, y, sidePanel.right, sidePanel.bottom};
  for (int32_t i = count - 1 - layerScroll; i >= 0 && row + r <= B; --i) {
    const SpriteLayer& l = d.layers[size_t(i)];
    char id[48];
    // The id is built from the layer's own id while the tag is its index, so the name of a row
    // stays with its layer when the order changes.
    std::snprintf(id, sizeof id, "sprite.layer.%u", l.id);
    const int rowElement = addElement(list, 13, id, l.name.c_str(), {sidePanel.left + 6, row, sidePanel.right - 6, row + r},
                                      22, 22, i, uint32_t(i) == d.currentLayer ? uint32_t(kElementSelected) : 0u);
    std::snprintf(id, sizeof id, "sprite.layer.%u.visible", l.id);
    addElement(rowElement, 8, id, spriteText("Visible"), {sidePanel.left + 6, row, sidePanel.left + 6 + r, row + r}, 22,
               23, i, kElementToggle | (l.visible ? uint32_t(kElementChecked) : 0u));
    std::snprintf(id, sizeof id, "sprite.layer.%u.locked", l.id);
    addElement(rowElement, 8, id, spriteText("Locked"), {sidePanel.right - 6 - r, row, sidePanel.right - 6, row + r},
               22, 24, i, kElementToggle | (l.locked ? uint32_t(kElementChecked) : 0u));
    row += r + 2;
  }
  elements[list].rect.bottom = row;
  float below = row + 4;
  const float inset = touch ? 14 : 12;
  // The caption gets whatever height the rows left over and leaves itself out if that is too
  // little.
  layoutReferenceCaption(sidePanel.left + inset, sidePanel.right - inset, &below);
}

// Returns true for a wheel event over the list, even when no row moves, and false for one outside
// it or when the list doesn't scroll.
bool SpriteView::scrollLayerList(const KLUEvent* e) {
  const Rect& z = layerListRect;
  if (z.right <= z.left || z.bottom <= z.top) return false;
  if (e->x < z.left || e->x >= z.right || e->y < z.top || e->y >= z.bottom) return false;
  const float step = uiMetrics(touch)[10] + 2;
  const int32_t before = layerScroll, count = int32_t(document.layers.size());
  // Small movements add up until they make a row. With a step of 26, three events of -10 reach
  // -30, which scrolls one row down and keeps -4.
  layerWheelRemainder += e->dy;
  while (layerWheelRemainder <= -step) {
    layerWheelRemainder += step;
    ++layerScroll;
  }
  while (layerWheelRemainder >= step) {
    layerWheelRemainder -= step;
    --layerScroll;
  }
  const int32_t clamped = std::clamp(layerScroll, 0, std::max(0, count - layerRowsShown));
  // At either end the remainder is dropped along with the excess, so turning the wheel back
  // doesn't first have to work it off.
  if (clamped != layerScroll) {
    layerScroll = clamped;
    layerWheelRemainder = 0;
  }
  if (layerScroll != before) relayout = redraw = 1;
  return true;
}

// Paints the whole column into one layer, and only when its key has changed. It goes through the
// elements of the last layout and reads colours and layers from the document as it is now.
void SpriteView::drawSidePanel() {
  if (sidePanel.right <= sidePanel.left || sidePanel.bottom <= sidePanel.top) return;
  uint64_t key = hashValue(stateKey(22), lastLayoutKey);
  // The ids go in one after another, so reordering or replacing layers changes the key even if
  // their number stays the same.
  for (const SpriteLayer& l : document.layers) key = hashValue(key, l.id);
  bool fresh = false;
  CommandBuffer* list = layer(22, key, 0, &sidePanel, &fresh);
  if (!fresh) return;
  const SpriteDocument& d = document;
  Painter p(list, theme, measure, touch);
  list->rect(sidePanel.left, sidePanel.top, sidePanel.right, sidePanel.bottom, 0, theme[kGround]);
  if (!insets.hasTray) list->rect(sidePanel.left, sidePanel.top, sidePanel.left + 1, sidePanel.bottom, 0, theme[kSeparator]);
  const float pad = touch ? 14 : 12, L = sidePanel.left + pad;
  const float iconSize = uiMetrics(touch)[2];
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch), strong = uiStrongFont(touch);
  const Palette* palette = findPalette(d.palette.c_str());
  for (const Element& e : elements) {
    if (e.group != 22) continue;
    const ElementState s = elementState(e);
    const Rect& b = e.rect;
    const float cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    switch (e.command) {
      case 14:
      case 16: {
        const uint32_t c = e.command == 14 ? d.colour : d.backgroundColour;
        // The low byte is the opacity. A colour such as 0xFF000080 gets the checker beneath it to
        // show through, while 0xFF in that byte would hide it.
        if ((c & 0xFF) != 0xFF) drawChecker(list, theme, b.left, b.top, b.right, b.bottom, b.width() / 4);
        list->rect(b.left, b.top, b.right, b.bottom, 4, c);
        list->rectMarked(b.left, b.top, b.right, b.bottom, 4, theme[kHairline]);
        if (s.hovered && !s.pressed) list->rectMarked(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2, 6, theme[kTextTertiary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        break;
      }
      case 15:
        p.button(b.left, b.top, b.right, b.bottom, 4, "", 0, s, false);
        drawEditorIcon(list, 4, cx, cy, iconSize, dimIfDisabled(theme[kTextSecondary], s));
        break;
      case 17:
        p.text(L, p.centredBaseline(strong, b.top, b.bottom), strong, 0, spriteText("Palette"), theme[kText]);
        if (s.hovered || s.pressed) list->rect(b.left, b.top, b.right, b.bottom, 8, theme[s.pressed ? kFillHover : kFill]);
        p.text(b.right - 8, p.centredBaseline(role5, b.top, b.bottom), role5, kDrawAlignRight, palette->name,
               theme[kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 8);
        break;
      case 18:
        // The tag dates from the last layout, so it is checked against the palette in use now. The
        // recent colours and layers below are checked in the same way.
        if (e.tag >= 0 && uint64_t(e.tag) < palette->count) p.controlBox(b.left, b.top, b.width(), palette->colours[e.tag], s);
        break;
      case 19:
        if (e.tag >= 0 && size_t(e.tag) < d.recentColours.size()) {
          if ((d.recentColours[size_t(e.tag)] & 0xFF) != 0xFF) {
            drawChecker(list, theme, b.left, b.top, b.right, b.bottom, b.width() / 4);
          }
          p.controlBox(b.left, b.top, b.width(), d.recentColours[size_t(e.tag)], s);
        }
        break;
      case 20:
        drawChecker(list, theme, b.left, b.top, b.right, b.bottom, b.width() / 4);
        p.controlBox(b.left, b.top, b.width(), 0, s);
        break;
      case 21:
        // The Layers heading has no case of its own; it is painted with the Add Layer button, at
        // the left margin and on the button's baseline.
        p.text(L, p.centredBaseline(strong, b.top, b.bottom), strong, 0, spriteText("Layers"), theme[kText]);
        p.button(b.left, b.top, b.right, b.bottom, 4, "", 14, s, false);
        break;
      case 22: {
        if (e.tag < 0 || size_t(e.tag) >= d.layers.size()) break;
        const SpriteLayer& l = d.layers[size_t(e.tag)];
        // Selection comes before hover and press, so a selected row keeps its fill under the
        // pointer.
        if (s.selected) {
          p.controlFill(b.left, b.top, b.right, b.bottom, 8, false, s);
        } else if (s.hovered || s.pressed) {
          list->rect(b.left, b.top, b.right, b.bottom, 8, theme[s.pressed ? kFillHover : kFill]);
        }
        // The two toggles are squares as wide as the row is high, so this is also the width they
        // take at each end.
        const float w = b.height(), thumb = touch ? 28 : 20;
        const float roomLeft = b.left + w + 4, roomRight = b.right - w - 4, room = roomRight - roomLeft;
        const float nameWidth = p.measureString(role4, l.name.c_str()).width;
        // When thumbnail, gap and name don't fit, the margins shrink from 4 to 2 and the gap from
        // 8 to 4. With room 100 and a thumbnail of 20, a name of 70 fits normally, and one of 76
        // needs the tight gaps.
        const bool tight = thumb + 8 + nameWidth > room;
        float x = tight ? b.left + w + 2 : roomLeft;
        const float thumbGap = tight ? 4 : 8;
        float limit = b.right - w - 2;
        // The tight start lies 2 further left, hence the + 2. In that room of 100, a name of 78
        // just keeps the thumbnail; one of 80 loses it and gets 104 for itself.
        if (thumb + thumbGap + nameWidth <= room + 2) {
          const float ty = cy - thumb / 2;
          drawChecker(list, theme, x, ty, x + thumb, ty + thumb, thumb / 4);
          // The smaller ratio keeps the whole picture inside: 64 by 32 in a thumbnail of 20 is
          // drawn 20 by 10, with 5 free above and below.
          const float scale = std::min(thumb / float(d.width), thumb / float(d.height));
          const float iw = d.width * scale, ih = d.height * scale;
          list->image(x + (thumb - iw) / 2, ty + (thumb - ih) / 2, x + (thumb + iw) / 2, ty + (thumb + ih) / 2,
                      kTextureLayerBase + l.id)
              ->colour = 0xFFFFFFFFu;
          list->rectMarked(x, ty, x + thumb, ty + thumb, 2, theme[kHairline]);
          x += thumb + thumbGap;
          limit = b.right - w - 4;
        }
        if (e.tag == d.referenceLayerIndex()) {
          const char* note = spriteText("Not in the game");
          const float nw = p.measureString(role5, note).width;
          // The note appears only if the name keeps its full width and 8 more. The limit then
          // moves left so the name can't run into it.
          if (limit - nw - 6 - x >= nameWidth + 8) {
            p.text(limit, p.centredBaseline(role5, b.top, b.bottom), role5, kDrawAlignRight, note, theme[kTextTertiary]);
            limit -= nw + 6;
          }
        }
        // A hidden layer stays pale even when it is selected.
        const uint32_t colour = !l.visible ? theme[kTextTertiary] : s.selected ? theme[kAccentInk] : theme[kText];
        p.stringFitted(x, p.centredBaseline(role4, b.top, b.bottom), role4, l.name.c_str(), limit, colour);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 8);
        break;
      }
      case 23:
      case 24: {
        if (e.tag < 0 || size_t(e.tag) >= d.layers.size()) break;
        const SpriteLayer& l = d.layers[size_t(e.tag)];
        if (s.hovered || s.pressed) list->rect(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, 8, theme[kFill]);
        if (e.command == 23) {
          drawEditorIcon(list, l.visible ? 0 : 1, cx, cy, 0.9f * iconSize, theme[l.visible ? kTextSecondary : kTextTertiary]);
        } else if (l.locked) {
          drawEditorIcon(list, 2, cx, cy, 0.8f * iconSize, theme[kTextSecondary]);
        } else if (s.hovered || s.focused) {
          drawEditorIcon(list, 3, cx, cy, 0.8f * iconSize, theme[kTextTertiary]);
        }
        if (s.focused) p.focusRing(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, 8);
        break;
      }
      case 39:
        p.text(b.left, p.centredBaseline(role5, b.top, b.bottom), role5, 0, elements.text(e.label), theme[kTextSecondary]);
        break;
      default:
        break;
    }
  }
  // The caption and its button fall to the default case above, so they are painted here, into the
  // same list.
  drawReferenceCaption(list);
}

}  // namespace klu::sprite
