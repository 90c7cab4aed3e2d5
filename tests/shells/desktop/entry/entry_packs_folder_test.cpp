// A test mode of the program sees no downloaded packs: whatever folder was
// chosen before, the entry fixes the packs folder to none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/entry/entry.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(EntryPacksFolder, TestModesSeeNoDownloadedPacks) {
  klu::testing::TempDir dir;
  const std::string log = dir.path() + "/report.txt";
  // Test modes that end at once: a refused export, a capture this build cannot make, and a
  // test mode that is no mode.
  struct Run {
    std::vector<std::string> args;
    int code;
  };
  const Run runs[] = {
      {{"--export", dir.path() + "/nothing", dir.path() + "/out", "--windows"}, 1},
      {{"--capture", "scene.json", dir.path()}, 1},
      {{"--selftest-nothing", dir.path(), "x"}, 2},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.args[0]);
    setPacksFolder(dir.path() + "/Packs");
    std::vector<std::string> args = {"kelto"};
    args.insert(args.end(), run.args.begin(), run.args.end());
    args.insert(args.end(), {"--log", log});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(runEntry(int(argv.size()), argv.data()), run.code);
    EXPECT_EQ(packsFolder(), "");
  }
  setPacksFolder("");
}

}  // namespace
}  // namespace klshell
