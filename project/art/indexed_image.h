// A picture of art colour slots, one byte a pixel: 0 to 15 a colour of the
// art palette, 16 (or more) transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::art {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row

  // A non-positive side gives no pixels.
  void reset(int w, int h, uint8_t fill);
  // The slot of (x, y); nothing outside the picture.
  void set(int x, int y, uint8_t slot);
  // The text in the 3x5 font, character i at (x + 4i, y); upper case as
  // lower case, a character the font lacks as a box.
  void drawText(int x, int y, const std::string& text, uint8_t slot);
};

// What of a text fits in a width of pixels at 4 pixels a character, cut
// with "~".
std::string fitLabel(const std::string& text, int width);

}  // namespace klu::art
