// Pictures from outside files as 32-bit RGBA (red, green, blue, alpha
// bytes, rows top to bottom, no padding), through the project's picture
// decoder: PNG, JPEG, GIF, BMP, TGA, PSD, ICO, TIFF, WebP, HEIC and HEIF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// The first frame of the picture, 1 to 16384 pixels a side; false for no
// bytes, a kind nothing here decodes, a larger header or damaged bytes.
// TGA, which has no signature, is known by a file name ending in ".tga".
bool decodeImageRgba(const void* bytes, size_t size, std::vector<uint8_t>& rgba, int* width, int* height,
                     const std::string& fileName = std::string());
// False when the first bytes of a file are a picture whose header claims
// more than 16384 pixels a side; true for anything else, which the decoder
// judges once the file is read.
bool pictureHeaderFits(const uint8_t* start, size_t size, const std::string& fileName);

}  // namespace klshell
