// The sprite code's shared picture pieces: integer rectangles with exclusive
// ends and pixel buffers that layers, edits and the clipboard hold together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace klu::sprite {

// Pixels are 0xRRGGBBAA, row-major; 0 is fully transparent.
using SharedPixels = std::shared_ptr<std::vector<uint32_t>>;

struct PixelRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int32_t width() const { return x1 - x0; }
  int32_t height() const { return y1 - y0; }
  bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both; an empty one gives the other unchanged.
PixelRect unionRect(const PixelRect& a, const PixelRect& b);
// The overlap; (0, 0, 0, 0) when there is none.
PixelRect intersectRect(const PixelRect& a, const PixelRect& b);

// A new buffer of max(width, 0) x max(height, 0) pixels of one colour.
SharedPixels makePixels(int32_t width, int32_t height, uint32_t colour);
// A new buffer holding a copy of `pixels`, which must hold a buffer.
SharedPixels copyPixels(const SharedPixels& pixels);

}  // namespace klu::sprite
