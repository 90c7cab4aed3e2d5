// A project that links a pack which only the person's downloads hold gets
// that pack's files under its alias when it opens, and a pack id from the
// project never names a file outside the packs folder.
#include <gtest/gtest.h>

#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

using klu::testing::TempDir;

using klu::testing::bytesOf;

std::vector<uint8_t> projectLinking(const std::string& packs) {
  return klu::writeStoredZip({{"settings.keltoproj", bytesOf(R"({"packs": )" + packs + "}")},
                              {"main.py", bytesOf("def update():\n    pass\n")}},
                             1700000000);
}

std::string fileIn(ProjectSession& session, const std::string& path) {
  bool found = false;
  const std::string text = session.readFileText(path, &found);
  return found ? text : "<none>";
}

TEST(SessionDownloadedPacks, AMissingPackComesFromTheDownloadsUnderItsAlias) {
  TempDir dir;
  setPacksFolder(dir.path());
  const std::vector<uint8_t> forest = klu::writeStoredZip({{"oak.txt", bytesOf("oak")}}, 1700000000);
  dir.write("forest.keltopack", forest.data(), forest.size());
  const std::vector<uint8_t> caves = klu::writeStoredZip({{"bat.txt", bytesOf("bat")}}, 1700000000);
  dir.write("caves.keltopack", caves.data(), caves.size());
  dir.write("empty.keltopack", "");

  std::unique_ptr<ProjectSession> session = ProjectSession::open(
      projectLinking(R"([{"id": "forest", "alias": "trees"}, {"id": "caves"}])"), "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  EXPECT_EQ(fileIn(*session, "trees/oak.txt"), "oak");
  EXPECT_EQ(fileIn(*session, "caves/bat.txt"), "bat");
  EXPECT_EQ(klu_game_missing_pack_count(session->game), 0);

  // An empty download, or none at all, leaves the pack missing and the project open.
  session = ProjectSession::open(projectLinking(R"([{"id": "empty"}, {"id": "forest"}])"), "", "Game", nullptr,
                                 nullptr);
  ASSERT_TRUE(session);
  EXPECT_EQ(klu_game_missing_pack_count(session->game), 2);
  setPacksFolder("");
  session = ProjectSession::open(projectLinking(R"([{"id": "forest"}])"), "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  EXPECT_EQ(fileIn(*session, "forest/oak.txt"), "<none>");
}

TEST(SessionDownloadedPacks, APackIdIsNeverAPath) {
  TempDir dir;
  ASSERT_TRUE(ensureFolder(dir.path() + "/Packs"));
  setPacksFolder(dir.path() + "/Packs");
  // A pack beside the folder, which an id with a slash would reach.
  const std::vector<uint8_t> outside = klu::writeStoredZip({{"secret.txt", bytesOf("secret")}}, 1700000000);
  dir.write("outside.keltopack", outside.data(), outside.size());
  std::unique_ptr<ProjectSession> session =
      ProjectSession::open(projectLinking(R"([{"id": "../outside", "alias": "got"}])"), "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  EXPECT_EQ(klu_game_missing_pack_count(session->game), 1);
  EXPECT_EQ(fileIn(*session, "got/secret.txt"), "<none>");
  std::vector<uint8_t> read;
  EXPECT_FALSE(readDownloadedPack("../outside", read));
  setPacksFolder("");
}

}  // namespace
}  // namespace klshell
