// Damaged packages as a person meets them in the window and with
// `kelto --export`: one the reader can't open is called what it is (cut
// short or damaged, or no ZIP archive) in the same sentence by both, and one
// the window opens without a damaged entry is exported without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::vector<uint8_t> goodPackage() {
  auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  return klu::writeStoredZip({{"settings.keltoproj", bytes(R"({"title":"Cut"})")},
                              {"main.py", bytes("def update():\n    pass\n")},
                              {"notes.txt", bytes("hello world")}},
                             0);
}

// The package with the first occurrence of `from` written over by `to`.
std::vector<uint8_t> overwritten(std::vector<uint8_t> zip, const std::string& from, const std::string& to) {
  const std::string text(zip.begin(), zip.end());
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos) std::copy(to.begin(), to.end(), zip.begin() + long(at));
  return zip;
}

// The end record naming a central directory far past the file's end.
std::vector<uint8_t> lyingEnd() {
  std::vector<uint8_t> zip = goodPackage();
  const std::string text(zip.begin(), zip.end());
  const size_t end = text.rfind(std::string("PK\x05\x06", 4));
  EXPECT_NE(end, std::string::npos);
  if (end != std::string::npos) zip[end + 19] = 0x7F;
  return zip;
}

TEST(DamagedPackage, TheWindowAndExportCallItTheSameAndExportWhatTheWindowOpens) {
  klu::testing::TempDir dir, prefs;
  const std::vector<uint8_t> good = goodPackage();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* sentence;  // empty: the window opens it
  } cases[] = {
      {"cut.kelto", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
       "The package is cut short or damaged, so none of its files could be read."},
      {"lying.kelto", lyingEnd(), "The package is cut short or damaged, so none of its files could be read."},
      {"text.kelto", {'j', 'u', 's', 't'}, "This file isn't a Kelto package: it isn't a ZIP archive."},
      {"entry.kelto", overwritten(good, "hello world", "hellO world"), ""},
  };
  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  window->system.showMessage = [](const std::string&, const std::string&, bool) {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.path() + "/" + c.name;
    ASSERT_TRUE(writeFileSafely(path, c.bytes.data(), c.bytes.size(), nullptr));
    std::string error;
    const bool opened = window->openProject(path, &error);
    const test::ChildResult r =
        test::runChild({test::keltoProgram(), "--export", path, dir.path() + "/out-" + c.name}, {{"DISPLAY"}});
    if (*c.sentence == '\0') {
      EXPECT_TRUE(opened) << error;
      EXPECT_EQ(r.exitCode, 0) << r.out;
      EXPECT_NE(r.out.find("\xE2\x80\x9Cnotes.txt\xE2\x80\x9D was left out: it is damaged"), std::string::npos) << r.out;
      window->closeProject();
      continue;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(error, "\xE2\x80\x9C" + path + "\xE2\x80\x9D could not be opened as a Kelto project. " + c.sentence);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "FAIL " + path + ": " + c.sentence + "\n");
  }
  window->close();
}

}  // namespace
}  // namespace klshell
