// The screen-size presets a new project and the project settings offer, and
// the grouping of script module names the home files snippets under.
#pragma once

#include <cstdint>

namespace klu::home {

struct ScreenPreset {
  const char* id;
  const char* name;
  uint32_t width;
  uint32_t height;
};

inline constexpr uint32_t kCustomScreenPreset = 13;

// The 14 presets; *count becomes 14. The last, "custom", stands for any other size.
const ScreenPreset* screenPresets(uint32_t* count);
// The preset of exactly that size, 0 to 12; 13 for any other size.
uint32_t screenPresetIndex(uint32_t width, uint32_t height);
// The id of preset `index`; "default" for an index past the table.
const char* screenPresetId(uint32_t index);

// The snippet category (0 to 5) a module name belongs to; -1 for any other name or null.
int moduleGroup(const char* module);

}  // namespace klu::home
