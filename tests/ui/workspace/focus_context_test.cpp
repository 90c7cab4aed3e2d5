// The focus context: its change keys and counters.
#include <gtest/gtest.h>

#include <string>

#include "ui/workspace/chrome.h"

namespace klu {
namespace {

// Checks how the focus context turns changes into counters, which panes compare through a change
// key to see whether something they follow has moved. Setters for the item and the file count real
// changes only, and texts that are too long are cut.
TEST(FocusContextTest, ChangeKeysByWhatAPaneFollows) {
  FocusContext c;
  c.stateCounter = 7;
  c.itemCounter = 5;
  EXPECT_EQ(c.changeKey(0), 0);
  EXPECT_EQ(c.changeKey(2), 7);
  EXPECT_EQ(c.changeKey(1), 5);
  // A pane that follows both gets one number, 7 * 31 + 5 = 222, in which a step of either counter
  // shows.
  EXPECT_EQ(c.changeKey(3), 7 * 31 + 5);
}

TEST(FocusContextTest, ItemsWithoutAnItemHaveNoText) {
  FocusContext c;
  // Item kind 0 means no item, so its text is dropped.
  c.setItem(0, "x");
  EXPECT_STREQ(c.itemText, "");
  uint32_t counter = c.itemCounter;
  c.setItem(0, "x");
  EXPECT_EQ(c.itemCounter, counter);
  c.setItem(4, std::string(100, 'a').c_str());
  EXPECT_EQ(std::string(c.itemText).size(), 63u);
  EXPECT_EQ(c.itemCounter, counter + 1);
}

TEST(FocusContextTest, RunStatesCountStartsAndPauses) {
  FocusContext a;
  a.setRunState(3);
  EXPECT_EQ(a.stateCounter, 1u);
  a.setRunState(2);
  a.setRunState(1);
  EXPECT_EQ(a.stateCounter, 3u);
  EXPECT_EQ(a.pauseCount, 1u);
  // Going from pause to running is a resumption, not a start, and the pause before it belongs to
  // no run.
  EXPECT_EQ(a.runsStarted, 0u);
  EXPECT_EQ(a.runPauses, 0u);
  FocusContext b;
  b.codeChanged = 1;
  b.setRunState(1);
  EXPECT_EQ(b.codeChanged, 0);
  b.codeChanged = 1;
  b.setRunState(2);
  EXPECT_EQ(b.codeChanged, 1);
  EXPECT_EQ(b.runsStarted, 1u);
  EXPECT_EQ(b.runPauses, 1u);
  EXPECT_EQ(b.pauseCount, 1u);
  b.setShownFrame(12);
  b.setShownFrame(12);
  // Two run states and two frame calls make 4, so showing frame 12 again does count.
  EXPECT_EQ(b.stateCounter, 4u);
}

TEST(FocusContextTest, FilesAreCutAndCounted) {
  FocusContext c;
  c.setFile(nullptr);
  EXPECT_EQ(c.fileCounter, 1u);
  c.setFile("sprites/hero.png");
  c.setFile("sprites/hero.png");
  EXPECT_EQ(c.fileCounter, 2u);
  c.setFile(std::string(300, 'f').c_str());
  EXPECT_EQ(std::string(c.file).size(), 127u);
}

}  // namespace
}  // namespace klu
