// The 13 built-in colour palettes that a project names as its default
// palette, that the sprite editor draws with and that code assistance shows.
// The table is constant data; lookups never fail.
#pragma once

#include <cstdint>

namespace klu {

struct Palette {
  const char* id;         // as stored in settings and files
  const char* name;       // display name
  const uint32_t* colours;  // 0xRRGGBBAA, alpha always 0xFF
  uint64_t count;
};

inline constexpr int kBuiltinPaletteCount = 13;
inline constexpr const char* kDefaultPaletteId = "pico8";

// The first row of the table (menu and lookup order); *count, when given,
// receives 13.
const Palette* builtinPalettes(int* count);
// The first row whose id equals the text exactly; the "pico8" row for null
// or an unknown id. Never null.
const Palette* findPalette(const char* id);
// True when the text is exactly the id of a built-in palette.
bool isBuiltinPaletteId(const char* id);

}  // namespace klu
