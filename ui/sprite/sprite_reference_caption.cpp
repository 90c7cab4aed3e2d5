// The caption under the Layers list while the picture has a reference
// layer, with Remove Reference, whose note counts the cells the game now
// shows empty.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// The same group the side panel gives its own elements, so drawReferenceCaption has to pick its
// two out from among the colours and layer rows.
constexpr int kLayersGroup = 22;

const char* captionText() { return spriteText("The placeholder, to draw over. The game and the export never show it."); }

}  // namespace

// Adds the caption and its button at *y and moves *y past them. Without a reference layer or any
// width, *y stays as it is.
void SpriteView::layoutReferenceCaption(float x0, float x1, float* y) {
  if (document.referenceLayerIndex() < 0 || x1 <= x0) return;
  Painter p(nullptr, theme, measure, touch);
  const FontSpec role5 = uiFont(5, touch);
  const TextMetrics t = p.measureString(role5, "Ag");
  // drawReferenceCaption wraps with the same font, width and last argument, so the lines it paints
  // fill the height reserved here.
  const size_t lines = std::max<size_t>(1, wrapAndFit(p, role5, captionText(), x1 - x0, 6).size());
  const float captionHeight = float(lines) * (t.ascent + t.descent + 4);
  const float row = uiMetrics(touch)[0];
  // Both parts are placed or neither, so the caption never stands without its button. Two lines of
  // ascent 10 and descent 3 take 34; with a button 24 tall, 62 must be free.
  if (*y + captionHeight + 4 + row > sidePanel.bottom - 4) return;
  addElement(-1, 16, "sprite.reference.caption", captionText(), {x0, *y, x1, *y + captionHeight}, kLayersGroup, 0, 0, 0,
             false);
  *y += captionHeight + 4;
  const char* label = spriteText("Remove Reference");
  const float w = std::min(std::ceil(p.buttonWidth(1, label, false, false)), x1 - x0);
  addElement(-1, kRoleButton, "sprite.reference.remove", label, {x0, *y, x0 + w, *y + row}, kLayersGroup, 69, 0, 0);
  *y += row + 4;
}

void SpriteView::drawReferenceCaption(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const FontSpec role5 = uiFont(5, touch);
  const TextMetrics t = p.measureString(role5, "Ag");
  for (const Element& e : elements) {
    if (e.group != kLayersGroup) continue;
    const Rect& r = e.rect;
    if (e.command == 69) {
      // Kind 16 is also used for the hex text in this group, so the id has to decide.
      p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, elementState(e), false);
    } else if (e.kind == 16 && std::string(elements.text(e.idText)) == "sprite.reference.caption") {
      float y = r.top + t.ascent;
      for (const std::string& line : wrapAndFit(p, role5, elements.text(e.label), r.right - r.left, 6)) {
        p.text(r.left, y, role5, 0, line.c_str(), theme[kTextSecondary]);
        y += t.ascent + t.descent + 4;
      }
    }
  }
}

void SpriteView::removeReferenceWithNote() {
  // Counted while the reference layer is still in the document, since the next call takes it away.
  const int32_t count = document.countEmptiedCells();
  // On failure there is no note and nothing is reported as changed; only the layout is renewed.
  if (!document.removeReference()) {
    relayout = 1;
    return;
  }
  std::string text = spriteText("Reference removed");
  // A count of 0 keeps the plain text. In English, 1 gives "1 cell is" and 3 gives "3 cells are".
  if (count > 0) {
    const char* one = "Reference removed · {count} cell is empty in the game now";
    const char* other = "Reference removed · {count} cells are empty in the game now";
    const TextArg arg{"count", std::to_string(count)};
    // The translation is looked up by the hash of the singular English sentence, so rewording that
    // one changes the key.
    text = formatText(l10n_lookup_plural(fnv1a64(one), one, other, uint64_t(count)), &arg, &arg + 1);
  }
  showNote(text);
  note.mark = 0;  // the editor's own Undo takes the removal back
  changed();
  relayout = 1;
}

}  // namespace klu::sprite
