// Two windows on one folder project, A and B, each with main.py in its code
// pane. When A saves, B shows A's main.py before B types (its header says it
// changed on disk); when B had typed first, B's save keeps A's main.py under
// its name and B's beside it, B's tab follows its own, and one sentence says
// so, with the way to compare them, to take either and which one the game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/session/session_keeping.h"
#include "tests/shells/desktop/session/code_window_session.h"

namespace klshell {
namespace {

using test::codeText;

struct TwoWindows {
  test::TypingProject a;
  test::CodeWindowSession b;
  ProjectKeeping keepingB;
  std::vector<std::string> toldB;

  bool open() {
    if (!a.open() || !b.openFolder(a.folder())) return false;
    keepingB.hooks.message = [this](NoteKind, const std::string& text) { toldB.push_back(text); };
    keepingB.attach(b.session.get());
    return true;
  }
  // A adds a line at the end of main.py and saves.
  bool aSaves(const std::string& line) {
    klu_view_code_go_to(a.code, 99, 0);
    a.type(line);
    // Another second on the disk's clock, as a person's pause between two windows gives.
    return a.session->saveNow() && setFileTimes(a.folder() + "/main.py", 2000000000);
  }
};

TEST(SessionTwoWindows, BShowsWhatASavedBeforeBTypesAndBothLinesAreSaved) {
  TwoWindows w;
  ASSERT_TRUE(w.open());
  ASSERT_TRUE(w.aSaves("# from A\n"));
  w.b.secondLater();
  EXPECT_EQ(codeText(w.b.code), std::string(test::kTypingMain) + "# from A\n") << "B shows main.py as it is on disk";
  EXPECT_EQ(w.b.headerNote(), "Changed on disk: its new text is shown");
  klu_view_code_go_to(w.b.code, 99, 0);
  w.b.type("# from B\n");
  ASSERT_TRUE(w.keepingB.keepProject());
  EXPECT_EQ(w.a.onDisk("main.py"), std::string(test::kTypingMain) + "# from A\n# from B\n");
  EXPECT_FALSE(pathExists(w.a.folder() + "/main 2.py"));
  EXPECT_EQ(w.b.tab(), "main");
  EXPECT_EQ(w.b.headerNote(), "") << "the note goes once B types";
  EXPECT_TRUE(w.toldB.empty());
}

TEST(SessionTwoWindows, WhenBTypedFirstBothVersionsStayAndBIsToldInOneSentence) {
  TwoWindows w;
  ASSERT_TRUE(w.open());
  klu_view_code_go_to(w.b.code, 99, 0);
  w.b.type("# from B\n");
  w.b.session->flushEditors();
  ASSERT_TRUE(w.aSaves("# from A\n"));
  w.b.session->takeOutsideChanges(w.b.now + 5);
  EXPECT_EQ(w.b.headerNote(), "Changed on disk by another program") << "told before B saves";
  EXPECT_EQ(codeText(w.b.code), std::string(test::kTypingMain) + "# from B\n") << "B's typing stays";
  ASSERT_TRUE(w.keepingB.keepProject());
  EXPECT_EQ(w.a.onDisk("main.py"), std::string(test::kTypingMain) + "# from A\n");
  EXPECT_EQ(w.a.onDisk("main 2.py"), std::string(test::kTypingMain) + "# from B\n");
  EXPECT_EQ(w.b.tab(), "main 2");
  EXPECT_EQ(w.b.headerNote(), "");
  ASSERT_EQ(w.toldB.size(), 1u);
  EXPECT_NE(w.toldB[0].find("your version is kept beside it as \xE2\x80\x9Cmain 2.py\xE2\x80\x9D"), std::string::npos);
  EXPECT_NE(w.toldB[0].find("the game goes on using \xE2\x80\x9Cmain.py\xE2\x80\x9D"), std::string::npos);
  ASSERT_TRUE(w.keepingB.keepProject());
  EXPECT_EQ(w.toldB.size(), 1u) << "told once";
}

}  // namespace
}  // namespace klshell
