/*
 * Turns an editor icon's number into strokes in a command buffer. drawEditorIcon reduces the kind
 * to its low byte, rejects what it cannot draw, makes one pen scaled so that the icon is 16 units
 * wide, and picks the strokes by kind. Pictures needed in two variants come from helpers that take
 * the difference as a parameter. Nothing is kept between calls: the pen lives for one icon and
 * writes straight through to the list.
 */
#include "ui/icons/editor_icons.h"

#include <cmath>
#include <initializer_list>

#include "ui/icons/icon_angles.h"
#include "ui/icons/icon_pen.h"

namespace klu {

namespace {

// Ten segments along (cx + a cos t, cy + b sin t) for t from t0 to t1.
void ellipseArc(IconPen& pen, float cx, float cy, float a, float b, float t0, float t1, float width) {
  // Angles here start at the right and, as y grows downwards, turn clockwise; IconPen::arc
  // measures from straight up instead. Each segment starts at the point where the last one ended,
  // so the curve has no gaps.
  float x = cx + a * std::cos(t0), y = cy + b * std::sin(t0);
  for (int i = 1; i <= 10; ++i) {
    const float t = t0 + (t1 - t0) * float(i) / 10;
    const float nx = cx + a * std::cos(t), ny = cy + b * std::sin(t);
    pen.line(x, y, nx, ny, width);
    x = nx;
    y = ny;
  }
}

// Two arcs of 6.5 by 6 form the lids. The upper peaks at y = 11.5 - 6 = 5.5 and the lower dips to
// 10.5; their ends cross near x = 2.5 and 13.5.
void eye(IconPen& pen) {
  ellipseArc(pen, 8, 11.5f, 6.5f, 6, -2.576f, -0.565f, 1.4f);
  ellipseArc(pen, 8, 4.5f, 6.5f, 6, 0.565f, 2.576f, 1.4f);
  pen.rect(6, 6, 10, 10, 2);
}

// The shackle's feet stand at shackleX ± 3 on the body's top edge. With 8 they are at 5 and 11,
// both on the body; with 11 they are at 8 and 14, so the right one hangs free and the lock looks
// open.
void padlock(IconPen& pen, float shackleX) {
  pen.rect(3.5f, 7.5f, 12.5f, 14, 1.5f);
  ellipseArc(pen, shackleX, 7.5f, 3, 4, kPi, 2 * kPi, 1.6f);
}

// The vertical-axis mirror; `across` swaps x and y for the horizontal axis.
void mirror(IconPen& pen, bool across) {
  auto line = [&](float x0, float y0, float x1, float y1, float w) {
    if (across) {
      pen.line(y0, x0, y1, x1, w);
    } else {
      pen.line(x0, y0, x1, y1, w);
    }
  };
  for (float y : {2.0f, 5.0f, 8.0f, 11.0f}) line(8, y, 8, y + 1.6f, 1.1f);
  line(6, 4, 2, 12, 1.3f);
  line(2, 12, 6, 12, 1.3f);
  line(6, 4, 6, 12, 1.3f);
  line(10, 4, 14, 12, 1.3f);
  line(14, 12, 10, 12, 1.3f);
  line(10, 4, 10, 12, 1.3f);
}

void undoArrow(IconPen& pen, bool redo) {
  // Redo is undo mirrored about x = 8.
  auto m = [&](float x) { return redo ? 16 - x : x; };
  // The half ellipse must bulge away from the arrowhead: to the left for redo, to the right for
  // undo. Either way it ends at (8, 4.5) and (8, 12.5), where the straight strokes begin.
  if (redo) {
    ellipseArc(pen, 8, 8.5f, 4.5f, 4, kPi / 2, 3 * kPi / 2, 1.4f);
  } else {
    ellipseArc(pen, 8, 8.5f, 4.5f, 4, -kPi / 2, kPi / 2, 1.4f);
  }
  pen.line(8, 4.5f, m(3), 4.5f, 1.4f);
  pen.line(m(3), 4.5f, m(5.5f), 2, 1.4f);
  pen.line(m(3), 4.5f, m(5.5f), 7, 1.4f);
  pen.line(8, 12.5f, m(5), 12.5f, 1.4f);
}

}  // namespace

void drawEditorIcon(CommandBuffer* list, unsigned kind, float cx, float cy, float size, uint32_t colour) {
  kind &= 0xFF;
  // The pen's methods use the list without checking it, so a null list has to stop here.
  if (!list || kind >= kEditorIconKinds) return;
  IconPen pen = penFor(list, cx, cy, size, 16, colour);
  switch (kind) {
    case 0:
    case 12:
      eye(pen);
      break;
    case 1:
      eye(pen);
      pen.line(3, 13, 13, 3, 1.5f);
      break;
    case 2:
      padlock(pen, 8);
      break;
    case 3:
      padlock(pen, 11);
      break;
    case 4:
      pen.line(3, 5.5f, 13, 5.5f, 1.4f);
      pen.line(10, 3, 13, 5.5f, 1.4f);
      pen.line(10, 8, 13, 5.5f, 1.4f);
      pen.line(3, 10.5f, 13, 10.5f, 1.4f);
      pen.line(6, 8, 3, 10.5f, 1.4f);
      pen.line(6, 13, 3, 10.5f, 1.4f);
      break;
    case 5:
    case 6:
      mirror(pen, false);
      break;
    case 7:
      mirror(pen, true);
      break;
    case 8:
      pen.line(8, 2, 8, 14, 1.2f);
      pen.line(2, 8, 14, 8, 1.2f);
      pen.outline(3, 3, 6.5f, 6.5f, 0.5f);
      pen.outline(9.5f, 3, 13, 6.5f, 0.5f);
      pen.outline(3, 9.5f, 6.5f, 13, 0.5f);
      pen.outline(9.5f, 9.5f, 13, 13, 0.5f);
      break;
    case 9:
      pen.outline(1.8f, 3.8f, 10.2f, 12.2f, 4.2f);
      pen.outline(5.8f, 3.8f, 14.2f, 12.2f, 4.2f);
      break;
    case 10:
      pen.line(3, 13, 10, 6, 1.8f);
      pen.line(12, 1.5f, 12, 4.5f, 1.1f);
      pen.line(10.5f, 3, 13.5f, 3, 1.1f);
      pen.line(5, 3, 5, 5, 1);
      pen.line(4, 4, 6, 4, 1);
      pen.line(13.5f, 9, 13.5f, 11, 1);
      pen.line(12.5f, 10, 14.5f, 10, 1);
      break;
    case 11:
      pen.line(2.5f, 2.5f, 8.5f, 2.5f, 1.4f);
      pen.line(2.5f, 2.5f, 2.5f, 8.5f, 1.4f);
      pen.line(8.5f, 2.5f, 14, 8, 1.4f);
      pen.line(2.5f, 8.5f, 8, 14, 1.4f);
      pen.line(14, 8, 8, 14, 1.4f);
      pen.rect(4.3f, 4.3f, 6.7f, 6.7f, 1.2f);
      break;
    case 13:
      pen.line(2.5f, 4, 13.5f, 4, 1.4f);
      pen.line(6, 2, 10, 2, 1.4f);
      pen.outline(4, 4, 12, 14, 1.5f);
      pen.line(6.7f, 6.5f, 6.7f, 11.5f, 1.1f);
      pen.line(9.3f, 6.5f, 9.3f, 11.5f, 1.1f);
      break;
    case 14:
      // Only the top and right edges of the sheet behind are drawn, so none of its lines cross the
      // front one.
      pen.outline(2, 5, 11, 14, 1.5f);
      pen.line(5, 2, 14, 2, 1.3f);
      pen.line(14, 2, 14, 11, 1.3f);
      break;
    case 15:
    case 16:
      undoArrow(pen, kind == 16);
      break;
    case 17:
      pen.outline(2.3f, 9.8f, 6.7f, 14.2f, 2.2f);
      pen.outline(9.3f, 9.8f, 13.7f, 14.2f, 2.2f);
      pen.line(6, 10.2f, 12, 2, 1.3f);
      pen.line(10, 10.2f, 4, 2, 1.3f);
      break;
    case 18:
      pen.outline(2.5f, 5, 10.5f, 14, 1.5f);
      pen.line(5.5f, 2, 13.5f, 2, 1.3f);
      pen.line(13.5f, 2, 13.5f, 11, 1.3f);
      break;
    case 19:
      pen.outline(3, 3.5f, 13, 14.5f, 1.5f);
      pen.rect(6, 2, 10, 4.5f, 1);
      break;
    case 20:
      pen.outline(1.5f, 4, 14.5f, 12, 1.4f);
      pen.line(4.5f, 8, 11.5f, 8, 1.4f);
      break;
    default:
      break;
  }
}

}  // namespace klu
