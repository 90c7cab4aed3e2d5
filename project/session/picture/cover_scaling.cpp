// Cover scaling with 64-bit sums, so that no source size can overflow them.
#include "project/session/picture/cover_scaling.h"

namespace klu::game {
namespace {

// The source span [first, end) that output index i of n covers out of size;
// at least the one index at its start.
void span(uint32_t i, uint32_t n, uint32_t size, uint32_t* first, uint32_t* end) {
  *first = uint32_t(uint64_t(i) * size / n);
  *end = uint32_t(uint64_t(i + 1) * size / n);
  if (*end <= *first) *end = *first + 1;
}

}  // namespace

void coverSize(uint32_t width, uint32_t height, uint32_t* coverWidth, uint32_t* coverHeight) {
  *coverWidth = width;
  *coverHeight = height;
  if (width <= kCoverLongestSide && height <= kCoverLongestSide) return;
  if (height > width) {
    *coverHeight = kCoverLongestSide;
    *coverWidth = uint32_t(uint64_t(width) * kCoverLongestSide / height);
  } else {
    *coverWidth = kCoverLongestSide;
    *coverHeight = uint32_t(uint64_t(height) * kCoverLongestSide / width);
  }
  if (*coverWidth == 0) *coverWidth = 1;
  if (*coverHeight == 0) *coverHeight = 1;
}

std::vector<uint32_t> boxScale(const uint32_t* words, uint32_t width, uint32_t height, uint32_t newWidth,
                               uint32_t newHeight) {
  std::vector<uint32_t> out(size_t(newWidth) * newHeight);
  for (uint32_t y = 0; y < newHeight; ++y) {
    uint32_t y0, y1;
    span(y, newHeight, height, &y0, &y1);
    for (uint32_t x = 0; x < newWidth; ++x) {
      uint32_t x0, x1;
      span(x, newWidth, width, &x0, &x1);
      uint64_t sums[4] = {};
      for (uint32_t sy = y0; sy < y1; ++sy)
        for (uint32_t sx = x0; sx < x1; ++sx) {
          const uint32_t word = words[size_t(sy) * width + sx];
          for (int c = 0; c < 4; ++c) sums[c] += (word >> (24 - 8 * c)) & 0xFF;
        }
      const uint64_t count = uint64_t(y1 - y0) * (x1 - x0);
      uint32_t word = 0;
      for (int c = 0; c < 4; ++c) word |= uint32_t((sums[c] + count / 2) / count) << (24 - 8 * c);
      out[size_t(y) * newWidth + x] = word;
    }
  }
  return out;
}

}  // namespace klu::game
