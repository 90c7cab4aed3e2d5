// The built-in default font "_default", the font a game's texts use when
// it names none: a ".font.json" description (size 8, line height 10,
// baseline 8, glyphs 32 to 126) and its 128 x 128 PNG atlas, both compiled
// into the program from project/session/default_font_glyphs.txt.
#pragma once

#include <cstdint>

namespace klu::game {

inline constexpr const char* kDefaultFontName = "_default.font";
inline constexpr const char* kDefaultFontJson = "_default.font.json";
inline constexpr const char* kDefaultFontPng = "_default.font.png";

// Both blocks are static; a null out-pointer skips that file.
void defaultFontFiles(const char** json, int* jsonSize, const uint8_t** png, int* pngSize);

}  // namespace klu::game
