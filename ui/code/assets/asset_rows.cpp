// The asset rows of the completion list: a thumbnail of the picture, the
// animation's moving frame or the tilemap in miniature, a sample of a font's
// lettering, or a play button for a sound or music, beside the quoted name
// and the asset's summary; and the width such rows ask of the list.
#include <algorithm>
#include <cmath>

#include "ui/code/code_view.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// The field order is the order of both initialisers in rowSizes. The button and its inset above
// and below fill a row exactly: 40 + 2 * 2 = 44 for touch, 22 + 2 * 3 = 28 otherwise.
struct RowSizes {
  float row, thumbnail, button, inset, icon, room, smallest;
};

RowSizes rowSizes(bool touch) {
  return touch ? RowSizes{44, 32, 40, 2, 16, 60, 360} : RowSizes{28, 20, 22, 3, 11, 42, 280};
}

// An item stores the catalogue's kind plus one, which leaves 0 to mean that the item is no asset.
// Comparisons with catalogue kinds must add that one, and look-ups must take it off again.
bool isSoundKind(uint8_t assetKind) {
  return assetKind == AssetCatalogue::kSound + 1 || assetKind == AssetCatalogue::kMusic + 1;
}

// Whole factors enlarge; smaller pictures shrink smoothly.
float pictureScale(float room, float w, float h) {
  // In a room of 20, a 9 by 6 picture gives min(2.22, 3.33), floored to 2, so its pixels stay
  // even. A 40 by 20 picture gives 0.5 and is left unrounded, since flooring would make it vanish.
  float scale = std::min(room / w, room / h);
  if (scale >= 1) scale = std::floor(scale);
  return scale;
}

}  // namespace

bool CodeView::hasAssetItems() const {
  return std::any_of(completions.begin(), completions.end(), [](const CompletionItem& i) { return i.assetKind != 0; });
}

float CodeView::assetListWidth() const {
  const RowSizes s = rowSizes(touch);
  float w = s.smallest;
  const FontSpec hintFont = uiFont(5, touch);
  // Measuring text costs time, so only the first 64 items have a say; a longer one further down
  // does not widen the list.
  const size_t count = std::min<size_t>(completions.size(), 64);
  for (size_t i = 0; i < count; ++i) {
    const CompletionItem& item = completions[i];
    if (item.assetKind == 0 || item.assetKind == AssetCatalogue::kFont + 1 || item.hint.empty()) continue;
    // This mirrors drawAssetRow: room covers the thumbnail or button with its margins, 16
    // separates label and hint, 1 is the hint's slack and 12 the right margin. Without touch, a
    // thumbnail ends its part at 12 + 20 + 8 = 40, within the 42 of room.
    w = std::max(w, buffer.layout.measure(item.label) + s.room + 16 + measureSpan(hintFont, item.hint) + 1 + 12);
  }
  return std::ceil(w);
}

// Gives an empty rectangle when the list is not showing, when the row is scrolled out of sight or
// when it is no sound or music; drawAssetRow tests the width for this.
Rect CodeView::playButtonRect(size_t row) const {
  const Rect popup = completionRect();
  if (popup.width() == 0 || row >= completions.size() || !isSoundKind(completions[row].assetKind)) return Rect{};
  const size_t visible = size_t(std::max(0, completionVisibleRows()));
  const size_t first = completionFirstRow();
  if (row < first || row >= first + visible) return Rect{};
  const RowSizes s = rowSizes(touch);
  // Rows are placed relative to the first visible one. For touch, with row 3 first, row 5 has its
  // button at top + 4 + 44 * 2 + 2 = top + 94.
  const float x = popup.left + 8, y = popup.top + 4 + s.row * float(row - first) + s.inset;
  return Rect{x, y, x + s.button, y + s.button};
}

// Two edges close in on the label: the button or thumbnail moves left inwards, then the font
// sample and the hint move right inwards. The label is drawn last, in what remains between them,
// so the order of these steps matters.
void CodeView::drawAssetRow(CommandBuffer& list, size_t row, float x, float y, float width, float height) {
  if (row >= completions.size()) return;
  const CompletionItem& item = completions[row];
  const RowSizes s = rowSizes(touch);
  Painter paint(&list, this->theme, measure, touch);
  float left = x + 12, right = x + width - 12;
  const bool selected = row == selectedCompletion;
  const uint32_t hintColour = this->theme[selected ? kText : kTextSecondary];
  const AssetCatalogue::Entry* entry = assetCatalogue.find(uint8_t(item.assetKind - 1), item.assetName);
  const Rect button = playButtonRect(row);
  if (isSoundKind(item.assetKind) && button.width() > 0) {
    bool hovered = false;
    if (const Element* e = findElement(22, int(row))) {
      const ElementState st = elementState(*e);
      hovered = st.hovered || st.pressed;
    }
    const bool playing = isItemPlaying(row);
    if (playing || hovered)
      list.rect(button.left, button.top, button.right, button.bottom, button.width() / 2, this->theme[kFill]);
    const float cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    drawIcon(&list, playing ? 2 : 1, cx, cy, s.icon, this->theme[playing ? kAccentInk : kText]);
    left = button.right + 8;
  } else if (entry && item.assetKind != AssetCatalogue::kFont + 1) {
    const float t = s.thumbnail;
    const float tx = left, ty = y + (height - t) / 2;
    int pw = 0, ph = 0;
    unsigned id = 0;
    // The animation is tested first because its entry is the picture that holds it; the sprite
    // branch would show a still cut instead.
    if (!item.animationName.empty()) {
      id = animationFrameImage(*entry, item.animationName, now, &pw, &ph);
    } else if (entry->kind == AssetCatalogue::kTilemap) {
      id = mapImage(*entry, &pw, &ph);
    } else if (entry->kind == AssetCatalogue::kSprite) {
      if (const AssetCatalogue::Image* image = assetCatalogue.image(entry)) {
        pw = image->width;
        ph = image->height;
        // With a grid, the first cell stands for the whole picture, limited to the picture's own
        // size when the cell is larger.
        if (entry->gridSize >= 1) {
          pw = std::min(pw, entry->gridSize);
          ph = std::min(ph, entry->gridSize);
        }
        id = tileImage(*entry, 0, 0, pw, ph);
      }
    }
    const float scale = pw >= 1 && ph >= 1 ? pictureScale(t, float(pw), float(ph)) : 0;
    if (id != 0 && scale > 0) {
      const float dw = float(pw) * scale, dh = float(ph) * scale;
      const float x0 = tx + (t - dw) / 2, y0 = ty + (t - dh) / 2;
      // The checkerboard goes under the picture, so that transparent parts show as such.
      list.image(x0, y0, x0 + dw, y0 + dh, checkerImage(dw, dh));
      list.image(x0, y0, x0 + dw, y0 + dh, id);
    } else {
      list.rect(tx, ty, tx + t, ty + t, 4, this->theme[kFill]);
    }
    left += t + 8;
  }
  if (entry && entry->kind == AssetCatalogue::kFont && item.assetKind == AssetCatalogue::kFont + 1) {
    // Without a sample text, the font writes its own name. The cut at 40 counts bytes, not
    // characters.
    const std::string sample = sampleText.empty() ? entry->name : sampleText.substr(0, 40);
    int sw = 0, sh = 0;
    const unsigned id = textImage(*entry, sample, &sw, &sh);
    if (sw >= 1 && sh >= 1 && id != 0) {
      // The sample may fill the row's height less 8 and at most half its width, which leaves space
      // for the label and hint.
      float scale = std::min((height - 8) / float(sh), (width * 0.5f) / float(sw));
      if (scale >= 1) scale = std::floor(scale);
      if (scale > 0) {
        const float dw = float(sw) * scale, dh = float(sh) * scale;
        list.image(right - dw, y + (height - dh) / 2, right, y + (height + dh) / 2, id);
        right -= dw + 8;
      }
    }
  }
  const FontSpec code = makeFont(buffer.layout.fontSize, LineLayout::kCodeStyle);
  if (!item.hint.empty()) {
    const FontSpec hintFont = uiFont(5, touch);
    const float labelWidth = buffer.layout.measure(item.label);
    // The hint may take what the label leaves, but is granted at least 45% of the row, so a long
    // label gives way first. In a row 280 wide that floor is 126.
    const float room = std::max(right - left - labelWidth - 16, width * 0.45f);
    const float needed = measureSpan(hintFont, item.hint) + 1;
    const float shown = std::min(needed, room);
    paint.textFitted(right - shown, y + height / 2 + 4, hintFont, item.hint.c_str(), uint32_t(item.hint.size()), right,
                     hintColour);
    right -= shown + 8;
  }
  paint.textFitted(left, y + height / 2 + 4.5f, code, item.label.c_str(), uint32_t(item.label.size()), right,
                   this->theme[kText]);
}

}  // namespace klu::code
