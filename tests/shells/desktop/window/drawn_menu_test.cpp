// The popup menu the window draws: a row's text is its label, a tab, and
// what goes in the right column (a shortcut, a screen's size); a menu
// taller than the window scrolls by the wheel, the keys and the arrows at
// its ends, and only whole rows show between the arrows.
#include "shells/desktop/window/drawn_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/draw/command_buffer.h"

namespace klshell {
namespace {

// Rows whose texts live as long as the rows.
struct Rows {
  std::vector<std::string> texts;
  std::vector<MenuRow> rows;
  void add(const std::string& text, uint16_t flags = kMenuRowEnabled) {
    texts.push_back(text);
    rows.push_back({int32_t(rows.size() + 1), 0, flags, nullptr});
  }
  const std::vector<MenuRow>& done() {
    for (size_t i = 0; i < rows.size(); ++i) rows[i].label = texts[i].c_str();
    return rows;
  }
};

// A text the menu draws: its words, where it is anchored and its flags.
struct Drawn {
  std::string text;
  float x = 0;
  uint8_t flags = 0;
};

std::vector<Drawn> drawnTexts(const DrawnMenu& menu) {
  klu::CommandBuffer list;
  list.init(nullptr);
  menu.draw(list, false);
  std::vector<Drawn> out;
  for (uint32_t i = 0; i < list.count(); ++i) {
    const klu::DrawCommand& d = list.commands()[i];
    if (d.kind == klu::kDrawText) out.push_back({std::string(list.textPool() + d.textOffset, d.textLength), d.x0, d.flags});
  }
  list.release();
  return out;
}

std::vector<std::string> words(const std::vector<Drawn>& drawn) {
  std::vector<std::string> out;
  for (const Drawn& d : drawn) out.push_back(d.text);
  return out;
}

TEST(DrawnMenu, ThePartAfterTheTabGoesInTheRightColumn) {
  Rows r;
  r.add("Select All\tCtrl+A");
  r.add("Flip Horizontal\tCtrl+Shift+H");
  r.add("PICO-8\t128 \xC3\x97 128");
  r.add("Rotate 180\xC2\xB0");
  const DrawnMenu menu(r.done(), 100, 50, 800, 600, false, klu::TextMeasure{});
  EXPECT_EQ(menu.label(0), "Select All");
  EXPECT_EQ(menu.shortcut(0), "Ctrl+A");
  EXPECT_EQ(menu.label(2), "PICO-8");
  EXPECT_EQ(menu.shortcut(2), "128 \xC3\x97 128");
  EXPECT_EQ(menu.shortcut(3), "");
  const std::vector<Drawn> drawn = drawnTexts(menu);
  EXPECT_EQ(words(drawn), (std::vector<std::string>{"Select All", "Ctrl+A", "Flip Horizontal", "Ctrl+Shift+H",
                                                    "PICO-8", "128 \xC3\x97 128", "Rotate 180\xC2\xB0"}));
  ASSERT_EQ(drawn.size(), 7u);
  // Labels from the left; shortcuts right-aligned to one edge, clear of the longest label.
  const float labelsLeft = drawn[0].x;
  for (size_t i : {size_t(1), size_t(3), size_t(5)}) {
    EXPECT_TRUE(drawn[i].flags & klu::kDrawAlignRight) << drawn[i].text;
    EXPECT_EQ(drawn[i].x, menu.right() - 12) << drawn[i].text;
  }
  for (size_t i : {size_t(0), size_t(2), size_t(4), size_t(6)}) EXPECT_EQ(drawn[i].x, labelsLeft) << drawn[i].text;
  // The fixed measure counts 7 points a byte: the longest label and shortcut fit side by side.
  EXPECT_GE(menu.shortcutLeft(1) - (labelsLeft + 7 * float(std::string("Flip Horizontal").size())), 24.0f);
}

TEST(DrawnMenu, AMenuTallerThanTheWindowScrollsByKeysWheelAndArrows) {
  Rows r;
  for (int i = 0; i < 40; ++i) r.add("Row " + std::to_string(i + 1));
  r.add("", kMenuRowSeparator);
  r.add("Export\xE2\x80\xA6");
  DrawnMenu menu(r.done(), 10, 10, 600, 400, false, klu::TextMeasure{});
  ASSERT_TRUE(menu.scrolls());
  EXPECT_EQ(menu.top(), 0);
  EXPECT_EQ(menu.bottom(), 400);
  float top = 0, bottom = 0;
  EXPECT_TRUE(menu.rowBox(0, &top, &bottom));
  EXPECT_FALSE(menu.rowBox(41, &top, &bottom)) << "the last row is out of sight at first";
  // End reaches the last row and brings it into sight; Return chooses it.
  EXPECT_EQ(menu.key(12), 0);
  EXPECT_TRUE(menu.rowBox(41, &top, &bottom));
  EXPECT_LE(bottom, 400.0f);
  EXPECT_EQ(menu.hit(menu.left() + 20, (top + bottom) / 2), 42);
  EXPECT_EQ(menu.key(8), 42);
  // Home goes back to the first; Page Down moves by a page.
  EXPECT_EQ(menu.key(11), 0);
  EXPECT_EQ(menu.scrollOffset(), 0);
  EXPECT_EQ(menu.key(8), 1);
  menu.key(15);
  EXPECT_GT(menu.key(8), 5);
  // The wheel scrolls down and back, within the rows.
  DrawnMenu wheeled(r.done(), 10, 10, 600, 400, false, klu::TextMeasure{});
  EXPECT_TRUE(wheeled.wheel(-1));
  EXPECT_GT(wheeled.scrollOffset(), 0);
  EXPECT_TRUE(wheeled.wheel(100));
  EXPECT_EQ(wheeled.scrollOffset(), 0);
  EXPECT_FALSE(wheeled.wheel(1)) << "already at the top";
  for (int i = 0; i < 50; ++i) wheeled.wheel(-1);
  EXPECT_TRUE(wheeled.rowBox(41, &top, &bottom)) << "the wheel reaches the end";
  // A press on the bottom arrow scrolls; a press on the top one comes back.
  DrawnMenu pressed(r.done(), 10, 10, 600, 400, false, klu::TextMeasure{});
  EXPECT_TRUE(pressed.press(100, 395));
  EXPECT_GT(pressed.scrollOffset(), 0);
  EXPECT_EQ(pressed.hit(100, 395), 0) << "the arrow is no row";
  EXPECT_TRUE(pressed.press(100, 5));
  EXPECT_EQ(pressed.scrollOffset(), 0);
  EXPECT_FALSE(pressed.press(100, 200)) << "a row is no arrow";
  // Whatever the scroll, only whole rows are drawn, none over an arrow.
  for (const std::string& text : words(drawnTexts(wheeled))) EXPECT_NE(text, "Row 1");
}

TEST(DrawnMenu, AMenuThatFitsNeitherScrollsNorDrawsArrows) {
  Rows r;
  for (int i = 0; i < 5; ++i) r.add("Row " + std::to_string(i + 1));
  DrawnMenu menu(r.done(), 10, 380, 600, 400, false, klu::TextMeasure{});
  EXPECT_FALSE(menu.scrolls());
  EXPECT_LE(menu.bottom(), 380.0f) << "flipped above the point, with no room below";
  EXPECT_FALSE(menu.wheel(-1));
  EXPECT_FALSE(menu.press(100, menu.bottom() - 2));
  EXPECT_EQ(menu.key(12), 0);
  EXPECT_EQ(menu.key(8), 5);
}

}  // namespace
}  // namespace klshell
