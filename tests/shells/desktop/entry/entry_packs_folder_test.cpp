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
  // Modes this build leaves out, and a test mode that is no mode: each ends at once.
  for (const char* mode : {"--selftest-inspector", "--inspector-renders", "--selftest-nothing"}) {
    SCOPED_TRACE(mode);
    setPacksFolder(dir.path() + "/Packs");
    std::vector<std::string> args = {"kelto", mode, dir.path(), "--log", log, "x"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    EXPECT_EQ(runEntry(int(argv.size()), argv.data()), 2);
    EXPECT_EQ(packsFolder(), "");
  }
  setPacksFolder("");
}

}  // namespace
}  // namespace klshell
