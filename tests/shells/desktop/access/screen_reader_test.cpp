// A screen reader reads and drives the real kelto window: a session bus and
// Debian's accessibility bus of their own, kelto on a project under an X
// server of its own, and Debian's pyatspi acting as the screen reader
// (screen_reader.py). What it read and what happened is asserted here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "tests/shells/desktop/access/reader_desktop.h"

namespace klshell::test {
namespace {

std::vector<std::string> texts(const JsonValue* list) {
  std::vector<std::string> out;
  if (list != nullptr)
    for (const JsonValue& item : list->items) out.push_back(item.text);
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(ScreenReader, ReadsTheProjectWindowRunsTheGameAndHearsTheFocusMove) {
  ReaderDesktop desktop;
  ASSERT_EQ(desktop.start(), "");
  ChildResult reader = desktop.read("screen_reader.py");
  SCOPED_TRACE(reader.out + reader.err);
  ASSERT_EQ(reader.exitCode, 0);
  JsonValue report;
  ASSERT_TRUE(klu::parseJsonWhole(reader.out.data(), reader.out.size(), report));

  // The application holds the window, named as the desktop shows it.
  const JsonValue* frame = klu::jsonMember(report, "frame");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(klu::jsonString(*frame, "role", ""), "frame");
  EXPECT_EQ(klu::jsonString(*frame, "name", ""), "Project \xE2\x80\x94 Kelto");
  EXPECT_GT(klu::jsonNumber(report, "count", 0), 40);
  // The toolbar's buttons by name.
  const std::vector<std::string> toolbar = texts(klu::jsonMember(report, "toolbar"));
  for (const char* name : {"Run", "Project Settings", "Projects", "Minimize", "Close"})
    EXPECT_TRUE(contains(toolbar, name)) << name;
  // The code editor's text, its caret, and the caret moved by the screen reader.
  const JsonValue* code = klu::jsonMember(report, "code");
  ASSERT_NE(code, nullptr) << "no text of the code editor";
  EXPECT_EQ(klu::jsonString(*code, "text", ""), "SPEED = 1\n");
  EXPECT_EQ(klu::jsonNumber(*code, "caret", -1), 0);
  EXPECT_EQ(klu::jsonNumber(*code, "count", -1), 10);
  EXPECT_EQ(klu::jsonNumber(*code, "movedCaret", -1), 6);
  EXPECT_EQ(klu::jsonString(*code, "line", ""), "SPEED = 1\n");
  // What the person types is heard as typed.
  EXPECT_EQ(klu::jsonString(*code, "afterTyping", ""), "SPEED = 1\n ");
  const JsonValue* typed = klu::jsonMember(report, "typed");
  ASSERT_NE(typed, nullptr);
  ASSERT_EQ(typed->items.size(), 1u);
  EXPECT_EQ(klu::jsonString(typed->items[0], "type", ""), "object:text-changed:insert");
  EXPECT_EQ(klu::jsonNumber(typed->items[0], "detail1", -1), 10);
  EXPECT_EQ(klu::jsonString(typed->items[0], "text", ""), " ");
  // The files pane's rows.
  EXPECT_EQ(texts(klu::jsonMember(report, "files")), std::vector<std::string>{"main.py"});
  // The Run button's action starts the game: the button becomes Stop.
  EXPECT_EQ(texts(klu::jsonMember(report, "runActions")), std::vector<std::string>{"click"});
  EXPECT_EQ(klu::jsonNumber(report, "runDone", 0), 1);
  const std::vector<std::string> afterRun = texts(klu::jsonMember(report, "afterRun"));
  EXPECT_TRUE(contains(afterRun, "Stop"));
  EXPECT_FALSE(contains(afterRun, "Run"));
  bool renameHeard = false, childrenHeard = false;
  const JsonValue* runEvents = klu::jsonMember(report, "runEvents");
  ASSERT_NE(runEvents, nullptr);
  for (const JsonValue& e : runEvents->items) {
    const std::string type = klu::jsonString(e, "type", "");
    const std::string name = klu::jsonString(e, "name", "");
    if (type == "object:property-change:accessible-name" && name.find(" fps") != std::string::npos) renameHeard = true;
    if (type.rfind("object:children-changed", 0) == 0 && name == "Project Window") childrenHeard = true;
  }
  EXPECT_TRUE(childrenHeard) << "the screen reader hears the toolbar change as the game starts";
  EXPECT_TRUE(renameHeard) << "and the preview's frame counter move on";
  // F6 moves the keyboard to the menu bar: the screen reader hears the focus arrive there.
  const JsonValue* events = klu::jsonMember(report, "events");
  ASSERT_NE(events, nullptr);
  bool focusHeard = false, stateHeard = false;
  for (const JsonValue& e : events->items) {
    const std::string type = klu::jsonString(e, "type", "");
    if (type == "focus:" && klu::jsonString(e, "name", "") == "File") focusHeard = true;
    if (type == "object:state-changed:focused" && klu::jsonNumber(e, "detail1", 0) == 1) stateHeard = true;
  }
  EXPECT_TRUE(focusHeard);
  EXPECT_TRUE(stateHeard);
  const JsonValue* focused = klu::jsonMember(report, "focused");
  ASSERT_NE(focused, nullptr);
  ASSERT_EQ(focused->items.size(), 1u);
  EXPECT_EQ(klu::jsonString(focused->items[0], "role", ""), "menu item");
  EXPECT_EQ(klu::jsonString(focused->items[0], "name", ""), "File");
  // The workspaces are a choice the screen reader reads and makes.
  const JsonValue* workspaces = klu::jsonMember(report, "workspaces");
  ASSERT_NE(workspaces, nullptr) << "no choice of workspaces";
  EXPECT_EQ(texts(klu::jsonMember(*workspaces, "names")),
            (std::vector<std::string>{"Code", "Pixel Art", "Sound", "Debug"}));
  EXPECT_EQ(klu::jsonNumber(*workspaces, "chosen", 0), 1);
  EXPECT_EQ(klu::jsonString(*workspaces, "first", ""), "Code");
  EXPECT_EQ(klu::jsonNumber(*workspaces, "selectDone", 0), 1);
  EXPECT_EQ(texts(klu::jsonMember(*workspaces, "after")), std::vector<std::string>{"Pixel Art"});
  desktop.closeCleanly();
}

TEST(ScreenReader, ReadsTheCodeTextTheSheetsTheHomeCardsAndTheChosenStarter) {
  ReaderDesktop desktop;
  ASSERT_EQ(desktop.start(), "");
  ChildResult reader = desktop.read("sheets_reader.py", 40000);
  SCOPED_TRACE(reader.out + reader.err);
  ASSERT_EQ(reader.exitCode, 0);
  JsonValue report;
  ASSERT_TRUE(klu::parseJsonWhole(reader.out.data(), reader.out.size(), report));
  for (const char* state : {"enabled", "sensitive"})
    EXPECT_TRUE(contains(texts(klu::jsonMember(report, "application")), state)) << state;

  // Where the focus is, the code itself: an editable, multi-line text whose text a screen reader reads.
  const JsonValue* focused = klu::jsonMember(report, "focused");
  ASSERT_NE(focused, nullptr) << "nothing focused";
  EXPECT_EQ(klu::jsonString(*focused, "role", ""), "text");
  EXPECT_EQ(klu::jsonString(*focused, "id", ""), "code.text");
  const std::vector<std::string> states = texts(klu::jsonMember(*focused, "states"));
  for (const char* state : {"editable", "multi line", "focusable", "focused"}) EXPECT_TRUE(contains(states, state)) << state;
  EXPECT_EQ(klu::jsonString(*focused, "text", "<none>"), "SPEED = 1\n");

  // Project Settings: a dialog named by its title, its sections' headings and its explanations.
  EXPECT_EQ(klu::jsonNumber(report, "settingsPressed", 0), 1);
  const JsonValue* sheet = klu::jsonMember(report, "sheet");
  ASSERT_NE(sheet, nullptr) << "no dialog named Project Settings";
  EXPECT_TRUE(contains(texts(klu::jsonMember(*sheet, "states")), "modal"));
  const std::vector<std::string> headings = texts(klu::jsonMember(*sheet, "headings"));
  ASSERT_GE(headings.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(headings.begin(), headings.begin() + 5),
            (std::vector<std::string>{"General", "Origin", "Credits", "Player", "Display"}));
  const std::vector<std::string> prose = texts(klu::jsonMember(*sheet, "prose"));
  EXPECT_TRUE(contains(prose, "Every project runs on Kelto Script.")) << "the Player section's explanation";

  // The home's cards say what they are, and the arrow keys move between them and down to the next band.
  EXPECT_EQ(klu::jsonNumber(report, "homePressed", 0), 1);
  const JsonValue* cards = klu::jsonMember(report, "cards");
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(klu::jsonString(*cards, "Runner", ""), "one button");
  EXPECT_EQ(klu::jsonString(*cards, "Sprites & text", ""), "12 snippets");
  const std::vector<std::string> moves = texts(klu::jsonMember(report, "moves"));
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[0], "Platformer");
  EXPECT_EQ(moves[1], "Shooter");
  EXPECT_EQ(moves[2], "Platformer");
  EXPECT_EQ(moves[3], "Beetle Storm") << "down, the card of the band below nearest across";

  // New Project: the chosen starter is checked, the others are not.
  EXPECT_EQ(klu::jsonNumber(report, "newPressed", 0), 1);
  const JsonValue* starters = klu::jsonMember(report, "starters");
  ASSERT_NE(starters, nullptr);
  int chosen = 0;
  for (const JsonMember& member : starters->members) chosen += member.value.boolean ? 1 : 0;
  EXPECT_GT(starters->members.size(), 3u);
  EXPECT_EQ(chosen, 1);
  desktop.closeCleanly();
}

}  // namespace
}  // namespace klshell::test
