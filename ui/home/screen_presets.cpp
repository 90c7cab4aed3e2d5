/*
 * Looks up built-in tables by linear search: a screen size to its preset index, an index to its
 * id, and a script module to the category that lists it.
 */
#include "ui/home/screen_presets.h"

#include <cstring>
#include <iterator>

#include "ui/home/snippet_categories.h"

namespace klu::home {

namespace {

constexpr ScreenPreset kPresets[] = {
    {"pico8", "PICO-8", 128, 128},        {"gameboy", "Game Boy", 160, 144},
    {"gba", "GBA", 240, 160},             {"nes", "NES", 256, 240},
    {"snes", "SNES", 256, 224},           {"ds", "DS", 256, 192},
    {"default", "Default", 320, 180},     {"psp", "PSP", 480, 272},
    {"3ds", "3DS", 400, 240},             {"vita", "PS Vita", 960, 544},
    {"steamdeck", "Steam Deck", 1280, 800}, {"720p", "720p", 1280, 720},
    {"1080p", "1080p", 1920, 1080},       {"custom", "Custom", 0, 0},
};
// The row position is the preset index, so a new size goes before "custom" and kCustomScreenPreset
// must grow with the table.
static_assert(std::size(kPresets) == kCustomScreenPreset + 1);

}  // namespace

const ScreenPreset* screenPresets(uint32_t* count) {
  if (count) *count = uint32_t(std::size(kPresets));
  return kPresets;
}

// The loop stops before the custom row, so 0 by 0 is not compared with it and falls through to 13
// like other unlisted sizes; 320 by 180 gives 6.
uint32_t screenPresetIndex(uint32_t width, uint32_t height) {
  for (uint32_t i = 0; i < kCustomScreenPreset; ++i)
    if (kPresets[i].width == width && kPresets[i].height == height) return i;
  return kCustomScreenPreset;
}

const char* screenPresetId(uint32_t index) {
  return index < std::size(kPresets) ? kPresets[index].id : "default";
}

int moduleGroup(const char* module) {
  if (!module) return -1;
  unsigned count = 0;
  const SnippetCategory* categories = snippetCategories(&count);
  for (unsigned g = 0; g < count; ++g)
    for (const char* const* m = categories[g].modules; *m; ++m)
      if (std::strcmp(*m, module) == 0) return int(g);
  return -1;
}

}  // namespace klu::home
