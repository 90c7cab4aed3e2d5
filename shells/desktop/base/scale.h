// How a scale factor is read from text, and how the UI core's points become
// the window's pixels and back, with rectangles that touch in points touching
// in pixels.
#pragma once

namespace klshell {

struct PixelRect32 {
  int x, y, width, height;
};

// 1.5, 150 and "150%" all mean 1.5; clamped to 0.5..4; 0 (automatic) for no number above 0.
float parseScale(const char* text);
// Rounded to the nearest pixel, halves away from zero.
int toPixels(float points, float scale);
float toPoints(int pixels, float scale);
// Edges are rounded, not sizes.
PixelRect32 toPixelRect(float x, float y, float width, float height, float scale);

}  // namespace klshell
