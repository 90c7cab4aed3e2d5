// The web runtime driven as a person drives it: a key held, a click on the
// canvas and the sound a key starts, in headless Chromium on a game served
// from 127.0.0.1. The page's own listeners take the input and its Web Audio
// plays the mix; the picture shows what the game made of it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shells/desktop/library/library_files.h"
#include "tests/shells/test_support/web_page.h"

namespace fs = std::filesystem;
using namespace klshell::test;

namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr uint32_t kBlack = 0x000000ff, kWhite = 0xffffffff, kRed = 0xff0000ff;
// Where the game draws its 10 by 10 box before any key, and the click.
constexpr int kBoxX = 20, kBoxY = 120, kClickX = 100, kClickY = 50;

using Shot = Screenshot;

Shot readShot(const fs::path& path) {
  Shot shot = readScreenshot(path);
  EXPECT_FALSE(shot.pixels.empty()) << path;
  EXPECT_EQ(shot.width, kWidth);
  EXPECT_EQ(shot.height, kHeight);
  if (shot.width != kWidth || shot.height != kHeight) shot.pixels.assign(size_t(kWidth) * kHeight, 0);
  shot.width = kWidth;
  shot.height = kHeight;
  return shot;
}

// The pixels of one colour in the shot, counted, and the left edge of the white box.
int count(const Shot& shot, uint32_t colour) {
  int n = 0;
  for (uint32_t p : shot.pixels) n += p == colour;
  return n;
}

int boxLeft(const Shot& shot) {
  for (int x = 0; x < shot.width; ++x)
    if (shot.at(x, kBoxY + 5) == kWhite) return x;
  return -1;
}

// The whole box is there, 10 by 10 from its left edge, and nothing else is white.
void expectBoxAt(const Shot& shot, int left, const char* when) {
  SCOPED_TRACE(when);
  ASSERT_GE(left, 0);
  for (int y = kBoxY; y < kBoxY + 10; ++y)
    for (int x = left; x < left + 10; ++x) ASSERT_EQ(shot.at(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(count(shot, kWhite), 100);
}

std::string mouse(const char* what) {
  return std::string("{\"mouse\":\"") + what + "\",\"x\":" + std::to_string(kClickX) +
         ",\"y\":" + std::to_string(kClickY) + "}";
}

TEST(WebInput, AHeldKeyAClickAndAKeysSoundReachTheGameOnThePage) {
  for (const char* name : {"index.html", "kelto.js", "kelto.wasm"})
    ASSERT_TRUE(fs::exists(webRuntimeFolder() / name)) << (webRuntimeFolder() / name) << " was not built";
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/controls", package));
  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0) << "the static server did not start";

  const fs::path before = scratch.path / "before.png", held = scratch.path / "held.png",
                 still = scratch.path / "still.png", clicked = scratch.path / "clicked.png";
  const std::vector<std::string> steps = {
      actionStep("until", kGameShown),
      actionPause("0.3"),
      actionStep("value", "sound === null"),
      actionStep("shot", before.string()),
      actionKey("ArrowRight", true),
      actionPause("0.5"),
      actionKey("ArrowRight", false),
      actionPause("0.3"),
      actionStep("shot", held.string()),
      actionPause("0.3"),
      actionStep("shot", still.string()),
      mouse("pressed"),
      actionPause("0.3"),
      mouse("released"),
      actionPause("0.3"),
      actionStep("shot", clicked.string()),
      actionStep("value", "sound && sound.state"),
      actionStep("value", "keltoLoudest"),
  };
  const std::string actions = pageActions(kAudioTap, steps);

  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), kWidth, kHeight,
                                         "Kelto game", "", actions);
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 3u) << visit.log;

  // Before any key: no sound yet, the box where the game put it, all else black.
  EXPECT_EQ(visit.values[0], "true");
  const Shot first = readShot(before);
  expectBoxAt(first, kBoxX, "before the key");
  EXPECT_EQ(count(first, kBlack), kWidth * kHeight - 100);

  // Held, the box moved right along its row; let go, it stays.
  const Shot moved = readShot(held);
  const int left = boxLeft(moved);
  EXPECT_GT(left, kBoxX);
  EXPECT_LT(left, kWidth - 10);
  expectBoxAt(moved, left, "after the key was held");
  EXPECT_EQ(readShot(still).pixels, moved.pixels);

  // The click left a 3 by 3 dot with its corner at the point clicked, and the
  // game saw the click there.
  const Shot dot = readShot(clicked);
  expectBoxAt(dot, left, "after the click");
  for (int y = kClickY; y < kClickY + 3; ++y)
    for (int x = kClickX; x < kClickX + 3; ++x) EXPECT_EQ(dot.at(x, y), kRed) << x << "," << y;
  EXPECT_EQ(count(dot, kRed), 9);
  EXPECT_THAT(visit.console, testing::Contains(testing::StartsWith("dot at 100")));

  // The key started Web Audio, and the beep it started reached the speakers.
  EXPECT_EQ(visit.values[1], "\"running\"");
  EXPECT_GT(std::atof(visit.values[2].c_str()), 0.1) << visit.values[2];

  // Sound goes through an AudioWorkletNode, so no page warns of the
  // deprecated ScriptProcessorNode.
  EXPECT_EQ(visit.errors, std::vector<std::string>{});
}

}  // namespace
