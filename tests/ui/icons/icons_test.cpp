/*
 * Checks the icons, symbols and preset glyphs through the draw commands they append to a list. A
 * few are compared exactly, as text; the rest are held to rules that a new drawing must keep as
 * well: stay near the box, scale with the size, and append nothing for an unknown kind. Each
 * drawing gets its own list, so a count or an index refers to one drawing.
 */
#include "ui/icons/icons.h"

#include <gtest/gtest.h>

#include "support/l10n/l10n.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/icons/icon_shape.h"

namespace klu::test {
namespace {

TEST(Icons, CloseAtSizeSixteenIsTwoLinesOneAndAHalfWide) {
  CommandBuffer list;
  list.init(nullptr);
  drawIcon(&list, 13, 8, 8, 16, 0x000000FF);
  EXPECT_EQ(drawListText(list),
            "line 4 4 12 12 w1.5 #000000FF\n"
            "line 12 4 4 12 w1.5 #000000FF\n");
}

// The tilemap symbol's grid lines are strokes of the symbols' own width.
TEST(Icons, TheTilemapSymbolIsAFramedGridOfOnePointSixStrokes) {
  CommandBuffer list;
  list.init(nullptr);
  // Size 18 about (9, 9) is drawn at scale 1. The frame runs from 2.5 to 15.5, 13 wide, so the
  // grid lines stand at its thirds: 2.5 + 13/3 = 6.83 and 11.17.
  drawSymbol(&list, 7, 9, 9, 18, 0x000000FF);
  EXPECT_EQ(drawListText(list),
            "rect 2.5 2.5 15.5 15.5 r1 #000000FF outline\n"
            "line 6.83 2.5 6.83 15.5 w1.6 #000000FF\n"
            "line 11.17 2.5 11.17 15.5 w1.6 #000000FF\n"
            "line 2.5 6.83 15.5 6.83 w1.6 #000000FF\n"
            "line 2.5 11.17 15.5 11.17 w1.6 #000000FF\n");
}

TEST(Icons, UnknownKindsAppendNothingAndHaveNoName) {
  CommandBuffer list;
  list.init(nullptr);
  // These kinds share one list, so the count of zero below speaks for them all.
  for (uint8_t kind : {0, 45, 50, 200}) drawIcon(&list, kind, 8, 8, 16, 0xFF);
  for (uint8_t kind : {0, 42, 255}) drawSymbol(&list, kind, 9, 9, 18, 0xFF);
  EXPECT_EQ(list.count(), 0u);
  EXPECT_STREQ(iconName(50), "");
  EXPECT_STREQ(iconName(45), "");
  EXPECT_STREQ(iconName(0), "");
  EXPECT_STREQ(iconName(13), "Close");
  EXPECT_STREQ(iconName(42), "Record a Sound…");
}

TEST(Icons, EveryKindDrawsSomethingInsideItsBox) {
  struct Set {
    void (*draw)(CommandBuffer*, uint8_t, float, float, float, uint32_t);
    // Both ends are included; the preset glyphs start at 0, the other sets at 1.
    unsigned first, last;
    float units;
  };
  const Set sets[] = {{drawIcon, 1, kIconKinds, 16}, {drawSymbol, 1, kSymbolKinds, 18}, {drawPresetGlyph, 0, 7, 16}};
  for (const Set& s : sets) {
    for (unsigned k = s.first; k <= s.last; ++k) {
      // Icon 45 draws nothing, which would fail the count check below.
      if (s.draw == drawIcon && k == 45) continue;
      SCOPED_TRACE(k);
      CommandBuffer list;
      list.init(nullptr);
      s.draw(&list, static_cast<uint8_t>(k), 100, 100, 32, 0xFF);
      ASSERT_GT(list.count(), 0u);
      for (uint32_t i = 0; i < list.count(); ++i) {
        const DrawCommand& d = list.commands()[i];
        for (float v : {d.x0, d.x1, d.y0, d.y1}) {
          // Size 32 about 100 spans 84 to 116; 17.5 instead of 16 lets a drawing pass its box by
          // 1.5.
          EXPECT_GE(v, 100 - 17.5f);
          EXPECT_LE(v, 100 + 17.5f);
        }
      }
    }
  }
}

TEST(Icons, DoublingTheSizeDoublesOffsetsAndWidths) {
  for (uint8_t kind = 1; kind <= kIconKinds; ++kind) {
    SCOPED_TRACE(kind);
    CommandBuffer small, big;
    small.init(nullptr);
    big.init(nullptr);
    drawIcon(&small, kind, 50, 50, 16, 0xFF);
    drawIcon(&big, kind, 50, 50, 32, 0xFF);
    if (kind == 1 || kind == 33) continue;  // wedges are strokes half a point apart, not scaled copies
    ASSERT_EQ(small.count(), big.count());
    for (uint32_t i = 0; i < small.count(); ++i) {
      const DrawCommand &a = small.commands()[i], &b = big.commands()[i];
      // Offsets are measured from the centre, 50, which doesn't move: a point at 53 in the small
      // icon must be at 56 in the big one.
      EXPECT_NEAR(b.x0 - 50, 2 * (a.x0 - 50), 1e-4);
      EXPECT_NEAR(b.y1 - 50, 2 * (a.y1 - 50), 1e-4);
      // For a line the radius field holds its width, so this covers stroke widths as well as
      // corners.
      EXPECT_NEAR(b.radius, 2 * a.radius, 1e-4);
    }
  }
}

TEST(Icons, TheAppMarkCutsItsLetterInAFixedColour) {
  CommandBuffer list;
  list.init(nullptr);
  drawSymbol(&list, 37, 9, 9, 18, 0xFFFFFFFF);
  ASSERT_EQ(list.count(), 5u);
  EXPECT_EQ(list.commands()[0].colour, 0xFFFFFFFFu);
  // The first shape takes the caller's colour; the four after it keep theirs whatever colour is
  // passed.
  for (uint32_t i = 1; i < 5; ++i) EXPECT_EQ(list.commands()[i].colour, 0x0A0E0AFFu);
}

}  // namespace
}  // namespace klu::test
