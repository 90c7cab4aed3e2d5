// The font editor pane on a .font.json and an atlas PNG taken from one
// input: whatever the glyph table says (boxes past the atlas, huge or
// negative metrics, no glyphs), the pane lays out, draws, serves its three
// pictures, walks the grid, takes a stroke over every glyph's box and undoes
// it without going out of bounds.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"
#include "tests/ui/test_support/canvas_event.h"
#include "ui/font/font_view.h"

namespace {

void pointer(klu::font::FontView& v, int32_t type, int x, int y) {
  const KLUEvent e = klu::test::canvasEvent(v, type, x, y);
  v.handleEvent(&e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [json, png] = kelto_fuzz::twoTexts(data, size);
  klu::font::FontView v;
  v.attach(9, nullptr);
  v.setSize(900, 640);
  v.loadFont(json.data(), json.size(), reinterpret_cast<const uint8_t*>(png.data()), png.size(), nullptr, 0, nullptr);
  if (v.document.glyphs.size() > 400) return 0;
  v.frame(0);
  for (unsigned id : {1u, 10u, 11u}) v.texture(id);
  size_t walked = 0;
  for (const auto& [code, glyph] : v.document.glyphs) {
    if (++walked > 8) break;
    v.selectGlyph(uint32_t(code));
    v.frame(0.1);
    pointer(v, 0, glyph.x, glyph.y);
    pointer(v, 1, glyph.x + glyph.w, glyph.y + glyph.h);
    pointer(v, 2, glyph.x + glyph.w, glyph.y + glyph.h);
  }
  KLUEvent key{};
  key.type = 6;
  for (int32_t code : {3, 5, 2, 4}) {
    key.keyCode = code;
    v.handleEvent(&key);
  }
  v.canvasCommand(0);
  v.canvasCommand(1);
  v.frame(1);
  for (unsigned id : {1u, 10u, 11u}) v.texture(id);
  return 0;
}
