// The program's own self-test and render modes, run as a person runs them:
// the kelto binary as a child, its report read line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;
using test::readPicture;

// Every line but the last is a passed check; the last is the summary.
void expectAllPassed(const test::ChildResult& run, const std::string& summary) {
  // An ASSERT in here leaves only this function, so a caller that indexes the report has to check
  // its size again. Skipped checks are let through; a test that allows none must say so itself.
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_FALSE(lines.empty()) << run.err;
  // Comparing `i + 1` with the size, rather than `i` with the size less one, keeps the unsigned
  // arithmetic from wrapping.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind("skip  ", 0) != 0) {
      EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
    }
  }
  EXPECT_EQ(lines.back(), summary) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

// A copy of the program in the folder, away from the resources folder beside it; empty when it can't be made.
std::string programAlone(const klu::testing::TempDir& dir) {
  // ASSERT can't be used in a function that returns a value, so a failed read or write is reported
  // as an empty path, which the callers test.
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  if (!readWholeFile(test::keltoProgram(), program) ||
      !writeFileSafely(alone, program.data(), program.size(), nullptr, 0755))
    return std::string();
  return alone;
}

// The report is checked in three places: its first two lines by index, the navigation group by
// searching for its first line, and the What's New group by counting back from the end. Checks
// added between the groups therefore break nothing here.
TEST(SelfTestModes, TheAppSelfTestPassesAndLeavesItsCopies) {
  klu::testing::TempDir dir;
  const std::string path = dir.path() + "/out.kelto";
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app", path}, {{}, false, 120000});
  expectAllPassed(run, "PASS: 0 failures");
  const std::vector<std::string> lines = linesOf(run.out);
  // This guards the indexes below, since the helper's own ASSERT does not end this test.
  ASSERT_GE(lines.size(), 30u);
  EXPECT_EQ(lines[0], "ok   the Platformer starter copied: " + path);
  EXPECT_EQ(lines[1], "ok   opened");
  for (const char* left : {"/out.kelto", "/out-pixel.kelto", "/out-nav.kelto", "/selftest-prefs"})
    EXPECT_TRUE(pathExists(dir.path() + left)) << left;
  // The navigation group follows the pixel checks, in its order.
  const std::vector<std::string> navigation = {
      "ok   nav: the Platformer sample copied (main.py calls its mechanics, follow.py\xE2\x80\xA6; seven READMEs): " +
          dir.path() + "/out-nav.kelto",
      "ok   nav: opened",
      "ok   nav: main.py in the main code pane",
      "ok   nav: the code pane has the keyboard",
      "ok   nav: the sample's lines found",
      "ok   nav: Ctrl+click on `follow` opens follow.py at its top",
      "ok   nav: Ctrl+J on `follow.camera` goes to follow.py's def camera: line 5, want 5 (back 1, key taken 1, "
      "followed 1)",
      "ok   nav: Ctrl+Shift+O opens Jump to Symbol, typing filters, Enter goes to sliding: line 11, want 11",
      "ok   nav: Help \xE2\x80\xBA Read Me shows README.fr.md in a Help pane: README.fr.md readme:",
  };
  // The group is found by its first line, because the number of checks printed before it is not
  // fixed here.
  const auto first = std::find(lines.begin(), lines.end(), navigation[0]);
  ASSERT_NE(first, lines.end()) << run.out;
  // The rest of the report must be long enough for the whole group, or the loop below would read
  // past its end.
  ASSERT_GE(size_t(lines.end() - first), navigation.size());
  // The lines must follow each other without a gap, so a check slipped into the middle of the
  // group fails here.
  for (size_t i = 0; i < navigation.size(); ++i) EXPECT_EQ(first[long(i)], navigation[i]);
  // The What's New group closes the run, in its order, the news seen at this version.
  const std::vector<std::string> news = {
      "ok   What's New: the test's folders are not Documents/Kelto: " + dir.path() + "/whatsnew-library",
      "ok   What's New: a first launch is said so; Settings, a recent, a project, the first run done are not: 111111",
      "ok   What's New: after an update the first home shows the card, seen from then: 260700",
      "ok   What's New: the card's Every release on kelto.app opens the browser: https://kelto.app/news#26.7",
      "ok   What's New: Got It closes the card",
      "ok   What's New: a second launch in the same process waits for nothing",
      "ok   What's New: a project opens",
      "ok   What's New: no note over the project once seen",
      "ok   What's New: Help \xE2\x80\xBA What's New in Kelto opens the panel over the project",
      "ok   What's New: the panel's Every release on kelto.app opens the browser (KLU_CHROME_OPEN_URL): "
      "https://kelto.app/news#26.7",
  };
  // The one extra line is the summary. Without this check the subtraction below could wrap around.
  ASSERT_GE(lines.size(), news.size() + 1);
  // The group sits just before the summary. In a report of 80 lines its ten lines are 69 to 78,
  // counted from 0, and the summary is 79.
  for (size_t i = 0; i < news.size(); ++i) EXPECT_EQ(lines[lines.size() - news.size() - 1 + i], news[i]);
  // The helper above lets skipped checks through, so this adds that none was skipped in this run.
  for (const std::string& line : lines) EXPECT_NE(line.rfind("skip  ", 0), 0u) << line;
  EXPECT_TRUE(isDirectory(dir.path() + "/whatsnew-prefs"));
  EXPECT_TRUE(pathExists(dir.path() + "/whatsnew-library/whatsnew-project.kelto"));
}

// The report's lines of the home group, "home: " and what follows, in their order.
std::vector<std::string> homeLines(const std::string& out) {
  // The blank before "home: " follows the verdict, so passed and failed lines of the group are
  // both kept, in the order printed.
  std::vector<std::string> home;
  for (const std::string& line : linesOf(out))
    if (line.find(" home: ") != std::string::npos) home.push_back(line);
  return home;
}

// The group's lines are compared as one list, so a change in their order fails as well as a change
// in their words. Two lines whose details differ from run to run or are too long to pin are
// checked by their opening words and then taken out.
TEST(SelfTestModes, TheHomeGroupDrivesTheLibraryFromAFirstRunToAFolderProject) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out.kelto"}, {{}, false, 120000});
  expectAllPassed(run, "PASS: 0 failures");
  const std::vector<std::string> expected = {
      "ok   home: the test's folders are not Documents/Kelto: " + dir.path() + "/home-library",
      "ok   home: the first run is due (nothing in the folder, never run)",
      "ok   home: nothing to continue leads with Start from a game: StarterRunner",
      "ok   home: Play and read lists the bundled games",
      "ok   home: Play and read lists Games.json's games in its order: Games.json Platformer,Shooter, listed "
      "Platformer,Shooter",
      "ok   home: New Project opens the setup with the four starters",
      "ok   home: Create opens the project, unsaved, named as the setup said: My Game",
      "ok   home: nothing written into the folder yet",
      "ok   home: a card's place and a new project's free name are the catalogue's (C10): On This Computer, My Game",
      "ok   home: the unsaved project's title state is the catalogue's Not saved (C10): Not saved, My Game",
      "ok   home: Save\u2026 names it and writes it into the folder",
      "ok   home: as My Game.kelto, a recent: My Game",
      "ok   home: and reads back as the same project",
      "ok   home: a game opens unsaved under its title: Coin Climb",
      "ok   home: a snippet opens unsaved from its subject: Hello",
      "ok   home: Delete moves it out of the folder and the recents",
      "ok   home: Rename renames the file; the open project and the recents follow",
      "ok   home: its file gone, it stays listed, dimmed",
      "ok   home: Remove from Recents drops it",
      "ok   home: it opens, and saves back into its folder",
      "ok   home: the first run and its hint, once per install",
      "ok   home: nothing said that shouldn't be",
  };
  std::vector<std::string> got = homeLines(run.out);
  // Two lines carry details that are ids and file contents: their names are checked.
  ASSERT_EQ(got.size(), expected.size() + 2) << run.out;
  // This line follows the one about Create, at index 7 of the full group, before anything is
  // erased.
  const std::string id = "ok   home: with a projectID of its own, the starter's main.py in it: ";
  EXPECT_EQ(got[7].substr(0, id.size()), id);
  // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters, so the length is checked
  // without knowing the id.
  EXPECT_EQ(got[7].size(), id.size() + 36) << "a fresh GUID";
  const std::string stamp = "ok   home: its settings written back with this Kelto's stamp: {";
  EXPECT_EQ(got[21].substr(0, stamp.size()), stamp);
  // The higher index goes first. Erasing 7 first would move the line at 21 down to 20, and the
  // wrong one would be removed.
  got.erase(got.begin() + 21);
  got.erase(got.begin() + 7);
  EXPECT_EQ(got, expected);
  // The group comes before What's New, and leaves its files for a look.
  EXPECT_LT(run.out.find(" home: "), run.out.find(" What's New: "));
  // What is left on disk is checked against the report: the old name must be gone after the
  // rename, and the deleted game must lie in the test's trash, not in the library.
  const std::string library = dir.path() + "/home-library";
  EXPECT_TRUE(pathExists(library + "/Cave Jump.kelto"));
  EXPECT_TRUE(pathExists(library + "/Hello.kelto"));
  EXPECT_TRUE(pathExists(library + "/Folder Game/settings.keltoproj"));
  EXPECT_FALSE(pathExists(library + "/My Game.kelto")) << "renamed";
  EXPECT_TRUE(pathExists(dir.path() + "/home-trash/1 Coin Climb.kelto")) << "deleted into the test's trash";
  EXPECT_FALSE(pathExists(dir.path() + "/home-elsewhere/Bug Blaster.kelto"));
  // The edit has to be the first thing in main.py, so a match at position 0 is asked for.
  EXPECT_EQ(test::readText(library + "/Folder Game/main.py").rfind("# edited on Linux\n", 0), 0u);
}

// The check names stay English while the values after them are translated. The new project's name,
// the place on its card and its unsaved state must therefore come from the French texts.
TEST(SelfTestModes, InFrenchTheHomeGroupHoldsTheTranslatedPlaceNameAndState) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out.kelto"},
                                               {{"KELTO_LOCALE=fr"}, false, 120000});
  expectAllPassed(run, "PASS: 0 failures");
  const std::string out = run.out;
  EXPECT_NE(out.find("ok   home: Create opens the project, unsaved, named as the setup said: Mon jeu\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("(C10): Sur cet ordinateur, Mon jeu\n"), std::string::npos);
  EXPECT_NE(out.find("(C10): Non enregistr\u00e9, Mon jeu\n"), std::string::npos);
  EXPECT_TRUE(pathExists(dir.path() + "/home-library/Cave Jump.kelto"));
}

// The projects folder is set to the test's own folder, so the group's scratch folder lies inside
// it and has to be refused. The group then ends after one failed line, before any of its folders
// is made.
TEST(SelfTestModes, TheHomeGroupTouchesNothingInThePersonsProjectsFolder) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out.kelto"},
                                               {{"KELTO_LIBRARY_DIR=" + dir.path()}, false, 120000});
  EXPECT_EQ(run.exitCode, 1);
  // Only the home lines are compared, because other groups of the same run print theirs into this
  // output too.
  EXPECT_EQ(homeLines(run.out),
            std::vector<std::string>{"FAIL home: the test's folders are not Documents/Kelto: " + dir.path() +
                                     "/home-library"});
  for (const char* folder : {"/home-library", "/home-trash", "/home-prefs", "/home-elsewhere"})
    EXPECT_FALSE(pathExists(dir.path() + folder)) << folder;
}

// The copied program has no starter beside it. Comparing the whole output shows that the first
// failure ends the run, with no further checks and no summary.
TEST(SelfTestModes, WithoutAResourcesFolderTheAppSelfTestStopsAtItsFirstCheck) {
  klu::testing::TempDir dir;
  const std::string alone = programAlone(dir);
  ASSERT_FALSE(alone.empty());
  const std::string path = dir.path() + "/out.kelto";
  const test::ChildResult run = test::runChild({alone, "--selftest-app", path});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "FAIL the Platformer starter copied: " + path + "\n");
}

// The variable adds text to the report that is neither a check nor a summary, so this run is
// judged by its exit code and not by the line helper.
TEST(SelfTestModes, TheTreeVariableAddsTheTilemapPanesAccessibilityText) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out.kelto"},
                                               {{"KELTO_SELFTEST_TREE=1"}, false, 120000});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The search starts with a line break, so "pane" counts only at the start of a line; `at` is the
  // position of that break.
  const size_t at = run.out.find("\npane ");
  ASSERT_NE(at, std::string::npos) << run.out;
  // The document must begin the very next line. If the report were "\npane 3\ndocument", `at`
  // would be 0, the next line break 7 and the document 8, which is 7 + 1.
  EXPECT_EQ(run.out.find("document \"Tilemap\"", at), run.out.find('\n', at + 1) + 1);
  EXPECT_LT(at, run.out.find("ok   saved", at));
}

// Exit code 2 stands for a command line that names no usable mode, apart from 1, which a failed
// check gives. The message goes to the output like any other report line.
TEST(SelfTestModes, TheAppSelfTestWithoutItsPathIsNoMode) {
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-app"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "FAIL --selftest-app: not a mode this kelto has, or its arguments are missing\n");
}

// With --log the whole report goes to the file and nothing to the output, so the lines are read
// back from the file.
TEST(SelfTestModes, TheAppSelfTestReportsIntoTheLogFile) {
  klu::testing::TempDir dir;
  const std::string log = dir.path() + "/report.txt";
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-app", dir.path() + "/out", "--log", log}, {{}, false, 120000});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = linesOf(test::readText(log));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "PASS: 0 failures");
  // A path without an extension gets the suffix appended.
  EXPECT_TRUE(pathExists(dir.path() + "/out-pixel.kelto"));
}

// Each workspace gives one report line and one picture, and a PASS line closes the run. The
// pictures must equal their goldens exactly, so any change in the drawing needs new goldens.
TEST(SelfTestModes, TheAppRendersDrawEveryWorkspaceLikeTheWindow) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--app-renders", dir.path(), "--scale", "1"}, {{}, false, 180000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  EXPECT_EQ(lines[4].substr(0, 5), "PASS ");
  // The order matters: `names[i]` is matched with report line `i`, and the same word gives the
  // name of the picture and of its golden.
  const char* names[] = {"code", "pixel-art", "sound", "debug"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    const std::string file = dir.path() + "/app-" + names[i] + ".png";
    // The length is the 5 characters of "ok   ", the name, and the 12 of ": 1440 x 900". For
    // "code" that is 21 characters; what follows them is tested on the next line.
    EXPECT_EQ(lines[size_t(i)].substr(0, 5 + std::strlen(names[i]) + 12),
              std::string("ok   ") + names[i] + ": 1440 x 900");
    // The frame number is pinned because the golden shows the game as it stood at that frame; at
    // another frame the picture could differ.
    EXPECT_NE(lines[size_t(i)].find("game drawn (frame 89, state 1), " + file), std::string::npos) << lines[size_t(i)];
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // A picture that can't be read ends the test here, before its empty pixels reach the
    // comparison.
    ASSERT_TRUE(readPicture(file, pixels, &width, &height));
    test::expectPictureGoldenExactly(std::string("app_") + names[i] + ".png", pixels, width, height);
  }
}

// The renders go to one folder and the child's temporary files to another, so that what the run
// leaves behind can be told from what it was asked to make.
TEST(SelfTestModes, TheHomeRendersDrawTheFixtureLibraryLikeTheWindow) {
  klu::testing::TempDir dir;
  const std::string out = dir.path() + "/out", temp = dir.path() + "/temp/";
  // The folder must exist before the child starts, since TMPDIR points to it and the last check
  // looks inside it.
  ASSERT_TRUE(ensureFolder(temp));
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--home-renders", out, "--scale", "1"},
                                               {{"TMPDIR=" + temp}, false, 180000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[3].substr(0, 5), "PASS ");
  const char* names[] = {"home-light", "home-dark", "home-setup"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(lines[size_t(i)], std::string("ok   ") + names[i] + ".png: 1280 x 860");
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(readPicture(out + "/" + names[i] + ".png", pixels, &width, &height));
    // Adding 5 to the pointer skips "home-", so "home-light" is compared with
    // home_renders_light.png.
    test::expectPictureGoldenExactly(std::string("home_renders_") + (names[i] + 5) + ".png", pixels, width, height);
  }
  // The fixture lived in a folder of the run's own and went with it.
  std::error_code error;
  // `is_empty` returns false when it fails, so the test also fails if the temporary folder itself
  // has been removed.
  EXPECT_TRUE(std::filesystem::is_empty(temp, error)) << error.message();
}

// The mode opens a real window, so it needs a display. The server is declared first and lives to
// the end of the test, longer than the child that draws on it.
TEST(SelfTestModes, TheLiveWindowSelfTestDrivesAVisibleKitBoard) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir dir;
  const std::string log = dir.path() + "/live.txt";
  const test::ChildResult run = test::runChild(
      {test::keltoProgram(), "--selftest", "--capture-dir", dir.path(), "--tag", "t", "--log", log, "--no-audio"},
      {{x.displayVariable(), "SDL_VIDEODRIVER=x11"}, false, 120000});
  // The report is read from the log file, where --log sends it. It goes into the failure messages
  // as well, since the child's own output would say little.
  const std::string report = test::readText(log);
  EXPECT_EQ(run.exitCode, 0) << report << run.err;
  const std::vector<std::string> lines = linesOf(report);
  ASSERT_FALSE(lines.empty());
  // The passed lines are counted here and compared with the number in the closing line, so the
  // program's own count is not simply believed.
  int checks = 0;
  for (const std::string& line : lines) {
    // Lines of other kinds may appear between the checks; only a line that starts with FAIL is an
    // error.
    EXPECT_NE(line.substr(0, 4), "FAIL") << line;
    // This mode puts four blanks after "ok", one more than the other reports, hence the six
    // characters.
    if (line.substr(0, 6) == "ok    ") ++checks;
  }
  // A check of the desktop's title bar can't be made here and says so.
  EXPECT_EQ(lines.back(), "done  " + std::to_string(checks) + " checks, 0 failed");
  // The board's 24 checks and five pictures.
  EXPECT_EQ(checks, 29);
  // 700 / 1024 is 0.68359375, which is 0.683594 to six decimals.
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "ok    pen: pressure 700/1024 reaches the core  -- 0.683594") !=
              lines.end());
  for (const char* skipped : {"skip  title bar: "}) {
    // The skipped check must appear in the report, so that leaving it out in silence would fail
    // too.
    bool seen = false;
    for (const std::string& line : lines) seen = seen || line.rfind(skipped, 0) == 0;
    EXPECT_TRUE(seen) << skipped;
  }
  // The "t" in front of each name is the value given with --tag, and the folder is the one given
  // with --capture-dir.
  for (const char* file : {"/t-light.png", "/t-window-screen.png", "/t-field-open-screen.png", "/t-dark.png"})
    EXPECT_GT(fileSize(dir.path() + file), 1000) << file;
}

// The scale asked for is 0.25, but 0.5 is used: 1440 x 900 points become 720 x 450 pixels, where
// 0.25 would give 360 x 225.
TEST(SelfTestModes, TheRenderScaleIsHeldToHalfAPixelAPoint) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--app-renders", dir.path(), "--scale", "0.25"}, {{}, false, 180000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("ok   code: 720 x 450, ", 0), 0u) << lines[0];
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  // The size is read from the last of the four pictures too, so the limit is shown to hold in the
  // file and not just in the report line.
  ASSERT_TRUE(readPicture(dir.path() + "/app-debug.png", pixels, &width, &height));
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 450);
}

// The file has the right extension but no archive inside, so it is the opening that fails, not the
// search for the file. The mode is run twice, first without and then with a display handed to it.
TEST(SelfTestModes, TheAppRendersStopAtAProjectThatDoesNotOpen) {
  klu::testing::TempDir dir;
  const std::string bad = dir.write("not-a-project.kelto", "no archive");
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--app-renders", dir.path() + "/out", bad, "--scale", "1"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "FAIL cannot open the project\n");
  // The run ends before the first picture, so no half-finished set of renders is left in the
  // folder.
  EXPECT_FALSE(pathExists(dir.path() + "/out/app-code.png"));
  // With a display there, the mode still ends with its line: no message box waits for a person.
  test::XServer x;
  // The second run proves nothing about message boxes unless the display really came up, so the
  // test stops if it did not.
  ASSERT_TRUE(x.ok());
  const test::ChildResult shown = test::runChild(
      {test::keltoProgram(), "--app-renders", dir.path() + "/out", bad, "--scale", "1"}, {{x.displayVariable()}, false, 30000});
  EXPECT_EQ(shown.exitCode, 1) << shown.err;
  EXPECT_EQ(shown.out, "FAIL cannot open the project\n");
}

// 52 checks and the summary make 53 lines, and the size is asserted before the index below is
// used.
TEST(SelfTestModes, ThePreviewSelfTestPassesInAHiddenWindow) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-preview", dir.path()}, {{}, false, 240000});
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 53u) << run.out << run.err;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
  // Only the start of the summary is compared, since what stands in its brackets is not pinned
  // here.
  EXPECT_EQ(lines.back().rfind("PASS: 52 checks, 0 failed (", 0), 0u) << lines.back();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(lines[6], "ok   cover.png after 90 frames, drawn by the window's renderer: 320 x 180, frame 100");
  for (const char* picture : {"/preview-running.png", "/cover-automatic.png", "/window-game.png", "/preview-home.png",
                              "/screenshot-vignette-off.png", "/screenshot-vignette-100.png"})
    EXPECT_GT(fileSize(dir.path() + picture), 100) << picture;
}


// The lines of an MCP self-test report that are checks (details may run over several lines).
std::vector<std::string> checkLines(const std::string& report) {
  // A detail that runs over several lines would upset a count of all lines, so only lines that
  // start with a verdict are kept. The summary starts with PASS and is left out, so the size
  // equals the number of checks with nothing to subtract.
  std::vector<std::string> checks;
  for (const std::string& line : linesOf(report))
    if (line.rfind("ok   ", 0) == 0 || line.rfind("FAIL ", 0) == 0) checks.push_back(line);
  return checks;
}

// The program starts itself again as a server and talks to it through pipes. The first and last
// checks are pinned to show that the second process was started and that it ended with 0.
TEST(SelfTestModes, TheMcpSelfTestDrivesTheProgramAgainOverPipes) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-mcp", dir.path() + "/mcp"}, {{}, false, 180000});
  const std::vector<std::string> checks = checkLines(run.out);
  for (const std::string& line : checks) EXPECT_EQ(line.substr(0, 5), "ok   ") << line;
  // The mechanics that ship are listed, platformer and upgrades among them.
  EXPECT_NE(run.out.find("\nok   list_mechanics lists the shipped mechanics"), std::string::npos) << run.out;
  // The summary is read from the unfiltered output, because `checks` does not hold it.
  EXPECT_EQ(linesOf(run.out).back(), "PASS 26 checks, 0 failed") << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(checks.front(), "ok   the .exe again as --mcp --project, through pipes");
  EXPECT_EQ(checks.back(), "ok   it ends, 0");
  EXPECT_TRUE(pathExists(dir.path() + "/mcp/Mcp.kelto"));
  // The file is compared to the last character, blank lines and final line break included, so a
  // change made through the server must leave the text around it as it was.
  EXPECT_EQ(test::readText(dir.path() + "/mcp/McpFolder/enemy.py"), "SPEED = 2\n\ndef step(x):\n    return x + SPEED\n");
}

// The target folder is filled with a stray file beforehand, because the mode is expected to empty
// it before it starts. That is also why the test uses a subfolder and not the temporary folder
// itself.
TEST(SelfTestModes, TheLiveMcpSelfTestDrivesAHiddenWindowsHostOverHttpAndTheBridge) {
  klu::testing::TempDir dir;
  const std::string folder = dir.path() + "/live";
  // Left by an earlier run: gone before the run.
  ASSERT_TRUE(ensureFolder(folder));
  dir.write("live/old.txt", "old");
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-mcp-live", folder}, {{}, false, 240000});
  const std::vector<std::string> checks = checkLines(run.out);
  for (const std::string& line : checks) EXPECT_EQ(line.substr(0, 5), "ok   ") << line;
  // Here 66 is the number of checks alone, the same as in the summary, since the helper has
  // dropped the PASS line.
  ASSERT_EQ(checks.size(), 66u) << run.out << run.err;
  EXPECT_EQ(linesOf(run.out).back(), "PASS 66 checks, 0 failed");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(checks[0], "ok   a launch that isn't interactive never listens (a self-test, a capture)");
  // The first 401 is part of the check's name and the second is the status that came back.
  EXPECT_EQ(checks[12], "ok   no token: 401: 401");
  EXPECT_EQ(checks.back(), "ok   the bridge ends when its stdin closes, 0");
  // The stray file must be gone while the endpoint file and the log of this run are there, so the
  // emptying came before the run and not after it.
  EXPECT_FALSE(pathExists(folder + "/old.txt"));
  EXPECT_TRUE(pathExists(folder + "/prefs/mcp-endpoint.json"));
  EXPECT_GT(fileSize(folder + "/mcp.log"), 0) << "the host and the bridge log into KELTO_MCP_LOG";
}

// The copy has no starters beside it, so the mode fails at its first step. The whole output is
// that one line, without a summary, and the exit code is 1.
TEST(SelfTestModes, WithoutTheStartersTheLiveMcpSelfTestSaysSoAndStops) {
  klu::testing::TempDir dir;
  const std::string alone = programAlone(dir);
  ASSERT_FALSE(alone.empty());
  const test::ChildResult run = test::runChild({alone, "--selftest-mcp-live", dir.path() + "/live"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "FAIL the starters copied to " + dir.path() + "/live\n");
}

}  // namespace
}  // namespace klshell
