// The packs beside the program reach the core's registry in the order of
// their file names, each only with both its manifest and its archive.
#include "shells/desktop/pack_registration.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "project/packs/pack_registry.h"
#include "support/zip_writer.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/klu_packs.h"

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

}  // namespace
}  // namespace klshell
