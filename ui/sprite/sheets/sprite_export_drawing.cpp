// The Export Sprite sheet's layout and drawing: the kind cards, the
// Animation, Frame and Scale rows, the preview, the file line with its
// summary and size, and Save, Copy and Cancel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "project/packs/pack_downloads.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/document/gif_writer.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// Lays out the sheet and draws it from what the layout left behind. The layout runs one closure
// twice, first to measure the height and then, once the sheet is centred, to add the elements. It
// stores row positions in exportSheet as offsets from the sheet's top, and drawing adds that top
// back, so layout has to come first. Drawing walks the elements and picks what to paint by command
// number, with the tag telling cards, frames and scales apart. Both halves ask exportBytes for the
// encoded result: empty output disables Save and Copy and leaves the size out of the file line.
struct ExportKind {
  const char* word;
  const char* name;
  const char* description;
};
constexpr ExportKind kKinds[4] = {{"frame", "Frame", "PNG · one frame"},
                                  {"sheet", "Sheet", "PNG · the whole image"},
                                  {"strip", "Strip", "PNG · frames in a row"},
                                  {"gif", "Animated GIF", "Loops at the animation's speed"}};
const char* const kScaleLabels[4] = {"1×", "2×", "4×", "8×"};

// Null for a negative index or one past the end, so callers treat a stale choice like no choice.
const SpriteAnimation* chosen(const SpriteDocument& d, const SpriteExportOptions& o) {
  return o.animation >= 0 && size_t(o.animation) < d.animations.size() ? &d.animations[size_t(o.animation)] : nullptr;
}

// Animations without tiles don't count, since they have no frame to export.
bool anyFrames(const SpriteDocument& d) {
  for (const SpriteAnimation& a : d.animations)
    if (!a.tiles.empty()) return true;
  return false;
}

std::string formatted(const char* templ, const L10nArg* args, unsigned count) {
  char buffer[256];
  l10n_format(buffer, sizeof buffer, templ, args, count);
  return buffer;
}

// The translation is looked up by the hash of the singular English text, so rewording that text
// changes the key. A negative count picks its plural form as 0 but is still printed as given.
std::string plural(const char* one, const char* other, int64_t count, const char* name = "count") {
  const L10nArg a{name, true, "", count};
  return formatted(l10n_lookup_plural(fnv1a64(one), one, other, uint64_t(count < 0 ? 0 : count)), &a, 1);
}

// Hundredths as "0.08", with a comma where the language writes one.
std::string seconds(int32_t hundredths) {
  const char* code = l10n_language_code();
  const char mark = code && (!std::strcmp(code, "de") || !std::strcmp(code, "es") || !std::strcmp(code, "fr")) ? ',' : '.';
  char text[32];
  // The remainder is padded to two digits: 125 gives "1.25", or "1,25" in German, and 205 gives
  // "2.05" rather than "2.5".
  std::snprintf(text, sizeof text, "%d%c%02d", hundredths / 100, mark, hundredths % 100);
  return text;
}

// A small line drawing of each kind, in a 24-unit box centred on (cx, cy).
void pictogram(CommandBuffer* list, uint8_t kind, float cx, float cy, float scale, uint32_t c) {
  // Takes corners in the pictogram's own units, relative to its centre, and scales them together
  // with the corner radius.
  auto box = [&](float x0, float y0, float x1, float y1) {
    list->rectMarked(cx + x0 * scale, cy + y0 * scale, cx + x1 * scale, cy + y1 * scale, 2 * scale, c);
  };
  switch (kind) {
    case kExportFrame:
      box(-7, -7, 7, 7);
      break;
    case kExportSheet:
      box(-10, -8, 10, 8);
      list->line(cx, cy - 8 * scale, cx, cy + 8 * scale, 1, c);
      list->line(cx - 10 * scale, cy, cx + 10 * scale, cy, 1, c);
      break;
    case kExportStrip:
      // Squares 6 units wide start at -11, -3 and 5, which leaves gaps of 2 and ends at 11, so the
      // row is centred.
      for (int i = 0; i < 3; ++i) box(-11 + float(i) * 8, -3.5f, -5 + float(i) * 8, 3.5f);
      break;
    default:
      box(-9, -7, 9, 7);
      list->line(cx - 3 * scale, cy - 3.5f * scale, cx - 3 * scale, cy + 3.5f * scale, 1.5f, c);
      list->line(cx - 3 * scale, cy - 3.5f * scale, cx + 4 * scale, cy, 1.5f, c);
      list->line(cx + 4 * scale, cy, cx - 3 * scale, cy + 3.5f * scale, 1.5f, c);
      break;
  }
}

// Only the lowest byte, the alpha, changes: an opaque 255 becomes 97, and the three colour bytes
// stay as they are.
uint32_t faded(uint32_t colour, bool disabled) {
  if (!disabled) return colour;
  return (colour & 0xFFFFFF00u) | uint32_t(std::lround(float(colour & 255) * 0.38f));
}

}  // namespace

// Everything that doesn't depend on the sheet's vertical position is worked out first, then the
// closure below is run to measure and again to place. The painter has no command list here and
// serves only for measuring text and controls.
void SpriteView::layoutExportSheet() {
  ExportSheet& s = exportSheet;
  muteElementsBehindSheet();
  const SpriteDocument& d = document;
  const SpriteExportOptions& o = s.options;
  const float* m = uiMetrics(touch);
  const FontSpec role1 = uiFont(1, touch), role5 = uiFont(5, touch);
  Painter p(nullptr, theme, measure, touch);
  const TextMetrics t1 = p.measureString(role1, "Ag"), t5 = p.measureString(role5, "Ag");
  const float line5 = t5.ascent + t5.descent + 4;
  // Keeps at least 16 units free on each side: in a 500 wide window the sheet is 468 wide and
  // starts at 16.
  const float S = std::min(touch ? 620.f : 560.f, width - 32);
  const float x0 = std::floor((width - S) / 2), x1 = x0 + S;
  const float L = x0 + (touch ? 20 : 16), R = x1 - (touch ? 20 : 16), I = R - L;
  const float h = touch ? 52 : 44;
  const float labelColumn = touch ? 84 : 72, P = touch ? 180 : 150;
  // Narrow means the label column, 200 units of controls and the preview don't fit side by side.
  // With a mouse that is an inner width under 72 + 200 + 150 = 422, so a window under 486. The
  // preview then moves below the rows and the values below their labels.
  s.narrow = I < labelColumn + 200 + P;
  s.headerHeight = h;
  const bool frames = anyFrames(d);
  const SpriteAnimation* a = chosen(d, o);
  SpriteExportOptions probe = o;
  // The cards ask whether a kind could be exported at all, so with no animation chosen the probe
  // borrows the first one that has frames. The real options are not changed.
  if (probe.animation < 0) {
    for (size_t i = 0; i < d.animations.size(); ++i)
      if (!d.animations[i].tiles.empty()) {
        probe.animation = int32_t(i);
        break;
      }
  }
  s.hint = frames ? std::vector<std::string>{}
                  : wrapAndFit(p, role5,
                               spriteText("Frame, Strip and Animated GIF need an animation: make one in the strip "
                                          "under the canvas."),
                               I, 4);
  // Encoded once before the passes, so both see the same answer. No bytes means there is nothing
  // to save or copy.
  const bool enabled = !exportBytes().empty();
  const char* saveLabel = platform == 3 ? "Download" : platform == 2 ? "Share…" : "Save…";
  const std::string animationName = a ? a->name : std::string(spriteText("None"));
  const char* scaleLabels[4] = {kScaleLabels[0], kScaleLabels[1], kScaleLabels[2], kScaleLabels[3]};
  const std::string fileText = exportFileName(badge.c_str(), d, o);

  // Returns the sheet's height for a given top. With add false it only measures; both passes must
  // take the same branches, or the measured height would not match what is placed. Offsets stored
  // in the sheet have top taken off and come out the same in both, while previewRect is absolute
  // and is right only after the second pass.
  auto pass = [&](float top, bool add) -> float {
    int sheet = -1;
    // Returns -1 while measuring, which is why callers check the index before setting text on it.
    // A negative parent stands for the dialog itself.
    auto put = [&](int parent, int kind, const char* id, const char* label, const Rect& r, int action, int arg,
                   uint32_t flags, bool interactive) {
      if (!add) return -1;
      return addElement(parent < 0 ? sheet : parent, kind, id, label, r, kSheetGroup, action, arg, flags, interactive);
    };
    if (add) {
      sheet = addElement(-1, kRoleDialog, "sprite.export", spriteText("Export Sprite"), s.rect, kSheetGroup, 0, 0,
                         kElementModal, false);
    }
    put(-1, 17, "sprite.export.title", spriteText("Export Sprite"),
        {L, top + std::floor((h - t1.ascent - t1.descent) / 2), R - h, top + std::floor((h + t1.ascent + t1.descent) / 2)},
        0, 0, 0, false);
    // The touch target is 44 wide and reaches 8 into the side margin, so that the smaller disc
    // drawn at its centre doesn't sit too far in from the edge.
    const float close = touch ? 44 : 22, closeRight = touch ? R + 8 : R;
    put(-1, kRoleButton, "sprite.export.close", spriteText("Close"),
        {closeRight - close, top + std::floor((h - close) / 2), closeRight, top + std::floor((h - close) / 2) + close},
        63, 0, 0, true);
    float y = top + h + (touch ? 16 : 14);
    const float cardH = s.narrow ? (touch ? 64 : 56) : (touch ? 96 : 80);
    // Four cards share the width left by three gaps of 8. The last one runs to R and takes up what
    // rounding down lost: an inner width of 431 gives three cards of 101 and a last one of 104.
    const float w = std::floor((I - 24) / 4);
    for (int i = 0; i < 4; ++i) {
      probe.kind = uint8_t(i);
      const bool possible = d.canExport(probe);
      const float cx0 = L + float(i) * (w + 8), cx1 = i == 3 ? R : cx0 + w;
      char id[32];
      std::snprintf(id, sizeof id, "sprite.export.%s", kKinds[i].word);
      uint32_t flags = o.kind == i ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : uint32_t(kElementToggle);
      // A kind that can't be exported keeps its card, greyed, so the choice doesn't shift the
      // others around.
      if (!possible) flags |= kElementDisabled;
      const int e = put(-1, 9, id, spriteText(kKinds[i].name), {cx0, y, cx1, y + cardH}, 58, i, flags, true);
      if (e >= 0) elements.setText(e, spriteText(kKinds[i].description));
    }
    y += cardH;
    if (!s.hint.empty()) {
      y += 10;
      s.hintTop = y - top;
      y += float(s.hint.size()) * line5;
    }
    y += touch ? 14 : 12;
    s.rowsTop = y - top;
    s.rowsRight = s.narrow ? R : R - P - 14;
    const float rowH = touch ? 48 : 34;
    const float valueExtra = s.narrow ? line5 : 0;
    const float vx = L + labelColumn;
    // Cleared first because either row may be left out below, and an old position from another
    // kind must not remain.
    s.animationRow[0] = s.animationRow[1] = s.frameRow[0] = s.frameRow[1] = 0;
    // The whole image needs no animation, so Sheet drops this row. Without any frames the row
    // stays for every kind, to show that there are no animations.
    if (!(o.kind == kExportSheet && frames)) {
      const float rowBottom = y + rowH + valueExtra;
      // The 22 extra units hold the arrow at the right end. A long animation name is held to the
      // rows' right edge and shortened when drawn.
      const float pw = std::min(std::ceil(p.buttonWidth(1, animationName.c_str(), false, false)) + 22, s.rowsRight - vx);
      const float pt = y + std::floor((rowH - m[1]) / 2);
      const int e = put(-1, kRoleButton, "sprite.export.animation", spriteText("Animation"), {vx, pt, vx + pw, pt + m[1]},
                        59, 0, frames ? 8u : 9u, true);
      if (e >= 0) elements.setText(e, animationName.c_str());
      s.animationRow[0] = y - top;
      s.animationRow[1] = rowBottom - top;
      y = rowBottom;
    }
    if (o.kind == kExportFrame && a) {
      const float cell = touch ? 30 : 22, step = cell + 6;
      const float rowTop = y;
      float cx = vx, cy = y + std::floor((rowH - cell) / 2);
      const int group = put(-1, kRoleGroup, "sprite.export.frames", spriteText("Frame"),
                            {vx, cy, s.rowsRight, cy + cell}, 0, 0, 0, false);
      for (size_t i = 0; i < a->tiles.size(); ++i) {
        // Starts a new line when the next cell would cross the right edge. The first cell of a
        // line is exempt, so even a very narrow sheet gets one cell per line. With a mouse in a
        // 560 wide sheet there are 292 units, enough for 10 cells of 22 with gaps of 6; the
        // eleventh wraps.
        if (cx > vx && cx + cell > s.rowsRight) {
          cx = vx;
          cy += cell + 6;
        }
        char id[40];
        std::snprintf(id, sizeof id, "sprite.export.frame.%u", unsigned(i + 1));
        const L10nArg number{"number", true, "", int64_t(i + 1)};
        const std::string label = formatted(spriteText("Frame {number}"), &number, 1);
        if (add) {
          addElement(group, 9, id, label.c_str(), {cx, cy, cx + cell, cy + cell}, kSheetGroup, 60, int(i),
                     int32_t(i) == o.frame ? uint32_t(kElementSelected | kElementChecked | kElementToggle)
                                           : uint32_t(kElementToggle));
        }
        cx += step;
      }
      // Puts the same space under the last line of cells as over the first. With 34 high rows and
      // 22 high cells the space is 6: one line gives a 34 high row, two lines give 62.
      const float rowBottom = std::max(rowTop + rowH, cy + cell + std::floor((rowH - cell) / 2));
      s.frameRow[0] = rowTop - top;
      s.frameRow[1] = rowBottom - top;
      y = rowBottom;
    }
    {
      Rect seg[4];
      const float st = y + std::floor((rowH - m[4]) / 2);
      // Fills seg with the four segment boxes. The drawing passes the same labels and the same
      // room, so what is painted lines up with what can be clicked.
      p.segmentsWidth(vx, st, scaleLabels, 4, seg, s.rowsRight - vx);
      static const int32_t kScales[4] = {1, 2, 4, 8};
      for (int i = 0; i < 4; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "sprite.export.scale.%d", kScales[i]);
        // The element's tag is the index into kScales, not the factor itself: tag 2 stands for 4×.
        put(-1, 9, id, scaleLabels[i], seg[i], 61, i,
            o.scale == kScales[i] ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : uint32_t(kElementToggle),
            true);
      }
      s.scaleRow[0] = y - top;
      s.scaleRow[1] = y + rowH + valueExtra - top;
      y += rowH + valueExtra;
    }
    s.rowsBottom = y - top;
    if (s.narrow) {
      // Narrow: the preview takes the full width under the rows.
      s.previewRect = {L, y + 10, R, y + 10 + (touch ? 96 : 80)};
    } else {
      // Wide: the preview stands beside the rows, starting level with them. It reaches down to the
      // last row but keeps a minimum height, so few rows don't squash it, and the file line starts
      // below whichever ends lower.
      s.previewRect = {R - P, top + s.rowsTop, R, std::max(top + s.rowsTop + (touch ? 140 : 110), y)};
    }
    put(-1, kRoleGroup, "sprite.export.preview", spriteText("Preview"), s.previewRect, 62, 0, 0, false);
    y = s.previewRect.bottom + 10;
    s.fileBaseline = y + t5.ascent - top;
    put(-1, 16, "sprite.export.file", fileText.c_str(), {L, y, R, y + line5 - 4}, 0, 0, 0, false);
    y += line5 - 4;
    y += touch ? 16 : 12;
    s.footerLine = y - top;
    y += touch ? 14 : 12;
    struct Button {
      const char* id;
      const char* label;
      int style, action;
      uint32_t flags;
    };
    // Listed from the right edge inwards, so Save sits outermost. Copy is also disabled for a GIF,
    // whatever the output.
    const Button buttons[3] = {
        {"sprite.export.save", spriteText(saveLabel), 0, 66, enabled ? 0u : uint32_t(kElementDisabled)},
        {"sprite.export.copy", spriteText("Copy"), 1, 65,
         enabled && o.kind != kExportGif ? 0u : uint32_t(kElementDisabled)},
        {"sprite.export.cancel", spriteText("Cancel"), 1, 64, 0u}};
    float right = R;
    for (const Button& b : buttons) {
      const float bw = std::ceil(p.buttonWidth(b.style, b.label, false, false));
      // A button that would cross the left edge moves to a new line under the others. The check on
      // right keeps the first button of a line where it is, since a button wider than the sheet
      // would gain nothing from wrapping.
      if (right - bw < L && right < R) {
        right = R;
        y += m[0] + 8;
      }
      const int e = put(-1, kRoleButton, b.id, b.label, {right - bw, y, right, y + m[0]}, b.action, 0, b.flags, true);
      // Gives the disabled Copy its reason as text on the element; the drawing shows the same
      // words when the button is hovered.
      if (e >= 0 && b.action == 65 && o.kind == kExportGif)
        elements.setText(e, spriteText("A pasted GIF keeps one frame in most apps: save it instead."));
      right -= bw + 8;
    }
    y += m[0] + (touch ? 14 : 12);
    return y - top;
  };
  // The measured height centres the sheet: 420 in a 600 high window puts the top at 90. A sheet
  // taller than the window starts at 16 and runs off the bottom.
  const float T = pass(0, false);
  const float top = std::max(16.f, std::floor((height - T) / 2));
  // Must be set before the second pass, which gives this rectangle to the dialog element.
  s.rect = {x0, top, x1, top + T};
  pass(top, true);
}

// Draws the label, the value and the line under one row; the control between them is drawn by the
// caller. A null or empty value leaves the label centred over the full height. In a narrow sheet
// valueX is ignored, because the value goes under the control at the label column's width.
void SpriteView::drawExportRow(CommandBuffer* list, float top, float bottom, const char* label, const char* value,
                               float valueX, bool divider) {
  const ExportSheet& s = exportSheet;
  Painter p(list, theme, measure, touch);
  const FontSpec role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  const float L = s.rect.left + (touch ? 20 : 16);
  const TextMetrics t5 = p.measureString(role5, "Ag");
  const float line5 = t5.ascent + t5.descent + 4;
  // A narrow row was laid out one text line taller for its value, so the label is centred in what
  // is above that line, level with the control.
  const float labelBottom = s.narrow && value && *value ? bottom - line5 : bottom;
  p.text(L, p.centredBaseline(role4, top, labelBottom), role4, 0, label, theme[kTextSecondary]);
  if (value && *value) {
    if (s.narrow) {
      // This comes to bottom - line5. The value is then centred in a line that ends 6 above the
      // row's bottom, which keeps it off the divider.
      const float band = bottom - 6 - line5 + 6;
      p.stringFitted(L + (touch ? 84 : 72), p.centredBaseline(role5, band - 6, band - 6 + line5), role5, value,
                     s.rowsRight, theme[kTextSecondary]);
    } else {
      p.stringFitted(valueX, p.centredBaseline(role5, top, bottom), role5, value, s.rowsRight, theme[kTextSecondary]);
    }
  }
  if (divider) list->rect(L, bottom - 1, s.rowsRight, bottom, 0, theme[kSeparator]);
}

// Records the sheet only when its layer asks for it, then paints header, hint, scale control,
// elements and footer in that order. The note over Copy comes last so that it covers everything
// else.
void SpriteView::drawExportSheet() {
  ExportSheet& s = exportSheet;
  const SpriteDocument& d = document;
  const SpriteExportOptions& o = s.options;
  const std::vector<uint8_t>& out = exportBytes();
  const int32_t previewFrame = exportPreviewFrame();
  // Gathers what the picture depends on: element states, layout, theme, options, the document's
  // generation, the preview frame and the output's size. Anything new that the drawing reads
  // belongs in here too, or a change to it may not show.
  const uint64_t key = redrawKey(stateKey(kSheetGroup), lastLayoutKey, width, height, dark, themeGeneration(), o.kind,
                                 o.animation, o.frame, o.scale, d.generation, previewFrame, uint64_t(out.size()));
  CommandBuffer* list = sheetLayer(key, s.rect, 0x1E281440u, 0x0000006Bu);
  if (!list) return;
  Painter p(list, theme, measure, touch);
  const FontSpec role1 = uiFont(1, touch), role4 = uiFont(4, touch), role5 = uiFont(5, touch);
  const float L = s.rect.left + (touch ? 20 : 16), R = s.rect.right - (touch ? 20 : 16);
  const float top = s.rect.top;
  const TextMetrics t5 = p.measureString(role5, "Ag");
  const float line5 = t5.ascent + t5.descent + 4;
  // Header.
  const float headBase = p.centredBaseline(role1, top, top + s.headerHeight);
  p.text(L, headBase, role1, 0, spriteText("Export Sprite"), theme[kText]);
  if (badge.c_str()[0]) {
    const float hw = p.measureString(role1, spriteText("Export Sprite")).width;
    // The badge follows the title on the same baseline and stops 40 short of the right edge, clear
    // of the close button.
    p.stringFitted(L + hw + 8, headBase, role4, badge.c_str(), R - 40, theme[kTextSecondary]);
  }
  list->rect(s.rect.left, top + s.headerHeight, s.rect.right, top + s.headerHeight + 1, 0, theme[kSeparator]);
  float hy = top + s.hintTop + t5.ascent;
  for (const std::string& line : s.hint) {
    p.text(L, hy, role5, 0, line.c_str(), theme[kWarning]);
    hy += line5;
  }
  // Scale segments.
  {
    // The scale control is painted once as a whole, so the states of its four elements are
    // collected first. The element with tag 0 gives the position, and the indices passed on are
    // tags.
    const char* labels[4] = {kScaleLabels[0], kScaleLabels[1], kScaleLabels[2], kScaleLabels[3]};
    int selected = 0, hovered = -1, pressed = -1, focused = -1;
    float sx = 0, sy = 0;
    for (const Element& e : elements) {
      if (e.group != kSheetGroup || e.command != 61) continue;
      if (e.tag == 0) {
        sx = e.rect.left;
        sy = e.rect.top;
      }
      const ElementState st = elementState(e);
      if (e.flags & kElementSelected) selected = e.tag;
      if (st.hovered) hovered = e.tag;
      if (st.pressed) pressed = e.tag;
      if (st.focused) focused = e.tag;
    }
    p.segmented(sx, sy, labels, 4, selected, hovered, pressed, false, focused, s.rowsRight - sx);
  }
  const SpriteAnimation* a = chosen(d, o);
  int32_t ew = 0, eh = 0;
  // The size before scaling; the scale row multiplies it for display, and the preview needs only
  // its proportions and pixel count.
  d.exportSize(o, &ew, &eh);
  const float scaleIcon = touch ? 1.f : 0.9166667f;
  const Element* copyButton = nullptr;
  for (const Element& e : elements) {
    if (e.group != kSheetGroup) continue;
    const ElementState st = elementState(e);
    const Rect& r = e.rect;
    const bool disabled = e.flags & kElementDisabled;
    switch (e.command) {
      case 58: {
        const bool selected = e.flags & kElementSelected;
        uint32_t text = theme[kText], quiet = theme[kTextSecondary];
        if (selected) {
          list->rect(r.left, r.top, r.right, r.bottom, 10, theme[kAccentTint]);
          list->rectMarked(r.left, r.top, r.right, r.bottom, 10, theme[kAccent]);
          // A second outline one unit inside the first, with a radius one smaller, makes a thicker
          // border without moving the card's edge.
          list->rectMarked(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 9, theme[kAccent]);
          text = quiet = theme[kAccentInk];
        } else {
          if (!disabled && (st.hovered || st.pressed))
            list->rect(r.left, r.top, r.right, r.bottom, 10, theme[st.pressed ? kFillPressed : kFillHover]);
          list->rectMarked(r.left, r.top, r.right, r.bottom, 10, faded(theme[kSeparator], disabled));
        }
        text = faded(text, disabled);
        quiet = faded(quiet, disabled);
        const float cx = (r.left + r.right) / 2;
        const float iconY = r.top + (touch ? 22 : 18);
        pictogram(list, uint8_t(e.tag), cx, iconY, scaleIcon, quiet);
        const char* name = elements.text(e.label);
        const TextMetrics nm = p.measureString(role4, "Ag");
        // Hides the outer line5 on purpose of space: the lines in a card are set without the 4
        // extra units used elsewhere.
        const float line5 = t5.ascent + t5.descent;
        std::vector<std::string> lines;
        // Narrow cards are too low for a description and show the name alone.
        if (!s.narrow) lines = wrapAndFit(p, role5, elements.text(e.valueText), r.right - r.left - 8, 2);
        // The name and description as one block under the pictogram, lifted
        // (and the description kept to one line if need be) so that it ends
        // clear of the card's bottom edge whatever the fonts' heights.
        const float bottom = r.bottom - 6, under = iconY + 8;
        auto blockHeight = [&] { return nm.ascent + nm.descent + (lines.empty() ? 0 : 2 + float(lines.size()) * line5); };
        if (lines.size() > 1 && bottom - under < blockHeight())
          lines = wrapAndFit(p, role5, elements.text(e.valueText), r.right - r.left - 8, 1);
        // In an 80 high card the icon's centre is at 18 and text should end by 74. A name of 16
        // with two lines of 15 makes a block of 48, so it starts at 26 instead of the preferred
        // 28. It is not lifted above 24, which keeps it off the pictogram.
        const float top = std::max(iconY + 6, std::min(under + 2, bottom - blockHeight()));
        const float nameBase = top + nm.ascent;
        char fit[128];
        const char* shown = ellipsize(p, role4, name, r.right - r.left - 8, fit, sizeof fit);
        p.text(cx - p.measureString(role4, shown).width / 2, nameBase, role4, 0, shown, text);
        float ly = nameBase + nm.descent + 2 + t5.ascent;
        for (const std::string& l : lines) {
          p.text(cx - p.measureString(role5, l.c_str()).width / 2, ly, role5, 0, l.c_str(), quiet);
          ly += line5;
        }
        if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 10);
        break;
      }
      case 59: {
        std::string value;
        if (!a) {
          value = spriteText("This image has no animations yet");
        } else {
          const L10nArg fa{"fps", true, "", a->fps};
          value = plural("{count} frame", "{count} frames", int64_t(a->tiles.size())) + " · " +
                  formatted(spriteText("{fps} fps"), &fa, 1);
        }
        // The row's label and value are drawn along with its button, so a row the layout left out
        // isn't drawn either. The value starts 10 to the right of the button.
        drawExportRow(list, top + s.animationRow[0], top + s.animationRow[1], spriteText("Animation"), value.c_str(),
                      r.right + 10, true);
        const unsigned fill = st.pressed ? kFillPressed : st.hovered ? kFillHover : kFill;
        list->rect(r.left, r.top, r.right, r.bottom, 6, theme[fill]);
        p.stringFitted(r.left + 10, p.centredBaseline(role4, r.top, r.bottom), role4, elements.text(e.valueText),
                       r.right - 20, theme[disabled ? kTextTertiary : kText]);
        drawIcon(list, 31, r.right - 12, (r.top + r.bottom) / 2, 10, theme[kTextSecondary]);
        if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 6);
        break;
      }
      case 60: {
        // The row belongs to all the cells, so it is drawn once, with the first of them and before
        // any cell is painted over it.
        if (e.tag == 0) {
          drawExportRow(list, top + s.frameRow[0], top + s.frameRow[1], spriteText("Frame"), nullptr, 0, true);
        }
        drawChecker(list, theme, r.left, r.top, r.right, r.bottom, (r.right - r.left) / 4);
        if (a && size_t(e.tag) < a->tiles.size())
          list->image(r.left, r.top, r.right, r.bottom, kTextureCellBase + uint32_t(a->tiles[size_t(e.tag)]));
        if (e.tag == o.frame) {
          // The ring lies 1 and 2 units outside the cell. Cells are 6 apart, so it stays clear of
          // its neighbours.
          list->rectMarked(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2, 6, theme[kAccent]);
          list->rectMarked(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, 5, theme[kAccent]);
        } else {
          list->rectMarked(r.left, r.top, r.right, r.bottom, 4, theme[st.hovered ? kTextTertiary : kHairline]);
        }
        if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 4);
        break;
      }
      case 61: {
        // The size text starts after the last segment, so only that element draws the row; the
        // segments themselves were painted before this loop.
        if (e.tag != 3) break;
        char value[96];
        if (o.scale == 1) {
          const L10nArg args[2] = {{"width", true, "", ew}, {"height", true, "", eh}};
          l10n_format(value, sizeof value, spriteText("{width} × {height} px"), args, 2);
        } else {
          const L10nArg args[4] = {{"width", true, "", ew},
                                   {"height", true, "", eh},
                                   {"scaledWidth", true, "", int64_t(ew) * o.scale},
                                   {"scaledHeight", true, "", int64_t(eh) * o.scale}};
          l10n_format(value, sizeof value, spriteText("{width} × {height} → {scaledWidth} × {scaledHeight} px"), args, 4);
        }
        drawExportRow(list, top + s.scaleRow[0], top + s.scaleRow[1], spriteText("Scale"), value, r.right + 10, false);
        break;
      }
      case 62: {
        list->rectMarked(r.left, r.top, r.right, r.bottom, 8, theme[kSeparator]);
        // With no size there is nothing to show, and the division below would fail; the empty
        // frame remains.
        if (ew <= 0 || eh <= 0) break;
        // The merged picture is the fallback, used for Sheet and for a Frame or GIF without a
        // chosen animation. A GIF shows the frame exportPreviewFrame gave, which is also in the
        // redraw key, so the preview moves on as that frame changes.
        unsigned picture = kTextureComposite;
        if (o.kind == kExportFrame && a) picture = kTextureCellBase + uint32_t(a->tiles[size_t(o.frame)]);
        if (o.kind == kExportGif && a) picture = kTextureCellBase + uint32_t(a->tiles[size_t(previewFrame)]);
        if (o.kind == kExportStrip) picture = kTextureExportStrip;
        const float rw = r.right - r.left - 16, rh = r.bottom - r.top - 16;
        float z = std::min(rw / float(ew), rh / float(eh));
        // Enlarging uses whole factors so that every pixel comes out equally large; shrinking may
        // use a fraction. A 32 × 32 frame in a 150 × 110 preview has 134 × 94 to fill, so 2.94
        // becomes 2 and it is drawn at 64 × 64.
        if (z >= 1) z = std::floor(z);
        const float sw = float(ew) * z, sh = float(eh) * z;
        const float px = std::floor((r.left + r.right - sw) / 2), py = std::floor((r.top + r.bottom - sh) / 2);
        drawChecker(list, theme, px, py, px + sw, py + sh, std::max(4.f, std::floor(std::min(sw, sh) / 8)));
        list->image(px, py, px + sw, py + sh, picture);
        break;
      }
      case 63: {
        const float cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const unsigned fill = st.pressed ? kFillPressed : st.hovered ? kFillHover : kFill;
        // The disc is 22 across on touch as well; only the area that reacts is larger there.
        list->rect(cx - 11, cy - 11, cx + 11, cy + 11, 11, theme[fill]);
        drawIcon(list, 13, cx, cy, 10, theme[kTextSecondary]);
        if (st.focused) p.focusRing(cx - 11, cy - 11, cx + 11, cy + 11, 11);
        break;
      }
      case 64:
      case 65:
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, st, false);
        // Remembered for the note, which has to wait until all the elements are painted.
        if (e.command == 65) copyButton = &e;
        break;
      case 66:
        p.button(r.left, r.top, r.right, r.bottom, 0, elements.text(e.label), 0, st, false);
        break;
      default:
        break;
    }
  }
  // Footer: the file name, the summary and the size.
  const float base = top + s.fileBaseline;
  const std::string name = exportFileName(badge.c_str(), d, o);
  char fit[256];
  // The name gets at most 60 per cent of the line, so a long one still leaves room for the summary
  // and the size after it.
  const char* shownName = ellipsize(p, role4, name.c_str(), 0.6f * (R - L), fit, sizeof fit);
  p.text(L, base, role4, 0, shownName, theme[kText]);
  const float after = L + p.measureString(role4, shownName).width;
  const int64_t count = a ? int64_t(a->tiles.size()) : 0;
  std::string summary;
  switch (o.kind) {
    case kExportFrame: {
      // Frames count from 0 in the options and from 1 for the reader, matching the labels of the
      // frame cells.
      const L10nArg args[2] = {{"number", true, "", int64_t(o.frame) + 1}, {"animation", false, a ? a->name.c_str() : "", 0}};
      summary = formatted(spriteText("frame {number} of {animation}"), args, 2);
      break;
    }
    case kExportSheet:
      summary = spriteText(d.layers.size() < 2 ? "the whole image" : "the whole image, layers merged");
      break;
    case kExportStrip:
      summary = plural("{count} frame in a row", "{count} frames in a row", count);
      break;
    default: {
      // The delay is in hundredths of a second and comes from the function in the GIF writer's
      // header, so the text shows the rounded delay rather than 1 / fps. Without an animation 12
      // frames per second stands in.
      const std::string secs = seconds(gifDelay(a ? a->fps : 12));
      const char* one = "{count} frame, {seconds} s each, loops";
      const char* other = "{count} frames, {seconds} s each, loops";
      const L10nArg args[2] = {{"count", true, "", count}, {"seconds", false, secs.c_str(), 0}};
      // Calls the plural lookup directly because plural() passes on the count alone, and this text
      // needs the seconds as well.
      summary = formatted(l10n_lookup_plural(fnv1a64(one), one, other, uint64_t(count)), args, 2);
      break;
    }
  }
  std::string tail = " · " + summary;
  if (!out.empty()) tail += " · " + klu::packs::byteSizeText(out.size());
  p.stringFitted(after, base, role5, tail.c_str(), R, theme[kTextSecondary]);
  list->rect(s.rect.left, top + s.footerLine, s.rect.right, top + s.footerLine + 1, 0, theme[kSeparator]);
  // The note over a hovered Copy of a GIF.
  if (copyButton && o.kind == kExportGif && elementState(*copyButton).hovered) {
    const char* note = spriteText("A pasted GIF keeps one frame in most apps: save it instead.");
    // At most 320 wide and no wider than the sheet's inner width. The text wraps 16 narrower,
    // which leaves 8 of padding on each side.
    const float limit = std::min(320.f, (s.rect.right - s.rect.left) - (touch ? 40 : 32));
    const std::vector<std::string> lines = wrapAndFit(p, role5, note, limit - 16, 4);
    float widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, p.measureString(role5, l.c_str()).width);
    const float cw = std::ceil(widest) + 16;
    // Lines up with the button's right edge but keeps 4 from the sheet's, then grows to the left
    // by the widest line.
    const float cr = std::min(copyButton->rect.right, s.rect.right - 4), cl = cr - cw;
    // Built upwards from 6 above the button: the height is the lines plus 10, of which 5 go above
    // the first line.
    const float cb = copyButton->rect.top - 6, ct = cb - (float(lines.size()) * line5 + 10);
    p.shadow(cl, ct, cr, cb, 6);
    list->rect(cl, ct, cr, cb, 6, theme[kRaised]);
    list->rectMarked(cl, ct, cr, cb, 6, theme[kHairline]);
    float ly = ct + 5 + t5.ascent;
    for (const std::string& l : lines) {
      p.text(cl + 8, ly, role5, 0, l.c_str(), theme[kText]);
      ly += line5;
    }
  }
}

}  // namespace klu::sprite
