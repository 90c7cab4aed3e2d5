#include <gtest/gtest.h>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

TEST(PanelPieces, FramesButtonsDividersAndSwatches) {
  CommandBuffer list;
  list.init(nullptr);
  Painter p(&list, builtinTheme(true), TextMeasure{}, false);
  EXPECT_EQ(toolPanelPadding(false), 3);
  EXPECT_EQ(toolPanelPadding(true), 4);
  EXPECT_EQ(toolButtonGap(true), 4);
  p.panelFrame(0, 0, 100, 40);
  p.toolButton(3, 3, 31, 31, 3, ElementState{0, 0, 1, 0, 0});
  p.toolButton(33, 3, 61, 31, 4, ElementState{1, 0, 0, 0, 1});
  p.divider(65, 17, false);
  p.divider(50, 50, true);
  p.controlBox(70, 10, 0, 0xFF004DFF, ElementState{0, 0, 1, 0, 0});
  p.controlBox(100, 10, 16, 0x29ADFFFF, ElementState{1, 0, 0, 0, 0});
  expectGolden("panel_widgets_dark.txt", drawListText(list));
}

}  // namespace
}  // namespace klu::test
