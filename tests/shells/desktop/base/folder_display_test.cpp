// Paths in words: the folder display names and location lines the window's
// title menu and the save sheet show, the split into parent and name, and
// the item the file manager is asked to select.
#include "shells/desktop/base/folder_display.h"

#include <gtest/gtest.h>

namespace klshell {
namespace {

TEST(FolderDisplay, FolderDisplayNames) {
  struct Case {
    const char* path;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/ann/Games/Pong", "Games \xE2\x80\xBA Pong"},
      {"/home/ann/Games/Pong///", "Games \xE2\x80\xBA Pong"},
      {"/Pong", "Pong"},
      {"Pong", "Pong"},
      {"/", "/"},
      {"//", "/"},
      {"Games/Pong", "Games \xE2\x80\xBA Pong"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(folderDisplayName(c.path), c.shown);
  }
}

TEST(FolderDisplay, LocationLines) {
  EXPECT_EQ(locationText("/home/ann/Kelto/Pong", false, nullptr), "Pong \xC2\xB7 ann \xE2\x80\xBA Kelto");
  EXPECT_EQ(locationText("/home/ann/Kelto/Pong/", true, "Folder"),
            "Folder \xC2\xB7 ann \xE2\x80\xBA Kelto \xE2\x80\xBA Pong");
  EXPECT_EQ(locationText("/home/ann/Kelto/Pong.kelto", false, "Folder"),
            "Pong.kelto \xC2\xB7 ann \xE2\x80\xBA Kelto");
  EXPECT_EQ(locationText("/Pong", false, nullptr), "Pong \xC2\xB7 /");
  EXPECT_EQ(locationText("/Pong", true, nullptr), " \xC2\xB7 / \xE2\x80\xBA Pong");
  EXPECT_EQ(locationText("", true, "Folder"), "");
}

TEST(FolderDisplay, SplitsAndTheSelectedItem) {
  std::string parent = "x";
  EXPECT_EQ(splitPath("/home/ann/Pong/", &parent), "Pong");
  EXPECT_EQ(parent, "/home/ann");
  EXPECT_EQ(splitPath("/Pong", &parent), "Pong");
  EXPECT_EQ(parent, "/");
  EXPECT_EQ(splitPath("Pong", &parent), "Pong");
  EXPECT_EQ(parent, "");
  EXPECT_EQ(splitPath("/", nullptr), "");
  EXPECT_EQ(explorerSelectArgument("/home/ann/a b/Pong/"), "file:///home/ann/a%20b/Pong");
  EXPECT_EQ(explorerSelectArgument("/"), "file:///");
}

}  // namespace
}  // namespace klshell
