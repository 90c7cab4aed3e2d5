/*
 * Replays small tables of drawing operations as pen calls. Each public draw function finds a shape
 * by its kind, sets up a pen that turns the shape's grid units into points, and runs the
 * operations in table order, so later ones paint over earlier ones. Names come from a separate
 * table indexed by the same kinds and go through the localiser when asked for.
 */
#include "ui/icons/icons.h"

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icon_pen.h"
#include "ui/icons/icon_shape.h"

namespace klu {

namespace {

// The position is the icon kind, so the order must match the icon shapes. Slots 0 and 45 are empty
// and give no name.
constexpr const char* kIconNames[] = {
    "",          "Run",        "Stop",     "Pencil",  "Eraser",         "Fill",          "Line",
    "Rectangle", "Circle",     "Eyedropper", "Select", "Move",          "Settings",      "Close",
    "Add",       "Grid",       "Search",   "More",    "Done",           "Warning",       "Info",
    "Error",     "Success",    "Restart",  "Layers",  "Files",          "File",          "Help",
    "Pause",     "Previous Frame", "Next Frame", "Show Menu", "Expand", "Preview",       "Console",
    "Time",      "Outliner",   "Inspector", "Keys",   "Touch",          "One button",    "Make a Sound Effect",
    "Record a Sound…", "Import Sounds…", "Browser", "", "Clipboard",   "PC",            "Mac",
    "Offline",
};
static_assert(sizeof kIconNames / sizeof kIconNames[0] == 50);

void drawShape(const IconShape& s, IconPen& pen) {
  for (unsigned i = 0; i < s.count; ++i) {
    const IconOp& o = s.ops[i];
    switch (o.op) {
      case kOpLine: pen.line(o.a, o.b, o.c, o.d, o.e); break;
      case kOpRect: pen.rect(o.a, o.b, o.c, o.d, o.e); break;
      case kOpOutline: pen.outline(o.a, o.b, o.c, o.d, o.e); break;
      case kOpDisc: pen.disc(o.a, o.b, o.c); break;
      case kOpRing: pen.ring(o.a, o.b, o.c); break;
      case kOpWedge: pen.wedge(o.a, o.b, o.c, o.d); break;
      case kOpTriangle: pen.triangle(o.a, o.b, o.c, o.d); break;
      case kOpArc: pen.arc(o.a, o.b, o.c, o.d, o.e); break;
      case kOpArcAround: pen.arcAround(o.a, o.b, o.c, o.d); break;
      // The point count travels in the float field a, hence the cast; b is the width.
      case kOpPolyline: pen.polyline(o.points, static_cast<unsigned>(o.a), o.b); break;
      case kOpRectFixed: {
        // Recolours a copy of the pen, so the operations that follow keep the caller's colour.
        IconPen fixed = pen;
        fixed.colour = o.colour;
        fixed.rect(o.a, o.b, o.c, o.d, 0);
        break;
      }
      default: break;
    }
  }
}

const IconShape* shapeOf(const IconShape* (*table)(unsigned*), unsigned kind) {
  unsigned n;
  const IconShape* shapes = table(&n);
  // An entry with no operations counts as unknown, just like a kind past the table's end.
  return kind < n && shapes[kind].count ? &shapes[kind] : nullptr;
}

}  // namespace

void drawIcon(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour) {
  const IconShape* s = shapeOf(iconShapes, kind);
  if (!list || !s) return;
  // For size 32 the unit is 2 and the origin lies 16 left of and above (x, y).
  IconPen pen{list, x - size / 2, y - size / 2, size / 16, colour};
  drawShape(*s, pen);
}

void drawSymbol(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour) {
  const IconShape* s = shapeOf(symbolShapes, kind);
  if (!list || !s) return;
  float unit = size / 18;
  IconPen pen{list, x - 9 * unit, y - 9 * unit, unit, colour};
  drawShape(*s, pen);
}

void drawPresetGlyph(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour) {
  unsigned n;
  const IconShape* shapes = presetGlyphShapes(&n);
  if (!list) return;
  IconPen pen{list, x, y, size / 16, colour};
  // The origin is (x, y) itself, with no half-size shift, and a kind past the end falls back to
  // the last glyph.
  drawShape(shapes[kind < n ? kind : n - 1], pen);
}

const char* iconName(unsigned kind) {
  if (kind > kIconKinds || !*kIconNames[kind]) return "";
  return l10n_text(kIconNames[kind]);
}

}  // namespace klu
