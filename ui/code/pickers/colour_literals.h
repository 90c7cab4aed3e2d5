// The code editor's colour pickers and tile pickers with their inline chips:
// the text side of colour literals (reading a tuple of three or four numbers
// from 0 to 1, writing one back, hex codes and palette names, counting a
// script's colours), tile arguments and the pickers over the code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::code {

// Colours are 0xRRGGBBAA; two count as the same when red, green and blue agree.
inline bool sameColour(uint32_t a, uint32_t b) { return (a ^ b) < 256; }

struct ColourTuple {
  bool ok = false;     // a colour argument list, possibly an empty one
  bool empty = false;  // nothing but blanks between the parentheses
  float red = 0, green = 0, blue = 0, alpha = 1;
  int32_t count = 0;      // 3 or 4 components, 0 when empty
  std::string alphaText;  // the fourth component as written, blanks trimmed

  uint32_t packed() const;
};

struct ColourUse {
  uint32_t colour = 0;  // of the first literal met with these red, green and blue
  uint32_t count = 0;
};

ColourTuple parseColourTuple(std::string_view text);
int colourByte(float x);
std::string_view trimBlanks(std::string_view text);
std::string formatColourComponent(float x);
// The colour's own alpha is never written: the fourth component is alphaText.
std::string formatColourTuple(uint32_t colour, std::string_view alphaText);
std::string colourHex(uint32_t colour);
void collectColourUses(std::string_view text, std::vector<ColourUse>& uses);
void countColourLiteral(std::string_view text, size_t openParen, std::vector<ColourUse>& uses);
// Larger count first; equal counts keep their order of first appearance.
void sortColourUses(std::vector<ColourUse>& uses);
// The localised name of a colour of the kelto16 palette; "" for other palettes.
std::string paletteColourName(std::string_view paletteId, unsigned index);

}  // namespace klu::code
