// The Help pane's places and history: anchors scroll in place, typing a
// search keeps one back entry, clearing it returns to the old place and
// scroll, back and forward restore scroll positions, and ignored links.
#include "ui/help/help_history.h"

#include <gtest/gtest.h>

namespace {

using klu::help::HelpHistory;
using klu::help::LinkOutcome;
using klu::help::currentPath;
using klu::help::openLink;

const std::string kTop(klu::help::kTopMarker);

// A new history stands at the contents, whose path is empty, so links to the contents count as
// already there. Only a real move adds a back entry.
TEST(HelpHistory, LinksMakeLocationsAndPaths) {
  struct Case { const char* link; LinkOutcome outcome; const char* path; };
  const Case cases[] = {
      {"docs/a#setup", LinkOutcome::Moved, "docs/a#setup"},
      {"reference/kelto/world", LinkOutcome::Moved, "reference/kelto/world"},
      {"search:spawn", LinkOutcome::Moved, "search:spawn"},
      {"search:", LinkOutcome::AnchorOnly, ""},  // the contents, already shown
      {"contents", LinkOutcome::AnchorOnly, ""},
      {"", LinkOutcome::AnchorOnly, ""},
      {"readme:", LinkOutcome::Ignored, ""},  // no Read Me yet
      {"docs/net", LinkOutcome::Ignored, ""},
      {"https://example.com", LinkOutcome::Outside, ""},
      {"mailto:a@example.com", LinkOutcome::Outside, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    HelpHistory history;
    EXPECT_EQ(openLink(history, c.link, 0, ""), c.outcome);
    EXPECT_EQ(currentPath(history.location), c.path);
    const bool moved = c.outcome == LinkOutcome::Moved;
    EXPECT_EQ(history.backStack.size(), moved ? 1u : 0u);
  }
  HelpHistory history;
  // The same link moves once the last argument is not empty, and the location's slug takes that
  // value.
  EXPECT_EQ(openLink(history, "readme:", 0, "readme"), LinkOutcome::Moved);
  EXPECT_EQ(currentPath(history.location), "readme:");
  EXPECT_EQ(history.location.slug, "readme");
}

TEST(HelpHistory, AnotherAnchorOnTheSamePageOnlyScrolls) {
  HelpHistory history;
  openLink(history, "docs/a", 0, "");
  EXPECT_EQ(history.scrollTarget, kTop);
  // A link that is only an anchor belongs to the page on show. It changes the path and the scroll
  // target but adds no back entry, so the stack still holds just the contents.
  EXPECT_EQ(openLink(history, "#setup", 120, ""), LinkOutcome::AnchorOnly);
  EXPECT_EQ(currentPath(history.location), "docs/a#setup");
  EXPECT_EQ(history.scrollTarget, "setup");
  EXPECT_EQ(openLink(history, "docs/a", 0, ""), LinkOutcome::AnchorOnly);
  EXPECT_EQ(history.scrollTarget, kTop);
  EXPECT_EQ(history.backStack.size(), 1u);
  // An ignored link leaves the location as it was, even when it carries an anchor.
  EXPECT_EQ(openLink(history, "docs/net#x", 0, ""), LinkOutcome::Ignored);
  EXPECT_EQ(currentPath(history.location), "docs/a");
}

TEST(HelpHistory, TypingASearchKeepsOneBackEntryAndClearingReturns) {
  HelpHistory history;
  openLink(history, "docs/a", 0, "");
  // The first text leaves docs/a and stores its scroll of 300. The later ones replace the search
  // in place, so the stack stays at two entries. Blanks at the end are trimmed.
  for (const char* typed : {"sp", "spa", "spawn  "}) EXPECT_TRUE(klu::help::setSearchText(history, typed, 300, ""));
  EXPECT_EQ(currentPath(history.location), "search:spawn");
  ASSERT_EQ(history.backStack.size(), 2u);  // the contents, then the page
  EXPECT_EQ(currentPath(history.backStack.back()), "docs/a");
  // Blank text counts as cleared: the entry for docs/a is taken off the stack and its 300 is
  // restored. Clearing again finds no search and returns false.
  EXPECT_TRUE(klu::help::setSearchText(history, "   ", 0, ""));
  EXPECT_EQ(currentPath(history.location), "docs/a");
  EXPECT_TRUE(history.restoreScroll);
  EXPECT_EQ(history.restoreY, 300);
  EXPECT_EQ(history.backStack.size(), 1u);
  EXPECT_FALSE(klu::help::setSearchText(history, "", 0, ""));
}

// The number passed with each move is the scroll of the place being left. Going back from docs/b
// at 80 restores the 250 of docs/a, and going forward from there at 10 restores the 80.
TEST(HelpHistory, BackAndForwardRestoreScrollAndNewPlacesDropForward) {
  HelpHistory history;
  EXPECT_FALSE(klu::help::stepHistory(history, -1, 0));
  openLink(history, "docs/a", 0, "");
  openLink(history, "docs/b", 250, "");
  ASSERT_TRUE(klu::help::stepHistory(history, -1, 80));
  EXPECT_EQ(currentPath(history.location), "docs/a");
  EXPECT_EQ(history.restoreY, 250);
  // No anchor target is left, so the restored position is the only one asked for.
  EXPECT_TRUE(history.scrollTarget.empty());
  ASSERT_TRUE(klu::help::stepHistory(history, 1, 10));
  EXPECT_EQ(currentPath(history.location), "docs/b");
  EXPECT_EQ(history.restoreY, 80);
  ASSERT_TRUE(klu::help::stepHistory(history, -1, 90));
  EXPECT_EQ(currentPath(history.location), "docs/a");
  EXPECT_EQ(history.restoreY, 10);
  EXPECT_EQ(history.forwardStack.size(), 1u);
  // A new place drops docs/b from the forward stack, so the step forward has nowhere to go.
  openLink(history, "docs/c", 0, "");
  EXPECT_TRUE(history.forwardStack.empty());
  EXPECT_FALSE(klu::help::stepHistory(history, 1, 0));
}

// Moving to a search keeps the field active. Moving to a page clears both flags and reports it
// through MovedClosing, so the caller can tell it from a plain move.
TEST(HelpHistory, LeavingForAPageClosesTheOpenSearchField) {
  HelpHistory history;
  history.textInputActive = 1;
  history.searchExpanded = 1;
  EXPECT_EQ(openLink(history, "search:x", 0, ""), LinkOutcome::Moved);
  EXPECT_TRUE(history.textInputActive);
  EXPECT_EQ(openLink(history, "docs/a", 0, ""), LinkOutcome::MovedClosing);
  EXPECT_FALSE(history.textInputActive);
  EXPECT_FALSE(history.searchExpanded);
}

}  // namespace
