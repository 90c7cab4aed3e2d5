// The debugger's self-test and renders, run as a person runs them: the kelto
// binary as a child, its report read line by line, its pictures compared with
// the goldens; and the rig's small helpers and the deadline on their own.
#include <gtest/gtest.h>

#include "shells/desktop/selftest/inspector/mode_watchdog.h"
#include "shells/desktop/selftest/inspector/paused_debug_session.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;
using test::readPicture;

// Runs the debugger's self-test and its renders as child processes and compares their reports,
// exit codes and pictures with fixed expectations, then calls a few helpers directly in this
// process. Exit codes tell the outcomes apart: 0 when all passed, 1 when checks failed, 2 when the
// arguments make no mode, and 3 when the deadline struck. The child tests depend on the samples
// beside the built program, which is why a copy placed alone in a folder serves as the failing
// case.
TEST(InspectorSelfTest, ReadsTheMusicTheMapAndTheHeroOfPausedGames) {
  klu::testing::TempDir dir;
  // Neither "not" nor "yet" exists, so the run has to create two levels by itself.
  const std::string folder = dir.path() + "/not/yet";
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-inspector", folder, "--warp", "--scale", "2"});
  // The whole report is compared, order included: a check added, dropped or reworded in the
  // self-test fails here until this list follows. The values are the samples' own, so editing
  // Depths or the Platformer can change them too, for example the 44 tiles set in the 12 x 20 map.
  const std::vector<std::string> expected = {
      "ok   Arcade/Depths packaged (the bytes of Package as .kelto): 3 files",
      "ok   the Outliner lists its \"music\" entity",
      "ok   the Inspector has a Music section (a group for a reader): Entity, Music, Flags",
      "ok   name: the asset the script gave: \"depths\"",
      "ok   time: seconds into the track: 3.00 s",
      "ok   loop, finished, volume, pan: True False 1.00 0.00",
      "ok   beat and bar from the decoder (a module's beat is 24 ticks): beat 6, bar 1, phase 0.25, tempo 1.00",
      "ok   every channel's volume: 4 channels, channels[0] 1.00",
      "ok   and its Flags: 0",
      "ok   five frames back: the music's own values, the playhead at the live frame only: At the live frame only",
      "ok   the Platformer runs and pauses",
      "ok   the Outliner lists its \"level\" map",
      "ok   a click on the ground picks the map (no sprite there)",
      "ok   the Inspector has a GridMap section: Entity, GridMap, Flags",
      "ok   rows, columns, size, image: 12 x 20, (16, 16), ground",
      "ok   tiles set, wrap, active: 44 tiles",
      "ok   the cell clicked, its tile and its tag: cell (11, 10), tile (1, 0), tag 1",
      "ok   the Outliner lists \"hero\"; the Inspector follows it: hero",
      "ok   the Inspector has a Flags section: Entity, Body, Flags",
      "ok   depth 1 (a child of the level), visible, world_visible: 1 True True",
      "ok   its Body: tag 0, the mask's tags, size: 0 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
      "19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31) (12, 16)",
      "PASS: 0 failures",
  };
  EXPECT_EQ(linesOf(run.out), expected) << run.err;
  EXPECT_EQ(run.exitCode, 0);
  // The folder is made with its parents, and stays empty: every session lives in memory.
  EXPECT_TRUE(isDirectory(folder));
  // A file left behind by any of the sessions would show up in this listing.
  EXPECT_TRUE(listFolder(folder).empty());
}

TEST(InspectorSelfTest, WithoutTheSamplesBesideTheProgramEveryGroupSaysSoAndTheRunFails) {
  klu::testing::TempDir dir;
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  ASSERT_TRUE(readWholeFile(test::keltoProgram(), program));
  // The copy is written from bytes, so the mode 0755 has to be given for it to be executable.
  ASSERT_TRUE(writeFileSafely(alone, program.data(), program.size(), nullptr, 0755));
  const test::ChildResult run = test::runChild({alone, "--selftest-inspector", dir.path() + "/scratch"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // One group's failure does not stop the next, so the report goes on to the end. The Platformer
  // line is expected twice, and the total of 4 counts both.
  EXPECT_EQ(run.out,
            "FAIL Arcade/Depths packaged (the bytes of Package as .kelto): the folder is not there\n"
            "FAIL Depths runs and pauses\n"
            "FAIL the Platformer runs and pauses\n"
            "FAIL the Platformer runs and pauses\n"
            "FAIL: 4 failures\n");
}

TEST(InspectorSelfTest, WithoutItsFolderItIsNoMode) {
  for (const char* mode : {"--selftest-inspector", "--inspector-renders"}) {
    const test::ChildResult run = test::runChild({test::keltoProgram(), mode});
    // 2 sets a command line that names no usable mode apart from a run whose checks failed, which
    // ends with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, std::string("FAIL ") + mode + ": not a mode this kelto has, or its arguments are missing\n");
  }
}

TEST(InspectorRenders, DrawTheThreeScenesTheSelfTestReads) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--inspector-renders", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  // Three scenes and the summary. The assertion stops the test here, because the loop and the last
  // check index into these lines.
  ASSERT_EQ(lines.size(), 4u) << run.out;
  const char* names[] = {"music", "gridmap", "flags"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    const std::string file = dir.path() + "/inspector-" + names[i] + ".png";
    // The line is compared whole, frame number included, so the game has to pause on the same
    // frame in every run for the pictures to match their goldens.
    EXPECT_EQ(lines[size_t(i)],
              std::string("ok   ") + names[i] + ": 1600 x 1100, 5 panes, game drawn (frame 89), " + file);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // The size is read from the PNG itself, so a report that claims 1600 x 1100 over a picture of
    // another size is caught.
    ASSERT_TRUE(readPicture(file, pixels, &width, &height));
    EXPECT_EQ(width, 1600);
    EXPECT_EQ(height, 1100);
    // Two of the three are kept as goldens; the third differs from the second only in the pick.
    if (i < 2) test::expectPictureGoldenExactly(std::string("inspector_") + names[i] + ".png", pixels, width, height);
  }
  // Only the start is compared; what stands inside the parentheses is left open.
  EXPECT_EQ(lines[3].rfind("PASS (", 0), 0u) << lines[3];
}

TEST(InspectorRenders, TheScaleSizesThePictures) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--inspector-renders", dir.path(), "--scale", "0.5"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Half of the 1600 x 1100 that the run without --scale draws gives 800 x 550.
  EXPECT_EQ(linesOf(run.out).front().rfind("ok   music: 800 x 550, ", 0), 0u) << run.out;
}

TEST(InspectorScene, PlainNumbersAreDigitsMinusesAndPoints) {
  struct Case {
    const char* text;
    bool plain;
  };
  // A unit, a tuple or a word makes a value not plain, and so does an empty text: "3.00 s" fails
  // although it starts with a number.
  const Case cases[] = {{"0", true},    {"0.5", true},      {"-12", true},   {"", false},
                        {"True", false}, {"(12, 16)", false}, {"3.00 s", false}};
  for (const Case& c : cases) EXPECT_EQ(isPlainNumber(c.text), c.plain) << c.text;
}

TEST(InspectorScene, SectionNamesAreJoinedWithCommas) {
  EXPECT_EQ(joinWithCommas({"Music", "Flags", "Body"}), "Music, Flags, Body");
  EXPECT_EQ(joinWithCommas({"Music"}), "Music");
  // No names give an empty text, and one name gets no comma.
  EXPECT_EQ(joinWithCommas({}), "");
}

TEST(InspectorScene, AValueTheInspectorDoesNotShowReadsNone) {
  InspectorReading reading;
  // Keys are the section and the field joined by a slash.
  reading.fields["Music/beat"] = "6";
  EXPECT_EQ(reading.field("Music", "beat"), "6");
  EXPECT_EQ(reading.field("Music", "bar"), "(none)");
  // The section counts as much as the field: beat is known under Music, yet asking GridMap for it
  // still reads "(none)".
  EXPECT_EQ(reading.field("GridMap", "beat"), "(none)");
}

TEST(InspectorDeadline, AStuckRunPrintsItsLineAndEndsWithThree) {
  static Deadline deadline;
  // A death test matches its pattern against the child's stderr, so the deadline has to print
  // there to be seen.
  deadline.out = stderr;
  // Short enough not to slow the test. The message gives whole seconds, so 10 ms appears as "after
  // 0 s".
  deadline.milliseconds = 10;
  deadline.mode = "--selftest-inspector";
  // The thread's function is called directly, without a thread. It ends the whole process, so
  // EXPECT_EXIT runs it in a child and the test program survives. The parentheses are escaped
  // because the expected text is a regular expression.
  EXPECT_EXIT(deadlineThread(&deadline), ::testing::ExitedWithCode(3),
              "^FAIL --selftest-inspector: still running after 0 s, stopped \\(the deadline\\)\n$");
  // With nowhere to print, the process still ends with 3.
  deadline.out = nullptr;
  EXPECT_EXIT(deadlineThread(&deadline), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace klshell
