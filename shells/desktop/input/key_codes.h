// The UI core's key codes for the keys of a key event, by the Windows
// virtual-key numbers the platform layer reports.
#pragma once

namespace klshell {

// The Windows virtual-key numbers the shell names.
constexpr unsigned kVirtualTab = 0x09, kVirtualReturn = 0x0D, kVirtualEscape = 0x1B;
constexpr unsigned kVirtualUp = 0x26, kVirtualDown = 0x28;
constexpr unsigned kVirtualAlt = 0x12, kVirtualLeftAlt = 0xA4;
// The keys of '=', ',' and '-' on the layouts the desktop starts with.
constexpr unsigned kVirtualEquals = 0xBB, kVirtualComma = 0xBC, kVirtualMinus = 0xBD;

// Backspace 6, Tab 9, Return 8, Escape 7, Space 10, Page Up 14, Page Down 15, End 12, Home 11,
// Left 2, Up 4, Right 3, Down 5, Delete 13, F1 to F12 16 to 27; 0 for a character key.
int keyCodeFor(unsigned virtualKey);
// Shift, Ctrl, Alt (either side), Caps Lock and both Windows keys.
bool isModifierKey(unsigned virtualKey);

}  // namespace klshell
