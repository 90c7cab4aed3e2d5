// The chrome's news notice after an update: "Updated to Kelto 26.7" with an
// action to open What's New and a close button, as the toolkit's notice bar
// over a shadow, just wide enough for its texts.
#pragma once

#include "ui/view/geometry.h"
#include "ui/view/view.h"

namespace klu {
class Painter;
}

namespace klu::home {

float newsChipWidth(const Painter& p, const char* message, const char* actionLabel);
// The notice at (x, y), as wide as newsChipWidth and as high as the top bar; the two buttons' rectangles come back.
void drawNewsChip(Painter& p, float x, float y, const char* message, const char* actionLabel,
                  const ElementState& actionState, const ElementState& closeState, Rect* action, Rect* close);

}  // namespace klu::home
