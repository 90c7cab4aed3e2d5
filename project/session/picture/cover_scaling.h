// The project cover's size rule and its box filter: a picture longer than
// 512 pixels on a side is scaled down so that its longer side is 512, each
// output pixel the rounded average of the source pixels it covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace klu::game {

inline constexpr uint32_t kCoverLongestSide = 512;

// The cover size of a picture of at least 1 x 1.
void coverSize(uint32_t width, uint32_t height, uint32_t* coverWidth, uint32_t* coverHeight);
// Box-filters 0xRRGGBBAA words to the new size, each channel on its own.
std::vector<uint32_t> boxScale(const uint32_t* words, uint32_t width, uint32_t height, uint32_t newWidth,
                               uint32_t newHeight);

}  // namespace klu::game
