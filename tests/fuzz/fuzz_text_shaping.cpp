// Shaping and drawing arbitrary bytes as UI text (file names, scripts, any
// project text reaches the text system): first byte the style, the rest the
// text, not necessarily UTF-8. Shaping never fails; placements stay on the
// run and every glyph either draws from the atlas or is left out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/text/text_system.h"

namespace {

// One text system for the run, destroyed at exit: fontconfig keeps its
// pointers as offsets, which the leak checker cannot follow.
klshell::TextSystem& text() {
  static klshell::TextSystem system;
  static const bool ready = system.init(klshell::makeSystemFontLookup());
  if (!ready) abort();
  return system;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  unsigned style = data[0] % 40;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  auto length = static_cast<unsigned>(size - 1);
  std::vector<klshell::GlyphPlacement> out;
  float width = text().shapeInto(style, 13, bytes, length, out);
  if (!std::isfinite(width) || width < 0) abort();
  for (const klshell::GlyphPlacement& g : out) {
    if (!g.face || !std::isfinite(g.x) || !std::isfinite(g.y)) abort();
  }
  static klshell::CpuRenderer renderer;  // its atlas fills and starts over across inputs
  renderer.setTextSystem(&text());
  klu::CommandBuffer list;
  list.init(nullptr);
  list.textN(4, 20, style, 13, data[0] & 0x0E, bytes, length, 0x000000FF);
  KLULayerEntry layer{1, 1, 0, list.count(), {0, 0, 200, 40}, list.commands(), list.textPool(), list.textLength(), 0, 0, 0.0};
  KLUFrame frame{};
  frame.width = 200;
  frame.height = 40;
  frame.layers = &layer;
  frame.layerCount = 1;
  if (!renderer.beginTarget(200, 40, 0xFFFFFFFF)) abort();
  renderer.drawList(&frame, 0, 0, 1.5f);
  return 0;
}
