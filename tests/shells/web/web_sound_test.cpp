// The page's sound as a person hears it: the game's mix goes to the speakers
// through an AudioWorkletNode, and what reaches them is the desktop's mix of
// the same game, sample for sample (the silences where the page waited for
// the game aside).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "tests/shells/test_support/web_page.h"

using namespace klshell::test;

namespace {

constexpr unsigned kSpace = 45, kEnter = 46;
constexpr size_t kCompared = 4096;  // stereo frames of the beep

// Left and right in turn, with the frames where both are silent left out.
std::vector<float> soundOnly(const std::vector<float>& interleaved) {
  std::vector<float> out;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    if (interleaved[i] == 0 && interleaved[i + 1] == 0) continue;
    out.push_back(interleaved[i]);
    out.push_back(interleaved[i + 1]);
  }
  return out;
}

// The desktop's mix of the game when Space and then Enter are pressed, one
// frame's sound after each frame, as the audio thread takes it.
std::vector<float> desktopMix(const std::vector<uint8_t>& package) {
  klu::game::Session session;
  EXPECT_GT(session.openArchive("", package.data(), uint32_t(package.size())), 0);
  session.setGameWindowOpen(true);
  session.start(0);
  std::vector<float> mixed;
  auto step = [&] {
    session.step();
    std::vector<float> slot(2 * kAudioSlotFrames);
    session.mixAudio(slot.data(), kAudioSlotFrames);
    mixed.insert(mixed.end(), slot.begin(), slot.end());
  };
  for (const unsigned key : {kSpace, kEnter}) {
    for (int i = 0; i < 5; ++i) step();
    session.setKey(key, true);
    step();
    session.setKey(key, false);
  }
  for (int i = 0; i < 12; ++i) step();
  EXPECT_EQ(session.runState(), 1) << session.lastError().message;
  return mixed;
}

TEST(WebSound, TheSpeakersGetTheDesktopsSamplesThroughAnAudioWorklet) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/tone", package));
  const std::vector<float> desktop = soundOnly(desktopMix(package));
  ASSERT_GE(desktop.size(), 2 * kCompared);

  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  // Space starts the page's sound; Enter, once it plays, the beep.
  const std::vector<std::string> steps = {
      actionStep("until", kGameShown), actionKey("Space", true), actionKey("Space", false),
      actionStep("until", "keltoSpeakers.length > 0"), actionPause("0.5"), actionKey("Enter", true),
      actionPause("0.1"), actionKey("Enter", false),
      actionStep("until", "keltoHeard.length >= 2 * keltoWanted"), actionStep("value", "keltoSpeakers"),
      actionStep("value", "keltoHeard")};
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "Kelto game",
                                         "", pageActions(kAudioRecorder, steps));
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 2u) << visit.log;
  EXPECT_EQ(visit.values[0], "[\"AudioWorkletNode\"]");
  JsonValue heardJson;
  ASSERT_TRUE(klu::parseJson(visit.values[1].data(), visit.values[1].size(), heardJson));
  std::vector<float> heard;
  for (const JsonValue& v : heardJson.items) heard.push_back(float(v.number));
  heard = soundOnly(heard);
  ASSERT_GE(heard.size(), 2 * kCompared);
  size_t differing = 0, first = kCompared;
  for (size_t i = 0; i < 2 * kCompared; ++i) {
    if (heard[i] == desktop[i]) continue;
    ++differing;
    first = std::min(first, i / 2);
  }
  EXPECT_EQ(differing, 0u) << "first at frame " << first;
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
}

}  // namespace
