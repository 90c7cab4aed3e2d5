/*
 * Joins and overlaps pixel rectangles and makes the pixel buffers, either filled with one colour
 * or copied.
 */
#include "ui/sprite/document/pixel_rects.h"

#include <algorithm>

namespace klu::sprite {

PixelRect unionRect(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle's corners must not stretch the result.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelRect intersectRect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  return r.empty() ? PixelRect{} : r;
}

SharedPixels makePixels(int32_t width, int32_t height, uint32_t colour) {
  // Negative sides count as 0, and the product is taken in 64 bits so that large sides cannot
  // overflow.
  const uint64_t count = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0));
  return std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(count), colour);
}

SharedPixels copyPixels(const SharedPixels& pixels) { return std::make_shared<std::vector<uint32_t>>(*pixels); }

}  // namespace klu::sprite
