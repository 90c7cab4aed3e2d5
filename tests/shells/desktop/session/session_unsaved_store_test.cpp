// The unsaved-projects store: a package and a one-line sidecar per project,
// listed newest first, found by id and discarded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/session/session_test_files.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::TempDir;

using test::textOf;

// Sets both the access and the modification time, in whole seconds. A failed ASSERT leaves only
// this helper, and the calling test runs on.
void setModified(const std::string& path, time_t seconds) {
  struct utimbuf times = {seconds, seconds};
  ASSERT_EQ(utime(path.c_str(), &times), 0);
}

TEST(SessionUnsavedStore, SavesAPackageAndItsSidecarIntoANewFolder) {
  TempDir dir;
  const std::string folder = dir.path() + "/Unsaved";
  std::string error;
  EXPECT_FALSE(saveUnsavedProject("", {1}, "id", "n", &error));
  EXPECT_EQ(error, "no place for unsaved projects");
  ASSERT_TRUE(saveUnsavedProject(folder, {1, 2, 3}, "ab/cd \xC3\xA9", "Say \"hi\"\nnow", &error)) << error;
  // The slash, the space and each of the two UTF-8 bytes of the accented letter become "_", which
  // makes "ab_cd___". The id cannot be read back from such a name, so the sidecar holds it
  // unchanged.
  EXPECT_EQ(unsavedPackagePath(folder, "ab/cd \xC3\xA9"), folder + "/ab_cd___.kelto");
  EXPECT_EQ(textOf(folder + "/ab_cd___.json"),
            "{\"id\": \"ab/cd \xC3\xA9\", \"name\": \"Say \\\"hi\\\"\\u000anow\"}\n");
  UnsavedProject found;
  ASSERT_TRUE(findUnsavedProject(folder, "ab/cd \xC3\xA9", &found));
  EXPECT_EQ(found.name, "Say \"hi\"\nnow");
  EXPECT_EQ(found.path, folder + "/ab_cd___.kelto");
  EXPECT_EQ(textOf(found.path), std::string("\x01\x02\x03"));
  EXPECT_FALSE(findUnsavedProject(folder, "", nullptr));
  discardUnsavedProject(folder, "ab/cd \xC3\xA9");
  // Both the package and its sidecar must be gone, as the folder held nothing else.
  EXPECT_TRUE(listFolder(folder).empty());
  // An id that was never stored must be harmless to discard.
  discardUnsavedProject(folder, "never stored");
}

TEST(SessionUnsavedStore, ListsReadableProjectsNewestFirst) {
  TempDir dir;
  const std::string folder = dir.path();
  ASSERT_TRUE(saveUnsavedProject(folder, {1}, "older", "Older", nullptr));
  ASSERT_TRUE(saveUnsavedProject(folder, {2}, "newer", "Newer", nullptr));
  // Both packages are saved within moments of each other, so fixed times a minute apart decide the
  // order.
  setModified(unsavedPackagePath(folder, "older"), 1000000);
  setModified(unsavedPackagePath(folder, "newer"), 1000060);
  // Three packages that must not be listed: one without a sidecar, one whose sidecar is an array,
  // and one with an empty id.
  dir.write("lonely.kelto", "x");
  dir.write("array.kelto", "x");
  dir.write("array.json", "[1]");
  dir.write("blank.kelto", "x");
  dir.write("blank.json", "{\"id\": \"\"}");
  dir.write("unnamed.kelto", "x");
  dir.write("unnamed.json", "{\"id\": \"other\"}");
  // Older than both others, so the entry with an id but no name comes last.
  setModified(folder + "/unnamed.kelto", 999000);
  const std::vector<UnsavedProject> list = listUnsavedProjects(folder);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].id, "newer");
  EXPECT_EQ(list[1].id, "older");
  EXPECT_EQ(list[2].id, "other");  // listed under the sidecar's id
  // The name given when the sidecar has none.
  EXPECT_EQ(list[2].name, "My Game");
  EXPECT_TRUE(pathExists(folder + "/lonely.kelto"));  // hidden, never touched
}

}  // namespace
}  // namespace klshell
