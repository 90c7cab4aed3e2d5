// The shell's export: finding the runtimes and resources a job needs,
// building, writing the build as files and as a ZIP, and `kelto --export`.
#include "shells/desktop/export/export_step.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shells/desktop/export/export_command.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/export/export_test_files.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;
using test::put;

// Follows an export from finding its files to the finished build, using real files in a scratch
// folder per test. Packages are made in memory with writeStoredZip, and ExportPlaces gives, in
// order, the program's folder, a runtimes folder and a resources folder. The ExportStep tests call
// the lookup and the job functions directly and free each job themselves. The ExportCommand tests
// go through runExportMode or the built program and judge the exit code, the printed lines and the
// files left behind.
std::vector<uint8_t> smallGame() {
  return klu::writeStoredZip({{"settings.keltoproj", bytesOf(R"({"title":"Tiny"})")}, {"main.py", bytesOf("pass\n")}},
                             0);
}

// The leading 0 sends the lookup to the runtime folders; a need that starts with 1, as in the
// resource check below, is looked up in the resources folder instead.
KLUExportNeed runtimeNeed(const char* name) { return {0, 1, 0, name}; }

// A scratch folder with web runtime files under rt/ and the notice under res/.
std::string webFixture(const klu::testing::TempDir& scratch, const std::string& wasm) {
  const std::string& root = scratch.path();
  put(root + "/rt/WebFull/kelto.js", "js");
  put(root + "/rt/WebFull/kelto.wasm", wasm);
  put(root + "/rt/WebFull/index.html", "<html>");
  put(root + "/res/export-licenses.txt", "notice");
  return root;
}

TEST(ExportStep, RuntimesBesideTheProgramComeFirst) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  put(root + "/program/runtimes/WebFull/kelto.js", "beside");
  put(root + "/elsewhere/WebFull/kelto.js", "elsewhere");
  // An empty file still counts as found: the lookup of kelto.wasm has to return this path.
  put(root + "/elsewhere/WebFull/kelto.wasm", "");
  ensureFolder(root + "/elsewhere/WebFull/index.html");  // a folder named like the file
  ExportPlaces places{root + "/program", root + "/elsewhere", ""};
  EXPECT_EQ(exportFilePath(runtimeNeed("WebFull/kelto.js"), places), root + "/program/runtimes/WebFull/kelto.js");
  EXPECT_EQ(exportFilePath(runtimeNeed("WebFull/kelto.wasm"), places), root + "/elsewhere/WebFull/kelto.wasm");
  EXPECT_EQ(exportFilePath(runtimeNeed("WebFull/index.html"), places), "");
  // Without a program folder the copy beside the program is out of reach, so the same need now
  // resolves to the second place.
  places.programFolder.clear();
  EXPECT_EQ(exportFilePath(runtimeNeed("WebFull/kelto.js"), places), root + "/elsewhere/WebFull/kelto.js");
  // Pack ids name resources: none may reach outside the folder.
  put(root + "/secret.json", "{}");
  ExportPlaces resources{"", "", root + "/resources"};
  // The folder must exist, because only then does "../secret.json" lead from it to a real file.
  // The empty answer then comes from refusing the name, not from a file that isn't there.
  ensureFolder(root + "/resources");
  EXPECT_EQ(exportFilePath({1, 0, 0, "../secret.json"}, resources), "");
}

TEST(ExportStep, AnEmptyFileIsSuppliedWithNoBytes) {
  const klu::testing::TempDir scratch;
  const std::string root = webFixture(scratch, "");
  KLUExportJob* job = startExport(0, smallGame(), 1700000000, "", {"", root + "/rt", root + "/res"});
  // Stops the test with the job's own error if the build failed, since the index 1 used below
  // needs a finished list of files.
  ASSERT_EQ(klu_export_file_count(job), 5u) << klu_export_error(job);
  // Starts at 7 so that the 0 expected below must have been written by klu_export_file_data; a
  // size left untouched would fail.
  unsigned size = 7;
  klu_export_file_data(job, 1, &size);
  EXPECT_STREQ(klu_export_file_name(job, 1), "kelto.wasm");
  EXPECT_EQ(size, 0u);
  EXPECT_STREQ(klu_export_archive_name(job), "Tiny (Web).zip");
  klu_export_free(job);
}

TEST(ExportStep, AFailedBuildWritesNothing) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  // Neither folder is ever made, so the job ends with an error, and both writers must notice that
  // before they create anything at their output path.
  KLUExportJob* job = startExport(0, smallGame(), 0, "", {"", root + "/none", root + "/none"});
  std::string error;
  EXPECT_FALSE(writeExportFiles(job, root + "/out", &error));
  EXPECT_EQ(error, "Web runtime not found (WebFull)");
  EXPECT_FALSE(pathExists(root + "/out"));
  EXPECT_FALSE(writeExportArchive(job, root + "/out.zip", &error));
  EXPECT_FALSE(pathExists(root + "/out.zip"));
  klu_export_free(job);
  KLUExportJob* bad = startExport(2, bytesOf("not a package"), 0, "", {});
  // Input that is no package still yields a job: the error is read from it, and it has to be freed
  // like any other.
  ASSERT_NE(bad, nullptr);
  EXPECT_STREQ(klu_export_error(bad), "No project to export");
  klu_export_free(bad);
}

std::string run(const std::string& package, const std::string& out, bool desktop, const ExportPlaces& places,
                int* code) {
  char* text = nullptr;
  size_t length = 0;
  // The report goes to a memory stream, so the tests can compare the printed text exactly without
  // a temporary file.
  FILE* stream = open_memstream(&text, &length);
  *code = runExportMode(package, out, desktop, stream, places);
  // Closing comes before reading: text and length are only brought up to date when the stream is
  // flushed or closed. The buffer then belongs to the caller, hence the free after the copy.
  std::fclose(stream);
  std::string result(text, length);
  free(text);
  return result;
}

TEST(ExportCommand, WritesTheBuildAsAFolderAndAZipAndListsIt) {
  const klu::testing::TempDir scratch;
  const std::string root = webFixture(scratch, "wasm!");
  const std::vector<uint8_t> game = klu::writeStoredZip(
      {{"settings.keltoproj", bytesOf(R"({"packs":[{"id":"woods"}]})")}, {"main.py", bytesOf("pass\n")}}, 0);
  ASSERT_TRUE(writeFileSafely(root + "/game.kelto", game.data(), game.size(), nullptr));
  const std::vector<uint8_t> pack = klu::writeStoredZip({{"tiles.png", bytesOf("PNG")}}, 0);
  // Only the pack itself is supplied, not woods.json, so the listing has to end with the line
  // about the optional file while the export still passes.
  ASSERT_TRUE(writeFileSafely(root + "/res/woods.keltopack", pack.data(), pack.size(), nullptr));
  int code = -1;
  const std::string out = run(root + "/game.kelto", root + "/build/web", false, {"", root + "/rt", root + "/res"}, &code);
  EXPECT_EQ(code, 0);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(readWholeFile(root + "/build/web.zip", archive));
  std::vector<klu::ZipEntry> entries;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), entries));
  std::string expected;
  char line[128];
  // The expected listing is built from the ZIP's own entries, so names, sizes and order must agree
  // with the printed lines, and each entry must have an identical file in the folder.
  for (const klu::ZipEntry& entry : entries) {
    std::snprintf(line, sizeof line, "  %-24s %10u\n", entry.name.c_str(), unsigned(entry.bytes.size()));
    expected += line;
    std::vector<uint8_t> file;
    EXPECT_TRUE(readWholeFile(root + "/build/web/" + entry.name, file)) << entry.name;
    EXPECT_EQ(file, entry.bytes) << entry.name;
  }
  expected += "  woods.json not found (optional: left out)\n";
  expected += "PASS " + root + "/build/web\n";
  EXPECT_EQ(out, expected);
  // One line is spelled out, so that the listing is also held to a known size: "wasm!" is 5 bytes,
  // right-aligned in ten columns after a name padded to 24.
  EXPECT_NE(out.find("  kelto.wasm                        5\n"), std::string::npos);
}

TEST(ExportCommand, AFailedBuildListsWhatWasMissing) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  const std::vector<uint8_t> game = smallGame();
  ASSERT_TRUE(writeFileSafely(root + "/game.kelto", game.data(), game.size(), nullptr));
  int code = -1;
  // The rt folder is never made and the resources folder is empty, so no file can be found. The
  // report must name all four, not stop at the first.
  std::string out = run(root + "/game.kelto", root + "/web", false, {"", root + "/rt", ""}, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out,
            "  WebFull/kelto.js not found\n  WebFull/kelto.wasm not found\n  WebFull/index.html not found\n"
            "  export-licenses.txt not found\nFAIL " + root + "/web: Web runtime not found (WebFull)\n");
  EXPECT_FALSE(pathExists(root + "/web"));
  // The package is read before any runtime is looked for, so empty places are enough to reach this
  // message.
  out = run(root + "/missing.kelto", root + "/web", false, {}, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "FAIL cannot read " + root + "/missing.kelto\n");
}

// A project folder is exported as the package it makes; a folder that is no project says so.
TEST(ExportCommand, AProjectFolderIsBuiltAsItsPackage) {
  const klu::testing::TempDir scratch;
  const std::string root = webFixture(scratch, "wasm!");
  put(root + "/Tiny/settings.keltoproj", R"({"title":"Tiny"})");
  put(root + "/Tiny/main.py", "pass\n");
  int code = -1;
  const std::string out = run(root + "/Tiny", root + "/build", false, {"", root + "/rt", root + "/res"}, &code);
  EXPECT_EQ(code, 0) << out;
  std::vector<uint8_t> archive;
  ASSERT_TRUE(readWholeFile(root + "/build.zip", archive));
  std::vector<klu::ZipEntry> entries;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), entries));
  bool game = false;
  // The game travels inside the web build as its own package, so finding game.kelto shows that the
  // folder was packed and not merely accepted.
  for (const klu::ZipEntry& entry : entries) game = game || entry.name == "game.kelto";
  EXPECT_TRUE(game) << "the folder's game is in the build";
  ensureFolder(root + "/Empty");
  const std::string refused = run(root + "/Empty", root + "/none", false, {"", root + "/rt", root + "/res"}, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(refused, "FAIL " + root + "/Empty is a folder without settings.keltoproj: it is not a Kelto project\n");
  EXPECT_FALSE(pathExists(root + "/none.zip"));
}

TEST(ExportCommand, TheProgramPrintsARelativeOutputAsAbsolute) {
  const klu::testing::TempDir scratch;
  const std::string& root = scratch.path();
  const std::vector<uint8_t> game = smallGame();
  ASSERT_TRUE(writeFileSafely(root + "/game.kelto", game.data(), game.size(), nullptr));
  test::ChildOptions options;
  // The shell changes into the scratch folder so that "game.kelto" and "out" are relative, and
  // exec makes the program replace the shell, so the exit code is the program's own.
  const test::ChildResult r = test::runChild(
      {"/bin/sh", "-c", "cd '" + root + "' && exec '" + test::keltoProgram() + "' --export game.kelto out --desktop"},
      options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("PASS " + root + "/out\n"), std::string::npos) << r.out;
  struct stat info {};
  ASSERT_EQ(stat((root + "/out/Tiny").c_str(), &info), 0);
  // The desktop build is named after the game's title, and without the owner's execute bit it
  // could not be started.
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_TRUE(pathExists(root + "/out.zip"));
}

}  // namespace
}  // namespace klshell
