/*
 * Splits a caption strip into buttons, drag area and resize band, and paints it from the same
 * numbers. Hit testing and drawing both count button slots leftwards from the right edge, so a
 * change to one needs the same change in the other. Both are const: they only read the size,
 * hover, press and window state, which must be set beforehand.
 */
#include "shells/desktop/window/caption_bar.h"

namespace klshell {

std::array<uint32_t, 9> captionColours(bool dark) {
  if (dark) {
    return {0x111611ffu, 0xe2e8d6ffu, 0x8e9c82ffu, 0xffffff0fu, 0xffffff1cu,
            0xffffff26u, 0xc42b1cffu, 0xc42b1ce6u, 0xffffffffu};
  }
  return {0xfafbf6ffu, 0x1c2418ffu, 0x59644fffu, 0x0000000fu, 0x00000017u,
          0x00000021u, 0xc42b1cffu, 0xc42b1ce6u, 0xffffffffu};
}

int TitleBar::hitTest(float x, float y) const {
  const float w = width, b = buttonWidth;
  if (x < 0 || y < 0 || x >= w || y >= height) return kOutside;
  // Buttons are tested before the resize band, so they keep their top edge. With width 400 and
  // buttonWidth 46, close starts at 354, maximise at 308 and minimise at 262.
  if (x >= w - b) return kClose;
  if (x >= w - 2 * b) return kMaximise;
  if (x >= w - 3 * b) return kMinimise;
  return y < resizeBand && !maximized ? kResizeTop : kCaption;
}

void TitleBar::draw(klu::CommandBuffer& list, const char* title, bool dark, bool noBackground, uint32_t font) const {
  const std::array<uint32_t, 9> c = captionColours(dark);
  const float w = width, b = buttonWidth, h = height;
  if (!noBackground) list.rect(0, 0, w, h, 0, c[0]);
  list.line(0, h - 0.5f, w, h - 0.5f, 1, c[3]);
  const uint32_t textColour = active ? c[1] : c[2];
  if (title != nullptr && title[0] != '\0') {
    // Cut where the buttons begin.
    klu::DrawCommand* text = list.text(12, h / 2 + 4.5f, font, 12, klu::kDrawCutAtClip, title, textColour);
    if (text != nullptr) text->x1 = w - 3 * b - 8;
  }
  const float f = glyphSize / 2;
  for (int button = kMinimise; button <= kClose; ++button) {
    // Relies on the consecutive values 2 to 4: minimise gives w - 3 * b, close w - b, matching
    // hitTest.
    const float x0 = w - float(kClose + 1 - button) * b;
    const bool hover = hovered == button;
    const bool press = pressed == button;
    if (hover) {
      // A press shows only while the same button is also hovered.
      uint32_t fill = button == kClose ? (press ? c[7] : c[6]) : (press ? c[5] : c[4]);
      list.rect(x0, 0, x0 + b, h, 0, fill);
    }
    const uint32_t glyph = button == kClose && hover ? c[8] : textColour;
    const float cx = x0 + b / 2, cy = h / 2;
    if (button == kMinimise) {
      list.line(cx - f, cy, cx + f, cy, 1, glyph);
    } else if (button == kMaximise && !maximized) {
      list.rectMarked(cx - f, cy - f, cx + f, cy + f, 1.5f, glyph);
    } else if (button == kMaximise) {
      // The front square moves 2 points down and left; the two lines add the top and right edges
      // of the one behind.
      list.rectMarked(cx - f, cy - f + 2, cx + f - 2, cy + f, 1.5f, glyph);
      list.line(cx - f + 2, cy - f + 0.5f, cx + f - 0.5f, cy - f + 0.5f, 1, glyph);
      list.line(cx + f - 0.5f, cy - f + 0.5f, cx + f - 0.5f, cy + f - 2, 1, glyph);
    } else {
      list.line(cx - f, cy - f, cx + f, cy + f, 1, glyph);
      list.line(cx - f, cy + f, cx + f, cy - f, 1, glyph);
    }
  }
}

}  // namespace klshell
