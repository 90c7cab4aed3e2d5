// `kelto --selftest-midi` run as a person's shell runs it: the SoundFont
// beside the program served, read once a run, and silence without it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Runs the MIDI self-test as a child and reads its twenty lines by position: first the resource
// folder, then eighteen checks, then the summary. Two of the checks are compared word for word
// because they carry the read counts, which show that the SoundFont is loaded only by runs that
// need it. Last, the files and the folder the run leaves are looked for.
TEST(MidiModes, TheSelfTestHearsTheSongWithTheSoundFontAndSilenceWithout) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-midi", dir.path() + "/midi"}, {{}, false, 120000});
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 20u) << run.out << run.err;
  EXPECT_EQ(lines[0].rfind("resources: /", 0), 0u) << lines[0];
  // The first line names the resource folder and the last is the summary, so neither starts with
  // "ok   ".
  for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
  EXPECT_EQ(lines.back(), "PASS: 0 failures");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(lines[5], "ok   a run without MIDI never reads the SoundFont: 60 frames, 0 reads");
  // The SoundFont belongs to the engine of one run and is not kept for the next, so two runs with
  // MIDI make 2 reads.
  EXPECT_EQ(lines[11], "ok   each run reads it again (the engine is the run's), and only then: 2 reads");
  for (const char* copy : {"/Blank.kelto", "/music_play.kelto", "/music_play-withheld.kelto"})
    EXPECT_TRUE(pathExists(dir.path() + "/midi" + copy)) << copy;
  EXPECT_TRUE(isDirectory(dir.path() + "/midi/no-soundfont"));
}

}  // namespace
}  // namespace klshell
