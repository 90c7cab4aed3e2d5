// The engine's input codes for the names scripts use: keyboard keys 1 to
// 103, mouse buttons 0 to 2 and gamepad buttons 0 to 16. The engine host
// binds the VM's name lists to these once, when a game starts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelto_script {

struct InputCode {
  std::string_view name;
  int16_t code = 0;
};

inline constexpr std::array<InputCode, 103> kKeyboardCodes = {{
    {"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}, {"h", 8}, {"i", 9},
    {"j", 10}, {"k", 11}, {"l", 12}, {"m", 13}, {"n", 14}, {"o", 15}, {"p", 16}, {"q", 17},
    {"r", 18}, {"s", 19}, {"t", 20}, {"u", 21}, {"v", 22}, {"w", 23}, {"x", 24}, {"y", 25},
    {"z", 26},
    {"num_0", 27}, {"num_1", 28}, {"num_2", 29}, {"num_3", 30}, {"num_4", 31}, {"num_5", 32},
    {"num_6", 33}, {"num_7", 34}, {"num_8", 35}, {"num_9", 36},
    {"left_shift", 37}, {"right_shift", 38}, {"left_ctrl", 39}, {"right_ctrl", 40},
    {"left_alt", 41}, {"right_alt", 42}, {"left_meta", 43}, {"right_meta", 44},
    {"space", 45}, {"enter", 46}, {"escape", 47}, {"tab", 48}, {"backspace", 49}, {"left", 50},
    {"right", 51}, {"up", 52}, {"down", 53}, {"home", 54}, {"end", 55}, {"page_up", 56},
    {"page_down", 57}, {"insert", 58}, {"delete", 59},
    {"f1", 60}, {"f2", 61}, {"f3", 62}, {"f4", 63}, {"f5", 64}, {"f6", 65}, {"f7", 66},
    {"f8", 67}, {"f9", 68}, {"f10", 69}, {"f11", 70}, {"f12", 71},
    {"minus", 72}, {"equals", 73}, {"left_bracket", 74}, {"right_bracket", 75},
    {"backslash", 76}, {"semicolon", 77}, {"apostrophe", 78}, {"grave", 79}, {"comma", 80},
    {"period", 81}, {"slash", 82},
    {"keypad_0", 83}, {"keypad_1", 84}, {"keypad_2", 85}, {"keypad_3", 86}, {"keypad_4", 87},
    {"keypad_5", 88}, {"keypad_6", 89}, {"keypad_7", 90}, {"keypad_8", 91}, {"keypad_9", 92},
    {"keypad_add", 93}, {"keypad_subtract", 94}, {"keypad_multiply", 95},
    {"keypad_divide", 96}, {"keypad_enter", 97}, {"keypad_decimal", 98},
    {"caps_lock", 99}, {"num_lock", 100}, {"scroll_lock", 101}, {"print_screen", 102},
    {"pause", 103},
}};

inline constexpr std::array<InputCode, 3> kMouseCodes = {{{"left", 0}, {"right", 1}, {"middle", 2}}};

inline constexpr std::array<InputCode, 17> kGamepadCodes = {{
    {"a", 0}, {"b", 1}, {"x", 2}, {"y", 3}, {"back", 4}, {"guide", 5}, {"start", 6},
    {"left_stick_button", 7}, {"right_stick_button", 8}, {"lb", 9}, {"rb", 10}, {"lt", 11},
    {"rt", 12}, {"up", 13}, {"down", 14}, {"left", 15}, {"right", 16},
}};

// The code of an exactly matching name, or `missing`.
template <std::size_t N>
constexpr int16_t input_code(const std::array<InputCode, N>& table, std::string_view name,
                             int16_t missing) {
  for (const InputCode& c : table)
    if (c.name == name) return c.code;
  return missing;
}

// The code of the key of exactly that name; 0 for none (and the empty name).
constexpr uint16_t input_code(std::string_view name) {
  const int16_t code = input_code(kKeyboardCodes, name, 0);
  return code > 0 ? static_cast<uint16_t>(code) : 0;
}

}  // namespace kelto_script
