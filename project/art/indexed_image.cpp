/*
 * Draws single pixels and small text into a picture of colour slots, and shortens labels to a
 * width. Text goes through set, which drops what falls outside, so it may hang over an edge. reset
 * must give the picture its size first: at 0 x 0 nothing is drawn.
 */
#include "project/art/indexed_image.h"

namespace klu::art {

namespace {

struct Glyph {
  char c;
  const char* rows;  // 15 characters, three a row from the top
};

constexpr Glyph kFont[] = {
    {'a', "010101111101101"}, {'b', "110101110101110"}, {'c', "011100100100011"}, {'d', "110101101101110"},
    {'e', "111100110100111"}, {'f', "111100110100100"}, {'g', "011100101101011"}, {'h', "101101111101101"},
    {'i', "111010010010111"}, {'j', "001001001101010"}, {'k', "101101110101101"}, {'l', "100100100100111"},
    {'m', "101111111101101"}, {'n', "110101101101101"}, {'o', "010101101101010"}, {'p', "110101110100100"},
    {'q', "010101101110011"}, {'r', "110101110101101"}, {'s', "011100010001110"}, {'t', "111010010010010"},
    {'u', "101101101101111"}, {'v', "101101101101010"}, {'w', "101101111111101"}, {'x', "101101010101101"},
    {'y', "101101010010010"}, {'z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
    {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
    {'6', "011100110101010"}, {'7', "111001010010010"}, {'8', "010101010101010"}, {'9', "010101011001110"},
    {'-', "000000111000000"}, {'.', "000000000000010"}, {'#', "010111010111010"}, {'_', "000000000000111"},
    {'~', "000000000000101"}, {' ', "000000000000000"}, {'(', "010100100100010"}, {')', "010001001001010"},
    {',', "000000000010100"}, {':', "000010000010000"},
};
constexpr const char* kFallback = "111101101101111";

const char* glyphOf(char c) {
  if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (const Glyph& g : kFont) {
    if (g.c == c) return g.rows;
  }
  return kFallback;
}

}  // namespace

void IndexedImage::reset(int w, int h, uint8_t fill) {
  // One bad side empties both, so the pixel count stays width * height and set refuses every
  // point.
  width = w > 0 && h > 0 ? w : 0;
  height = w > 0 && h > 0 ? h : 0;
  pixels.assign(size_t(width) * size_t(height), fill);
}

void IndexedImage::set(int x, int y, uint8_t slot) {
  if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = slot;
}

void IndexedImage::drawText(int x, int y, const std::string& text, uint8_t slot) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char* rows = glyphOf(text[i]);
    const int gx = x + 4 * int(i);
    for (int k = 0; k < 15; ++k) {
      // k counts along the rows: k = 7 is column 7 % 3 = 1 of row 7 / 3 = 2. A "0" leaves the
      // background as it is.
      if (rows[k] == '1') set(gx + k % 3, y + k / 3, slot);
    }
  }
}

std::string fitLabel(const std::string& text, int width) {
  if (width < 3) return "";
  // The last character needs no gap after it, hence the + 1: 11 pixels hold 12 / 4 = 3 characters,
  // and "potion" becomes "po~".
  const size_t n = size_t(width + 1) / 4;
  if (text.size() <= n) return text;
  // Up to 6 pixels n is 1, and the cut below would leave a bare "~".
  if (width <= 6) return text.substr(0, 1);
  return text.substr(0, n - 1) + "~";
}

}  // namespace klu::art
