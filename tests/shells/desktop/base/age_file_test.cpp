// age.txt: restored into the core at start with the device's region, and
// written back, one line, only when the core's age state changed.
#include "shells/desktop/base/age_file.h"

#include <gtest/gtest.h>

#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/account/klu_age.h"

namespace klshell {
namespace {

std::string contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : "(unreadable)";
}

// The age state belongs to the core and not to an AgeFile, so it is cleared around each test.
class AgeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { klu_age_reset(); }
  void TearDown() override { klu_age_reset(); }
  klu::testing::TempDir dir;
};

TEST_F(AgeFileTest, OnlyTheFirstLineIsRestoredAndTheRegionCountsAsAChange) {
  AgeFile file{ageTxtPath(dir.path() + "/prefs")};
  EXPECT_EQ(file.path, dir.path() + "/prefs/age.txt");
  EXPECT_EQ(ageTxtPath(""), "");
  ASSERT_TRUE(ensureFolder(dir.path() + "/prefs"));
  dir.write("prefs/age.txt", "box=over@16;country=DE\r\nbox=younger@13\n");
  // The first line is taken without its CR, and the second, younger@13, is ignored. Loading with
  // "dk" below turns the region into DK, which differs from the DE on file, so one save writes and
  // the next has nothing to do.
  EXPECT_TRUE(file.load("DE"));
  EXPECT_STREQ(klu_age_state_text(), "box=over@16;country=DE");
  EXPECT_FALSE(file.save());  // the same region is no change
  EXPECT_TRUE(file.load("dk"));
  EXPECT_STREQ(klu_age_country(), "DK");
  EXPECT_TRUE(file.save());
  EXPECT_EQ(contents(file.path), "box=over@16;country=DK\n");
  EXPECT_FALSE(file.save());
}

TEST_F(AgeFileTest, WithoutARegionTheKeptOneStays) {
  AgeFile file{ageTxtPath(dir.path())};
  // No line break at the end: the line is restored all the same.
  dir.write("age.txt", "box=younger@15;country=FR");
  EXPECT_TRUE(file.load(""));
  EXPECT_STREQ(klu_age_country(), "FR");
  EXPECT_EQ(klu_age_blocked(), 1);
  EXPECT_FALSE(file.save());
}

TEST_F(AgeFileTest, AMissingFileStartsEmptyAndIsWrittenOnTheFirstChange) {
  AgeFile file{ageTxtPath(dir.path() + "/new")};
  EXPECT_FALSE(file.load(""));
  EXPECT_STREQ(klu_age_state_text(), "");
  EXPECT_FALSE(file.save());
  EXPECT_EQ(klu_age_declare(1), 1);
  // The folder "new" isn't made by the test, so the save has to create it. The earlier save
  // returned false because the state was still as loaded.
  EXPECT_TRUE(file.save());
  EXPECT_EQ(contents(file.path), "box=over@16\n");
  // An empty path neither loads nor saves.
  AgeFile nowhere;
  EXPECT_FALSE(nowhere.load("DE"));
  EXPECT_FALSE(nowhere.save());
}

}  // namespace
}  // namespace klshell
