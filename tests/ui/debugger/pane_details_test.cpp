// The timeline's ticks, frame buttons and change lane; the outliner's filter,
// names and limits; the console's runs, filters and buttons; the
// inspector's empty state, shortening and tunes.
#include <gtest/gtest.h>

#include <string>

#include "engine/world/world.h"
#include "support/l10n/l10n.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/timeline_view.h"

namespace klu::test {
namespace {


// Drives the timeline, outliner, console and inspector panes over short scripted games and checks
// both what they show and what they do to the session. Most tests ready a pane at a fixed size,
// find its elements by name and click them or send events, then read the session. Elements and
// texts belong to the last layout, so a test calls v.frame() before it reads what a change made of
// them. Outliner rows are also built straight from a World, without a pane.
TEST(TimelinePane, TicksEveryFiftyFramesWithGroupedDigits) {
  // Frames count from 0, so 1501 of them make 1500 the newest, which is itself a tick.
  WalkSession walk(1501, "def update():\n    pass\n");
  TimelineView v;
  readyPane(v, &walk.session, 800, 160);
  std::string shown = texts(v.lastFrame());
  // The digits are grouped with a thin space, three bytes in UTF-8. Each literal is split after it
  // because the digits that follow would otherwise be read as part of the hex escape.
  for (const char* tick : {"1\xE2\x80\x89" "250", "1\xE2\x80\x89" "300", "1\xE2\x80\x89" "450", "1\xE2\x80\x89" "500"})
    EXPECT_NE(shown.find(std::string(tick) + "\n"), std::string::npos) << tick << "\n" << shown;
  // 1200 is a multiple of fifty too, so its absence shows that the track at this width starts
  // later.
  EXPECT_EQ(shown.find("1\xE2\x80\x89" "200\n"), std::string::npos);
  EXPECT_TRUE(elementNamed(v, "time.live")->flags & kElementDisabled);
}

TEST(TimelinePane, FrameButtonsStepPauseAndReturnToLive) {
  WalkSession walk(20, "def update():\n    pass\n");
  game::Session& s = walk.session;
  TimelineView v;
  readyPane(v, &s, 600, 160);
  // Previous Frame on a running game shows the frame before live, paused.
  clickNamed(v, "time.previous");
  // After 20 frames the newest is 19, so one back is 18.
  EXPECT_EQ(s.shownFrame(), 18u);
  EXPECT_EQ(s.runState(), 2);
  v.frame(1);
  EXPECT_FALSE(elementNamed(v, "time.live")->flags & kElementDisabled);
  // Next Frame just before the newest returns to live; at live it steps one frame.
  clickNamed(v, "time.next");
  // The step from 18 reaches 19, the newest, and the session goes to live instead of being held at
  // frame 19.
  EXPECT_EQ(s.shownFrame(), game::kLiveFrame);
  clickNamed(v, "time.next");
  EXPECT_EQ(s.currentFrame(), 20u);
  // A press 8 left of the track still scrubs, to the oldest frame.
  Rect t = v.trackRect();
  // The release is a copy of the press with another type, so both fall on the same point left of
  // the track. The position is held to the track's start, which gives frame 0.
  KLUEvent down = pointerEvent(0, t.left - 8, (t.top + t.bottom) / 2), up = down;
  up.type = 2;
  v.handleEvent(&down);
  v.handleEvent(&up);
  EXPECT_EQ(s.shownFrame(), 0u);
  clickNamed(v, "time.live");
  EXPECT_EQ(s.shownFrame(), game::kLiveFrame);
}

TEST(TimelinePane, TheChangeLaneFollowsTheFollowedValue) {
  WalkSession walk(40, "score = 0\nsame = 1\ndef update():\n    global score\n    if time.frame % 10 == 0:\n"
                       "        score += 1\n");
  game::Session& s = walk.session;
  TimelineView v;
  readyPane(v, &s, 700, 200);
  // The lane's buttons exist only while a value is followed.
  EXPECT_EQ(elementNamed(v, "time.lane.next-change"), nullptr);
  s.followValue("main.score");
  v.frame(1);
  ASSERT_NE(elementNamed(v, "time.lane.previous-change"), nullptr);
  EXPECT_TRUE(elementNamed(v, "time.lane.next-change")->flags & kElementDisabled);  // live: none after
  std::string shown = texts(v.lastFrame());
  EXPECT_NE(shown.find("main.score\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("changed on "), std::string::npos) << shown;
  clickNamed(v, "time.lane.previous-change");
  EXPECT_NE(s.shownFrame(), game::kLiveFrame);
  // A narrow pane takes the short summary.
  v.setSize(300, 200);
  // The summary is chosen during layout, so the new width shows only in the next frame.
  shown = texts(*v.frame(2));
  EXPECT_EQ(shown.find("changed on "), std::string::npos) << shown;
  v.setSize(700, 200);
  // "same" is assigned once and never again. The first assignment doesn't count as a change, so
  // there is nothing to go to on either side.
  s.followValue("main.same");
  shown = texts(*v.frame(3));
  EXPECT_NE(shown.find("No change in the frames kept"), std::string::npos) << shown;
  EXPECT_TRUE(elementNamed(v, "time.lane.previous-change")->flags & kElementDisabled);
  EXPECT_TRUE(elementNamed(v, "time.lane.next-change")->flags & kElementDisabled);
}

// Four entities in spawn order: "Player" on layer 2, "sword" attached under it, "Coin", and one
// without a name. The tests rely on this order for the row positions and for the name "entity 4".
World outlineWorld() {
  World w;
  Entity root = w.spawn(2);
  w.setName(root, "Player");
  Entity child = w.spawn(0);
  w.setName(child, "sword");
  w.attach(child, root);
  Entity other = w.spawn(0);
  w.setName(other, "Coin");
  w.spawn(1);  // unnamed
  return w;
}

TEST(OutlinerPane, TheFilterMatchesNamesCaseInsensitively) {
  World w = outlineWorld();
  std::vector<OutlineRow> rows;
  buildOutline(w, "", rows);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].name, "Player");
  EXPECT_EQ(rows[0].description, "layer 2");
  EXPECT_EQ(rows[1].name, "sword");
  EXPECT_EQ(rows[1].depth, 1);
  // An entity without a name is shown by its index, and indices start at 1, so the fourth spawned
  // reads "entity 4".
  EXPECT_EQ(rows[3].name, "entity 4");
  buildOutline(w, "SWO", rows);
  // buildOutline replaces what the vector held, so the same rows can be passed again.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].depth, 1);  // keeps its indent under a parent left out
  // The filter also matches the name made up for an unnamed entity.
  buildOutline(w, "entity 4", rows);
  EXPECT_EQ(rows.size(), 1u);
}

// A row names its entity's built-in components in the person's language.
TEST(OutlinerPane, ARowNamesItsComponentsInTheLanguage) {
  World w;
  Entity e = w.spawn(2);
  w.setText(e, TextComponent{}, "hi");
  std::vector<OutlineRow> rows;
  const std::pair<const char*, const char*> cases[] = {
      {"en", "layer 2 \xC2\xB7 text"}, {"fr", "calque 2 \xC2\xB7 texte"}, {"es", "capa 2 \xC2\xB7 texto"}};
  for (auto [code, description] : cases) {
    // The language isn't held by the world or the rows, so each case sets it and then builds the
    // rows again.
    l10n_set_language(unsigned(l10n_find_language(code)));
    buildOutline(w, "", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].description, description) << code;
  }
  // The setting outlives this test, and other tests compare English texts, so it is put back.
  l10n_set_language(0);
}

TEST(OutlinerPane, AtMostTwoThousandRows) {
  World w;
  for (int i = 0; i < 2500; ++i) w.spawn(0);
  std::vector<OutlineRow> rows;
  buildOutline(w, "", rows);
  // Of 2500 entities the limit's worth is kept. The first row is still index 1, so the list is cut
  // at its end.
  EXPECT_EQ(rows.size(), kOutlineRowLimit);
  EXPECT_EQ(rows.front().entity.index, 1u);
}

TEST(OutlinerPane, WithoutAGameAndWithAFilter) {
  OutlinerView v;
  readyPane(v, nullptr, 320, 400);
  EXPECT_NE(texts(v.lastFrame()).find("No game running"), std::string::npos);
  WalkSession walk(10);
  v.setProject(&walk.session);
  std::string shown = texts(*v.frame(1));
  // Ten frames counted from 0 end at frame 9.
  EXPECT_NE(shown.find("Frame 9 \xC2\xB7 3 entities"), std::string::npos) << shown;
  clickNamed(v, "outliner.filter");
  const KLUFrame* f = v.frame(2);
  ASSERT_NE(f->textInputRequest, 0u);
  // The answer carries the number the frame gave with its request. The last argument 0 accepts the
  // text, where the 2 below cancels.
  v.textInputDone(f->textInputRequest, "co", 0);
  EXPECT_NE(texts(*v.frame(3)).find("1 entity"), std::string::npos);
  v.onTextInput("zzz", 2);  // a cancel keeps the filter
  EXPECT_EQ(v.filter, "co");
}

TEST(ConsolePane, OlderRunsStartClosedWithTheirLineCounts) {
  game::Session s;
  s.putText("main.py", "def update():\n    if time.frame < 3:\n        print('frame', time.frame)\n");
  for (int run = 0; run < 3; ++run) {
    // Each start adds a run record and keeps the earlier ones, so the loop leaves three.
    s.start(0);
    for (int i = 0; i < 5; ++i) s.step();
  }
  ConsoleView v;
  readyPane(v, &s, 600, 400);
  ASSERT_EQ(s.runRecords().size(), 3u);
  std::string shown = texts(v.lastFrame());
  EXPECT_NE(shown.find("2 lines\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("restarted after"), std::string::npos) << shown;
  // Closing the newest run keeps it closed when a new run starts.
  std::string newest = "console.run." + std::to_string(s.runRecords().back().number);
  clickNamed(v, newest.c_str());
  EXPECT_FALSE(v.followEnd);
  s.start(0);
  s.step();
  v.frame(1);
  // The new start makes four records: index 2 is the run closed by hand and index 3 is the new
  // one, which starts open.
  EXPECT_TRUE(v.runClosed(uint32_t(s.runRecords().size() - 2)));
  EXPECT_FALSE(v.runClosed(uint32_t(s.runRecords().size() - 1)));
  // Clear Console from the pane menu.
  v.onMenuCommand(1);
  // Clearing drops the earlier runs but leaves one record.
  EXPECT_EQ(s.runRecords().size(), 1u);
}

TEST(ConsolePane, AProblemShowsItsChainAndButtons) {
  game::Session s;
  s.putText("main.py", "def boom():\n    return 1 / 0\ndef update():\n    if time.frame == 3:\n        boom()\n");
  s.start(0);
  for (int i = 0; i < 6; ++i) s.step();
  ConsoleView v;
  readyPane(v, &s, 600, 400);
  std::string shown = texts(v.lastFrame());
  std::string labels[3];
  v.filterLabels(labels);
  EXPECT_EQ(labels[2], "Problems " + std::to_string(s.runRecords()[0].errorCount));
  EXPECT_NE(shown.find(labels[2] + "\n"), std::string::npos) << shown;
  const game::ConsoleLine* problem = nullptr;
  uint32_t index = 0;
  // Stops at the first error line. Its index within run 0 is needed as well, because the ids of
  // its buttons end in run and line, as in "console.frame.0." and the index.
  for (uint32_t i = 0; i < s.runRecords()[0].lines.size() && !problem; ++i)
    if (s.runRecords()[0].lines[i].level == game::kLineError) problem = &s.runRecords()[0].lines[i], index = i;
  ASSERT_NE(problem, nullptr);
  std::string frameId = "console.frame.0." + std::to_string(index);
  ASSERT_NE(elementNamed(v, frameId.c_str()), nullptr);
  EXPECT_EQ(v.elements.text(elementNamed(v, frameId.c_str())->label), ConsoleView::showFrameText(problem->firstFrame));
  clickNamed(v, ("console.goto.0." + std::to_string(index)).c_str());
  const KLUFrame* asked = v.frame(1);
  EXPECT_NE(asked->sourceRequest, 0u);
  EXPECT_EQ(asked->sourceLine, problem->line - 1) << "0-based in the frame";
  clickNamed(v, frameId.c_str());
  // The Show Frame button moves the session to the frame where the problem first came up.
  EXPECT_EQ(s.shownFrame(), problem->firstFrame);
  // Narrow: the buttons stack and the filter becomes a drop-down.
  v.setSize(150, 400);
  // Following the end is turned off before scrolling, so that the next layout stays at the top,
  // where the problem's buttons are looked for.
  v.followEnd = false;
  v.scrollTo(0);
  v.frame(1);
  ASSERT_NE(elementNamed(v, "console.filter"), nullptr);
  const Element* go = elementNamed(v, ("console.goto.0." + std::to_string(index)).c_str());
  const Element* show = elementNamed(v, frameId.c_str());
  ASSERT_TRUE(go && show);
  // Stacked means that Show Frame starts lower than the go-to button, not beside it.
  EXPECT_GT(show->rect.top, go->rect.top);
  EXPECT_EQ(ConsoleView::showFrameText(1204), "Show Frame 1\xE2\x80\x89" "204");
}

TEST(ConsolePane, AnEmptySessionInvitesPrinting) {
  game::Session s;
  ConsoleView v;
  readyPane(v, &s, 600, 400);
  EXPECT_NE(texts(v.lastFrame()).find("What the game prints shows here, by frame."), std::string::npos);
  const char* reason = nullptr;
  // 0 means the command can't be used now, and the reason says why. This session was never
  // started, so there is nothing to clear.
  EXPECT_EQ(v.commandState("console.clear", &reason), 0);
  EXPECT_STREQ(reason, "The console is empty");
}

TEST(InspectorPane, NothingPickedAndTheMiddleCut) {
  InspectorView v;
  readyPane(v, nullptr, 320, 400);
  ASSERT_NE(elementNamed(v, "inspector.empty"), nullptr);
  // Without a session only one tab is offered.
  EXPECT_EQ(v.offeredTabs.size(), 1u);
  Painter p(nullptr, v.theme, v.measure, false);
  FontSpec font = 0;
  std::string longText(60, 'a');
  // The last five of the 60 letters become "bcdef", so the end differs from the start. A cut that
  // keeps both the first "a" and the final "f" must have taken its letters from the middle.
  longText.replace(55, 5, "bcdef");
  std::string cut = middleShortened(p, font, longText, 80);
  EXPECT_NE(cut.find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_EQ(cut.front(), 'a');
  EXPECT_EQ(cut.back(), 'f');
  // Text that fits the width comes back unchanged, without an ellipsis.
  EXPECT_EQ(middleShortened(p, font, "short", 500), "short");
}

TEST(InspectorPane, TunesAreSwitchesAndSlidersThatRewriteTheScript) {
  WalkSession walk(5, "SPEED: tune(0, 10) = 3  # Speed\nFLY: tune() = False\ndef update():\n    pass\n");
  game::Session& s = walk.session;
  InspectorView v;
  readyPane(v, &s, 360, 500);
  // The tune() lines are what bring in the third tab.
  ASSERT_EQ(v.offeredTabs, (std::vector<uint8_t>{kTabEntity, kTabValues, kTabMechanics}));
  clickNamed(v, "inspector.tab.mechanics");
  v.frame(1);
  const Element* speed = elementNamed(v, "inspector.tune.main.SPEED");
  ASSERT_NE(speed, nullptr);
  // The label comes from the comment after the value in the script, not from the name SPEED.
  EXPECT_STREQ(v.elements.text(speed->label), "Speed");
  // Copied, so the action doesn't work through a pointer into the elements while it changes the
  // script.
  Element step = *speed;
  v.onAction(step, 32);  // the increase action
  std::string text(s.fileBytes("main.py")->begin(), s.fileBytes("main.py")->end());
  // One increase moves the whole number from 3 to 4, and only the value after the equals sign is
  // rewritten.
  EXPECT_NE(text.find("SPEED: tune(0, 10) = 4"), std::string::npos) << text;
  v.frame(2);
  Element fly = *elementNamed(v, "inspector.tune.main.FLY");
  v.onAction(fly, 1);
  text.assign(s.fileBytes("main.py")->begin(), s.fileBytes("main.py")->end());
  // FLY has no range and holds a bool, so it is a switch, and its action turns False into True.
  EXPECT_NE(text.find("FLY: tune() = True"), std::string::npos) << text;
}

TEST(InspectorPane, ASliderDraggedWhilePausedRewritesTheScriptOnRelease) {
  WalkSession walk(5, "SPEED: tune(0, 10) = 3\ndef update():\n    pass\n");
  game::Session& s = walk.session;
  s.setPaused(true);
  InspectorView v;
  readyPane(v, &s, 360, 500);
  clickNamed(v, "inspector.tab.mechanics");
  v.frame(0);
  const Element* speed = elementNamed(v, "inspector.tune.main.SPEED");
  ASSERT_NE(speed, nullptr);
  // Events use pane coordinates, so the element's rectangle is first moved by the scroll position.
  Rect r = v.elements.screenRect(*speed, v.scrollY);
  float y = (r.top + r.bottom) / 2;
  // The drag ends at the slider's right edge, which stands for the top of the range, 10.
  KLUEvent down = pointerEvent(0, r.left + 9, y), drag = pointerEvent(1, r.right, y), up = pointerEvent(2, r.right, y);
  v.handleEvent(&down);
  v.handleEvent(&drag);
  EXPECT_EQ(v.tuneControl.current, 10);
  std::string text(s.fileBytes("main.py")->begin(), s.fileBytes("main.py")->end());
  EXPECT_NE(text.find("= 3"), std::string::npos);  // nothing written while dragging
  v.handleEvent(&up);
  text.assign(s.fileBytes("main.py")->begin(), s.fileBytes("main.py")->end());
  EXPECT_NE(text.find("SPEED: tune(0, 10) = 10"), std::string::npos) << text;
  // An empty name means that no tune is being dragged any more.
  EXPECT_TRUE(v.tuneControl.tuneName.empty());
  // A drag the pointer loses leaves the script as it was.
  v.frame(0);
  // Looked up again because the layout just made replaces the one the old pointer came from.
  speed = elementNamed(v, "inspector.tune.main.SPEED");
  ASSERT_NE(speed, nullptr);
  r = v.elements.screenRect(*speed, v.scrollY);
  down = pointerEvent(0, r.left + 9, y);
  KLUEvent lost = pointerEvent(11, r.left + 9, y);
  v.handleEvent(&down);
  v.handleEvent(&lost);
  text.assign(s.fileBytes("main.py")->begin(), s.fileBytes("main.py")->end());
  // The press lands near the low end, so a value written from it would not be 10.
  EXPECT_NE(text.find("= 10"), std::string::npos) << text;
}

}  // namespace
}  // namespace klu::test
