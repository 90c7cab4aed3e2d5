/*
 * Drives the kit board as a shell would: attach, size, then frames, with pointer events between
 * them. Elements are found by the hash of their id and clicked at their centre, and the results
 * are read from the board's sample state, its elements and the returned frame. Menus and text
 * fields take two steps: a frame carries a numbered request, and the test answers with that
 * number. The last test counts redraws and allocations over frames in which nothing changes.
 */
#include "ui/kit/kit_board_view.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/ui/test_support/counting_allocator.h"
#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

struct KitFixture : ::testing::Test {
  KitBoardView kit;
  void SetUp() override {
    // The tests look elements up right after this, so the set-up ends with a first frame.
    kit.attach(0, nullptr);
    kit.setSize(800, 900);
    kit.frame(0);
  }
  // Gives null when the board has no such element, which is how the banner test sees that the
  // banner is gone.
  const Element* find(const char* id) {
    int i = kit.elements.indexOf(elementId(id));
    return i >= 0 ? &kit.elements[i] : nullptr;
  }
  // Presses and releases at the element's centre, then runs a frame. A failed ASSERT leaves only
  // this helper, so the calling test goes on.
  void click(const char* id) {
    const Element* e = find(id);
    ASSERT_NE(e, nullptr) << id;
    Rect r = kit.elements.screenRect(*e, kit.scrollY);
    float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    // A point outside the view can't be clicked, so the board scrolls the element's top to about
    // 100 below the view's top. The rectangle is taken again because the scroll moved it; x stays
    // valid.
    if (y < 0 || y >= kit.height) {
      kit.scrollTo(e->rect.top - 100);
      r = kit.elements.screenRect(*e, kit.scrollY);
      y = (r.top + r.bottom) / 2;
    }
    KLUEvent down = pointerEvent(kEventPointerDown, x, y), up = pointerEvent(kEventPointerUp, x, y);
    kit.handleEvent(&down);
    kit.handleEvent(&up);
    kit.frame(1);
  }
};

TEST_F(KitFixture, ElementsCarryTheirSectionsCommandsAndFlags) {
  EXPECT_STREQ(kit.title(), "Kit");
  EXPECT_EQ(find("kit.buttons")->group, 100);
  EXPECT_EQ(find("kit.button.export")->flags, kElementDisabled);
  EXPECT_EQ(find("kit.button.grid")->flags, 6u);
  EXPECT_EQ(find("kit.button.more")->flags, 8u);
  EXPECT_EQ(find("kit.swatch.8")->flags, 6u);
  EXPECT_STREQ(kit.elements.text(find("kit.swatch.8")->valueText), "#FF004D");
  EXPECT_STREQ(kit.elements.text(find("kit.tool.0")->label), "Pencil");
  EXPECT_EQ(find("kit.row.1")->flags, kElementSelected);
  EXPECT_STREQ(kit.elements.text(find("kit.hint")->valueText),
               "Press Run to play it, then change something and press Run again.");
  EXPECT_EQ(find("kit.containers")->group, 105);
  EXPECT_GT(kit.contentHeight, 900);
}

TEST_F(KitFixture, ActionsChangeTheSampleStateAndResetBringsItBack) {
  click("kit.swatch.3");
  EXPECT_EQ(kit.swatch, 3);
  click("kit.row.2");
  EXPECT_EQ(kit.row, 2);
  click("kit.segment.panel.1");
  EXPECT_EQ(kit.panel, 1);
  click("kit.segment.panel.1");
  EXPECT_EQ(kit.panel, -1);  // choosing the selected segment again clears it
  click("kit.button.grid");
  EXPECT_EQ(kit.grid, 0);
  click("kit.button.export");  // disabled: no press
  EXPECT_NE(kit.lastCommand, 7);
  // Measured after the earlier clicks, so that only the banner's removal can explain a smaller
  // height.
  float before = kit.contentHeight;
  click("kit.banner.dismiss");
  EXPECT_EQ(kit.bannerShown, 0);
  EXPECT_EQ(find("kit.banner"), nullptr);
  EXPECT_EQ(find("kit.banner.reload"), nullptr);
  EXPECT_LT(kit.contentHeight, before);
  click("kit.button.more");
  const KLUFrame* f = kit.frame(2);
  ASSERT_EQ(f->menuRowCount, 3u);
  EXPECT_STREQ(f->menuRows[2].label, "Reset Board");
  // Row 2 is the reset row checked just above; the answer goes back with the frame's request
  // number.
  kit.menuDone(f->menuRequest, 2);
  kit.frame(3);
  EXPECT_EQ(kit.swatch, 8);
  EXPECT_EQ(kit.row, 1);
  EXPECT_EQ(kit.grid, 1);
  EXPECT_EQ(kit.bannerShown, 1);
  EXPECT_EQ(kit.hintShown, 1);
  EXPECT_STREQ(kit.projectName, "Moonlit Meadow");
}

TEST_F(KitFixture, TheNameFieldAsksTheShellForATextField) {
  click("kit.field.name");
  EXPECT_EQ(kit.editing, 1);
  const KLUFrame* f = kit.frame(2);
  ASSERT_NE(f->textInputRequest, 0u);
  EXPECT_STREQ(f->textInputText, "Moonlit Meadow");
  EXPECT_STREQ(f->textInputLabel, "Project Name");
  // A result of 0 stores the text. The second edit below ends with 2 and no text, and the name
  // stays as it was.
  kit.textInputDone(f->textInputRequest, "Cave Story", 0);
  EXPECT_EQ(kit.editing, 0);
  EXPECT_STREQ(kit.projectName, "Cave Story");
  click("kit.field.name");
  kit.textInputDone(kit.frame(3)->textInputRequest, nullptr, 2);
  EXPECT_STREQ(kit.projectName, "Cave Story");
}

TEST(KitBoard, TouchMetricsAndAStillBoard) {
  // Declared before the board so that it is destroyed after it: the board may still free memory
  // through this allocator in its destructor.
  CountingAllocator counter;
  KitBoardView kit;
  kit.attach(0, nullptr, counter.get());
  kit.setTouch(true);
  kit.setSize(800, 900);
  kit.frame(0);
  EXPECT_EQ(kit.margin, 20);
  EXPECT_EQ(kit.elements[kit.elements.indexOf(elementId("kit.button.share"))].rect.height(), 44);
  // Both baselines are taken after the first frame, so the work of building the board isn't
  // counted.
  uint32_t redraws = kit.layerRedraws;
  uint64_t allocations = counter.allocations;
  // The time moves on by a sixtieth of a second a frame while nothing else changes; neither count
  // may rise.
  for (int i = 0; i < 10; ++i) kit.frame(1 + i / 60.0);
  EXPECT_EQ(kit.layerRedraws, redraws);
  EXPECT_EQ(counter.allocations, allocations);
}

}  // namespace
}  // namespace klu::test
