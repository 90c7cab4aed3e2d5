// The desktop player: its options, and an exported desktop build unpacked
// and run under an X server of its own, whose captured frames must match
// the game session's own pictures of the same frames.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/export/export_step.h"
#include "shells/platform/file_posix.h"
#include "shells/player/player_options.h"
#include "shells/player/player_run.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "ui/c_interface/klu_game_files.h"
#include "ui/c_interface/klu_game_run.h"

namespace klshell {
namespace {

TEST(PlayerOptions, ReadsFramesAndTheCaptureFolder) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::vector<unsigned> frames;
    const char* out;
  };
  const Case cases[] = {
      {{"--capture", "1,60", "--capture-out", "capture"}, true, {1, 60}, "capture"},
      {{"--capture", "60,1,60"}, true, {1, 60}, ""},
      {{}, true, {}, ""},
      {{"--capture", "0"}, false, {}, ""},
      {{"--capture", "1,"}, false, {}, ""},
      {{"--capture", "a"}, false, {}, ""},
      {{"--capture"}, false, {}, ""},
      {{"--fullscreen"}, false, {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv = {const_cast<char*>("KeltoPlayer")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    PlayerOptions options;
    std::string error;
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(parsePlayerOptions(int(argv.size()), argv.data(), options, error), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(options.captureFrames, c.frames);
    EXPECT_EQ(options.captureOut, c.out);
  }
  EXPECT_EQ(captureFileName(1), "capture_0001.png");
  EXPECT_EQ(captureFileName(60), "capture_0060.png");
}

std::string programFolder() {
  const std::string program = test::keltoProgram();
  return program.substr(0, program.find_last_of('/'));
}

std::vector<uint32_t> pixelsOf(const std::vector<uint8_t>& png, int* width, int* height) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  if (!klu::decodePng(png.data(), int(png.size()), pixels, width, height)) return {};
  return *pixels;
}

// The game session's own pictures of the frames, stepped as the player steps.
std::vector<std::vector<uint8_t>> sessionFrames(const std::vector<uint8_t>& package, std::vector<unsigned> frames) {
  std::vector<std::vector<uint8_t>> pictures;
  KLUGame* game = klu_game_create();
  EXPECT_GT(klu_game_open(game, "", package.data(), unsigned(package.size())), 0);
  klu_game_run(game);
  double clock = 0;
  klu_game_update(game, clock);
  for (unsigned frame : frames) {
    while (klu_game_frame_count(game) < frame && stepOneFrame(game, clock)) {
    }
    EXPECT_EQ(klu_game_frame_count(game), frame);
    pictures.push_back(gamePicturePng(game));
  }
  klu_game_destroy(game);
  return pictures;
}

TEST(DesktopBuild, UnpackedAndRunItCapturesTheSessionsFrames) {
  test::XServer x;
  if (!x.ok()) GTEST_SKIP() << "no Xvfb";
  std::vector<uint8_t> package;
  ASSERT_TRUE(readWholeFile(programFolder() + "/resources/Platformer.kelto", package));
  ExportPlaces places{programFolder(), "", programFolder() + "/resources"};
  KLUExportJob* job = startExport(1, package, 1700000000, "", places);
  char name[] = "/tmp/kelto-player-XXXXXX";
  const std::string root = mkdtemp(name);
  std::string error;
  ASSERT_TRUE(writeExportArchive(job, root + "/build.zip", &error)) << error << klu_export_error(job);
  unsigned size = 0;
  const uint8_t* game = klu_export_package(job, &size);
  const std::vector<uint8_t> gamePackage(game, game + size);
  const std::string executable = klu_export_file_name(job, 0);
  klu_export_free(job);

  // Unpacked by an outside tool, as a person unpacks it.
  const test::ChildResult unzip = test::runChild({"/usr/bin/unzip", "-q", root + "/build.zip", "-d", root + "/run"});
  ASSERT_EQ(unzip.exitCode, 0) << unzip.err;
  test::ChildOptions options;
  options.environment = {x.displayVariable(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"};
  options.timeoutMs = 120000;
  const test::ChildResult run = test::runChild(
      {"/bin/sh", "-c", "cd '" + root + "/run' && exec './" + executable + "' --capture 1,60 --capture-out capture"},
      options);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("frame 60 written"), std::string::npos) << run.out;

  const auto expected = sessionFrames(gamePackage, {1, 60});
  const unsigned frames[] = {1, 60};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(frames[i]);
    std::vector<uint8_t> captured;
    ASSERT_TRUE(readWholeFile(root + "/run/capture/" + captureFileName(frames[i]), captured));
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> a = pixelsOf(captured, &w1, &h1), b = pixelsOf(expected[i], &w2, &h2);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    int differing = 0;
    EXPECT_TRUE(picturesMatch(a, b, &differing)) << differing << " pixels differ";
  }
  // Frames 1 and 60 of a moving game differ: the capture is no still picture.
  std::vector<uint8_t> first, last;
  readWholeFile(root + "/run/capture/capture_0001.png", first);
  readWholeFile(root + "/run/capture/capture_0060.png", last);
  EXPECT_NE(first, last);
}

}  // namespace
}  // namespace klshell
