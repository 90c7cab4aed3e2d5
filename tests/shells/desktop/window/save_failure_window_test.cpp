// A project that cannot be saved into its folder: when the folder cannot be
// written, the box after a save says which folder and why, and offers Save
// As…, which keeps the project where the person chooses; the quit prompt says
// so too and offers the same. When the folder went away, the box says so and
// nothing is written until the person makes it again or saves elsewhere. A
// package whose unread entries cannot go back into it is never saved over:
// the box and the quit prompt say why, and Save As… keeps the project in
// another file while the package stays as it was, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shells/desktop/window/window_session.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// The folder refuses new files while this lives, for its owner and for root alike.
struct LockedFolder {
  std::string path;
  explicit LockedFolder(const std::string& folder) : path(folder) {
    ::chmod(path.c_str(), 0555);
    if (::geteuid() == 0) klu::testing::runCommand("chattr +i '" + path + "'");
  }
  ~LockedFolder() {
    if (::geteuid() == 0) klu::testing::runCommand("chattr -i '" + path + "'");
    ::chmod(path.c_str(), 0755);
  }
};

struct FolderSaveFailure : ::testing::Test {
  klu::testing::TempDir prefs, folder, elsewhere;
  std::unique_ptr<AppWindow> window;
  std::vector<std::string> asked;                  // each box's text
  std::vector<std::vector<std::string>> buttons;  // and its buttons
  int answer = 0;

  void SetUp() override {
    folder.write("settings.keltoproj", R"({"meta": {"projectID": "ro-1"}})");
    folder.write("main.py", "x = 1\n");
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    window->askHook = [this](const std::string& text, const std::vector<std::string>& offered) {
      asked.push_back(text);
      buttons.push_back(offered);
      return answer;
    };
    window->system.pickSavePath = [this](const std::string&, const std::string& suggested, const std::string&,
                                         std::string* path) {
      *path = elsewhere.path() + "/" + suggested;
      return true;
    };
    test::frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
  }
  void edit(const std::string& text) {
    auto* project = dynamic_cast<SessionProject*>(window->project());
    ASSERT_NE(project, nullptr);
    project->session().setFile("main.py", text);
    test::frameAndPump(*window);
  }
  std::string why() const { return "The folder \xE2\x80\x9C" + folder.path() + "\xE2\x80\x9D can't be written."; }
};

TEST_F(FolderSaveFailure, TheSaveBoxSaysWhyAndSaveAsKeepsTheProjectElsewhere) {
  {
    LockedFolder locked(folder.path());
    ASSERT_FALSE(folderTakesNewFiles(folder.path())) << "the folder is locked";
    edit("x = 2\n");
    answer = 1;  // Save As…
    window->runCommand("file.save", 0, "");
    test::frameAndPump(*window);
  }
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "This project couldn't be saved\n\n" + why() +
                              " Its changes are still open here. Kelto tries again in a moment.");
  EXPECT_EQ(buttons.back(), (std::vector<std::string>{"OK", "Save As\xE2\x80\xA6"}));
  // The project went where the person chose, with the change.
  std::vector<std::string> kept;
  for (const FolderEntry& entry : listFolder(elsewhere.path())) kept.push_back(entry.name);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readFileText(folder.path() + "/main.py"), "x = 1\n") << "the locked folder is as it was";
}

TEST_F(FolderSaveFailure, TheQuitPromptSaysWhyAndOffersSaveAs) {
  LockedFolder locked(folder.path());
  edit("x = 3\n");
  answer = 0;  // Cancel: the window stays with the project
  window->requestClose();
  ASSERT_TRUE(window->hasHandle());
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "This project couldn't be saved\n\n" + why());
  EXPECT_EQ(buttons.back(),
            (std::vector<std::string>{"Cancel", "Save As\xE2\x80\xA6", "Quit Without Saving"}));
  // Save As… keeps it elsewhere, and the window closes.
  answer = 1;
  window->requestClose();
  EXPECT_FALSE(window->hasHandle());
  EXPECT_EQ(listFolder(elsewhere.path()).size(), 1u);
}

TEST_F(FolderSaveFailure, AFolderThatWentAwayIsToldAndNothingIsWrittenUnasked) {
  struct Case {
    const char* name;
    int answer;
    bool folderAgain, elsewhereToo;
  };
  for (const Case c : {Case{"OK", 0, false, false}, Case{"Save As", 1, false, true},
                       Case{"Make the Folder Again", 2, true, false}}) {
    SCOPED_TRACE(c.name);
    asked.clear();
    ASSERT_TRUE(window->openProject(folder.path(), nullptr));
    test::frameAndPump(*window);
    const std::string away = folder.path() + ".away";
    ASSERT_TRUE(renameFile(folder.path(), away));
    edit("x = 4\n");
    answer = c.answer;
    window->runCommand("file.save", 0, "");
    test::frameAndPump(*window);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "This project couldn't be saved\n\nThe folder \xE2\x80\x9C" + folder.path() +
                                "\xE2\x80\x9D is gone: it was moved or deleted. Its changes are still open here. "
                                "Kelto tries again in a moment.");
    EXPECT_EQ(buttons.back(),
              (std::vector<std::string>{"OK", "Save As\xE2\x80\xA6", "Make the Folder Again"}));
    EXPECT_EQ(isDirectory(folder.path()), c.folderAgain);
    if (c.folderAgain) {
      EXPECT_EQ(readFileText(folder.path() + "/main.py"), "x = 4\n");
    }
    if (!c.folderAgain) {
      EXPECT_FALSE(pathExists(folder.path())) << "nothing in the folder's place";
    }
    EXPECT_EQ(listFolder(elsewhere.path()).size(), c.elsewhereToo ? 1u : 0u);
    // The next case starts from the folder where it was.
    window->closeProject();
    for (const FolderEntry& entry : listFolder(elsewhere.path())) removeFile(elsewhere.path() + "/" + entry.name);
    if (isDirectory(folder.path())) klu::testing::runCommand("rm -rf '" + folder.path() + "'");
    ASSERT_TRUE(renameFile(away, folder.path()));
  }
}

// A package whose four parts Kelto cannot read (each unpacks to 520 MiB, past a
// project file's bound) and which together pass what one archive may unpack
// to, so they cannot be written back beside the project's own files.
bool writeUncarriablePackage(const std::string& path) {
  const std::string script =
      "import struct, sys, zlib\n"
      "c = zlib.compressobj(9, zlib.DEFLATED, -15)\n"
      "block = b'a' * (1 << 20)\n"
      "big = b''.join(c.compress(block) for _ in range(520)) + c.flush()\n"
      "crc = 0\n"
      "for _ in range(520): crc = zlib.crc32(block, crc)\n"
      "data = bytearray(); central = bytearray()\n"
      "def add(name, method, stored, crc, size):\n"
      "    global data, central\n"
      "    at = len(data)\n"
      "    head = struct.pack('<HHHHHIIIHH', 20, 0, method, 0, 0x21, crc, len(stored), size, len(name), 0)\n"
      "    data += struct.pack('<I', 0x04034b50) + head + name + stored\n"
      "    central += struct.pack('<IH', 0x02014b50, 20) + head + struct.pack('<HHHII', 0, 0, 0, 0, at) + name\n"
      "for name, text in [(b'settings.keltoproj', b'{\"title\": \"Big\"}'), (b'main.py', b'x = 1\\n')]:\n"
      "    add(name, 0, text, zlib.crc32(text), len(text))\n"
      "for i in range(4): add(b'part%d.bin' % i, 8, big, crc, 520 << 20)\n"
      "end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 6, 6, len(central), len(data), 0)\n"
      "open(sys.argv[1], 'wb').write(bytes(data + central + end))\n";
  return test::runChild({"/usr/bin/python3", "-c", script, path}).exitCode == 0;
}

TEST(UnreadEntriesSaveFailure, ThePackageIsNeverSavedOverAndSaveAsKeepsTheProjectElsewhere) {
  klu::testing::TempDir prefs, dir, elsewhere;
  const std::string package = dir.path() + "/Big.kelto";
  ASSERT_TRUE(writeUncarriablePackage(package));
  std::vector<uint8_t> before;
  ASSERT_TRUE(readWholeFile(package, before));
  auto window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  std::string error;
  ASSERT_TRUE(window->openProject(package, &error)) << error;
  std::vector<std::string> asked;
  std::vector<std::vector<std::string>> buttons;
  int answer = 0;
  window->askHook = [&](const std::string& text, const std::vector<std::string>& offered) {
    asked.push_back(text);
    buttons.push_back(offered);
    return answer;
  };
  window->system.pickSavePath = [&](const std::string&, const std::string& suggested, const std::string&,
                                    std::string* path) {
    *path = elsewhere.path() + "/" + suggested;
    return true;
  };
  auto* project = dynamic_cast<SessionProject*>(window->project());
  ASSERT_NE(project, nullptr);
  project->session().setFile("main.py", std::string("x = 2\n"));
  test::frameAndPump(*window);
  const std::string why =
      "\xE2\x80\x9C" "Big.kelto\xE2\x80\x9D holds entries Kelto couldn't read, which saving over it would lose.";
  // OK: the package stays as it was.
  window->runCommand("file.save", 0, "");
  test::frameAndPump(*window);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), "This project couldn't be saved\n\n" + why +
                              " Its changes are still open here. Kelto tries again in a moment.");
  EXPECT_EQ(buttons.back(), (std::vector<std::string>{"OK", "Save As\xE2\x80\xA6"}));
  std::vector<uint8_t> after;
  EXPECT_TRUE(readWholeFile(package, after) && after == before) << "the package as it was";
  // The quit prompt says so too; Cancel keeps the window.
  window->requestClose();
  ASSERT_TRUE(window->hasHandle());
  EXPECT_EQ(asked.back(), "This project couldn't be saved\n\n" + why);
  // Save As… writes the project into another file, with the change.
  answer = 1;
  window->runCommand("file.save", 0, "");
  test::frameAndPump(*window);
  const test::ChildResult main = test::runChild(
      {"/usr/bin/python3", "-c",
       "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('main.py').decode())",
       elsewhere.path() + "/Big.kelto"});
  EXPECT_EQ(main.out, "x = 2\n") << main.err;
  EXPECT_TRUE(readWholeFile(package, after) && after == before) << "the package as it was";
  window->close();
}

}  // namespace
}  // namespace klshell
