/*
 * Translates Windows virtual-key numbers to the UI's own key codes, through a small table and one
 * range, and picks out the modifier keys.
 */
#include "shells/desktop/input/key_codes.h"

namespace klshell {
namespace {

struct Named {
  unsigned virtualKey;
  int code;
};
constexpr Named kNamed[] = {
    {0x08, 6},  {0x09, 9},  {0x0D, 8},  {0x1B, 7},  {0x20, 10}, {0x21, 14}, {0x22, 15},
    {0x23, 12}, {0x24, 11}, {0x25, 2},  {0x26, 4},  {0x27, 3},  {0x28, 5},  {0x2E, 13},
};

}  // namespace

int keyCodeFor(unsigned virtualKey) {
  for (const Named& n : kNamed) {
    if (n.virtualKey == virtualKey) return n.code;
  }
  // F1 to F12 are consecutive, so 0x70 becomes 16 and 0x7B becomes 27.
  if (virtualKey >= 0x70 && virtualKey <= 0x7B) return 16 + int(virtualKey - 0x70);
  // No table entry has code 0, so it marks a key without one.
  return 0;
}

bool isModifierKey(unsigned virtualKey) {
  switch (virtualKey) {
    case 0x10: case 0x11: case 0x12:  // Shift, Ctrl, Alt
    case 0xA0: case 0xA1: case 0xA2: case 0xA3: case 0xA4: case 0xA5:
    case 0x14:  // Caps Lock
    case 0x5B: case 0x5C:  // the Windows keys
      return true;
    default:
      return false;
  }
}

}  // namespace klshell
