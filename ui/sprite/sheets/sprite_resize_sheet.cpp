// The Resize Image sheet of the sprite pane: width and height typed or
// picked from presets, an aspect lock, Canvas with its anchor or Scale, and
// Resize handing the request to the document as one undoable change.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/l10n/l10n.h"
#include "ui/icons/editor_icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/sprite/redraw_key.h"

namespace klu::sprite {

namespace {

// Edits a requested size in resizeSheet and resizes the document only once applyResize runs.
// Opening copies the document's size into the sheet; actions and setResizeSize change that copy
// and set redraw and relayout. layoutResizeSheet then stores positions and adds elements, and
// drawResizeSheet paints from both, so layout has to come first. The command numbers 40 to 47 join
// layout, actions and drawing, so changing one means changing it in each. The helpers that mute
// elements, draw the card and route input hold no resize state, and the style sheet's layout and
// drawing use the first two.
constexpr int32_t kMaxSide = 1024;
// Presets are squares: choosing 64 sets both width and height to 64.
constexpr int32_t kPresets[6] = {8, 16, 32, 64, 128, 256};

// The suffix completes an element id and is used untranslated, while the label goes through
// spriteText before it is shown.
struct AnchorName {
  const char* suffix;
  const char* label;
};
// Row by row, left to right. The index is the element's tag, the value kept in anchor and the
// argument to document.resize, so the order must not change. Index 5 is row 1, column 2: Right.
constexpr AnchorName kAnchors[9] = {{"top-left", "Top Left"},       {"top", "Top"},
                                    {"top-right", "Top Right"},     {"left", "Left"},
                                    {"centre", "Centre"},           {"right", "Right"},
                                    {"bottom-left", "Bottom Left"}, {"bottom", "Bottom"},
                                    {"bottom-right", "Bottom Right"}};

// Takes 64 bits so that a wide value is limited before it is narrowed: 0 becomes 1 and 5000
// becomes 1024.
int32_t clampSide(int64_t v) { return int32_t(std::min<int64_t>(std::max<int64_t>(v, 1), kMaxSide)); }

// other × num / den in 64 bits, capped at the largest side, never 0.
int32_t proportional(int32_t other, int32_t num, int32_t den) {
  // The division drops the fraction, so 33 × 16 / 32 gives 16, and 3 × 16 / 64 gives 0, which the
  // next line lifts to 1. den must not be 0; the callers test both document sides before they get
  // here.
  const uint64_t v = uint64_t(uint32_t(other)) * uint64_t(uint32_t(num)) / uint64_t(uint32_t(den));
  return v == 0 ? 1 : int32_t(std::min<uint64_t>(v, kMaxSide));
}

// The index is the scaleMode value, 0 or 1. The words are keys that layout and drawing each pass
// through spriteText.
const char* const kModeLabels[2] = {"Canvas", "Scale"};

}  // namespace

// Decides both whether the Resize button is enabled and whether applyResize goes ahead. Only a
// different size counts: a new mode or anchor at the same size leaves it false.
bool SpriteView::resizeApplies() const {
  const ResizeSheet& s = resizeSheet;
  return s.width >= 1 && s.width <= kMaxSide && s.height >= 1 && s.height <= kMaxSide &&
         (s.width != document.width || s.height != document.height);
}

// Does nothing while editing() holds. Floating pixels are dropped before the size is read, and
// assigning a new ResizeSheet puts mode, anchor and lock back to their defaults, so nothing
// carries over from the last time.
void SpriteView::openResizeSheet() {
  if (editing()) return;
  if (document.floating.pixels) document.dropFloating();
  closeExportSheet();
  ResizeSheet& s = resizeSheet;
  s = ResizeSheet{};
  s.open = true;
  s.width = document.width;
  s.height = document.height;
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::closeResizeSheet() {
  if (!resizeSheet.open) return;
  resizeSheet.open = false;
  // Only this sheet's own two purposes are cleared, so a text input opened for something else
  // keeps its purpose.
  if (textInputPurpose == kTextResizeWidth || textInputPurpose == kTextResizeHeight) textInputPurpose = kTextNone;
  focusId = 0;
  redraw = relayout = 1;
}

// Both sides are clamped first; with the lock on, the side that was not edited is then worked out
// again from the document's proportions, not from the sheet's previous values. For a 32 × 16
// document, width 100 gives height 50. Height 1000 would need width 2000, which is capped at 1024,
// so at the limit the proportion is no longer exact.
void SpriteView::setResizeSize(int w, int h, bool widthEdited) {
  ResizeSheet& s = resizeSheet;
  s.width = clampSide(w);
  s.height = clampSide(h);
  const int32_t W = document.width, H = document.height;
  if (s.lockAspect && W > 0 && H > 0) {
    if (widthEdited) {
      s.height = proportional(s.width, H, W);
    } else {
      s.width = proportional(s.height, W, H);
    }
  }
  redraw = relayout = 1;
  changed();
}

// Accepts a whole decimal number with nothing after it: "64" passes, "64px" and "" fail and leave
// out untouched. Large values are limited rather than refused, so 300000 yields 4096; the range is
// wider than a valid side, and setResizeSize clamps it further.
bool parseResizeNumber(const std::string& text, int* out) {
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(begin, &end, 10);
  if (end == begin || *end != '\0' || !std::isdigit(static_cast<unsigned char>(end[-1]))) return false;
  *out = int(std::min<long long>(std::max<long long>(v, -4096), 4096));
  return true;
}

void SpriteView::applyResize() {
  // Return reaches this method through sheetInput without going by the button's disabled flag, so
  // the test has to be repeated here. When it fails the sheet stays open.
  if (!resizeApplies()) return;
  const ResizeSheet s = resizeSheet;
  const bool resized = document.resize(s.width, s.height, s.scaleMode, s.anchor);
  closeResizeSheet();
  if (resized) zoom = 0;
  changed();
}

// Returns true when the action belonged to this sheet. Cancel and Resize return early because
// their methods ask for any redraw themselves; the choices that break out of the switch share the
// redraw and relayout at the end.
bool SpriteView::onResizeSheetAction(const Element& el) {
  ResizeSheet& s = resizeSheet;
  if (!s.open) return false;
  const float m = uiMetrics(touch)[0];
  switch (el.command) {
    case 40:
    case 41: {
      const bool w = el.command == 40;
      const std::string value = std::to_string(w ? s.width : s.height);
      // The input box is at least 64 wide even when layout has shrunk the field: a field from 100
      // to 144 gets a box from 100 to 164.
      const Rect r{el.rect.left, el.rect.top, std::max(el.rect.right, el.rect.left + 64), el.rect.top + m};
      askText(w ? kTextResizeWidth : kTextResizeHeight, 0, r, value.c_str(), spriteText(w ? "Width" : "Height"));
      redraw = 1;
      return true;
    }
    case 42:
      s.lockAspect = !s.lockAspect;
      // Turning the lock on keeps the width and recalculates the height. With a 32 × 16 document
      // and 64 × 64 in the fields, the height becomes 32.
      if (s.lockAspect) {
        s.width = clampSide(s.width);
        s.height = clampSide(s.height);
        if (document.width > 0 && document.height > 0) s.height = proportional(s.width, document.height, document.width);
      }
      break;
    case 43:
      s.width = s.height = clampSide(el.tag);
      break;
    case 44:
      s.scaleMode = el.tag == 1 ? 1 : 0;
      break;
    case 45:
      // Other tags are ignored, which keeps anchor a valid index into kAnchors.
      if (el.tag >= 0 && el.tag <= 8) s.anchor = uint8_t(el.tag);
      break;
    case 46:
      closeResizeSheet();
      return true;
    case 47:
      applyResize();
      return true;
    default:
      return false;
  }
  redraw = relayout = 1;
  return true;
}

// Keeps input from reaching the view behind an open sheet. Scrolling, zooming, secondary and long
// presses are always taken; a pointer press is taken only when it hits no element.
bool SpriteView::sheetSwallows(const KLUEvent* e) {
  switch (e->type) {
    case kEventScroll:
    case kEventZoom:
    case kEventSecondaryPress:
    case kEventLongPress:
      return true;
    case kEventPointerDown:
      // The || is evaluated before the ?:, so either touch test gives a slack of 6, otherwise 0.
      return elements.hitTest(e->x, e->y, scrollY, touchNow() || touch ? 6 : 0) < 0;
    default:
      return false;
  }
}

// Shared key handling: the caller passes its Cancel command and its two methods. Swallowed events
// stop here, and whatever is neither Return nor Escape goes on to View::onInput.
bool SpriteView::sheetInput(const KLUEvent* e, int cancelAction, void (SpriteView::*apply)(),
                            void (SpriteView::*close)()) {
  if (sheetSwallows(e)) return true;
  if (e->type != kEventKeyDown || (e->keyCode != kKeyReturn && e->keyCode != kKeyEscape)) return View::onInput(e);
  // No focus, or a focused id that is not found, gives -1 and counts as not being on Cancel.
  // Return therefore applies unless Cancel itself has the focus, and Escape always closes.
  const int f = focusId ? elements.indexOf(focusId) : -1;
  const bool onCancel = f >= 0 && elements[uint32_t(f)].command == cancelAction;
  (this->*(e->keyCode == kKeyReturn && !onCancel ? apply : close))();
  return true;
}

bool SpriteView::onResizeSheetInput(const KLUEvent* e) {
  // 46 must stay the command that layoutResizeSheet gives to Cancel.
  return sheetInput(e, 46, &SpriteView::applyResize, &SpriteView::closeResizeSheet);
}

// Clears the actions of every element present at the time of the call. A sheet must call it before
// adding its own elements, or those would be muted too.
void SpriteView::muteElementsBehindSheet() {
  for (uint32_t i = 0; i < elements.count(); ++i) elements[i].actions = 0;
}

// Runs the same pass twice: once at top 0 to learn the height, then at the centred position to add
// the elements. Baselines and tops written by the first run are overwritten by the second.
void SpriteView::layoutResizeSheet() {
  ResizeSheet& s = resizeSheet;
  muteElementsBehindSheet();
  const float* m = uiMetrics(touch);
  const float row = m[0];
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  Painter p(nullptr, theme, measure, touch);
  // Leaves at least 16 on either side. A touch view 400 wide gives a card of 368 starting at 16,
  // with contents from 36 to 364.
  const float W = std::min(width - 32, touch ? 420.f : 360.f);
  const float x0 = std::floor((width - W) / 2), x1 = x0 + W;
  const float L = x0 + 20, R = x1 - 20;
  const TextMetrics t1 = p.measureString(role1, "Ag"), t5 = p.measureString(role5, "Ag"), t4 = p.measureString(role4, "Ag");
  const float line5 = t5.ascent + t5.descent + 4;
  const char* modeLabels[2] = {spriteText(kModeLabels[0]), spriteText(kModeLabels[1])};
  const char* descriptionText = s.scaleMode == 1
                                    ? spriteText("Scale pixel art using nearest-neighbor (no blending).")
                                    : spriteText("Place existing pixels at anchor position. New area is transparent.");
  // Wrapped before the passes because the number of lines is part of the height they measure.
  s.description = wrapAndFit(p, role5, descriptionText, R - L, 8);
  char current[96];
  {
    const L10nArg args[2] = {{"width", true, "", document.width}, {"height", true, "", document.height}};
    l10n_format(current, sizeof current, spriteText("Current: {width} × {height}"), args, 2);
  }
  const bool enabled = resizeApplies();

  auto pass = [&](float top, bool add) -> float {
    int sheet = -1;
    // Gives -1 while measuring, which is why the setText calls below test the index first.
    auto put = [&](int kind, const char* id, const char* label, const Rect& r, int action, int arg, uint32_t flags,
                   bool interactive) {
      if (!add) return -1;
      return addElement(sheet, kind, id, label, r, kSheetGroup, action, arg, flags, interactive);
    };
    if (add) {
      sheet = addElement(-1, kRoleDialog, "sprite.resize", spriteText("Resize Image"), s.rect, kSheetGroup, 0, 0,
                         kElementModal, false);
    }
    float y = top + 20;
    s.titleBaseline = y + t1.ascent;
    put(17, "sprite.resize.title", spriteText("Resize Image"), {L, y, R, y + t1.ascent + t1.descent}, 0, 0, 0, false);
    y += t1.ascent + t1.descent + 6;
    s.currentBaseline = y + t5.ascent;
    put(16, "sprite.resize.current", current, {L, y, R, y + t5.ascent + t5.descent}, 0, 0, 0, false);
    y += t5.ascent + t5.descent + 14;
    s.sizeRowTop = y;
    // W [field] px  H [field] px  [lock]
    const float wLabel = p.measureString(role4, "W").width, hLabel = p.measureString(role4, "H").width;
    const float px = p.measureString(role5, "px").width;
    float field = touch ? 88 : 64;
    // Adds up everything in the row except the two fields. It has to match the steps of x below; a
    // gap changed in one place only would misplace the lock button.
    const float fixed = wLabel + 6 + 4 + px + 16 + hLabel + 6 + 4 + px + 8 + row;
    // Narrows the fields when the row is too long. Without touch, fixed 110 in a width of 200
    // needs 238, so each field becomes floor(90 / 2) = 45; 44 is the least, or 56 with touch.
    if (fixed + 2 * field > R - L) field = std::max(touch ? 56.f : 44.f, std::floor((R - L - fixed) / 2));
    float x = L + wLabel + 6;
    const std::string wText = std::to_string(s.width), hText = std::to_string(s.height);
    int e = put(kRoleTextField, "sprite.resize.width", spriteText("Width"), {x, y, x + field, y + row}, 40, 0, 0, true);
    if (e >= 0) elements.setText(e, wText.c_str());
    x += field + 4 + px + 16 + hLabel + 6;
    e = put(kRoleTextField, "sprite.resize.height", spriteText("Height"), {x, y, x + field, y + row}, 41, 0, 0, true);
    if (e >= 0) elements.setText(e, hText.c_str());
    x += field + 4 + px + 8;
    put(8, "sprite.resize.lock", spriteText("Lock aspect ratio"), {x, y, x + row, y + row}, 42, 0,
        kElementToggle | (s.lockAspect ? kElementChecked : 0u), true);
    y += row + 12;
    x = L;
    for (int32_t n : kPresets) {
      const std::string label = std::to_string(n);
      const float bw = std::ceil(p.buttonWidth(1, label.c_str(), false, false));
      // The x > L test keeps a button wider than the whole row from leaving an empty row above it.
      if (x > L && x + bw > R) {
        x = L;
        y += row + 8;
      }
      char id[40];
      std::snprintf(id, sizeof id, "sprite.resize.preset.%d", n);
      put(kRoleButton, id, label.c_str(), {x, y, x + bw, y + row}, 43, n,
          s.width == n && s.height == n ? uint32_t(kElementSelected) : 0u, true);
      x += bw + 8;
    }
    y += row + 14;
    s.separators[0] = y;
    y += 14;
    s.modeX = L;
    s.modeY = y;
    Rect seg[2];
    // drawResizeSheet paints the control from modeX, modeY and the same width R - L, so these
    // rectangles and the painted segments stay aligned only if both calls agree.
    p.segmentsWidth(L, y, modeLabels, 2, seg, R - L);
    put(9, "sprite.resize.canvas", modeLabels[0], seg[0], 44, 0,
        s.scaleMode == 0 ? uint32_t(kElementSelected | kElementChecked) : 0u, true);
    put(9, "sprite.resize.scale", modeLabels[1], seg[1], 44, 1,
        s.scaleMode == 1 ? uint32_t(kElementSelected | kElementChecked) : 0u, true);
    y += m[4] + 8;
    s.descriptionTop = y;
    y += float(s.description.size()) * line5;
    // The anchor grid exists only in Canvas mode, so switching mode changes the card's height and
    // needs a relayout, not just a redraw.
    if (s.scaleMode == 0) {
      y += 8;
      const float cell = touch ? 44 : 24;
      const int group = put(kRoleGroup, "sprite.resize.anchor", spriteText("Anchor"),
                            {L, y, L + 3 * cell + 4, y + 3 * cell + 4}, 0, 0, 0, false);
      for (int i = 0; i < 9; ++i) {
        // Cells are 2 apart. Without touch a cell is 24, so index 5 sits 52 to the right and 26
        // down, and the grid is 3 × 24 + 4 = 76 on a side.
        const float cx = L + float(i % 3) * (cell + 2), cy = y + float(i / 3) * (cell + 2);
        char id[48];
        std::snprintf(id, sizeof id, "sprite.resize.anchor.%s", kAnchors[i].suffix);
        // Calls addElement directly because the cells' parent is the group, whereas put attaches
        // to the sheet.
        if (add) {
          addElement(group, 9, id, spriteText(kAnchors[i].label), {cx, cy, cx + cell, cy + cell}, kSheetGroup, 45, i,
                     s.anchor == i ? uint32_t(kElementSelected | kElementChecked) : 0u);
        }
      }
      y += 3 * cell + 4;
    }
    y += 29;
    // The 29 just added is 14 above the line, 1 for the line and 14 below it.
    s.separators[1] = y - 15;
    const float applyW = std::ceil(p.buttonWidth(0, spriteText("Resize"), false, false));
    const float cancelW = std::ceil(p.buttonWidth(1, spriteText("Cancel"), false, false));
    put(kRoleButton, "sprite.resize.apply", spriteText("Resize"), {R - applyW, y, R, y + row}, 47, 0,
        enabled ? 0u : uint32_t(kElementDisabled), true);
    float cx = R - applyW - 8 - cancelW;
    // Cancel moves to its own row when both buttons do not fit. In a width of 200, buttons of 120
    // and 90 with the gap of 8 need 218, so it wraps and is aligned right.
    if (cx < L) {
      y += row + 8;
      cx = R - cancelW;
    }
    put(kRoleButton, "sprite.resize.cancel", spriteText("Cancel"), {cx, y, cx + cancelW, y + row}, 46, 0, 0, true);
    y += row;
    return y - top + 20;
  };
  (void)t4;
  const float T = pass(0, false);
  // Centred, but never higher than 16: a height of 600 and a card of 400 give top 100.
  const float top = std::max(16.f, std::floor((height - T) / 2));
  // Must be set before the second pass, which gives this rectangle to the dialog element.
  s.rect = {x0, top, x1, top + T};
  pass(top, true);
}

// Returns null when the layer did not need rebuilding for this key, and the caller must then draw
// nothing. Otherwise it has already put down the scrim, shadow and card, and the caller adds its
// contents on top.
CommandBuffer* SpriteView::sheetLayer(uint64_t key, const Rect& card, uint32_t scrimLight, uint32_t scrimDark) {
  bool fresh = false;
  const Rect all{0, 0, width, height};
  CommandBuffer* list = layer(kSheetGroup, key, 0, &all, &fresh);
  if (!fresh) return nullptr;
  list->rect(0, 0, width, height, 0, dark ? scrimDark : scrimLight);
  Painter p(list, theme, measure, touch);
  p.shadow(card.left, card.top, card.right, card.bottom, 16);
  list->rect(card.left, card.top, card.right, card.bottom, 16, theme[kOverlay]);
  list->rectMarked(card.left, card.top, card.right, card.bottom, 16, theme[kHairline]);
  return list;
}

void SpriteView::drawResizeSheet() {
  const ResizeSheet& s = resizeSheet;
  // Whatever the drawing reads has to be reflected in this key, or the old picture stays on
  // screen. The document's size is here because the "Current" line shows it.
  const uint64_t key = redrawKey(stateKey(kSheetGroup), lastLayoutKey, width, height, dark, textInputPurpose,
                                 s.width, s.height, s.scaleMode, s.anchor, s.lockAspect, document.width,
                                 document.height);
  CommandBuffer* list = sheetLayer(key, s.rect, 0x00000059u, 0x00000080u);
  if (!list) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  const float L = s.rect.left + 20, R = s.rect.right - 20;
  p.text(L, s.titleBaseline, role1, 0, spriteText("Resize Image"), theme[kText]);
  // Reuses the text that layout formatted for this element, so the painted line and the element's
  // label cannot differ.
  const int current = elements.indexOf(elementId("sprite.resize.current"));
  if (current >= 0) {
    p.text(L, s.currentBaseline, role5, 0, elements.text(elements[uint32_t(current)].label), theme[kTextSecondary]);
  }
  for (float y : s.separators) list->rect(L, y, R, y + 1, 0, theme[kSeparator]);
  const char* modeLabels[2] = {spriteText(kModeLabels[0]), spriteText(kModeLabels[1])};
  // One call paints both segments, so the state of the two elements is gathered first, as the tag
  // concerned or -1 for none.
  int hovered = -1, pressed = -1, focused = -1;
  for (const Element& e : elements) {
    if (e.group != kSheetGroup || e.command != 44) continue;
    const ElementState st = elementState(e);
    if (st.hovered) hovered = e.tag;
    if (st.pressed) pressed = e.tag;
    if (st.focused) focused = e.tag;
  }
  p.segmented(s.modeX, s.modeY, modeLabels, 2, s.scaleMode, hovered, pressed, false, focused, R - L);
  const TextMetrics t5 = p.measureString(role5, "Ag");
  float y = s.descriptionTop + t5.ascent;
  for (const std::string& line : s.description) {
    p.text(L, y, role5, 0, line.c_str(), theme[kTextSecondary]);
    // The same line step as line5 in layout; a different one would run the text out of the space
    // reserved for it.
    y += t5.ascent + t5.descent + 4;
  }
  for (const Element& e : elements) {
    if (e.group != kSheetGroup) continue;
    const ElementState st = elementState(e);
    const Rect& r = e.rect;
    switch (e.command) {
      case 40:
      case 41: {
        // A field whose text input is open is painted empty. textInputPurpose is part of the key,
        // so the value returns when the input ends.
        const bool pending = textInputPurpose == (e.command == 40 ? kTextResizeWidth : kTextResizeHeight);
        p.textField(r.left, r.top, r.right, pending ? "" : elements.text(e.valueText), "", nullptr, st);
        const char* side = e.command == 40 ? "W" : "H";
        // The side letter and "px" are placed from the field's rectangle, using the gaps of 6 and
        // 4 that layout left for them.
        const float sw = p.measureString(role4, side).width;
        const float base = p.centredBaseline(role4, r.top, r.bottom);
        p.text(r.left - 6 - sw, base, role4, 0, side, theme[kTextSecondary]);
        p.text(r.right + 4, p.centredBaseline(role5, r.top, r.bottom), role5, 0, "px", theme[kTextSecondary]);
        break;
      }
      case 42: {
        p.button(r.left, r.top, r.right, r.bottom, 4, "", 0, st, false);
        const uint32_t c = dimIfDisabled(theme[s.lockAspect ? kAccentInk : kText], st);
        drawEditorIcon(list, s.lockAspect ? 2 : 3, (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                       uiMetrics(touch)[2], c);
        break;
      }
      case 43: {
        ElementState b = st;
        b.selected = (e.flags & kElementSelected) != 0;
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, b, false);
        break;
      }
      case 45: {
        const unsigned role = e.tag == s.anchor ? kAccent : st.hovered ? kFillPressed : st.pressed ? kFillHover : kFill;
        list->rect(r.left, r.top, r.right, r.bottom, 2, theme[role]);
        if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 2);
        break;
      }
      case 46:
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, st, false);
        break;
      case 47:
        p.button(r.left, r.top, r.right, r.bottom, 0, elements.text(e.label), 0, st, false);
        break;
      default:
        break;
    }
  }
}

}  // namespace klu::sprite
