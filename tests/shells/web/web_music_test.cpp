// Tracker music in the web runtime: a module the desktop build plays is heard
// on the page too, through the page's Web Audio.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "tests/shells/test_support/web_page.h"

using namespace klshell::test;

namespace {

std::vector<std::string> printedLines(const klu::game::Session& session) {
  std::vector<std::string> lines;
  if (!session.runRecords().empty())
    for (const klu::game::ConsoleLine& line : session.runRecords().back().lines) lines.push_back(line.text);
  return lines;
}

TEST(WebMusic, ATrackerModuleThatPlaysNativelyPlaysOnThePage) {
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
  // The page starts its sound at the first key, as browsers ask.
  const std::vector<std::string> steps = {actionStep("until", kGameShown), actionKey("Space", true),
                                          actionKey("Space", false), actionPause("0.6"),
                                          actionStep("value", "sound && sound.state"),
                                          actionStep("value", "keltoLoudest")};
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "Kelto game",
                                         "", pageActions(kAudioTap, steps));
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 2u) << visit.log;
  EXPECT_EQ(visit.values[0], "\"running\"");
  EXPECT_GT(std::atof(visit.values[1].c_str()), 0.01) << visit.values[1];
  EXPECT_THAT(visit.console, testing::Not(testing::Contains(testing::HasSubstr("plays silence"))));
  // Sound goes through an AudioWorkletNode, so no page warns of the
  // deprecated ScriptProcessorNode.
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
}

}  // namespace
