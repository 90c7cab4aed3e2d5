// The packs beside the program reach the core's registry in the order of
// their file names, each only with both its manifest and its archive.
#include "shells/desktop/packs/pack_registration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "project/packs/pack_registry.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

void writePack(const klu::testing::TempDir& dir, const std::string& stem, const std::string& manifest, bool archive) {
  if (!manifest.empty() || !archive) dir.write(stem + ".json", manifest);
  if (!archive) return;
  const std::vector<uint8_t> zip = klu::writeStoredZip({{"readme.md", {'h', 'i'}}}, 1700000000);
  dir.write(stem + ".keltopack", zip.data(), zip.size());
}

TEST(PackRegistration, PacksRegisterInTheOrderOfTheirStems) {
  klu_packs_clear();
  klu::testing::TempDir dir;
  // Two stems with one id: the later one in byte order (upper case first) wins.
  writePack(dir, "a", R"({"id":"shared","title":"from a"})", true);
  writePack(dir, "B", R"({"id":"shared","title":"from B"})", true);
  writePack(dir, "c", R"({"id":"c"})", false);  // a manifest without its archive
  writePack(dir, "d", "", true);                // an archive with an empty manifest
  writePack(dir, "e", "not json", true);        // refused by the registry
  writePack(dir, "m", R"({"kind":"mechanic","id":"jump","module":"jump"})", true);
  ASSERT_EQ(::mkdir((dir.path() + "/f.keltopack").c_str(), 0700), 0);
  dir.write("f.json", R"({"id":"f"})");
  dir.write(".keltopack", "");

  EXPECT_EQ(registerPacksIn(dir.path()), 3);
  ASSERT_EQ(klu_packs_count(), 1);
  EXPECT_STREQ(klu_packs_pack_id(0), "shared");
  EXPECT_EQ(klu::packs::findPack("shared")->title, "from a");
  EXPECT_EQ(klu_packs_mechanic_count(), 1);
  EXPECT_EQ(registerPacksIn(dir.path() + "/missing"), 0);
  klu_packs_clear();
}

TEST(PackRegistration, OnlyTheFirstCallLooksAndNeedsTheResourcesFolder) {
  klu_packs_clear();
  // The test program has no resources folder beside it.
  EXPECT_EQ(registerPacksOnce(), 0);
  EXPECT_EQ(registerPacksOnce(), 0);
  EXPECT_EQ(klu_packs_count(), 0);
}

TEST(PackRegistration, TheProgramRegistersTheDownloadedPacksWithItsOwn) {
  klu::testing::TempDir project, packs;
  project.write("settings.keltoproj", R"({"title":"Sample"})");
  project.write("main.py", "def update():\n    pass\n");
  writePack(packs, "forest", R"({"id":"forest","title":"Downloaded Forest"})", true);
  const std::string call =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
      R"("clientInfo":{"name":"t","version":"1"}}})"
      "\n"
      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"list_packs","arguments":{}}})"
      "\n";
  test::ChildOptions options;
  options.input = call;
  options.environment = {"KELTO_SHELL_PACKS=" + packs.path()};
  test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", project.path()}, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Downloaded Forest"), std::string::npos) << r.out;
  // Without the variable the packs are in the person's data folder.
  klu::testing::TempDir data;
  ASSERT_TRUE(ensureFolder(data.path() + "/kelto/Packs"));
  writePack(data, "kelto/Packs/desert", R"({"id":"desert","title":"Downloaded Desert"})", true);
  options.environment = {"KELTO_SHELL_PACKS", "XDG_DATA_HOME=" + data.path()};
  r = test::runChild({test::keltoProgram(), "--mcp", "--project", project.path()}, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Downloaded Desert"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Downloaded Forest"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace klshell
