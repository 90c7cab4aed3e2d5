// Whole-file reads and safe replacement: the old bytes stay whole when a
// write fails at any step or the writer is killed in the middle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_roles.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;

TEST(ShellFiles, ReadsWholeFilesAndReplacesThem) {
  klu::testing::TempDir dir;
  std::string path = dir.path() + "/main.json";
  std::vector<uint8_t> out = {1, 2};
  EXPECT_FALSE(readWholeFile(path, out));
  std::string error;
  ASSERT_TRUE(writeFileSafely(path, "", 0, &error));
  ASSERT_TRUE(readWholeFile(path, out));
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(writeFileSafely(path, "new text", 8, &error));
  ASSERT_TRUE(readWholeFile(path, out));
  EXPECT_EQ(out, bytesOf("new text"));
  EXPECT_FALSE(pathExists(path + ".saving"));
  EXPECT_FALSE(readWholeFile(dir.path(), out));  // a folder is no file
}

TEST(ShellFiles, FailuresLeaveTheOldFileAndNoSavingFile) {
  klu::testing::TempDir dir;
  std::string error;
  EXPECT_FALSE(writeFileSafely(dir.path() + "/missing/file.json", "x", 1, &error));
  EXPECT_EQ(error, "cannot write beside the file (error 2)");
  EXPECT_FALSE(pathExists(dir.path() + "/missing"));
  // A folder where the file should be: the rename over it fails.
  std::string target = dir.path() + "/taken";
  ASSERT_TRUE(ensureFolder(target + "/inside"));
  EXPECT_FALSE(writeFileSafely(target, "x", 1, &error));
  EXPECT_EQ(error.rfind("the file could not be written (error ", 0), 0u) << error;
  EXPECT_FALSE(pathExists(target + ".saving"));
  EXPECT_TRUE(isDirectory(target + "/inside"));
}

TEST(ShellFiles, AWriterKilledInTheMiddleLeavesTheOldBytesWhole) {
  klu::testing::TempDir dir;
  std::string target = dir.path() + "/project.kelto";
  std::string old(100000, 'o');
  ASSERT_TRUE(writeFileSafely(target, old.data(), old.size(), nullptr));
  test::Child writer = test::startRole(
      "slow-writer", {"KELTO_TEST_TARGET=" + target, "KELTO_TEST_BYTES=" + std::to_string(512ll << 20)});
  ASSERT_GT(writer.pid, 0);
  // Killed once the new bytes are partly written.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  struct stat st {};
  while (std::chrono::steady_clock::now() < deadline) {
    if (stat((target + ".saving").c_str(), &st) == 0 && st.st_size > (32 << 20)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_GT(st.st_size, 32 << 20);
  writer.kill(SIGKILL);
  EXPECT_EQ(writer.wait(10000), 128 + SIGKILL);
  std::vector<uint8_t> now;
  ASSERT_TRUE(readWholeFile(target, now));
  EXPECT_EQ(now, bytesOf(old));
  // The next write replaces the half-written temporary and the file.
  ASSERT_TRUE(writeFileSafely(target, "new", 3, nullptr));
  ASSERT_TRUE(readWholeFile(target, now));
  EXPECT_EQ(now, bytesOf("new"));
  EXPECT_FALSE(pathExists(target + ".saving"));
}

}  // namespace
}  // namespace klshell
