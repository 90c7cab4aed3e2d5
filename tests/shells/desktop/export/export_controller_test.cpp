// The export controller over a real Export sheet: presses turn into builds,
// saves, reveals and the sheet's statuses.
#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/export/export_presses.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/export/export_test_files.h"
#include "tests/support/outside_oracle.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

using test::put;

// Gives each test a controller over a real sheet, with a small web runtime on disk and hooks that
// stand in for the project and the save dialog. The tests steer the hooks through cancel, packs
// and root and read back what was suggested and revealed.
struct ControllerFixture : ::testing::Test {
  const klu::testing::TempDir scratch;  // first, so that it goes last
  std::string root;
  std::string suggested, revealed;
  bool cancel = false, packs = true;
  std::unique_ptr<ExportController> controller;
  double now = 1;

  void SetUp() override {
    account_set_feature(1);
    root = scratch.path();
    // Each file holds its own name as content. Only the web runtime is laid out, which
    // FailuresShowTheirMessage relies on for its missing Linux runtime.
    for (const char* f : {"WebFull/kelto.js", "WebFull/kelto.wasm", "WebFull/index.html"}) put(root + "/rt/" + f, f);
    put(root + "/res/export-licenses.txt", "notice");
    ExportHooks hooks;
    hooks.packProject = [this](std::vector<uint8_t>& out) {
      if (!packs) return false;
      const std::string main = "pass\n";
      out = klu::writeStoredZip({{"main.py", std::vector<uint8_t>(main.begin(), main.end())}}, 0);
      return true;
    };
    // The hooks read the fixture's members when they are called, not when they are made. A test
    // can therefore set cancel, packs or root after SetUp and have the next build follow it.
    hooks.askSavePath = [this](const std::string& name, std::string& path) {
      if (cancel) return false;
      suggested = name;
      path = root + "/" + name;
      return true;
    };
    hooks.revealFile = [this](const std::string& path) { revealed = path; };
    controller = std::make_unique<ExportController>(nullptr, std::move(hooks), 0);
    // These paths are put together here once, so a later change of root moves the place to save
    // but not the runtime or the resources.
    controller->places = {"", root + "/rt", root + "/res"};
    klu_view_resize(controller->view, 1280, 800);
  }
  // The setting is not part of the fixture, so it has to be put back for the tests that follow.
  void TearDown() override { account_set_feature(-1); }
  // Moves the clock on by 1 before each press, so no two presses of a test carry the same time.
  bool press(const char* id) { return pressExportSheet(*controller, id, now += 1); }
};

// Follows one export through the sheet: Build asks for a path and writes the archive, Reveal
// passes on that same path, Done marks the controller as done.
TEST_F(ControllerFixture, BuildWritesTheArchiveAndRevealShowsIt) {
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(suggested, "KeltoGame (Web).zip");
  EXPECT_EQ(controller->revealPath, root + "/KeltoGame (Web).zip");
  std::vector<uint8_t> archive;
  ASSERT_TRUE(readWholeFile(controller->revealPath, archive));
  std::vector<klu::ZipEntry> entries;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), entries));
  // The three runtime files come first, then game.kelto at index 3, and the licence notice makes
  // five.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[3].name, "game.kelto");
  ASSERT_TRUE(press("export.reveal"));
  EXPECT_EQ(revealed, controller->revealPath);
  ASSERT_TRUE(press("export.done"));
  EXPECT_TRUE(controller->done);
}

TEST_F(ControllerFixture, ACancelledSaveReturnsToBuild) {
  cancel = true;
  ASSERT_TRUE(press("export.build"));
  EXPECT_TRUE(controller->revealPath.empty());
  EXPECT_FALSE(press("export.reveal"));  // the sheet shows Build again, no file row
  EXPECT_FALSE(pathExists(root + "/KeltoGame (Web).zip"));
}

// Goes through three failures on one controller, each replacing the message of the one before.
TEST_F(ControllerFixture, FailuresShowTheirMessage) {
  klu_export_sheet_set_mode(controller->view, 1);
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(controller->message, "Linux runtime not found");
  // The mode is still 1 and the Linux runtime still missing, yet the message is now about packing:
  // the project is packed before the runtime is looked for.
  packs = false;
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(controller->message, "The project could not be packed");
  packs = true;
  // A save into a folder that does not exist fails with the writer's text.
  root += "/no/such/folder";
  // Kind 0 is the web build, whose runtime is there, so only the save can fail. Just the start of
  // the message is compared, as the rest comes from the writer.
  controller->buildExport(0);
  EXPECT_EQ(controller->message.rfind("The build could not be written: ", 0), 0u) << controller->message;
}

// The same missing kelto.wasm gives two messages, depending on whether a .building file lies in
// the runtime's folder.
TEST_F(ControllerFixture, AWebBuildWhileTheRuntimeIsBeingBuiltSaysSo) {
  ASSERT_TRUE(removeFile(root + "/rt/WebFull/kelto.wasm"));
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(controller->message, "Web runtime not found (WebFull)");
  put(root + "/rt/WebFull/.building", "");
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(controller->message.rfind("The web runtime is still being built", 0), 0u) << controller->message;
  // Built at last: the export goes through.
  put(root + "/rt/WebFull/kelto.wasm", "wasm");
  ASSERT_TRUE(removeFile(root + "/rt/WebFull/.building"));
  ASSERT_TRUE(press("export.build"));
  EXPECT_EQ(controller->revealPath, root + "/KeltoGame (Web).zip");
}

// A request is known by its number: 7 is taken the first time and refused when the same frame
// comes again. Number 0 is no request at all, and kind 3 is not taken even with the new number 8.
TEST_F(ControllerFixture, AnActionIsTakenOnceAndEmptyLinksDoNothing) {
  KLUFrame frame{};
  frame.shellRequest = 7;
  frame.shellRequestKind = 2;
  frame.shellRequestText = "share-link";
  EXPECT_TRUE(controller->noteAction(frame));
  EXPECT_FALSE(controller->noteAction(frame));
  controller->runAction();  // no link: nothing happens
  frame.shellRequest = 0;
  EXPECT_FALSE(controller->noteAction(frame));
  frame.shellRequest = 8;
  frame.shellRequestKind = 3;
  EXPECT_FALSE(controller->noteAction(frame));
}

}  // namespace
}  // namespace klshell
