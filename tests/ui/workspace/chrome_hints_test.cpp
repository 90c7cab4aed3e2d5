// Hints: their stages, texts, the first-game check across runs, the card's
// elements and place, and the Guide pane given back when the guide closes.
#include <gtest/gtest.h>

#include "tests/ui/c_interface/game/game_handle.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/code/code_view.h"
#include "ui/help/guide_view.h"
#include "ui/paint/painter.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

// Puts the chrome into each hint stage with setHintStage, noteConversion or checkHintOnRun, then
// checks the hint's state, the events it queued and the card's elements. Events wait in the
// chrome's queue until nextEvent takes them, so a count covers whatever has gathered since the
// last drain. The card's buttons can be found once a layout pass has made them, which is why
// layOut comes before a click. A layout pass also makes earlier element pointers stale, so the
// card is looked up again after it.
struct ChromeHints : ChromeLayoutFixture {
  // Empties the whole queue, counting events of `kind` and leaving the last match's value2 in
  // `stage`. With no match `stage` keeps its old value, so callers set it to 0 first.
  int closedEvents(int kind, int* stage) {
    ChromeEventOut e;
    int n = 0;
    while (chrome.nextEvent(&e))
      if (e.kind == kind) {
        ++n;
        *stage = e.value2;
      }
    return n;
  }
};

TEST_F(ChromeHints, StagesOutOfRangeChangeNothing) {
  chrome.setHintStage(2);
  // A stage out of range is ignored, neither clamped nor taken as "no hint", so the 2 set before
  // it stays.
  chrome.setHintStage(6);
  EXPECT_EQ(chrome.hintStage, 2);
}

TEST_F(ChromeHints, ConversionTitlesAndMessages) {
  struct Case {
    int kind;
    const char* made;
    const char* from;
    const char* title;
    const char* message;
  };
  // Kind 2 made a folder and kind 1 made a .kelto file. The "was already there" sentence comes
  // when the made name is not the plain one: "Snake 2" from "Snake.kelto" has it, "Snake" does
  // not. The title drops the .kelto ending, except that a name which is nothing but ".kelto" is
  // kept whole.
  const Case cases[] = {
      {2, "Snake", "Snake.kelto", "Now a folder: Snake",
       "Kelto writes your changes into its files as you work. Snake.kelto stays beside it, as it was."},
      {2, "Snake 2", "Snake.kelto", "Now a folder: Snake 2",
       "Snake was already there, so this one is Snake 2. Kelto writes your changes into its files as you work. "
       "Snake.kelto stays beside it, as it was."},
      {1, "Snake 2.kelto", "Snake", "Now a .kelto file: Snake 2",
       "Snake.kelto was already there, so this one is Snake 2.kelto. The folder stays beside it, as it was."},
      {1, ".kelto", ".kelto", "Now a .kelto file: .kelto", "The folder stays beside it, as it was."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    // No hint is closed between rounds, so this also shows one conversion replacing the texts of
    // the one before.
    chrome.noteConversion(c.kind, c.made, c.from);
    EXPECT_EQ(chrome.hintStage, 4);
    EXPECT_EQ(chrome.hintTitle(), c.title);
    EXPECT_EQ(chrome.hintMessage(), c.message);
  }
}

TEST_F(ChromeHints, TheFirstGameHintClosesOnRunAndLeadsOnOnceTheCodeChanged) {
  capi_test::Game game;
  game.put("main.py", "SPEED = 1\n");
  chrome.setSession(&game.session());
  chrome.setHintStage(1);
  // Clears what setting the session and the stage may have queued, so the count below belongs to
  // the run.
  drain();
  int stage = 0;
  // The first run closes the card but leaves the check armed. A second run with unchanged code
  // shows nothing, and the run after a change brings stage 3 and disarms the check.
  chrome.checkHintOnRun();
  EXPECT_EQ(closedEvents(KLU_CHROME_HINT_CLOSED, &stage), 1);
  EXPECT_EQ(stage, 1);
  EXPECT_EQ(chrome.hintStage, 0);
  chrome.checkHintOnRun();
  EXPECT_EQ(chrome.hintStage, 0);
  // A new file in a subfolder counts as a change although main.py is still the same.
  game.put("levels/speed.py", "SPEED = 2\n");
  chrome.checkHintOnRun();
  EXPECT_EQ(chrome.hintStage, 3);
  EXPECT_FALSE(chrome.hintArmed);
  // `game` is destroyed at the end of the test body, before the fixture's chrome, so the chrome
  // must let go of its session first.
  chrome.setSession(nullptr);
}

TEST_F(ChromeHints, AnOpenGuideEndsTheCheckWithoutAHint) {
  capi_test::Game game;
  game.put("main.py", "SPEED = 1\n");
  chrome.setSession(&game.session());
  chrome.setHintStage(1);
  chrome.closeHint(KLU_CHROME_HINT_CLOSED);
  chrome.openGuide(2);
  game.put("main.py", "SPEED = 2\n");
  // The code has changed, which would lead to stage 3, but the open guide stands in its place. The
  // check is still used up, so later runs have nothing left to look for.
  chrome.checkHintOnRun();
  EXPECT_EQ(chrome.hintStage, 0);
  EXPECT_FALSE(chrome.hintArmed);
  chrome.setSession(nullptr);
}

TEST_F(ChromeHints, TheCardHasItsButtonsAndTheyAct) {
  chrome.setHintStage(2);
  layOut();
  const Element* card = element("chrome.hint");
  ASSERT_NE(card, nullptr);
  // In the 1200 by 800 window a card 340 wide with a 16 point margin runs from 844 to 1184 and
  // ends at 784.
  EXPECT_EQ(card->rect.right - card->rect.left, 340);
  // The newer-version hint sits at the bottom right.
  EXPECT_EQ(card->rect.right, 1200 - 16);
  EXPECT_EQ(card->rect.bottom, 800 - 16);
  ASSERT_NE(element("chrome.hint.update"), nullptr);
  ASSERT_TRUE(click("chrome.hint.update"));
  int stage = 0;
  // The event carries the stage the card was in when its button was pressed, here 2.
  EXPECT_EQ(closedEvents(KLU_CHROME_HINT_UPDATE, &stage), 1);
  EXPECT_EQ(stage, 2);
  chrome.setHintStage(1);
  layOut();
  EXPECT_EQ(element("chrome.hint.update"), nullptr);
  // A press on the body of the card, away from its buttons, leaves the hint open.
  ASSERT_TRUE(click("chrome.hint"));
  EXPECT_EQ(chrome.hintStage, 1);
  ASSERT_TRUE(click("chrome.hint.got-it"));
  EXPECT_EQ(chrome.hintStage, 0);
  EXPECT_EQ(closedEvents(KLU_CHROME_HINT_CLOSED, &stage), 1);
  // The first-game card hangs under the Run button unless it would cover a header.
  chrome.setHintStage(1);
  layOut();
  card = element("chrome.hint");
  const Element* run = element("run.run");
  // Either place is accepted. If the card hangs 10 points below Run, its vertical range must miss
  // the pane headers; headerRect[1] and headerRect[3] are a header's top and bottom, and edges
  // that just touch do not count as covering.
  bool underRun = card->rect.top == run->rect.bottom + 10;
  for (const PaneRecord& r : chrome.panes) {
    if (underRun) {
      EXPECT_FALSE(card->rect.top < r.headerRect[3] && r.headerRect[1] < card->rect.bottom);
    }
  }
}

TEST_F(ChromeHints, TheCodeChangeHintOpensTheGuideBesideTheMainPane) {
  chrome.setHintStage(3);
  layOut();
  ASSERT_TRUE(click("chrome.hint.guide"));
  EXPECT_EQ(chrome.hintStage, 0);
  int guide = -1;
  for (int i = 0; i < chrome.layout.paneCount(); ++i)
    if (chrome.layout.paneAt(i)->kind == kPaneGuide) guide = int(chrome.layout.paneAt(i)->id);
  // Pane ids start at 1, so the -1 from the search fails here if no Guide pane was made.
  ASSERT_GT(guide, 0);
  EXPECT_EQ(chrome.layout.focused, 1u);
  // The Guide opens at its third step, the two before it done.
  auto* view = dynamic_cast<klu::GuideView*>(chrome.paneView(uint32_t(guide)));
  ASSERT_NE(view, nullptr);
  // Steps count from 0, so the third step is 2.
  EXPECT_EQ(view->current, 2u);
  EXPECT_EQ(view->done, std::vector<bool>({true, true, false, false}));
  // Closing the guide takes away the pane that was made for it.
  chrome.restoreAfterGuide(guide);
  EXPECT_EQ(chrome.layout.findPane(uint32_t(guide)), nullptr);
}

TEST_F(ChromeHints, APaneTurnedIntoTheGuideGetsItsKindBack) {
  layOut();
  chrome.openPicker(2, false);
  // The pick goes to the pane that openPicker named, so the picker has to be opened first. Going
  // through it also lets the chrome remember that pane 2 was a Console.
  chrome.pickView(kPaneGuide, false);
  ASSERT_EQ(chrome.layout.findPane(2)->kind, kPaneGuide);
  chrome.restoreAfterGuide(2);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneConsole);
  // A Guide pane the chrome knows nothing of becomes Files; a pane that is not a Guide stays.
  chrome.layout.setKind(2, kPaneGuide);
  // Files rather than Console here shows that the remembered kind was used up by the first
  // restore.
  chrome.restoreAfterGuide(2);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneFiles);
  chrome.restoreAfterGuide(2);
  EXPECT_EQ(chrome.layout.findPane(2)->kind, kPaneFiles);
}

TEST_F(ChromeHints, TheOnlyPaneMadeForTheGuideBecomesFiles) {
  fresh();
  use(pane(kPaneGuide), 800, 600);
  // The pane is recorded with -1 instead of a kind to go back to. As the last pane it cannot be
  // taken out, so it stays and becomes Files.
  chrome.rememberGuideSwap(1, -1);
  chrome.restoreAfterGuide(1);
  EXPECT_EQ(chrome.layout.findPane(1)->kind, kPaneFiles);
}

// The code-change hint points at the line that picks the hero, in the main
// script only, and lets go of it when the hint goes.
TEST_F(ChromeHints, TheCodeChangeHintMarksTheHeroLineOfTheMainScript) {
  fresh();
  use(h(0.5, {pane(kPaneCode), pane(kPaneCode)}), 1200, 800);
  chrome.layout.addTab(1, "main");
  chrome.layout.addTab(2, "player");
  // The tabs were added straight to the layout, so the chrome must be told and laid out again
  // before the views are read.
  chrome.layoutChanged(true);
  layOut();
  // The static casts below check nothing themselves, so the view kinds are settled first.
  ASSERT_EQ(record(1).viewKind, kViewCodeEditor);
  ASSERT_EQ(record(2).viewKind, kViewCodeEditor);
  auto* mainView = static_cast<code::CodeView*>(record(1).view);
  auto* playerView = static_cast<code::CodeView*>(record(2).view);
  struct Case {
    const char* text;
    int line;
  };
  // Lines count from 0 and the first assignment wins, so the first text gives 1 and not 2. Spaces
  // around the equals sign do not matter. A commented or indented line, a longer name such as
  // HEROES and a bare HERO do not count, which leaves -1.
  const Case cases[] = {
      {"SPEED = 2\nHERO = \"cat\"\nHERO = \"dog\"\n", 1},
      {"SPEED = 2\nHERO=\"cat\"", 1},
      {"# HERO = 1\n HERO = 2\nHEROES = 3\nHERO", -1},
      {"HERO \n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    mainView->setText(c.text);
    playerView->setText("HERO = 1\n");
    chrome.setHintStage(3);
    EXPECT_EQ(mainView->hintLine, c.line);
    EXPECT_EQ(playerView->hintLine, -1);
    chrome.closeHint(KLU_CHROME_HINT_CLOSED);
    EXPECT_EQ(mainView->hintLine, -1);
  }
  mainView->setText("HERO = 1\n");
  chrome.setHintStage(3);
  // A conversion replaces the hint without closeHint being called, and the mark must go then too.
  chrome.noteConversion(1, "Snake.kelto", "Snake");
  EXPECT_EQ(mainView->hintLine, -1);
}

// A long project name gives up characters from its middle so the title keeps to two lines.
TEST_F(ChromeHints, ALongConvertedNameIsShortenedInTheMiddleForTheCard) {
  std::string name(80, 'a');
  // The letters run through the alphabet, so the kept start and end can be told apart from other
  // parts of the name.
  for (size_t i = 0; i < name.size(); ++i) name[i] = char('a' + i % 26);
  chrome.noteConversion(1, (name + ".kelto").c_str(), "Snake");
  EXPECT_EQ(chrome.hintTitle(), "Now a .kelto file: " + name);
  CommandBuffer scratch;
  Painter p(&scratch, chrome.theme, chrome.measure, chrome.touch);
  // With a painter the title is measured and shortened; without one it comes back whole. The 80
  // letters keep their first 20, then an ellipsis, and end with their last 19.
  const std::string shortened = chrome.hintTitle(&p);
  const std::string start = "Now a .kelto file: " + name.substr(0, 20) + "\xe2\x80\xa6";
  EXPECT_EQ(shortened.substr(0, start.size()), start);
  EXPECT_EQ(shortened.substr(shortened.size() - 19), name.substr(name.size() - 19));
  layOut();
  const Element* card = element("chrome.hint");
  ASSERT_NE(card, nullptr);
  // The element's label keeps the whole name; just the drawn title is cut.
  EXPECT_STREQ(chrome.elements.text(card->label), ("Now a .kelto file: " + name).c_str());
  chrome.noteConversion(1, "Snake 2.kelto", "Snake");
  EXPECT_EQ(chrome.hintTitle(&p), "Now a .kelto file: Snake 2");
}

}  // namespace
}  // namespace klu
