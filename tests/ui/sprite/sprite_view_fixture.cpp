/*
 * Drives a SpriteView without a window. PaneDriver owns the view and a clock that moves on with
 * send() and frame(), and it turns image pixels into pointer events. The free functions look up
 * elements in the view and commands or texts in a finished frame. Tests that change the document
 * directly call view.changed() and frame() before they look at elements again.
 */
#include "tests/ui/sprite/sprite_view_fixture.h"

#include <cstring>

#include "project/app_settings/app_settings.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "tests/ui/test_support/canvas_event.h"

namespace klu::sprite::testing {

const Element* elementNamed(const View& v, const char* id) {
  for (const Element& e : v.elements)
    if (!std::strcmp(v.elements.text(e.idText), id)) return &e;
  return nullptr;
}

// A missing element gives false. If `flag` holds several bits, one of them is enough.
bool flagged(const View& v, const char* id, uint32_t flag) {
  const Element* e = elementNamed(v, id);
  return e && (e->flags & flag);
}

std::vector<DrawCommand> layerCommands(const KLUFrame* f, int id) {
  for (uint32_t i = 0; i < f->layerCount; ++i) {
    const KLULayerEntry& l = f->layers[i];
    if (l.id == id) return std::vector<DrawCommand>(l.commands, l.commands + l.commandCount);
  }
  return {};
}

// Collects from each layer with the id, while layerCommands stops at the first. Offsets count into
// that layer's own text pool.
std::vector<std::string> texts(const KLUFrame* f, int id) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < f->layerCount; ++i) {
    const KLULayerEntry& l = f->layers[i];
    if (l.id != id) continue;
    for (uint32_t c = 0; c < l.commandCount; ++c) {
      if (l.commands[c].kind == kDrawText) out.emplace_back(l.textPool + l.commands[c].textOffset, l.commands[c].textLength);
    }
  }
  return out;
}

PaneDriver::PaneDriver(float width, float height, bool touch) {
  // Settings are not part of the view, so they are set here to keep one test's values out of the
  // next.
  settings::set(settings::kPencilOnly, 0);
  settings::set(settings::kPixelGrid, 0);
  view.attach(7, nullptr);
  view.setSystemDark(0);
  view.setTouch(touch);
  view.setSize(width, height);
  frame();
}

void PaneDriver::load(int w, int h, const std::vector<uint32_t>& pixels, const std::string& meta) {
  std::vector<uint32_t> p = pixels.empty() ? std::vector<uint32_t>(size_t(w) * size_t(h), 0) : pixels;
  const std::vector<uint8_t> png = pngOf(p, w, h);
  view.loadImage(png.data(), png.size(), meta.data(), meta.size());
  frame();
}

KLUEvent PaneDriver::at(int32_t type, int32_t x, int32_t y, uint32_t modifiers) const {
  KLUEvent e = test::canvasEvent(view, type, x, y);
  e.modifiers = modifiers;
  e.time = clock;
  return e;
}

bool PaneDriver::send(int32_t type, int32_t x, int32_t y, uint32_t modifiers) {
  // The clock moves first because at() stamps the event with it.
  clock += 0.01;
  const KLUEvent e = at(type, x, y, modifiers);
  return view.handleEvent(&e);
}

// Needs at least one point, as the release uses the last. A single point is a plain click.
void PaneDriver::drag(const std::vector<std::pair<int, int>>& points, uint32_t modifiers) {
  for (size_t i = 0; i < points.size(); ++i) {
    send(i == 0 ? kEventPointerDown : kEventPointerDrag, points[i].first, points[i].second, modifiers);
  }
  send(kEventPointerUp, points.back().first, points.back().second, modifiers);
}

bool PaneDriver::key(int32_t keyCode, int character, uint32_t modifiers) {
  // Key events carry time 0 and leave the clock alone.
  KLUEvent e{};
  e.type = kEventKeyDown;
  e.keyCode = keyCode;
  e.character = character;
  e.modifiers = modifiers;
  return view.handleEvent(&e);
}

bool PaneDriver::click(const char* id) {
  if (!test::clickElement(view, id)) return false;
  frame();
  return true;
}

const KLUFrame* PaneDriver::frame() {
  clock += 1.0 / 60;
  return view.frame(clock);
}

const std::vector<uint32_t>& PaneDriver::pixels() const {
  return *view.document.layers[view.document.currentLayer].pixels;
}

}  // namespace klu::sprite::testing
