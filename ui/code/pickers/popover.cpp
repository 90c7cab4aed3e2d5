// Placing a picker's card by the line it belongs to.
#include "ui/code/pickers/popover.h"

#include <algorithm>

namespace klu::code {

// Fits the card to the view's width, measures the room under and over the anchor line, moving past
// the area to keep clear, and then picks a side.
PopoverPlacement placePopover(float width, float height, const PopoverAnchor& a) {
  PopoverPlacement p;
  p.width = std::max(0.0f, std::min(a.viewWidth - 8, width));
  p.x = std::min(std::max(a.viewWidth - p.width - 4, 4.0f), std::max(4.0f, a.x - 14));
  const bool clear = a.keepClearHeight > 0;
  const float below = clear && a.keepClearTop >= a.lineTop ? a.keepClearTop + a.keepClearHeight + 4
                                                             : a.lineTop + a.lineHeight + 2;
  const float aboveLimit = clear && a.keepClearTop < a.lineTop ? a.keepClearTop - 4 : a.lineTop - 2;
  const float roomBelow = a.visibleBottom - 4 - below;
  const float roomAbove = aboveLimit - a.visibleTop - 4;
  // Above is used only when the card does not fit below and above has more room: height 300 with
  // 200 below and 250 above goes above, cut to 250.
  if (height <= roomBelow || roomAbove <= roomBelow) {
    p.y = below;
    p.height = std::min(height, std::max(roomBelow, 0.0f));
  } else {
    p.above = true;
    p.height = std::min(height, roomAbove);
    p.y = aboveLimit - p.height;
  }
  return p;
}

}  // namespace klu::code
