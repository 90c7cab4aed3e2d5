// The shell's own caption bar, shown over home and in child windows: its
// minimise, maximise and close buttons, where the person may drag the
// window, and its drawing into a draw list.
#pragma once

#include <array>
#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klshell {

// Background, text active, text inactive, bottom line, button hovered,
// button pressed, close hovered, close pressed, close glyph hovered.
std::array<uint32_t, 9> captionColours(bool dark);

struct TitleBar {
  // Hit results: 0 outside, 1 caption, 2 minimise, 3 maximise, 4 close, 5 the top resize band.
  static constexpr int kOutside = 0, kCaption = 1, kMinimise = 2, kMaximise = 3, kClose = 4, kResizeTop = 5;
  float height = 32;
  float buttonWidth = 46;
  float glyphSize = 10;
  float resizeBand = 4;
  float width = 0;  // points
  uint8_t maximized = 0;
  uint8_t active = 1;
  uint8_t hovered = 0;
  uint8_t pressed = 0;

  int hitTest(float x, float y) const;
  void draw(klu::CommandBuffer& list, const char* title, bool dark, bool noBackground, uint32_t font) const;
};

}  // namespace klshell
