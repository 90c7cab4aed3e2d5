// Where the pickers' cards go: below their line or above it when there is
// more room there, inside the view and off the parameter card; and the
// colour card's size as a person sees it.
#include <gtest/gtest.h>

#include "tests/ui/code/code_view_support.h"
#include "ui/code/pickers/popover.h"

namespace klu::code {
namespace {

TEST(Popover, KeepsInsideTheViewAndFlipsAboveWhenThereIsMoreRoom) {
  PopoverAnchor a;
  a.x = 200;
  a.lineTop = 40;
  a.lineHeight = 20;
  a.visibleTop = 0;
  a.visibleBottom = 400;
  a.viewWidth = 300;
  PopoverPlacement p = placePopover(400, 100, a);
  EXPECT_FLOAT_EQ(p.width, 292);
  EXPECT_FLOAT_EQ(p.x, 4);
  EXPECT_FLOAT_EQ(p.y, 62);
  EXPECT_FALSE(p.above);
  a.lineTop = 360;
  p = placePopover(200, 100, a);
  EXPECT_TRUE(p.above);
  EXPECT_FLOAT_EQ(p.y, 358 - 100);
  EXPECT_FLOAT_EQ(p.x, 96);
  // Cut to the room above when neither side holds it.
  p = placePopover(200, 500, a);
  EXPECT_FLOAT_EQ(p.height, 354);
  // A parameter card below the line is kept clear.
  a.lineTop = 40;
  a.keepClearTop = 62;
  a.keepClearHeight = 50;
  p = placePopover(200, 100, a);
  EXPECT_FLOAT_EQ(p.y, 116);
}

TEST(Popover, TheColourCardHasTheSizeOfItsRows) {
  testing::ViewFixture f(false, 640, 480);
  CodeView& v = f.view;
  v.setText("e.color = (1, 0, 0)\n");
  v.buffer.moveCaret({0, 11}, false);
  ASSERT_TRUE(v.openColourPicker(0));
  v.frame(v.now + 0.016);
  // Sixteen palette colours in two rows and one colour of the project.
  ASSERT_EQ(v.colourPicker.palette.size(), 16u);
  const Rect card = v.colourPickerRect();
  EXPECT_GE(card.width(), 300);  // wider when the title row needs it
  EXPECT_FLOAT_EQ(card.height(), 210 + 20 + 32);
  EXPECT_GT(card.top, v.lineY(0) + v.lineHeight());
  EXPECT_GE(v.opacitySliderRect().width(), 40);
}

}  // namespace
}  // namespace klu::code
