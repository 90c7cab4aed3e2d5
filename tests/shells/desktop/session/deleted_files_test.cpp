// Files an edit removed are taken from the core once, parked under
// flattened names in a fresh holding folder and handed to the trash.
#include "shells/desktop/session/deleted_files.h"

#include <gtest/gtest.h>

#include <regex>

#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Deleting through klu_game_delete_asset puts the file on the core's list, and the first take
// returns its path and bytes although the project no longer holds it.
TEST(DeletedFiles, RemovedFilesAreTakenOnce) {
  KLUGame* game = klu_game_create();
  const std::string text = "print(1)\n";
  klu_game_set_file(game, "tools.py", reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  ASSERT_EQ(klu_game_delete_asset(game, "tools.py"), 1);
  const std::vector<DeletedFile> first = takeDeletedFiles(game);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].path, "tools.py");
  EXPECT_EQ(std::string(first[0].bytes.begin(), first[0].bytes.end()), text);
  // The first take emptied the list, so a second finds nothing; a null game also gives an empty
  // result.
  EXPECT_TRUE(takeDeletedFiles(game).empty());
  EXPECT_TRUE(takeDeletedFiles(nullptr).empty());
  klu_game_destroy(game);
}

TEST(DeletedFiles, EachFileIsParkedFlatAndHandedToTheTrash) {
  klu::testing::TempDir dir;
  std::vector<std::string> handed;
  std::vector<std::string> contents;
  // Plays the trash: it reads the parked file before renaming it, since the bytes must already be
  // on disk when the callback runs. The running count gives trash-1, trash-2 and trash-3, so no
  // file overwrites another.
  const auto moveAway = [&](const std::string& path) {
    handed.push_back(path);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    contents.emplace_back(bytes.begin(), bytes.end());
    return renameFile(path, dir.path() + "/trash-" + std::to_string(handed.size()));
  };
  // Between them the names hold a slash, a colon and a backslash, each of which becomes an
  // underscore; c.wav has no bytes and must still be parked and counted.
  const std::vector<DeletedFile> files = {{"a/b.png", {'p', 'n', 'g'}}, {"c.wav", {}}, {"x:y\\z", {'!'}}};
  EXPECT_EQ(recycleDeletedFiles(files, moveAway, dir.path()), 3);
  ASSERT_EQ(handed.size(), 3u);
  // The braces hold a random (version 4) UUID in capitals: its third group starts with 4, its
  // fourth with 8, 9, A or B.
  const std::regex holding(".*/Kelto Deleted \\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}/");
  const std::string folder = handed[0].substr(0, handed[0].rfind('/') + 1);
  EXPECT_TRUE(std::regex_match(folder, holding)) << folder;
  EXPECT_EQ(handed[0], folder + "a_b.png");
  EXPECT_EQ(handed[1], folder + "c.wav");
  EXPECT_EQ(handed[2], folder + "x_y_z");
  EXPECT_EQ(contents, (std::vector<std::string>{"png", "", "!"}));
  EXPECT_FALSE(pathExists(folder));  // every file moved away: the folder is gone
}

TEST(DeletedFiles, WhatTheTrashRefusesIsCleanedUpAndNotCounted) {
  klu::testing::TempDir dir;
  std::string seen;
  const auto refuse = [&](const std::string& path) {
    seen = path;
    return false;
  };
  EXPECT_EQ(recycleDeletedFiles({{"sprites/hero.png", {1, 2}}}, refuse, dir.path()), 0);
  EXPECT_FALSE(seen.empty());
  EXPECT_FALSE(pathExists(seen));
  // The holding folder has to go too, not just the refused file inside it.
  EXPECT_TRUE(listFolder(dir.path()).empty());
  EXPECT_EQ(recycleDeletedFiles({}, refuse, dir.path()), 0);
  // With an empty callback, or a parent folder that doesn't exist, nothing is recycled and the
  // count is 0.
  EXPECT_EQ(recycleDeletedFiles({{"a.png", {}}}, {}, dir.path()), 0);
  EXPECT_EQ(recycleDeletedFiles({{"a.png", {}}}, refuse, dir.path() + "/missing"), 0);
}

}  // namespace
}  // namespace klshell
