// The resources folder and the SoundFont it serves to game sessions.
#include <gtest/gtest.h>

#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(Resources, ServesOnlyTheSoundFontWholeOrItsSize) {
  klu::testing::TempDir dir;
  std::string folder = dir.path();
  std::string font(1000, 's');
  ASSERT_TRUE(writeFileSafely(folder + "/GeneralUser_GS.sf2", font.data(), font.size(), nullptr));
  EXPECT_EQ(resourceFileSource(&folder, "GeneralUser_GS.sf2", nullptr, 0), 1000u);
  std::vector<char> small(999, 'x');
  EXPECT_EQ(resourceFileSource(&folder, "GeneralUser_GS.sf2", small.data(), 999), 1000u);
  EXPECT_EQ(small[0], 'x');  // a buffer one byte too small is left alone
  std::vector<char> whole(1000, 'x');
  EXPECT_EQ(resourceFileSource(&folder, "GeneralUser_GS.sf2", whole.data(), 1000), 1000u);
  EXPECT_EQ(std::string(whole.begin(), whole.end()), font);
  EXPECT_EQ(resourceFileSource(&folder, "generaluser_gs.sf2", nullptr, 0), 0u);
  EXPECT_EQ(resourceFileSource(&folder, "other.sf2", nullptr, 0), 0u);
  EXPECT_EQ(resourceFileSource(&folder, nullptr, nullptr, 0), 0u);
  std::string empty;
  EXPECT_EQ(resourceFileSource(&empty, "GeneralUser_GS.sf2", nullptr, 0), 0u);
}

TEST(Resources, TheFolderCountsOnlyWithThePlatformerStarter) {
  // The test program's folder holds no resources folder with the starter.
  EXPECT_EQ(resourcesFolder(), "");
}

}  // namespace
}  // namespace klshell
