// The Another Style sheet's layout and drawing: a tile for each style with
// its preview on the art's backdrop colour, the badge of the style the file
// has, "Another" seed on the Generated tile, and the buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "project/art/art_settings.h"
#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "ui/icons/editor_icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_texts.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// Arranges and paints a card of style tiles, with StyleSheet carrying the results from one step to
// the next. layoutStyleSheet works out the columns, stores tile sizes, baselines and the card's
// rectangle, and adds the elements; drawStyleSheet then reads those values together with each
// element's rectangle and tag, so it depends on a finished layout. A tile's tag is its index in
// the sheet's list of styles, and the same index picks its preview texture. These command numbers
// tell the drawing loop which kind of element it has.
constexpr int kActionTile = 74, kActionAnother = 75, kActionCancel = 76, kActionApply = 77;

// The formatter takes its arguments as a begin and end pointer, so &arg and &arg + 1 describe a
// list of one. Layout uses the result as the dialog's label and drawing as the visible title.
std::string sheetTitle(const std::string& file) {
  const TextArg arg{"file", file};
  return formatText(spriteText("{file} from Another Style"), &arg, &arg + 1);
}

// The text, and so the button's width, changes with the chosen style, which is why choosing a
// style can alter the button rows and needs a new layout.
std::string applyLabel(int32_t style) {
  const TextArg arg{"style", styleLabel(unsigned(style))};
  return formatText(spriteText("Use {style}"), &arg, &arg + 1);
}

// Height of one line without spacing; the callers add their own 4 where they want it.
float lineOf(const Painter& p, FontSpec f) {
  const TextMetrics t = p.measureString(f, "Ag");
  return t.ascent + t.descent;
}

}  // namespace

void SpriteView::layoutStyleSheet() {
  StyleSheet& s = styleSheet;
  // Has to come before any addElement below, since it mutes whatever is in the list.
  muteElementsBehindSheet();
  const float row = uiMetrics(touch)[0];
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  Painter p(nullptr, theme, measure, touch);
  const float W = std::min(width - 32, touch ? 720.f : 640.f);
  const float x0 = std::floor((width - W) / 2), x1 = x0 + W, L = x0 + 20, R = x1 - 20, cw = R - L;
  const float a1 = p.measureString(role1, "Ag").ascent, a5 = p.measureString(role5, "Ag").ascent;
  const float line1 = lineOf(p, role1), line4 = lineOf(p, role4), line5 = lineOf(p, role5);
  const std::string title = sheetTitle(file), apply = applyLabel(s.chosenStyle);
  const float gap = touch ? 12 : 10, least = touch ? 72 : 56;
  const int n = int(s.styles.size());
  int columns = 1;
  float tileW = cw;
  // Tries the largest number of columns first and stops at the first whose tiles are wide enough.
  // Without touch, 5 styles in a width of 248 give 41.6 for five columns, 54.5 for four and 76 for
  // three, so three are used. If even two are too narrow, one column takes the full width.
  for (int c = n; c >= 2; --c) {
    const float w = (cw - float(c - 1) * gap) / float(c);
    if (w >= least) {
      columns = c;
      tileW = w;
      break;
    }
  }
  tileW = std::floor(tileW);
  s.tileWidth = tileW;
  // The tile has 6 of padding on either side, so the picture area is square until the cap: a tile
  // 76 wide gets 64, and one 200 wide gets 100 without touch.
  s.pictureHeight = std::min(tileW - 12, touch ? 120.f : 100.f);
  // Must leave room for what drawStyleSheet stacks in a tile: the inset, the picture, the label
  // line and the caption line.
  s.tileHeight = s.pictureHeight + 18 + line4 + 4 + line5 + 4;
  // Rounds up, so 5 tiles in 3 columns take (5 + 3 - 1) / 3 = 2 rows.
  const int rows = (n + columns - 1) / columns;
  const float applyW = std::ceil(p.buttonWidth(0, apply.c_str(), false, false));
  const float cancelW = std::ceil(p.buttonWidth(1, spriteText("Cancel"), false, false));
  const bool oneRow = cw >= applyW + 8 + cancelW;
  // Measures with add false and places with add true. Everything that moves y must run in both
  // cases, otherwise the measured height and the real one would differ.
  auto pass = [&](float top, bool add) -> float {
    int sheet = -1;
    if (add)
      sheet = addElement(-1, kRoleDialog, "sprite.style", title.c_str(), s.rect, kSheetGroup, 0, 0, kElementModal, false);
    float y = top + 20;
    s.titleBaseline = y + a1;
    y += line1 + 4;
    s.subtitleBaseline = y + a5;
    y += line5 + 4 + 4;
    // 0 stands for no warning and is what drawStyleSheet tests. A real baseline is always above 0,
    // because y starts 20 below the top.
    s.warningBaseline = 0;
    if (s.hasChanges) {
      s.warningBaseline = y + a5;
      y += line5 + 4 + 4;
    }
    s.gridTop = y + 8;
    // While measuring, the loop is skipped altogether; the grid's height comes from rows and
    // tileHeight alone.
    for (int i = 0; add && i < n; ++i) {
      const float tx = L + float(i % columns) * (tileW + gap), ty = s.gridTop + float(i / columns) * (s.tileHeight + gap);
      const unsigned style = s.styles[size_t(i)];
      const bool chosen = int32_t(style) == s.chosenStyle;
      const std::string id = std::string("sprite.style.") + art::styleId(style);
      addElement(sheet, 9, id.c_str(), styleLabel(style), {tx, ty, tx + tileW, ty + s.tileHeight}, kSheetGroup,
                 kActionTile, i, chosen ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
      if (style == art::kStyleGenerated) {
        // The button sits inside the tile's bottom right corner, 6 in from both edges, and carries
        // the tile's own index as its tag.
        const float side = touch ? 36 : 22, bx = tx + tileW - 6, by = ty + s.tileHeight - 6;
        addElement(sheet, kRoleButton, "sprite.style.another", spriteText("Another"), {bx - side, by - side, bx, by},
                   kSheetGroup, kActionAnother, i, 0);
      }
    }
    // The product counts a gap after the last row as well, so one is taken off: 2 rows of 120 with
    // a gap of 10 give 260 - 10 = 250, then 12 of space.
    y = s.gridTop + float(rows) * (s.tileHeight + gap) - gap + 12;
    s.paletteBaseline = y + a5;
    y += line5 + 4 + 12;
    // Applying the style the file already has would change nothing, except for Generated, where
    // another seed can give another picture.
    const bool disabled = s.chosenStyle == s.currentStyle && s.chosenStyle != int32_t(art::kStyleGenerated);
    if (oneRow) {
      if (add) {
        addElement(sheet, kRoleButton, "sprite.style.apply", apply.c_str(), {R - applyW, y, R, y + row}, kSheetGroup,
                   kActionApply, 0, disabled ? uint32_t(kElementDisabled) : 0u);
        addElement(sheet, kRoleButton, "sprite.style.cancel", spriteText("Cancel"),
                   {R - applyW - 8 - cancelW, y, R - applyW - 8, y + row}, kSheetGroup, kActionCancel, 0, 0);
      }
    } else {
      // Too narrow for both buttons side by side: each takes the full width, with Cancel below. y
      // moves down a row outside the add test so that the measured height includes both.
      if (add)
        addElement(sheet, kRoleButton, "sprite.style.apply", apply.c_str(), {L, y, R, y + row}, kSheetGroup,
                   kActionApply, 0, disabled ? uint32_t(kElementDisabled) : 0u);
      y += row + 8;
      if (add)
        addElement(sheet, kRoleButton, "sprite.style.cancel", spriteText("Cancel"), {L, y, R, y + row}, kSheetGroup,
                   kActionCancel, 0, 0);
    }
    return y + row + 20 - top;
  };
  const float T = pass(0, false);
  const float top = std::max(16.f, std::floor((height - T) / 2));
  // The second pass hands this rectangle to the dialog element, so it is set between the two.
  s.rect = {x0, top, x1, top + T};
  pass(top, true);
}

void SpriteView::drawStyleSheet() {
  const StyleSheet& s = styleSheet;
  // The preview pixels are not in the key themselves; previewGeneration stands for them and has to
  // rise whenever a preview is replaced.
  const uint64_t key = redrawKey(stateKey(kSheetGroup), lastLayoutKey, width, height, dark, s.chosenStyle, s.seed,
                                 s.previewGeneration);
  CommandBuffer* list = sheetLayer(key, s.rect, 0x00000059u, 0x00000080u);
  if (!list) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch), strong = uiStrongFont(touch);
  const float L = s.rect.left + 20, R = s.rect.right - 20, cw = R - L, line5 = lineOf(p, role5);
  // One buffer serves every ellipsize call, so each result must be passed to p.text before the
  // next call overwrites it.
  char cut[1024];
  const TextArg fileArg{"file", file};
  p.text(L, s.titleBaseline, role1, 0, ellipsize(p, role1, sheetTitle(file).c_str(), cw, cut, sizeof cut), theme[kText]);
  const std::string subtitle =
      formatText(spriteText("Only {file} is made again. The rest of the project stays as it is."), &fileArg, &fileArg + 1);
  p.text(L, s.subtitleBaseline, role5, 0, ellipsize(p, role5, subtitle.c_str(), cw, cut, sizeof cut),
         theme[kTextSecondary]);
  if (s.warningBaseline > 0) {
    drawEditorIcon(list, 19, L + 6, s.warningBaseline - 4, 12, theme[kWarning]);
    const std::string warning = formatText(
        spriteText("{file} has your changes. They will be replaced; Undo brings them back."), &fileArg, &fileArg + 1);
    // The text starts 20 further right to clear the icon, and loses the same 20 from its width.
    p.text(L + 20, s.warningBaseline, role5, 0, ellipsize(p, role5, warning.c_str(), cw - 20, cut, sizeof cut),
           theme[kText]);
  }
  art::ArtSettings art;
  // Without a session or art settings, the palette falls back to "kelto16" and the role backdrop
  // to a fixed colour, so the slot read from the default art object below is then never used.
  const bool hasArt = session && session->artSettings(art);
  const uint32_t* ownColours = art::paletteColours(hasArt ? art.palette.c_str() : "kelto16");
  const uint32_t* keltoColours = art::paletteColours("kelto16");
  const uint8_t rolesBackdrop = art.roles.backdropSlot();
  for (const Element& e : elements) {
    if (e.group != kSheetGroup) continue;
    const ElementState st = elementState(e);
    const Rect& r = e.rect;
    if (e.command == kActionTile) {
      // The tag indexes styles, so a tile that no longer matches the list is skipped rather than
      // read out of range.
      if (e.tag < 0 || size_t(e.tag) >= s.styles.size()) continue;
      const unsigned style = s.styles[size_t(e.tag)];
      const bool chosen = int32_t(style) == s.chosenStyle, current = int32_t(style) == s.currentStyle;
      if (chosen) {
        list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kAccentTint]);
        list->rectMarked(r.left, r.top, r.right, r.bottom, 8, theme[kAccent]);
      } else {
        if (st.hovered) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFillHover]);
        else if (st.pressed) list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
        list->rectMarked(r.left, r.top, r.right, r.bottom, 8, theme[kHairline]);
      }
      const float ax0 = r.left + 6, ay0 = r.top + 6, ax1 = r.right - 6, ay1 = ay0 + s.pictureHeight;
      // The backdrop the art shows its pictures on, in the project's palette.
      const bool keltoOnly = style == art::kStyleOneBit || style == art::kStylePlaceholders;
      // The 1-bit and placeholder styles have fixed slots in the kelto16 colours, whatever the
      // project's palette; the others use the slot from the project's roles.
      const uint8_t slot = style == art::kStyleOneBit ? 5 : style == art::kStylePlaceholders ? 1 : rolesBackdrop;
      const uint32_t backdrop =
          keltoOnly ? keltoColours[slot] : hasArt ? ownColours[slot] : 0x9CC7E8u;
      // The palette value moves up 8 bits and the low byte is filled: 0x9CC7E8 becomes 0x9CC7E8FF.
      list->rect(ax0, ay0, ax1, ay1, 4, backdrop << 8 | 0xFF);
      if (s.previewWidth > 0 && s.previewHeight > 0) {
        // Whole-number scaling keeps the pixels even. In a 100 × 100 area, 8 are kept free, so a
        // 16 × 16 preview has 92 / 16 = 5.75 and is drawn 5 times as large, at 80 × 80. The factor
        // never drops below 1.
        const float k = std::max(1.f, std::floor(std::min((ax1 - ax0 - 8) / float(s.previewWidth),
                                                          (ay1 - ay0 - 8) / float(s.previewHeight))));
        const float dw = float(s.previewWidth) * k, dh = float(s.previewHeight) * k;
        // Rounded down so that the picture starts on a whole unit when the space left over is odd.
        const float px = std::floor((ax0 + ax1 - dw) / 2), py = std::floor((ay0 + ay1 - dh) / 2);
        list->image(px, py, px + dw, py + dh, kTextureStyleBase + unsigned(e.tag));
      }
      const char* label = styleLabel(style);
      // The strong font is used only if the whole label fits; otherwise the regular one is tried,
      // and ellipsize shortens that if need be.
      const bool fits = p.measureString(strong, label).width <= ax1 - ax0;
      const FontSpec labelFont = fits ? strong : role4;
      const float baseline = ay1 + 6 + p.measureString(labelFont, "Ag").ascent;
      const uint32_t ink = chosen ? theme[kAccentInk] : theme[kText];
      p.text(ax0, baseline, labelFont, 0, ellipsize(p, labelFont, label, ax1 - ax0, cut, sizeof cut), ink);
      // Measures the full label, not the shortened one. A label that had to be cut therefore ends
      // beyond ax1, and the badge test below fails.
      const float labelEnd = ax0 + p.measureString(labelFont, label).width;
      const char* now = spriteText("Now");
      const float badgeW = p.measureString(role5, now).width + 10;
      // The badge is left out when space is short: in a width of 100, a label of 60 and a badge of
      // 30 need 96 and fit, while a label of 65 needs 101. The caption still marks the current
      // style.
      if (current && labelEnd + 6 + badgeW <= ax1) {
        list->rect(labelEnd + 6, baseline - 11, labelEnd + 6 + badgeW, baseline + 3, 7, theme[kFill]);
        p.text(labelEnd + 11, baseline, role5, 0, now, theme[kText]);
      }
      std::string caption;
      // Tested before the styles, so a current Generated tile says this instead of showing its
      // seed.
      if (current) {
        caption = spriteText("The style it has");
      } else if (style == art::kStylePixel) {
        caption = spriteText("The house art");
      } else if (style == art::kStyleGenerated) {
        const TextArg seedArg{"seed", std::to_string(s.seed)};
        caption = formatText(spriteText("Seed {seed}"), &seedArg, &seedArg + 1);
      } else if (style == art::kStyleOneBit) {
        caption = spriteText("Ink and paper");
      } else if (style == art::kStyleFlat) {
        caption = spriteText("Shapes");
      } else {
        caption = spriteText("Labelled blocks");
      }
      const float captionWidth = ax1 - ax0 - (style == art::kStyleGenerated ? 28 : 0);
      p.text(ax0, baseline + line5 + 4, role5, 0, ellipsize(p, role5, caption.c_str(), captionWidth, cut, sizeof cut),
             chosen ? theme[kAccentInk] : theme[kTextSecondary]);
      if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
    } else if (e.command == kActionAnother) {
      p.button(r.left, r.top, r.right, r.bottom, 4, nullptr, 23, st, false);
    } else if (e.command == kActionCancel) {
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, st, false);
    } else if (e.command == kActionApply) {
      // Layout stores no position for this line, so it is placed from the Apply button, which is
      // in the topmost button row in either arrangement.
      list->rect(L, r.top - 6, R, r.top - 5, 0, theme[kSeparator]);
      p.button(r.left, r.top, r.right, r.bottom, 0, elements.text(e.label), 0, st, false);
    }
  }
  const Palette* palette = findPalette(hasArt ? art.palette.c_str() : "kelto16");
  const TextArg paletteArg{"palette", spriteText(palette->name)};
  const std::string paletteLine = formatText(
      spriteText("Drawn in {palette}, the palette the project's art was made in."), &paletteArg, &paletteArg + 1);
  p.text(L, s.paletteBaseline, role5, 0, ellipsize(p, role5, paletteLine.c_str(), cw, cut, sizeof cut),
         theme[kTextSecondary]);
}

}  // namespace klu::sprite
