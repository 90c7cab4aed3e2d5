// The render modes of a program with no resources folder beside it: the
// window opens, the project does not, and the mode says so and fails (1),
// rather than blaming the renderer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(RendersWithoutResources, ThePanesAndInspectorRendersCannotOpenTheProject) {
  klu::testing::TempDir alone;
  const std::string program = alone.path() + "/kelto";
  std::error_code failed;
  std::filesystem::create_hard_link(test::keltoProgram(), program, failed);
  if (failed) std::filesystem::copy_file(test::keltoProgram(), program, failed);
  ASSERT_FALSE(failed) << failed.message();
  chmod(program.c_str(), 0755);
  for (const char* mode : {"--panes-renders", "--inspector-renders"}) {
    const test::ChildResult run =
        test::runChild({program, mode, alone.path() + "/out"}, {{"SDL_VIDEODRIVER=offscreen", "HOME=" + alone.path()}});
    EXPECT_EQ(run.exitCode, 1) << mode << ": " << run.out << run.err;
    EXPECT_NE(run.out.find("FAIL cannot open the project\n"), std::string::npos) << mode << ": " << run.out;
    EXPECT_EQ(run.out.find("Direct3D"), std::string::npos) << mode << ": " << run.out;
  }
}

}  // namespace
}  // namespace klshell
