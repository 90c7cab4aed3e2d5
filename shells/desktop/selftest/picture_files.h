// The shell's picture format on disk: pictures of blue, green, red, alpha
// bytes (rows top to bottom, no padding) written as 8-bit RGB PNG files and
// read back from any PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// False for a size below 1, too few pixels, or a file that cannot be written; alpha is dropped.
bool writePng(const std::string& path, const std::vector<uint8_t>& bgra, int width, int height);
// The same for the renderer's pixels (0xRRGGBBAA each).
bool writeRgbaPng(const std::string& path, const std::vector<uint32_t>& rgba, int width, int height);
// False for a file that is not a PNG picture; width and height are set only on success.
bool readPng(const std::string& path, std::vector<uint8_t>* bgra, int* width, int* height);

}  // namespace klshell
