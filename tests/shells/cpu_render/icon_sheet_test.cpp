// Every icon, symbol and preset glyph rendered once, to look at and to keep.
#include <gtest/gtest.h>


#include "shells/cpu_render/cpu_renderer.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/icons/icons.h"

namespace klshell {
namespace {

// Records the drawings of all icon, symbol and preset glyph kinds into one command list, wraps
// that list as a frame with a single layer, and draws it at scale 2. Icons and symbols count from
// 1, preset glyphs from 0.
TEST(IconSheet, EveryIconSymbolAndGlyph) {
  constexpr float kCell = 40, kSize = 32;
  klu::CommandBuffer list;
  list.init(nullptr);
  for (unsigned k = 1; k <= klu::kIconKinds; ++k) {
    // Ten cells to a row: kind 12 has column 1 and row 1, so its centre is at (60, 60).
    float x = kCell / 2 + ((k - 1) % 10) * kCell, y = kCell / 2 + ((k - 1) / 10) * kCell;
    klu::drawIcon(&list, static_cast<uint8_t>(k), x, y, kSize, 0x1C2418FF);
  }
  for (unsigned k = 1; k <= klu::kSymbolKinds; ++k) {
    // Symbols start at row 5, with the first centre at y = 220. More than 50 icons would run into
    // them.
    float x = kCell / 2 + ((k - 1) % 10) * kCell, y = 5 * kCell + kCell / 2 + ((k - 1) / 10) * kCell;
    klu::drawSymbol(&list, static_cast<uint8_t>(k), x, y, kSize, 0x5A7000FF);
  }
  for (unsigned k = 0; k < klu::kPresetGlyphKinds; ++k) {
    klu::drawPresetGlyph(&list, static_cast<uint8_t>(k), kCell / 2 + k * kCell, 10 * kCell + kCell / 2, kSize,
                         0x1D6FA3FF);
  }
  // Built after the drawing is done, since it takes the list's count and pointers as they are now.
  KLULayerEntry entry{1, 1, 0, list.count(), {0, 0, 400, 440}, list.commands(), list.textPool(), list.textLength(), 0, 0, 0.0};
  KLUFrame frame{};
  frame.layers = &entry;
  frame.layerCount = 1;
  frame.width = 400;
  frame.height = 440;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(800, 880, 0xFAFBF6FF));
  r.drawList(&frame, 0, 0, 2);
  test::expectPictureGolden("icon_sheet_2x.png", r.pixels(), 800, 880);
}

}  // namespace
}  // namespace klshell
