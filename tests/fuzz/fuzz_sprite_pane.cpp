// The sprite editor pane on a PNG and a .meta.json taken from one input:
// whatever the files hold (animations of cells past the grid, odd grid
// sizes, many layers), the pane lays out, draws, serves its pictures and
// takes a stroke and its commands, exports through its sheet and resizes
// without going out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tests/ui/test_support/canvas_event.h"
#include "ui/sprite/sprite_view.h"

namespace {

KLUEvent pointer(const klu::sprite::SpriteView& v, int32_t type, int x, int y) {
  KLUEvent e = klu::test::canvasEvent(v, type, x, y);
  e.clickCount = 0;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [meta, png] = kelto_fuzz::twoTexts(data, size);
  klu::sprite::SpriteView v;
  v.attach(7, nullptr);
  v.setSize(640, 480);
  v.loadImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), meta.data(), meta.size());
  if (v.document.width > 512 || v.document.height > 512) return 0;
  v.frame(0);
  const unsigned ids[] = {1, 2, 3, 256, 257, 258, 65536, 65537, 65600, 70000};
  for (unsigned id : ids) v.texture(id);
  for (size_t a = 0; a < v.document.animations.size() && a < 4; ++a) {
    v.document.selectAnimation(int32_t(a));
    v.document.onionSkin = true;
    v.changed();
    v.frame(0.1 * double(a + 1));
  }
  const uint8_t tools[] = {3, 6, 8, 0, 5, 10};
  for (uint8_t t : tools) {
    v.selectTool(t);
    KLUEvent e = pointer(v, 0, 1, 1);
    v.handleEvent(&e);
    e = pointer(v, 1, v.document.width - 2, v.document.height + 3);
    v.handleEvent(&e);
    e = pointer(v, 2, v.document.width - 2, v.document.height + 3);
    v.handleEvent(&e);
  }
  for (unsigned command : {2u, 12u, 7u, 9u, 17u, 16u, 0u, 1u}) v.canvasCommand(command);
  // The export sheet on each kind and scale, and a resize through its sheet.
  for (uint8_t kind = 0; kind < 4; ++kind) {
    v.openExportSheet(kind, 0);
    v.setExportOptions({kind, 0, 1, 8});
    v.frame(1.5 + kind);
    v.texture(5);
    v.closeExportSheet();
  }
  v.canvasCommand(22);
  v.setResizeSize(v.document.width + 3, v.document.height / 2, true);
  v.resizeSheet.scaleMode = 1;
  v.frame(6);
  v.applyResize();
  v.openLayerMenu(0, 5, 5);
  v.openCanvasMenu(5, 5);
  v.frame(1);
  for (unsigned id : ids) v.texture(id);
  return 0;
}
