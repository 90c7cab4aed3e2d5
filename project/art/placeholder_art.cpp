// The "placeholders" style: a labelled box for every cell of a role.
#include <string>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"

namespace klu::art {

namespace {

struct BoxColours {
  uint8_t fill, border, text;
};

// By role kind, character to fx.
constexpr BoxColours kKindColours[10] = {
    {4, 3, 0}, {12, 15, 0}, {13, 11, 0}, {7, 1, 5}, {7, 1, 5}, {7, 1, 5}, {4, 3, 0}, {9, 8, 5}, {6, 7, 0}, {5, 6, 0},
};

// What tells the cells apart: the sprite number, then a point and the frame.
std::string cellLine(const Role& role, int sprite, int frame) {
  std::string line;
  if (role.sprites > 1) line = std::to_string(sprite);
  if (role.frames > 1) line += (line.empty() ? "" : ".") + std::to_string(frame);
  return line;
}

void drawBox(const Role& role, const BoxColours& c, const std::string& label, int sprite, int frame,
             IndexedImage& out) {
  int x0 = 0, y0 = 0;
  role.cellOrigin(sprite, frame, &x0, &y0);
  const int w = role.width, h = role.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.set(x0 + x, y0 + y, c.fill);
  // An autotile frame's bits are the sides where the tile joins another.
  const int open = role.autotile ? frame : 0;
  for (int x = 0; x < w; ++x) {
    if (!(open & 1)) out.set(x0 + x, y0, c.border);
    if (!(open & 4)) out.set(x0 + x, y0 + h - 1, c.border);
  }
  for (int y = 0; y < h; ++y) {
    if (!(open & 8)) out.set(x0, y0 + y, c.border);
    if (!(open & 2)) out.set(x0 + w - 1, y0 + y, c.border);
  }
  if (role.autotile) {
    out.drawText((w - 3) / 2 + x0, (h - 5) / 2 + y0, "#", c.text);
    return;
  }
  const std::string second = fitLabel(cellLine(role, sprite, frame), w);
  const bool twoLines = !second.empty() && h >= 14;
  const int top = twoLines ? (h - 12) / 2 : (h - 5) / 2;
  const int labelWidth = label.empty() ? 0 : 4 * int(label.size()) - 1;
  if (h >= 7) out.drawText((w - labelWidth) / 2 + x0, top + y0, label, c.text);
  if (twoLines) out.drawText((w - 4 * int(second.size()) + 1) / 2 + x0, top + 7 + y0, second, c.text);
}

}  // namespace

void drawPlaceholders(const Role& role, IndexedImage& out) {
  out.reset(role.sheetWidth(), role.sheetHeight(), kClearSlot);
  const BoxColours& colours = kKindColours[role.kind >= 0 && role.kind < 10 ? role.kind : kKindItem];
  const std::string label = fitLabel(role.name, role.width);
  for (int s = 0; s < role.sprites; ++s)
    for (int f = 0; f < role.frames; ++f) drawBox(role, colours, label, s, f, out);
}

}  // namespace klu::art
