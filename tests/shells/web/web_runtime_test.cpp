// The web runtime as a person gets it: the three runtime files and a game's
// game.kelto in a folder, served from 127.0.0.1 and opened in headless
// Chromium. Frame 60 on the page must match the session's own frame 60.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library/library_files.h"
#include "support/picture/picture_decoder.h"
#include "tests/shells/test_support/web_page.h"

namespace fs = std::filesystem;
using namespace klshell::test;

namespace {

const std::string kFixture = std::string(KELTO_TEST_DATA_DIR) + "/web/movers";

// The session's picture of the frame, as 0xRRGGBBAA words.
bool sessionFrame(const std::vector<uint8_t>& package, uint32_t frame, std::vector<uint32_t>* words, int* width,
                  int* height) {
  klu::game::Session session;
  if (session.openArchive("", package.data(), uint32_t(package.size())) == 0) return false;
  session.setGameWindowOpen(true);
  session.start(0);
  while (session.currentFrame() < frame && session.runState() == 1) session.step();
  if (session.currentFrame() != frame) return false;
  klshell::GameRenderer renderer;
  std::vector<uint8_t> rgba;
  auto lookup = [](void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); };
  if (!renderer.readPixels(session.render(), lookup, &session, 1, &rgba, width, height)) return false;
  words->resize(size_t(*width) * size_t(*height));
  klu::packRgbaPixels(rgba.data(), words->size(), words->data());
  return true;
}

// Opens the package's web build at the frame and compares the page with the
// session; `console` (may be null) gets the page's console lines.
void expectFrameMatches(const std::vector<uint8_t>& package, uint32_t frame,
                        std::vector<std::string>* console = nullptr) {
  for (const char* name : {"index.html", "kelto.js", "kelto.wasm"})
    ASSERT_TRUE(fs::exists(webRuntimeFolder() / name)) << (webRuntimeFolder() / name) << " was not built";
  std::vector<uint32_t> expected;
  int width = 0, height = 0;
  ASSERT_TRUE(sessionFrame(package, frame, &expected, &width, &height));

  ScratchFolder scratch;
  const fs::path site = scratch.path / "site";
  layOutWebBuild(site, package);
  StaticServer server(site);
  ASSERT_GT(server.port(), 0) << "the static server did not start";
  const std::string number = std::to_string(frame);
  const fs::path shot = scratch.path / ("frame" + number + ".png");
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html?frames=" + number), width,
                                         height, "frame ", shot);
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_EQ(visit.title, "frame " + number);
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
  if (console) *console = visit.console;

  std::vector<uint32_t> taken;
  int shotWidth = 0, shotHeight = 0;
  ASSERT_TRUE(readScreenshot(shot, &taken, &shotWidth, &shotHeight)) << shot;
  ASSERT_EQ(shotWidth, width);
  ASSERT_EQ(shotHeight, height);
  // Pixel for pixel: a last bit computed otherwise moves a dot.
  int differing = 0;
  for (size_t i = 0; i < taken.size() && i < expected.size(); ++i) differing += taken[i] != expected[i];
  EXPECT_EQ(differing, 0) << "pixels differ";

  // The frame is not frame 1: the page really ran the game to it.
  std::vector<uint32_t> first;
  ASSERT_TRUE(sessionFrame(package, 1, &first, &width, &height));
  EXPECT_FALSE(klshell::picturesMatch(taken, first));
}

TEST(WebRuntime, FrameSixtyInChromiumMatchesTheSessionsFrameSixty) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(kFixture, package));
  std::vector<std::string> console;
  expectFrameMatches(package, 60, &console);
  // The game's own output reaches the console.
  EXPECT_EQ(console, std::vector<std::string>{"Engine::start"});
}

// The compressed package a person's Save writes is read by the page's own inflater.
TEST(WebRuntime, ACompressedPackagePlaysAsTheStoredOneDoes) {
  std::vector<uint8_t> stored;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(kFixture, stored));
  klu::game::Session session;
  ASSERT_GT(session.openArchive("", stored.data(), uint32_t(stored.size())), 0);
  const std::vector<uint8_t> compressed = session.archive();
  ASSERT_FALSE(compressed.empty()) << session.packageProblem();
  ASSERT_NE(compressed, stored);
  expectFrameMatches(compressed, 60);
}

// The web build's C++ library is not the native one: every number text a
// script makes reads the same on the page's console as in the session's log.
TEST(WebRuntime, NumberTextsOnThePageAreTheSessionsOwn) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/numbers", package));
  klu::game::Session session;
  ASSERT_GT(session.openArchive("", package.data(), uint32_t(package.size())), 0);
  session.start(0);
  session.step();
  ASSERT_EQ(session.runState(), 1) << session.lastError().message;
  std::vector<std::string> printed = {"Engine::start"};
  ASSERT_FALSE(session.runRecords().empty());
  for (const klu::game::ConsoleLine& line : session.runRecords().back().lines) printed.push_back(line.text);
  ASSERT_GT(printed.size(), 10u);

  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const PageVisit visit =
      openInChromium(scratch.path / "profile", server.url("index.html?frames=2"), 320, 180, "frame ");
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
  EXPECT_EQ(visit.console, printed);
}

// A chaotic game feeds math.sin's results back into its state, so a last bit
// computed otherwise would move its dots apart long before frame 300.
TEST(WebRuntime, AChaoticGamesFrameThreeHundredIsTheSessionsOwn) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/standard_map", package));
  expectFrameMatches(package, 300);
}

// The table of maths results the native tests check holds on the page too.
TEST(WebRuntime, TheMathsTableHoldsOnThePage) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/maths", package));
  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const PageVisit visit =
      openInChromium(scratch.path / "profile", server.url("index.html?frames=1"), 320, 180, "frame ");
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
  EXPECT_THAT(visit.console, testing::Contains("checked 62 rows, 0 differ"));
  EXPECT_THAT(visit.console, testing::Not(testing::Contains(testing::StartsWith("differs"))));
}

// Each library the runtime names has its licence in the Debian copyright file it points to.
TEST(WebRuntime, TheLicenceListPointsAtEachLibrarysLicence) {
  std::ifstream list(webRuntimeFolder() / "licenses-web.txt");
  ASSERT_TRUE(list) << "licenses-web.txt was not built";
  std::vector<std::string> libraries;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    ASSERT_EQ(fields.size(), 4u) << line;
    const std::string copyright = readText(fields[3]);
    EXPECT_NE(copyright.find("License: " + fields[2]), std::string::npos) << fields[0] << ": " << fields[3];
    libraries.push_back(fields[0]);
  }
  EXPECT_THAT(libraries, testing::IsSupersetOf({"musl", "libc++", "stb", "libxmp"}));
}

TEST(WebRuntime, APageWithoutItsGameSaysSoOnTheConsole) {
  ScratchFolder scratch;
  const fs::path site = scratch.path / "site";
  layOutWebBuild(site, {});
  fs::remove(site / "game.kelto");
  StaticServer server(site);
  ASSERT_GT(server.port(), 0);
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "frame ");
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_THAT(visit.errors, testing::Contains("game.kelto could not be loaded (404)"));
}

TEST(WebRuntime, ADamagedGameIsRefusedOnThePageWithTheReason) {
  ScratchFolder scratch;
  const fs::path site = scratch.path / "site";
  const std::string damaged = "PK\x03\x04 not really an archive";
  layOutWebBuild(site, std::vector<uint8_t>(damaged.begin(), damaged.end()));
  StaticServer server(site);
  ASSERT_GT(server.port(), 0);
  klu::game::Session native;
  native.openArchive("", reinterpret_cast<const uint8_t*>(damaged.data()), uint32_t(damaged.size()));
  ASSERT_FALSE(native.lastOpening().refusal.empty());
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "frame ");
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_THAT(visit.errors, testing::Contains(native.lastOpening().refusal));
}

}  // namespace
