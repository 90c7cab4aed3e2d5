// The colour picker's card over the text: its size and place, the rectangles
// of the swatches, the opacity slider, "Custom…" and Done, its accessible
// elements, its drawing and the presses, drags and hovers on it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/code/pickers/picker_card.h"
#include "ui/code/pickers/popover.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// S is a swatch's side and also the height of the opacity and hex rows, G the gap between
// swatches, H the title row, B a group heading, M the margin and F the footer. knob is the slider
// knob's radius.
struct CardSizes {
  float S, G, H, B, M, F, minWidth, knob;
};

// Touch sizes come first, pointer sizes second.
CardSizes cardSizes(bool touch) {
  return touch ? CardSizes{44, 8, 44, 24, 10, 44, 440, 11} : CardSizes{26, 6, 28, 20, 8, 30, 300, 7};
}

// Rounds up to whole rows of 8: 0 swatches take 0 rows, 8 take 1 and 9 take 2.
int rowsOf(size_t count) { return int((count + 7) / 8); }

// Stands in the footer for a literal that has no components yet.
const char* const kNoColour = "( \xE2\x80\xA6 )";

FontSpec codeFontOf(const LineLayout& layout) { return makeFont(layout.fontSize, LineLayout::kCodeStyle); }

}  // namespace

// Distance from the card's top to the opacity row. Without touch, 16 palette and 3 project colours
// give 28 + 8 + 20 + 2 * 32 = 120, then 20 + 32 more, 172. The swatch rectangles add up the same
// parts, so a change in spacing has to be made in both.
float CodeView::colourGridsBottom() const {
  const CardSizes z = cardSizes(touch);
  const ColourPicker& p = colourPicker;
  float bottom = z.H + z.M + z.B + float(rowsOf(p.palette.size())) * (z.S + z.G);
  if (!p.projectColours.empty()) bottom += z.B + float(rowsOf(p.projectColours.size())) * (z.S + z.G);
  return bottom;
}

// Width kept free at the footer's right end, for the Done button on touch and for the key hint
// otherwise. drawColourPicker subtracts the same amounts when it limits the title, so the two must
// stay equal.
float CodeView::colourFooterControlWidth() const {
  if (touch) return std::max(measureSpan(uiFont(4, touch), codeText("Done")) + 24, 64.0f) + 8;
  return measureSpan(uiFont(5, touch), codeText(kHint)) + 4;
}

// Works out the card anew on each call from the literal's place, the scroll offset and the view
// size. A closed picker gives an empty rectangle, which the functions for the card's parts test
// before placing anything.
Rect CodeView::colourPickerRect() const {
  if (!colourPicker.open) return Rect{};
  const CardSizes z = cardSizes(touch);
  // The footer is measured with a full four-component tuple and the "Pick a colour" title, so the
  // card's width does not change with the values chosen. A longer colour name is fitted into what
  // is left when drawn.
  const float title = measureSpan(uiFont(5, touch), codeText("Pick a colour")) +
                      buffer.layout.measure("(0.000, 0.000, 0.000, 0.000)") + 2 * z.M + 10 + 12 +
                      colourFooterControlWidth();
  // Eight swatches need 8 * 26 + 7 * 6 + 2 * 8 = 266 without touch, so there minWidth 300 sets the
  // lower bound; on touch it is 428 against 440.
  const float w = std::max({8 * z.S + 7 * z.G + 2 * z.M, z.minWidth, std::ceil(title)});
  // Two rows of height S follow the grids, one for the opacity and one for the hex value.
  const float h = colourGridsBottom() + 2 * z.S + z.M + z.F;
  PopoverAnchor a;
  // start dates from the last sync and an edit may have shortened the text since, so it is clamped
  // before the layout is asked about it.
  const TextPos start = buffer.lines.clampPosition(colourPicker.start);
  a.x = buffer.layout.xForPosition(buffer.lines, start) + kTextLeft - textScrollX;
  a.lineTop = lineY(start.line);
  a.lineHeight = lineHeight();
  // While the parameter card is showing, its vertical extent is passed on as space to keep clear.
  const Rect card = parameterCardShown();
  if (card.width() > 0) {
    a.keepClearTop = card.top;
    a.keepClearHeight = card.height();
  }
  a.visibleTop = topBandHeight();
  a.visibleBottom = visibleHeight();
  a.viewWidth = width;
  const PopoverPlacement p = placePopover(w, h, a);
  return Rect{p.x, p.y, p.x + p.width, p.y + p.height};
}

// Position in the palette's grid, 8 to a row. Without touch, swatch 10 is in column 2 of row 1, at
// 8 + 2 * 32 = 72 from the card's left and 28 + 8 + 20 + 32 = 88 from its top.
Rect CodeView::paletteSwatchRect(int i) const {
  const Rect r = colourPickerRect();
  if (i < 0 || size_t(i) >= colourPicker.palette.size() || r.width() <= 0) return Rect{};
  const CardSizes z = cardSizes(touch);
  const float x = r.left + z.M + float(i % 8) * (z.S + z.G), y = r.top + z.H + z.M + z.B + float(i / 8) * (z.S + z.G);
  return Rect{x, y, x + z.S, y + z.S};
}

// Takes an index within the project's colours, not a combined one. Its grid starts below all the
// palette rows and a second heading of height B.
Rect CodeView::projectSwatchRect(int j) const {
  const Rect r = colourPickerRect();
  if (j < 0 || size_t(j) >= colourPicker.projectColours.size() || r.width() <= 0) return Rect{};
  const CardSizes z = cardSizes(touch);
  const float x = r.left + z.M + float(j % 8) * (z.S + z.G);
  const float y = r.top + z.H + z.M + z.B + float(rowsOf(colourPicker.palette.size())) * (z.S + z.G) + z.B +
                  float(j / 8) * (z.S + z.G);
  return Rect{x, y, x + z.S, y + z.S};
}

// The track fills the space between the label and the number, both measured, since the label's
// length depends on the language. It is kept at least 40 wide even on a narrow card.
Rect CodeView::opacitySliderRect() const {
  const Rect r = colourPickerRect();
  if (r.width() <= 0) return Rect{};
  const CardSizes z = cardSizes(touch);
  const float label = std::max(64.0f, measureSpan(uiFont(5, touch), codeText("Opacity")) + 12);
  const float value = buffer.layout.measure("0.000") + 12;
  const float x = r.left + z.M + label, y = r.top + colourGridsBottom();
  return Rect{x, y, x + std::max(r.width() - 2 * z.M - value - label, 40.0f), y + z.S};
}

// Empty when the shell has no colour dialog. Layout, drawing and hover test this rectangle, so the
// button vanishes from all three together.
Rect CodeView::colourCustomRect() const {
  const Rect r = colourPickerRect();
  if (r.width() <= 0 || !colourDialogAvailable()) return Rect{};
  const CardSizes z = cardSizes(touch);
  const float w = measureSpan(uiFont(5, touch), codeText("Custom\xE2\x80\xA6")) + 12;
  const float right = r.right - z.M, y = r.top + colourGridsBottom() + z.S;
  return Rect{right - w, y, right, y + z.S};
}

// Exists on touch alone. The button is 40 high in a footer of 44, which leaves 2 above and below
// it.
Rect CodeView::colourDoneRect() const {
  const Rect r = colourPickerRect();
  if (!touch || r.width() <= 0) return Rect{};
  const float g = std::max(measureSpan(uiFont(4, touch), codeText("Done")) + 24, 64.0f);
  const float x = r.right - g - 6, y = r.bottom - 44 + 2;
  return Rect{x, y, x + g, y + 40};
}

// Returns the combined index that pickColourSwatch and hovered use. The gaps between swatches
// belong to none of them and give -1.
int CodeView::colourSwatchAt(float x, float y) const {
  for (size_t i = 0; i < colourPicker.palette.size(); ++i)
    if (paletteSwatchRect(int(i)).contains(x, y)) return int(i);
  for (size_t j = 0; j < colourPicker.projectColours.size(); ++j)
    if (projectSwatchRect(int(j)).contains(x, y)) return int(colourPicker.palette.size() + j);
  return -1;
}

// The index must be from 0 to colourSwatchCount() - 1: past the palette, the project's list is
// read without a check.
uint32_t CodeView::swatchColour(int index) const {
  const ColourPicker& p = colourPicker;
  if (index >= 0 && size_t(index) < p.palette.size()) return p.palette[size_t(index)];
  return p.projectColours[size_t(index) - p.palette.size()].colour;
}

std::string CodeView::colourPickerTitle() const {
  const ColourPicker& p = colourPicker;
  uint32_t c;
  // A hovered swatch goes before the literal's own colour, so its name can be read before it is
  // picked.
  if (p.hovered >= 0 && p.hovered < colourSwatchCount()) c = swatchColour(p.hovered);
  else if (p.hasColour) c = p.colour;
  else return codeText("Pick a colour");
  // Names are looked up by colour, not by swatch, so a project colour that equals a palette colour
  // shows the palette's name. Without a match or a name, the hex value is the title.
  for (size_t i = 0; i < p.palette.size(); ++i)
    if (sameColour(p.palette[i], c)) {
      const std::string name = paletteColourName(p.paletteId, unsigned(i));
      if (!name.empty()) return name;
      break;
    }
  return colourHex(c);
}

std::string CodeView::colourFooterText() const {
  const ColourPicker& p = colourPicker;
  return p.hasColour ? formatColourTuple(p.colour, p.alphaText) : std::string(kNoColour);
}

void CodeView::layoutColourPickerElements(ElementList& list) {
  // An empty rectangle means the picker is closed and has no elements.
  const Rect card = colourPickerRect();
  if (card.width() <= 0) return;
  const ColourPicker& p = colourPicker;
  auto add = [&](int parent, int kind, const char* id, const char* label, Rect r, int command, int tag, int actions) {
    return addCardElement(list, kGroupPopups, parent, kind, id, label, r, command, tag, actions);
  };
  // A swatch gets an element only if its centre lies on the card, so when the placed card is
  // smaller than its content, swatches beyond its edge can't be pressed.
  auto centred = [&](const Rect& r) { return card.contains((r.left + r.right) / 2, (r.top + r.bottom) / 2); };
  // The dialog takes the presses on the card's own empty space.
  const int dialog = add(-1, kRoleDialog, "code.colour", codeText("Colour"), card, 32, 0, kActionPress);
  const std::string value = colourFooterText() + " \xC2\xB7 " + colourPickerTitle();
  list.setText(uint32_t(dialog), value.c_str());
  char id[48];
  for (size_t i = 0; i < p.palette.size(); ++i) {
    const Rect r = paletteSwatchRect(int(i));
    if (!centred(r)) continue;
    std::string label = paletteColourName(p.paletteId, unsigned(i));
    if (label.empty()) label = colourHex(p.palette[i]);
    std::snprintf(id, sizeof id, "code.colour.palette.%d", int(i));
    // The tag counts within the group, as pickPaletteSwatch and pickProjectSwatch expect, and the
    // command tells the two groups apart.
    const int e = add(dialog, 9, id, label.c_str(), r, 33, int(i), kActionPress);
    if (int(i) == p.selected) list[uint32_t(e)].flags |= kElementSelected;
  }
  for (size_t j = 0; j < p.projectColours.size(); ++j) {
    const Rect r = projectSwatchRect(int(j));
    if (!centred(r)) continue;
    const ColourUse& use = p.projectColours[j];
    const std::string hex = colourHex(use.colour);
    // The count chooses the singular or plural sentence and also fills its placeholder.
    const L10nArg args[] = {{"colour", false, hex.c_str(), 0}, {"count", true, "", int64_t(use.count)}};
    char label[128];
    l10n_format(label, sizeof label,
                l10n_lookup_plural(fnv1a64("{colour}, used {count} time"), "{colour}, used {count} time",
                                   "{colour}, used {count} times", int64_t(use.count)),
                args, 2);
    std::snprintf(id, sizeof id, "code.colour.used.%d", int(j));
    const int e = add(dialog, 9, id, label, r, 34, int(j), kActionPress);
    // selected is a combined index, so the palette's size is added before comparing.
    if (int(p.palette.size() + j) == p.selected) list[uint32_t(e)].flags |= kElementSelected;
  }
  const int slider = add(dialog, kRoleSlider, "code.colour.opacity", codeText("Opacity"), opacitySliderRect(), 35, 0, 96);
  // setColourOpacity refuses an empty literal, so the slider is shown as disabled for one.
  if (!p.hasColour) list[uint32_t(slider)].flags |= kElementDisabled;
  list.setText(uint32_t(slider), formatColourComponent(p.alpha).c_str());
  const Rect custom = colourCustomRect();
  if (custom.width() > 0)
    add(dialog, kRoleButton, "code.colour.custom", codeText("Custom\xE2\x80\xA6"), custom, 37, 0, kActionPress);
  const Rect done = colourDoneRect();
  if (done.width() > 0) add(dialog, kRoleButton, "code.colour.done", codeText("Done"), done, 36, 0, kActionPress);
}

void CodeView::drawSwatch(CommandBuffer& list, Rect r, uint32_t colour, bool selected, bool hovered) {
  // A colour that isn't opaque gets the checker image first, so that it shows through the fill.
  if ((colour & 0xFF) != 0xFF) list.image(r.left, r.top, r.right, r.bottom, checkerImage(r.width(), r.height()));
  list.rect(r.left, r.top, r.right, r.bottom, 4, colour);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 4, theme[kSeparator]);
  // The rings lie outside the swatch, by 2.5 when selected and 1.5 when hovered, which fits in the
  // gap of 6 or 8. Selection wins when both apply.
  if (selected) list.rectMarked(r.left - 2.5f, r.top - 2.5f, r.right + 2.5f, r.bottom + 2.5f, 6, theme[kAccent]);
  else if (hovered)
    list.rectMarked(r.left - 1.5f, r.top - 1.5f, r.right + 1.5f, r.bottom + 1.5f, 5, withAlpha(theme[kText], 0.7f));
}

// Draws from back to front, row by row from the title down. It uses the same rectangle functions
// as the layout and the pointer handling, so what is seen matches what can be pressed.
void CodeView::drawColourPicker(CommandBuffer& list) {
  const Rect r = colourPickerRect();
  if (r.width() <= 0) return;
  const ColourPicker& p = colourPicker;
  const CardSizes z = cardSizes(touch);
  const LineLayout& L = buffer.layout;
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch), code = codeFontOf(L);
  Painter paint(&list, theme, measure, touch);
  paint.shadow(r.left, r.top, r.right, r.bottom, 12);
  list.rect(r.left, r.top, r.right, r.bottom, 12, theme[kOverlay]);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kSeparator]);
  const float x = r.left + z.M + 2, right = r.right - z.M;
  // Draws in the code font. A limit of 0 means no limit and is passed on as a very large right
  // edge.
  auto codeText_ = [&](float at, float baseline, const std::string& text, uint32_t colour, float limit) {
    paint.textFitted(at, baseline, code, text.data(), uint32_t(text.size()), limit > 0 ? limit : 1e9f, colour);
  };
  // Title row.
  float baseline = paint.centredBaseline(role4, r.top, r.top + z.H);
  const char* colourWord = codeText("Colour");
  paint.text(x, baseline, role4, 0, colourWord, theme[kText]);
  const float nameX = x + measureSpan(role4, colourWord) + 8;
  // The literal's name follows the heading if there is room for it to start.
  if (nameX < right) codeText_(nameX, paint.centredBaseline(code, r.top, r.top + z.H), p.name, theme[kTextSecondary], right);
  // Swatches under their headings.
  const float paletteTop = r.top + z.H + z.M;
  const Palette* palette = findPalette(p.paletteId.c_str());
  const std::string heading = std::string(codeText("Palette")) + " \xC2\xB7 " + (palette ? palette->name : "");
  paint.textFitted(x, paint.centredBaseline(role5, paletteTop, paletteTop + z.B), role5, heading.c_str(),
                   uint32_t(heading.size()), right, theme[kTextSecondary]);
  // Without a selected index, swatches are marked by colour, so equal ones in both groups get a
  // ring. Once an index is selected, that swatch alone is marked.
  auto isSelected = [&](int index, uint32_t colour) {
    return p.selected < 0 ? p.hasColour && sameColour(colour, p.colour) : index == p.selected;
  };
  for (size_t i = 0; i < p.palette.size(); ++i)
    drawSwatch(list, paletteSwatchRect(int(i)), p.palette[i], isSelected(int(i), p.palette[i]), int(i) == p.hovered);
  if (!p.projectColours.empty()) {
    const float top = paletteTop + z.B + float(rowsOf(p.palette.size())) * (z.S + z.G);
    const char* inProject = codeText("In This Project");
    paint.textFitted(x, paint.centredBaseline(role5, top, top + z.B), role5, inProject, uint32_t(std::strlen(inProject)),
                     right, theme[kTextSecondary]);
    for (size_t j = 0; j < p.projectColours.size(); ++j) {
      const Rect s = projectSwatchRect(int(j));
      const ColourUse& use = p.projectColours[j];
      const int index = int(p.palette.size() + j);
      drawSwatch(list, s, use.colour, isSelected(index, use.colour), index == p.hovered);
      // Colours used once show no number, so a bare swatch means a single use.
      if (use.count > 1) {
        char count[16];
        std::snprintf(count, sizeof count, "%u", use.count);
        // Weighted brightness picks a readable number colour. Pure yellow gives 0.299 * 255 +
        // 0.587 * 255, about 226, above 140 and so black digits; pure blue gives about 29 and
        // white ones.
        const float luma = 0.299f * float(use.colour >> 24) + 0.587f * float(use.colour >> 16 & 0xFF) +
                           0.114f * float(use.colour >> 8 & 0xFF);
        paint.text((s.left + s.right) / 2, paint.centredBaseline(role5, s.top, s.bottom), role5, kDrawCentreX, count,
                   luma > 140 ? 0x000000FFu : 0xFFFFFFFFu);
      }
    }
  }
  // Opacity row.
  const float rowTop = r.top + colourGridsBottom();
  const uint32_t labelColour = p.hasColour ? theme[kTextSecondary] : withAlpha(theme[kTextSecondary], 0.5f);
  paint.text(x, paint.centredBaseline(role5, rowTop, rowTop + z.S), role5, 0, codeText("Opacity"), labelColour);
  const Rect track = opacitySliderRect();
  // An opacity outside 0 to 1 would put the knob off the track, so the position is clamped. At
  // 0.25 on a track 100 wide, the knob's centre is 25 from its left end.
  const float t = std::clamp(p.alpha, 0.0f, 1.0f), c = (track.top + track.bottom) / 2, knobX = track.left + t * track.width();
  list.rect(track.left, c - 2, track.right, c + 2, 2, theme[kFill]);
  list.rect(track.left, c - 2, knobX, c + 2, 2, p.hasColour ? theme[kAccent] : theme[kTextTertiary]);
  list.rect(knobX - z.knob, c - z.knob, knobX + z.knob, c + z.knob, z.knob, theme[kRaised]);
  list.rectMarked(knobX - z.knob, c - z.knob, knobX + z.knob, c + z.knob, z.knob, theme[kSeparator]);
  const std::string alpha = formatColourComponent(p.alpha);
  list.textN(right, paint.centredBaseline(code, rowTop, rowTop + z.S), LineLayout::kCodeStyle, L.fontSize,
             kDrawAlignRight, alpha.data(), uint32_t(alpha.size()), labelColour);
  // Hex row with "Custom…".
  const float hexTop = rowTop + z.S;
  paint.text(x, paint.centredBaseline(role5, hexTop, hexTop + z.S), role5, 0, codeText("Hex"), theme[kTextSecondary]);
  // Starts at the slider's left edge so that the values of both rows line up; an empty literal
  // shows no hex value.
  if (p.hasColour) codeText_(track.left, paint.centredBaseline(code, hexTop, hexTop + z.S), colourHex(p.colour), theme[kText], 0);
  const Rect custom = colourCustomRect();
  if (custom.width() > 0)
    paint.text(custom.right, paint.centredBaseline(role5, custom.top, custom.bottom), role5, kDrawAlignRight,
               codeText("Custom\xE2\x80\xA6"), p.customHovered ? theme[kText] : theme[kTextSecondary]);
  // Footer.
  const float footerTop = r.bottom - z.F;
  // Inset by 1 at both ends to stay within the card's outline.
  list.line(r.left + 1, footerTop, r.right - 1, footerTop, 1, theme[kSeparator]);
  const std::string footer = colourFooterText();
  codeText_(x, paint.centredBaseline(code, footerTop, r.bottom), footer, p.hasColour ? theme[kText] : theme[kTextSecondary], 0);
  const float titleX = x + L.measure(footer) + 10;
  const std::string title = colourPickerTitle();
  const Rect done = colourDoneRect();
  // The title must end before the Done button or the hint, and is left out when the tuple before
  // it already reaches that far.
  const float limit = right - (touch ? 8 + done.width() : measureSpan(role5, codeText(kHint)) + 4);
  if (titleX < limit)
    paint.textFitted(titleX, paint.centredBaseline(role5, footerTop, r.bottom), role5, title.c_str(), uint32_t(title.size()),
                     limit, theme[kTextSecondary]);
  if (touch && done.width() > 0) {
    list.rect(done.left, done.top, done.right, done.bottom, 4, theme[kAccent]);
    paint.text((done.left + done.right) / 2, paint.centredBaseline(role4, done.top, done.bottom), role4, kDrawCentreX,
               codeText("Done"), theme[kOnAccent]);
  } else if (!touch) {
    paint.text(right, paint.centredBaseline(role5, footerTop, r.bottom), role5, kDrawAlignRight, codeText(kHint),
               theme[kTextSecondary]);
  }
}

// Returns true when the event is used up. "Custom…" and Done are not handled here: a press on them
// returns false, and their elements carry the commands.
bool CodeView::colourPickerPointer(const KLUEvent& e) {
  ColourPicker& p = colourPicker;
  if (!p.open) return false;
  const Rect card = colourPickerRect();
  const Rect track = opacitySliderRect();
  // Turns the pointer's place along the track into an opacity; the lower bound of 1 on the width
  // avoids dividing by zero.
  auto slide = [&] { setColourOpacity((e.x - track.left) / std::max(track.width(), 1.0f)); };
  switch (e.type) {
    case kEventPointerDown:
      // A press outside closes the picker and keeps the text. Returning false lets the same press
      // still act on whatever is under it.
      if (!card.contains(e.x, e.y)) {
        p.open = p.dragging = false;
        relayout = redraw = 1;
        return false;
      }
      if (const int swatch = colourSwatchAt(e.x, e.y); swatch >= 0) {
        pickColourSwatch(swatch);
        return true;
      }
      if (track.width() > 0 && track.contains(e.x, e.y)) {
        // Set even if the literal is empty and the opacity can't change, so the rest of the
        // gesture still belongs to the slider.
        p.dragging = true;
        slide();
        return true;
      }
      return false;
    case kEventPointerDrag:
      // There is no test against the track here, so a drag that began on it goes on when the
      // pointer leaves it.
      if (!p.dragging) return false;
      slide();
      return true;
    case kEventPointerUp:
    case kEventPointerCancel:
      if (!p.dragging) return false;
      // The opacity was written during the drag, so a cancel ends it just as a release does and
      // takes nothing back.
      p.dragging = false;
      return true;
    case kEventHover: {
      const int hovered = colourSwatchAt(e.x, e.y);
      const bool custom = colourCustomRect().contains(e.x, e.y);
      // The footer title and the dialog's text both follow the hovered swatch, so a change needs a
      // new layout as well as a redraw; moves within one swatch cost neither.
      if (hovered != p.hovered || custom != p.customHovered) {
        p.hovered = hovered;
        p.customHovered = custom;
        relayout = redraw = 1;
      }
      // Hovering over the card counts as used, even between its controls.
      return card.contains(e.x, e.y);
    }
    default:
      return false;
  }
}

}  // namespace klu::code
