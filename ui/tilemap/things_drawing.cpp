// The things on the map: their pictures (or a dashed box where a picture is
// missing), the overlay of property dots, name pills, selection and refused
// moves, and the hover cell with the ghost of the kind about to be placed.
#include <algorithm>
#include <cmath>
#include <string>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// Paints what stands on the map in three passes. drawThings puts down the pictures,
// drawThingsOverlay adds the marks, labels and warnings that apply while the things layer is
// active, and drawThingsHover draws the cell under the pointer in a layer of its own. The first
// two work in map coordinates with the scaled cell size passed in, while the hover pass adds the
// origin itself. All of them only read the document and the drag state, though asking for a
// picture may load it.
std::string formatted(const char* english, const L10nArg* args, int count) {
  char text[256];
  l10n_format(text, sizeof text, tilemapText(english), args, count);
  return text;
}

}  // namespace

// Walks the four edges clockwise and starts the dashes afresh at each corner. period must be above
// zero or the inner loop never ends.
void drawDashedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, uint32_t colour, float dash,
                    float period) {
  const float xs[5] = {x0, x1, x1, x0, x0}, ys[5] = {y0, y0, y1, y1, y0};
  for (int edge = 0; edge < 4; ++edge) {
    const float ax = xs[edge], ay = ys[edge], bx = xs[edge + 1], by = ys[edge + 1];
    // Each edge is level or upright, so one of the two terms is zero and the sum is the length.
    // Empty edges are skipped before the division below.
    const float length = std::fabs(bx - ax) + std::fabs(by - ay);
    if (length <= 0) continue;
    const float ux = (bx - ax) / length, uy = (by - ay) / length;
    for (float t = 0; t < length; t += period) {
      // The last dash is cut at the corner: with dash 4, period 7 and an edge of 10, the dashes
      // run 0 to 4 and 7 to 10.
      const float e = std::min(t + dash, length);
      list->line(ax + ux * t, ay + uy * t, ax + ux * e, ay + uy * e, 1, colour);
    }
  }
}

// Things being moved are left out of the first loop and drawn afterwards at their shifted cells,
// so they lie on top of those that stay. Pasted things come last.
void TilemapView::drawThings(CommandBuffer* list, float cw, float ch) {
  const TilemapDocument& d = document;
  const bool faded = !d.thingsLayer;
  const bool moving = dragMode == TilemapDrag::ThingMove && !d.pasting && (moveOffset.row || moveOffset.column);
  Painter p(list, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  auto one = [&](const std::string& kind, int32_t row, int32_t column, bool fade) {
    const float x = float(column) * cw, y = float(row) * ch;
    // The index is taken before the reference, because picture() may append to pictures.
    const uint32_t index = picture(kind);
    const ThingPicture& pic = pictures[index];
    if (pic.loaded) {
      // Drawn at its own size times the zoom from the cell's top left, so a picture larger than a
      // cell reaches over its neighbours to the right and below. Each picture owns four texture
      // numbers; the second is used here for fading.
      list->image(x, y, x + float(pic.width) * zoom, y + float(pic.height) * zoom,
                  kTexturePictureBase + 4 * index + (fade ? 1 : 0));
      return;
    }
    // 102 is 40% of 255, the same fading as the paler picture copy.
    const uint32_t colour = withAlpha(theme[kTextSecondary], fade ? 102 : 255);
    drawDashedRect(list, x + 1.5f, y + 1.5f, x + cw - 1.5f, y + ch - 1.5f, colour);
    // In narrower cells the name would be cut to almost nothing, so only the box is drawn.
    if (cw >= 28 && d.thingsLayer) {
      list->text(x + cw / 2, p.centredBaseline(font, y, y + ch), font, kDrawCentreX | kDrawCutAtClip, kind.c_str(),
                 colour);
    }
  };
  for (const Thing& t : d.things) {
    if (!d.inMap(t.row, t.column)) continue;
    if (moving && d.isThingSelected(t.row, t.column)) continue;
    one(t.kind, t.row, t.column, faded);
  }
  if (moving) {
    for (const CellPosition& s : d.selectedThings) {
      if (const ThingBody* t = d.thingAt(s.row, s.column)) one(t->kind, s.row + moveOffset.row, s.column + moveOffset.column, false);
    }
  }
  if (d.pasting) {
    for (const Thing& t : d.pasteThings) one(t.kind, t.row + d.pasteRow, t.column + d.pasteColumn, false);
  }
}

// Draws a pill 16 high that ends 2 above bottom. Passing a cell's top edge puts it above the cell;
// passing the cell's lower edge plus 20 puts it 2 below. The width is the text plus 5 on each
// side.
void TilemapView::drawThingLabel(CommandBuffer* list, float centreX, float bottom, const char* text, bool accent) {
  Painter p(list, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  const float w = p.measureString(font, text).width + 10;
  const float left = std::floor(centreX - w / 2), top = bottom - 18, bot = bottom - 2;
  if (accent) {
    list->rect(left, top, left + w, bot, 4, theme[kAccent]);
  } else {
    list->rect(left, top, left + w, bot, 4, withAlpha(theme[kOverlay], 0xE6));
    list->rectMarked(left, top, left + w, bot, 4, theme[kHairline]);
  }
  list->text(centreX, p.centredBaseline(font, top, bot), font, kDrawCentreX, text, theme[accent ? kOnAccent : kText]);
}

void TilemapView::drawThingsOverlay(CommandBuffer* list, float cw, float ch) {
  const TilemapDocument& d = document;
  if (!d.thingsLayer) return;
  const bool moving = dragMode == TilemapDrag::ThingMove && !d.pasting && (moveOffset.row || moveOffset.column);
  const uint32_t danger = theme[kDanger];
  // The dot grows with the cell within limits: 4 at a width of 16, 5.4 at 30 and 6 from about 34
  // on.
  const float dot = std::clamp(0.18f * cw, 4.0f, 6.0f);
  for (const Thing& t : d.things) {
    if (!d.inMap(t.row, t.column)) continue;
    const float x = float(t.column) * cw, y = float(t.row) * ch;
    if (linkPicking) list->rectMarked(x + 0.5f, y + 0.5f, x + cw - 0.5f, y + ch - 0.5f, 0, withAlpha(theme[kAccent], 0x99));
    if (t.props.empty()) continue;
    // A disc half a pixel larger in the ground colour lies under the dot, so it stands out from
    // any picture.
    list->rect(x + cw - 2 - dot - 0.5f, y + 1.5f, x + cw - 1.5f, y + 2.5f + dot, dot / 2 + 0.5f, theme[kGround]);
    list->rect(x + cw - 2 - dot, y + 2, x + cw - 2, y + 2 + dot, dot / 2, theme[kAccent]);
  }
  if (!moving) drawLinkArrows(list, cw, ch);
  if (d.showNames) {
    for (const Thing& t : d.things) {
      // Selected things are skipped because they get their own accented label below.
      if (!d.inMap(t.row, t.column) || d.isThingSelected(t.row, t.column)) continue;
      drawThingLabel(list, float(t.column) * cw + cw / 2, float(t.row) * ch, t.kind.c_str(), false);
    }
  }
  for (const CellPosition& s : d.selectedThings) {
    const ThingBody* thing = d.thingAt(s.row, s.column);
    if (!thing) continue;
    const int32_t r = s.row + (moving ? moveOffset.row : 0), c = s.column + (moving ? moveOffset.column : 0);
    // A cell held by another selected thing doesn't block, since that thing moves away too. With
    // columns 3 and 4 selected and moved by one, 3 may land on 4, but 4 is refused if an
    // unselected thing stands on 5.
    const ThingBody* other = moving && d.inMap(r, c) && !d.isThingSelected(r, c) ? d.thingAt(r, c) : nullptr;
    const uint32_t colour = moving && (!d.inMap(r, c) || other) ? danger : theme[kAccent];
    const float x = float(c) * cw, y = float(r) * ch;
    list->rectMarked(x - 1, y - 1, x + cw + 1, y + ch + 1, 0, colour);
    list->rectMarked(x, y, x + cw, y + ch, 0, colour);
    if (other) {
      const L10nArg arg{"name", false, other->kind.c_str(), 0};
      drawThingLabel(list, x + cw / 2, y + ch + 20, formatted("holds {name}", &arg, 1).c_str(), false);
    } else if (!moving || d.selectedThings.size() == 1) {
      drawThingLabel(list, x + cw / 2, y, thing->kind.c_str(), true);
    }
  }
  if (d.pasting) {
    for (const Thing& t : d.pasteThings) {
      const int32_t r = t.row + d.pasteRow, c = t.column + d.pasteColumn;
      // Pasting is stricter than moving: any thing on the cell marks it as taken, selected or not.
      const bool free = d.inMap(r, c) && !d.thingAt(r, c);
      const float x = float(c) * cw, y = float(r) * ch;
      list->rectMarked(x, y, x + cw, y + ch, 0, free ? theme[kAccent] : danger);
    }
  }
  if (dragMode == TilemapDrag::ThingBox && !selectionBox.empty()) {
    const CellSelection& b = selectionBox;
    const float x0 = float(b.column0) * cw, y0 = float(b.row0) * ch;
    // row1 and column1 are inside the box, hence the + 1. Columns 2 to 4 at a width of 16 span 32
    // to 80.
    const float x1 = float(b.column1 + 1) * cw, y1 = float(b.row1 + 1) * ch;
    list->rect(x0, y0, x1, y1, 0, withAlpha(theme[kAccent], 0x26));
    list->rectMarked(x0, y0, x1, y1, 0, theme[kAccent]);
  }
  // Only a cell with both numbers negative counts as none, so row -1 at column 3 still gets its
  // message.
  if (blockedCell.row >= 0 || blockedCell.column >= 0) {
    const int32_t r = blockedCell.row, c = blockedCell.column;
    const ThingBody* there = d.inMap(r, c) ? d.thingAt(r, c) : nullptr;
    std::string text;
    if (there) {
      const L10nArg args[3] = {{"row", true, "", r}, {"column", true, "", c}, {"name", false, there->kind.c_str(), 0}};
      text = formatted("row {row} · column {column} holds {name}", args, 3);
    } else {
      text = tilemapText("outside the map");
    }
    if (d.inMap(r, c)) {
      const float x = float(c) * cw, y = float(r) * ch;
      list->rectMarked(x - 1, y - 1, x + cw + 1, y + ch + 1, 0, danger);
      list->rectMarked(x, y, x + cw, y + ch, 0, danger);
    }
    // Keeps the label's centre 60 from both sides of the map. On a map narrower than 120 the
    // right-hand limit wins, because it is applied last.
    float cx = std::max(float(c) * cw + cw / 2, 60.0f);
    cx = std::min(cx, float(d.columns) * cw - 60);
    // A row beyond the map is pulled back to the nearest one, so the label stays near the edge.
    // With 10 rows of 16, row 12 gives 144 + 16 + 20 = 180. The inner max keeps the upper limit
    // from falling below the lower one.
    const float by = std::clamp(float(r) * ch, 0.0f, std::max(0.0f, float(d.rows) * ch - ch)) + ch + 20;
    drawThingLabel(list, cx, by, text.c_str(), false);
  }
}

// Draws nothing for touch, or while things are being boxed or moved, as the overlay shows the
// state then.
void TilemapView::drawThingsHover() {
  const TilemapDocument& d = document;
  if (!hovering || touchNow() || dragMode == TilemapDrag::ThingBox || dragMode == TilemapDrag::ThingMove) return;
  // Guards the divisions below, as the hover position is counted in map pixels and not in cells.
  if (d.cellWidth < 1 || d.cellHeight < 1) return;
  CommandBuffer* list = frameLayer(5, 0, &canvasArea);
  const int32_t row = hoverRow / d.cellHeight, column = hoverColumn / d.cellWidth;
  // The sign is tested on the pixels because division rounds towards zero: -3 / 16 is 0 and would
  // pass for the first row.
  if (hoverRow < 0 || hoverColumn < 0 || !d.inMap(row, column)) return;
  const float w = float(d.cellWidth) * zoom, h = float(d.cellHeight) * zoom;
  const float x = float(column) * w + originX, y = float(row) * h + originY;
  const ThingBody* there = d.thingAt(row, column);
  // While a link is being picked, any cell of the map is lit, with or without a thing, and the
  // ghost below is skipped.
  if (linkPicking) {
    list->rect(x, y, x + w, y + h, 0, withAlpha(theme[kAccent], 0x40));
    list->rectMarked(x - 1, y - 1, x + w + 1, y + h + 1, 0, theme[kAccent]);
    list->rectMarked(x, y, x + w, y + h, 0, theme[kAccent]);
    if (there) drawThingLabel(list, x + w / 2, y, there->kind.c_str(), false);
    return;
  }
  // No ghost appears over a thing of the same kind, where placing it would look like no change;
  // over another kind it does.
  if (d.tool == 0 && !d.currentKind.empty() && !d.pasting && !(there && there->kind == d.currentKind)) {
    const uint32_t index = picture(d.currentKind);
    const ThingPicture& pic = pictures[index];
    if (pic.loaded) {
      list->image(x, y, x + float(pic.width) * zoom, y + float(pic.height) * zoom, kTexturePictureBase + 4 * index + 2);
    }
    list->rectMarked(x, y, x + w, y + h, 0, theme[kAccent]);
  } else if (zoom >= 2) {
    // Two outlines, one in the ground colour and one in the text colour, keep the cell visible on
    // light and dark pictures alike.
    list->rectMarked(x - 1, y - 1, x + w + 1, y + h + 1, 0, theme[kGround]);
    list->rectMarked(x, y, x + w, y + h, 0, theme[kText]);
  }
  // Selected things and shown names already have a label from the overlay, so a second one isn't
  // drawn over it.
  if (there && !d.isThingSelected(row, column) && !d.showNames) {
    drawThingLabel(list, x + w / 2, y, there->kind.c_str(), false);
  }
}

}  // namespace klu::tilemap
