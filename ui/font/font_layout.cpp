// The font editor's layout and drawing: the Try it box with the sample rows,
// the glyph grid, the canvas with its two tools, and the right-hand panel's
// sections, each into a retained layer around the canvas layers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/font/font_texts.h"
#include "ui/font/font_view.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/sprite/redraw_key.h"
#include "ui/sprite/sprite_tools.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::font {

namespace {

// The glyph grid's cell in atlas pixels, at most: a file may claim boxes of
// any size and any number of glyphs, and the grid's picture stays within
// about 16 million pixels and its cells within 128.
int32_t gridCellLimit(size_t glyphs) {
  // Divides the pixel budget among the glyphs and takes the side of a square. Up to 1024 glyphs
  // the upper limit of 128 decides; 10000 glyphs give 40. Beyond about a million the lower limit
  // of 4 takes over.
  const double budget = 16.0 * 1024 * 1024;
  const int32_t fit = int32_t(std::sqrt(budget / double(std::max<size_t>(glyphs, 1))));
  return std::clamp(fit, 4, 128);
}

std::string filled(const char* templ, const L10nArg* args, unsigned count) {
  char out[256];
  l10n_format(out, sizeof out, templ, args, count);
  return out;
}

float lineHeightOf(const Painter& p, FontSpec f) {
  const TextMetrics t = p.measureString(f, "Ag");
  return t.ascent + t.descent;
}

float centred(const Painter& p, FontSpec f, float top, float bottom) { return p.centredBaseline(f, top, bottom); }

// These numbers are both the elements' groups and the ids of the layers they are drawn in. They
// must stay clear of the other layer ids in use: 2 and 3 for the canvas and 20 for the header.
constexpr int kGroupTools = 21, kGroupPanel = 22, kGroupLeft = 23;

// Adds an element and returns its index. An action of 0 makes it one that can't be pressed. The
// drawing methods pick elements by group and then tell them apart by command and tag, so these
// three must agree with the checks there.
int addCell(FontView& v, int parent, int kind, const char* id, const char* label, const Rect& r, int group, int action,
            int arg, uint32_t flags) {
  const int e = v.elements.add(parent, kind, id, label, r.left, r.top, r.right, r.bottom, action ? kActionPress : 0);
  v.elements[uint32_t(e)].group = group;
  v.elements[uint32_t(e)].command = action;
  v.elements[uint32_t(e)].tag = arg;
  v.elements[uint32_t(e)].flags = flags;
  // The right panel scrolls; the left column and the canvas stay.
  v.elements[uint32_t(e)].scrolls = group == kGroupPanel ? 1 : 0;
  return e;
}

}  // namespace

// Places the text at the panel's running position and moves that position down. The other add
// methods work the same way, so the order of the calls is the order on screen.
void FontView::addHeading(const char* text) {
  textRuns.push_back({0, panelX0_, panelY_ + 12, 0, text, 1, 0});
  panelY_ += 20;
}

void FontView::addParagraph(const char* text) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec role5 = uiFont(5, touch);
  const TextMetrics t = p.measureString(role5, "Ag");
  for (const std::string& line : wrapAndFit(p, role5, text, panelRight_ - panelX0_, 8)) {
    // The fourth value is the right edge that the text is fitted to when drawn, not its width. A 0
    // there, as for headings, means it is drawn unfitted.
    textRuns.push_back({2, panelX0_, panelY_ + t.ascent, panelRight_, line, 1, 0});
    panelY_ += t.ascent + t.descent + 3;
  }
  panelY_ += 4;
}

// Adds a metric's name, its value and two buttons. The buttons share command 17 and tell metric
// and direction by tag: 2 * m lowers it and 2 * m + 1 raises it, so metric 3 uses 6 and 7.
void FontView::addStepperRow(int m, int32_t value) {
  Painter p(nullptr, theme, measure, touch);
  const FontSpec role3 = uiFont(3, touch);
  const float c = uiMetrics(touch)[0];
  // The number's column is wide enough for a minus sign and two digits with some air, and never
  // under 28, so the buttons stay in line from row to row for usual values.
  const float e = std::max(28.f, std::ceil(p.measureString(role3, "-00").width) + 12);
  const float x0 = panelX0_, right = panelRight_;
  const char* label = metricLabel(m);
  // The controls are placed from the right: the up button, the number, the down button. With c =
  // 28, e = 30 and a right edge of 300, they begin at 272, 242 and 214. A label that doesn't fit
  // in the rest gets a line of its own above.
  if (right - x0 - 2 * c - e - 8 >= p.measureString(role3, label).width) {
    textRuns.push_back({1, x0, centred(p, role3, panelY_, panelY_ + c), right - 2 * c - e - 8, label, 1, 0});
  } else {
    const float l = std::ceil(lineHeightOf(p, role3)) + 2;
    textRuns.push_back({1, x0, centred(p, role3, panelY_, panelY_ + l), right, label, 1, 0});
    panelY_ += l;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", value);
  const L10nArg name{"name", false, label, 0};
  char id[48];
  std::snprintf(id, sizeof id, "font.%s.down", kMetricIds[m]);
  int el = addCell(*this, -1, kRoleButton, id, filled(fontText("Decrease {name}"), &name, 1).c_str(),
                   {right - c - e - c, panelY_, right - c - e, panelY_ + c}, kGroupPanel, 17, 2 * m, 0);
  // Both buttons carry the current value as their text, since the number itself is a plain text
  // run and not an element.
  elements.setText(el, number);
  std::snprintf(id, sizeof id, "font.%s.up", kMetricIds[m]);
  el = addCell(*this, -1, kRoleButton, id, filled(fontText("Increase {name}"), &name, 1).c_str(),
               {right - c, panelY_, right, panelY_ + c}, kGroupPanel, 17, 2 * m + 1, 0);
  elements.setText(el, number);
  textRuns.push_back({4, right - c - e / 2, centred(p, role3, panelY_, panelY_ + c), 0, number, 1, 0});
  panelY_ += c + 6;
}

// Works from the top down: the text field, the sample rows, the hint, the glyph grid, and last the
// canvas, which gets the height that is left. L is the panel's left edge and R the same less the
// padding.
void FontView::layoutLeftColumn(float top, float L, float R) {
  Painter p(nullptr, theme, measure, touch);
  const float* m = uiMetrics(touch);
  const float pad = touch ? 16 : 12, field = m[0];
  const FontSpec strong = uiStrongFont(touch), role5 = uiFont(5, touch);
  // Try it.
  float y = top + pad;
  const float labelW = std::ceil(p.measureString(strong, fontText("Try it")).width) + 10;
  float fieldX = pad + labelW;
  // The label stands beside the field only if the field keeps at least 120; otherwise it moves
  // above and the field takes the full width.
  if (R - (pad + labelW) >= 120) {
    textRuns.push_back({0, pad, centred(p, strong, y, y + field), 0, fontText("Try it"), 0, 0});
  } else {
    const float lineH = std::ceil(lineHeightOf(p, strong));
    textRuns.push_back({0, pad, centred(p, strong, y, y + lineH + 4), 0, fontText("Try it"), 0, 0});
    y += lineH + 4;
    fieldX = pad;
  }
  const int tryField = addCell(*this, -1, kRoleTextField, "font.try", fontText("Try it"), {fieldX, y, R, y + field},
                               kGroupLeft, 11, 0, 0);
  elements.setText(tryField, sampleText.c_str());
  // Sample rows.
  const float lh = document.lineHeight > 0 ? float(document.lineHeight) : 8;
  const float boxTop = y + field + 8, room = (height - boxTop) * 0.4f;
  previewTops[0] = boxTop + 8;
  y = previewTops[0] + lh + 6;
  previewTops[1] = previewTops[2] = -1;
  // The rows are one, two and four line heights tall, so two rows need 3 and three rows 7, plus
  // the gaps. With lh = 16 the limits are 68 and 142, so a room of 120 shows two rows. A top of -1
  // marks a row that drawLeftColumn skips.
  if (room >= 3 * lh + 20) {
    previewTops[1] = y;
    y += 2 * lh + 6;
    if (room >= 7 * lh + 30) {
      previewTops[2] = y;
      y += 4 * lh + 6;
    }
  }
  tryBox = {pad, boxTop, R, y + 2};
  y = tryBox.bottom + 4;
  const TextMetrics t5 = p.measureString(role5, "Ag");
  const std::vector<std::string> hint =
      wrapAndFit(p, role5, fontText("On the game's ground, at the sizes the game draws it."), std::max(40.f, R - pad), 8);
  for (size_t i = 0; i < hint.size(); ++i) {
    textRuns.push_back({2, pad, y + t5.ascent, R, hint[i], 0, 0});
    y += t5.ascent + t5.descent + (i + 1 < hint.size() ? 3 : 0);
  }
  y += 10;
  // Glyph grid.
  const float gridTop = y;
  // The list is rebuilt in the order of the document's glyphs. The grid picture, the cells and the
  // arrow keys go by positions in it, so they agree.
  gridCodePoints.clear();
  int64_t widest = 4;
  for (const auto& [c, g] : document.glyphs) {
    gridCodePoints.push_back(uint32_t(c));
    // The largest side of the glyph boxes sets the cell, with 2 added for a margin of one pixel on
    // either side. It is worked out in 64 bits because the sizes come from a file.
    widest = std::max(widest, int64_t(std::max(g.w, g.h)) + 2);
  }
  const int32_t cell = int32_t(std::min<int64_t>(widest, gridCellLimit(gridCodePoints.size())));
  const int32_t base = touch ? 44 : 24;
  const float roomW = L - 2 * pad;
  const size_t count = gridCodePoints.size();
  // First tries the glyphs at double size. A cell is at least half of `base`, so that on screen it
  // is never smaller than `base`, which is 44 for touch and 24 otherwise.
  int32_t zoomNow = 2, cellPx = std::max(base / 2, cell);
  int32_t columns = std::max(1, int32_t(std::floor(roomW / float(2 * cellPx))));
  int32_t rows = int32_t((count + size_t(columns) - 1) / size_t(columns));
  // Falls back to single size when the grid would take over 35% of the height left, provided that
  // makes the cells smaller. With base = 24, a cell of 14 shrinks from 28 to 24 on screen. A cell
  // of 10 is shown at 24 already, so it stays doubled.
  if ((height - gridTop) * 0.35f < float(2 * cellPx * rows) && base < 2 * cell) {
    zoomNow = 1;
    cellPx = std::max(base, cell);
    columns = std::max(1, int32_t(std::floor(roomW / float(cellPx))));
    rows = int32_t((count + size_t(columns) - 1) / size_t(columns));
  }
  // refreshGridImage builds its picture from the first two values, and drawLeftColumn scales it by
  // the third. Their product is the step used for the cells below, so the picture and the press
  // areas coincide.
  gridCell = cellPx;
  gridColumns = columns;
  gridZoom = zoomNow;
  const float step = float(zoomNow * cellPx);
  gridRect = {pad, gridTop, pad + step * float(columns), gridTop + step * float(rows)};
  const int group = addCell(*this, -1, 12, "font.glyphs", fontText("Glyphs"), gridRect, 0, 0, 0, 0);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = gridCodePoints[i];
    char id[32];
    std::snprintf(id, sizeof id, "font.glyph.%u", c);
    // The space has no visible shape, so it is labelled by name.
    const std::string label = c == 32 ? std::string(fontText("Space")) : utf8Of(c);
    const float x = pad + float(i % size_t(columns)) * step, cy = gridTop + float(i / size_t(columns)) * step;
    // The code point travels as the tag, and the flags fix the selection at layout time.
    addCell(*this, group, 9, id, label.c_str(), {x, cy, x + step, cy + step}, kGroupLeft, 12, int(c),
            c == selectedCodePoint ? uint32_t(kElementSelected | kElementChecked | kElementToggle)
                                   : uint32_t(kElementToggle));
  }
  canvasArea = {0, gridRect.bottom + 10, L, height};
  // Tools.
  const float tp = toolPanelPadding(touch), gap = toolButtonGap(touch), s = m[0];
  const float tx = pad + tp, ty = canvasArea.top + pad + tp;
  // The tag tells the tools apart: 0 for the pencil and 1 for the eraser. draw() looks for tag 0
  // and derives the frame around both from that button, so their positions must keep this pattern.
  addCell(*this, -1, 9, "font.tool.pencil", fontText("Pencil (B)"), {tx, ty, tx + s, ty + s}, kGroupTools, 10, 0,
          eraser ? 0u : uint32_t(kElementSelected | kElementChecked));
  addCell(*this, -1, 9, "font.tool.eraser", fontText("Eraser (E)"), {tx, ty + s + gap, tx + s, ty + 2 * s + gap},
          kGroupTools, 10, 1, eraser ? uint32_t(kElementSelected | kElementChecked) : 0u);
}

void FontView::layoutPanel(float top, float L) {
  Painter p(nullptr, theme, measure, touch);
  const float* m = uiMetrics(touch);
  const float pad = touch ? 16 : 12, c = m[0];
  const FontSpec role4 = uiFont(4, touch), role7 = uiFont(7, touch);
  // The left edge, right edge and running position must be set before the first add call, as the
  // add methods read them.
  panelX0_ = L + pad;
  panelRight_ = width - pad;
  panelY_ = top + pad;
  const float x0 = panelX0_, right = panelRight_;
  const bool usable = sourceUsable();
  const FontDocument& d = document;
  addHeading(fontText("Made from"));
  if (d.sourceType == "custom") {
    std::string file = d.source;
    if (!d.sourceExtension.empty()) file += " (" + d.sourceExtension + ")";
    const L10nArg a{"file", false, file.c_str(), 0};
    addParagraph(filled(fontText("A file: {file}"), &a, 1).c_str());
  } else if (d.sourceType == "system") {
    const L10nArg a{"font", false, d.source.c_str(), 0};
    addParagraph(filled(fontText("A font on the device that made it: {font}"), &a, 1).c_str());
  } else {
    addParagraph(fontText("Kelto's font (Menlo)"));
  }
  const float chooseW = std::ceil(p.buttonWidth(1, fontText("Choose a File…"), false, false));
  addCell(*this, -1, kRoleButton, "font.choose", fontText("Choose a File…"), {x0, panelY_, x0 + chooseW, panelY_ + c},
          kGroupPanel, 13, 0, 0);
  panelY_ += c + 8;
  // When the source can't be used, the controls for size, characters and smooth edges are
  // disabled, and this line tells the user why. The spacing and glyph rows below stay active.
  if (!usable) addParagraph(fontText("Size, characters and smooth edges change by making the font again, from a file."));
  panelY_ += 6;
  addHeading(fontText("Size"));
  const L10nArg sizeArg{"size", true, "", d.size};
  const std::string sizeText = filled(fontText("{size} px"), &sizeArg, 1);
  const float dropW = std::ceil(p.dropDownWidth(sizeText.c_str()));
  int el = addCell(*this, -1, kRoleButton, "font.size", fontText("Size"), {x0, panelY_, x0 + dropW, panelY_ + c},
                   kGroupPanel, 14, 0, usable ? 8u : 9u);
  elements.setText(el, sizeText.c_str());
  panelY_ += c + 10;
  // A font from a file shows no style section.
  if (d.sourceType != "custom") {
    addHeading(fontText("Style"));
    std::string style = fontText(d.weight == "medium" ? "Medium" : d.weight == "bold" ? "Bold" : "Regular");
    if (d.slant == "italic") style += std::string(", ") + fontText("Italic");
    addParagraph(style.c_str());
  }
  addHeading(fontText("Characters"));
  const float chipH = touch ? 36 : 26;
  float cx = x0;
  for (int i = 0; i < 3; ++i) {
    const std::string name = kCharacterSetNames[i];
    const bool on = std::find(d.characters.begin(), d.characters.end(), name) != d.characters.end();
    const std::string label = characterSetLabel(name);
    const float w = std::ceil(p.measureString(role4, label.c_str()).width) + (on ? 34 : 22);
    // Wraps to the next line unless this is the first chip on it. A chip wider than the panel
    // therefore stays where it is instead of leaving an empty line.
    if (cx > x0 && cx + w > right) {
      cx = x0;
      panelY_ += chipH + 6;
    }
    uint32_t flags = kElementToggle | (on ? kElementChecked : 0u);
    // The last set still switched on can't be switched off, so the chips can't leave the font
    // without characters.
    if ((on && d.characters.size() == 1) || !usable) flags |= kElementDisabled;
    char id[48];
    std::snprintf(id, sizeof id, "font.characters.%s", name.c_str());
    addCell(*this, -1, 8, id, label.c_str(), {cx, panelY_, cx + w, panelY_ + chipH}, kGroupPanel, 15, i, flags);
    cx += w + 6;
  }
  panelY_ += chipH + 12;
  const ToggleSize toggle = toggleSize(touch);
  textRuns.push_back({1, x0, centred(p, uiFont(4, touch), panelY_, panelY_ + c), right - toggle.width - 8,
                      fontText("Smooth edges"), 1, uint8_t(usable ? 0 : 1)});
  // The press area is the whole row, while drawPanel puts the toggle itself at its right end.
  addCell(*this, -1, 8, "font.smooth", fontText("Smooth edges"), {x0, panelY_, right, panelY_ + c}, kGroupPanel, 16, 0,
          kElementToggle | (d.antialiasing ? kElementChecked : 0u) | (usable ? 0u : kElementDisabled));
  panelY_ += c + 4;
  addParagraph(fontText("Off keeps every pixel crisp, as a pixel font should be."));
  panelY_ += 6;
  addHeading(fontText("Spacing"));
  addStepperRow(0, d.lineHeight);
  addStepperRow(1, d.baseline);
  panelY_ += 6;
  addHeading(fontText("Glyph"));
  // Without a selected glyph there are no metrics to step, so a hint takes the place of the three
  // rows.
  if (const FontGlyph* g = selectedGlyph()) {
    char line[64];
    const std::string ch = selectedCodePoint == 32 ? std::string(fontText("Space")) : utf8Of(selectedCodePoint);
    std::snprintf(line, sizeof line, "%s  ·  U+%04X", ch.c_str(), selectedCodePoint);
    textRuns.push_back({1, x0, panelY_ + 14, right, line, 1, 0});
    panelY_ += 24;
    addStepperRow(2, g->advance);
    addStepperRow(3, g->xoff);
    addStepperRow(4, g->yoff);
  } else {
    addParagraph(fontText("Pick a glyph to edit it."));
  }
  panelY_ += 6;
  addHeading(fontText("In code"));
  std::string code = std::string("Text(\"Score: 0\", font=\"") + badge.c_str() + "\")";
  std::vector<std::string> lines{code};
  const size_t split = code.find(", ");
  // If the line is too wide, it is broken after the comma. split + 1 keeps the comma on the first
  // line, and split + 2 skips the space, which an indent of two replaces.
  if (p.measureString(role7, code.c_str()).width > right - x0 && split != std::string::npos)
    lines = {code.substr(0, split + 1), "  " + code.substr(split + 2)};
  const float codeLine = std::max(24.f, std::ceil(lineHeightOf(p, role7)) + 6);
  for (const std::string& l : lines) {
    textRuns.push_back({3, x0, panelY_ + 12, 0, l, 1, 0});
    panelY_ += codeLine;
  }
  addParagraph(statusText().c_str());
  // Never less than the view's height, so a short panel has nothing to scroll.
  contentHeight = std::max(height, pad + panelY_);
}

// Starts over from an empty list of text runs and sets the panel's rectangle before the two
// columns are laid out. The key kept at the end is what draw() compares with to notice that a new
// layout is needed, and it is part of the layer keys as well.
void FontView::layout() {
  textRuns.clear();
  const float* m = uiMetrics(touch);
  const float top = headerHidden ? 0 : m[14];
  headerHeight = top;
  float pw = touch ? 300 : 264;
  // In a narrow window the panel takes 42% of the width, but at least 200. With pw = 264 this
  // begins below 580.8: a width of 500 gives 210, and one of 400 gives 200.
  if (width < 2.2f * pw) pw = std::max(200.f, std::floor(0.42f * width));
  panelRect = {width - pw, top, width, height};
  const float L = width - pw, R = L - (touch ? 16 : 12);
  if (!headerHidden) {
    float right = 0, left = 0;
    layoutPaneHeader(title(), &right, &left);
  }
  elements.scrollTop = top;
  elements.scrollBottom = height;
  layoutLeftColumn(top, L, R);
  layoutPanel(top, L);
  syncCanvas();
  lastLayoutKey = layoutKey();
}

// Redraws only when its key changes. Both document revisions are part of the key because the
// sample and the grid are drawn here at sizes that follow from the document.
void FontView::drawLeftColumn() {
  const Rect area{0, headerHeight, panelRect.left, canvasArea.top};
  const uint64_t key = sprite::redrawKey(lastLayoutKey, stateKey(kGroupLeft), document.revision, document.atlasRevision,
                                         tryPending);
  bool fresh = false;
  CommandBuffer* list = layer(kGroupLeft, key, 0, &area, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const FontSpec strong = uiStrongFont(touch), role5 = uiFont(5, touch);
  list->rect(area.left, area.top, area.right, area.bottom, 0, theme[kSurface]);
  for (const FontTextRun& r : textRuns) {
    if (r.inPanel) continue;
    const FontSpec f = r.kind == 0 ? strong : role5;
    const uint32_t c = r.kind == 0 ? theme[kText] : theme[kTextSecondary];
    if (r.width > 0) {
      p.stringFitted(r.x, r.y, f, r.text.c_str(), r.width, c);
    } else {
      p.text(r.x, r.y, f, 0, r.text.c_str(), c);
    }
  }
  list->rect(tryBox.left, tryBox.top, tryBox.right, tryBox.bottom, 8, 0x000000FFu);
  // Must come before the rows are drawn, because the picture's width and height are read right
  // below. The grid picture is refreshed before its use for the same reason.
  refreshSampleImage();
  for (int i = 0; i < 3; ++i) {
    if (previewTops[i] < 0) continue;
    const float s = previewScales[i], rowTop = previewTops[i];
    char label[16];
    std::snprintf(label, sizeof label, "%g×", double(s));
    p.text(tryBox.left + 8, centred(p, role5, rowTop, rowTop + float(document.lineHeight) * s), role5, 0, label,
           0xFFFFFF80u);
    const float x = tryBox.left + 36;
    // One picture serves the rows, stretched by the scale of each.
    list->image(x, rowTop, x + float(sampleImage.width) * s, rowTop + float(sampleImage.height) * s,
                kFontTextureSample);
  }
  list->rect(gridRect.left, gridRect.top, gridRect.right, gridRect.bottom, 4, 0x000000FFu);
  refreshGridImage();
  list->image(gridRect.left, gridRect.top, gridRect.left + float(gridImage.width * gridZoom),
              gridRect.top + float(gridImage.height * gridZoom), kFontTextureGrid);
  for (const Element& e : elements) {
    if (e.group != kGroupLeft) continue;
    const ElementState st = elementState(e);
    const Rect& r = e.rect;
    // A glyph cell draws only its outline, since the glyphs themselves are in the grid picture
    // already beneath. Selection wins over hovering.
    if (e.command == 12) {
      if (e.flags & kElementSelected) {
        list->rectMarked(r.left, r.top, r.right, r.bottom, 2, theme[kAccent]);
      } else if (st.hovered) {
        list->rectMarked(r.left, r.top, r.right, r.bottom, 2, (theme[kText] & 0xFFFFFF00u) | 0x60);
      }
      if (st.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 2);
    } else if (e.command == 11) {
      p.textField(r.left, r.top, r.right, tryPending ? "" : sampleText.c_str(), "", nullptr, st);
    }
  }
}

// Elements and text runs are stored unscrolled. The shift is applied while drawing, which is why
// scrollY is part of the key: a scroll redraws the panel without a new layout.
void FontView::drawPanel() {
  const uint64_t key = sprite::redrawKey(lastLayoutKey, stateKey(kGroupPanel), scrollY);
  bool fresh = false;
  CommandBuffer* list = layer(kGroupPanel, key, 0, &panelRect, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  list->rect(panelRect.left, panelRect.top, panelRect.right, panelRect.bottom, 0, theme[kRaised]);
  list->rect(panelRect.left, panelRect.top, panelRect.left + 1, panelRect.bottom, 0, theme[kSeparator]);
  const FontSpec strong = uiStrongFont(touch), role3 = uiFont(3, touch), role5 = uiFont(5, touch),
                 role7 = uiFont(7, touch);
  const float dy = -scrollY;
  for (const FontTextRun& r : textRuns) {
    if (!r.inPanel) continue;
    FontSpec f = role5;
    uint32_t c = theme[kTextSecondary];
    if (r.kind == 0) {
      f = strong;
      c = theme[kText];
    } else if (r.kind == 1 || r.kind == 4) {
      f = role3;
      c = theme[kText];
    } else if (r.kind == 3) {
      f = role7;
      c = theme[kText];
    }
    // Dimming scales the alpha byte to 40%, so 255 becomes 102, and leaves the colour as it is.
    if (r.dimmed) c = (c & 0xFFFFFF00u) | uint32_t(float(c & 255) * 0.4f);
    // For this kind x is the middle of the text. addStepperRow uses it to centre the number
    // between the two buttons.
    if (r.kind == 4) {
      const float w = p.measureString(f, r.text.c_str()).width;
      p.text(r.x - w / 2, r.y + dy, f, 0, r.text.c_str(), c);
    } else if (r.width > 0) {
      p.stringFitted(r.x, r.y + dy, f, r.text.c_str(), r.width, c);
    } else {
      p.text(r.x, r.y + dy, f, 0, r.text.c_str(), c);
    }
  }
  for (const Element& e : elements) {
    if (e.group != kGroupPanel) continue;
    ElementState st = elementState(e);
    const Rect r{e.rect.left, e.rect.top + dy, e.rect.right, e.rect.bottom + dy};
    // The numbers are the actions given to addCell in layoutPanel and addStepperRow. A new control
    // needs a case here too, or it can be pressed but isn't seen.
    switch (e.command) {
      case 13:
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, st, false);
        break;
      case 14:
        p.dropDown(r.left, r.top, r.right, r.bottom, elements.text(e.valueText), st);
        break;
      case 15:
        // The drawn state comes from the checked flag set at layout, not from the element's state.
        st.selected = (e.flags & kElementChecked) != 0;
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, st, true);
        break;
      case 16: {
        const ToggleSize t = toggleSize(touch);
        p.toggle(r.right - t.width, (r.top + r.bottom - t.height) / 2, e.flags & kElementChecked, st);
        break;
      }
      case 17:
        // Odd tags are the raising buttons.
        p.button(r.left, r.top, r.right, r.bottom, 1, e.tag % 2 ? "+" : "−", 0, st, true);
        break;
      default:
        break;
    }
  }
}

// The order matters: the layout is brought up to date first, then the canvas bounds, and then the
// layers that read them.
void FontView::draw(double) {
  if (layoutKey() != lastLayoutKey) relayout = 1;
  refresh();  // lays out again when asked to
  // The layout does this too, but refresh() may have found nothing to lay out, and the canvas
  // layers need current bounds.
  syncCanvas();
  background = theme[kSurface];
  drawAtlasLayers();
  drawLeftColumn();
  drawPanel();
  if (!headerHidden) {
    const Rect header{0, 0, width, headerHeight};
    bool fresh = false;
    // The zoom is part of this key because the header shows it.
    const uint64_t key = fnv1a64(badge.c_str(), sprite::redrawKey(stateKey(20), lastLayoutKey, zoom));
    CommandBuffer* list = layer(20, key, 0, &header, &fresh);
    if (fresh) drawPaneHeader(list, title(), 0, zoomLabel(zoom));
  }
  // The tools over the canvas.
  const Element* pencil = nullptr;
  for (const Element& e : elements)
    if (e.group == kGroupTools && e.tag == 0) pencil = &e;
  if (pencil) {
    const float s = pencil->rect.right - pencil->rect.left, tp = toolPanelPadding(touch), gap = toolButtonGap(touch);
    // The frame is worked out from the pencil's button alone: two buttons, the gap between them
    // and the padding around. With s = 28 and both gap and tp at 4 it is 68 tall.
    const Rect panel{pencil->rect.left - tp, pencil->rect.top - tp, pencil->rect.right + tp,
                     pencil->rect.top + 2 * s + gap + tp};
    bool fresh = false;
    CommandBuffer* list = layer(kGroupTools, sprite::redrawKey(stateKey(kGroupTools), lastLayoutKey), 0, &panel, &fresh);
    if (fresh) {
      Painter p(list, theme, measure, touch);
      p.panelFrame(panel.left, panel.top, panel.right, panel.bottom);
      for (const Element& e : elements) {
        if (e.group != kGroupTools) continue;
        ElementState st = elementState(e);
        // The chosen tool shows through the flags that layoutLeftColumn set from `eraser`, so a
        // tool change appears only once the layout has run again.
        st.selected = (e.flags & kElementSelected) != 0;
        p.toolButton(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom,
                     sprite::kToolIcons[e.tag ? sprite::kToolEraser : sprite::kToolPencil], st);
      }
    }
  }
  drawCellCursor(1, 1);
}

}  // namespace klu::font
