// The Publish sheet's drawing: a new layout when a revision moved, then one
// retained layer keyed by everything it shows: the backdrop and the sheet,
// the boxes, the text runs and the controls in their styles.
#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "ui/paint/painter.h"
#include "ui/publish_sheet/publish_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu {

// Paints the sheet from the boxes, text runs and elements that layout() leaves behind. A draw
// first renews the layout if needed, then hashes what the picture depends on into a key; when the
// retained layer already has that key, nothing is recorded. Anything new that affects the picture
// must therefore reach the key, directly or through layoutCount. Painting goes from the backdrop
// to boxes, text and controls, each over the last. Layout measures with the same publishFont, so
// the drawn text fits the places measured for it.
FontSpec publishFont(int index, bool touch);

namespace {

// TextRun::colour indexes this table, so the order must match the numbers layout passes: 1 for
// secondary text, 2 for errors, 3 for limit messages.
constexpr unsigned kColours[] = {kText, kTextSecondary, kDanger, kWarning, kAccentInk};

int buttonStyle(int tag, PublishPage page) {
  switch (tag) {
    case 1:
    case 16:
    case 17:
    case 21: return 0;
    // The closing button leads on the finished pages and steps back elsewhere. Its 2 on the form
    // and signed-out pages is the style layout measures its width with.
    case 5:
      if (page == PublishPage::confirmUnpublish) return 1;
      return page == PublishPage::published || page == PublishPage::takenDown ? 0 : 2;
    case 20: return 2;
    case 23: return 3;
    default: return 1;
  }
}

}  // namespace

void PublishView::draw(double) {
  // Layout has to run before the key is built, because it raises layoutCount and may change the
  // page and the texts.
  if (relayout || wantsFrame()) {
    layout();
    relayout = 0;
  }
  uint64_t key = kFnv1aOffsetBasis;
  key = hashValue(key, width);
  key = hashValue(key, height);
  key = hashValue(key, sheet);
  key = hashValue(key, ageBlocked);
  // Stands for all runs, boxes and elements, which are not hashed one by one.
  key = hashValue(key, layoutCount);
  key = hashValue(key, editingField);
  key = fnv1a64(sheetTitle, key);
  key = fnv1a64(ageLine, key);
  key = hashValue(key, stateKey(1));
  key = hashValue(key, dark);
  // This hashes which theme table is in use, not the colours in it.
  key = hashValue(key, uintptr_t(theme));
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  if (sheet) {
    list->rect(0, 0, width, height, 0, theme[kOverlay]);
  } else {
    // The lowest byte is the opacity: 0x80 is about 50% for dark, 0x59 about 35% for light.
    list->rect(0, 0, width, height, 0, dark ? 0x00000080u : 0x00000059u);
    p.shadow(x0, y0, x1, y1, 16);
    list->rect(x0, y0, x1, y1, 16, theme[kOverlay]);
    list->rectMarked(x0, y0, x1, y1, 16, theme[kHairline]);
  }
  for (const Box& b : boxes) {
    switch (b.kind) {
      case 0:
        list->rect(b.x0, b.y0, b.x1, b.y1, 8, theme[kFieldGround]);
        list->rectMarked(b.x0, b.y0, b.x1, b.y1, 8, theme[kFieldEdge]);
        break;
      case 1: list->rect(b.x0, b.y0, b.x1, b.y1, 4, theme[kFill]); break;
      case 2: list->rect(b.x0, b.y0, b.x1, b.y1, 0, theme[kSeparator]); break;
      // Keeps the warning colour's red, green and blue and sets the opacity to 0x26, 38 of 255 or
      // about 15%.
      case 3: list->rect(b.x0, b.y0, b.x1, b.y1, 4, (theme[kWarning] & 0xFFFFFF00u) | 0x26u); break;
      case 6: list->rect(b.x0, b.y0, b.x1, b.y1, 8, theme[kFill]); break;
      default: break;
    }
  }
  for (const TextRun& r : runs) {
    uint32_t colour = theme[kColours[r.colour % 5]];
    if (r.tint == 1 || r.tint == 3) {
      const uint32_t badge = r.tint == 1 ? theme[kFill] : (theme[kWarning] & 0xFFFFFF00u) | 0x26u;
      // The badge ground may be translucent, so it is blended over the sheet first and the
      // contrast of 4.5 is measured against the colour really seen.
      colour = ensureContrast(colour, blendOver(badge, theme[kOverlay]), 4.5f);
    }
    // A rightClip of 0 means no limit of its own, and the sheet's right edge is used.
    p.stringFitted(r.x, r.y, publishFont(r.font, touch), r.text.c_str(), r.rightClip > 0 ? r.rightClip : x1, colour);
  }
  // The "Who can play" choice side by side is the toolkit's segmented control.
  const bool segmentTrack = std::any_of(boxes.begin(), boxes.end(), [](const Box& b) { return b.kind == 5; });
  bool segmentsDrawn = false;
  for (uint32_t i = 0; i < elements.count(); ++i) {
    const Element& e = elements[i];
    const Rect& r = e.rect;
    const ElementState s = elementState(e);
    const char* label = elements.text(e.label);
    switch (e.kind) {
      case 4:
        p.button(r.left, r.top, r.right, r.bottom, buttonStyle(e.command, page), label, 0, s, false);
        break;
      case 10: {
        // The 7-day link's address is a field without a command; its box and text were already
        // painted above.
        if (e.command == 0) break;
        const std::string& text = e.command == 8 ? formTitle : e.command == 9 ? formDescription : formAuthor;
        const bool editing = editingField == e.command;
        // While a field is edited the shell's native input shows the text, so neither text nor
        // placeholder is drawn beneath it.
        p.textField(r.left, r.top, r.right, editing ? "" : text.c_str(),
                    editing || e.command != 9 ? "" : "Jump from ledge to ledge\u2026", nullptr, s);
        break;
      }
      case 8: p.toggle(r.left, r.top, (e.flags & kElementChecked) != 0, s); break;
      case 9: {
        if (segmentTrack) {
          // One call draws both segments at the first of the pair, so the second element has
          // nothing left to paint.
          if (segmentsDrawn) break;
          segmentsDrawn = true;
          const char* labels[2] = {label, ""};
          int hovered = -1, pressed = -1, focusedSegment = -1;
          for (uint32_t j = i; j < elements.count() && j < i + 2; ++j) {
            const ElementState sj = elementState(elements[j]);
            if (j == i + 1) labels[1] = elements.text(elements[j].label);
            if (sj.hovered) hovered = int(j - i);
            if (sj.pressed) pressed = int(j - i);
            if (sj.focused) focusedSegment = int(j - i);
          }
          // Steps back from the first segment's corner to the track's corner: 2 to the left and
          // half the height difference up.
          p.segmented(r.left - 2, r.top - (uiMetrics(touch)[4] - uiMetrics(touch)[5]) / 2, labels, 2,
                      visibilityIsLink ? 0 : 1, hovered, pressed, busy(), focusedSegment, 0);
          break;
        }
        // Layout sets bit 0x40 (within 0x44) on the chosen row. From here on the two choices are
        // stacked, one per row.
        const bool selected = (e.flags & 0x40) != 0;
        if (selected) {
          if (!isHighContrast(theme)) list->rect(r.left, r.top + 1, r.right, r.bottom + 1, 6, theme[kShadow]);
          list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kSegmentSelected]);
        } else if (s.hovered || s.pressed) {
          list->rect(r.left, r.top, r.right, r.bottom, 6, theme[kFillHover]);
        }
        const FontSpec f = selected ? uiStrongFont(touch) : uiFont(4, touch);
        const uint32_t ink = selected ? theme[kText] : ensureContrast(theme[kTextSecondary], theme[kFill], 4.5f);
        p.stringFitted(r.left + 12, p.centredBaseline(f, r.top, r.bottom), f, label, r.right - 12, ink);
        if (s.focused && !s.pressed) p.focusRing(r.left, r.top, r.right, r.bottom, 6);
        break;
      }
      default: break;
    }
  }
}

}  // namespace klu
