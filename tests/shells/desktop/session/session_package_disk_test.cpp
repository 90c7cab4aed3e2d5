// Packing a project folder beside itself and unpacking a .kelto beside
// itself: the file set, free names, a working folder that takes the
// target's name only when whole, and archives read back by python3's
// zipfile and unzip -t.
#include <gtest/gtest.h>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/session/session_test_files.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::TempDir;

using klu::testing::bytesOf;

using test::textOf;

// A folder project "Game" with a file of every sort.
std::string makeGameFolder(const TempDir& dir) {
  const std::string game = dir.path() + "/Game";
  ensureFolder(game + "/.origin/inner");
  ensureFolder(game + "/.git");
  ensureFolder(game + "/sprites");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"p1\"}}");
  dir.write("Game/main.py", "print('hi')\n");
  dir.write("Game/.credits.json", "[]");
  dir.write("Game/.gitignore", "x");
  dir.write("Game/empty.txt", "");
  dir.write("Game/.origin/hero.png", "origin copy");
  dir.write("Game/sprites/a.png", "left out");
  return game;
}

TEST(SessionPackageDisk, ReadsAFoldersProjectFilesInByteOrder) {
  TempDir dir;
  const std::string game = makeGameFolder(dir);
  std::vector<PackageFile> files;
  PackageResult result;
  ASSERT_TRUE(readFolderProject(game, files, result)) << result.error;
  std::vector<std::string> paths;
  for (const PackageFile& f : files) paths.push_back(f.path);
  EXPECT_EQ(paths, (std::vector<std::string>{".credits.json", ".origin/hero.png", "empty.txt", "main.py",
                                             "settings.keltoproj"}));
  std::sort(result.leftOut.begin(), result.leftOut.end());
  EXPECT_EQ(result.leftOut, (std::vector<std::string>{".git/", ".gitignore", ".origin/inner/", "sprites/"}));
  result = {};
  EXPECT_FALSE(readFolderProject(dir.path() + "/nothing", files, result));
  EXPECT_EQ(result.error, "the folder is not there");
}

TEST(SessionPackageDisk, PacksBesideAndUnpacksBesideRoundTrip) {
  TempDir dir;
  const std::string game = makeGameFolder(dir);
  dir.write("Game.kelto", "taken");
  PackageResult packed;
  ASSERT_TRUE(packageBeside(game, packed)) << packed.error;
  EXPECT_EQ(packed.path, dir.path() + "/Game 2.kelto");
  EXPECT_EQ(packed.fileCount, 5);

  // Outside readers take the package.
  EXPECT_TRUE(klu::testing::runCommand("unzip -tq '" + packed.path + "'").has_value());
  if (!klu::testing::python3().empty()) {
    auto listing = klu::testing::runPython(dir, R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist():
    print(i.filename, len(z.read(i)))
)",
                                           {packed.path});
    ASSERT_TRUE(listing.has_value());
    EXPECT_NE(listing->find(".origin/hero.png 11\n"), std::string::npos) << *listing;
    EXPECT_NE(listing->find("empty.txt 0\n"), std::string::npos) << *listing;
    EXPECT_EQ(listing->find("sprites/"), std::string::npos) << *listing;
  }

  // The package's own name is "Game 2", and a folder of that name is there.
  ensureFolder(dir.path() + "/Game 2");
  PackageResult unpacked;
  ASSERT_TRUE(unpackBeside(packed.path, unpacked)) << unpacked.error;
  EXPECT_EQ(unpacked.path, dir.path() + "/Game 2 2");
  EXPECT_EQ(unpacked.fileCount, 5);
  EXPECT_EQ(textOf(unpacked.path + "/main.py"), "print('hi')\n");
  EXPECT_EQ(textOf(unpacked.path + "/.origin/hero.png"), "origin copy");
  EXPECT_EQ(textOf(unpacked.path + "/empty.txt"), "");
  EXPECT_EQ(textOf(unpacked.path + "/.credits.json"), "[]");
  EXPECT_FALSE(pathExists(unpacked.path + "/sprites"));
  EXPECT_FALSE(pathExists(dir.path() + "/.Game 2 2.unpacking"));

  // The unpacked folder packs to the same bytes as the original.
  std::vector<uint8_t> again, original;
  PackageResult r1, r2;
  ASSERT_TRUE(makePackage(unpacked.path, again, r1));
  ASSERT_TRUE(makePackage(game, original, r2));
  EXPECT_EQ(again, original);
}

TEST(SessionPackageDisk, UnpackingNeverLeavesAPartFolderOrWritesOutside) {
  TempDir dir;
  const std::string game = makeGameFolder(dir);
  std::vector<uint8_t> package;
  PackageResult result;
  ASSERT_TRUE(makePackage(game, package, result));

  // A target that exists is refused before anything is written.
  ensureFolder(dir.path() + "/There");
  result = {};
  EXPECT_FALSE(unpackPackage(package, dir.path() + "/There", result));
  EXPECT_EQ(result.error, "something is already there");
  EXPECT_TRUE(listFolder(dir.path() + "/There").empty());

  // A stale working folder of the same target goes first.
  ensureFolder(dir.path() + "/.Fresh.unpacking/.origin");
  dir.write(".Fresh.unpacking/stale.py", "old");
  dir.write(".Fresh.unpacking/.origin/stale.png", "old");
  result = {};
  ASSERT_TRUE(unpackPackage(package, dir.path() + "/Fresh", result)) << result.error;
  EXPECT_FALSE(pathExists(dir.path() + "/Fresh/stale.py"));
  EXPECT_FALSE(pathExists(dir.path() + "/.Fresh.unpacking"));

  // Names that would leave the folder are refused with nothing written.
  result = {};
  std::vector<klu::game::PackageFile> evil = {{"settings.keltoproj", bytesOf("{}")}, {"../x.py", bytesOf("x")}};
  EXPECT_FALSE(unpackPackage(klu::game::packageOf(evil), dir.path() + "/Evil", result));
  EXPECT_FALSE(pathExists(dir.path() + "/Evil"));
  EXPECT_FALSE(pathExists(dir.path() + "/x.py"));
}

TEST(SessionPackageDisk, AFileThatCannotBeWrittenRemovesTheWorkingFolder) {
  TempDir dir;
  // The tenth of twenty files has a name whose ".saving" file is longer than
  // a Linux folder can hold.
  std::vector<klu::game::PackageFile> files = {{"settings.keltoproj", bytesOf("{}")},
                                               {".origin/a.png", bytesOf("o")}};
  for (int i = 0; i < 18; ++i) {
    std::string name = "f" + std::string(1, char('a' + i)) + ".txt";
    if (i == 8) name = "f" + std::string(1, char('a' + i)) + std::string(246, 'x') + ".txt";
    files.push_back({name, bytesOf("content")});
  }
  PackageResult result;
  EXPECT_FALSE(unpackPackage(klu::game::packageOf(files), dir.path() + "/Game", result));
  EXPECT_EQ(result.error.rfind("\"fi", 0), 0u) << result.error;
  EXPECT_NE(result.error.find("\": "), std::string::npos) << result.error;
  EXPECT_FALSE(pathExists(dir.path() + "/Game"));
  EXPECT_TRUE(listFolder(dir.path()).empty());
}

TEST(SessionPackageDisk, FreeNamesAndPackingRefusals) {
  TempDir dir;
  EXPECT_EQ(freeNameBeside(dir.path(), "Game", ""), dir.path() + "/Game");
  ensureFolder(dir.path() + "/Game");
  ensureFolder(dir.path() + "/Game 2");
  EXPECT_EQ(freeNameBeside(dir.path(), "Game", ""), dir.path() + "/Game 3");
  EXPECT_EQ(projectNameFromPath("/a/b/Game.kelto"), "Game");
  EXPECT_EQ(projectNameFromPath("/a/b/Game/"), "Game");
  // The listing takes ".KELTO" for a package; the name drops it the same.
  EXPECT_EQ(projectNameFromPath("/a/Game.KELTO"), "Game");
  EXPECT_EQ(projectNameFromPath("/a/Game.Kelto"), "Game");
  EXPECT_EQ(projectNameFromPath("/a/.kelto"), ".kelto");
  EXPECT_EQ(parentFolder("/a/b/Game.kelto"), "/a/b");
  PackageResult result;
  EXPECT_FALSE(packageBeside(dir.path() + "/Game", result));
  EXPECT_EQ(result.error, "it has no settings.keltoproj: it is not a Kelto project");
  result = {};
  EXPECT_FALSE(unpackBeside(dir.path() + "/none.kelto", result));
  EXPECT_EQ(result.error, "the .kelto cannot be read");
}

}  // namespace
}  // namespace klshell

namespace klshell {
namespace {

// Sets the uncompressed size every header of the archive gives its entries.
void claimSize(std::vector<uint8_t>& zip, uint32_t size) {
  auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + i] = uint8_t(size >> (8 * i));
  };
  for (size_t i = 0; i + 30 < zip.size(); ++i) {
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4) put(i + 22);
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) put(i + 24);
  }
}

TEST(SessionPackageDisk, ArchivesPastTheSizeBoundsAreRefusedWithNothingWritten) {
  TempDir dir;
  std::vector<klu::game::PackageFile> files = {{"settings.keltoproj", bytesOf("{}")}, {"big.bin", bytesOf("x")}};
  std::vector<uint8_t> zip = klu::game::packageOf(files);
  claimSize(zip, 0xF0000000u);
  PackageResult result;
  EXPECT_FALSE(unpackPackage(zip, dir.path() + "/Big", result));
  EXPECT_NE(result.error.find("MiB"), std::string::npos) << result.error;
  EXPECT_TRUE(listFolder(dir.path()).empty());
}

}  // namespace
}  // namespace klshell
