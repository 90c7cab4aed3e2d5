// The web runtime as a person gets it: the three runtime files and a game's
// game.kelto in a folder, served from 127.0.0.1 and opened in headless
// Chromium. Frame 60 on the page must match the session's own frame 60.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/library_files.h"
#include "support/picture_decoder.h"
#include "support/png_image.h"
#include "tests/shells/test_support/web_page.h"

namespace fs = std::filesystem;
using namespace klshell::test;

namespace {

const std::string kFixture = std::string(KELTO_TEST_DATA_DIR) + "/web/movers";

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "kelto-web-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

TEST(WebRuntime, FrameSixtyInChromiumMatchesTheSessionsFrameSixty) {
  for (const char* name : {"index.html", "kelto.js", "kelto.wasm"})
    ASSERT_TRUE(fs::exists(webRuntimeFolder() / name)) << (webRuntimeFolder() / name) << " was not built";
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(kFixture, package));
  std::vector<uint32_t> expected;
  int width = 0, height = 0;
  ASSERT_TRUE(sessionFrame(package, 60, &expected, &width, &height));

  Scratch scratch;
  const fs::path site = scratch.path / "site";
  layOutWebBuild(site, package);
  StaticServer server(site);
  ASSERT_GT(server.port(), 0) << "the static server did not start";
  const fs::path shot = scratch.path / "frame60.png";
  const std::string url = server.url("index.html?frames=60");
  const auto result = openInChromium(scratch.path / "profile", url,
                                     {"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                                      "--screenshot=" + shot.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(consoleErrors(result.err), std::vector<std::string>{});

  const std::vector<uint8_t> png = readBytes(shot);
  std::shared_ptr<std::vector<uint32_t>> taken;
  int shotWidth = 0, shotHeight = 0;
  ASSERT_TRUE(klu::decodePng(png.data(), int(png.size()), taken, &shotWidth, &shotHeight)) << shot;
  ASSERT_GE(shotWidth, width);
  ASSERT_GE(shotHeight, height);
  // The canvas sits at the page's top-left corner at its own size.
  std::vector<uint32_t> canvas(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) canvas[size_t(y) * width + x] = (*taken)[size_t(y) * shotWidth + x];
  int differing = 0;
  EXPECT_TRUE(klshell::picturesMatch(canvas, expected, &differing)) << differing << " pixels differ";

  // Frame 60 is not frame 1: the page really ran the game to it.
  std::vector<uint32_t> first;
  ASSERT_TRUE(sessionFrame(package, 1, &first, &width, &height));
  EXPECT_FALSE(klshell::picturesMatch(canvas, first));
}

TEST(WebRuntime, APageWithoutItsGameSaysSoOnTheConsole) {
  Scratch scratch;
  const fs::path site = scratch.path / "site";
  layOutWebBuild(site, {});
  fs::remove(site / "game.kelto");
  StaticServer server(site);
  ASSERT_GT(server.port(), 0);
  const std::string url = server.url("index.html?frames=60");
  const auto result = openInChromium(scratch.path / "profile", url, {"--dump-dom"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("game.kelto could not be loaded (404)"), std::string::npos) << result.out;
  EXPECT_FALSE(consoleErrors(result.err).empty());
}

TEST(WebRuntime, ADamagedGameIsRefusedOnThePageWithTheReason) {
  Scratch scratch;
  const fs::path site = scratch.path / "site";
  const std::string damaged = "PK\x03\x04 not really an archive";
  layOutWebBuild(site, std::vector<uint8_t>(damaged.begin(), damaged.end()));
  StaticServer server(site);
  ASSERT_GT(server.port(), 0);
  klu::game::Session native;
  native.openArchive("", reinterpret_cast<const uint8_t*>(damaged.data()), uint32_t(damaged.size()));
  ASSERT_FALSE(native.lastOpening().refusal.empty());
  const auto result = openInChromium(scratch.path / "profile", server.url("index.html"), {"--dump-dom"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find(native.lastOpening().refusal), std::string::npos) << result.out;
}

}  // namespace
