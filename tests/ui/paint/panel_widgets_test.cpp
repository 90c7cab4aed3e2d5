/*
 * Draws panel frames, tool buttons, dividers and colour boxes with the dark theme and compares
 * them with a golden file. It then reads two neighbouring lines of the same output to check the
 * order of a fill and its border.
 */
#include <gtest/gtest.h>

#include <string>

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
  // The selected tool button sits on the bordered control fill.
  const std::string text = drawListText(list);
  const std::string fill = "rect 3 3 31 31 r8 #B5D4322E\n";
  const size_t at = text.find(fill);
  // Stops the test if the fill is missing, since the next line is found by counting on from it.
  ASSERT_NE(at, std::string::npos) << text;
  // Takes the text from the end of the fill's line to the next line break, without the break.
  const std::string next = text.substr(at + fill.size(), text.find('\n', at + fill.size()) - at - fill.size());
  // The border must follow at once with the same rectangle and radius, so that it lies on top of
  // the fill. Its colour is left open.
  EXPECT_TRUE(next.starts_with("rect 3 3 31 31 r8 #") && next.ends_with(" outline")) << next;
}

}  // namespace
}  // namespace klu::test
