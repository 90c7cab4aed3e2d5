// Tracker music in the web runtime: the native build plays the module, the
// web build has no tracker player and says so in words a person follows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/desktop/library_files.h"
#include "tests/shells/test_support/web_page.h"

using namespace klshell::test;

namespace {

std::vector<std::string> printedLines(const klu::game::Session& session) {
  std::vector<std::string> lines;
  if (!session.runRecords().empty())
    for (const klu::game::ConsoleLine& line : session.runRecords().back().lines) lines.push_back(line.text);
  return lines;
}

TEST(WebMusic, ATrackerModuleThatPlaysNativelyIsNamedAsNotPlayingInWebBuilds) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/tracker", package));

  // The module is sound: the native build plays it.
  klu::game::Session native;
  ASSERT_GT(native.openArchive("", package.data(), uint32_t(package.size())), 0);
  native.setGameWindowOpen(true);
  native.start(0);
  for (int i = 0; i < 5; ++i) native.step();
  ASSERT_EQ(native.runState(), 1) << native.lastError().message;
  std::vector<float> mixed(2 * 44100);
  native.mixAudio(mixed.data(), 44100);
  float loudest = 0;
  for (float v : mixed) loudest = std::max(loudest, std::fabs(v));
  EXPECT_GT(loudest, 0.01f);
  EXPECT_THAT(printedLines(native), testing::Not(testing::Contains(testing::HasSubstr("plays silence"))));

  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const PageVisit visit =
      openInChromium(scratch.path / "profile", server.url("index.html?frames=2"), 320, 180, "frame ");
  ASSERT_TRUE(visit.opened) << visit.log;
  EXPECT_EQ(visit.title, "frame 2");
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
  EXPECT_THAT(visit.console,
              testing::Contains("Music 'song' plays silence: tracker music (MOD, XM, S3M, IT) does not play in web "
                                "builds yet"));
}

}  // namespace
