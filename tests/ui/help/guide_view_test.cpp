// The Guide pane: its document, the conditions ticked off by what happens in
// the workspace, the project files and the game, its progress record, its
// layout and its actions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/c_interface/workspace/klu_guide_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/help/guide_conditions.h"
#include "ui/help/guide_view.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/view_factory.h"

namespace {

using klu::GuideView;

// The context is held as a raw pointer, so it has to outlive the returned view. The first frame
// runs before the return, so callers can look up elements and read the steps at once.
std::unique_ptr<GuideView> guideView(klu::FocusContext* context, float width = 420, float height = 600) {
  auto v = std::make_unique<GuideView>();
  v->attach(72, nullptr);
  v->focusContext = context;
  v->setSystemDark(0);
  v->setSize(width, height);
  v->frame(0);
  return v;
}

// The result points into the view's own element list and is null when the id is not laid out. Look
// it up again after a frame instead of keeping it.
const klu::Element* element(const GuideView& v, const char* id) {
  int i = v.elements.indexOf(klu::elementId(id));
  return i < 0 ? nullptr : &v.elements[uint32_t(i)];
}

// A missing element fails the test but only leaves this helper, so the calling test carries on.
// The frame after the action lets the next lookup see the new layout.
void pressElement(GuideView& v, const char* id) {
  const klu::Element* e = element(v, id);
  ASSERT_NE(e, nullptr) << id;
  // The action gets a copy, so it does not depend on the list entry staying put while the view
  // handles it.
  klu::Element copy = *e;
  v.onAction(copy, 1);
  v.frame(0);
}

// One character for each step in step order, so "1010" means that the first and third steps are
// done.
std::string doneFlags(const GuideView& v) {
  std::string flags;
  for (bool d : v.done) flags += d ? '1' : '0';
  return flags;
}

// A run starts as the workspace's run state goes from stopped to running.
void runOnce(klu::FocusContext& context) {
  // Both changes happen before the next frame, so the view has to count a run that has already
  // ended by the time it looks.
  context.setRunState(1);
  context.setRunState(0);
}

// The first step ticks for a SPEED of 5 but not 3. The second names its file without an extension,
// which the open test relies on.
const char* kTwoStepGuide =
    R"({"title":"Make a Coin","next":"Try a second coin.","steps":[
{"title":"Faster hero","text":"Set `SPEED` to 4 or more.","done":"set:SPEED>=4"},
{"title":"Open the level","text":"Open `level`.","done":"open:level"}]})";

// A new view holds this guide before any document or project is given to it. Its progress record
// names the guide by the slug of its title.
TEST(GuideModel, TheBuiltInGuideIsFirstStepsWithFourSteps) {
  GuideView v;
  EXPECT_EQ(v.title_, "First Steps");
  ASSERT_EQ(v.steps.size(), 4u);
  EXPECT_EQ(v.steps[0].title, "Run your game");
  EXPECT_EQ(v.steps[1].done, "edit-run");
  EXPECT_EQ(v.steps[3].done, "");
  ASSERT_EQ(v.steps[3].links.size(), 1u);
  EXPECT_EQ(v.steps[3].links[0], "/reference/kelto/world/spawn");
  EXPECT_EQ(v.progressJson(), R"({"current":0,"done":[],"guide":"first-steps"})");
}

TEST(GuideModel, RefusedDocumentsChangeNothing) {
  GuideView v;
  ASSERT_TRUE(v.readGuide(kTwoStepGuide, int(std::strlen(kTwoStepGuide))));
  // Moving off the first step shows that a refused document leaves the place alone, while the
  // accepted one below goes back to step 0.
  v.current = 1;
  for (const char* bad : {"not json", "{}", R"({"steps":[]})", R"({"steps":{"a":1}})", R"([{"title":"x"}])"}) {
    EXPECT_FALSE(v.readGuide(bad, int(std::strlen(bad)))) << bad;
    EXPECT_EQ(v.title_, "Make a Coin") << bad;
    EXPECT_EQ(v.current, 1u) << bad;
  }
  // A guide needs only a list of steps that is not empty. The missing title becomes "Guide", and
  // the bare 3 still counts as a step, which makes two.
  const char* untitled = R"({"steps":[{"text":"only text"},3]})";
  ASSERT_TRUE(v.readGuide(untitled, int(std::strlen(untitled))));
  EXPECT_EQ(v.title_, "Guide");
  EXPECT_EQ(v.steps.size(), 2u);
  EXPECT_EQ(v.current, 0u);
  EXPECT_EQ(doneFlags(v), "00");
}

TEST(GuideModel, FirstStepsTicksOffRunEditRunAndPause) {
  klu::FocusContext context;
  capi_test::Game game;
  game.put("main.py", "SPEED = 2\n");
  auto v = guideView(&context);
  v->setProject(&game.session());
  v->frame(0);  // the baselines
  runOnce(context);
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "1000");
  runOnce(context);  // no edit since the run before
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "1000");
  game.put("main.py", "SPEED = 4\n");
  v->frame(0);  // the edit is seen before the run
  runOnce(context);
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "1100");
  // The state goes from running (1) to paused (2) before a frame is drawn, and the pause still
  // ticks the third step.
  context.setRunState(1);
  context.setRunState(2);
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "1110");
  // The last step has no condition: it is done once it is the current one.
  v->current = 3;
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "1111");
}

// No project is set, so the run and pause conditions are shown to work from the context's run
// state alone.
TEST(GuideModel, PausingFirstCompletesTheThirdStep) {
  klu::FocusContext context;
  auto v = guideView(&context);
  v->frame(0);
  context.setRunState(1);
  context.setRunState(2);
  v->frame(0);
  // The run started too, so step 1 goes with it; step 2 needs an edit.
  EXPECT_EQ(doneFlags(*v), "1010");
}

TEST(GuideModel, ASetConditionNeedsAChangedValueAndARun) {
  klu::FocusContext context;
  capi_test::Game game;
  game.put("main.py", "SPEED = 2\n");
  game.put("guide.json", kTwoStepGuide);
  auto v = guideView(&context);
  v->setProject(&game.session());
  // This frame reads guide.json and swaps the guide. The next one records the starting values that
  // later edits are compared with, so both are needed before main.py changes.
  v->frame(0);
  ASSERT_EQ(v->title_, "Make a Coin");
  v->frame(0);  // baselines of the new guide
  // The value has changed from 2 and a run follows, but 3 >= 4 is false, so the step stays open.
  game.put("main.py", "SPEED = 3\n");
  runOnce(context);
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "00");  // below 4
  // Now 5 >= 4 holds and the value differs from the starting 2. The step still waits for a run
  // that comes after the edit.
  game.put("main.py", "SPEED = 5\n");
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "00");  // edited, not run
  runOnce(context);
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "10");
}

// The match goes by the name in the context, as the project holds no level.py. The second step
// ticks while the first is still current, so conditions are watched ahead of the person's place.
TEST(GuideModel, OpenMatchesTheFollowedFileWithOrWithoutItsExtension) {
  klu::FocusContext context;
  capi_test::Game game;
  game.put("guide.json", kTwoStepGuide);
  auto v = guideView(&context);
  v->setProject(&game.session());
  v->frame(0);
  v->frame(0);
  context.setFile("main.py");
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "00");
  context.setFile("level.py");
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "01");
}

// A picture must exist when the starting state is recorded. Here coin.png goes from "old" to "new"
// and counts, while hero.png only appears afterwards and does not.
TEST(GuideModel, ADrewConditionOnAMissingPictureIsNeverMet) {
  klu::FocusContext context;
  capi_test::Game game;
  const char* doc = R"({"steps":[{"done":"drew:hero.png"},{"done":"drew:coin.png"}]})";
  game.put("guide.json", doc);
  game.put("coin.png", "old");
  auto v = guideView(&context);
  v->setProject(&game.session());
  v->frame(0);
  v->frame(0);
  game.put("hero.png", "new");
  game.put("coin.png", "new");
  v->frame(0);
  EXPECT_EQ(doneFlags(*v), "01");
}

// Both comparisons would hold by their numbers, as SCORE is 3 and a count is at least 0. The false
// result therefore comes from the game not running.
TEST(GuideModel, AValueConditionNeedsARunningGame) {
  capi_test::Game game;
  game.put("main.py", "SCORE = 3\n");
  GuideView v;
  v.setProject(&game.session());
  EXPECT_FALSE(v.testValue("main.SCORE>=0"));
  EXPECT_FALSE(v.testValue("count(Coin)>=0"));
}

TEST(GuideModel, TheProjectGuideComesAndGoesWithItsFile) {
  capi_test::Game game;
  game.put("guide.json", kTwoStepGuide);
  klu::FocusContext context;
  auto v = guideView(&context);
  v->setProject(&game.session());
  v->frame(0);
  EXPECT_EQ(v->title_, "Make a Coin");
  game.put("guide.json", R"({"steps":[]})");  // refused: the guide stays
  v->frame(0);
  EXPECT_EQ(v->title_, "Make a Coin");
  // Null bytes with length 0 remove the file. Unlike a refused document, a removed one brings back
  // the built-in guide on the next frame.
  klu_game_set_file(game.handle, "guide.json", nullptr, 0);
  v->frame(0);
  EXPECT_EQ(v->title_, "First Steps");
  EXPECT_EQ(v->steps.size(), 4u);
}

// Steps are stored by index from 0, so the first and third become [0,2]. The guide's name in the
// record decides whether it may be restored.
TEST(GuideModel, ProgressRoundTripsAndIgnoresOtherGuides) {
  GuideView v;
  v.done = {true, false, true, false};
  v.current = 2;
  const std::string record = v.progressJson();
  EXPECT_EQ(record, R"({"current":2,"done":[0,2],"guide":"first-steps"})");
  GuideView w;
  w.restoreProgress(record.data(), int(record.size()));
  EXPECT_EQ(doneFlags(w), "1010");
  EXPECT_EQ(w.current, 2u);
  // The name does not match the guide on show, so the whole record is dropped, its current step
  // included.
  const std::string other = R"({"current":1,"done":[1],"guide":"make-a-coin"})";
  w.restoreProgress(other.data(), int(other.size()));
  EXPECT_EQ(doneFlags(w), "1010");
  // Without a guide name the record applies to whatever guide is shown. It replaces the old flags:
  // 3 is kept, 1.5 is cut to 1, and 7, -1 and "x" are skipped, which gives "0101". Step 9 does not
  // exist, so the current step falls back to 0.
  const std::string anyGuide = R"({"current":9,"done":[3,7,-1,"x",1.5]})";
  w.restoreProgress(anyGuide.data(), int(anyGuide.size()));
  EXPECT_EQ(doneFlags(w), "0101");
  EXPECT_EQ(w.current, 0u);
  // Null data and broken JSON leave the flags from the record before in place.
  w.restoreProgress(nullptr, 0);
  w.restoreProgress("{", 1);
  EXPECT_EQ(doneFlags(w), "0101");
}

// The index counts from 0, so starting at 2 marks steps 0 and 1, leaves 2 open and keeps the mark
// on 3. With four steps, 4 is out of range and changes nothing.
TEST(GuideModel, StartAtMarksTheEarlierStepsAndKeepsLaterOnes) {
  GuideView v;
  v.done[3] = true;
  v.startAt(2);
  EXPECT_EQ(doneFlags(v), "1101");
  EXPECT_EQ(v.current, 2u);
  v.startAt(4);
  EXPECT_EQ(v.current, 2u);
}

TEST(GuideModel, TheSummaryLinksTheFirstOpenStepOrCountsThemAll) {
  GuideView v;
  // Two steps are open, but only the first is linked. Its index is 1, shown as step 2 because the
  // text and anchors count from 1.
  v.done = {true, false, false, true};
  EXPECT_EQ(v.summaryText(), "[Step 2](#step-2) is still open.");
  v.done.assign(4, true);
  EXPECT_EQ(v.summaryText(), "You did all 4 steps.");
  // The guide's own "next" text follows the count once all steps are done. The built-in guide's
  // summary above ends at the count.
  ASSERT_TRUE(v.readGuide(kTwoStepGuide, int(std::strlen(kTwoStepGuide))));
  v.done.assign(2, true);
  EXPECT_EQ(v.summaryText(), "You did all 2 steps. Try a second coin.");
}

// The left side keeps its trailing blank, as in "count(Coin) ", while blanks before the number are
// skipped. Text without an operator is all left side, and a missing number reads as 0.
TEST(GuideConditions, SplitAndCompare) {
  struct Case {
    const char* text;
    const char* left;
    const char* op;
    double number;
  } cases[] = {
      {"SPEED>=4", "SPEED", ">=", 4},    {"count(Coin) >3", "count(Coin) ", ">", 3},
      {"hero.x<  -2.5", "hero.x", "<", -2.5}, {"SCORE", "SCORE", "", 0},
      {"a!=", "a", "!=", 0},              {"b=7", "b", "=", 7},
      {"c!7", "c", "!", 7},
  };
  for (const Case& c : cases) {
    std::string left, op;
    // Starting from -1 shows that the call itself writes the 0 for "SCORE" and "a!=".
    double number = -1;
    klu::splitComparison(c.text, left, op, number);
    EXPECT_EQ(left, c.left) << c.text;
    EXPECT_EQ(op, c.op) << c.text;
    EXPECT_DOUBLE_EQ(number, c.number) << c.text;
  }
  EXPECT_TRUE(klu::compareNumbers(4, ">=", 4));
  EXPECT_FALSE(klu::compareNumbers(4, ">", 4));
  EXPECT_TRUE(klu::compareNumbers(3, "=", 3));
  EXPECT_TRUE(klu::compareNumbers(3, "==", 3));
  EXPECT_TRUE(klu::compareNumbers(2, "!=", 3));
  EXPECT_TRUE(klu::compareNumbers(2, "<=", 3));
  // The splitter can return a lone "!" or no operator at all. Neither comparison ever holds, not
  // even for 2 and 2.
  EXPECT_FALSE(klu::compareNumbers(2, "!", 3));
  EXPECT_FALSE(klu::compareNumbers(2, "", 2));
}

TEST(GuideConditions, ModulesGlobalsAndAssignedValues) {
  std::string module, global;
  // The part before the dot names the module's file, and a bare name belongs to main.py.
  klu::moduleForGlobal("level.GRAVITY", module, global);
  EXPECT_EQ(module, "level.py");
  EXPECT_EQ(global, "GRAVITY");
  klu::moduleForGlobal("SPEED", module, global);
  EXPECT_EQ(module, "main.py");
  EXPECT_EQ(global, "SPEED");
  // The first assignment wins and blanks are dropped, so respacing a value does not make it look
  // changed.
  EXPECT_EQ(klu::assignedValueText("SPEED = 2 +  3\nSPEED = 9\n", "SPEED"), "2+3");
  // The indented SPEED belongs to the function and is passed over, and the list that spans two
  // lines is joined into one value.
  EXPECT_EQ(klu::assignedValueText("def f():\n    SPEED = 1\nA = B = 2\nSPEED = [1,\n  2]\n", "SPEED"), "[1,2]");
  EXPECT_EQ(klu::assignedValueText("A = B = 2\n", "A"), "");
  EXPECT_EQ(klu::assignedValueText("SPEED = (\n", "SPEED"), "");  // a diagnostic
  EXPECT_EQ(klu::assignedValueText("", "SPEED"), "");
  EXPECT_EQ(klu::stripPyExtension("main.py"), "main");
  // A name that is nothing but the extension is kept, so the result is not empty.
  EXPECT_EQ(klu::stripPyExtension(".py"), ".py");
  EXPECT_EQ(klu::stripPyExtension("main"), "main");
}

TEST(GuideLayout, HeaderRowsAndButtons) {
  klu::FocusContext context;
  auto v = guideView(&context);
  const klu::Element* where = element(*v, "guide.where");
  ASSERT_NE(where, nullptr);
  // The label counts from 1 while the ids count from 0, so pressing "guide.step.1" below leads to
  // "STEP 2 OF 4".
  EXPECT_STREQ(v->elements.text(where->label), "GUIDE \xC2\xB7 STEP 1 OF 4");
  const klu::Element* previous = element(*v, "guide.previous");
  ASSERT_NE(previous, nullptr);
  EXPECT_TRUE(previous->flags & klu::kElementDisabled);
  const klu::Element* row = element(*v, "guide.step.1");
  ASSERT_NE(row, nullptr);
  EXPECT_FLOAT_EQ(row->rect.bottom - row->rect.top, 32);  // one line on the desktop
  EXPECT_EQ(element(*v, "guide.close"), nullptr);
  pressElement(*v, "guide.step.1");
  EXPECT_STREQ(v->elements.text(element(*v, "guide.where")->label), "GUIDE \xC2\xB7 STEP 2 OF 4");
  EXPECT_EQ(v->elements[uint32_t(v->elements.indexOf(klu::elementId("guide.step.1")))].flags & klu::kElementSelected,
            klu::kElementSelected);
  // On the last step the close button takes the place of next; before that it is not laid out at
  // all.
  pressElement(*v, "guide.step.3");
  EXPECT_NE(element(*v, "guide.close"), nullptr);
  EXPECT_EQ(element(*v, "guide.next"), nullptr);
}

TEST(GuideLayout, ANarrowViewPutsPreviousBelowNext) {
  klu::FocusContext context;
  auto v = guideView(&context, 150);
  const klu::Element* previous = element(*v, "guide.previous");
  const klu::Element* next = element(*v, "guide.next");
  ASSERT_NE(previous, nullptr);
  ASSERT_NE(next, nullptr);
  // Vertical positions grow downwards, so a top greater than the other's bottom means lower down
  // with no overlap.
  EXPECT_GT(previous->rect.top, next->rect.bottom);
}

TEST(GuideActions, NextTicksAStepWithoutConditionAndStepLinksMove) {
  klu::FocusContext context;
  const char* doc = R"({"steps":[{"title":"Look","text":"Back to [the start](#step-1)."},{"done":"run"},{"done":"run"}]})";
  auto v = guideView(&context);
  ASSERT_TRUE(v->readGuide(doc, int(std::strlen(doc))));
  // The guide was replaced directly, so a frame has to lay out its buttons before one can be
  // pressed.
  v->frame(0);
  pressElement(*v, "guide.next");
  EXPECT_EQ(doneFlags(*v), "100");
  EXPECT_EQ(v->current, 1u);
  pressElement(*v, "guide.next");  // a step with a condition only moves on
  EXPECT_EQ(doneFlags(*v), "100");
  EXPECT_EQ(v->current, 2u);
  pressElement(*v, "guide.previous");
  pressElement(*v, "guide.previous");
  EXPECT_EQ(v->current, 0u);
  // The step text's link to its own anchor leads to that step.
  v->current = 2;
  // Pressing the row lays out step 0 again, which fills linkTargets with the link from its text.
  pressElement(*v, "guide.step.0");
  ASSERT_FALSE(v->linkTargets.empty());
  EXPECT_EQ(v->linkTargets[0], "guide#step-1");
  // No frame follows this change, so linkTargets still holds step 0's link. Tag 0 picks that
  // entry, and its "step-1" leads to index 0.
  v->current = 2;
  klu::Element link{};
  link.command = 6;
  link.tag = 0;
  v->onAction(link, 1);
  EXPECT_EQ(v->current, 0u);
}

TEST(GuideActions, TheEndCardSaysWhereThePersonIs) {
  klu::FocusContext context;
  auto v = guideView(&context);
  v->done = {true, false, true, true};
  v->current = 3;
  // The flags and the current step were set directly, so the test has to ask for a new layout
  // itself.
  v->relayout = 1;
  v->frame(0);
  const klu::Element* heading = element(*v, "guide.done");
  ASSERT_NE(heading, nullptr);
  EXPECT_STREQ(v->elements.text(heading->label), "You reached the end.");
  // The second step is still open, so the card shows no icon; the radius grows above 0 once every
  // step is done.
  EXPECT_EQ(v->doneIconRadius, 0);
  v->done[1] = true;
  v->relayout = 1;
  v->frame(0);
  EXPECT_STREQ(v->elements.text(element(*v, "guide.done")->label), "Guide done");
  EXPECT_GT(v->doneIconRadius, 0);
}

TEST(GuideCInterface, ProgressOfAGuideViewOnly) {
  KLUView* guide = klu_view_create(72, nullptr);
  KLUView* help = klu_view_create(70, nullptr);
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(help, nullptr);
  char buffer[16] = "unchanged";
  // A view of another kind has no progress: the call returns 0 and empties the buffer instead of
  // leaving its old text.
  EXPECT_EQ(klu_view_guide_progress(help, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  const std::string record = R"({"current":1,"done":[0],"guide":"first-steps"})";
  klu_view_guide_set_progress(guide, record.data(), int(record.size()));
  // A null buffer asks for the length alone. It leaves out the closing zero byte, hence the extra
  // byte in the string below.
  const int length = klu_view_guide_progress(guide, nullptr, 0);
  ASSERT_EQ(length, int(record.size()));
  std::string back(size_t(length) + 1, '\0');
  EXPECT_EQ(klu_view_guide_progress(guide, back.data(), length + 1), length);
  back.resize(size_t(length));
  EXPECT_EQ(back, record);
  // Eight bytes hold seven characters and the closing zero. The full length still comes back, so a
  // caller can tell that the text was cut.
  EXPECT_EQ(klu_view_guide_progress(guide, buffer, 8), length);
  EXPECT_STREQ(buffer, "{\"curre");
  klu_view_destroy(guide);
  klu_view_destroy(help);
  EXPECT_EQ(klu_view_guide_progress(nullptr, nullptr, 0), 0);
}

}  // namespace
