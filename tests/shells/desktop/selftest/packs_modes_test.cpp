// `kelto --selftest-packs` run as a person's shell runs it, with web runtime
// files of its own in KELTO_SHELL_RUNTIMES and the desktop player built
// beside the program.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include <memory>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(PacksSelfTest, PassesEveryCheckFromTheLibraryToTheExportedPlayer) {
  klu::testing::TempDir dir;
  const std::string root = dir.path();
  ensureFolder(root + "/rt/WebFull");
  // The files hold just a short text each, such as "fixture kelto.js". That is enough for the
  // mode's checks, so no real web build is needed to run this test.
  for (const char* file : {"kelto.js", "kelto.wasm", "index.html"}) {
    const std::string text = std::string("fixture ") + file;
    ASSERT_TRUE(writeFileSafely(root + "/rt/WebFull/" + file, text.data(), text.size(), nullptr));
  }
  test::ChildOptions options;
  // The variable names the folder above WebFull, not WebFull itself.
  options.environment = {"KELTO_SHELL_RUNTIMES=" + root + "/rt"};
  options.timeoutMs = 120000;
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--selftest-packs", root + "/out"}, options);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_FALSE(lines.empty()) << r.err;
  int checks = 0;
  for (const std::string& line : lines) {
    // rfind with position 0 can match only at the start of the line, so this asks whether the line
    // begins with the text, without searching the rest.
    if (line.rfind("ok   ", 0) == 0) ++checks;
    EXPECT_NE(line.rfind("FAIL", 0), 0u) << line;
  }
  // A fixed number catches a check that silently didn't run, which would leave no FAIL line
  // behind. Adding a check to the mode means raising it here.
  EXPECT_EQ(checks, 50) << r.out;  // the desktop player is built beside the program
  EXPECT_EQ(lines.back(), "PASS: 0 failures");
  EXPECT_EQ(lines.front().rfind("ok   the Blank starter opened: ", 0), 0u) << lines.front();
  // The files must still be there after the program has ended. The captures numbered 1 and 60 come
  // from the run of the exported Linux player.
  for (const char* left : {"/Blank.kelto", "/Aliased.kelto", "/Simple (Web).zip", "/Simple (Linux).zip",
                           "/linux-run/capture_0001.png", "/linux-run/capture_0060.png", "/linux-run.log"})
    EXPECT_TRUE(pathExists(root + "/out" + left)) << left;
}

TEST(PacksSelfTest, TheRendersDrawFiveScenesDarkAndTwoLightWithThePackPageAndTheBrowserInSettingsAsGoldens) {
  klu::testing::TempDir dir;
  const test::ChildResult run =
      test::runChild({test::keltoProgram(), "--packs-renders", dir.path(), "--scale", "1"}, {{}, false, 120000});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Must stay in the order in which the mode draws, because line i of the output is compared with
  // entry i.
  const std::vector<std::string> pictures = {"browser dark", "added dark", "pack-page dark", "settings dark",
                                             "from-settings dark", "browser light", "pack-page light"};
  // One line for each picture and one for the result. This has to be an ASSERT, as the loop below
  // indexes the lines.
  ASSERT_EQ(lines.size(), pictures.size() + 1) << run.out;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // "pack-page dark" is split at its blank into the file name packs-pack-page-dark.png; the
    // hyphen inside the scene's name stays.
    const size_t blank = pictures[i].find(' ');
    const std::string file =
        dir.path() + "/packs-" + pictures[i].substr(0, blank) + "-" + pictures[i].substr(blank + 1) + ".png";
    EXPECT_EQ(lines[i], "ok   " + pictures[i] + ": 1280 x 800, " + file);
    EXPECT_TRUE(pathExists(file)) << file;
  }
  EXPECT_EQ(lines.back().substr(0, 5), "PASS ");
  // Two of the seven pictures are compared pixel by pixel; for the others the printed size and the
  // existing file are enough.
  for (const char* name : {"pack-page-dark", "from-settings-dark"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes;
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int width = 0, height = 0;
    // Both reads are ASSERTs so that pixels is never dereferenced after a failed one.
    ASSERT_TRUE(readWholeFile(dir.path() + "/packs-" + name + ".png", bytes));
    ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height));
    // Pictures are named with hyphens and goldens with underscores: packs_pack-page-dark.png
    // becomes packs_pack_page_dark.png.
    std::string golden = std::string("packs_") + name + ".png";
    for (char& c : golden)
      if (c == '-') c = '_';
    test::expectPictureGoldenExactly(golden, *pixels, width, height);
  }
}

}  // namespace
}  // namespace klshell
