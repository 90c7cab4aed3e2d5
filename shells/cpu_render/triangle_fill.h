// Fills one triangle of a game's scene by pixel centres with the top-left
// fill rule, sampling its image by point and blending as the display does.
#pragma once

#include "shells/cpu_render/game_target.h"

namespace klshell {

// How a row's pixels are shaded: four at a time in the vector lanes, or one
// at a time, each pixel tested alone. Both give the same bytes.
enum class SpanLanes { four, one };

// Fills the triangle (a, b, c) of `tex`, only in the rows from `firstRow` to
// `lastRow`, so bands of rows can be filled at once.
void fillTriangle(GameTarget& target, const GameVertex& a, const GameVertex& b, const GameVertex& c,
                  const GameQuad& tex, int firstRow, int lastRow, SpanLanes lanes = SpanLanes::four);

}  // namespace klshell
