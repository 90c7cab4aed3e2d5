// The names scripts give keyboard keys, mouse buttons and gamepad buttons
// (input.keyboard.space, input.mouse.left); a button's index is its position,
// which the engine host maps onto its own input codes.
#pragma once

#include <array>
#include <string_view>

namespace kelto_script {

inline constexpr std::array<std::string_view, 103> kKeyNames = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "num_0", "num_1", "num_2", "num_3", "num_4", "num_5", "num_6", "num_7", "num_8", "num_9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "keypad_0", "keypad_1", "keypad_2", "keypad_3", "keypad_4", "keypad_5", "keypad_6",
    "keypad_7", "keypad_8", "keypad_9",
    "keypad_add", "keypad_decimal", "keypad_divide", "keypad_enter", "keypad_multiply",
    "keypad_subtract",
    "up", "down", "left", "right", "space", "enter", "escape", "tab", "backspace", "delete",
    "insert", "home", "end", "page_up", "page_down",
    "left_shift", "right_shift", "left_ctrl", "right_ctrl", "left_alt", "right_alt",
    "left_meta", "right_meta",
    "caps_lock", "num_lock", "scroll_lock", "pause", "print_screen",
    "apostrophe", "backslash", "comma", "equals", "grave", "left_bracket", "minus", "period",
    "right_bracket", "semicolon", "slash",
};

inline constexpr std::array<std::string_view, 3> kMouseButtonNames = {"left", "middle", "right"};

inline constexpr std::array<std::string_view, 17> kGamepadButtonNames = {
    "a",  "b",  "x",  "y",  "back", "guide", "start", "left_stick_button", "right_stick_button",
    "lb", "rb", "lt", "rt", "up",   "down",  "left",  "right",
};

}  // namespace kelto_script
