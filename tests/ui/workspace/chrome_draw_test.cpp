// The chrome's drawing: the Code workspace's layers as text, and retained
// layers drawn again only when what they show changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ui/test_support/draw_list_text.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

using ChromeDraw = ChromeLayoutFixture;

TEST_F(ChromeDraw, TheCodeWorkspaceLight) {
  // Sets the system's look explicitly, so the golden text does not hang on the default.
  chrome.setSystemDarkAll(false);
  const KLUFrame* f = chrome.frame(0);
  test::expectGolden("chrome_code_light.txt", test::frameText(*f));
}

TEST_F(ChromeDraw, TheDebugWorkspaceInTouchMetricsDark) {
  chrome.setSystemDarkAll(true);
  chrome.setTouchAll(true);
  chrome.setWorkspace(3);
  const KLUFrame* f = chrome.frame(0);
  test::expectGolden("chrome_debug_touch_dark.txt", test::frameText(*f));
}

TEST_F(ChromeDraw, AStillFrameRedrawsNothing) {
  chrome.frame(0);
  // Read after the first frame, which has to draw the layers whatever happens later.
  uint32_t before = chrome.layerRedraws;
  chrome.frame(1);
  chrome.frame(2);
  EXPECT_EQ(chrome.layerRedraws, before);
}

TEST_F(ChromeDraw, AHoverRedrawsOnlyTheLayerOfTheHoveredElement) {
  chrome.frame(0);
  const Element* split = element("pane.1.split");
  ASSERT_NE(split, nullptr);
  uint32_t before = chrome.layerRedraws;
  send(kEventHover, split->rect.left + 4, split->rect.top + 4);
  chrome.frame(1);
  // The button sits in a pane's header, so that header's layer is the one drawn again.
  EXPECT_EQ(chrome.layerRedraws, before + 1);
  const Element* more = element("chrome.more");
  send(kEventHover, more->rect.left + 4, more->rect.top + 4);
  before = chrome.layerRedraws;
  chrome.frame(2);
  // The header loses its hover and the toolbar gains one.
  EXPECT_EQ(chrome.layerRedraws, before + 2);
}

TEST_F(ChromeDraw, PanesThatFollowTheRunAreRedrawnWhenItMoves) {
  chrome.frame(0);
  // Drawing each pane once clears its redraw flag. A flag left from the set-up would otherwise
  // look like an effect of the run.
  for (PaneRecord& r : chrome.panes) r.view->frame(0);
  for (PaneRecord& r : chrome.panes) EXPECT_FALSE(r.view->redraw);
  chrome.focus.setRunState(1);
  chrome.frame(1);
  // Compared both ways: Preview and Console must ask for a redraw, and the other kinds must not.
  for (const PaneRecord& r : chrome.panes)
    EXPECT_EQ(bool(r.view->redraw), r.kind == kPanePreview || r.kind == kPaneConsole) << int(r.kind);
  EXPECT_EQ(chrome.focus.runsStarted, 1u);
  // State 1 counted as a run started; going on to state 2 counts as a pause of that run.
  chrome.focus.setRunState(2);
  EXPECT_EQ(chrome.focus.pauseCount, 1u);
  EXPECT_EQ(chrome.focus.runPauses, 1u);
}

TEST_F(ChromeDraw, TheOverlayFrameCarriesThePicker) {
  // The overlay has a frame of its own, separate from the chrome's, and it holds no layer while no
  // popup is open.
  EXPECT_EQ(chrome.overlay.frame(0)->layerCount, 0u);
  chrome.openPicker(1, false);
  chrome.refresh();
  const KLUFrame* f = chrome.overlay.frame(1);
  ASSERT_EQ(f->layerCount, 1u);
  EXPECT_EQ(f->layers[0].id, kLayerPicker);
}

// Resting the pointer on an icon of the toolbar shows its name under it a
// moment later, without other input; moving away takes it off.
TEST_F(ChromeDraw, AToolbarIconShowsItsNameWhenThePointerRestsOnIt) {
  chrome.resize(1280, 800);
  chrome.frame(0);
  chrome.overlay.frame(0);
  // The clock is passed in by hand, so no real waiting is needed: the first icon is hovered at 1,
  // shows its name at 1.7 and loses it at 1.8.
  double t = 1;
  for (const char* id : {"file.project-settings", "chrome.more"}) {
    SCOPED_TRACE(id);
    const Element* button = element(id);
    ASSERT_NE(button, nullptr);
    // Copied into a string, since later frames may lay the elements out again.
    const std::string name = chrome.elements.text(button->label);
    send(kEventHover, (button->rect.left + button->rect.right) / 2, (button->rect.top + button->rect.bottom) / 2);
    chrome.frame(t);
    EXPECT_EQ(chrome.overlay.frame(t)->layerCount, 0u);
    // The name appears without further input, so the chrome has to keep asking for frames until
    // then. Once the name is shown, or the pointer has left, it must stop asking, or an idle
    // window would go on drawing.
    EXPECT_TRUE(chrome.wantsFrame());
    t += 0.7;
    chrome.frame(t);
    const KLUFrame* f = chrome.overlay.frame(t);
    ASSERT_EQ(f->layerCount, 1u);
    EXPECT_EQ(f->layers[0].id, kLayerToolTip);
    EXPECT_NE(test::frameText(*f).find(name), std::string::npos) << test::frameText(*f);
    EXPECT_FALSE(chrome.wantsFrame());
    send(kEventHover, 300, 400);
    t += 0.1;
    chrome.frame(t);
    EXPECT_EQ(chrome.overlay.frame(t)->layerCount, 0u);
    EXPECT_FALSE(chrome.wantsFrame());
    t += 1;
  }
}

// In the Debug workspace the Timeline's Back to Live is its own picture, not
// Resume's, and says its name when the pointer rests on it.
TEST_F(ChromeDraw, BackToLiveLooksUnlikeResumeAndSaysItsName) {
  chrome.resize(1280, 800);
  chrome.setWorkspace(3);
  chrome.frame(0);
  chrome.overlay.frame(0);
  const Element* live = nullptr;
  // The id begins with the pane it belongs to, so the button is found by the rest of it.
  for (const Element& e : chrome.elements)
    if (std::string(chrome.elements.text(e.idText)).find(".time.live") != std::string::npos) live = &e;
  ASSERT_NE(live, nullptr) << "the Timeline's header shows Back to Live";
  EXPECT_STREQ(chrome.elements.text(live->label), "Back to Live");
  // What each of the two buttons draws, in the button's own coordinates.
  chrome.focus.runState = 2;
  chrome.relayout = 1;
  const std::string drawn = test::frameText(*chrome.frame(0));
  // Collects the rectangles of the frame's text that lie wholly within the button whose id ends in
  // suffix, measured from the button's corner so that buttons in different places can be compared.
  // The list is empty when there is no such button or no rectangle in it.
  auto picture = [&](const std::string& suffix) {
    const Element* button = nullptr;
    for (const Element& e : chrome.elements) {
      const std::string id = chrome.elements.text(e.idText);
      // The size is compared first because the subtraction is unsigned and would wrap round for an
      // id shorter than the suffix.
      if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0) button = &e;
    }
    std::vector<std::string> shapes;
    if (!button) return shapes;
    std::istringstream lines(drawn);
    for (std::string line; std::getline(lines, line);) {
      float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // sscanf returns how many numbers it read, so lines for other commands are passed over here.
      if (std::sscanf(line.c_str(), "rect %f %f %f %f", &x0, &y0, &x1, &y1) != 4) continue;
      if (x0 < button->rect.left || x1 > button->rect.right || y0 < button->rect.top || y1 > button->rect.bottom) continue;
      char shape[96];
      // One decimal place hides the small float differences that subtracting the button's position
      // can leave.
      std::snprintf(shape, sizeof shape, "%.1f %.1f %.1f %.1f", x0 - button->rect.left, y0 - button->rect.top,
                    x1 - button->rect.left, y1 - button->rect.top);
      shapes.push_back(shape);
    }
    return shapes;
  };
  const std::vector<std::string> resume = picture(".run.pause"), toLive = picture(".time.live");
  // An empty list on one side would differ from the other and let the comparison pass for the
  // wrong reason.
  ASSERT_FALSE(resume.empty());
  ASSERT_FALSE(toLive.empty());
  EXPECT_NE(resume, toLive) << "Back to Live is drawn as Resume is";
  // The frame drawn above laid the chrome out again, so the button found earlier is looked up
  // anew.
  live = nullptr;
  for (const Element& e : chrome.elements)
    if (std::string(chrome.elements.text(e.idText)).find(".time.live") != std::string::npos) live = &e;
  ASSERT_NE(live, nullptr);
  send(kEventHover, (live->rect.left + live->rect.right) / 2, (live->rect.top + live->rect.bottom) / 2);
  chrome.frame(1);
  // The frame at 1 sees the new hover, and 1.7 leaves the same wait of 0.7 as in the toolbar test
  // above.
  chrome.frame(1.7);
  const KLUFrame* f = chrome.overlay.frame(1.7);
  ASSERT_EQ(f->layerCount, 1u);
  EXPECT_NE(test::frameText(*f).find("Back to Live"), std::string::npos) << test::frameText(*f);
}

}  // namespace
}  // namespace klu
