// Where a picker's card goes: below the line it hangs from, or above it when
// there is more room there, kept inside the view and off the parameter card.
#pragma once

namespace klu::code {

struct PopoverAnchor {
  float x = 0;  // where the card wants its left edge, plus 14
  float lineTop = 0, lineHeight = 0;
  float keepClearTop = 0, keepClearHeight = 0;  // height 0: nothing to keep clear
  float visibleTop = 0, visibleBottom = 0;
  float viewWidth = 0;
};

struct PopoverPlacement {
  float x = 0, y = 0, width = 0, height = 0;
  bool above = false;
};

PopoverPlacement placePopover(float width, float height, const PopoverAnchor& anchor);

}  // namespace klu::code
