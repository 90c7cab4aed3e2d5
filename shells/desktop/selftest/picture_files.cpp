/*
 * Converts between pictures in memory and PNG files. Both writers meet in one path: packed pixels
 * are first spread into blue, green, red, alpha bytes, then reordered to RGB, encoded and saved.
 * Reading goes the other way and keeps the alpha that writing drops, so a picture written and read
 * again may differ in that byte.
 */
#include "shells/desktop/selftest/picture_files.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "support/picture/png_image.h"

namespace klshell {

bool writePng(const std::string& path, const std::vector<uint8_t>& bgra, int width, int height) {
  // Widened before multiplying, so a large size can't overflow int. A 2 by 2 picture needs at
  // least 16 bytes.
  if (width < 1 || height < 1 || bgra.size() < size_t(width) * size_t(height) * 4) return false;
  size_t count = size_t(width) * size_t(height);
  std::vector<uint8_t> rgb(count * 3);
  for (size_t i = 0; i < count; ++i) {
    // Swaps the outer two channels: the bytes 10, 20, 30, 255 become 30, 20, 10.
    rgb[i * 3] = bgra[i * 4 + 2];
    rgb[i * 3 + 1] = bgra[i * 4 + 1];
    rgb[i * 3 + 2] = bgra[i * 4];
  }
  std::vector<uint8_t> png = klu::encodePngRgb(rgb.data(), width, height);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  // Flushing before the test brings out errors still waiting in the buffer; a file that never
  // opened fails here too.
  return static_cast<bool>(out.flush());
}

bool writeRgbaPng(const std::string& path, const std::vector<uint32_t>& rgba, int width, int height) {
  std::vector<uint8_t> bgra(rgba.size() * 4);
  for (size_t i = 0; i < rgba.size(); ++i) {
    // 0x11223344 is stored as 33, 22, 11, 44.
    bgra[i * 4] = uint8_t(rgba[i] >> 8);
    bgra[i * 4 + 1] = uint8_t(rgba[i] >> 16);
    bgra[i * 4 + 2] = uint8_t(rgba[i] >> 24);
    bgra[i * 4 + 3] = uint8_t(rgba[i]);
  }
  return writePng(path, bgra, width, height);
}

bool readPng(const std::string& path, std::vector<uint8_t>* bgra, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  if (!in || !bgra) return false;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The decoder takes its length as an int, so a larger file is refused before the cast could cut
  // it short.
  if (bytes.size() > size_t(INT32_MAX)) return false;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  if (!klu::decodePng(bytes.data(), static_cast<int>(bytes.size()), pixels, &w, &h) || w <= 0 || h <= 0) return false;
  // Replaces whatever the caller's vector held; nothing is written to it before the decoding has
  // succeeded.
  bgra->assign(size_t(w) * size_t(h) * 4, 0);
  for (size_t i = 0; i < pixels->size(); ++i) {
    uint32_t p = (*pixels)[i];
    (*bgra)[i * 4] = uint8_t(p >> 8);
    (*bgra)[i * 4 + 1] = uint8_t(p >> 16);
    (*bgra)[i * 4 + 2] = uint8_t(p >> 24);
    (*bgra)[i * 4 + 3] = uint8_t(p);
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace klshell
