// The preferences store: keys to file names, safe writes, and a damaged or
// unreadable file kept aside so that the defaults never overwrite it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/base/env_table.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(PrefsStore, KeysMapToFilesInsideTheFolder) {
  PrefsStore store("/p");
  struct Case {
    const char* key;
    const char* path;
  };
  const Case cases[] = {
      {"layout.code", "/p/layouts/code.json"}, {"guide.", "/p/guides/untitled.json"},
      {"", "/p/untitled.json"},                {"../x", "/p/___x.json"},
      {"account.email", "/p/account_email.json"}, {"caf\xC3\xA9", "/p/caf__.json"},
      {"guide.p-1/../../x", "/p/guides/p-1_______x.json"}, {"Recents", "/p/Recents.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.pathFor(c.key), c.path);
  }
  // Letter case is kept: these are two files on Linux.
  EXPECT_NE(store.pathFor("recents"), store.pathFor("Recents"));
}

TEST(PrefsStore, DefaultFolderIsTheConfigurationFolder) {
  PrefsStore fromXdg("", test::tableEnvironment({{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}}));
  EXPECT_EQ(fromXdg.folder(), "/c/kelto");
  PrefsStore fromHome("", test::tableEnvironment({{"HOME", "/h"}}));
  EXPECT_EQ(fromHome.folder(), "/h/.config/kelto");
  PrefsStore none("", test::tableEnvironment({}));
  EXPECT_EQ(none.folder(), "");
  EXPECT_EQ(none.read("recents"), "");
  none.write("recents", "[]");  // writes nothing, and does not fail
}

TEST(PrefsStore, WritesMakeTheFoldersAndReadBackByPython) {
  klu::testing::TempDir dir;
  PrefsStore store(dir.path() + "/prefs");
  EXPECT_EQ(store.read("layout.code"), "");
  JsonValue recents;
  recents.type = JsonValue::kArray;
  recents.items.push_back(JsonValue("/home/me/Kelto/Caf\xC3\xA9 \"game\""));
  store.write("recents", toJsonText(recents));
  store.write("layout.code", "{\"panes\":[1,2]}");
  EXPECT_EQ(store.read("layout.code"), "{\"panes\":[1,2]}");
  EXPECT_EQ(store.read("recents"), "[\"/home/me/Kelto/Caf\xC3\xA9 \\\"game\\\"\"]");
  EXPECT_FALSE(pathExists(store.pathFor("recents") + ".saving"));
  auto out = klu::testing::runPython(dir, "import json, sys\nprint(json.load(open(sys.argv[1], encoding='utf-8'))[0])\n",
                                     {store.pathFor("recents")});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "/home/me/Kelto/Caf\xC3\xA9 \"game\"\n");
  // A text that is no JSON reads back unchanged through read.
  store.write("notes", "not json");
  EXPECT_EQ(store.read("notes"), "not json");
}

TEST(PrefsStore, DamagedFileIsKeptAsideAndNeverOverwritten) {
  klu::testing::TempDir dir;
  PrefsStore store(dir.path());
  std::string path = store.pathFor("workspaces");
  ASSERT_TRUE(writeFileSafely(path, "{\"half\":[1,2", 12, nullptr));
  JsonValue value(5.0);
  EXPECT_FALSE(store.readJson("workspaces", value));
  EXPECT_EQ(value.type, JsonValue::kNull);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(readWholeFile(path + ".damaged", kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "{\"half\":[1,2");
  EXPECT_FALSE(pathExists(path));
  // The defaults of this run are written beside the kept file, not over it.
  store.write("workspaces", "{}");
  ASSERT_TRUE(readWholeFile(path + ".damaged", kept));
  EXPECT_EQ(kept.size(), 12u);
  EXPECT_TRUE(store.readJson("workspaces", value));
  // A file that cannot be read is kept aside too.
  if (getuid() != 0) {
    chmod(path.c_str(), 0);
    EXPECT_EQ(store.read("workspaces"), "");
    EXPECT_TRUE(pathExists(path + ".damaged"));
  }
  std::string folderKey = store.pathFor("folder");
  ASSERT_TRUE(ensureFolder(folderKey));
  EXPECT_EQ(store.read("folder"), "");
  EXPECT_TRUE(isDirectory(folderKey + ".damaged"));
}

}  // namespace
}  // namespace klshell
