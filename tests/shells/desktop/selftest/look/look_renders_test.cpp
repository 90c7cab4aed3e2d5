// `kelto --look-renders` run as a person runs it: its checks of the seven
// looks, the atlas and the window's opaque picture, and two of its pictures
// against the goldens.
#include <gtest/gtest.h>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;
using test::readPicture;

// Runs the look renders as a child and checks the report by position, then the size of three
// pictures and the pixels of two. The report has a fixed rhythm: three lines for each of the four
// light and dark looks, four for each of night-sky, desert and aquatic, then two more and the
// summary. A second run without the samples shows that the boards do not depend on the starter
// while the app pictures do. A check added to one look shifts the indexes of all that follow.
TEST(LookRenders, SevenLooksTheirColoursAndTheAtlasAtANewScale) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--look-renders", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  // 4 x 3 + 3 x 4 + 2 + 1 = 27. The assertion protects the fixed indexes below.
  ASSERT_EQ(lines.size(), 27u) << run.out;
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 5), "ok   ") << lines[i];
  EXPECT_EQ(lines[0], "ok   light: kit board drawn: " + dir.path() + "/look-light-kit.png");
  EXPECT_EQ(lines[1], "ok   light: the kit's ground: F3F5ECFF");
  EXPECT_EQ(lines[4], "ok   dark: the kit's ground: 0A0E0AFF");
  // The accent changes neither ground.
  EXPECT_EQ(lines[7], "ok   light-accent: the kit's ground: F3F5ECFF");
  EXPECT_EQ(lines[10], "ok   dark-accent: the kit's ground: 0A0E0AFF");
  // The line prints two colours, and both must be equal: the chrome's ground and the window
  // colour.
  EXPECT_EQ(lines[15], "ok   night-sky: the chrome's ground is the window colour: 000000FF / 000000FF");
  EXPECT_EQ(lines[19], "ok   desert: the chrome's ground is the window colour: FFFAEFFF / FFFAEFFF");
  EXPECT_EQ(lines[23], "ok   aquatic: the chrome's ground is the window colour: 202020FF / 202020FF");
  // Zero differing bytes means that nothing of the earlier scale is left in the atlas once it is
  // made again.
  EXPECT_EQ(lines[24], "ok   dpi: the atlas is made again at the new scale: atlas at 1.00x; 0 bytes differ from a "
                       "fresh renderer at 1x (1100 x 860)");
  EXPECT_EQ(lines[26], "PASS: 0 failures (CPU renderer, WARP)");
  struct Picture {
    const char* file;
    int width, height;
    const char* golden;
  };
  // The first two are drawn at the default scale of 1.5, so the kit board of 1100 x 860 points
  // becomes 1650 x 1290 pixels. The third is the board after the change to scale 1 and keeps 1100
  // x 860; its null golden means that only its size is checked, as the report has compared its
  // bytes already.
  const Picture pictures[] = {{"/look-light-accent-kit.png", 1650, 1290, "look_light_accent_kit.png"},
                              {"/look-night-sky-app.png", 2160, 1350, "look_night_sky_app.png"},
                              {"/look-dpi-1x-after-1.5x.png", 1100, 860, nullptr}};
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.file);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(readPicture(dir.path() + p.file, pixels, &width, &height));
    EXPECT_EQ(width, p.width);
    EXPECT_EQ(height, p.height);
    if (p.golden) test::expectPictureGoldenExactly(p.golden, pixels, width, height);
  }
}

TEST(LookRenders, WithoutTheStarterEveryAppFailsAndTheBoardsAreStillDrawn) {
  klu::testing::TempDir dir;
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  ASSERT_TRUE(readWholeFile(test::keltoProgram(), program));
  ASSERT_TRUE(writeFileSafely(alone, program.data(), program.size(), nullptr, 0755));
  const test::ChildResult run = test::runChild({alone, "--look-renders", dir.path() + "/out", "--scale", "1"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  int appFailures = 0;
  // Only failed app drawings are counted, so failures of other checks in this run do not disturb
  // the number.
  for (const std::string& line : linesOf(run.out))
    if (line.rfind("FAIL ", 0) == 0 && line.find(": app drawn: ") != std::string::npos) ++appFailures;
  // One for each look: the first failure does not end the run.
  EXPECT_EQ(appFailures, 7) << run.out;
  EXPECT_TRUE(pathExists(dir.path() + "/out/look-aquatic-kit.png"));
  // A failed app drawing leaves no file behind, not even an empty one.
  EXPECT_FALSE(pathExists(dir.path() + "/out/look-aquatic-app.png"));
}

}  // namespace
}  // namespace klshell
