// The debugger panes over a fixture game run for 400 frames: the timeline
// scrubbed to kept frames shows their pictures, the outliner lists that
// frame's entities, the inspector that frame's components, the console the
// run's lines with repeats merged; and the run pane's placement, toolbar,
// input and cards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/world/world.h"
#include "project/app_settings/app_settings.h"
#include "project/session/picture/game_picture.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/debugger/console_view.h"
#include "ui/debugger/inspector_view.h"
#include "ui/debugger/outliner_view.h"
#include "ui/debugger/preview_view.h"
#include "ui/debugger/timeline_view.h"

namespace klu::test {
namespace {

const char* const kThin = "\xE2\x80\x89";

bool samePicture(const KLUGamePicture& a, const KLUGamePicture& b) {
  return a.frame == b.frame && a.commandCount == b.commandCount && a.batchCount == b.batchCount &&
         std::memcmp(a.commands, b.commands, sizeof(EngineDrawCommand) * a.commandCount) == 0 &&
         std::memcmp(a.batches, b.batches, sizeof(EngineDrawBatch) * a.batchCount) == 0 &&
         std::memcmp(a.view, b.view, sizeof a.view) == 0;
}


TEST(DebuggerPanes, TheTimelineScrubsToKeptFramesAndThePanesFollow) {
  WalkSession walk;
  game::Session& s = walk.session;
  uint32_t oldest = 0, newest = 0;
  s.keptRange(&oldest, &newest);
  ASSERT_EQ(oldest, 100u);
  ASSERT_EQ(newest, 399u);

  TimelineView timeline;
  OutlinerView outliner;
  InspectorView inspector;
  readyPane(timeline, &s, 600, 160);
  readyPane(outliner, &s, 320, 600);
  readyPane(inspector, &s, 320, 600);

  for (uint32_t target : {150u, 349u}) {
    SCOPED_TRACE(target);
    Rect t = timeline.trackRect();
    float x = t.left + (target - oldest) * (t.right - t.left) / float(newest - oldest);
    KLUEvent down = pointerEvent(0, x, (t.top + t.bottom) / 2), up = pointerEvent(2, x, (t.top + t.bottom) / 2);
    timeline.handleEvent(&down);
    timeline.handleEvent(&up);
    ASSERT_EQ(s.shownFrame(), target);
    EXPECT_EQ(s.runState(), 2);  // seeking pauses the game

    // The picture the shell gets is the kept frame's, byte for byte.
    game::GamePictureCopy kept;
    ASSERT_TRUE(s.renderFrame(target, &kept));
    const KLUGamePicture* shown = s.render();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(samePicture(*shown, kept.picture));

    // The timeline's header names the frame and the kept range.
    const KLUFrame* tf = timeline.frame(1);
    std::string header = texts(*tf);
    EXPECT_NE(header.find(groupDigits(target)), std::string::npos) << header;
    EXPECT_NE(header.find("of 100 \xE2\x80\x93 399"), std::string::npos) << header;

    // The outliner lists that frame's entities, the badge under the hero.
    outliner.frame(1);
    const World* world = s.keptWorld(target);
    ASSERT_NE(world, nullptr);
    std::vector<std::string> names;
    for (const OutlineRow& r : outliner.rows) names.push_back(r.name + "/" + std::to_string(r.depth));
    std::vector<std::string> expected = {"hero/0", "badge/1", "coin/0"};
    if (target > 200) expected.push_back("late/0");
    EXPECT_EQ(names, expected);
    ASSERT_EQ(outliner.rows.size(), world->liveCount());

    // Picking the hero's row selects it; the inspector shows it at that frame.
    ASSERT_NE(elementNamed(outliner, ("outliner.row." + std::to_string(outliner.rows[0].entity.bits())).c_str()),
              nullptr);
    clickNamed(outliner, ("outliner.row." + std::to_string(outliner.rows[0].entity.bits())).c_str());
    EXPECT_EQ(s.selected(), outliner.rows[0].entity.bits());
    inspector.frame(1);
    const Element* name = elementNamed(inspector, "inspector.name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(inspector.elements.text(name->label), "hero");
    std::string xText = std::to_string(target) + ".0, changed by +1.0";
    bool found = false;
    for (const Element& e : inspector.elements)
      if (std::string(inspector.elements.text(e.label)) == "x") {
        EXPECT_EQ(inspector.elements.text(e.valueText), xText);
        found = true;
      }
    EXPECT_TRUE(found);
    const Element* caption = elementNamed(inspector, "inspector.caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(std::string(inspector.elements.text(caption->label)).find(groupDigits(target)), std::string::npos);
  }
}

TEST(DebuggerPanes, TheConsoleShowsTheRunWithRepeatsMerged) {
  WalkSession walk;
  ConsoleView console;
  readyPane(console, &walk.session, 600, 400);
  const auto& runs = walk.session.runRecords();
  ASSERT_EQ(runs.size(), 1u);
  std::string shown = texts(*console.frame(1));
  EXPECT_NE(shown.find("Run 1 \xC2\xB7 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("running"), std::string::npos);
  // "tick" every frame, broken by "half" every 100 frames: each stretch is one
  // line with its repeat count as a badge.
  size_t badges = 0;
  for (const game::ConsoleLine& line : runs[0].lines) {
    if (line.repeatCount < 2) continue;
    ++badges;
    EXPECT_NE(shown.find("\xC3\x97" + std::to_string(line.repeatCount) + "\n"), std::string::npos) << shown;
  }
  EXPECT_EQ(badges, 5u);
  EXPECT_EQ(runs[0].lines.size(), 9u);
  EXPECT_NE(shown.find("half"), std::string::npos);
  EXPECT_NE(shown.find("main:15"), std::string::npos);
  // In a short pane it follows the end: the last line is in view, the first is not.
  ConsoleView shortPane;
  readyPane(shortPane, &walk.session, 600, 120);
  std::string tail = texts(*shortPane.frame(1));
  EXPECT_TRUE(shortPane.followEnd);
  EXPECT_GT(shortPane.scrollY, 0);
  EXPECT_NE(tail.find(groupDigits(runs[0].lines.back().firstFrame) + "\n"), std::string::npos) << tail;
  EXPECT_EQ(tail.find("Run 1"), std::string::npos) << tail;
  // Output filter keeps the printed lines; Problems hides them.
  console.filter = 2;
  console.relayout = 1;
  std::string problems = texts(*console.frame(2));
  EXPECT_EQ(problems.find("tick"), std::string::npos);
  const char* reason = nullptr;
  EXPECT_EQ(console.commandState("console.clear", &reason), 1);
  EXPECT_EQ(console.commandState("file.save", &reason), -1);
}

TEST(DebuggerPanes, GroupedDigits) {
  EXPECT_EQ(groupDigits(0), "0");
  EXPECT_EQ(groupDigits(999), "999");
  EXPECT_EQ(groupDigits(1204), std::string("1") + kThin + "204");
  EXPECT_EQ(groupDigits(12345), std::string("12") + kThin + "345");
  EXPECT_EQ(groupDigits(1234567), std::string("1") + kThin + "234" + kThin + "567");
}

}  // namespace
}  // namespace klu::test

namespace klu::test {
namespace {

// A line too long for a narrow Console ends in "…": its last number is never
// cut into another one ("fps 3" for "fps 30").
TEST(DebuggerPanes, TheConsoleShortensALongLineWithAnEllipsis) {
  WalkSession run(3, "def start():\n    print('frames per second this time round: 30')\n");
  ConsoleView console;
  readyPane(console, &run.session, 260, 300);
  const std::string shown = texts(*console.frame(1));
  EXPECT_EQ(shown.find("frames per second this time round: 30"), std::string::npos) << shown;
  EXPECT_NE(shown.find("frames per"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\xE2\x80\xA6\nmain:2"), std::string::npos) << "the shortened line ends in an ellipsis: " << shown;
  ConsoleView wide;
  readyPane(wide, &run.session, 900, 300);
  EXPECT_NE(texts(*wide.frame(1)).find("frames per second this time round: 30\n"), std::string::npos);
}

}  // namespace
}  // namespace klu::test
