// The autosave tracker's timing and the session's drain of the workspace's
// events: commands for the shell answered after the panes were brought up to
// date, the game's own commands left to the workspace.
#include <gtest/gtest.h>

#include "shells/desktop/session/session_autosave.h"
#include "shells/desktop/session/session_project.h"
#include "project/file_sets/project_file_set.h"

namespace klshell {
namespace {

std::vector<uint8_t> fixturePackage() {
  auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  return klu::game::packageOf({{"settings.keltoproj", bytes("{}")}, {"main.py", bytes("x = 1\n")}});
}

TEST(SessionAutosave, SavesAfterAPauseOrAtMostEightSecondsAfterTheFirstEdit) {
  AutosaveTracker one;
  EXPECT_FALSE(one.due(100));
  one.changed(10.0);
  EXPECT_FALSE(one.due(10.4));
  EXPECT_TRUE(one.due(10.5));
  one.setPaused(true);
  EXPECT_FALSE(one.due(11));  // an editor is mid-stroke
  one.setPaused(false);
  const uint32_t g = one.begin();
  EXPECT_FALSE(one.due(11));  // a save is under way
  one.changed(11.2);          // an edit during the save stays unsaved
  one.saved(g);
  EXPECT_TRUE(one.dirty());
  EXPECT_TRUE(one.due(11.7));

  AutosaveTracker stream;
  for (double t = 0; t < 8.0; t += 0.3) {
    stream.changed(t);
    EXPECT_FALSE(stream.due(t + 0.01)) << t;
  }
  EXPECT_TRUE(stream.due(8.0));

  AutosaveTracker failing;
  failing.changed(0);
  failing.begin();
  failing.failed(1.0);
  EXPECT_FALSE(failing.due(5.9));
  EXPECT_TRUE(failing.due(6.0));
  EXPECT_EQ(failing.status(true), 2);
  EXPECT_EQ(failing.status(false), 1);
  failing.saved(failing.begin());
  EXPECT_EQ(failing.status(true), 0);
}

TEST(SessionAutosave, TheRevisionNeverWrapsOntoTheSavedOne) {
  AutosaveTracker t;
  for (int i = 0; i < 3; ++i) t.changed(0);
  t.saved(t.begin());
  EXPECT_FALSE(t.dirty());
  t.changed(1);
  EXPECT_TRUE(t.dirty());
}

TEST(SessionEvents, ShellCommandsReachTheWindowAndGameCommandsDoNot) {
  std::unique_ptr<ProjectSession> session = ProjectSession::open(fixturePackage(), "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  std::vector<std::string> commands;
  session->onCommand = [&](const std::string& id, int) { commands.push_back(id); };
  EXPECT_TRUE(session->runWorkspaceCommand("file.save"));
  EXPECT_TRUE(session->runWorkspaceCommand("run.run"));
  EXPECT_TRUE(session->runWorkspaceCommand("file.save-as"));
  EXPECT_EQ(commands, (std::vector<std::string>{"file.save", "file.save-as"}));
  EXPECT_FALSE(session->runWorkspaceCommand("no.such-command"));
  EXPECT_TRUE(session->commandArgument.empty());
}

TEST(SessionEvents, TheMainScriptOpensInAnEmptyMainPane) {
  std::unique_ptr<ProjectSession> session = ProjectSession::open(fixturePackage(), "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->projectId, "Game");  // no projectID: the name keys the preferences
  const std::map<int, std::string> tabs = session->layoutTabs();
  bool shown = false;
  for (const auto& [id, tab] : tabs) shown = shown || tab == "main";
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace klshell
