// The perf mode as a person runs it: `kelto --perf SCENARIO` opens the real
// window on its prepared project under an X server, drives it, and writes the
// report to standard output and the frame table to the --perf-csv file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string part;
  while (std::getline(s, part, by)) out.push_back(part);
  return out;
}

bool hasLineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : split(text, '\n'))
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

bool hasLine(const std::string& text, const std::string& wanted) {
  for (const std::string& line : split(text, '\n'))
    if (line == wanted) return true;
  return false;
}

// Each entry's name and modification time, in the folder's order.
std::vector<std::string> folderState(const std::string& folder) {
  std::vector<std::string> out;
  for (const FolderEntry& e : listFolder(folder))
    out.push_back(e.name + " " + std::to_string(e.modifiedSeconds) + "." + std::to_string(e.modifiedNanoseconds));
  return out;
}

bool isNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(*value);
}

constexpr const char* kHeader =
    "frame,input_ms,sync_ms,core_ms,shell_ms,pixels_ms,retained_ms,volatile_ms,game_ms,present_ms,after_ms,"
    "modules_ms,cpu_ms,gpu_ms,p2p_ms,instances,conversions";

struct PerfRunResult {
  test::ChildResult child;
  std::string csv;
  std::string folder;
};

PerfRunResult runPerf(const test::XServer& x, const klu::testing::TempDir& dir, const std::string& scenario,
                      const std::string& frames, const std::string& project = "") {
  PerfRunResult r;
  const std::string csv = dir.path() + "/" + scenario + ".csv";
  std::vector<std::string> argv = {test::keltoProgram(), "--perf", scenario, "--perf-csv", csv, "--frames", frames,
                                   "--warmup", "12", "--capture-dir", dir.path()};
  if (!project.empty()) argv.push_back(project);
  r.child = test::runChild(argv, {{x.displayVariable(), "SDL_VIDEODRIVER=x11", "TMPDIR=" + dir.path()}, false, 120000});
  r.csv = test::readText(csv);
  return r;
}

struct ScenarioCase {
  const char* scenario;
  std::vector<std::string> lines;  // what the run says of its project, its pane or game, and its documents
};

TEST(PerfMode, EachScenarioDrivesTheWindowAndWritesItsFrames) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  const ScenarioCase cases[] = {
      {"code", {"project: main.py 50", "code pane ", "  code pane: document generation "}},
      {"sprite",
       {"project: big.png 256x256, ", "sprite canvas ", "  a stroke's save: klu_view_image_png ",
        "  sprite pane: document generation "}},
      {"game", {"game state 1"}},
  };
  for (const ScenarioCase& c : cases) {
    SCOPED_TRACE(c.scenario);
    klu::testing::TempDir dir;
    const PerfRunResult r = runPerf(x, dir, c.scenario, "12");
    const std::string& out = r.child.out;
    ASSERT_EQ(r.child.exitCode, 0) << out << r.child.err;
    EXPECT_FALSE(hasLineStarting(out, "FAIL")) << out;
    for (const std::string& line : c.lines) EXPECT_TRUE(hasLineStarting(out, line)) << line << "\n" << out;
    // The strokes and the measured stroke changed the sprite; the typing, the code it reports on.
    EXPECT_FALSE(hasLineStarting(out, "  sprite pane: document generation 0")) << out;
    const std::string code = "  code pane: document generation ";
    for (const std::string& line : split(out, '\n')) {
      // 24 characters typed (12 warm-up frames and 12 timed) into the code it reports on.
      if (c.scenario == std::string("code") && line.rfind(code, 0) == 0)
        EXPECT_GE(std::atoi(line.c_str() + code.size()), 24) << line;
    }
    const std::string heading = std::string("perf ") + c.scenario + " on CPU renderer (WARP): 12 frames after 12 warm-up";
    EXPECT_TRUE(hasLineStarting(out, heading)) << out;
    EXPECT_TRUE(hasLine(out, "  project the Platformer starter")) << out;
    EXPECT_TRUE(hasLineStarting(out, "  cpu       median ")) << out;
    // The package is the run's own: it is gone afterwards; the last frame is kept where asked.
    EXPECT_FALSE(pathExists(dir.path() + "/kelto-perf-" + c.scenario + ".kelto"));
    EXPECT_TRUE(pathExists(dir.path() + "/perf-" + std::string(c.scenario) + ".png"));

    const std::vector<std::string> lines = split(r.csv, '\n');
    ASSERT_EQ(lines.size(), 13u) << r.csv;
    EXPECT_EQ(lines[0], kHeader);
    double cpuSum = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> cells = split(lines[i], ',');
      ASSERT_EQ(cells.size(), 17u) << lines[i];
      EXPECT_EQ(cells[0], std::to_string(i - 1));
      for (size_t k = 1; k < cells.size(); ++k) {
        double v = 0;
        ASSERT_TRUE(isNumber(cells[k], &v)) << lines[i];
        // No frame draws in the past or takes ten seconds; the gpu column is never measured here.
        if (k == 13) {
          EXPECT_EQ(v, -1) << lines[i];
        } else {
          EXPECT_GE(v, 0) << lines[i];
          EXPECT_LT(v, 10000) << lines[i];
        }
      }
      double input = 0, after = 0, cpu = 0, p2p = 0;
      isNumber(cells[1], &input);
      isNumber(cells[10], &after);
      isNumber(cells[12], &cpu);
      isNumber(cells[14], &p2p);
      cpuSum += cpu;
      // From one present to the next the frame ran up to its own present: the interval holds it.
      if (i > 1) {
        EXPECT_GE(p2p, cpu - input - after - 0.01) << lines[i];
      }
    }
    EXPECT_GT(cpuSum, 0);
  }
}

// The pixels of the window's last frame that have this colour, give or take one step a channel.
int pixelsOfColour(const std::string& png, uint32_t rgb) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(png, bytes)) return -1;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height)) return -1;
  int n = 0;
  for (uint32_t p : *pixels) {
    bool near = true;
    for (int shift = 8; shift <= 24; shift += 8)
      near = near && std::abs(int(p >> shift & 0xFF) - int(rgb >> (shift - 8) & 0xFF)) <= 1;
    n += near;
  }
  return n;
}

TEST(PerfMode, TheGameScenarioTimesTheProjectItIsGivenAndNamesIt) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  // The movers game's sky, (0.08, 0.1, 0.2), fills most of its picture; the starter has none of it.
  constexpr uint32_t kSky = 0x141A33;
  const std::string movers = std::string(KELTO_TEST_DATA_DIR) + "/web/movers";
  const std::vector<std::string> before = folderState(movers);
  struct Case {
    std::string project, named;
    bool sky;
  };
  const Case cases[] = {{movers, movers, true}, {"", "the Platformer starter", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    klu::testing::TempDir dir;
    const PerfRunResult r = runPerf(x, dir, "game", "12", c.project);
    const std::string& out = r.child.out;
    ASSERT_EQ(r.child.exitCode, 0) << out << r.child.err;
    EXPECT_FALSE(hasLineStarting(out, "FAIL")) << out;
    EXPECT_TRUE(hasLine(out, "project: " + c.named)) << out;
    EXPECT_TRUE(hasLine(out, "  project " + c.named)) << out;
    EXPECT_TRUE(hasLineStarting(out, "game state 1")) << out;
    const int sky = pixelsOfColour(dir.path() + "/perf-game.png", kSky);
    if (c.sky) {
      EXPECT_GT(sky, 20000) << out;
    } else {
      EXPECT_EQ(sky, 0) << out;
    }
    EXPECT_FALSE(pathExists(dir.path() + "/kelto-perf-game.kelto"));
  }
  // The project given is only read.
  EXPECT_EQ(folderState(movers), before);
}

TEST(PerfMode, AProjectThatCannotBeOpenedEndsTheRunWithItsReason) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir dir;
  const PerfRunResult r = runPerf(x, dir, "game", "5", dir.path() + "/missing.kelto");
  EXPECT_EQ(r.child.exitCode, 2);
  EXPECT_TRUE(hasLineStarting(r.child.out, "\u201c" + dir.path() + "/missing.kelto\u201d could not be opened"))
      << r.child.out;
  EXPECT_TRUE(hasLine(r.child.out, "FAIL the game project could not be written")) << r.child.out;
}

TEST(PerfMode, NoFramesGiveTheHeaderAloneAndAnUnknownScenarioFails) {
  test::XServer x;
  ASSERT_TRUE(x.ok());
  klu::testing::TempDir dir;
  const PerfRunResult none = runPerf(x, dir, "game", "0");
  ASSERT_EQ(none.child.exitCode, 0) << none.child.out << none.child.err;
  EXPECT_EQ(none.csv, std::string(kHeader) + "\n");
  EXPECT_TRUE(hasLineStarting(none.child.out, "perf game on CPU renderer (WARP): 0 frames after 12 warm-up"));
  const PerfRunResult unknown = runPerf(x, dir, "tilemap", "5");
  EXPECT_EQ(unknown.child.exitCode, 2);
  EXPECT_EQ(unknown.child.out, "FAIL unknown --perf scenario 'tilemap' (code, sprite, game)\n");
  EXPECT_TRUE(unknown.csv.empty());
}

}  // namespace
}  // namespace klshell
