// The safe replacement's modes and its ".saving" file: a new file and a new
// folder take the person's umask, a replaced file keeps its own mode, and a
// ".saving" left where the new one goes is never written through.
#include "shells/platform/files/file_posix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::TempDir;

unsigned modeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
}

// Sets the process's umask for the test's span.
struct Umask {
  mode_t before;
  explicit Umask(mode_t mask) : before(::umask(mask)) {}
  ~Umask() { ::umask(before); }
};

bool write(const std::string& path, const std::string& text, unsigned mode = 0644) {
  return writeFileSafely(path, text.data(), text.size(), nullptr, mode);
}

TEST(FilePosix, NewFilesAndFoldersTakeThePersonsUmask) {
  TempDir dir;
  for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
    SCOPED_TRACE(mask);
    Umask scoped(mask);
    const std::string file = dir.path() + "/file" + std::to_string(mask);
    ASSERT_TRUE(write(file, "x"));
    EXPECT_EQ(modeOf(file), 0644u & ~unsigned(mask));
    const std::string folder = dir.path() + "/folder" + std::to_string(mask);
    ASSERT_TRUE(makeNewFolder(folder));
    EXPECT_EQ(modeOf(folder), 0777u & ~unsigned(mask));
    const std::string own = dir.path() + "/own" + std::to_string(mask);
    ASSERT_TRUE(makeNewFolder(own, 0700));
    EXPECT_EQ(modeOf(own), 0700u);
  }
}

TEST(FilePosix, AReplacedFileKeepsItsMode) {
  TempDir dir;
  Umask scoped(022);
  struct Case {
    unsigned before, asked, after;
  };
  const Case cases[] = {
      {0600, 0644, 0600},  // the person's private file stays private
      {0664, 0644, 0664},  // a group's file stays the group's
      {0640, 0600, 0600},  // a secret is never left readable by others
      {0644, 0755, 0755},  // a program is runnable where it is readable
      {0600, 0755, 0700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string path = dir.path() + "/f";
    ASSERT_TRUE(write(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), mode_t(c.before)), 0);
    ASSERT_TRUE(write(path, "new", c.asked));
    EXPECT_EQ(modeOf(path), c.after);
    EXPECT_EQ(test::readText(path), "new");
    ::unlink(path.c_str());
  }
}

TEST(FilePosix, ASavingFileLeftBesideIsNeverWrittenThrough) {
  TempDir dir;
  const std::string elsewhere = dir.write("elsewhere", "keep");
  const std::string path = dir.path() + "/game.kelto";
  // A link where the ".saving" file goes points at another file.
  ASSERT_EQ(::symlink(elsewhere.c_str(), (path + ".saving").c_str()), 0);
  ASSERT_TRUE(write(path, "package"));
  EXPECT_EQ(test::readText(elsewhere), "keep");
  EXPECT_EQ(test::readText(path), "package");
  EXPECT_EQ(modeOf(path + ".saving"), 0xFFFFu) << "nothing is left beside";
  // A plain leftover of an interrupted save goes the same way.
  dir.write("game.kelto.saving", "half");
  ASSERT_TRUE(write(path, "again"));
  EXPECT_EQ(test::readText(path), "again");
  EXPECT_EQ(modeOf(path + ".saving"), 0xFFFFu);
}

}  // namespace
}  // namespace klshell
