// The change journal, the person's undo history, merges against the
// version an app read, Ask Before Changing's proposals and the activity
// lines, all through the JSON-RPC entry.
#include <gtest/gtest.h>

#include <string>

#include "project/app_settings/app_settings.h"
#include "project/assets/asset_registry.h"
#include "tests/ui/mcp/mcp_fixture.h"

namespace mcp_test {
namespace {

// Time in seconds, moved by hand and shared by the tests of this file. A test that depends on gaps
// between changes sets its own start; between calls the clock stands still.
double fakeNow = 1000;
double fakeClock() { return fakeNow; }

// Reads the file through the server before taking its version, so the version stands for text the
// app has read. The merge test changes the file after this and sends the older version on purpose.
std::string versionArg(McpHarness& h, const std::string& file) {
  h.call("read_file", "{\"file\":\"" + file + "\"}");
  return h.version(file);
}

TEST(McpJournal, AWriteIsOneUndoStepLabelledWithTheAppAndUndoRestoresTheBytes) {
  McpHarness h;
  putSampleProject(h);
  // The client name has to be sent before the write, because the undo label is made from it: "ai:"
  // and then "claude-code".
  h.send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"claude-code"}}})");
  const std::string before = h.text("main.py");
  const std::string v = versionArg(h, "main.py");
  // The text mixes "\r\n" with "\n" so that a write which evened out line endings would fail the
  // comparison below.
  const ToolAnswer a = h.call("write_file", R"({"file":"main.py","text":"SPEED = 3\r\n\ndef start():\n    pass\n","version":")" + v + "\"}");
  ASSERT_FALSE(a.isError) << a.result;
  EXPECT_EQ(h.text("main.py"), "SPEED = 3\r\n\ndef start():\n    pass\n");
  klu::game::AssetRegistry& registry = *h.session.assets();
  ASSERT_EQ(registry.undoGroupCount(), 1u);
  EXPECT_EQ(registry.undoLabels().back(), "ai:claude-code");
  ASSERT_TRUE(registry.undo());
  EXPECT_EQ(h.text("main.py"), before);
  // A new file made by the app goes away with undo.
  h.call("write_file", R"({"file":"enemy2.py","text":"X = 1\n"})");
  // "<absent>" is what the fixture's text() gives for a file that isn't in the project, so it is
  // the expected answer after the undo, not before.
  EXPECT_NE(h.text("enemy2.py"), "<absent>");
  ASSERT_TRUE(registry.undo());
  EXPECT_EQ(h.text("enemy2.py"), "<absent>");
}

TEST(McpJournal, ChangesWithinTwoMinutesJoinOneEntryAndARevertStandsAlone) {
  McpHarness h;
  putSampleProject(h);
  int changedCalls = 0;
  // Counts the notifications: three writes give three calls, although the first two share a
  // journal entry.
  h.server->changed = [&] { ++changedCalls; };
  h.server->groupingClock = fakeClock;
  fakeNow = 1000;
  h.call("write_file", R"({"file":"a.txt","text":"one\n"})");
  // b.txt comes 119 seconds after a.txt and joins its entry. c.txt comes another 120 seconds
  // later, at 1239, and opens a second one, so a gap of exactly two minutes is already too long.
  fakeNow += 119;
  h.call("write_file", R"({"file":"b.txt","text":"two\n"})");
  EXPECT_EQ(h.server->journal.size(), 1u);
  fakeNow += 120;
  h.call("write_file", R"({"file":"c.txt","text":"three\n"})");
  ASSERT_EQ(h.server->journal.size(), 2u);
  EXPECT_EQ(h.server->journal[0].title, "a.txt, b.txt");
  EXPECT_EQ(changedCalls, 3);
  // Taking back one file of two leaves "whole" false, and the revert is journaled as change 3.
  // b.txt was added by change 1, so reverting it removes the file.
  const ToolAnswer r = h.call("revert_change", R"({"change":1,"files":["b.txt"]})");
  EXPECT_EQ(r.result, R"({"reverted":1,"files":["b.txt"],"whole":false,"change":3})");
  EXPECT_EQ(h.text("b.txt"), "<absent>");
  EXPECT_EQ(h.text("a.txt"), "one\n");
  // One second after the revert would be close enough to join an ordinary entry; d.txt still gets
  // its own, which makes four.
  fakeNow += 1;
  h.call("write_file", R"({"file":"d.txt","text":"four\n"})");
  ASSERT_EQ(h.server->journal.size(), 4u);
  // "since" leaves out the change it names, so the list starts at 2. The revert points back with
  // "reverts", and its removed file has no line counts.
  const ToolAnswer list = h.call("list_changes", R"({"since":1})");
  EXPECT_EQ(list.result,
            R"({"changes":[{"change":2,"title":"c.txt","files":[{"file":"c.txt","what":"added","lines_added":1,"lines_removed":0}],"reverted":false},)"
            R"({"change":3,"title":"b.txt","files":[{"file":"b.txt","what":"removed"}],"reverted":false,"reverts":1},)"
            R"({"change":4,"title":"d.txt","files":[{"file":"d.txt","what":"added","lines_added":1,"lines_removed":0}],"reverted":false}],)"
            R"("ask_before_changing":false,"proposals":[]})");
  // A partly reverted entry still says "reverted":false and names the files already taken back in
  // "reverted_files".
  const ToolAnswer first = h.call("list_changes", "");
  EXPECT_NE(first.result.find(R"("reverted":false,"reverted_files":["b.txt"]})"), std::string::npos) << first.result;
  EXPECT_EQ(h.call("revert_change", R"({"change":1,"files":["b.txt"]})").result,
            R"({"refused":"b.txt of change 1 is reverted already"})");
  EXPECT_EQ(h.call("revert_change", R"({"change":1,"files":["gem.png"]})").result,
            R"({"refused":"change 1 didn't touch gem.png","fix":"its files: a.txt, b.txt"})");
  // The person edits a.txt: taking it back would lose their edit.
  h.put("a.txt", "mine\n");
  EXPECT_EQ(h.call("revert_change", R"({"change":1})").result,
            R"({"refused":"a.txt changed since change 1","fix":"read it and edit it back by hand"})");
  // With the bytes of change 1 back in place the revert goes through: what counts is the content
  // now, not whether someone touched the file in between.
  h.put("a.txt", "one\n");
  // Only a.txt was left to take back, so it is the only file named, yet "whole" is now true
  // because b.txt went earlier.
  EXPECT_EQ(h.call("revert_change", R"({"change":1})").result, R"({"reverted":1,"files":["a.txt"],"whole":true,"change":5})");
  EXPECT_EQ(h.call("revert_change", R"({"change":1})").result, R"({"refused":"change 1 is reverted already"})");
  EXPECT_EQ(h.call("revert_change", R"({"change":99})").result,
            R"({"refused":"no such change","fix":"list_changes says which there are"})");
}

TEST(McpJournal, ASettingsChangeIsTakenBackByItsInverse) {
  McpHarness h;
  putSampleProject(h);
  h.call("set_project_setting", R"({"key":"title","value":"Other"})");
  EXPECT_NE(h.text("settings.keltoproj").find("Other"), std::string::npos);
  EXPECT_EQ(h.call("list_changes", "").result.find(R"("files":[{"file":"settings.keltoproj","what":"changed"}])") != std::string::npos, true);
  EXPECT_EQ(h.call("revert_change", R"({"change":1})").result,
            R"({"reverted":1,"files":["settings.keltoproj"],"whole":true,"change":2})");
  // The title is read back through read_project, so the test holds to the setting's value and not
  // to the exact bytes of the settings file.
  EXPECT_NE(h.call("read_project", "").result.find(R"("title":"Sample")"), std::string::npos);
}

TEST(McpJournal, EditsAreBoundedPerCall) {
  McpHarness h;
  h.put("a.txt", "x");
  std::string edits = "[";
  // One edit over the limit of 1000. Replacing "x" with "x" would do no harm by itself, so the
  // number of edits is the only thing to refuse here.
  for (int i = 0; i < 1001; ++i) edits += std::string(i ? "," : "") + R"({"old":"x","new":"x"})";
  const ToolAnswer a = h.call("edit_file", R"({"file":"a.txt","edits":)" + edits + "]}", false);
  EXPECT_EQ(a.result, R"({"refused":"edits: at most 1000 in one call","fix":"edit_file again for the rest"})");
}

TEST(McpJournal, FilesOfAnEntryFoldTheirChanges) {
  McpHarness h;
  putSampleProject(h);
  h.server->groupingClock = fakeClock;
  // The clock doesn't move during the four writes, so they fall into one entry.
  fakeNow = 5000;
  h.call("write_file", R"({"file":"big_enemy.txt","text":"x\n"})");
  h.call("write_file", R"({"file":"enemy.txt","text":"y\n"})");
  h.call("write_file", R"({"file":"notes.md","text":"line one\nthree\n","version":")" + versionArg(h, "notes.md") + "\"}");
  // The JSON escape stands for a single byte, which is the "bytes":1 expected below; a png is
  // reported by size where text files get line counts.
  h.call("write_file", R"({"file":"hero.png","text":"\u0001","version":")" + versionArg(h, "hero.png") + "\"}");
  ASSERT_EQ(h.server->journal.size(), 1u);
  // The title names three of the four files. enemy.txt is left out of it but has its own line in
  // the list, so read the files from "files" and not from the title.
  EXPECT_EQ(h.server->journal[0].title, "big_enemy.txt, notes.md, hero.png");
  const ToolAnswer list = h.call("list_changes", "");
  EXPECT_NE(list.result.find(R"({"file":"enemy.txt","what":"added","lines_added":1,"lines_removed":0})"), std::string::npos);
  EXPECT_NE(list.result.find(R"({"file":"notes.md","what":"changed","lines_added":1,"lines_removed":1})"), std::string::npos);
  EXPECT_NE(list.result.find(R"({"file":"hero.png","what":"changed","bytes":1})"), std::string::npos) << list.result;
}

TEST(McpJournal, AWriteOnAnOlderVersionMergesOrRefusesOnTheSameLines) {
  McpHarness h;
  h.put("notes.md", "a\nb\nc\nd\n");
  const std::string v = versionArg(h, "notes.md");
  h.put("notes.md", "a\nb\nc\nD\n");  // the person's edit
  ToolAnswer a = h.call("write_file", R"({"file":"notes.md","text":"A\nb\nc\nd\n","version":")" + v + "\"}");
  EXPECT_NE(a.result.find(R"("changed":true,"created":false,"merged":true)"), std::string::npos) << a.result;
  EXPECT_EQ(h.text("notes.md"), "A\nb\nc\nD\n");
  h.put("notes.md", "a\nb\nc\nd\n");
  const std::string v2 = versionArg(h, "notes.md");
  h.put("notes.md", "a\nB\nc\nd\n");
  a = h.call("edit_file", R"({"file":"notes.md","version":")" + v2 + R"(","edits":[{"old":"b\n","new":"bee\n"}]})");
  EXPECT_EQ(a.result,
            R"J({"refused":"the person changed lines 2-2 of notes.md since you read it, where your change goes (their edit wins)","fix":"read_file again and make your change on what it has now"})J");
  // The refusal leaves the person's text whole; no part of the app's edit is written.
  EXPECT_EQ(h.text("notes.md"), "a\nB\nc\nd\n");
  // The same text again changes nothing and records nothing.
  const size_t entries = h.server->journal.size();
  a = h.call("write_file", R"({"file":"notes.md","text":"a\nB\nc\nd\n","version":")" + versionArg(h, "notes.md") + "\"}");
  EXPECT_NE(a.result.find(R"("changed":false)"), std::string::npos);
  EXPECT_EQ(h.server->journal.size(), entries);
}

TEST(McpJournal, AScriptThatDoesNotCheckNeverReachesTheProject) {
  McpHarness h;
  putSampleProject(h);
  const std::string before = h.text("main.py");
  // The script has a syntax error. The refusal has to come before anything is stored, so the file,
  // the journal and the undo history are each looked at afterwards.
  const ToolAnswer a = h.call("write_file", R"({"file":"main.py","text":"def start(:\n","version":")" + versionArg(h, "main.py") + "\"}");
  EXPECT_TRUE(a.isError);
  EXPECT_EQ(h.text("main.py"), before);
  EXPECT_TRUE(h.server->journal.empty());
  EXPECT_EQ(h.session.assets()->undoGroupCount(), 0u);
}

// Turns Ask Before Changing on for the test's duration. The setting belongs to the process and not
// to one harness, so TearDown has to switch it off again, or later tests would get proposals where
// they expect writes.
class AskFirst : public ::testing::Test {
 protected:
  void SetUp() override { klu::settings::set(klu::settings::kAiAskFirst, 1); }
  void TearDown() override { klu::settings::set(klu::settings::kAiAskFirst, 0); }
};

TEST_F(AskFirst, WritesWaitAsOneProposalAndThePersonsProjectStaysAsItWas) {
  McpHarness h;
  putSampleProject(h);
  const std::string before = h.text("notes.md");
  ToolAnswer a = h.call("write_file", R"({"file":"notes.md","text":"proposed\n","version":")" + h.version("notes.md") + "\"}");
  EXPECT_FALSE(a.isError);
  // The check stops at the opening words of the note, so the rest of its wording may change.
  EXPECT_NE(a.result.find(R"("merged":false,"check":[],"waiting":true,"proposal":1,"note":"Nothing changed in the project yet: )"),
            std::string::npos)
      << a.result;
  // Three places must stay untouched while a proposal waits: the file, the journal and the undo
  // history.
  EXPECT_EQ(h.text("notes.md"), before);
  EXPECT_TRUE(h.server->journal.empty());
  EXPECT_EQ(h.session.assets()->undoGroupCount(), 0u);
  // The app reads its own proposed text back, although the person's project still has the old one,
  // so it can go on working from what it wrote.
  EXPECT_NE(h.call("read_file", R"({"file":"notes.md"})").result.find("proposed"), std::string::npos);
  // Further writes join the proposal that is already waiting, as does the settings change after
  // it: one number for the person to decide on.
  a = h.call("write_file", R"({"file":"new.txt","text":"n\n"})");
  EXPECT_NE(a.result.find(R"("proposal":1)"), std::string::npos);
  a = h.call("set_project_setting", R"({"key":"title","value":"Proposed"})");
  EXPECT_NE(a.result.find(R"("waiting":true)"), std::string::npos) << a.result;
  EXPECT_EQ(h.text("settings.keltoproj").find("Proposed"), std::string::npos);
  EXPECT_EQ(h.call("revert_change", R"({"change":1})").result,
            R"({"refused":"the person has Ask Before Changing the Project on: a revert would change the project","fix":"write the files back as they were (that waits as a proposal), or ask the person to revert it in Kelto"})");
  // The person edits a file the proposal touched, and one it did not, and deletes another.
  h.put("notes.md", "theirs\n");
  h.put("enemy.py", "def spawn():\n    return 2\n");
  // Null bytes with size 0 delete the file, and read_file is expected to fail for it below.
  h.session.putFile("hero.png", nullptr, 0);
  const ToolAnswer list = h.call("list_changes", "");
  // Only notes.md makes the proposal stale. enemy.py and hero.png changed too, but the proposal
  // doesn't touch them.
  EXPECT_NE(list.result.find(R"("ask_before_changing":true,"proposals":[{"proposal":1,"title":"notes.md, new.txt, settings.keltoproj","files":["notes.md","new.txt","settings.keltoproj"],"state":"waiting","stale":"notes.md changed since: the person can only reject it"}])"),
            std::string::npos)
      << list.result;
  // For files outside the proposal the app sees the person's latest state, the deletion included;
  // for notes.md, which the proposal touched, it still sees its own text.
  EXPECT_NE(h.call("read_file", R"({"file":"enemy.py"})").result.find("return 2"), std::string::npos);
  EXPECT_NE(h.call("read_file", R"({"file":"notes.md"})").result.find("proposed"), std::string::npos);
  EXPECT_TRUE(h.call("read_file", R"({"file":"hero.png"})").isError);
  // A refused write carries no waiting members and joins nothing.
  a = h.call("write_file", R"({"file":"bad.py","text":"def f(:\n"})");
  EXPECT_TRUE(a.isError);
  EXPECT_EQ(a.result.find("waiting"), std::string::npos);
  EXPECT_EQ(h.server->proposals.size(), 1u);
  // Change 0 on an activity line means that the call made no journal entry.
  EXPECT_EQ(h.server->activity.back().change, 0u);
  EXPECT_EQ(checkWithPython(h.exchanges, h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})")), "");
}

// The person's answer, as the assistant pane's host gives it: an accepted
// proposal lands in the person's project as a journal entry of its own,
// which list_changes names; a rejected one leaves the project as it was;
// a stale one can only be rejected.
TEST_F(AskFirst, ThePersonAcceptsOrRejectsTheWaitingProposal) {
  McpHarness h;
  putSampleProject(h);
  h.server->groupingClock = fakeClock;
  h.call("write_file", R"({"file":"new.txt","text":"n\n"})");
  h.call("write_file", R"({"file":"notes.md","text":"proposed\n","version":")" + h.version("notes.md") + "\"}");
  std::string reason;
  // Proposals are numbered from 1, so 2 doesn't exist yet. The second argument is the answer: true
  // accepts, false rejects.
  EXPECT_FALSE(h.server->decideProposal(2, true, &reason));
  EXPECT_EQ(reason, "proposal 2 isn't waiting");
  ASSERT_TRUE(h.server->decideProposal(1, true, &reason)) << reason;
  EXPECT_EQ(h.text("new.txt"), "n\n");
  EXPECT_EQ(h.text("notes.md"), "proposed\n");
  EXPECT_EQ(h.session.assets()->undoGroupCount(), 1u) << "one step of the person's undo";
  ToolAnswer list = h.call("list_changes", "");
  // The accepted proposal stays in the list with its new state and the number of the journal entry
  // it became.
  EXPECT_NE(list.result.find(R"("proposals":[{"proposal":1,"title":"new.txt, notes.md","files":["new.txt","notes.md"],"state":"accepted","change":1}])"),
            std::string::npos)
      << list.result;
  EXPECT_NE(list.result.find(R"({"change":1,"title":"new.txt, notes.md")"), std::string::npos) << list.result;
  // The app's next write is a new proposal; the person rejects it and nothing changes.
  h.call("write_file", R"({"file":"notes.md","text":"again\n","version":")" + h.version("notes.md") + "\"}");
  // Proposal 1 was accepted above and can't be decided a second time; the new write waits as
  // number 2.
  EXPECT_FALSE(h.server->decideProposal(1, true, &reason));
  ASSERT_TRUE(h.server->decideProposal(2, false, &reason));
  EXPECT_EQ(h.text("notes.md"), "proposed\n");
  EXPECT_NE(h.call("read_file", R"({"file":"notes.md"})").result.find("proposed"), std::string::npos)
      << "the copy drops the rejected content";
  // A proposal whose file the person changed since can't be accepted.
  h.call("write_file", R"({"file":"notes.md","text":"third\n","version":")" + h.version("notes.md") + "\"}");
  h.put("notes.md", "theirs\n");
  // The failed accept writes nothing over the person's text and leaves the proposal waiting, which
  // is why the rejection at the end still succeeds.
  EXPECT_FALSE(h.server->decideProposal(3, true, &reason));
  EXPECT_EQ(reason, "notes.md changed since: the proposal can only be rejected");
  EXPECT_EQ(h.text("notes.md"), "theirs\n");
  EXPECT_TRUE(h.server->decideProposal(3, false, &reason));
}

TEST(McpJournal, WithoutAskingNoCopyIsMade) {
  McpHarness h;
  putSampleProject(h);
  h.call("write_file", R"({"file":"n.txt","text":"x"})");
  // The separate copy serves proposals only. With asking off the write goes straight to the
  // project and no copy exists even afterwards.
  EXPECT_FALSE(h.server->proposalCopy);
  EXPECT_EQ(h.text("n.txt"), "x");
}

TEST(McpActivity, EachCallLeavesOneLineInThePersonsWords) {
  McpHarness h;
  putSampleProject(h);
  // The undefined name is the one problem that the "Checked: 1 problem" case counts.
  h.put("bad.py", "def f():\n    return nowhere\n");
  struct Case {
    const char* tool;
    std::string arguments;
    const char* text;
    bool refused;
    bool change;
  };
  // The cases run in this order on one project. main.py still checks clean after the refused write
  // to it, because that text was not stored. The revert's 2.9 is cut to 2 in the line. Some
  // refused calls keep the plain wording, as in "Added the mechanic zz", so the refused flag has
  // to be read along with the text.
  const Case cases[] = {
      {"read_file", R"({"file":"notes.md"})", "Read notes.md", false, false},
      {"write_file", R"({"file":"enemy2.py","text":"X = 1\n"})", "Changed enemy2.py", false, true},
      {"write_file", R"({"file":"main.py","text":"x"})", "Changed main.py: refused, nothing changed", true, false},
      {"create_file", R"({"kind":"sprite","name":"coin"})", "Made coin.png", false, true},
      {"create_file", R"({"kind":"nope"})", "Changed : refused, nothing changed", true, false},
      {"read_project", "", "Read the project", false, false},
      {"check", R"({"files":["bad.py"]})", "Checked: 1 problem", false, false},
      {"check", R"({"files":["main.py"]})", "Checked: no problems", false, false},
      {"check", R"({"files":["x.md"]})", "Checked: refused", true, false},
      {"interface", R"({"module":"enemy"})", "Read the interface of enemy", false, false},
      {"set_project_setting", R"({"key":"title","value":"T"})", "Changed Project Settings: title", false, true},
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":5})", "Changed the setting HEIGHT", false, true},
      {"read_storage", "", "Read the game\u2019s saved data", false, false},
      {"list_mechanics", "", "Read the mechanics", false, false},
      {"add_mechanic", R"({"id":"zz"})", "Added the mechanic zz", true, false},
      {"list_changes", "", "Read its changes", false, false},
      {"revert_change", R"({"change":2.9})", "Took back its change 2", true, false},
      {"read_console", "", "Used read_console", true, false},
      {"search", R"({"query":"x"})", "Read the help", false, false},
      {"capture_frame", "", "Looked at the game", true, false},
      {"add_pack", R"({"id":"p"})", "Added the pack p", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    h.call(c.tool, c.arguments, false);
    const klu::mcp::ActivityLine& line = h.server->activity.back();
    EXPECT_EQ(line.tool, c.tool);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.refused, c.refused);
    // The table says only whether there is a journal entry, not its number, so cases can be added
    // without renumbering.
    EXPECT_EQ(line.change != 0, c.change);
  }
  // Matching the number of cases shows that no call left two lines or none, and that putting files
  // into the project directly leaves none.
  EXPECT_EQ(h.server->activity.size(), std::size(cases));
  // A long name is cut to 399 bytes without splitting a character.
  h.call("read_file", "{\"file\":\"" + std::string(397, 'a') + "\xc3\xa9\"}");
  EXPECT_EQ(h.server->activity.back().text, "Read " + std::string(394, 'a'));
}

TEST(McpActivity, TheListKeepsAtMost200LinesDroppingTheOldest100AtOnce) {
  McpHarness h;
  // None of these files exist, and the failed reads still leave their lines. The 201st goes over
  // the limit and the oldest 100 are dropped together, so 101 remain, f101 to f201.
  for (int i = 1; i <= 201; ++i) h.call("read_file", "{\"file\":\"f" + std::to_string(i) + "\"}");
  ASSERT_EQ(h.server->activity.size(), 101u);
  EXPECT_EQ(h.server->activity.front().text, "Read f101");
  EXPECT_EQ(h.server->activity.back().text, "Read f201");
}

}  // namespace
}  // namespace mcp_test
