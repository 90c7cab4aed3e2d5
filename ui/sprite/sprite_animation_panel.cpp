// The Animation strip along the bottom of the sprite pane: chips for the
// whole sheet and each animation, New Animation, Add to Animation, the
// playback controls, and the current animation's frames with Add Frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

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

// Formats the rate through the translated template into a fixed buffer and returns a copy. Layout
// uses the one result both to size the button and to fill in its value.
std::string fpsText(int fps) {
  char text[16];
  const L10nArg a{"fps", true, "", fps};
  l10n_format(text, sizeof text, spriteText("{fps} fps"), &a, 1);
  return text;
}

// Yields null both for the whole sheet, which is a negative index, and for an index past the end,
// so callers need a single test. The pointer leads into the document's own vector and is good only
// until that vector changes.
const SpriteAnimation* currentOf(const SpriteDocument& d) {
  return d.currentAnimation >= 0 && size_t(d.currentAnimation) < d.animations.size()
             ? &d.animations[size_t(d.currentAnimation)]
             : nullptr;
}

}  // namespace

// Lays out the strip as elements of group 23 and sets animationTitleShown, animationTwoRows,
// clipRowEnd and frameStripEnd for drawAnimationPanel to read. Chips run from the left and
// playback controls from the right, so the texts are measured first to see whether both fit in one
// row.
void SpriteView::layoutAnimationPanel() {
  const SpriteDocument& d = document;
  const SpriteAnimation* current = currentOf(d);
  const Rect& panel = bottomPanel;
  const float m0 = uiMetrics(touch)[0], m1 = uiMetrics(touch)[1], q = touch ? 28 : 20;
  // The painter has no command list because it serves here only to measure text.
  Painter p(nullptr, theme, measure, touch);
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch), strong = uiStrongFont(touch);
  const int section = addElement(-1, kRoleGroup, "sprite.animation", spriteText("Animation"), panel, 23, 0, 0, 0, false);
  // With no animation the button still shows 12 fps, which gives it a width to be laid out by.
  const std::string fps = fpsText(current ? current->fps : 12);
  const float f = p.measureString(role5, fps.c_str()).width + q;
  const float a = p.measureString(strong, spriteText("Animation")).width;
  const float s = p.measureString(role4, spriteText("Sheet")).width;
  std::vector<float> names;
  float chips = s + q + 4 + m0;
  for (const SpriteAnimation& an : d.animations) {
    names.push_back(p.measureString(role4, an.name.c_str()).width);
    chips += names.back() + q + 4;
  }
  const float right = panel.right - 12;
  // This is the left edge of Play in the one-row layout: three square buttons, the fps button and
  // gaps of 4, 6 and 6, counted back from the right margin. The same gaps appear again where the
  // buttons are placed, so both must change together.
  const float C = right - (3 * m0 + 4 + 6 + f + 6);
  const float W = a + 24 + chips + 8;
  // Space is given up in stages. With chips = 300 and a = 70, W is 402: at C = 500 the title is
  // shown, at C = 350 it goes, and at C = 310, below 300 + 20, the controls move down beside the
  // frames.
  animationTitleShown = W <= C;
  animationTwoRows = C < chips + 20 && C < W;
  const float limit = animationTwoRows ? right : C - 8;
  float x = animationTitleShown ? a + 24 : 12;
  const float t = panel.top + 4, tb = t + m0;
  addElement(section, 11, "sprite.clip.sheet", spriteText("Whole Sheet"), {x, t, x + s + q, tb}, 23, 25, 0,
             d.currentAnimation < 0 ? uint32_t(kElementSelected) : 0u);
  x += s + q + 4;
  for (size_t i = 0; i < d.animations.size(); ++i) {
    const float w = names[i] + q;
    const bool isCurrent = int32_t(i) == d.currentAnimation;
    // Skips a chip that would leave no room for New Animation after it, but keeps the current one
    // whatever its width. The loop goes on, so a later chip that is narrower or current still gets
    // its place. The tag is the document index, so it stays right after a skip.
    if (x + w + 4 + m0 > limit && !isCurrent) continue;
    char id[32];
    std::snprintf(id, sizeof id, "sprite.clip.%u", unsigned(i));
    addElement(section, 11, id, d.animations[i].name.c_str(), {x, t, x + w, tb}, 23, 26, int(i),
               isCurrent ? uint32_t(kElementSelected) : 0u);
    x += w + 4;
  }
  addElement(section, kRoleButton, "sprite.clip.add", spriteText("New Animation"), {x, t, x + m0, tb}, 23, 27, 0, 0);
  x += m0 + 8;
  // Offered only when there are picked tiles and an animation to take them, and left out when it
  // would cross the limit.
  if (current && !selectedTiles.empty()) {
    const float w = std::ceil(p.buttonWidth(1, spriteText("Add to Animation"), true, false));
    if (x + w <= limit) {
      const float top = t + (m0 - m1) / 2;
      addElement(section, kRoleButton, "sprite.addTiles", spriteText("Add to Animation"), {x, top, x + w, top + m1}, 23,
                 48, 0, 0);
      x += w + 8;
    }
  }
  // Takes back the trailing 8-pixel gap, leaving the right edge of the last control in the row.
  clipRowEnd = x - 8;
  const float c = touch ? 52 : 36, F = panel.top + 4 + m0 + 8;
  // In two rows the controls are centred on the height of the frame cells: with c = 36 and m0 = 24
  // they start 6 below F.
  const float top = animationTwoRows ? std::round((c - m0) / 2 + F) : t, bottom = top + m0;
  const bool noFrame = !current || d.currentFrameRect().empty();
  addElement(section, 8, "sprite.isolate", spriteText("Isolate Frame"), {right - m0, top, right, bottom}, 23, 49, 0,
             kElementToggle | (isolateFrame ? uint32_t(kElementChecked) : 0u) | (noFrame ? uint32_t(kElementDisabled) : 0u));
  const float onionRight = right - m0 - 4;
  addElement(section, 8, "sprite.onion", spriteText("Onion Skin"), {onionRight - m0, top, onionRight, bottom}, 23, 30,
             0, kElementToggle | (d.onionSkin ? uint32_t(kElementChecked) : 0u) | (current ? 0u : uint32_t(kElementDisabled)));
  const float fpsRight = onionRight - m0 - 6;
  int e = addElement(section, kRoleButton, "sprite.fps", spriteText("Frames per Second"),
                     {fpsRight - f, top, fpsRight, bottom}, 23, 29, 0, current ? 8 : 8 | kElementDisabled);
  elements.setText(e, fps.c_str());
  const float playRight = fpsRight - f - 6;
  // Playing needs at least two frames.
  addElement(section, kRoleButton, "sprite.play", spriteText(d.playing ? "Pause" : "Play"),
             {playRight - m0, top, playRight, bottom}, 23, 28, 0,
             current && current->tiles.size() >= 2 ? 0u : uint32_t(kElementDisabled));
  // Set before the early return, since the hint drawn for the whole sheet takes its width from it
  // too.
  frameStripEnd = animationTwoRows ? playRight - m0 - 12 : right;
  if (!current) return;
  x = 12;
  for (size_t i = 0; i < current->tiles.size(); ++i) {
    // Stops while there is still room for Add Frame. With c = 36 and the strip ending at 300,
    // frames start at 12, 54 and so on up to 222, and Add Frame takes exactly 264 to 300.
    if (x + c > frameStripEnd - c - 6) break;
    char id[32], label[48];
    std::snprintf(id, sizeof id, "sprite.frame.%u", unsigned(i));
    const L10nArg arg{"frame", true, "", int64_t(i) + 1};
    l10n_format(label, sizeof label, spriteText("Frame {frame}"), &arg, 1);
    addElement(section, 9, id, label, {x, F, x + c, F + c}, 23, 31, int(i),
               int32_t(i) == d.currentFrame ? uint32_t(kElementSelected) : 0u);
    x += c + 6;
  }
  addElement(section, kRoleButton, "sprite.frame.add", spriteText("Add Frame"), {x, F, x + c, F + c}, 23, 32, 0, 0);
}

void SpriteView::drawAnimationPanel() {
  const Rect& panel = bottomPanel;
  if (panel.right <= panel.left || panel.bottom <= panel.top) return;
  // The retained list is recorded again only when this key changes, so a state that alters the
  // look must reach stateKey or lastLayoutKey.
  const uint64_t key = hashValue(stateKey(23), lastLayoutKey);
  bool fresh = false;
  CommandBuffer* list = layer(23, key, 0, &panel, &fresh);
  if (!fresh) return;
  const SpriteDocument& d = document;
  const SpriteAnimation* current = currentOf(d);
  Painter p(list, theme, measure, touch);
  const float m0 = uiMetrics(touch)[0], iconSize = uiMetrics(touch)[2];
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch), role7 = uiFont(7, touch),
                 strong = uiStrongFont(touch);
  list->rect(panel.left, panel.top, panel.right, panel.bottom, 0, theme[kSurface]);
  list->rect(panel.left, panel.top, panel.right, panel.top + 1, 0, theme[kSeparator]);
  const float rowTop = panel.top + 4, rowBottom = rowTop + m0;
  if (animationTitleShown) {
    p.text(12, p.centredBaseline(strong, rowTop, rowBottom), strong, 0, spriteText("Animation"), theme[kTextSecondary]);
  }
  bool drewFrame = false;
  float playLeft = panel.right - 12;
  // Draws into the rectangles that layout stored, matched by command number, so a new command
  // needs a case here as well as an element there.
  for (const Element& e : elements) {
    if (e.group != 23) continue;
    const ElementState s = elementState(e);
    const Rect& b = e.rect;
    const float cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    switch (e.command) {
      case 25:
      case 26: {
        if (s.selected) {
          list->rect(b.left, b.top + 2, b.right, b.bottom - 2, 8, theme[kSegmentSelected]);
          list->rectMarked(b.left, b.top + 2, b.right, b.bottom - 2, 8, theme[kHairline]);
        } else if (s.hovered || s.pressed) {
          list->rect(b.left, b.top + 2, b.right, b.bottom - 2, 8, theme[s.pressed ? kFillHover : kFill]);
        }
        // The element is labelled Whole Sheet, but the chip shows the shorter Sheet, which is the
        // word layout measured.
        const char* text = e.command == 25 ? spriteText("Sheet") : elements.text(e.label);
        const FontSpec font = s.selected ? strong : role4;
        p.text(cx, p.centredBaseline(font, b.top, b.bottom), font, kDrawCentreX, text,
               theme[s.selected ? kText : kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top + 2, b.right, b.bottom - 2, 8);
        break;
      }
      case 27:
        p.button(b.left, b.top, b.right, b.bottom, 4, "", 14, s, false);
        break;
      case 28:
        p.button(b.left, b.top, b.right, b.bottom, 4, "", d.playing ? 28 : 1, s, false);
        playLeft = b.left;
        break;
      case 29: {
        const float h = b.height() - 6;
        list->rect(b.left, b.top + 3, b.right, b.bottom - 3, h / 2, theme[s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill]);
        p.text(cx, p.centredBaseline(role5, b.top, b.bottom), role5, kDrawCentreX, elements.text(e.valueText),
               dimIfDisabled(theme[kText], s));
        if (s.focused) p.focusRing(b.left, b.top + 3, b.right, b.bottom - 3, h / 2);
        break;
      }
      case 30:
        p.button(b.left, b.top, b.right, b.bottom, 4, "", 0, s, false);
        // The icon is drawn apart from the button so that its colour can follow the checked flag.
        drawEditorIcon(list, 9, cx, cy, iconSize,
                       dimIfDisabled(theme[(e.flags & kElementChecked) ? kAccentInk : kText], s));
        break;
      case 31: {
        // The tag was stored at layout time, so it is checked against the frames the animation has
        // now.
        if (!current || e.tag < 0 || size_t(e.tag) >= current->tiles.size()) break;
        // The checker goes first so that it shows through transparent pixels; the white colour
        // leaves the image's own colours as they are.
        drawChecker(list, theme, b.left, b.top, b.right, b.bottom, b.width() / 4);
        list->image(b.left, b.top, b.right, b.bottom, kTextureCellBase + uint32_t(current->tiles[size_t(e.tag)]))
            ->colour = 0xFFFFFFFFu;
        if (s.selected) {
          // Two nested outlines, 2 and 1 pixels out, make a thicker ring that stays within the
          // 6-pixel gap between cells.
          list->rectMarked(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2, 6, theme[kAccent]);
          list->rectMarked(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, 5, theme[kAccent]);
        } else {
          list->rectMarked(b.left, b.top, b.right, b.bottom, 4, theme[s.hovered ? kTextTertiary : kHairline]);
        }
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        drewFrame = true;
        break;
      }
      case 32:
        list->rect(b.left, b.top, b.right, b.bottom, 4, theme[s.pressed ? kFillPressed : s.hovered ? kFillHover : kFill]);
        drawIcon(list, 14, cx, cy, iconSize, theme[kTextSecondary]);
        if (s.focused) p.focusRing(b.left, b.top, b.right, b.bottom, 4);
        break;
      case 48:
        p.button(b.left, b.top, b.right, b.bottom, 1, spriteText("Add to Animation"), 14, s, false);
        break;
      case 49: {
        p.button(b.left, b.top, b.right, b.bottom, 4, "", 0, s, false);
        const uint32_t colour = dimIfDisabled(theme[(e.flags & kElementChecked) ? kAccentInk : kText], s);
        const float half = 0.5f * iconSize, inner = 0.45f * half;
        list->rectMarked(cx - half, cy - half, cx + half, cy + half, 2, colour);
        list->rect(cx - inner, cy - inner, cx + inner, cy + inner, 1, colour);
        break;
      }
      default:
        break;
    }
  }
  if (current) {
    const std::string code = "animation=\"" + current->name + "\"";
    const float w = p.measureString(role7, code.c_str()).width;
    // In two rows the controls have left this row, so the text may reach the right margin;
    // otherwise it ends 10 short of Play. With Play at 500 and a width of 120 it spans 370 to 490,
    // and is drawn only if clipRowEnd is at most 360.
    const float right = animationTwoRows ? panel.right - 12 : playLeft - 10;
    if (right - w >= clipRowEnd + 10) {
      p.text(right, p.centredBaseline(role7, rowTop, rowBottom), role7, kDrawAlignRight, code.c_str(),
             theme[kTextSecondary]);
    }
  }
  if (!drewFrame) {
    // Starts to the right of Add Frame, which sits at 12 when there are no frames: 12 + 36 + 12
    // gives 60, and 12 + 52 + 12 gives 76 on touch.
    const float x = current ? (touch ? 76 : 60) : 12;
    const char* hint = current ? spriteText("No frames yet: + adds the next tile of the grid.")
                               : spriteText("The whole sheet. Pick an animation, or + to make one from the grid's tiles.");
    CanvasView::drawStatus(list, x, rowBottom + 12, frameStripEnd - x, 5, hint, theme[kTextTertiary],
                           panel.bottom - 6 - rowBottom - 12);
  }
}

}  // namespace klu::sprite
