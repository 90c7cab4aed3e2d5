// Finding a project's Read Me: the language variant first, ASCII case
// folded, only at the top of the project, and the C call's copy of the path.
#include "ui/help/readme_file.h"

#include <gtest/gtest.h>

#include "support/l10n/l10n.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/c_interface/game/klu_readme.h"

namespace {

// README.md serves as the English file, so "en" and an empty language add no variant of their own.
TEST(HelpReadme, CandidatesPutTheLanguageVariantFirst) {
  EXPECT_EQ(klu::readmeCandidates("fr"), (std::vector<std::string>{"README.fr.md", "README.md"}));
  EXPECT_EQ(klu::readmeCandidates("zh-Hans"), (std::vector<std::string>{"README.zh-Hans.md", "README.md"}));
  EXPECT_EQ(klu::readmeCandidates("en"), std::vector<std::string>{"README.md"});
  EXPECT_EQ(klu::readmeCandidates(""), std::vector<std::string>{"README.md"});
}

TEST(HelpReadme, FindsTopLevelFilesWithoutRegardToAsciiCase) {
  capi_test::Game g;
  EXPECT_EQ(klu::findReadme(g.handle, "fr"), "");
  g.put("docs/README.md", "# Nested\n");
  g.put("main.py", "");
  EXPECT_EQ(klu::findReadme(g.handle, "en"), "");  // a folder's Read Me never counts
  g.put("ReadMe.MD", "# Top\n");
  // The answer is the name as the project spells it, not the candidate that matched it.
  EXPECT_EQ(klu::findReadme(g.handle, "fr"), "ReadMe.MD");
  g.put("readme.FR.md", "# Haut\n");
  EXPECT_EQ(klu::findReadme(g.handle, "fr"), "readme.FR.md");
  // German has no variant here, so the search falls through to the plain file and doesn't take the
  // French one.
  EXPECT_EQ(klu::findReadme(g.handle, "de"), "ReadMe.MD");
  EXPECT_EQ(klu::findProjectFileNoCase(g.handle, "MAIN.PY"), "main.py");
  // The whole name must match; a beginning is not enough.
  EXPECT_EQ(klu::findProjectFileNoCase(g.handle, "main.p"), "");
  EXPECT_EQ(klu::findProjectFileNoCase(nullptr, "main.py"), "");
}

TEST(HelpReadme, CInterfaceCopiesThePathTerminated) {
  capi_test::Game g;
  // Filled with x so that a missing terminator would show in the next comparison.
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(klu_game_readme(g.handle, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  g.put("README.md", "Hi\n");
  // The result is the full length without the terminator, 9 for README.md, whatever the buffer
  // holds. A caller can thus ask with no buffer first and then make room for 10.
  EXPECT_EQ(klu_game_readme(g.handle, nullptr, 0), 9);
  // Seven bytes hold six characters and the terminator, which gives "README".
  EXPECT_EQ(klu_game_readme(g.handle, buffer, 7), 9);
  EXPECT_STREQ(buffer, "README");
  char whole[16];
  EXPECT_EQ(klu_game_readme(g.handle, whole, sizeof whole), 9);
  EXPECT_STREQ(whole, "README.md");
  EXPECT_EQ(klu_game_readme(nullptr, whole, sizeof whole), 0);
}

}  // namespace
