// The pixel editors' icons: the kinds drawn, the low byte that picks them,
// the grid they are drawn on and the mirrored pairs.
#include "ui/icons/editor_icons.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/draw_list_text.h"

namespace klu {
namespace {

// Draws one icon into a fresh list and returns the list as text, so two kinds can be compared by
// what they draw. The defaults, size 16 about (8, 8), cover 0 to 16 on both axes.
std::string drawn(unsigned kind, float cx = 8, float cy = 8, float size = 16) {
  CommandBuffer list;
  list.init(nullptr);
  drawEditorIcon(&list, kind, cx, cy, size, 0x112233FFu);
  return test::drawListText(list);
}

TEST(EditorIcons, EveryKindUpTo20Draws) {
  for (unsigned kind = 0; kind < kEditorIconKinds; ++kind) EXPECT_FALSE(drawn(kind).empty()) << kind;
  EXPECT_TRUE(drawn(21).empty());
  EXPECT_TRUE(drawn(255).empty());
  // 256 + 2 is 258, whose low byte is 2, so the higher bits must not change the choice.
  EXPECT_EQ(drawn(256 + 2), drawn(2));
  // Kinds 5 and 6 share one drawing, and so do 0 and 12.
  EXPECT_EQ(drawn(5), drawn(6));
  EXPECT_EQ(drawn(0), drawn(12));
}

TEST(EditorIcons, SixteenPointsAtEightEightIsTheGridItself) {
  CommandBuffer list;
  list.init(nullptr);
  // With this size and centre the scale is 1 and the offset 0, so the list holds the icon's grid
  // coordinates unchanged.
  drawEditorIcon(&list, 20, 8, 8, 16, 0xFFFFFFFFu);
  ASSERT_EQ(list.count(), 2u);
  const DrawCommand& box = list.commands()[0];
  EXPECT_FLOAT_EQ(box.x0, 1.5f);
  EXPECT_FLOAT_EQ(box.y0, 4);
  EXPECT_FLOAT_EQ(box.x1, 14.5f);
  EXPECT_FLOAT_EQ(box.y1, 12);
  EXPECT_FLOAT_EQ(box.radius, 1.4f);
  EXPECT_TRUE(box.flags & kDrawOutline);
  const DrawCommand& bar = list.commands()[1];
  EXPECT_EQ(bar.kind, kDrawLine);
  EXPECT_FLOAT_EQ(bar.x0, 4.5f);
  EXPECT_FLOAT_EQ(bar.x1, 11.5f);
}

TEST(EditorIcons, ScaledAndMoved) {
  CommandBuffer list;
  list.init(nullptr);
  drawEditorIcon(&list, 20, 100, 50, 32, 0xFFFFFFFFu);
  // Left edge 100 - 16 = 84, plus the grid's 1.5 doubled to 3, gives 87.
  EXPECT_FLOAT_EQ(list.commands()[0].x0, 100 - 16 + 3);
  EXPECT_FLOAT_EQ(list.commands()[0].radius, 2.8f);
  EXPECT_FLOAT_EQ(list.commands()[1].radius, 2.8f);  // line widths scale too
}

TEST(EditorIcons, RedoMirrorsUndo) {
  CommandBuffer undo, redo;
  undo.init(nullptr);
  redo.init(nullptr);
  drawEditorIcon(&undo, 15, 8, 8, 16, 0xFFFFFFFFu);
  drawEditorIcon(&redo, 16, 8, 8, 16, 0xFFFFFFFFu);
  ASSERT_EQ(undo.count(), redo.count());
  const DrawCommand& tail = undo.commands()[undo.count() - 1];
  const DrawCommand& mirrored = redo.commands()[redo.count() - 1];
  // Mirroring about the middle of a grid 16 wide turns x into 16 - x and leaves y alone. Only the
  // last command of each list is compared.
  EXPECT_FLOAT_EQ(mirrored.x1, 16 - tail.x1);
  EXPECT_FLOAT_EQ(mirrored.y1, tail.y1);
}

}  // namespace
}  // namespace klu
