// The recent projects as stored in the preferences: order, the limit of
// what is written, the stored text and the renames.
#include "shells/desktop/library/recent_projects.h"

#include <gtest/gtest.h>

#include "shells/desktop/base/prefs_store.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// A store that counts its writes.
class CountingStore : public PrefsStore {
 public:
  explicit CountingStore(const std::string& folder) : PrefsStore(folder) {}
  // Counts the call and still stores the text, so a test can check both the number of writes and
  // what was written.
  void write(const std::string& key, const std::string& text) override {
    ++writes;
    PrefsStore::write(key, text);
  }
  int writes = 0;
};

using Paths = std::vector<std::string>;

TEST(RecentProjects, AddingPutsOneAbsoluteEntryAtTheFront) {
  klu::testing::TempDir dir;
  CountingStore prefs(dir.path());
  addRecent(&prefs, "/games/Space");
  addRecent(&prefs, "/games/Cave.kelto");
  // Another spelling of the first path: it is reduced to /games/Space and moves that entry to the
  // front instead of adding a third.
  addRecent(&prefs, "/games//Space/");
  EXPECT_EQ(loadRecents(&prefs), (Paths{"/games/Space", "/games/Cave.kelto"}));
  EXPECT_EQ(prefs.read("recents"), "[\n \"/games/Space\",\n \"/games/Cave.kelto\"\n]\n");
  // Python reads the stored text as the same list.
  const auto back = klu::testing::runPython(
      dir, "import json,sys; print(json.load(open(sys.argv[1]))[1])", {prefs.pathFor("recents")});
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, "/games/Cave.kelto\n");
}

TEST(RecentProjects, SixtyAreKept) {
  klu::testing::TempDir dir;
  PrefsStore prefs(dir.path());
  // Adds p0 to p60, one more than the limit, so the oldest, p0, drops out and p1 becomes the last.
  for (int i = 0; i < 61; ++i) addRecent(&prefs, "/games/p" + std::to_string(i));
  const Paths paths = loadRecents(&prefs);
  ASSERT_EQ(paths.size(), 60u);
  EXPECT_EQ(paths.front(), "/games/p60");
  EXPECT_EQ(paths.back(), "/games/p1");
}

TEST(RecentProjects, OtherStoredTextsReadAsFewOrNoPaths) {
  klu::testing::TempDir dir;
  PrefsStore prefs(dir.path());
  const struct {
    const char* stored;
    Paths paths;
  } cases[] = {
      {"{\"a\":1}", {}}, {"plain text", {}}, {"[\"/a\", 3, \"\", null]", {"/a"}}, {"[]", {}},
  };
  // Text that is not a JSON array gives no paths. Within an array, only the non-empty strings
  // count, so the third case keeps just /a.
  for (const auto& c : cases) {
    prefs.write("recents", c.stored);
    EXPECT_EQ(loadRecents(&prefs), c.paths) << c.stored;
  }
  EXPECT_TRUE(loadRecents(nullptr).empty());
  // Without a store there is nothing to check afterwards; the call only has to return.
  addRecent(nullptr, "/a");
}

TEST(RecentProjects, ControlBytesAreEscapedAndReadBack) {
  klu::testing::TempDir dir;
  PrefsStore prefs(dir.path());
  addRecent(&prefs, "/games/a\tb\"c\\d");
  EXPECT_EQ(prefs.read("recents"), "[\n \"/games/a\\u0009b\\\"c\\\\d\"\n]\n");
  EXPECT_EQ(loadRecents(&prefs), (Paths{"/games/a\tb\"c\\d"}));
  EXPECT_EQ(recentsText({}), "[\n]\n");
}

TEST(RecentProjects, ForgettingAndRenaming) {
  klu::testing::TempDir dir;
  CountingStore prefs(dir.path());
  saveRecents(&prefs, {"/g/A", "/g/C", "/g/B"});
  // Reset so that the write made by saveRecents above is not counted.
  prefs.writes = 0;
  forgetRecent(&prefs, "/g/none");
  renameRecent(&prefs, "/g/none", "/g/X");
  // A path that is not in the list changes nothing, so nothing is written.
  EXPECT_EQ(prefs.writes, 0);
  renameRecent(&prefs, "/g/A", "/g/B");
  // B was already listed. The renamed entry keeps A's place at the front and the older B goes, so
  // A, C, B becomes B, C.
  EXPECT_EQ(loadRecents(&prefs), (Paths{"/g/B", "/g/C"}));
  forgetRecent(&prefs, "/g/C");
  EXPECT_EQ(loadRecents(&prefs), (Paths{"/g/B"}));
  // One write for the rename that changed the list and one for the forgotten C.
  EXPECT_EQ(prefs.writes, 2);
}

}  // namespace
}  // namespace klshell
