// The Things panel of the sidebar (the palette, New Kind…, the selection
// with its Delete button and the names counted "On this map") and the Edit
// bar that touch screens get at the bottom left of the map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/editor_icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

// Counts the things inside the map by kind. The map keeps names sorted, so layout and drawing get
// the same order and an element's tag finds the same row in both, as long as the things have not
// changed in between.
std::vector<ThingCount> thingCounts(const TilemapDocument& d) {
  std::map<std::string, uint32_t> counts;
  for (const Thing& t : d.things) {
    if (d.inMap(t.row, t.column)) ++counts[t.kind];
  }
  std::vector<ThingCount> rows;
  rows.reserve(counts.size());
  for (const auto& [name, count] : counts) rows.push_back({name, count});
  return rows;
}

// Places the panel's clickable elements in group 22 and returns the y below the last one. Headings
// and texts are not elements: drawThingsPanel fits them into gaps left here, so a distance changed
// in one method must be changed in the other.
float TilemapView::layoutThingsPanel(float x0, float x1, float top) {
  // Must come first, as the elements below store positions in the palette as their tags.
  refreshPalette();
  const float W = x1 - x0, h = uiMetrics(touch)[0];
  // Painter needs a command list, but here it just measures button widths; nothing is drawn into
  // this one.
  CommandBuffer scratch;
  scratch.init(allocator);
  Painter p(&scratch, theme, measure, touch);
  if (palette.empty()) {
    // Without a palette, the gap above the first button leaves room for the message that
    // drawThingsPanel writes there.
    const float t = top + (touch ? 92 : 74);
    const char* sprite = tilemapText("New Sprite…");
    addElement(-1, kRoleButton, "tilemap.things.newSprite", sprite,
               {x0, t, x0 + std::min(W, std::ceil(p.buttonWidth(0, sprite, false, false))), t + h}, 22, 30, 0, 0, 1);
    const char* pack = tilemapText("Add an Asset Pack…");
    const float y = t + h + 8;
    addElement(-1, kRoleButton, "tilemap.things.addPack", pack,
               {x0, y, x0 + std::min(W, std::ceil(p.buttonWidth(1, pack, false, false))), y + h}, 22, 31, 0, 0, 1);
    return y + h + 8;
  }
  const float g = touch ? 6 : 4, c = touch ? 16 : 14;
  // Four square tiles a row with three gaps, each tile with a caption strip of height c below. A
  // width of 232 without touch gives s = (232 - 12) / 4 = 55 and t = 69.
  const float s = std::floor((W - 3 * g) / 4), t = s + c;
  // The group starts with no height, because the height of the grid is known after the tiles are
  // placed; its bottom is set below.
  const int group =
      addElement(-1, kRoleGroup, "tilemap.things", tilemapText("Things"), {x0, top, x1, top}, 22, 0, 0, 0, 1);
  for (size_t i = 0; i < palette.size(); ++i) {
    char id[160];
    std::snprintf(id, sizeof id, "tilemap.thing.%s", palette[i].name.c_str());
    // Fills row by row: with s = 55, g = 4 and t = 69, entry 5 lands in column 1 of the second
    // row, at x0 + 59 and top + 73.
    const float x = x0 + float(i % 4) * (s + g), ey = top + float(i / 4) * (t + g);
    const bool on = palette[i].name == document.currentKind;
    addElement(group, 9, id, palette[i].name.c_str(), {x, ey, x + s, ey + t}, 22, 26, int(i),
               on ? uint32_t(kElementToggle | kElementChecked | kElementSelected) : uint32_t(kElementToggle), 1);
  }
  // A partly filled last row takes full height: 5 entries make 2 rows, so without touch this is 2
  // * 73 + 4 = 150 below top when t is 69.
  float y = top + std::ceil(float(palette.size()) / 4) * (t + g) + 4;
  elements[group].rect.bottom = y;
  const char* newKind = tilemapText("New Kind…");
  addElement(-1, kRoleButton, "tilemap.things.newKind", newKind,
             {x0, y, x0 + std::min(W, std::ceil(p.buttonWidth(1, newKind, false, false))), y + h}, 22, 27, 0, 0, 1);
  y += h + (touch ? 18 : 14);
  if (!document.selectedThings.empty()) {
    const char* label = tilemapText("Delete");
    // Room for the "Selected" heading and the summary under it: 22 + 40 = 62, or 28 + 48 = 76 for
    // touch. drawThingsPanel measures the same two parts upwards from the Delete button.
    const float dy = y + (touch ? 76 : 62);
    addElement(-1, kRoleButton, "tilemap.things.delete", label,
               {x0, dy, x0 + std::ceil(p.buttonWidth(1, label, false, false)), dy + h}, 22, 28, 0, 0, 1);
    y = layoutProperties(x0, x1, dy + h + (touch ? 18 : 14)) + (touch ? 4 : 2);
  }
  // The height of the "On this map" heading, the same as band in drawThingsPanel.
  y += touch ? 28 : 22;
  const float r = touch ? 44 : 24, limit = sidePanelRect.bottom - (touch ? 48 : 40);
  const std::vector<ThingCount> counts = thingCounts(document);
  // Rows that would pass the limit get no element and so are not drawn. The total beside the
  // heading still counts their things.
  for (size_t j = 0; j < counts.size() && y + r <= limit; ++j) {
    char id[160], label[200], number[16];
    std::snprintf(id, sizeof id, "tilemap.count.%s", counts[j].name.c_str());
    const L10nArg arg{"name", false, counts[j].name.c_str(), 0};
    l10n_format(label, sizeof label, tilemapText("Select All “{name}”"), &arg, 1);
    std::snprintf(number, sizeof number, "%u", counts[j].count);
    // The tag is the row's position in thingCounts, which drawThingsPanel looks up again.
    const int e = addElement(-1, kRoleButton, id, label, {x0, y, x1, y + r}, 22, 29, int(j), 0, 1);
    elements.setText(e, number);
    y += r;
  }
  return y;
}

// Draws what layoutThingsPanel placed and writes the headings around it. The elements are walked
// twice: first those above "On this map", whose last bottom edge sets where that heading goes,
// then the count rows under it.
void TilemapView::drawThingsPanel(CommandBuffer* list) {
  const TilemapDocument& d = document;
  Painter p(list, theme, measure, touch);
  const float pad = touch ? 14 : 12, hh = touch ? 32 : 22;
  const float X0 = sidePanelRect.left + pad, X1 = sidePanelRect.right - pad, top = sidePanelRect.top + pad;
  const FontSpec strong = uiStrongFont(touch), small = uiFont(5, touch), body = uiFont(3, touch);
  p.text(X0, p.centredBaseline(strong, top, top + hh), strong, 0, tilemapText("Things"), theme[kTextSecondary]);
  if (palette.empty()) {
    const float y = top + hh + 4;
    p.text(X0, p.centredBaseline(body, y, y + 20), body, 0, tilemapText("No sprites yet"), theme[kText]);
    drawStatus(list, X0, y + 24, X1 - X0, 5,
               tilemapText("A thing is drawn with one of your sprites, and named after it. Draw one, or add an asset "
                           "pack."),
               theme[kTextSecondary], 0);
    // Follows the bottom of the last button, so that the closing note lands under both.
    float below = y;
    for (const Element& e : elements) {
      if (e.group != 22 || (e.command != 30 && e.command != 31)) continue;
      p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, e.command == 30 ? 0 : 1,
               elements.text(e.label), 0, elementState(e), false);
      below = e.rect.bottom;
    }
    drawStatus(list, X0, below + 12, X1 - X0, 5, tilemapText("The tiles stay paintable on the Tiles layer."),
               theme[kTextTertiary], 0);
    return;
  }
  p.text(X1, p.centredBaseline(small, top, top + hh), small, kDrawAlignRight, tilemapText("from your sprites"),
         theme[kTextSecondary]);
  float remembered = top + hh;
  const std::vector<ThingCount> counts = thingCounts(d);
  for (const Element& e : elements) {
    // Count rows wait for the second loop, since their heading has to be placed first.
    if (e.group != 22 || e.command == 29) continue;
    const Rect& b = e.rect;
    const ElementState s = elementState(e);
    if (e.command == 26) {
      // The palette can have changed since the layout, so a tag past its end is skipped.
      if (size_t(e.tag) >= palette.size()) continue;
      if (s.selected) {
        p.controlFill(b.left, b.top, b.right, b.bottom, 4, false, s);
      } else if (s.hovered || s.pressed) {
        list->rect(b.left, b.top, b.right, b.bottom, 4, theme[s.pressed ? kFillPressed : kFillHover]);
      }
      const float left = b.left + 4, boxTop = b.top + 4, P = b.width() - 8;
      const uint32_t index = picture(palette[size_t(e.tag)].name);
      const ThingPicture& pic = pictures[index];
      if (pic.loaded) {
        // Fits the picture into the square at no more than twice its size. Scales of 1 and up are
        // cut to whole numbers so that pixels stay even: in a square of 47, a 16 pixel picture is
        // held to 2 and drawn 32 wide, a 30 pixel one drops from 1.57 to 1. Larger pictures shrink
        // by a fraction.
        float k = std::min({P / float(pic.width), P / float(pic.height), 2.0f});
        if (k >= 1) k = std::floor(k);
        const float w = float(pic.width) * k, h = float(pic.height) * k;
        const float x = left + std::floor((P - w) / 2), y = boxTop + std::floor((P - h) / 2);
        // Texture numbers go up by 4 for each picture, so index 3 uses the base plus 12.
        list->image(x, y, x + w, y + h, kTexturePictureBase + 4 * index);
      } else {
        drawDashedRect(list, left + 4, boxTop + 4, left + P - 4, boxTop + P - 4, theme[kTextTertiary]);
      }
      p.wrappedText(small, (b.left + b.right) / 2, b.bottom - 3, b.width() - 2, elements.text(e.label),
                    theme[s.selected ? kAccentInk : kTextSecondary]);
      if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
    } else if (e.command == 27) {
      p.button(b.left, b.top, b.right, b.bottom, 1, elements.text(e.label), 0, s, false);
    } else if (e.command == 28) {
      const float q = touch ? 40 : 32, gapAbove = touch ? 48 : 40, band = touch ? 28 : 22;
      // The summary hangs above the Delete button, and its heading sits in the band above that.
      // This element exists just when something was selected at layout.
      const float y = b.top - gapAbove;
      p.text(X0, p.centredBaseline(strong, y - band, y), strong, 0, tilemapText("Selected"), theme[kTextSecondary]);
      // Details are shown for a single thing. It stays null when the selected cell holds nothing,
      // and the text for several things is then skipped too.
      const ThingBody* only = d.selectedThings.size() == 1 ? d.thingAt(d.selectedThings[0].row, d.selectedThings[0].column)
                                                       : nullptr;
      if (only) {
        const uint32_t index = picture(only->kind);
        const ThingPicture& pic = pictures[index];
        if (pic.loaded) {
          // Unlike the palette tiles there is no cap of 2 here: an 8 pixel picture in the box of
          // 32 is drawn at 4 times its size.
          float k = std::min(q / float(pic.width), q / float(pic.height));
          if (k >= 1) k = std::floor(k);
          list->image(X0, y, X0 + float(pic.width) * k, y + float(pic.height) * k, kTexturePictureBase + 4 * index);
        } else {
          drawDashedRect(list, X0, y, X0 + q, y + q, theme[kTextTertiary]);
        }
        p.text(X0 + q + 8, p.centredBaseline(body, y, y + q / 2), body, 0, only->kind.c_str(), theme[kText]);
        const L10nArg args[2] = {{"row", true, "", d.selectedThings[0].row}, {"column", true, "", d.selectedThings[0].column}};
        char where[96];
        l10n_format(where, sizeof where, tilemapText("row {row} · column {column}"), args, 2);
        p.text(X0 + q + 8, p.centredBaseline(small, y + q / 2, y + q), small, 0, where, theme[kTextSecondary]);
      } else if (d.selectedThings.size() > 1) {
        const L10nArg arg{"count", true, "", int64_t(d.selectedThings.size())};
        char text[96];
        l10n_format(text, sizeof text, tilemapText("{count} things selected"), &arg, 1);
        p.text(X0, p.centredBaseline(body, y, y + 24), body, 0, text, theme[kText]);
      }
      p.button(b.left, b.top, b.right, b.bottom, 1, elements.text(e.label), 0, s, false);
    } else {
      // Elements without a drawing of their own, such as the palette's group, must not move
      // remembered.
      continue;
    }
    remembered = b.bottom;
  }
  drawProperties(list);
  // Taking off 12 here and adding 14 below nets 2, the gap layoutThingsPanel adds after the
  // properties; for touch, 14 and 18 net 4.
  if (!d.selectedThings.empty()) remembered = std::max(remembered, propertiesBottom - (touch ? 14 : 12));
  uint32_t inMap = 0;
  // Sums the whole list, including kinds whose rows did not fit into the panel.
  for (const ThingCount& c : counts) inMap += c.count;
  const float band = touch ? 28 : 22;
  float y = remembered + (touch ? 18 : 14);
  p.text(X0, p.centredBaseline(strong, y, y + band), strong, 0, tilemapText("On this map"), theme[kTextSecondary]);
  char total[64];
  if (inMap) {
    const L10nArg arg{"count", true, "", int64_t(inMap)};
    // The plural form is looked up by the hash of the singular text, so the hashed string and the
    // second argument have to stay the same. The number is filled in afterwards.
    l10n_format(total, sizeof total, l10n_lookup_plural(fnv1a64("{count} thing"), "{count} thing", "{count} things", inMap),
                &arg, 1);
  } else {
    std::snprintf(total, sizeof total, "%s", tilemapText("none yet"));
  }
  p.text(X1, p.centredBaseline(small, y, y + band), small, kDrawAlignRight, total, theme[kTextSecondary]);
  y += band;
  for (const Element& e : elements) {
    if (e.group != 22 || e.command != 29 || size_t(e.tag) >= counts.size()) continue;
    const Rect& b = e.rect;
    const ElementState s = elementState(e);
    if (s.hovered || s.pressed) {
      list->rect(b.left - 4, b.top, b.right + 4, b.bottom, 4, theme[s.pressed ? kFillPressed : kFillHover]);
    }
    const float base = p.centredBaseline(body, b.top, b.bottom);
    const ThingCount& c = counts[size_t(e.tag)];
    char number[16];
    std::snprintf(number, sizeof number, "%u", c.count);
    p.text(b.left, base, body, 0, c.name.c_str(), theme[kText]);
    p.text(b.right, base, body, kDrawAlignRight, number, theme[kTextSecondary]);
    if (s.focused) p.focusRing(b.left - 4, b.top, b.right + 4, b.bottom, 4);
    // Moves past each row drawn, so the notes below follow the last visible row, or the heading
    // when there are none.
    y = b.bottom;
  }
  if (!inMap) {
    y += 2 + drawStatus(list, X0, y + 2, X1 - X0, 5,
                        tilemapText("Pick a sprite above, then click a cell. One thing a cell; code finds them by name."),
                        theme[kTextTertiary], 0);
  }
  drawStatus(list, X0, y + 10, X1 - X0, 5, tilemapText("Code reads the names: map.things() lists them."),
             theme[kTextTertiary], 0);
}

// The Edit bar.

void TilemapView::layoutEditBar() {
  // Emptied first, so that each early return leaves a bar that drawEditBar recognises as absent.
  editBarRect = Rect{0, 0, 0, 0};
  if (!touch || noFile) return;
  const TilemapDocument& d = document;
  const bool things = d.thingsLayer;
  const float available = canvasArea.width() - 16;
  // Widths follow from buttons of 44, 2 at each end and gaps of 8. Things have 6 buttons and two
  // gaps: 264 + 16 + 4 = 284. Tiles have 5 and one gap: 220 + 8 + 4 = 232.
  float width = things ? 284 : 232;
  if (width > available) {
    // A canvas too narrow for the full bar gets Undo and Redo alone, 2 * 44 + 4 = 92. With less
    // room than that there is no bar.
    if (available < 92) return;
    width = 92;
  }
  const float x0 = canvasArea.left + 8, y1 = canvasArea.bottom - 30;
  editBarRect = Rect{x0, y1 - 44, x0 + width, y1};
  const int group = addElement(-1, kRoleGroup, "tilemap.edit", tilemapText("Edit"), editBarRect, 23, 0, 0, 0, 0);
  const bool selected = things ? !d.selectedThings.empty() : (!d.selection().empty() || d.floating);
  const bool clip = things ? thingClipboard().has : tileClipboard().has;
  // These strings must live until the elements are added, because the button table points into
  // them.
  const std::string undo = undoLabel(*this, false), redo = undoLabel(*this, true);
  struct Button {
    const char* id;
    const char* label;
    int action;
    bool enabled;
  };
  // The order ties three things together: the cut made by count, the gaps before entries 2 and 5,
  // and the actions 32 to 37 that drawEditBar turns into icons.
  const Button buttons[6] = {{"tilemap.undo", undo.c_str(), 32, !d.undoSteps.empty()},
                             {"tilemap.redo", redo.c_str(), 33, !d.redoSteps.empty()},
                             {"tilemap.cut", tilemapText("Cut"), 34, selected},
                             {"tilemap.copy", tilemapText("Copy"), 35, selected},
                             {"tilemap.paste", tilemapText("Paste"), 36, clip},
                             {"tilemap.delete", tilemapText("Delete"), 37, selected}};
  // The exact comparison holds because 92 was assigned as it stands, and the other possible widths
  // are 284 and 232.
  const int count = width == 92 ? 2 : things ? 6 : 5;
  float x = x0 + 2;
  for (int i = 0; i < count; ++i) {
    if (i == 2 || i == 5) x += 8;
    addElement(group, kRoleButton, buttons[i].id, buttons[i].label, {x, editBarRect.top, x + 44, editBarRect.bottom},
               23, buttons[i].action, 0, buttons[i].enabled ? 0u : uint32_t(kElementDisabled), 1);
    x += 44;
  }
}

void TilemapView::drawEditBar(CommandBuffer* list) {
  if (!(editBarRect.left < editBarRect.right)) return;
  Painter p(list, theme, measure, touch);
  const Rect& r = editBarRect;
  p.shadow(r.left, r.top, r.right, r.bottom, 12);
  p.panelFrame(r.left, r.top, r.right, r.bottom);
  // Indexed by command - 32, which the filter below keeps within 0 to 5. The order must match the
  // button table in layoutEditBar.
  static const unsigned kIcons[6] = {15, 16, 17, 18, 19, 13};
  // Below zero means that no button has been drawn yet, so no separator comes before the first.
  float previousRight = -1;
  for (const Element& e : elements) {
    if (e.group != 23 || e.kind != kRoleButton || e.command < 32 || e.command > 37) continue;
    const Rect& b = e.rect;
    const ElementState s = elementState(e);
    // Buttons in a group touch, so a distance above 4 shows one of the gaps of 8. The line goes in
    // its middle: edges at 98 and 106 put it at 102.
    if (previousRight >= 0 && b.left > previousRight + 4) {
      const float cx = std::floor((previousRight + b.left) / 2);
      list->rect(cx, r.top + 12, cx + 1, r.bottom - 12, 0, theme[kSeparator]);
    }
    if (s.pressed) list->rect(b.left + 2, b.top + 4, b.right - 2, b.bottom - 4, 8, theme[kFillPressed]);
    // Delete takes the danger colour while it can act; disabled, it is dimmed from the plain text
    // colour like the rest.
    const bool danger = e.command == 37 && !s.disabled;
    drawEditorIcon(list, kIcons[e.command - 32], (b.left + b.right) / 2, (b.top + b.bottom) / 2, 18,
                   dimIfDisabled(theme[danger ? kDanger : kText], s));
    if (s.focused) p.focusRing(b.left + 2, b.top + 4, b.right - 2, b.bottom - 4, 8);
    previousRight = b.right;
  }
}

}  // namespace klu::tilemap
