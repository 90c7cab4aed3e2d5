// A build that cannot hold a pack the game uses fails, naming the pack and
// why, through `kelto --export` and the Export sheet alike, and writes
// nothing in its place.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "shells/desktop/export/export_command.h"
#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/export/export_step.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/content_packer/shipped_content.h"
#include "tests/shells/desktop/export/export_test_files.h"
#include "tests/support/bytes_of.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;
using test::put;

// Has to be the same id as the one written out in the settings of gameUsingThePack; otherwise the
// game would ask for another pack than the one laid out.
constexpr const char* kPack = "crypt_tiles";

// Runtimes of both kinds under rt/, the notice under res/ and, when asked, a
// copy of the shipped pack with 64 bytes in its middle inverted.
std::string library(const klu::testing::TempDir& scratch, bool damaged) {
  const std::string& root = scratch.path();
  for (const char* f : {"WebFull/kelto.js", "WebFull/kelto.wasm", "WebFull/index.html", "Linux/KeltoPlayer",
                        "Linux/libcrypto.so.3", "Linux/libstb.so.0", "Linux/libxmp.so.4", "Linux/libzip.so.4"})
    put(root + "/rt/" + f, f);
  put(root + "/res/export-licenses.txt", "notice");
  // Not damaged means no pack at all under res/. The missing cases use it like that, and the tests
  // further down add a pack of their own.
  if (!damaged) return root;
  for (const char* ending : {".keltopack", ".json"}) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(test::shippedResources() + "/" + kPack + ending, bytes)) << ending;
    // Only the pack is changed, its .json is copied as it is. In a file of 1000 bytes the loop
    // inverts bytes 468 to 531. The size check keeps the range inside the file.
    if (std::string(ending) == ".keltopack" && bytes.size() > 128)
      for (size_t i = bytes.size() / 2 - 32; i < bytes.size() / 2 + 32; ++i) bytes[i] ^= 0xFF;
    EXPECT_TRUE(writeFileSafely(root + "/res/" + kPack + ending, bytes.data(), bytes.size(), nullptr));
  }
  return root;
}

// The settings name the pack by its id, which is what makes the export look for it; main.py never
// mentions it.
std::vector<uint8_t> gameUsingThePack() {
  return klu::writeStoredZip({{"settings.keltoproj", bytesOf(R"({"title":"Crypt","packs":[{"id":"crypt_tiles"}]})")},
                              {"main.py", bytesOf("pass\n")}},
                             0);
}

// What `kelto --export` printed; the exit code into *code.
std::string exportCommand(const std::string& root, bool desktop, int* code) {
  const std::vector<uint8_t> game = gameUsingThePack();
  EXPECT_TRUE(writeFileSafely(root + "/game.kelto", game.data(), game.size(), nullptr));
  char* text = nullptr;
  size_t length = 0;
  // The stream writes into memory that open_memstream allocates. Text and length are only sure to
  // be up to date after a flush or close, so fclose comes before the string is made, and the
  // buffer is then freed here.
  FILE* stream = open_memstream(&text, &length);
  *code = runExportMode(root + "/game.kelto", root + "/build", desktop, stream, {"", root + "/rt", root + "/res"});
  std::fclose(stream);
  std::string out(text, length);
  free(text);
  return out;
}

// The sheet's message after Build; *asked tells whether a place to save was asked for.
std::string exportSheet(const std::string& root, bool desktop, bool* asked) {
  account_set_feature(1);
  ExportHooks hooks;
  hooks.packProject = [](std::vector<uint8_t>& out) {
    out = gameUsingThePack();
    return true;
  };
  // An answer is given even though the failing cases must never get this far: if the sheet did
  // ask, the file would be written and the folder listing would show it too.
  hooks.askSavePath = [&](const std::string& suggested, std::string& path) {
    *asked = true;
    path = root + "/" + suggested;
    return true;
  };
  ExportController controller(nullptr, std::move(hooks), 0);
  controller.places = {"", root + "/rt", root + "/res"};
  klu_view_resize(controller.view, 1280, 800);
  // Mode 1 is the desktop build and 0 the web build, the same choice exportCommand passes on as a
  // flag.
  klu_export_sheet_set_mode(controller.view, desktop ? 1 : 0);
  EXPECT_TRUE(pressExportSheet(controller, "export.build", 1));
  // Put back before returning, since the setting outlives the controller and the next case may go
  // through the command.
  account_set_feature(-1);
  return controller.message;
}

// Runs a damaged and a missing pack through the command and the sheet and expects the same
// sentence from both. The damaged pack is tried in all four combinations, the missing one in two.
TEST(ExportDamagedPack, TheBuildFailsNamingThePackAndWritesNothing) {
  // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
  // and the c of crypt_tiles is one. The escapes are the UTF-8 bytes of the curly quotation marks.
  const std::string damaged = "\xE2\x80\x9C" "crypt_tiles.keltopack\xE2\x80\x9D can't go into the build: it is damaged, ";
  const std::string missing =
      "\xE2\x80\x9C" "crypt_tiles.keltopack\xE2\x80\x9D can't go into the build: the game uses it, and it isn't on "
      "this computer.";
  struct Case {
    // packThere means that the damaged copy lies under res/; false means there is no copy.
    bool sheet, desktop, packThere;
  };
  for (const Case c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, true},
                       Case{true, true, true}, Case{false, false, false}, Case{true, true, false}}) {
    SCOPED_TRACE(std::string(c.sheet ? "sheet " : "command ") + (c.desktop ? "desktop" : "web") +
                 (c.packThere ? " damaged" : " missing"));
    // A new folder for each case, so the listing at the end shows only what this case wrote.
    const klu::testing::TempDir scratch;
    const std::string root = library(scratch, c.packThere);
    std::string message;
    if (c.sheet) {
      bool asked = false;
      message = exportSheet(root, c.desktop, &asked);
      EXPECT_FALSE(asked) << "no place to save is asked for";
    } else {
      int code = -1;
      const std::string out = exportCommand(root, c.desktop, &code);
      EXPECT_EQ(code, 1) << out;
      const std::string fail = "FAIL " + root + "/build: ";
      const size_t at = out.find(fail);
      // The message is cut out from behind this prefix, so going on without it would read from a
      // meaningless position.
      ASSERT_NE(at, std::string::npos) << out;
      message = out.substr(at + fail.size());
    }
    EXPECT_EQ(message.rfind(c.packThere ? damaged : missing, 0), 0u) << message;
    if (c.packThere) {
      EXPECT_NE(message.find(" in it can't be read."), std::string::npos) << message;
    }
    // Lists what may be there instead of what may not: the two folders from library and the game
    // that exportCommand writes itself. A half-finished build folder or archive under any name
    // fails.
    for (const FolderEntry& entry : listFolder(root))
      EXPECT_TRUE(entry.name == "rt" || entry.name == "res" || entry.name == "game.kelto") << entry.name << " was written";
  }
}

// The same pack whole goes into the build under its id.
TEST(ExportDamagedPack, TheShippedPackWholeGoesIntoTheBuild) {
  const klu::testing::TempDir scratch;
  const std::string root = library(scratch, false);
  // library was called without the damaged copy, so the shipped files are put under res/ here,
  // byte for byte.
  for (const char* ending : {".keltopack", ".json"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(test::shippedResources() + "/" + kPack + ending, bytes));
    ASSERT_TRUE(writeFileSafely(root + "/res/" + kPack + ending, bytes.data(), bytes.size(), nullptr));
  }
  int code = -1;
  const std::string out = exportCommand(root, false, &code);
  EXPECT_EQ(code, 0) << out;
  EXPECT_EQ(out.find("crypt_tiles.keltopack not found"), std::string::npos) << out;
  std::vector<uint8_t> game;
  ASSERT_TRUE(readWholeFile(root + "/build/game.kelto", game));
  std::vector<klu::ZipEntry> entries;
  ASSERT_TRUE(klu::unzipAll(game.data(), game.size(), entries));
  size_t fromThePack = 0;
  // Counts the entries below the folder named after the pack's id. One is enough, so the test does
  // not depend on what the shipped pack holds.
  for (const klu::ZipEntry& entry : entries) fromThePack += entry.name.rfind("crypt_tiles/", 0) == 0 ? 1 : 0;
  EXPECT_GT(fromThePack, 0u);
}

// A pack downloaded from the catalogue is found in the packs folder.
TEST(ExportDamagedPack, ADownloadedPackIsFoundInThePacksFolder) {
  const klu::testing::TempDir scratch;
  const std::string root = library(scratch, false);
  const std::vector<uint8_t> pack = klu::writeStoredZip({{"tiles.png", bytesOf("PNG")}}, 0);
  put(root + "/packs/crypt_tiles.keltopack", std::string(pack.begin(), pack.end()));
  // The packs folder is set for the whole process, not for one job, so it is set just before the
  // export starts and taken back right after. Nothing lies under res/ for this pack, so the build
  // can only succeed through this folder.
  setPacksFolder(root + "/packs");
  KLUExportJob* job = startExport(0, gameUsingThePack(), 0, "", {"", root + "/rt", root + "/res"});
  setPacksFolder("");
  // No archive means the job failed, and its error then becomes the test's message. The job
  // belongs to the test and is freed below.
  EXPECT_NE(klu_export_archive(job, nullptr), nullptr) << klu_export_error(job);
  klu_export_free(job);
}

}  // namespace
}  // namespace klshell
