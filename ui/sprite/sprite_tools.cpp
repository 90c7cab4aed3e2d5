#include "ui/sprite/sprite_tools.h"

namespace klu::sprite {

namespace {

const char* const kNames[kToolCount] = {"Select", "Magic Wand", "Move",   "Pencil",     "Eraser",     "Fill",
                                        "Line",   "Rectangle",  "Circle", "Eyedropper", "Tile Select"};
const char kKeys[kToolCount] = {'M', 'W', 'V', 'B', 'E', 'G', 'L', 'U', 'O', 'I', 'T'};

// The tools of the letters B to W; 255 for letters that pick none.
constexpr uint8_t kByLetter[22] = {
    3,    // B
    255,  // C
    255,  // D
    4,    // E
    255,  // F
    5,    // G
    255,  // H
    9,    // I
    255,  // J
    255,  // K
    6,    // L
    0,    // M
    255,  // N
    8,    // O
    255,  // P
    255,  // Q
    255,  // R
    255,  // S
    10,   // T
    7,    // U
    2,    // V
    1,    // W
};

}  // namespace

const char* toolName(unsigned tool) { return tool < kToolCount ? kNames[tool] : ""; }

char toolKey(unsigned tool) { return tool < kToolCount ? kKeys[tool] : 0; }

bool isSelectionTool(unsigned tool) { return tool <= kToolMove; }

uint8_t toolForKey(int character, bool* found) {
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  const int index = character - 'B';
  const uint8_t tool = index >= 0 && index < 22 ? kByLetter[index] : 255;
  *found = tool != 255;
  return *found ? tool : uint8_t(kToolPencil);
}

}  // namespace klu::sprite
