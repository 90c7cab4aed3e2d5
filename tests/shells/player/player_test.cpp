// The desktop player: its options, and an exported desktop build unpacked
// and run under an X server of its own, whose captured frames must match
// the game session's own pictures of the same frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/export/export_step.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"
#include "shells/player/player_options.h"
#include "shells/player/player_run.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/web_page.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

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
  if (!x.ok()) GTEST_FAIL() << "no Xvfb";
  std::vector<uint8_t> package;
  ASSERT_TRUE(readWholeFile(programFolder() + "/resources/Platformer.kelto", package));
  ExportPlaces places{programFolder(), "", programFolder() + "/resources"};
  KLUExportJob* job = startExport(1, package, 1700000000, "", places);
  const test::ScratchFolder scratch;
  const std::string root = scratch.path.string();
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

// Polls `ready` every 100 ms for up to `seconds`.
template <class Ready>
bool waitFor(Ready ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// The pixels of the screenshot, 0xRRGGBBAA; empty when import failed.
std::vector<uint32_t> windowShot(const test::XServer& x, const std::string& window, const std::string& path,
                                 int* width, int* height) {
  const test::ChildResult shot =
      test::runChild({"/usr/bin/import", "-window", window, "-depth", "8", "PNG24:" + path}, {{x.displayVariable()}});
  if (shot.exitCode != 0) return {};
  std::vector<uint8_t> png;
  readWholeFile(path, png);
  return pixelsOf(png, width, height);
}

// The project folder exported as a desktop build and unpacked by an outside
// tool into `root`/run, as a person unpacks it; the player's name there, empty when that failed.
std::string unpackedBuild(const std::string& project, const std::string& root) {
  std::vector<uint8_t> package;
  if (!loadFolderAsReproduciblePackage(project, package)) return "";
  ExportPlaces places{programFolder(), "", programFolder() + "/resources"};
  KLUExportJob* job = startExport(1, package, 1700000000, "", places);
  std::string error;
  const bool written = writeExportArchive(job, root + "/build.zip", &error);
  const std::string executable = klu_export_file_name(job, 0);
  klu_export_free(job);
  EXPECT_TRUE(written) << error;
  if (!written) return "";
  const test::ChildResult unzip = test::runChild({"/usr/bin/unzip", "-q", root + "/build.zip", "-d", root + "/run"});
  EXPECT_EQ(unzip.exitCode, 0) << unzip.err;
  return unzip.exitCode == 0 ? executable : "";
}

// The unpacked player started in its folder, writing its log to `log`.
test::Child startPlayer(const test::XServer& x, const std::string& root, const std::string& executable,
                        const std::string& log) {
  return test::startChild(
      {"/bin/sh", "-c", "cd '" + root + "/run' && exec './" + executable + "' > '" + log + "' 2>&1"},
      {x.displayVariable(), "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=x11"});
}

// The numbers of the log's line "KeltoPlayer: N pictures shown for M game frames", or -1 without it.
void readShownLine(const std::string& log, int* pictures, int* frames) {
  for (size_t i = log.find("KeltoPlayer: "); i != std::string::npos; i = log.find("KeltoPlayer: ", i + 1)) {
    if (std::sscanf(log.c_str() + i, "KeltoPlayer: %d pictures shown for %d game frames", pictures, frames) == 2)
      return;
  }
  *pictures = *frames = -1;
}

// The player draws its window when the game's picture shows something new,
// never on the turns of its loop between: a still game's picture once, a
// moving game's at most once a game frame.
TEST(DesktopBuild, ThePlayerDrawsOnlyWhenThePictureChanges) {
  struct Case {
    const char* game;
    const char* title;
    bool still;
  };
  const Case cases[] = {{"/player/still", "Still", true}, {"/web/movers", "Movers", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    test::XServer x;
    ASSERT_TRUE(x.ok());
    const test::ScratchFolder scratch;
    const std::string root = scratch.path.string();
    const std::string executable = unpackedBuild(std::string(KELTO_TEST_DATA_DIR) + c.game, root);
    ASSERT_FALSE(executable.empty());
    const std::string log = root + "/player.log";
    test::Child player = startPlayer(x, root, executable, log);
    ASSERT_GT(player.pid, 0);
    const test::ChildResult found =
        test::runChild({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", c.title},
                       {{x.displayVariable()}, false, 30000});
    ASSERT_EQ(found.exitCode, 0) << test::readText(log);
    const std::string window = found.out.substr(0, found.out.find('\n'));
    // Two seconds of play: the game takes its steps whatever the window draws.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    test::runChild({"/usr/bin/xdotool", "windowfocus", "--sync", window, "key", "--window", window, "ctrl+w"},
                   {{x.displayVariable()}});
    ASSERT_EQ(player.wait(20000), 0) << test::readText(log);
    int pictures = 0, frames = 0;
    readShownLine(test::readText(log), &pictures, &frames);
    ASSERT_GE(frames, 20) << test::readText(log);
    EXPECT_GE(pictures, 1);
    // Showing the window and its first exposure may each draw it once more.
    EXPECT_LE(pictures, c.still ? 3 : frames + 2) << frames << " frames";
    if (player.wait(0) < 0) player.kill(SIGTERM);
  }
}

// A game that stops with a script error keeps its window open on its last
// picture with the error's text over it, as the web page shows it, and the
// player's log gives the error with its file and line; the window goes when
// the person closes it.
TEST(DesktopBuild, AScriptErrorLeavesTheWindowOpenOnItsTextUntilItIsClosed) {
  test::XServer x;
  if (!x.ok()) GTEST_FAIL() << "no Xvfb";
  if (access("/usr/bin/import", X_OK) != 0 || access("/usr/bin/xdotool", X_OK) != 0)
    GTEST_FAIL() << "import or xdotool is missing";
  const test::ScratchFolder scratch;
  const std::string root = scratch.path.string();
  const std::string executable = unpackedBuild(std::string(KELTO_TEST_DATA_DIR) + "/player/stops", root);
  ASSERT_FALSE(executable.empty());

  const std::string log = root + "/player.log";
  test::Child player = startPlayer(x, root, executable, log);
  ASSERT_GT(player.pid, 0);
  const bool stopped =
      waitFor([&] { return test::readText(log).find("stopped at frame 45") != std::string::npos; }, 60);
  const std::string said = test::readText(log);
  ASSERT_TRUE(stopped) << said;
  // The log names the place of the error and its text.
  EXPECT_NE(said.find("the game stopped at frame 45: main.py line 13: "), std::string::npos) << said;

  const test::ChildResult found = test::runChild(
      {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name", "Stops"}, {{x.displayVariable()}});
  ASSERT_EQ(found.exitCode, 0) << "the window closed";
  const std::string window = found.out.substr(0, found.out.find('\n'));
  // The last picture stays: the field, the box where it stopped and, over
  // them, the error's text in the page's light grey on a dark band.
  std::vector<uint32_t> shot;
  int width = 0, height = 0;
  auto lightGrey = [&] {
    int n = 0;
    for (uint32_t p : shot) n += p == 0xddddddffu;
    return n;
  };
  const bool shown = waitFor([&] {
    shot = windowShot(x, window, root + "/shot.png", &width, &height);
    return lightGrey() > 100;
  }, 10);
  ASSERT_TRUE(shown) << lightGrey() << " light grey pixels of " << shot.size();
  ASSERT_EQ(width, 960);
  ASSERT_EQ(height, 540);
  EXPECT_EQ(shot[size_t(30) * size_t(width) + 30], 0x1a4d33ffu) << std::hex << shot[size_t(30) * size_t(width) + 30];
  EXPECT_EQ(shot[size_t(295) * size_t(width) + 285], 0xffffffffu);
  EXPECT_EQ(player.wait(0), -1) << "the player ended";

  // Closed by the person, the player ends.
  test::runChild({"/usr/bin/xdotool", "windowfocus", "--sync", window, "key", "--window", window, "ctrl+w"},
                 {{x.displayVariable()}});
  EXPECT_EQ(player.wait(10000), 0) << test::readText(log);
  if (player.wait(0) < 0) player.kill(SIGTERM);
}

}  // namespace
}  // namespace klshell
