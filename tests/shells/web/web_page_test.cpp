// The page around the game as players meet it, in headless Chromium on a
// game served from 127.0.0.1: the picture fitted into any window with its
// edges on screen, a script error's text and place readable over any
// picture, and the browser's own keys left to the browser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "project/session/error_place.h"
#include "shells/desktop/library/library_files.h"
#include "shells/player/player_run.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"
#include "tests/shells/test_support/web_page.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace fs = std::filesystem;
using namespace klshell::test;

namespace {

// A project folder of these files, made into the package a web build carries.
std::vector<uint8_t> packageOf(const fs::path& folder, const std::map<std::string, std::string>& files) {
  fs::create_directories(folder);
  for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
  std::vector<uint8_t> package;
  EXPECT_TRUE(klshell::loadFolderAsReproduciblePackage(folder.string(), package));
  return package;
}

std::string settingsOf(const char* title, int width, int height) {
  return std::string("{\"title\": \"") + title + "\", \"sceneSize\": {\"width\": " + std::to_string(width) +
         ", \"height\": " + std::to_string(height) + "}, \"kelto\": {\"needs\": \"26.7\", \"wrote\": \"26.7\"}}\n";
}

// A box's place on the page, from the JSON of getBoundingClientRect().
struct Box {
  double left = 0, top = 0, width = 0, height = 0;
};

Box boxOf(const std::string& json) {
  JsonValue v;
  Box b;
  if (!klu::parseJson(json.c_str(), json.size(), v)) return b;
  b.left = klu::jsonNumber(v, "left", -1);
  b.top = klu::jsonNumber(v, "top", -1);
  b.width = klu::jsonNumber(v, "width", -1);
  b.height = klu::jsonNumber(v, "height", -1);
  return b;
}

const char* const kBoxOf =
    "(() => { const r = %s.getBoundingClientRect();"
    " return {left: r.left, top: r.top, width: r.width, height: r.height}; })()";

std::string boxExpression(const char* element) {
  char text[200];
  std::snprintf(text, sizeof text, kBoxOf, element);
  return text;
}

// A game smaller than the window grows by whole steps; one larger shrinks
// smoothly to fit: every edge of the picture stays on screen.
TEST(WebPage, ThePictureFitsTheWindowWithEveryEdgeOnScreen) {
  struct Case {
    int sceneWidth, sceneHeight, viewWidth, viewHeight;
    double shownWidth, shownHeight;
  };
  const Case cases[] = {
      {512, 320, 360, 640, 360, 225},     // a phone held upright: shrunk
      {320, 180, 300, 200, 300, 168.75},  // a window a little narrower than the game: shrunk
      {320, 180, 320, 180, 320, 180},     // just the game's size
      {320, 180, 1000, 600, 960, 540},    // three whole steps
      {512, 320, 1280, 720, 1024, 640},   // two whole steps
  };
  const std::string game = readText(std::string(KELTO_TEST_DATA_DIR) + "/web/edges/main.py");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sceneWidth) + "x" + std::to_string(c.sceneHeight) + " in " +
                 std::to_string(c.viewWidth) + "x" + std::to_string(c.viewHeight));
    ScratchFolder scratch;
    layOutWebBuild(scratch.path / "site", packageOf(scratch.path / "game", {{"main.py", game},
                                                                            {"settings.keltoproj",
                                                                             settingsOf("Edges", c.sceneWidth,
                                                                                        c.sceneHeight)}}));
    StaticServer server(scratch.path / "site");
    ASSERT_GT(server.port(), 0);
    const fs::path shotPath = scratch.path / "shot.png";
    const std::vector<std::string> steps = {
        actionStep("until", "canvas.width === " + std::to_string(c.sceneWidth) + " && canvas.style.width !== ''"),
        actionPause("0.3"),
        actionStep("shot", shotPath.string()),
        actionStep("value", boxExpression("canvas")),
    };
    const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), c.viewWidth,
                                           c.viewHeight, "Kelto game", "", pageActions("", steps));
    ASSERT_TRUE(visit.opened) << visit.log;
    ASSERT_EQ(visit.values.size(), 1u) << visit.log;
    const Box box = boxOf(visit.values[0]);
    EXPECT_NEAR(box.width, c.shownWidth, 0.01) << visit.values[0];
    EXPECT_NEAR(box.height, c.shownHeight, 0.01) << visit.values[0];
    ASSERT_GE(box.left, -0.01) << visit.values[0];
    ASSERT_GE(box.top, -0.01) << visit.values[0];
    ASSERT_LE(box.left + box.width, c.viewWidth + 0.01) << visit.values[0];
    ASSERT_LE(box.top + box.height, c.viewHeight + 0.01) << visit.values[0];
    // On screen, each of the four red edges is there just inside the box.
    const Screenshot shot = readScreenshot(shotPath);
    ASSERT_EQ(shot.width, c.viewWidth);
    ASSERT_EQ(shot.height, c.viewHeight);
    const int left = int(std::ceil(box.left)), top = int(std::ceil(box.top));
    const int right = int(std::floor(box.left + box.width)) - 1, bottom = int(std::floor(box.top + box.height)) - 1;
    const int middleX = (left + right) / 2, middleY = (top + bottom) / 2;
    constexpr uint32_t kRed = 0xff0000ffu, kInside = 0x00004dffu;
    EXPECT_EQ(shot.at(left, middleY), kRed) << "left edge";
    EXPECT_EQ(shot.at(right, middleY), kRed) << "right edge";
    EXPECT_EQ(shot.at(middleX, top), kRed) << "top edge";
    EXPECT_EQ(shot.at(middleX, bottom), kRed) << "bottom edge";
    EXPECT_EQ(shot.at(middleX, middleY), kInside);
    EXPECT_EQ(visit.errors, std::vector<std::string>{});
  }
}

// The relative luminance of an sRGB pixel (0xRRGGBBAA) and the contrast of two.
double luminance(uint32_t p) {
  double sum = 0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int k = 0; k < 3; ++k) {
    const double c = double(p >> (24 - 8 * k) & 0xFF) / 255;
    sum += weights[k] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return sum;
}

double contrast(uint32_t a, uint32_t b) {
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What the desktop player shows over its last picture for this package: the
// game session run to its error, as the player runs it.
std::string playersText(const std::vector<uint8_t>& package) {
  KLUGame* game = klu_game_create();
  EXPECT_GT(klu_game_open(game, "", package.data(), unsigned(package.size())), 0);
  klu_game_run(game);
  double clock = 0;
  klu_game_update(game, clock);
  while (klshell::stepOneFrame(game, clock)) {
  }
  EXPECT_EQ(klu_game_state(game), 3);
  const std::string text = klu::game::errorShownText(klu_game_error_message(game), klu_game_error_module(game),
                                                     klu_game_error_line(game), klu_game_frame_count(game));
  klu_game_destroy(game);
  return text;
}

// A script error is shown as the desktop player shows it, its message then
// its file, line and frame, light on a dark band over a dark or a light game.
TEST(WebPage, AScriptErrorShowsItsTextAndPlaceReadablyOverAnyPicture) {
  struct Case {
    const char* name;
    const char* grey;
  };
  const Case cases[] = {{"dark", "0"}, {"light", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string game = std::string(
                                 "frames = 0\n"
                                 "\n"
                                 "\n"
                                 "def update():\n"
                                 "    global frames\n"
                                 "    frames += 1\n"
                                 "    draw.rect(0, 0, 320, 180, fill=(") +
                             c.grey + ", " + c.grey + ", " + c.grey +
                             "))\n"
                             "    if frames == 12:\n"
                             "        print(100 // (frames - 12))\n";
    ScratchFolder scratch;
    const std::vector<uint8_t> package =
        packageOf(scratch.path / "game", {{"main.py", game}, {"settings.keltoproj", settingsOf("Fails", 320, 180)}});
    const std::string expected = playersText(package);
    EXPECT_THAT(expected, testing::EndsWith("\nmain.py line 9, frame 12"));
    layOutWebBuild(scratch.path / "site", package);
    StaticServer server(scratch.path / "site");
    ASSERT_GT(server.port(), 0);
    const fs::path shotPath = scratch.path / "shot.png";
    const std::vector<std::string> steps = {
        actionStep("until", "message.textContent !== ''"),
        actionStep("shot", shotPath.string()),
        actionStep("value", "message.textContent"),
        actionStep("value", boxExpression("message")),
    };
    const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 640, 360, "Fails", "",
                                           pageActions("", steps));
    ASSERT_TRUE(visit.opened) << visit.log;
    ASSERT_EQ(visit.values.size(), 2u) << visit.log;
    EXPECT_EQ(visit.values[0], klu::jsonQuote(expected));
    // The console gives the line the player logs.
    const std::string message = expected.substr(0, expected.find('\n'));
    EXPECT_THAT(visit.errors, testing::Contains("the game stopped at frame 12: main.py line 9: " + message));

    // Over the game's own picture, the band behind the text and the text on
    // it stand out at least 4.5 to 1, the least for body text to be read.
    const Box box = boxOf(visit.values[1]);
    ASSERT_GT(box.height, 30) << visit.values[1];
    ASSERT_GE(box.top, 0) << visit.values[1];
    ASSERT_LE(box.top + box.height, 360) << visit.values[1];
    const Screenshot shot = readScreenshot(shotPath);
    ASSERT_EQ(shot.width, 640);
    const uint32_t band = shot.at(4, int(box.top) + 3);
    double best = 0;
    for (int y = int(box.top); y < int(box.top + box.height) && y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) best = std::max(best, contrast(shot.at(x, y), band));
    EXPECT_GE(best, 4.5) << std::hex << band;
    // The band is over the picture, which shows round it.
    const uint32_t picture = shot.at(320, 20);
    EXPECT_EQ(picture, c.grey[0] == '1' ? 0xffffffffu : 0x000000ffu);
  }
}

// A browser without WebAssembly SIMD is told it cannot play the game.
TEST(WebPage, ABrowserWithoutWasmSimdIsToldSo) {
  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/movers", package));
  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const char* withoutSimd = "WebAssembly.validate = () => false;";
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "Kelto game", "",
                                         pageActions(withoutSimd, {actionStep("until", "message.textContent !== ''"),
                                                                      actionStep("value", "message.textContent")}));
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 1u) << visit.log;
  EXPECT_EQ(visit.values[0],
            "\"This browser cannot play the game: it does not run WebAssembly SIMD. A current browser does.\"");
}

constexpr int kAlt = 1, kCtrl = 2, kMeta = 4, kShift = 8;

// The browser's shortcuts are the browser's: not cancelled, and not pressed
// in the game; the modifier keys alone and every other key are the game's.
TEST(WebPage, TheBrowsersShortcutsAreLeftToItAndEveryOtherKeyIsTheGames) {
  struct Case {
    const char* code;
    int modifiers;
    const char* name;  // the game's name of the key
    bool game;
  };
  const Case cases[] = {
      {"KeyR", kCtrl, "r", false},       {"KeyF", kCtrl, "f", false},
      {"KeyL", kCtrl, "l", false},       {"Equal", kCtrl, "equals", false},
      {"Minus", kCtrl, "minus", false},  {"Digit0", kCtrl, "num_0", false},
      {"KeyR", kAlt, "r", false},        {"KeyR", kMeta, "r", false},
      {"F11", 0, "f11", false},          {"F12", 0, "f12", false},
      {"ControlLeft", 0, "left_ctrl", true}, {"AltLeft", 0, "left_alt", true},
      {"KeyR", 0, "r", true},            {"KeyA", kShift, "a", true},
      {"ArrowRight", 0, "right", true},  {"Space", 0, "space", true},
      {"F5", 0, "f5", false},            {"Tab", 0, "tab", false},
  };
  const std::pair<int, const char*> modifierKeys[] = {
      {kAlt, "AltLeft"}, {kCtrl, "ControlLeft"}, {kMeta, "MetaLeft"}, {kShift, "ShiftLeft"}};
  const std::map<std::string, std::string> gameNames = {
      {"AltLeft", "left_alt"}, {"ControlLeft", "left_ctrl"}, {"MetaLeft", "left_meta"}, {"ShiftLeft", "left_shift"}};
  // Each key as a person presses it: its modifiers first, then the key, let go in turn.
  std::vector<std::string> steps = {actionStep("until", "canvas.width === 320 && document.activeElement === canvas")};
  std::vector<std::string> seen;
  std::map<std::string, int> pressed;
  for (const Case& c : cases) {
    for (const auto& [bit, key] : modifierKeys) {
      if (!(c.modifiers & bit)) continue;
      steps.push_back(actionKey(key, true, c.modifiers));
      seen.push_back(std::string(key) + " game");
      ++pressed[gameNames.at(key)];
    }
    steps.push_back(actionKey(c.code, true, c.modifiers));
    steps.push_back(actionPause("0.1"));
    steps.push_back(actionKey(c.code, false, c.modifiers));
    for (const auto& [bit, key] : modifierKeys)
      if (c.modifiers & bit) steps.push_back(actionKey(key, false, 0));
    steps.push_back(actionPause("0.1"));
    seen.push_back(std::string(c.code) + (c.game ? " game" : " browser"));
    if (c.game) ++pressed[c.name];
  }
  steps.push_back(actionPause("0.3"));
  steps.push_back(actionStep("value", "keltoKeys"));
  steps.push_back(actionStep("value", "document.activeElement === canvas"));
  // Each key-down as the page left it: cancelled by the game's listener, or the browser's to act on.
  const char* record =
      "window.keltoKeys = [];"
      "addEventListener('keydown', (e) => setTimeout(() => keltoKeys.push(e.code + (e.defaultPrevented ? ' game' : ' "
      "browser'))));";

  std::vector<uint8_t> package;
  ASSERT_TRUE(klshell::loadFolderAsReproduciblePackage(std::string(KELTO_TEST_DATA_DIR) + "/web/keys", package));
  ScratchFolder scratch;
  layOutWebBuild(scratch.path / "site", package);
  StaticServer server(scratch.path / "site");
  ASSERT_GT(server.port(), 0);
  const PageVisit visit = openInChromium(scratch.path / "profile", server.url("index.html"), 320, 180, "Kelto game", "",
                                         pageActions(record, steps));
  ASSERT_TRUE(visit.opened) << visit.log;
  ASSERT_EQ(visit.values.size(), 2u) << visit.log;
  std::string expected = "[";
  for (size_t i = 0; i < seen.size(); ++i) expected += (i ? ", " : "") + klu::jsonQuote(seen[i]);
  EXPECT_EQ(visit.values[0], expected + "]");
  // Tab took the keyboard away from the canvas.
  EXPECT_EQ(visit.values[1], "false");
  // The game saw the presses of its own keys, each once, and none of the browser's.
  std::map<std::string, int> printed;
  int typedR = 0;
  for (const std::string& line : visit.console) {
    if (line.rfind("pressed ", 0) == 0) ++printed[line.substr(8)];
    typedR += line == "typed r";
  }
  EXPECT_EQ(printed, pressed);
  EXPECT_EQ(typedR, 1) << "only R alone types an r";
}

}  // namespace
