// `kelto --selftest-record` run as a person's shell runs it: 23 checks of
// takes from a fake microphone into the Platformer starter's sound bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;

// The target folder is two levels deep and neither level exists yet, so the run also has to make
// the parents.
TEST(RecordModes, TheSelfTestRecordsEveryTakeOfTheFakeMicrophone) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--selftest-record", dir.path() + "/new/record"}, {{}, false, 120000});
  const std::vector<std::string> lines = linesOf(run.out);
  // 23 checks and the summary make 24 lines. The test stops here if the count is off, because the
  // indexes below, up to 19, rely on it.
  ASSERT_EQ(lines.size(), 24u) << run.out << run.err;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
  EXPECT_EQ(lines.back(), "PASS: 0 failures, 23 checks");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(lines[9], "ok   44100 Hz mono 16-bit: 44100 Hz, 1 channel(s), 16-bit");
  // Half a second at 44100 samples a second is 22050, so the length agrees with the rate on the
  // line before.
  EXPECT_EQ(lines[10], "ok   0.5 s long: 22050 samples");
  EXPECT_EQ(lines[19], "ok   refused: the pane says so, nothing recorded: Microphone Access Denied");
  EXPECT_TRUE(pathExists(dir.path() + "/new/record/record.kelto")) << "the folder made with its parents";
}

// Four pictures and a PASS line make five lines. All four are checked by their report line, but
// only two of them pixel by pixel.
TEST(RecordModes, TheRendersDrawTheBankPaneWithAudioFxATakeAndARefusal) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--record-renders", dir.path(), "--scale", "1"}, {{}, false, 120000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  // The dark and the light render show the same effect, so their two lines share this text.
  const std::string fx = "Audio FX, Reverb on \"voice\"";
  EXPECT_EQ(lines[0], "ok   fx: " + fx + ", " + dir.path() + "/record-fx.png");
  EXPECT_EQ(lines[1], "ok   take: a take under way, 96000 frames from the fake, " + dir.path() + "/record-take.png");
  EXPECT_EQ(lines[2], "ok   denied: the microphone refused, " + dir.path() + "/record-denied.png");
  EXPECT_EQ(lines[3], "ok   fx-light: " + fx + ", " + dir.path() + "/record-fx-light.png");
  EXPECT_EQ(lines[4].substr(0, 5), "PASS ");
  // The take and the light variant are left out here and are covered by their report lines alone.
  for (const char* name : {"fx", "denied"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(readWholeFile(dir.path() + "/record-" + name + ".png", bytes));
    // `pixels` is filled by the decoder and dereferenced below, so a failed decode must end the
    // test here.
    ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height));
    EXPECT_EQ(width, 1440);
    // The golden's name has an underscore where the rendered file has a hyphen: record-fx.png is
    // compared with record_fx.png.
    test::expectPictureGoldenExactly(std::string("record_") + name + ".png", *pixels, width, height);
  }
}

}  // namespace
}  // namespace klshell
