// The UI's icons, drawn as a handful of draw commands in one colour: the UI
// icons (kinds 1-49, a 16-unit box), the symbols (kinds 1-41, an 18-unit box:
// the pane kinds, chevrons and checks, window and toolbar symbols) and the
// sound-effect maker's preset glyphs.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klu {

// The icon in a box `size` points square centred on (x, y); unknown kinds draw nothing.
void drawIcon(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour);
void drawSymbol(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour);
void drawPresetGlyph(CommandBuffer* list, uint8_t kind, float x, float y, float size, uint32_t colour);
// The icon's name in the current language; "" for kinds without one.
const char* iconName(unsigned kind);

constexpr unsigned kIconKinds = 49;
constexpr unsigned kSymbolKinds = 41;
constexpr unsigned kPresetGlyphKinds = 8;

enum SymbolKind : uint8_t { kSymbolChevronDown = 18, kSymbolChevronRight = 20, kSymbolCheck = 35 };

}  // namespace klu
