// The pixel editors' own icons: layer visibility and lock, padlocks, colour
// swap, the symmetry modes, onion skin, the magic wand, the edit bar's undo,
// redo, cut, copy and paste and a few of the tilemap editor's, drawn on a
// 16-unit grid as lines and rounded rectangles in one colour.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klu {

// Only the low byte of the kind counts; kinds above 20 draw nothing.
void drawEditorIcon(CommandBuffer* list, unsigned kind, float cx, float cy, float size, uint32_t colour);

inline constexpr unsigned kEditorIconKinds = 21;

}  // namespace klu
