// `kelto --selftest-updates` and `kelto --show-update-offer` run as a
// person's shell runs them: the self-test against its own local feed with a
// stand-in installer, and the offer dialog of a sealed feed kept in a file,
// drawn into a PNG that python reads back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/updates/update_fixtures.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using namespace updates;

// Installs nothing: writes its command line beside itself, as the mode expects of an installer.
std::string writeStub(const klu::testing::TempDir& dir, size_t padTo) {
  // The script records under its own "$0", so a copy started from another folder leaves its record
  // beside that copy and not beside the stub. The path is quoted, and each argument follows after
  // one space with no closing newline. The padding comes after exit 0, so the shell never reaches
  // it; it grows by lines of 35 bytes, so padTo 1100 gives 1100 to 1134 bytes and 0 adds nothing.
  std::string script =
      "#!/bin/sh\n"
      "printf '\"%s\"' \"$0\" > \"$0.txt\"\n"
      "for argument in \"$@\"; do printf ' %s' \"$argument\" >> \"$0.txt\"; done\n"
      "exit 0\n";
  while (script.size() < padTo) script += "# an installer is never this small\n";
  const std::string path = dir.path() + "/stub.run";
  // Mode 0755 because the stub is started as a program. EXPECT and not ASSERT, since GoogleTest's
  // ASSERT macros return without a value and this function returns a string.
  EXPECT_TRUE(writeFileSafely(path, script.data(), script.size(), nullptr, 0755));
  return path;
}

struct Tally {
  int ok = 0, failed = 0;
  std::string last;
};

// Counts a run's checks by the start of each line. The summary is not taken for a failed check:
// "FAIL: 1 failures" has a colon where the prefix "FAIL " wants a space. Empty lines leave last
// alone, so it ends as the summary.
Tally tally(const std::string& out) {
  Tally t;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("ok  ", 0) == 0) ++t.ok;
    if (line.rfind("FAIL ", 0) == 0) ++t.failed;
    if (!line.empty()) t.last = line;
  }
  return t;
}

TEST(UpdateSelfTest, PassesEveryCheckAgainstItsLocalFeed) {
  klu::testing::TempDir dir;
  const std::string stub = writeStub(dir, 1100);
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--selftest-updates", dir.path() + "/run", stub});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  const Tally t = tally(r.out);
  EXPECT_EQ(t.failed, 0) << r.out;
  // The count is fixed here and in the summary line below, so a check added to the self-test
  // changes both. It also catches a run that stops early without a failure.
  EXPECT_EQ(t.ok, 50) << r.out;
  EXPECT_EQ(t.last, "PASS: 0 failures, 50 checks");
  // The stand-in was started with the installer's switch, and its own copy was removed afterwards.
  EXPECT_EQ(test::readText(dir.path() + "/run/downloads/Kelto-Setup-101.run.txt"),
            "\"" + dir.path() + "/run/downloads/Kelto-Setup-101.run\" --update");
  EXPECT_FALSE(pathExists(dir.path() + "/run/downloads/Kelto-Setup-101.run"));
  EXPECT_FALSE(pathExists(dir.path() + "/run/downloads-refused/Kelto-Setup-101.run"));
}

TEST(UpdateSelfTest, AStubOf1024BytesEndsTheRunAfterTwoChecks) {
  klu::testing::TempDir dir;
  const std::string stub = writeStub(dir, 0);
  std::string bytes = test::readText(stub);
  // The short script grows to exactly 1024 bytes; the added # signs stand after exit 0, so they
  // change its size and not what it does. The stub of at least 1100 bytes gets through all 50
  // checks, while this one ends the run at its second.
  bytes.resize(1024, '#');
  ASSERT_TRUE(writeFileSafely(stub, bytes.data(), bytes.size(), nullptr, 0755));
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--selftest-updates", dir.path() + "/run", stub});
  EXPECT_EQ(r.exitCode, 1);
  const Tally t = tally(r.out);
  EXPECT_EQ(t.ok, 1) << r.out;
  EXPECT_EQ(t.failed, 1) << r.out;
  EXPECT_EQ(t.last, "FAIL: 1 failures, 2 checks");
}

// Feeds are sealed with the first seed; the second gives a well-formed key that does not match
// them.
const test::Seed kModeSeed(3), kOther(90);

// A sealed feed of one item for each os given, builds 100, 101, ... in that order.
std::string feedFor(std::initializer_list<const char*> systems) {
  std::string document;
  uint64_t build = 100;
  for (const char* os : systems) {
    // The version follows the build: 100 - 92 gives 26.8.0, 101 gives 26.9.0 and 102 gives
    // 26.10.0, so the offer's text tells which item was picked.
    Item item = test::signedItem(kModeSeed, "installer bytes", build, "26." + std::to_string(build - 92) + ".0",
                                 "https://downloads.kelto.app/Kelto-Setup.run");
    // Can change after signing, since signedItem signs only the installer's bytes.
    item.os = os;
    item.description = "<p>Faster saving.</p><ul><li>One<li>Two</ul>";
    document = writeAppcast(document, item, "");
    ++build;
  }
  // Sealed once, after the last item is in, because adding an item changes the document.
  return sealAppcast(document, kModeSeed.bytes);
}

TEST(ShowUpdateOffer, RefusalsAreOneLineAndExitCode1) {
  klu::testing::TempDir dir;
  const std::string good = dir.write("appcast.xml", feedFor({"linux"}));
  const std::string mac = dir.write("mac.xml", feedFor({"macos", "windows"}));
  const std::string key = kModeSeed.publicKeyText();
  const std::string prefs = dir.path() + "/prefs";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  // In order: no such file; a key cut to 40 characters, which decode to 30 bytes and not 32; a
  // whole key from another seed; a feed whose seal fits but which has no Linux item. The first two
  // share one message.
  const Case cases[] = {
      {{dir.path() + "/none.xml", key, prefs}, 1, "show-update-offer: cannot read the appcast, or the key is not one\n"},
      {{good, key.substr(0, 40), prefs}, 1, "show-update-offer: cannot read the appcast, or the key is not one\n"},
      {{good, kOther.publicKeyText(), prefs}, 1,
       "show-update-offer: the appcast is refused (its seal, or not an appcast)\n"},
      {{mac, key, prefs}, 1, "show-update-offer: no item for this computer\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {test::keltoProgram(), "--show-update-offer"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.out);
    test::ChildOptions options;
    options.environment = {"SDL_VIDEODRIVER=offscreen"};
    const test::ChildResult r = test::runChild(argv, options);
    EXPECT_EQ(r.exitCode, c.code);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(ShowUpdateOffer, TheStillShowsTheOfferWithItsNotesAndTheBoxAsStored) {
  klu::testing::TempDir dir;
  // The newest item for Linux is offered even below any running build; the Mac's is passed over.
  const std::string feed = dir.write("appcast.xml", feedFor({"linux", "linux", "macos"}));
  const std::string prefs = dir.path() + "/prefs";
  ASSERT_TRUE(ensureFolder(prefs));
  const std::string state = "{\"automatic\": true, \"lastCheck\": 0, \"launches\": 2, \"skipped\": 0}\n";
  ASSERT_TRUE(writeFileSafely(prefs + "/updates.json", state.data(), state.size(), nullptr));
  const std::string png = dir.path() + "/offer.png";
  const test::ChildResult r = test::runChild(
      {test::keltoProgram(), "--show-update-offer", feed, kModeSeed.publicKeyText(), prefs, "--still", png});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Builds 100 and 101 are for Linux and 102 is for macOS, so 26.9.0 shows that the higher Linux
  // build was chosen.
  EXPECT_EQ(r.out, "show-update-offer: Kelto 26.9.0 offered, the still saved\n");
  // The still form changes nothing in the prefs.
  EXPECT_EQ(test::readText(prefs + "/updates.json"), state);
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  // Prints the width, the height and whether the picture has more than 20 different colours; the
  // last arrives as Python's word True or False.
  const auto answer = klu::testing::runPython(dir,
                                              "import sys\n"
                                              "from PIL import Image\n"
                                              "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                              "print(im.size[0], im.size[1], len(set(im.getdata())) > 20)\n",
                                              {png});
  ASSERT_TRUE(answer.has_value());
  std::istringstream in(*answer);
  int w = 0, h = 0;
  std::string varied;
  in >> w >> h >> varied;
  EXPECT_GE(w, 400);
  EXPECT_GE(h, 200);
  EXPECT_EQ(varied, "True") << "the dialog is drawn, not a blank picture";
}

}  // namespace
}  // namespace klshell
