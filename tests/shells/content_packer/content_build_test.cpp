// The mechanics and packs beside the program are built again from their
// sources into a scratch folder: the same bytes, file for file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/content_packer/shipped_content.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Only subfolders count, so a loose file among the sources is never taken for an id. The names are
// sorted because a folder listing has no promised order, and the ids go into the build command in
// the order returned here.
std::vector<std::string> folderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : listFolder(folder))
    if (entry.isFolder) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

// A failed ASSERT in a helper returns from the helper alone, so the caller goes on to the next
// file and one run can report several. The bytes are compared inside EXPECT_TRUE, which keeps a
// failure to the path instead of a dump of both files.
void expectSameFile(const std::string& built, const std::string& again) {
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(readWholeFile(built, a)) << built;
  ASSERT_TRUE(readWholeFile(again, b)) << again;
  EXPECT_TRUE(a == b) << built << " differs from a rebuild";
}

TEST(ContentBuild, RebuildingTheMechanicsGivesTheSameBytes) {
  klu::testing::TempDir scratch;
  const std::string sources = std::string(KELTO_CONTENT_SOURCES) + "/resources/mechanics";
  std::vector<std::string> command = {KELTO_PACK_CONTENT, "mechanics", scratch.path() + "/Mechanics",
                                      scratch.path() + "/help"};
  // The ids come from the source folders, so a mechanic added there is checked without a change
  // here. The lower bound keeps a wrong or empty sources path from passing with nothing compared.
  const std::vector<std::string> ids = folderNames(sources);
  ASSERT_GE(ids.size(), 8u);
  for (const std::string& id : ids) command.push_back(sources + "/" + id);
  const test::ChildResult r = test::runChild(command);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    for (const char* suffix : {".keltopack", ".json"})
      expectSameFile(test::shippedResources() + "/Mechanics/" + id + suffix, scratch.path() + "/Mechanics/" + id + suffix);
    // The build writes the help pages flat into the folder it is given, while the shipped ones lie
    // under help/en/docs/mechanics.
    expectSameFile(test::shippedResources() + "/help/en/docs/mechanics/" + id + ".md", scratch.path() + "/help/" + id + ".md");
  }
}

TEST(ContentBuild, RedrawingAndRebuildingThePacksGivesTheSameBytes) {
  klu::testing::TempDir scratch;
  const std::string sources = std::string(KELTO_CONTENT_SOURCES);
  // The drawing has to finish first: each pack build below is handed its own subfolder of the art
  // made here.
  const test::ChildResult drawn =
      test::runChild({KELTO_ART_PYTHON, sources + "/tools/draw-pack-art", scratch.path() + "/art"});
  ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
  const std::vector<std::string> ids = folderNames(sources + "/resources/packs");
  ASSERT_GE(ids.size(), 4u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    // Unlike the mechanics, which go through one command together, each pack takes a run of its
    // own, so a failure is traced to its id.
    const test::ChildResult r = test::runChild({KELTO_PACK_CONTENT, "pack", scratch.path(),
                                                sources + "/resources/packs/" + id, scratch.path() + "/art/" + id});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* suffix : {".keltopack", ".json"})
      expectSameFile(test::shippedResources() + "/" + id + suffix, scratch.path() + "/" + id + suffix);
  }
}

// The id holds a slash, so a build that went on could write a/b.keltopack inside a subfolder of
// the output. Exit code, message and the absence of that file are checked together, since a
// nonzero exit alone could have another cause.
TEST(ContentBuild, AManifestTheRegistryRefusesStopsTheBuild) {
  klu::testing::TempDir scratch;
  ASSERT_TRUE(ensureFolder(scratch.path() + "/broken") && ensureFolder(scratch.path() + "/made"));
  scratch.write("broken/pack.json", R"({"id": "a/b"})");
  const test::ChildResult r = test::runChild(
      {KELTO_PACK_CONTENT, "pack", scratch.path() + "/out", scratch.path() + "/broken", scratch.path() + "/made"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("its manifest is refused"), std::string::npos) << r.err;
  EXPECT_FALSE(pathExists(scratch.path() + "/out/a/b.keltopack"));
}

}  // namespace
}  // namespace klshell
