/*
 * Checks the small drawing helpers that the controls share, and the pen that draws icons. Each
 * test draws a few pieces into one command list and compares its text form with a golden file, so
 * the order of the calls is part of the result.
 */
#include "ui/paint/painter.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/draw_list_text.h"
#include "ui/icons/icon_pen.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::test {
namespace {

TEST(Painter, SharedPiecesOfTheControls) {
  CommandBuffer list;
  list.init(nullptr);
  Painter p(&list, builtinTheme(false), TextMeasure{}, false);
  p.shadow(10, 10, 110, 60, 8);
  p.focusRing(10, 10, 110, 60, 8);
  ElementState disabled{0, 0, 0, 1, 0};
  p.controlFill(0, 0, 20, 20, 4, true, disabled);
  p.stringFitted(0, 20, uiFont(3, false), "abcdef", 30, 0x000000FF);  // 42 points in 30
  // 21 points fit in 30, so this one is the uncut counterpart of the line above.
  p.stringFitted(0, 40, uiFont(3, false), "abc", 30, 0x000000FF);
  p.text(0, 0, uiFont(3, false), 0, "", 0);  // nothing
  EXPECT_EQ(p.centredBaseline(uiFont(3, false), 0, 28), 17);
  expectGolden("painter_widgets.txt", drawListText(list));
  // Only the alpha changes: 255 x 0.4 = 102, which is 0x66.
  EXPECT_EQ(dimIfDisabled(0x112233FF, disabled), 0x11223366u);
  EXPECT_EQ(dimIfDisabled(0x112233FF, ElementState{}), 0x112233FFu);
}

TEST(IconPen, PlacesUnitsOnThePage) {
  CommandBuffer list;
  list.init(nullptr);
  IconPen pen = penFor(&list, 50, 50, 18, 18, 0xFF);
  const float check[] = {3.5f, 9.5f, 7, 13, 14.5f, 5};
  // The 3 counts points, not numbers: six values make three x, y pairs.
  pen.polyline(check, 3, 2);
  pen.disc(9, 9, 2);
  expectGolden("icon_pen_check.txt", drawListText(list));
}

}  // namespace
}  // namespace klu::test
