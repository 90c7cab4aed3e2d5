#include "ui/icons/preset_icons.h"

#include <cmath>
#include <initializer_list>

#include "ui/icons/icon_angles.h"
#include "ui/icons/icon_pen.h"

namespace klu {

namespace {

// Rays from radius r0 to r1 around (8, 8), the first at `start` (radians, clockwise from up).
void rays(IconPen& pen, int count, float start, float r0, float r1, float width) {
  for (int i = 0; i < count; ++i) {
    const float a = start + 2 * kPi * float(i) / float(count);
    const float s = std::sin(a), c = std::cos(a);
    pen.line(8 + r0 * s, 8 - r0 * c, 8 + r1 * s, 8 - r1 * c, width);
  }
}

void coin(IconPen& pen) {
  pen.arc(8, 6, 0, 2 * kPi, 1.5f);
  pen.line(8, 5, 8, 11, 1.5f);
}

void laser(IconPen& pen) {
  pen.line(2, 14, 10.5f, 5.5f, 1.8f);
  // The flash where the beam ends.
  for (float a : {0.0f, kPi / 2, kPi, 3 * kPi / 2}) {
    const float s = std::sin(a), c = std::cos(a);
    pen.line(12 + 1.5f * s, 4 - 1.5f * c, 12 + 3 * s, 4 - 3 * c, 1.3f);
  }
}

void explosion(IconPen& pen) {
  rays(pen, 8, 0, 3, 7, 1.5f);
  pen.rect(6.5f, 6.5f, 9.5f, 9.5f, 1.5f);
}

void powerUp(IconPen& pen) {
  pen.outline(2.5f, 2.5f, 13.5f, 13.5f, 3);
  const float arrow[] = {5, 8.5f, 8, 5.5f, 11, 8.5f};
  pen.polyline(arrow, 3, 1.5f);
  pen.line(8, 5.5f, 8, 11, 1.5f);
}

void hit(IconPen& pen) {
  rays(pen, 4, kPi / 4, 3.5f, 7, 1.6f);
  rays(pen, 4, 0, 4.5f, 6.5f, 1.2f);
  pen.disc(8, 8, 1.8f);
}

void jump(IconPen& pen) {
  // The path of a jump from the ground and back, with the jumper at its top.
  pen.arc(13, 6, -kPi / 2, kPi / 2, 1.4f);
  pen.line(1, 14, 15, 14, 1.4f);
  pen.disc(8, 4.2f, 1.8f);
}

void blip(IconPen& pen) {
  const float wave[] = {1.5f, 10, 4.5f, 10, 4.5f, 6, 8, 6, 8, 10, 11.5f, 10, 11.5f, 6, 14.5f, 6};
  pen.polyline(wave, 8, 1.5f);
}

void surprise(IconPen& pen) {
  // A question mark: the hook, the stem and the dot.
  pen.arc(5.5f, 3.2f, -kPi / 2, kPi * 0.85f, 1.6f);
  pen.line(8 + 3.2f * std::sin(kPi * 0.85f), 5.5f - 3.2f * std::cos(kPi * 0.85f), 8, 10, 1.6f);
  pen.disc(8, 13, 1.1f);
}

}  // namespace

void drawPresetIcon(CommandBuffer* list, unsigned preset, float cx, float cy, float size, uint32_t colour) {
  if (!list || preset > 7) return;
  IconPen pen = penFor(list, cx, cy, size, 16, colour);
  switch (preset) {
    case 0: coin(pen); break;
    case 1: laser(pen); break;
    case 2: explosion(pen); break;
    case 3: powerUp(pen); break;
    case 4: hit(pen); break;
    case 5: jump(pen); break;
    case 6: blip(pen); break;
    default: surprise(pen); break;
  }
}

}  // namespace klu
