// What the colour and tile pickers' cards share: the keyboard hint at their
// foot, the fading of a theme colour and the elements a card lays out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ui/view/element_list.h"

namespace klu::code {

inline constexpr const char* kHint = "\xE2\x86\xA9 Use \xC2\xB7 Esc Cancel";

// The colour with its alpha scaled by `factor`, capped at opaque.
inline uint32_t withAlpha(uint32_t colour, float factor) {
  const float a = std::min(255.0f, std::round(float(colour & 0xFF) * factor));
  return (colour & 0xFFFFFF00u) | uint32_t(a);
}

// An element of a picker's card: in the popups' group (`group`), never scrolled with the code.
inline int addCardElement(ElementList& list, int group, int parent, int kind, const char* id, const char* label,
                          const Rect& r, int command, int tag, int actions) {
  const int e = list.add(parent, kind, id, label, r.left, r.top, r.right, r.bottom, actions);
  list[uint32_t(e)].command = command;
  list[uint32_t(e)].tag = tag;
  list[uint32_t(e)].group = group;
  list[uint32_t(e)].scrolls = 0;
  return e;
}

}  // namespace klu::code
