// The pictograms of the sound-effect presets (coin, laser, explosion,
// power-up, hit, jump, blip, surprise), drawn on a 16-unit grid as lines,
// arcs and rounded rectangles in one colour.
#pragma once

#include <cstdint>

#include "ui/draw/command_buffer.h"

namespace klu {

// Presets above 7 draw nothing.
void drawPresetIcon(CommandBuffer* list, unsigned preset, float cx, float cy, float size, uint32_t colour);

}  // namespace klu
