// The sign-in sheet's drawing: the signals and the focus it follows first,
// then one retained layer keyed by everything it shows: the veil and the
// sheet, the check rows and pills, the text runs, the fields and buttons and
// the six boxes of the code.
#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/account/account_surface.h"
#include "ui/account/account_text.h"
#include "ui/paint/painter.h"
#include "ui/sign_in/sign_in_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

// Draws the sign-in sheet from the elements, text runs, pills and boxes that the layout leaves
// behind. Each draw first follows the account, which may ask for a new layout, then lays out and
// opens the text field of a newly reached step. Everything shown is then hashed into one key, and
// the layer is recorded again only when that key changes. Painting goes from back to front:
// ground, check rows, pills, text, then controls. signInFont is shared with the layout, so text is
// drawn in the font it was measured in.
FontSpec signInFont(int index, bool touch);

namespace {

// Looked up by a TextRun's colour number, so the order must match the numbers the layout passes: 1
// is secondary text, 2 danger, 3 warning, and 4 the age and the link.
constexpr unsigned kColours[] = {kText, kTextSecondary, kDanger, kWarning, kAccentInk};

}  // namespace

// Draws six boxes in two groups of three with a short dash between them; the code itself stays in
// the native field.
void SignInView::drawCodeField(Painter& p, const Element& e) {
  CommandBuffer* list = p.list;
  const Rect& r = e.rect;
  const float g = touch ? 8 : 6;
  // Six gaps and the 8 wide dash come off first: four gaps inside the groups and one on each side
  // of the dash. A field 392 wide with gaps of 6 gives (392 - 36 - 8) / 6 = 58 for each box, the
  // dash at 192 and the fourth box at 206.
  const float b = std::floor((r.right - r.left - 6 * g - 8) / 6);
  const char* error = account_error_text();
  // An expired code marks the boxes too, through mayResend(), even when the account reports no
  // error.
  const bool wrong = account_text_equal(error, "code_invalid") || account_text_equal(error, "code_attempts") ||
                     mayResend();
  const float middle = std::floor((r.top + r.bottom) / 2);
  list->rect(r.left + 3 * b + 3 * g, middle - 1, r.left + 3 * b + 3 * g + 8, middle + 1, 1, theme[kTextTertiary]);
  const FontSpec digitFont = signInFont(0, touch);
  for (int i = 0; i < 6; ++i) {
    const float bx = r.left + float(i) * (b + g) + (i >= 3 ? g + 8 : 0);
    list->rect(bx, r.top, bx + b, r.bottom, 8, theme[kFieldGround]);
    unsigned edge = kFieldEdge;
    if (wrong)
      edge = kDanger;
    else if (inputOpen && focusedField == 2 && size_t(i) == code.size())
      edge = kAccent;
    list->rectMarked(bx, r.top, bx + b, r.bottom, 8, theme[edge]);
    if (size_t(i) < code.size()) {
      const char digit[2] = {code[size_t(i)], 0};
      const float w = p.measureString(digitFont, digit).width;
      p.text(std::floor(bx + (b - w) / 2), p.centredBaseline(digitFont, r.top, r.bottom), digitFont, 0, digit,
             theme[kText]);
    }
  }
  if (elementState(e).focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
}

// Field 1 is the element with command 1 and field 2 the one with command 6. The result is null
// when the current step has no such field, so callers must test it.
const Element* SignInView::fieldElement(int field) const {
  if (field != 1 && field != 2) return nullptr;
  for (uint32_t i = 0; i < elements.count(); ++i)
    if (elements[i].command == (field == 1 ? 1 : 6)) return &elements[i];
  return nullptr;
}

void SignInView::draw(double) {
  // Has to come before the relayout test, since a new account state or countdown second sets
  // relayout.
  followAccount();
  if (relayout) {
    layout();
    relayout = 0;
    const int want = stage == kCodeStep ? 2 : stage == kEmailStep ? 1 : 0;
    // The native input opens by itself only when the step brings another field; a layout within
    // the same step leaves it as the person left it.
    if (want != focusedField) {
      focusedField = want;
      if (const Element* e = fieldElement(want)) {
        const Rect r = e->rect;
        inputOpen = true;
        beginTextInput(&r, want == 1 ? email.c_str() : code.c_str(), elements.text(e->label), want, false);
      }
    }
  }
  // A new layout may move the field (the warning line makes the sheet taller): the box over it follows.
  if (inputOpen) {
    if (const Element* e = fieldElement(focusedField)) moveTextInput(e->rect);
  }
  // What is painted below has to be reflected in this key, or the layer keeps showing the old
  // picture.
  uint64_t key = kFnv1aOffsetBasis;
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, sheet);
  key = hashValue(key, stage);
  key = hashValue(key, ageTicked);
  key = hashValue(key, newsTicked);
  key = hashValue(key, inputOpen);
  key = fnv1a64(email, key);
  key = fnv1a64(code, key);
  key = hashValue(key, shownResendSeconds);
  key = hashValue(key, stateKey(1));
  key = hashValue(key, tickWarning);
  key = hashValue(key, badAddress);
  key = hashValue(key, dark);
  key = hashValue(key, uintptr_t(theme));
  // Error sentences and the countdown are runs, so a change in their words or places reaches the
  // key here.
  for (const TextRun& r : runs) {
    key = fnv1a64(r.text, key);
    key = hashValue(key, r.x);
    key = hashValue(key, r.y);
    key = hashValue(key, r.font);
    key = hashValue(key, r.colour);
  }
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  // Nothing may be recorded when the key is the same, because the layer keeps its earlier
  // commands.
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  if (sheet) {
    list->rect(0, 0, width, height, 0, theme[kOverlay]);
  } else {
    list->rect(0, 0, width, height, 0, dark ? 0x00000080u : 0x00000059u);
    p.shadow(x0, y0, x1, y1, 16);
    list->rect(x0, y0, x1, y1, 16, theme[kOverlay]);
    list->rectMarked(x0, y0, x1, y1, 16, theme[kHairline]);
  }
  // Ticking the age box takes the warning away at once, although tickWarning itself stays set.
  const bool warn = tickWarning && !ageTicked;
  // The grounds of the check rows come before the pills and the text, which would otherwise be
  // covered.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    if (e.command != 2 && e.command != 3) continue;
    list->rect(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 8, theme[kFill]);
    if (e.command == 2 && warn) {
      list->rectMarked(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, 8, theme[kWarning]);
      // A second outline one unit inside the first, with a radius smaller by one, makes the edge
      // twice as thick.
      list->rectMarked(e.rect.left + 1, e.rect.top + 1, e.rect.right - 1, e.rect.bottom - 1, 7, theme[kWarning]);
    }
  }
  for (const Rect& pill : pills) list->rect(pill.left, pill.top, pill.right, pill.bottom, 4, theme[kAccentTint]);
  // The extra unit on the right leaves room for a run exactly as wide as it was measured. The
  // remainder keeps the colour number inside kColours.
  for (const TextRun& r : runs)
    p.stringFitted(r.x, r.y, signInFont(r.font, touch), r.text.c_str(), r.right + 1, theme[kColours[r.colour % 5]]);
  const char* error = account_error_text();
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    const Rect& r = e.rect;
    ElementState s = elementState(e);
    const char* label = elements.text(e.label);
    switch (e.command) {
      case 1: {
        s.selected = inputOpen && focusedField == 1;
        p.textField(r.left, r.top, r.right, email.c_str(), "", nullptr, s);
        if (badAddress || account_text_equal(error, "bad_email"))
          list->rectMarked(r.left, r.top, r.right, r.top + uiMetrics(touch)[11], 8, theme[kDanger]);
        break;
      }
      case 2:
      case 3: {
        for (const Box& b : boxes) {
          if (b.tag != e.command) continue;
          ElementState boxState = s;
          // The focus ring goes around the whole row below, so the box must not draw its own.
          boxState.focused = 0;
          p.checkbox(b.x, b.y, (e.flags & kElementChecked) != 0, boxState);
          const float side = checkboxSize(touch);
          if (e.command == 2 && warn) list->rectMarked(b.x, b.y, b.x + side, b.y + side, 4, theme[kWarning]);
        }
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
        break;
      }
      // Button kind 0 here and kind 2 in the next group are the ones the layout measured these
      // commands with; change both together.
      case 4:
      case 7:
      case 8:
      case 11: p.button(r.left, r.top, r.right, r.bottom, 0, label, 0, s, false); break;
      case 5:
      case 9:
      case 10:
      case 13: p.button(r.left, r.top, r.right, r.bottom, 2, label, 0, s, false); break;
      case 12: {
        if (s.hovered || s.pressed) {
          // The link is the run with colour 4 and font 1, as the age has colour 4 but font 3. Only
          // its first piece is underlined, the same piece the layout gave the element to.
          for (const TextRun& run : runs) {
            if (run.colour != 4 || run.font != 1) continue;
            list->line(r.left, run.y + 2.5f, r.right, run.y + 2.5f, 1, theme[kAccentInk]);
            break;
          }
        }
        if (s.focused) p.focusRing(r.left - 2, r.top, r.right, r.bottom, 4);
        break;
      }
      case 6: drawCodeField(p, e); break;
      default: break;
    }
  }
}

}  // namespace klu
