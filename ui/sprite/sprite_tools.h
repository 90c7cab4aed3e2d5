// The sprite editor's eleven tools: their English names, shortcut letters
// and the order the Tools panel shows them in.
#pragma once

#include <cstdint>

namespace klu::sprite {

enum Tool : uint8_t {
  kToolSelect = 0,
  kToolMagicWand = 1,
  kToolMove = 2,
  kToolPencil = 3,
  kToolEraser = 4,
  kToolFill = 5,
  kToolLine = 6,
  kToolRectangle = 7,
  kToolCircle = 8,
  kToolEyedropper = 9,
  kToolTileSelect = 10,
};
inline constexpr int kToolCount = 11;

// "" above 10.
const char* toolName(unsigned tool);
// The upper-case letter, 0 above 10.
char toolKey(unsigned tool);
bool isSelectionTool(unsigned tool);
// A letter of either case; other characters give found = false and the Pencil.
uint8_t toolForKey(int character, bool* found);

// Pencil, Eraser, Fill | Line, Rectangle, Circle | Eyedropper, Select,
// Magic Wand, Move, Tile Select.
inline constexpr uint8_t kToolPanelOrder[kToolCount] = {3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 10};
// The UI icon of each tool; the Magic Wand draws editor icon 10 instead.
inline constexpr uint8_t kToolIcons[kToolCount] = {10, 0, 11, 3, 4, 5, 6, 7, 8, 9, 15};

}  // namespace klu::sprite
