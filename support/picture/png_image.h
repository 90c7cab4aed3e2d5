// PNG files to and from the core's pixels: a shared vector of 0xRRGGBBAA
// values, row by row from the top-left, a fully transparent pixel always 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace klu {

// The largest width and height read or written; a header claiming more is
// refused before any pixel is decoded.
inline constexpr int kPngMaxSide = 16384;

// False, with the outputs untouched, for anything but a PNG of at most
// kPngMaxSide on each side that decodes whole; any colour type comes back as
// four channels.
bool decodePng(const uint8_t* data, int size, std::shared_ptr<std::vector<uint32_t>>& pixels, int* width, int* height);

// The width and height of bytes that pass every check decodePng makes before
// it decodes a pixel; false, the outputs untouched, for any other bytes.
bool readPngSize(const uint8_t* data, int size, int* width, int* height);

// The PNG file's bytes; empty for a width or height of 0, a negative one or
// one above kPngMaxSide, and when the encoder fails.
std::vector<uint8_t> encodePng(const uint32_t* pixels, int width, int height);

// An 8-bit RGB PNG (no alpha) of `rgb`, three bytes a pixel, rows without padding; empty as above.
std::vector<uint8_t> encodePngRgb(const uint8_t* rgb, int width, int height);

}  // namespace klu
