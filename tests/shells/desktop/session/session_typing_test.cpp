// What a person types into a code pane stays there whatever else happens in
// the session: a console line of the running game, another file's change in
// the asset journal, a layout change, an autosave tick, an AI app's write of
// another file. Only a real change of the file on disk changes the pane, as
// one edit to undo when the pane is clean; with typing not yet saved, both
// versions stay and the person is told in one sentence.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/mcp/mcp_session_project.h"
#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/session/code_window_session.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

using test::canUndo;
using test::codeText;
using test::TypingProject;
constexpr const char* kMain = test::kTypingMain;

// One thing that can go on in the session between two of the person's keys. The test calls happen
// after "\n# A" is typed and before "B", so each callback starts from a pane that holds typing not
// yet saved.
struct Happening {
  const char* name;
  std::function<void(TypingProject&)> happen;
};

TEST(SessionTyping, NothingButThePersonsKeysChangesWhatTheCodePaneHolds) {
  const Happening happenings[] = {
      {"a console line of the running game",
       [](TypingProject& p) {
         // The run is started and then updated six times, a sixtieth of a second apart (p.now to
         // p.now + 5/60), before the session's own tick gets to see what the game did.
         klu_game_run(p.session->game);
         for (int frame = 0; frame < 6; ++frame) klu_game_update(p.session->game, p.now + frame / 60.0);
         p.tick();
       }},
      {"another file's change in the asset journal",
       [](TypingProject& p) {
         ASSERT_TRUE(klu_game_rename_asset(p.session->game, "notes.txt", "readme"));
         p.tick();
       }},
      {"a pane split",
       [](TypingProject& p) {
         ASSERT_TRUE(klu_chrome_run_command(p.session->workspace, "pane.split-right"));
         p.tick();
       }},
      {"an autosave tick",
       [](TypingProject& p) {
         p.session->autosaveTick(p.now + 10);
         p.tick();
       }},
      {"an AI app's write of another file",
       [](TypingProject& p) {
         // The order is that of a write from outside the pane: flush the editors, store the new
         // file, then announce it. Only other.py is named as changed, so nothing here gives the
         // session a reason to touch main.py.
         McpSessionProject mcp(*p.session);
         mcp.flushEditors();
         const std::string text = "SPEED = 2\n";
         klu_game_set_file(p.session->game, "other.py", reinterpret_cast<const uint8_t*>(text.data()),
                           int(text.size()));
         mcp.takeChangedFiles({"other.py"});
         p.tick();
       }},
  };
  for (const Happening& h : happenings) {
    SCOPED_TRACE(h.name);
    // Each happening gets a project of its own, so a game left running or a pane left split cannot
    // affect the next one.
    TypingProject p;
    ASSERT_TRUE(p.open());
    // This has to put the cursor at the end of kMain, because the text expected below is kMain
    // with the typing straight after it.
    klu_view_code_go_to(p.code, 3, 20);
    p.type("\n# A");
    h.happen(p);
    // The cursor is not moved again before this key. Had the pane been refilled meanwhile, "B"
    // could land at the file's start or replace something, and the comparison with "\n# AB" would
    // fail.
    p.type("B");
    EXPECT_EQ(codeText(p.code), std::string(kMain) + "\n# AB") << "no key lost, none at the file's start";
    EXPECT_TRUE(canUndo(p.code)) << "Edit > Undo stays";
    ASSERT_TRUE(p.session->saveNow());
    EXPECT_EQ(p.onDisk("main.py"), std::string(kMain) + "\n# AB");
  }
}

TEST(SessionTyping, AFileChangedOnDiskIsShownInACleanPaneAsOneEditToUndo) {
  TypingProject p;
  ASSERT_TRUE(p.open());
  // Nothing has been typed yet, so the pane is clean and the outside text may replace what it
  // shows. The next test types first and gets the other outcome.
  const std::string outside = std::string(kMain) + "# from the other window\n";
  p.writeOutside("main.py", outside);
  p.session->autosaveTick(p.now + 5);
  p.tick();
  EXPECT_EQ(codeText(p.code), outside);
  EXPECT_TRUE(canUndo(p.code)) << "the old text is one Undo away";
  EXPECT_EQ(p.headerNote(), "Changed on disk: its new text is shown");
  // Taking over the disk's text must leave the session unedited, or a change made elsewhere would
  // count as the person's own unsaved work.
  EXPECT_FALSE(p.session->edited) << "what the disk holds is nothing to save";
  // The cursor is not placed first, so where this line lands is left open. That is why the checks
  // below search for both lines instead of comparing the whole file.
  p.type("# mine\n");
  ASSERT_TRUE(p.session->saveNow());
  EXPECT_NE(p.onDisk("main.py").find("# from the other window\n"), std::string::npos);
  EXPECT_NE(p.onDisk("main.py").find("# mine\n"), std::string::npos);
  // The typing began from the text already on disk, so there is no second version to keep and no
  // copy beside main.py.
  EXPECT_FALSE(pathExists(p.folder() + "/main 2.py"));
}

TEST(SessionTyping, AFileChangedOnDiskUnderUnsavedTypingKeepsBothAndSaysSo) {
  TypingProject p;
  ASSERT_TRUE(p.open());
  ProjectKeeping keeping;
  std::vector<std::string> told;
  keeping.hooks.message = [&](NoteKind, const std::string& text) { told.push_back(text); };
  keeping.attach(p.session.get());
  klu_view_code_go_to(p.code, 3, 20);
  p.type("\n# mine");
  // The typing is flushed before the file changes on disk. This order makes it a conflict between
  // two versions, where a clean pane would just take the new text.
  p.session->flushEditors();
  const std::string outside = std::string(kMain) + "# theirs\n";
  p.writeOutside("main.py", outside);
  p.session->takeOutsideChanges(p.now + 5);
  EXPECT_EQ(codeText(p.code), std::string(kMain) + "\n# mine") << "the typing is never replaced";
  // A conflict does not make the save fail. The outside text keeps the name main.py, the typing
  // goes to "main 2.py", and the pane goes on showing the typing.
  ASSERT_TRUE(p.session->saveNow());
  EXPECT_EQ(p.onDisk("main.py"), outside);
  EXPECT_EQ(p.onDisk("main 2.py"), std::string(kMain) + "\n# mine");
  EXPECT_EQ(codeText(p.code), std::string(kMain) + "\n# mine");
  ASSERT_EQ(told.size(), 1u);
  // The whole sentence is compared, so any change of wording must be made here too. The escaped
  // bytes are the UTF-8 forms of the curly quotation marks.
  EXPECT_EQ(told[0],
            "Another program changed \xE2\x80\x9Cmain.py\xE2\x80\x9D, so your version is kept beside it as "
            "\xE2\x80\x9Cmain 2.py\xE2\x80\x9D, which its tab now shows, while the game goes on using "
            "\xE2\x80\x9Cmain.py\xE2\x80\x9D: open both to compare them, and delete the one you don't want in the "
            "Files pane (renaming yours to \xE2\x80\x9Cmain.py\xE2\x80\x9D to run it).");
}

}  // namespace
}  // namespace klshell
