// Exported games play as in Kelto: a project exported for the desktop and for
// the web, each build run as a person runs it (the desktop build unpacked and
// played under an X server of its own, the web build served and stepped in
// headless Chromium), shows at each frame the preview's own picture, pixel
// for pixel.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/library/library_files.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"
#include "tests/shells/test_support/exported_build.h"
#include "tests/shells/test_support/web_page.h"

namespace klshell::test {
namespace {

constexpr uint32_t kBeacon = 0xfd7f1aff;  // the beacon's orange under the vignette

// The picture's colour at a scene point; 0 outside it.
uint32_t colourAt(const Frame& f, int x, int y) {
  if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0;
  return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
}

struct Builds {
  std::vector<Frame> preview, desktop, web;
  std::string log;
};

// The project's frames in the preview and in both of its builds.
Builds playEverywhere(const XServer& x, const std::vector<uint8_t>& project, const std::vector<unsigned>& frames,
                      const std::string& folder) {
  Builds b;
  b.preview = previewFrames(project, frames);
  const ExportedBuild desktop = exportProject(1, project), web = exportProject(0, project);
  b.log = desktop.error + web.error;
  if (desktop.archive.empty() || web.archive.empty() || b.preview.empty()) return b;
  // The two builds play side by side, each in a child process of its own.
  std::string webLog;
  std::thread page([&] {
    b.web = webFrames(web, folder + "/web", frames, b.preview[0].width, b.preview[0].height, &webLog);
  });
  b.desktop = desktopFrames(x, desktop, folder + "/desktop", frames, &b.log);
  page.join();
  b.log += webLog;
  return b;
}

void expectSamePictures(const Builds& b, const std::vector<unsigned>& frames) {
  ASSERT_EQ(b.desktop.size(), frames.size()) << b.log;
  ASSERT_EQ(b.web.size(), frames.size()) << b.log;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(frames[i]));
    ASSERT_FALSE(b.preview[i].pixels.empty()) << "the preview did not reach the frame";
    EXPECT_EQ(differingPixels(b.desktop[i], b.preview[i]), 0) << "desktop build\n" << b.log;
    EXPECT_EQ(differingPixels(b.web[i], b.preview[i]), 0) << "web build\n" << b.log;
  }
}

// A mechanic's start hook spawns the beacon: the builds keep the project's
// mechanics, so frame 1 of each holds it, at the project's 240 by 160.
TEST(ExportedGames, AMechanicsStartHookRunsInBothBuilds) {
  XServer x;
  if (!x.ok()) GTEST_FAIL() << "no Xvfb";
  std::vector<uint8_t> project;
  ASSERT_TRUE(loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/builds/beacon", project));
  ScratchFolder scratch;
  const Builds b = playEverywhere(x, project, {1}, scratch.path.string());
  ASSERT_EQ(b.preview.size(), 1u);
  EXPECT_EQ(b.preview[0].width, 240);
  EXPECT_EQ(b.preview[0].height, 160);
  EXPECT_EQ(colourAt(b.preview[0], 108, 68), kBeacon);
  expectSamePictures(b, {1});
  if (b.desktop.size() == 1 && b.web.size() == 1) {
    EXPECT_EQ(colourAt(b.desktop[0], 108, 68), kBeacon);
    EXPECT_EQ(colourAt(b.web[0], 108, 68), kBeacon);
  }
}

// The catalogues' projects beside the program, each made as a person makes a
// new project of it (a starter with the mechanics it includes), exported for
// both builds and played to frames 1, 60 and 300.
TEST(ExportedGames, TheShippedStartersAndGamesPlayAsThePreview) {
  XServer x;
  if (!x.ok()) GTEST_FAIL() << "no Xvfb";
  const std::string program = keltoProgram();
  const std::string resources = program.substr(0, program.find_last_of('/')) + "/resources/";
  const std::vector<unsigned> frames = {1, 60, 300};
  int played = 0;
  for (const char* catalogue : {"Starters.json", "Games.json"}) {
    const std::string text = readText(resources + catalogue);
    JsonValue list;
    ASSERT_TRUE(klu::parseJson(text.data(), text.size(), list)) << catalogue;
    for (const JsonValue& entry : list.items) {
      const std::string id = klu::jsonString(entry, "id", "");
      SCOPED_TRACE(id);
      std::string request = "{\"name\":" + klu::jsonQuote(klu::jsonString(entry, "title", "")) + ",\"include\":[";
      if (const JsonValue* include = klu::jsonMember(entry, "include"))
        for (size_t i = 0; i < include->items.size(); ++i)
          request += (i ? "," : "") + klu::jsonQuote(include->items[i].text);
      request += "]}";
      const std::vector<uint8_t> project = projectFromCatalogue(id, request);
      ASSERT_FALSE(project.empty());
      ScratchFolder scratch;
      expectSamePictures(playEverywhere(x, project, frames, scratch.path.string()), frames);
      ++played;
    }
  }
  EXPECT_GE(played, 8);
}

}  // namespace
}  // namespace klshell::test
