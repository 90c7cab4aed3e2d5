// Pointer events for the pixel editors' tests: over the middle of an image
// pixel of a canvas view, and a click on an element named by its id.
#pragma once

#include <cstdint>
#include <cstring>

#include "ui/canvas/canvas_view.h"
#include "ui/view/event.h"

namespace klu::test {

inline KLUEvent canvasEvent(const CanvasView& v, int32_t type, int x, int y) {
  KLUEvent e{};
  e.type = type;
  e.x = v.originX + (float(x) + 0.5f) * v.zoom;
  e.y = v.originY + (float(y) + 0.5f) * v.zoom;
  e.clickCount = 1;
  return e;
}

// A press and release at the centre of the element with that id text, as
// laid out (not scrolled); false when there is none.
inline bool clickElement(View& v, const char* id) {
  for (const Element& el : v.elements) {
    if (std::strcmp(v.elements.text(el.idText), id) != 0) continue;
    KLUEvent e{};
    e.type = kEventPointerDown;
    e.x = (el.rect.left + el.rect.right) / 2;
    e.y = (el.rect.top + el.rect.bottom) / 2;
    e.clickCount = 1;
    v.handleEvent(&e);
    e.type = kEventPointerUp;
    v.handleEvent(&e);
    return true;
  }
  return false;
}

}  // namespace klu::test
