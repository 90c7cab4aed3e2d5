// The small builders every page of the settings sheet lays out with:
// wrapped text lines, cards, row separators and icons.
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/settings/settings_sheet.h"

namespace klu {

// Returns the index, not a reference, because a later push_back may move the items. For text the
// callers pass the baseline as y0, not the top of the line.
size_t SettingsSheet::addItem(uint8_t kind, std::string text, float x0, float y0, float x1, uint32_t style) {
  SheetItem item;
  item.kind = kind;
  item.text = std::move(text);
  item.x0 = x0;
  item.y0 = y0;
  item.x1 = x1;
  item.style = style;
  items.push_back(std::move(item));
  return items.size() - 1;
}

// Returns the height taken, which callers add to their running y; null or empty text takes 0 and
// adds nothing. One call lays out at most 24 lines, the size of the two arrays.
float SettingsSheet::addWrappedText(const char* text, float x0, float x1, float top, FontSpec font, bool plain) {
  if (!text || !*text) return 0;
  Painter p(nullptr, theme, measure, touch);
  const TextMetrics ag = p.measureString(font, "Ag");
  const float lineHeight = ag.ascent + ag.descent + 3;
  uint32_t starts[24], lengths[24];
  const unsigned n = wrapLines(p, font, text, x1 - x0, starts, lengths, 24);
  for (unsigned i = 0; i < n; ++i) {
    SheetItem item;
    item.kind = plain ? kItemPlainText : kItemSmallText;
    item.text.assign(text + starts[i], lengths[i]);
    item.x0 = x0;
    // With top 100, ascent 12 and line height 18, the baselines fall at 112, 130 and 148.
    item.y0 = top + float(i) * lineHeight + ag.ascent;
    item.x1 = x1;
    items.push_back(std::move(item));
  }
  return lineHeight * float(n);
}

// The card goes in ahead of its rows with no height yet. Whoever closes it must write y1 through
// cardIndex once the last row's end is known. While a card is open the call does nothing, so it
// can be made before each row.
void SettingsSheet::beginCard(bool* open, unsigned* cardIndex, float x0, float y0, float x1, unsigned* rowCount) {
  if (*open) return;
  *cardIndex = unsigned(items.size());
  SheetItem card;
  card.kind = kItemCard;
  card.x0 = x0;
  card.y0 = card.y1 = y0;
  card.x1 = x1;
  items.push_back(card);
  *open = true;
  *rowCount = 0;
}

void SettingsSheet::rowSeparator(unsigned* rowCount, float x0, float inset, float y, float x1) {
  // The count rises even when no line is drawn, so only a card's first row goes without one.
  if ((*rowCount)++ == 0) return;
  SheetItem line;
  line.kind = kItemSeparator;
  line.x0 = x0 + inset;
  line.y0 = line.y1 = y;
  line.x1 = x1;
  items.push_back(line);
}

void SettingsSheet::addIcon(float size, int icon, float centreX, float centreY, int colour) {
  SheetItem item;
  item.kind = kItemIcon;
  item.tag = icon;
  item.style = uint32_t(colour);
  item.x0 = centreX - size / 2;
  item.y0 = centreY - size / 2;
  item.x1 = centreX + size / 2;
  item.y1 = centreY + size / 2;
  items.push_back(item);
}

}  // namespace klu
