// The colour picker bound to one colour literal: opening on the literal at
// the caret, re-reading it after edits, writing every choice into it as one
// undoable edit, Escape taking the edits back, the arrow keys through the
// swatches and the exchange with the shell's colour dialog.
#include "ui/code/pickers/colour_picker.h"

#include <algorithm>
#include <cstdio>

#include "project/app_settings/app_settings.h"
#include "project/settings/palettes.h"
#include "ui/code/code_view.h"

namespace klu::code {

// One process-wide flag with the app settings' colour chooser, which the shell sets.
void setColourDialogAvailable(bool available) { settings::setColourPickerAvailable(available); }
bool colourDialogAvailable() { return settings::colourPickerAvailable(); }

int CodeView::colourSwatchCount() const {
  return int(colourPicker.palette.size() + colourPicker.projectColours.size());
}

// Swatch indices run through both groups as one list: palette first, then the project's colours.
// The first match wins, so a colour found in both gives its palette index; -1 means neither has
// it.
int CodeView::swatchWithColour(uint32_t colour) const {
  const ColourPicker& p = colourPicker;
  for (size_t i = 0; i < p.palette.size(); ++i)
    if (sameColour(p.palette[i], colour)) return int(i);
  for (size_t j = 0; j < p.projectColours.size(); ++j)
    if (sameColour(p.projectColours[j].colour, colour)) return int(p.palette.size() + j);
  return -1;
}

// Returns false when the caret is in no colour literal, leaving any open picker as it was.
bool CodeView::openColourPicker(unsigned flags) {
  ColourSite s;
  if (!colourSiteAt(buffer.caret, s)) return false;
  ColourPicker& p = colourPicker;
  // Reopening on the bound literal just adds the flags. Building the state anew would replace
  // originalText and edit, and Escape would then go back to this moment instead of the first
  // opening.
  if (p.open && s.key == p.key) {
    p.openFlags |= uint8_t(flags);
    relayout = redraw = 1;
    return true;
  }
  p.open = false;
  closeTilePicker(true);
  closeCompletions();
  // The fresh state also sets customRequest to 0, so a dialog answer meant for the previous
  // literal is refused by applyCustomColour.
  p = ColourPicker{};
  p.open = true;
  p.openFlags = uint8_t(flags);
  p.syncedCaret = buffer.caret;
  p.key = s.key;
  p.originalText = s.text;
  p.name = s.name;
  p.edit = pickerEditAt(buffer);
  assetCatalogue.refresh(session);
  p.paletteId = assetCatalogue.defaultPalette;
  if (const Palette* palette = assetCatalogue.palette())
    p.palette.assign(palette->colours, palette->colours + palette->count);
  collectColourUses(buffer.lines.text(), p.projectColours);
  for (const auto& [path, source] : projectFiles)
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".py") == 0) collectColourUses(source, p.projectColours);
  // Sorting comes before the cut to kMaxProjectColours, so the colours dropped are the last in
  // sort order, whichever file they came from.
  sortColourUses(p.projectColours);
  if (p.projectColours.size() > kMaxProjectColours) p.projectColours.resize(kMaxProjectColours);
  // Fills start, colour and alpha from the text; the swatch lookup on the next line needs them.
  syncColourPicker();
  if (p.hasColour) p.selected = swatchWithColour(p.colour);
  relayout = redraw = 1;
  return true;
}

// Re-reads the bound literal at the caret. Text that doesn't parse, such as a half-typed tuple,
// leaves the last colour and opacity in place while the position still moves on.
void CodeView::syncColourPicker() {
  ColourPicker& p = colourPicker;
  if (!p.open) return;
  ColourSite s;
  if (!colourSiteAt(buffer.caret, s) || s.key != p.key) {
    // The caret left the literal: the picker lets go, keeping the text.
    p.open = p.dragging = false;
    relayout = redraw = 1;
    return;
  }
  p.syncedCaret = buffer.caret;
  p.start = s.start;
  const ColourTuple t = parseColourTuple(s.text);
  if (t.ok && t.empty) {
    p.hasColour = false;
    p.alphaText = "1";
    p.alpha = 1;
  } else if (t.ok) {
    p.hasColour = true;
    p.colour = t.packed();
    p.alphaText = t.alphaText;
    // A tuple without a fourth component counts as opaque, whatever t.alpha holds.
    p.alpha = t.count == 4 ? t.alpha : 1;
  }
  relayout = redraw = 1;
}

// Finds the literal from syncedCaret, not from the buffer's caret, and refuses if its key is no
// longer the bound one, so a choice can't land in another literal. Returns true even when the text
// was already right.
bool CodeView::writeColour(uint32_t colour, std::string_view alphaText) {
  ColourPicker& p = colourPicker;
  if (!p.open) return false;
  ColourSite s;
  if (!colourSiteAt(p.syncedCaret, s) || s.key != p.key) return false;
  const std::string n = formatColourTuple(colour, alphaText);
  if (n != s.text) writePickerValue(buffer, p.edit, {s.start, s.end}, n);
  // One column past the '(' is inside the literal, so the next colourSiteAt finds it again: a
  // literal starting at column 10 leaves the caret at 11.
  buffer.moveCaret({s.start.line, s.start.column + 1}, false);
  p.syncedCaret = buffer.caret;
  afterEdit(false);
  return true;
}

void CodeView::closeColourPicker(bool keep) {
  ColourPicker& p = colourPicker;
  if (!p.open) return;
  // With nothing written there is nothing to take back, and closing without keep then acts like
  // closing with it.
  if (!keep && p.edit.wrote) {
    // If the writes can't be undone, the opening text is put back by a replacement, provided the
    // bound literal is still there and differs from it.
    if (!undoPickerWrites(buffer, p.edit)) {
      ColourSite s;
      if (colourSiteAt(p.syncedCaret, s) && s.key == p.key && s.text != p.originalText)
        buffer.replaceWithPickerValue({s.start, s.end}, p.originalText, true);
    }
    p.open = false;
    afterEdit(false);
  }
  p.open = p.dragging = false;
  relayout = redraw = 1;
}

// Takes the combined index: with 16 palette colours, 17 means projectColours[1]. selected is
// stored as the index, so of two equal colours just the chosen one is marked.
bool CodeView::pickColourSwatch(int index) {
  ColourPicker& p = colourPicker;
  if (index < 0 || !p.open) return false;
  uint32_t colour;
  if (size_t(index) < p.palette.size()) {
    colour = p.palette[size_t(index)];
  } else if (size_t(index) - p.palette.size() < p.projectColours.size()) {
    colour = p.projectColours[size_t(index) - p.palette.size()].colour;
  } else {
    return false;
  }
  p.selected = index;
  // The literal keeps its fourth component as written; an empty one gets "1".
  const std::string alpha = p.hasColour ? p.alphaText : "1";
  return writeColour(colour, alpha);
}

bool CodeView::pickPaletteSwatch(int index) {
  // Checked against the palette alone; otherwise an index past its end would reach into the
  // project's colours.
  if (index < 0 || size_t(index) >= colourPicker.palette.size()) return false;
  return pickColourSwatch(index);
}

bool CodeView::pickProjectSwatch(int index) {
  if (index < 0 || size_t(index) >= colourPicker.projectColours.size()) return false;
  return pickColourSwatch(int(colourPicker.palette.size()) + index);
}

bool CodeView::setColourOpacity(float alpha) {
  ColourPicker& p = colourPicker;
  if (!p.open || !p.hasColour) return false;
  const std::string t = formatColourComponent(alpha);
  // Compares the formatted text, so a drag too small to change the written digits makes no edit.
  if (t == p.alphaText) return true;
  return writeColour(p.colour, t);
}

bool CodeView::requestCustomColour() {
  ColourPicker& p = colourPicker;
  if (!p.open || !colourDialogAvailable()) return false;
  // An empty literal starts the dialog at opaque white. The colour's own low byte is not sent; the
  // last pair of digits comes from the opacity.
  const uint32_t c = p.hasColour ? p.colour : 0xFFFFFFFFu;
  const int b = colourByte(p.hasColour ? p.alpha : 1);
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", unsigned(c >> 24), unsigned(c >> 16 & 0xFF),
                unsigned(c >> 8 & 0xFF), unsigned(b));
  p.customRequest = postRequest(kRequestColour, text, "");
  return true;
}

// Id 0 stands for no request, so it never matches. customRequest stays set after an answer, so
// further answers with the same id are applied too.
bool CodeView::applyCustomColour(unsigned requestId, uint32_t colour, bool useAlpha) {
  ColourPicker& p = colourPicker;
  if (requestId == 0 || !p.open || requestId != p.customRequest) return false;
  std::string a = p.hasColour ? p.alphaText : "1";
  // The written opacity is replaced only if its byte differs. Otherwise a literal's 0.5, sent as
  // byte 128, would come back as 128 / 255 = 0.50196.
  if (useAlpha && int(colour & 0xFF) != colourByte(p.hasColour ? p.alpha : 1))
    a = formatColourComponent(float(colour & 0xFF) / 255.0f);
  p.selected = swatchWithColour(colour);
  return writeColour(colour, a);
}

void CodeView::cancelCustomColour(unsigned requestId) {
  if (colourPicker.open && requestId != 0 && requestId == colourPicker.customRequest) colourPicker.customRequest = 0;
}

// Returns true when the key is used up. Escape works with modifiers held, while Return and the
// arrows must come without them.
bool CodeView::colourPickerKey(const KLUEvent& e) {
  ColourPicker& p = colourPicker;
  if (!p.open) return false;
  const uint32_t modifiers = e.modifiers & (kModShift | kModPrimary | kModAlt | kModControl);
  switch (e.keyCode) {
    case kKeyEscape:
      closeColourPicker(false);
      return true;
    case kKeyReturn:
      if (modifiers) return false;
      p.open = p.dragging = false;
      relayout = redraw = 1;
      return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
      break;
    default:
      return false;
  }
  // Unless bit 0 is set, the arrows are handed back to the caller.
  if (modifiers || !(p.openFlags & 1)) return false;
  const int P = int(p.palette.size()), U = int(p.projectColours.size()), total = P + U;
  if (total == 0) return true;
  int n = p.selected;
  // With nothing selected, whichever arrow is pressed picks the first swatch.
  if (n < 0) {
    n = 0;
  } else if (e.keyCode == kKeyLeft || e.keyCode == kKeyRight) {
    // Left and Right treat both groups as one row and stop at its ends.
    n = std::clamp(n + (e.keyCode == kKeyLeft ? -1 : 1), 0, total - 1);
  } else {
    const bool inPalette = n < P;
    // Up and Down work in rows of 8 within one group; base turns the position b back into a
    // combined index.
    const int b = inPalette ? n : n - P, size = inPalette ? P : U, base = inPalette ? 0 : P;
    const int d = e.keyCode == kKeyUp ? b - 8 : b + 8;
    if (d >= 0 && d < size) {
      n = base + d;
    } else if (d < 0 || (size - 1) / 8 < d / 8) {
      // Leaving the group keeps the column k where possible. With P = 20, Down from 18 gives 20 +
      // 2 = 22, and Up from 22 gives 16 + 2 = 18; column 6 would stop at 19. With no group on that
      // side, n stays.
      const int k = b % 8;
      if (e.keyCode == kKeyUp && !inPalette && P > 0) n = std::min((P - 1) / 8 * 8 + k, P - 1);
      else if (e.keyCode == kKeyDown && inPalette && U > 0) n = P + std::min(k, U - 1);
    } else {
      n = base + size - 1;  // into the last, partial row
    }
  }
  pickColourSwatch(n);
  return true;
}

}  // namespace klu::code
