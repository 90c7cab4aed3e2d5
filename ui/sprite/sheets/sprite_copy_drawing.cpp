// The Edit a Copy sheet's layout and drawing: name, the frame or whole
// sheet choice, what is copied, the lines that will point at the copy, the
// credit that comes along, a refusal and the two buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// The translation is looked up by the hash of the singular text, so changing that text also
// changes its key.
const char* plural(const char* one, const char* other, size_t count) {
  return l10n_lookup_plural(fnv1a64(one), one, other, uint64_t(count));
}

std::string number(int64_t n) { return std::to_string(n); }

// The code line with its leading spaces shortened to one.
std::string codeLine(const char* marker, const std::string& line) {
  // A line indented by eight spaces comes out as the marker, a separating space, one space and the
  // code. An unindented line gets only the separating space, and a line that is empty or all
  // spaces is kept whole.
  const size_t start = line.find_first_not_of(' ');
  return std::string(marker) + " " + (start == 0 || start == std::string::npos ? line : " " + line.substr(start));
}

}  // namespace

// Prefers the pack's own credit line, then its title and author. With neither it returns an empty
// text, and the layout leaves out the credit row.
std::string SpriteView::copyCreditText() const {
  const std::string credit = !readOnly.credit.empty()   ? readOnly.credit
                             : !readOnly.author.empty() ? readOnly.packTitle + ", " + readOnly.author
                                                        : std::string();
  if (credit.empty()) return credit;
  const TextArg arg{"credit", credit};
  return formatText(spriteText("Its credit comes with it: {credit}. When you change it, Credits says “changed”."),
                    &arg, &arg + 1);
}

// Lays the sheet out in two passes over the same code: the first only measures the height, the
// second adds the elements at their final place. It also stores in copySheet the positions that
// drawCopySheet needs and cannot read from an element.
void SpriteView::layoutCopySheet() {
  CopySheet& s = copySheet;
  muteElementsBehindSheet();
  const float row = touch ? 44 : 28;
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch),
                 role7 = uiFont(7, touch);
  // Has no command list, as it is used here only for measuring.
  Painter p(nullptr, theme, measure, touch);
  // Leaves at least 16 on each side of a narrow pane. A touch pane 360 wide gives a sheet of 328
  // from x 16 to 344, with its content between 36 and 324.
  const float W = std::min(width - 32, touch ? 480.f : 420.f);
  const float x0 = std::floor((width - W) / 2), x1 = x0 + W, L = x0 + 20, R = x1 - 20;
  const TextMetrics t1 = p.measureString(role1, "Ag"), t5 = p.measureString(role5, "Ag"),
                    t7 = p.measureString(role7, "Ag");
  const float line5 = t5.ascent + t5.descent, line7 = t7.ascent + t7.descent;
  // The wider of the two translated labels sets the column, so the name field and the choice below
  // it start at the same x.
  const float labelColumn =
      std::ceil(std::max(p.measureString(role4, spriteText("Name")).width, p.measureString(role4, spriteText("Copy")).width)) +
      12;
  const SpriteDocument& d = document;
  const int32_t g = d.gridSize;
  // Only whole cells count, with at least one each way: 64 × 32 with a grid of 16 has 8 frames.
  // Without a grid the picture is one cell and is described as an image, not a sheet.
  const int64_t cells = g >= 1 ? int64_t(std::max(1, d.width / g)) * std::max(1, d.height / g) : 1;
  std::string what;
  if (s.frameOnly) {
    const TextArg a[4] = {{"x", number(s.frame[0])}, {"y", number(s.frame[1])}, {"width", number(s.frame[2])},
                          {"height", number(s.frame[3])}};
    what = formatText(spriteText("The frame at ({x}, {y}), {width} × {height}"), a, a + 4);
  } else if (cells >= 2) {
    const TextArg a[3] = {{"width", number(d.width)}, {"height", number(d.height)}, {"count", number(cells)}};
    what = formatText(plural("The whole sheet, {width} × {height}, {count} frame",
                             "The whole sheet, {width} × {height}, {count} frames", size_t(cells)),
                      a, a + 3);
  } else {
    const TextArg a[2] = {{"width", number(d.width)}, {"height", number(d.height)}};
    what = formatText(spriteText("The whole image, {width} × {height}"), a, a + 2);
  }
  const size_t count = s.places.size();
  // False for no places, and true only when all of them are in the first one's file; only then may
  // the label name that file.
  bool oneFile = count > 0;
  for (const packs::CopyPlace& place : s.places) oneFile = oneFile && place.file == s.places[0].file;
  std::string toggleLabel, placeLabel, moreLabel;
  if (count > 0) {
    const TextArg a[2] = {{"count", number(int64_t(count))}, {"file", s.places[0].file}};
    toggleLabel = oneFile ? formatText(plural("Use the copy where the game names it ({count} place in {file})",
                                              "Use the copy where the game names it ({count} places in {file})", count),
                                       a, a + 2)
                          : formatText(plural("Use the copy where the game names it ({count} place)",
                                              "Use the copy where the game names it ({count} places)", count),
                                       a, a + 1);
    const TextArg b[2] = {{"file", s.places[0].file}, {"line", number(s.places[0].line)}};
    // This is the element's text. drawCopySheet does not paint it but builds the row again from
    // the place, with the old and new line in a box.
    placeLabel = formatText(spriteText("{file}, line {line}"), b, b + 2) + ": " + s.places[0].after;
    // Two places in one file name the second line. Otherwise the rest is counted: three places
    // give "2 more places". A single place leaves the text empty, and its row is skipped.
    if (count == 2 && oneFile) {
      const TextArg c{"line", number(s.places[1].line)};
      moreLabel = formatText(spriteText("… and line {line}, the same change"), &c, &c + 1);
    } else if (count >= 2) {
      const TextArg c{"count", number(int64_t(count - 1))};
      moreLabel = formatText(plural("… and {count} more place", "… and {count} more places", count - 1), &c, &c + 1);
    }
  }
  const std::string credit = copyCreditText();
  const char* segmentLabels[2] = {spriteText("Selected Frame"), spriteText("Whole Sheet")};
  const ToggleSize ts = toggleSize(touch);

  // Walks the sheet from top to bottom and returns its height with the bottom margin. Without add
  // no element is created, but the stored positions are still written; the second pass overwrites
  // them with the final ones.
  auto pass = [&](float top, bool add) -> float {
    int sheet = -1;
    auto put = [&](int kind, const char* id, const char* label, const Rect& r, int action, uint32_t flags,
                   bool interactive) {
      // The measuring pass returns -1 in place of an element, so a caller must check the result
      // before using it.
      if (!add) return -1;
      return addElement(sheet, kind, id, label, r, kSheetGroup, action, 0, flags, interactive);
    };
    auto wrappedHeight = [&](const std::string& text, float w) {
      // At most 8 lines, and an empty text still takes one. The gap of 4 lies between lines only,
      // so three lines take 3 * (line5 + 4) - 4. drawCopySheet wraps with the same font, width and
      // limit, and the two must stay equal or the text would overrun the next row.
      return float(std::max<size_t>(1, wrapAndFit(p, role5, text.c_str(), w, 8).size())) * (line5 + 4) - 4;
    };
    if (add) {
      // The dialog comes first, since its index is the parent of all elements that put adds. It
      // uses s.rect, which is set between the two passes.
      sheet = addElement(-1, kRoleDialog, "sprite.editCopy", spriteText("Edit a Copy"), s.rect, kSheetGroup, 0, 0,
                         kElementModal, false);
    }
    float y = top + 20;
    s.titleBaseline = y + t1.ascent;
    put(17, "sprite.editCopy.title", spriteText("Edit a Copy"), {L, y, R, y + t1.ascent + t1.descent}, 0, 0, false);
    y += t1.ascent + t1.descent + 4;
    s.introTop = y;
    put(16, "sprite.editCopy.intro", spriteText("One change, one Undo."), {L, y, R, y + line5}, 0, 0, false);
    y += line5 + 12;
    s.nameTop = y;
    const int field = put(kRoleTextField, "sprite.editCopy.name", spriteText("Name"), {L + labelColumn, y, R, y + row},
                          52, 0, true);
    if (field >= 0) elements.setText(field, s.name.c_str());
    y += row;
    if (s.frameOffered) {
      y += 12;
      s.copyRowTop = y;
      Rect seg[2];
      // Asks for the width the two segments would like before choosing where they go.
      const float natural = p.segmentsWidth(0, 0, segmentLabels, 2, seg, 0);
      float segX = L + labelColumn, room = R - segX;
      // 0 tells drawTwoWayChoice to centre the label beside the segments.
      s.copyLabelBaseline = 0;
      // When the segments do not fit beside the label, it gets a line of its own and they take the
      // full width below it.
      if (natural > room) {
        s.copyLabelBaseline = y + t5.ascent;
        y += line5 + 4;
        segX = L;
        room = R - L;
      }
      s.segmentsWidth = room;
      // The second call fills seg with the real rectangles, which become the elements' click
      // areas.
      p.segmentsWidth(segX, y, segmentLabels, 2, seg, room);
      put(9, "sprite.editCopy.frame", segmentLabels[0], seg[0], 53,
          s.frameOnly ? uint32_t(kElementSelected | kElementChecked) : 0u, true);
      put(9, "sprite.editCopy.sheet", segmentLabels[1], seg[1], 54,
          s.frameOnly ? 0u : uint32_t(kElementSelected | kElementChecked), true);
      // Moves on by the taller of the two, so the next row clears the segments in either case.
      y += std::max(row, seg[0].bottom - seg[0].top);
    }
    y += 4;
    s.whatTop = y;
    put(16, "sprite.editCopy.what", what.c_str(), {L + labelColumn, y, R, y + line5}, 0, 0, false);
    y += line5 + 12;
    s.placesTop = y;
    if (count == 0) {
      const char* none = spriteText("No script names it yet: the copy is just added.");
      const float h = wrappedHeight(none, R - L);
      put(16, "sprite.editCopy.noPlaces", none, {L, y, R, y + h}, 0, 0, false);
      y += h;
    } else {
      const float h = std::max(ts.height, line5);
      put(8, "sprite.editCopy.repoint", toggleLabel.c_str(), {L, y, R, y + h}, 55,
          kElementToggle | (s.repoint ? kElementChecked : 0u), true);
      y += h;
      if (s.repoint) {
        y += 6;
        // One line for the place, then two code lines in a box, each with a gap of 4.
        // drawCopySheet builds the box from the same sizes, so a change here needs the same change
        // there.
        const float h3 = line5 + 4 + 2 * (line7 + 4);
        put(16, "sprite.editCopy.place", placeLabel.c_str(), {L, y, R, y + h3}, 0, 0, false);
        y += h3;
        if (!moreLabel.empty()) {
          y += 4;
          put(16, "sprite.editCopy.more", moreLabel.c_str(), {L, y, R, y + line5}, 0, 0, false);
          y += line5;
        }
      }
    }
    if (!credit.empty()) {
      y += 12;
      s.creditTop = y;
      const float h = wrappedHeight(credit, R - L);
      put(16, "sprite.editCopy.credit", credit.c_str(), {L, y, R, y + h}, 0, 0, false);
      y += h;
    }
    if (!s.error.empty()) {
      y += 12;
      const float h = wrappedHeight(s.error, R - L);
      put(16, "sprite.editCopy.error", s.error.c_str(), {L, y, R, y + h}, 0, 0, false);
      y += h;
    }
    y += 12;
    s.buttonsTop = y;
    const float applyW = std::ceil(p.buttonWidth(0, spriteText("Edit a Copy"), false, false));
    const float cancelW = std::ceil(p.buttonWidth(1, spriteText("Cancel"), false, false));
    // An empty name turns the button off, while Cancel stays available.
    put(kRoleButton, "sprite.editCopy.apply", spriteText("Edit a Copy"), {R - applyW, y, R, y + row}, 57,
        s.name.empty() ? uint32_t(kElementDisabled) : 0u, true);
    // Cancel goes 8 to the left of the main button. With content from 36 to 324 and buttons of 180
    // and 120 it would start at 16, so it moves to a row below and ends at the right edge,
    // starting at 204.
    float cx = R - applyW - 8 - cancelW;
    if (cx < L) {
      y += row + 8;
      cx = R - cancelW;
    }
    put(kRoleButton, "sprite.editCopy.cancel", spriteText("Cancel"), {cx, y, cx + cancelW, y + row}, 56, 0, true);
    y += row;
    return y - top + 20;
  };
  const float T = pass(0, false);
  // Centred, but never closer than 16 to the top: a sheet 400 high in a pane of 600 starts at 100.
  const float top = std::max(16.f, std::floor((height - T) / 2));
  // Must be set before the second pass, which gives this rectangle to the dialog element.
  s.rect = {x0, top, x1, top + T};
  pass(top, true);
}

// Paints the sheet from the elements that layoutCopySheet added, so text and buttons sit exactly
// where they react. Rows without an element in this layout are not drawn.
void SpriteView::drawCopySheet() {
  const CopySheet& s = copySheet;
  // Holds the values the drawing depends on, so a new one that changes the look must be added
  // here. The places count only by their number. textInputPurpose belongs to it because the name
  // is painted or left out depending on it.
  const uint64_t key = redrawKey(fnv1a64(s.name), stateKey(kSheetGroup), lastLayoutKey, width, height, dark,
                                 textInputPurpose, s.frameOnly, s.repoint, fnv1a64(s.error), uint32_t(s.places.size()));
  CommandBuffer* list = sheetLayer(key, s.rect, 0x00000059u, 0x00000080u);
  if (!list) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch),
                 role7 = uiFont(7, touch);
  const TextMetrics t5 = p.measureString(role5, "Ag"), t7 = p.measureString(role7, "Ag");
  const float L = s.rect.left + 20, R = s.rect.right - 20;
  // All ellipsize calls below share this buffer, so each result is drawn before the next call is
  // made.
  char cut[1024];
  p.text(L, s.titleBaseline, role1, 0, spriteText("Edit a Copy"), theme[kText]);
  int hovered = -1, pressed = -1, focused = -1;
  const char* segmentLabels[2] = {spriteText("Selected Frame"), spriteText("Whole Sheet")};
  float segX = 0, segY = 0;
  for (const Element& e : elements) {
    // Elements of other groups lie behind the sheet and are skipped.
    if (e.group != kSheetGroup) continue;
    const ElementState st = elementState(e);
    const Rect& r = e.rect;
    const char* label = elements.text(e.label);
    // The numbers are the actions given to the elements in layoutCopySheet, and the two lists must
    // agree.
    switch (e.command) {
      case 52: {
        // While the name is being typed the field is drawn empty, so the stored name does not show
        // under the live text.
        p.textField(r.left, r.top, r.right, textInputPurpose == kTextCopyName ? "" : s.name.c_str(), "", nullptr, st);
        p.text(L, p.centredBaseline(role4, r.top, r.bottom), role4, 0, spriteText("Name"), theme[kTextSecondary]);
        break;
      }
      case 53:
      // The two segments are only noted here and drawn together after the loop, because the
      // control needs the state of both. The first one gives the top-left corner.
      case 54: {
        const int index = e.command - 53;
        if (index == 0) {
          segX = r.left;
          segY = r.top;
        }
        if (st.hovered) hovered = index;
        if (st.pressed) pressed = index;
        if (st.focused) focused = index;
        break;
      }
      case 55: {
        const ToggleSize ts = toggleSize(touch);
        // The switch is centred in its row, which can be taller when the text line is higher than
        // the toggle.
        p.toggle(r.left, (r.top + r.bottom - ts.height) / 2, s.repoint, st);
        const float x = r.left + ts.width + 10;
        p.text(x, p.centredBaseline(role4, r.top, r.bottom), role4, 0, ellipsize(p, role4, label, r.right - x, cut, sizeof cut),
               theme[kText]);
        break;
      }
      case 56:
        list->rect(L, r.top - 6, R, r.top - 5, 0, theme[kSeparator]);
        p.button(r.left, r.top, r.right, r.bottom, 1, label, 0, st, false);
        break;
      case 57:
        p.button(r.left, r.top, r.right, r.bottom, 0, label, 0, st, false);
        break;
      default:
        break;
    }
    // Only kind 16, the plain text rows, goes on. The title has another kind and is already
    // painted above.
    if (e.kind != 16) continue;
    const std::string id = elements.text(e.idText);
    if (id == "sprite.editCopy.place" && !s.places.empty()) {
      const packs::CopyPlace& place = s.places[0];
      const TextArg b[2] = {{"file", place.file}, {"line", number(place.line)}};
      const std::string where = formatText(spriteText("{file}, line {line}"), b, b + 2);
      p.text(r.left, r.top + t5.ascent, role5, 0, ellipsize(p, role5, where.c_str(), r.right - r.left, cut, sizeof cut),
             theme[kTextTertiary]);
      const float boxTop = r.top + t5.ascent + t5.descent + 4, lineH = t7.ascent + t7.descent + 4;
      // The box holds the old line above the new one. lineH includes the gap of 4, of which 2 lie
      // above each text.
      list->rect(r.left, boxTop, r.right, boxTop + 2 * lineH, 4, theme[kFieldGround]);
      const std::string before = codeLine("−", place.before), after = codeLine("+", place.after);
      p.text(r.left + 6, boxTop + 2 + t7.ascent, role7, 0,
             ellipsize(p, role7, before.c_str(), r.right - r.left - 12, cut, sizeof cut), theme[kDanger]);
      p.text(r.left + 6, boxTop + 2 + lineH + t7.ascent, role7, 0,
             ellipsize(p, role7, after.c_str(), r.right - r.left - 12, cut, sizeof cut), theme[kSuccess]);
      continue;
    }
    if (id == "sprite.editCopy.what" || id == "sprite.editCopy.intro" || id == "sprite.editCopy.noPlaces" ||
        id == "sprite.editCopy.more" || id == "sprite.editCopy.credit" || id == "sprite.editCopy.error") {
      // A refusal is the only one of these rows in the danger colour.
      const uint32_t colour = theme[id == "sprite.editCopy.error" ? kDanger : kTextSecondary];
      float y = r.top + t5.ascent;
      // Wraps with the same limit as the layout did, so the lines fill the height reserved for
      // them.
      for (const std::string& line : wrapAndFit(p, role5, label, r.right - r.left, 8)) {
        p.text(r.left, y, role5, 0, line.c_str(), colour);
        y += t5.ascent + t5.descent + 4;
      }
    }
  }
  // Without the choice the layout adds no segments, and segX and segY would still be 0.
  if (s.frameOffered) {
    // In order: the selected, hovered, pressed and focused segment, with -1 for none. Selected
    // Frame is segment 0.
    const int states[4] = {s.frameOnly ? 0 : 1, hovered, pressed, focused};
    drawTwoWayChoice(p, spriteText("Copy"), L, s.copyLabelBaseline, segX, segY, segmentLabels, states, s.segmentsWidth);
  }
}

// Draws a label and a two-part control. A positive ownBaseline puts the label on its own line;
// otherwise it is centred on the control's row, with the height taken from uiMetrics.
void SpriteView::drawTwoWayChoice(Painter& p, const char* label, float labelX, float ownBaseline, float x, float y,
                                  const char* const* labels, const int states[4], float width) {
  const FontSpec role4 = uiFont(4, touch);
  const float baseline = ownBaseline > 0 ? ownBaseline : p.centredBaseline(role4, y, y + uiMetrics(touch)[4]);
  p.text(labelX, baseline, role4, 0, label, theme[kTextSecondary]);
  const char* fitted[2];
  // Gives each label 128 bytes for a shortened form, and has to live until segmented has drawn the
  // fitted labels.
  char buffer[2 * 128];
  p.fitSegmentLabels(labels, 2, width, fitted, buffer, 128);
  p.segmented(x, y, fitted, 2, states[0], states[1], states[2], false, states[3], width);
}

}  // namespace klu::sprite
